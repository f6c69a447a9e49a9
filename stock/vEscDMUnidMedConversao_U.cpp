/*
 * Sets up the table of conversion factors between two units of measure. The constructor gives the
 * select and the menu entry, and DataModuleCreate passes the data module to
 * vEscCamposUnidMedConversao, a free function so that another data module with the same columns
 * can take the same definitions. ValidarDado lets the base class check the row first and then
 * tests the factor.
 */
#include "vEscDMUnidMedConversao_U.h"
#include "vEscEstoqueComum_U.h"

#include "Wqconsts.h"
#include "nExceptions.h"

namespace {

void linkUnidade(TnField& f)
{
    f.Required = true;
    f.Definicao.Dicionario = QStringLiteral("CODIGOUNIDMED");
    // Both columns hold a unit code under a name of their own, so each links its own name to
    // CODIGOUNIDMED of the units.
    f.Definicao.LinkKeyFields = f.FieldName();
    f.Definicao.LinkLookupKeyFields = QStringLiteral("CODIGOUNIDMED");
    f.Definicao.Tamanho = 4;
}
} // namespace

const char* const TvEscDMUnidMedConversao::kSelect =
    "Select t_t.CODIGOUNIDMEDORIG,t_t.CODIGOUNIDMEDDEST,t_t.VALORCONVERSAO from UNIDMEDCONVERSAO t_t "
    "ORDER BY t_t.CodigoUnidMedOrig, t_t.CodigoUnidMedDest";

TvEscDMUnidMedConversao::TvEscDMUnidMedConversao(QObject* parent) : TnDMClientDataSet(parent)
{
    cds().CommandText = QString::fromLatin1(kSelect);
    CadCons = QStringLiteral("TvEscDCUnidMedConversao");
    Relatorios = {QStringLiteral("vEscRRUnidMedConversao")};
    DefAdic.Ordem = QStringLiteral("CodigoUnidMedOrig, CodigoUnidMedDest");
    TipoForm = ntfCadGrid;
    DefAdic.Menus.push_back(
        vEscMenuEstoque("01 Cadastros\\20 Almoxarifado", "Unidade Medida Conversão", 10, false, false));
}

void vEscCamposUnidMedConversao(TnDMClientDataSet& dm)
{
    TnField& orig = dm.campo(QStringLiteral("CODIGOUNIDMEDORIG"));
    linkUnidade(orig);
    orig.DisplayLabel = QStringLiteral("Unidade Medida Origem");
    orig.Visible = false;

    TnField& dest = dm.campo(QStringLiteral("CODIGOUNIDMEDDEST"));
    linkUnidade(dest);
    dest.DisplayLabel = QStringLiteral("Unidade Medida Destino");

    TnField& valor = dm.campo(QStringLiteral("VALORCONVERSAO"));
    valor.Required = true;
    vEscCampoQuantidade(valor, QStringLiteral("Valor Conversão"), QStringLiteral("Informe o valor da conversão"));
}

void TvEscDMUnidMedConversao::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    vEscCamposUnidMedConversao(*this);
}

void TvEscDMUnidMedConversao::ValidarDado()
{
    TnDMClientDataSet::ValidarDado();
    TnField& valor = cds().FieldByName(QStringLiteral("VALORCONVERSAO"));
    // A null, zero or negative factor is refused, with the error tied to this field: 0.002 passes,
    // 0 and -1 do not.
    if (valor.isNull() || !(valor.asDecimal() > nDecimal()))
        throw EnField(valor.FieldName(), vEscSValorConversaoInvalido);
}
