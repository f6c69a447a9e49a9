/*
 * Maintains the ATIVIDADE catalogue under its numeric key. The constructor sets the query, the
 * linked consultation, the report and the menu entry; DataModuleCreate then adds the limits and
 * captions of the three columns, all of them required.
 */
#include "vEscDMAtividade_U.h"

TvEscDMAtividade::TvEscDMAtividade(QObject* parent) : TnDMClientDataSet(parent)
{
    cds().CommandText = QStringLiteral(
        "Select t_t.CODIGOATIVIDADE,t_t.DESCRATIVIDADE,t_t.CODIGODPTOESCRIT from ATIVIDADE t_t ORDER BY t_t.CODIGOATIVIDADE");
    CadCons = QStringLiteral("TvEscDCAtividade");
    Relatorios = {QStringLiteral("vEscRRAtividade")};
    DefAdic.Ordem = QStringLiteral("CodigoAtividade");
    nMenuDef m;
    m.Category = QStringLiteral("01 Cadastros\\25 Custos e Produtividade");
    m.Caption = QStringLiteral("Atividades");
    m.Index = 0;
    DefAdic.Menus.push_back(m);
}

void TvEscDMAtividade::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    TnField& codigo = campo(QStringLiteral("CODIGOATIVIDADE"));
    codigo.Required = true;
    codigo.Definicao.Dicionario = QStringLiteral("CODIGOATIVIDADE");
    // AutoIncrementar is on, but the code must still lie within 1 to 9999: 0 and 10000 both fall
    // outside, and ConstraintErrorMessage is the text for that case.
    codigo.Definicao.AutoIncrementar = true;
    codigo.MinValue = 1;
    codigo.MaxValue = 9999;
    codigo.ConstraintErrorMessage = QStringLiteral("Código da Atividade inválido!");

    TnField& descr = campo(QStringLiteral("DESCRATIVIDADE"));
    descr.Required = true;
    descr.DisplayLabel = QStringLiteral("Descrição");
    descr.Definicao.Hint = QStringLiteral("Descrição da atividade");

    TnField& dpto = campo(QStringLiteral("CODIGODPTOESCRIT"));
    dpto.Required = true;
    dpto.Definicao.Dicionario = QStringLiteral("CODIGODPTOESCRIT");
}
