/*
 * Registers paper form types through an explicit query ordered by code. DataModuleCreate describes
 * the three columns after the base has run, and all three are required.
 */
#include "vEscDMTipoFormulario_U.h"

TvEscDMTipoFormulario::TvEscDMTipoFormulario(QObject* parent) : TnDMClientDataSet(parent)
{
    cds().CommandText = QStringLiteral(
        "Select t_t.CODIGOTIPOFORM,t_t.DESCRTIPOFORM,t_t.VALORCUSTO from TIPOFORMULARIO t_t ORDER BY t_t.CODIGOTIPOFORM");
    CadCons = QStringLiteral("TvEscDCTipoFormulario");
    Relatorios = {QStringLiteral("vEscRRTipoFormulario")};
    DefAdic.Ordem = QStringLiteral("CodigoTipoForm");
    nMenuDef m;
    m.Category = QStringLiteral("01 Cadastros\\25 Custos e Produtividade");
    m.Caption = QStringLiteral("Tipos de Formulários");
    m.Index = 2;
    DefAdic.Menus.push_back(m);
}

void TvEscDMTipoFormulario::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    TnField& codigo = campo(QStringLiteral("CODIGOTIPOFORM"));
    codigo.Required = true;
    codigo.Definicao.Dicionario = QStringLiteral("CODIGOTIPOFORM");
    codigo.Definicao.AutoIncrementar = true;
    // The range applies to the code whether numbered automatically or typed: 9999 fits and 10000
    // does not, and ConstraintErrorMessage is the text for that case.
    codigo.MinValue = 1;
    codigo.MaxValue = 9999;
    codigo.ConstraintErrorMessage = QStringLiteral("Código do tipo de formulário inválido!");

    TnField& descr = campo(QStringLiteral("DESCRTIPOFORM"));
    descr.Required = true;
    descr.DisplayLabel = QStringLiteral("Descrição");
    descr.Definicao.Hint = QStringLiteral("Descrição do tipo de formulário");

    TnField& custo = campo(QStringLiteral("VALORCUSTO"));
    custo.Required = true;
    // A new type starts at cost 0, so the required mark is met without typing. The format shows
    // four decimals, as a page may cost a fraction of a cent: 0.035 appears with the digits 0 and
    // 0350.
    custo.DefaultExpression = QStringLiteral("0");
    custo.DisplayFormat = QStringLiteral("#0.0000");
    custo.DisplayLabel = QStringLiteral("Custo Página");
    custo.Definicao.Hint = QStringLiteral("Custo de cada página de formulário");
}
