/*
 * Lists the units of measure with the query and fields of TvEscDMUnidadeMedida, ordered by code.
 * DataModuleCreate() runs the base step, then the shared field setup, and last adds indexes on
 * description and sigla.
 */
#include "vEscDCUnidadeMedida_U.h"
#include "vEscDMUnidadeMedida_U.h"
#include "vEscEstoqueComum_U.h"

TvEscDCUnidadeMedida::TvEscDCUnidadeMedida(QObject* parent) : TnDMConsulta(parent)
{
    cds().CommandText = QString::fromLatin1(TvEscDMUnidadeMedida::kSelect);
    CadCons = QStringLiteral("TvEscDMUnidadeMedida");
    DefAdic.Ordem = QStringLiteral("CodigoUnidMed");
    DefAdic.Menus.push_back(
        vEscMenuEstoque("01 Cadastros\\20 Almoxarifado\\00 Consultas", "Unidades de Medida", 60, false, false));
}

void TvEscDCUnidadeMedida::DataModuleCreate()
{
    TnDMConsulta::DataModuleCreate();
    vEscCamposUnidadeMedida(*this);
    AddIndice(QStringLiteral("_1"), QStringLiteral("DESCRUNIDMED"), QStringLiteral("Descrição"));
    AddIndice(QStringLiteral("_2"), QStringLiteral("SIGLAUNIDMED"), QStringLiteral("Sigla"));
}
