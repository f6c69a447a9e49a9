/*
 * Runs a process around its parameter set, from the checks to the completion message.
 * ExecutarProcesso validates the parameters, restarts the clock and calls the virtual Executar,
 * then decides from the two message panes whether a completion entry is still due. Messages,
 * elapsed time, progress and results are state of the process object, which Executar overrides
 * fill while they run. The derived classes add a registered result table or a list of named pages.
 */
#include "TnDMPowerParam.h"
#include "nIPaginas.h"
#include "nExceptions.h"
#include "nIForm.h"
#include "nMsgProc.h"
#include "nDMConexao.h"
#include "nDicionario.h"
#include "nSchema.h"

#include <climits>

namespace {
// Declared ahead because ExecutarProcesso calls it before its definition further down.
void verificarParametrosTipados(const TnpqPowerParam& params, const TnDataModule& dm);
}

QString nFormatarTempoDecorrido(qint64 ms)
{
    if (ms < 0)
        ms = 0;
    const qint64 s = ms / 1000;
    // Hours are not wrapped into days: 3725900 ms gives 3725 s and "01:02:05", while 100 hours
    // gives "100:00:00".
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg((s / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

TnDMPowerParam::TnDMPowerParam(QObject* parent) : TnDataModule(parent)
{
    // The callback captures this and calls the virtual hook, so an override in a derived process
    // receives the changes.
    m_params.setOnChange([this](TnpqParamItem& item) { npqPowerParamParamChange(item); });
    m_tempo.start();
}

TnDMPowerParam::~TnDMPowerParam()
{
    // The derived part is already destroyed here, so the callback is dropped before the members
    // go; a late change must not reach this object.
    m_params.setOnChange({});
}

QString TnDMPowerParam::Param(const QString& alias) const
{
    return m_params.GetValues(alias);
}

nIControl* TnDMPowerParam::EdFindFieldControl(const QString& alias) const
{
    return form() ? form()->EdFindFieldControl(alias) : nullptr;
}

void TnDMPowerParam::Executar()
{
    // ExecutarProcesso has already made this check; it is repeated for callers that start Executar
    // directly.
    m_params.CheckRequired();
    ValidarDado();
}

nResultadoProcesso TnDMPowerParam::ExecutarProcesso()
{
    m_params.CheckRequired();
    // Runs before the clock starts and before Executar, so a bad code stops the process with
    // nothing done.
    verificarParametrosTipados(m_params, *this);
    TempoInicio();
    // Both serials are taken before the run so that a completion entry left by an earlier run is
    // not mistaken for one of this run.
    const long long listaAntes = m_lista.serialConclusao();
    const long long arvoreAntes = m_arvore.serialConclusao();
    try {
        Executar();
    } catch (const EnAbort&) {
        // Only EnAbort ends quietly, without a completion entry; other exceptions pass through to
        // the caller.
        return nResultadoProcesso::Interrompido;
    }
    const bool jaConcluiu = m_lista.serialConclusao() != listaAntes || m_arvore.serialConclusao() != arvoreAntes;
    if (m_conclusaoAutomatica && !jaConcluiu)
        AddMsgConcluido();
    return nResultadoProcesso::Concluido;
}

namespace {
// Typed parameters checked before the run writes anything: an integer within the range of its type (of
// the column when it names a dictionary entry) and a code that names a row present in its table.
void verificarParametrosTipados(const TnpqPowerParam& params, const TnDataModule& dm)
{
    for (const TnpqParamItem* p : params.ByPosition()) {
        if (p->ParType() != nParType::Integer || p->IsNull())
            continue;
        const long long v = p->GetAsInteger();
        // A code of a dictionary entry is a column of the entry's table: its range, and the row it names.
        const nEntradaDicionario* e = p->Dicionario().isEmpty() ? nullptr : nDicionario::instance().find(p->Dicionario());
        const nTable* t = e && !e->Tabela.isEmpty() ? nSchema::instance().table(e->Tabela) : nullptr;
        // The last lookup key is the column that holds the code, so with "A;B" the range comes
        // from B.
        const QStringList chaves = e ? e->ChavesLookup.split(QLatin1Char(';'), Qt::SkipEmptyParts) : QStringList();
        const nColumn* c = t && !chaves.isEmpty() ? t->column(chaves.last().trimmed()) : nullptr;
        // The int range applies unless the column is found and is a SmallInt or BigInt: 40000
        // passes for a plain integer but is refused for a SmallInt, whose maximum is 32767.
        long long minimo = INT_MIN, maximo = INT_MAX;
        if (c && c->type == nColType::SmallInt) {
            minimo = SHRT_MIN;
            maximo = SHRT_MAX;
        } else if (c && c->type == nColType::BigInt) {
            minimo = LLONG_MIN;
            maximo = LLONG_MAX;
        }
        const QString nome = p->Caption().isEmpty() ? p->Alias() : p->Caption();
        if (v < minimo || v > maximo)
            throw EnParam(p->Alias(), nFormat(nMsgProc::ForaDaFaixa, {nome, QString::number(v), QString::number(minimo),
                                                                      QString::number(maximo)}));
        // Only a code the entry's table keys alone can be looked up; a table the database lacks is no
        // refusal (a suite module that is not installed).
        if (!c || chaves.size() != 1)
            continue;
        nDMConexao* con = nullptr;
        try {
            con = &dm.conexao();
        } catch (const EnError&) {
            continue;   // no database: the run cannot write either
        }
        if (!con->tableExists(t->name))
            continue;
        // Table and column names come from the schema, since they cannot be bound; the value
        // itself is bound.
        nQuery q(*con, QStringLiteral("select count(*) N from %1 where %2 = :pCodigo").arg(t->name, c->name));
        q.bind(QStringLiteral("pCodigo"), v).exec().next();
        if (q.asInt(QStringLiteral("N")) == 0)
            throw EnParam(p->Alias(), nFormat(nMsgProc::CodigoInexistente, {nome, QString::number(v), t->name}));
    }
}
} // namespace

TnFraListaMensagem& TnDMPowerParam::CriarListaMensagem(nIForm* form, const QString& coluna)
{
    m_lista.setColuna(coluna);
    // Showing the list also sends AddMensagem to it, even if the tree is shown too.
    m_msgExibir = true;
    return m_lista;
}

void TnDMPowerParam::AddMensagem(int tipo, const QString& texto)
{
    // With neither pane shown, as in a run without a window, messages go to the list.
    if (m_msgTreeExibir && !m_msgExibir)
        m_arvore.Add(tipo, texto);
    else
        m_lista.Add(tipo, texto);
}

void TnDMPowerParam::LimparMensagens()
{
    m_lista.Clear();
    m_arvore.Clear();
}

void TnDMPowerParam::TempoInicio()
{
    m_tempo.restart();
}

qint64 TnDMPowerParam::TempoDecorridoMs() const
{
    return m_tempo.isValid() ? m_tempo.elapsed() : 0;
}

QString TnDMPowerParam::TempoFinal() const
{
    return nFormatarTempoDecorrido(TempoDecorridoMs());
}

void TnDMPowerParam::AddMsgConcluido()
{
    AddMensagem(nTipoMsg::Conclusao, nMsgOperacaoConcluida() + TempoFinal());
}

nIProgress& TnDMPowerParam::ProgressoSink() const
{
    // The caller's sink is used through a plain pointer, so it must outlive its use here or be
    // reset to null.
    return m_progressoChamador ? *m_progressoChamador : nProgressSink();
}

namespace {
bool isOutputAlias(const QString& a)
{
    // The capital after the "r" separates outputs from ordinary names: "rModulos" counts,
    // "relatorio" and a lone "r" do not.
    return a.size() > 1 && (a[0] == QLatin1Char('r') || a[0] == QLatin1Char('R')) && a[1].isUpper();
}
} // namespace

QMap<QString, QString> TnDMPowerParam::Resultados() const
{
    // The map orders the results by alias, not by their position in the parameter set.
    QMap<QString, QString> out;
    for (int i = 0; i < m_params.GetCount(); ++i) {
        const TnpqParamItem& p = m_params.GetParams(i);
        if (isOutputAlias(p.Alias()))
            out.insert(p.Alias(), p.GetAsString());
    }
    return out;
}

void TnDMPowerParam::SetResultado(const QString& alias, const QString& valor)
{
    TnpqParamItem* p = m_params.FindParam(alias);
    // An added item stays off the window, and Resultados returns it only if its alias has the
    // output form.
    if (!p)
        p = &m_params.AddParam(alias).setVisible(false).setCtrlType(nCtrlType::None);
    p->SetValue(valor);
}

QList<QPair<QString, const nIResultTable*>> TnDMPowerParam::TabelasResultado() const
{
    return m_tabelas;
}

void TnDMPowerParam::RegistrarTabelaResultado(const QString& nome, const nIResultTable* tabela)
{
    // Names are unique regardless of case: registering one again replaces the table in its place,
    // and null removes it. Null for an unknown name does nothing.
    for (int i = 0; i < m_tabelas.size(); ++i) {
        if (m_tabelas[i].first.compare(nome, Qt::CaseInsensitive) == 0) {
            if (tabela)
                m_tabelas[i].second = tabela;
            else
                m_tabelas.removeAt(i);
            return;
        }
    }
    if (tabela)
        m_tabelas.append({nome, tabela});
}

TnDMPowerParamGrid::TnDMPowerParamGrid(QObject* parent) : TnDMPowerParam(parent)
{
    // The base keeps only the address of this member, so callers must not hold the pointer beyond
    // the life of the process.
    RegistrarTabelaResultado(QStringLiteral("nClientDataSet"), &m_resultado);
}

int TnDMPowerParamTab::AddPagina(const QString& nome, const QString& caption)
{
    if (IndexOfPagina(nome) >= 0)
        throw EnError(nFormat(nMsgProc::PaginaDuplicada, {nome}));
    m_paginas.append({nome, caption});
    // The first page added becomes the active one, moving the index from -1 to 0; later pages
    // leave it alone.
    if (m_ativa < 0)
        m_ativa = 0;
    return int(m_paginas.size()) - 1;
}

int TnDMPowerParamTab::IndexOfPagina(const QString& nome) const
{
    for (int i = 0; i < m_paginas.size(); ++i)
        if (m_paginas[i].nome.compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TnDMPowerParamTab::setPaginaAtiva(int index)
{
    // While there are no pages every index is refused, 0 included.
    if (index < 0 || index >= m_paginas.size())
        throw EnError(nFormat(nMsgProc::PaginaInvalida, {QString::number(index)}));
    m_ativa = index;
}

nIPagina* TnDMPowerParamTab::CriarTab(nIForm* form, const QString& caption, const QString& nome)
{
    // The name is settled first because it identifies both the page entry and the window's tab. A
    // name already listed keeps its entry and caption, but the window is still asked for the tab.
    const QString n = nome.isEmpty() ? nNomeTab(caption) : nome;
    if (IndexOfPagina(n) < 0)
        AddPagina(n, caption);
    nIPaginas* p = nPaginasDe(form);
    return p ? p->CriarTab(caption, n) : nullptr;
}
