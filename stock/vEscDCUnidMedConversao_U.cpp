/*
 * Shows unit conversions as a grid, ordered by origin and then destination unit, with the query
 * and fields of TvEscDMUnidMedConversao.
 */
#include "vEscDCUnidMedConversao_U.h"
#include "vEscDMUnidMedConversao_U.h"
#include "vEscEstoqueComum_U.h"

TvEscDCUnidMedConversao::TvEscDCUnidMedConversao(QObject* parent) : TnDMConsulta(parent)
{
    cds().CommandText = QString::fromLatin1(TvEscDMUnidMedConversao::kSelect);
    CadCons = QStringLiteral("TvEscDMUnidMedConversao");
    DefAdic.Ordem = QStringLiteral("CodigoUnidMedOrig, CodigoUnidMedDest");
    TipoForm = ntfConGrid;
    DefAdic.Menus.push_back(
        vEscMenuEstoque("01 Cadastros\\15 Almoxarifado\\00 Consultas", "Unidade Medida Conversão", 70, false, false));
}

void TvEscDCUnidMedConversao::DataModuleCreate()
{
    TnDMConsulta::DataModuleCreate();
    vEscCamposUnidMedConversao(*this);
    // Comes after the shared field setup, which could otherwise override it.
    campo(QStringLiteral("CODIGOUNIDMEDORIG")).Visible = true;
}
