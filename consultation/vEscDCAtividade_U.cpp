/*
 * Sets up the activity lookup in two stages. The constructor stores the query, order, package and
 * a menu entry; DataModuleCreate then fits the query to the running module, lets the base class do
 * its setup, and only afterwards adjusts the fields and adds the index by description.
 */
#include "vEscDCAtividade_U.h"
#include "nAplicacao.h"

TvEscDCAtividade::TvEscDCAtividade(QObject* parent) : TnDMConsulta(parent)
{
    cds().CommandText = QStringLiteral(
        "Select t_t.CODIGOATIVIDADE,t_t.DESCRATIVIDADE,t_t.CODIGODPTOESCRIT from ATIVIDADE t_t ORDER BY t_t.CODIGOATIVIDADE");
    CadCons = QStringLiteral("TvEscDMAtividade");
    DefAdic.Ordem = QStringLiteral("CodigoAtividade");
    DefAdic.Pacote = QStringLiteral("vEscApur");
    nMenuDef m;
    m.Category = QStringLiteral("01 Cadastros\\25 Custos e Produtividade\\00 Consultas");
    m.Caption = QStringLiteral("Atividades");
    m.Index = 140;
    m.CriarMenu = false;
    DefAdic.Menus.push_back(m);
}

void TvEscDCAtividade::DataModuleCreate()
{
    const bool proprio = nAplicacao::instance().moduloAtual() == nModulos::vEsc;
    if (!proprio) {
        // Other modules know nothing of the office's departments.
        const QString coluna = QStringLiteral(",t_t.CODIGODPTOESCRIT");
        // The search text includes the leading comma, so cutting it leaves a valid column list. It
        // must match the constructor's query except for case, otherwise nothing is removed.
        const int i = cds().CommandText.indexOf(coluna, 0, Qt::CaseInsensitive);
        if (i >= 0)
            cds().CommandText.remove(i, coluna.size());
    }
    TnDMConsulta::DataModuleCreate();
    TnField& codigo = campo(QStringLiteral("CODIGOATIVIDADE"));
    codigo.Definicao.Dicionario = QStringLiteral("CODIGOATIVIDADE");
    codigo.MinValue = proprio ? 1 : 0;
    codigo.MaxValue = 9999;
    campo(QStringLiteral("DESCRATIVIDADE")).DisplayLabel = QStringLiteral("Descrição");
    // Outside this module the query has lost this column, so the field is touched only here.
    if (proprio)
        campo(QStringLiteral("CODIGODPTOESCRIT")).Definicao.Dicionario = QStringLiteral("CODIGODPTOESCRIT");
    AddIndice(QStringLiteral("_1"), QStringLiteral("DESCRATIVIDADE"), QStringLiteral("Descrição"));
}
