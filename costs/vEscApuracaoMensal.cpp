/*
 * Runs a report once for each month of a period and stores the entries collected from its printed
 * lines in a table. Executar deletes the period's rows, then for each month sets the competence,
 * runs the report, drops the entries that are incomplete or of unknown companies, and writes the
 * rest in batches. While the report runs this object is its print listener, and m_lista, m_aberto
 * and m_compet carry the state between the lines and the loop. One transaction covers the deletion
 * and the months, so the table changes as a whole or not at all.
 */
#include "vEscApuracaoMensal.h"

#include "Wqconsts.h"
#include "nDMConexao.h"
#include "nExceptions.h"
#include "nFuncoes.h"
#include "nSQL.h"

#include <QSet>

#include <algorithm>
#include <map>

namespace {
// Multi-row inserts prepared once per column list and number of rows, run again for every month.
class Insercoes {
public:
    // Keeps a reference to the connection, which must outlive this object and its prepared
    // statements.
    explicit Insercoes(nDMConexao& con, QString tabela) : m_con(con), m_tabela(std::move(tabela)) {}

    // The month's entries, up to 500 rows per statement. The period's rows of the chosen companies were
    // deleted at the start and the table stays locked until the end, so no key can be there already; an
    // entry of a key seen before in the month replaces it, as an update would.
    void inserir(const std::vector<std::unique_ptr<nLancamento>>& lista)
    {
        // ordem keeps the place of the first entry of a key and the contents of the last. Entries
        // A for company 7, B for company 9 and C for company 7 again, in one month, leave C, B.
        std::map<std::pair<int, QDate>, const nLancamento*> porChave;
        std::vector<const nLancamento*> ordem;
        for (const auto& l : lista) {
            const auto chave = std::make_pair(l->valor(QStringLiteral("CODIGOEMPRESA")).toInt(), l->valor(QStringLiteral("DATAUSO")).toDate());
            auto [it, novo] = porChave.emplace(chave, l.get());
            if (novo) {
                ordem.push_back(l.get());
            } else {
                *std::find(ordem.begin(), ordem.end(), it->second) = l.get();
                it->second = l.get();
            }
        }
        // One insert has a single column list, so entries are grouped by the fields they hold, in
        // their sequence. Entries with different fields go into separate statements.
        std::map<QStringList, std::vector<const nLancamento*>> porColunas;
        for (const nLancamento* l : ordem) {
            QStringList cols;
            for (const auto& c : l->campos)
                cols << c.first;
            porColunas[cols].push_back(l);
        }
        for (const auto& [cols, linhas] : porColunas)
            for (size_t i = 0; i < linhas.size(); i += kLote) {
                // 1200 rows go out as 500, 500 and 200, which takes two prepared statements: one
                // for 500 rows, used twice, and one for 200.
                const size_t n = std::min(kLote, linhas.size() - i);
                nQuery& q = comando(cols, int(n));
                // k runs on across the rows without restarting, in the order in which comando
                // numbers the placeholders.
                int k = 0;
                for (size_t r = i; r < i + n; ++r)
                    for (const auto& c : linhas[r]->campos)
                        q.bindIndex(k++, c.second);
                q.exec();
            }
    }

private:
    static constexpr size_t kLote = 500;

    nQuery& comando(const QStringList& cols, int linhas)
    {
        // A new key creates an empty pointer, which is filled below; later calls with the same
        // columns and row count get the same statement back.
        auto& q = m_comandos[{cols, linhas}];
        if (!q) {
            QString sql = QStringLiteral("insert into %1 (%2) values ").arg(m_tabela, cols.join(QStringLiteral(", ")));
            for (int r = 0; r < linhas; ++r) {
                sql += r == 0 ? QStringLiteral("(") : QStringLiteral(",(");
                // Placeholders are numbered through the whole statement: with 3 columns, column 2
                // of row 1 is :v5 (1 * 3 + 2).
                for (int c = 0; c < cols.size(); ++c)
                    sql += (c == 0 ? QStringLiteral(":v%1") : QStringLiteral(",:v%1")).arg(r * cols.size() + c);
                sql += QLatin1Char(')');
            }
            q = std::make_unique<nQuery>(m_con, sql);
        }
        return *q;
    }

    nDMConexao& m_con;
    QString m_tabela;
    std::map<std::pair<QStringList, int>, std::unique_ptr<nQuery>> m_comandos;
};
} // namespace

void vEscApuracaoMensal::AdicionarParametrosPeriodo()
{
    auto& p = npqPowerParam();
    p.AddParam(QStringLiteral("pDataInicial"), nParType::MonthYear, QStringLiteral("Data Inicial"))
        .setDicionario(QStringLiteral("DICDATAMESANO"))
        .setCtrlType(nCtrlType::MonthYear)
        .setRequerid(true)
        .setHint(QStringLiteral("Informe a Data Inicial"));
    p.AddParam(QStringLiteral("pDataFinal"), nParType::MonthYear, QStringLiteral("Data Final"))
        .setDicionario(QStringLiteral("DICDATAMESANO"))
        .setCtrlType(nCtrlType::MonthYear)
        .setRequerid(true)
        .setHint(QStringLiteral("Informe a Data Final"));
    // Not marked as required: when it is empty Executar applies no company filter.
    p.AddParam(QStringLiteral("pCodigoEmpresa"), nParType::List, QString())
        .setDicionario(QStringLiteral("CODIGOEMPRESA"))
        .setConsultMultSelect(true);
}

void vEscApuracaoMensal::DataModuleDestroy()
{
    // m_aberto points into m_lista, so the two are cleared together.
    m_lista.clear();
    m_aberto = nullptr;
    TnDMPowerParam::DataModuleDestroy();
}

void vEscApuracaoMensal::DepoisConfigurar(nIForm* form)
{
    TnDMPowerParam::DepoisConfigurar(form);
    CriarListaMensagem(form);
}

void vEscApuracaoMensal::ValidarDado()
{
    TnDMPowerParam::ValidarDado();
    // Equal dates pass and give a run of a single month.
    if (ParamItem(QStringLiteral("pDataInicial")).GetAsDate() > ParamItem(QStringLiteral("pDataFinal")).GetAsDate())
        throw EnParam(QStringLiteral("pDataFinal"), vEscSDataInicialMaiorFinal);
}

// The reference stays valid while m_lista grows, because the list holds pointers and not the
// entries themselves. Only CODIGOEMPRESA receives a value here; DATAUSO must be set before the
// entry is written, since Insercoes uses both to recognise duplicates.
nLancamento& vEscApuracaoMensal::NovoLancamento(int empresa)
{
    auto l = std::make_unique<nLancamento>();
    l->chave = QStringList{QStringLiteral("CODIGOEMPRESA"), QStringLiteral("DATAUSO")};
    l->set(QStringLiteral("CODIGOEMPRESA"), empresa);
    m_aberto = l.get();
    m_lista.push_back(std::move(l));
    return *m_aberto;
}

void vEscApuracaoMensal::Executar()
{
    TnDMPowerParam::Executar();
    nDMConexao& con = conexao();
    QDate inicio = ParamItem(QStringLiteral("pDataInicial")).GetAsDate();
    // Both ends move to the first of their month, so the loop steps from first day to first day
    // and March to May gives three runs.
    inicio = QDate(inicio.year(), inicio.month(), 1);
    QDate fim = ParamItem(QStringLiteral("pDataFinal")).GetAsDate();
    fim = QDate(fim.year(), fim.month(), 1);
    const QString empresas = Param(QStringLiteral("pCodigoEmpresa")).trimmed();
    // The same condition limits the deletion and the list of existing companies, so rows of
    // companies that were not chosen stay untouched.
    const QString filtro = empresas.isEmpty()
                               ? QString()
                               : FilterInterval(con, QStringLiteral("codigoempresa"), empresas, false, nTipoCampo::Inteiro,
                                                QStringLiteral("pCodigoEmpresa"));

    nProgresso progresso = CriarProgresso();
    std::unique_ptr<TnFrmReport> relatorio;
    // Cleans up on normal return and on an exception alike. The report goes first, as it was given
    // this object as listener; then the entries go, and the pointer into them. It is declared
    // before the transaction, so the transaction ends before it.
    struct Limpar {
        vEscApuracaoMensal& p;
        std::unique_ptr<TnFrmReport>& r;
        ~Limpar()
        {
            r.reset();
            p.m_lista.clear();
            p.m_aberto = nullptr;
        }
    } limpar{*this, relatorio};
    // Two runs over the same rows are not interleaved: the second waits for the first to end.
    nTransaction tx(con, Tabela());
    try {
        nReportOptions opcoes;
        opcoes.conexao = &con;
        opcoes.progresso = &ProgressoSink();
        opcoes.somenteEventos = true;   // only what is printed is read: no pages are kept
        relatorio = ShowReport(NomeRelatorio(), opcoes, ParametrosRelatorio());
        TnDMPowerReport& dmRel = relatorio->GetDMPower();
        // Must be set before the first run, as entries are collected only while the report is
        // printing.
        dmRel.npqPowerQuery().SetPrintListener(this);

        QString del = QStringLiteral("delete from ") + Tabela() + QStringLiteral(" where DataUso between ") +
                      ValorParaSQL(con, inicio, nTipoCampo::Data) + QStringLiteral(" and ") + ValorParaSQL(con, fim, nTipoCampo::Data);
        if (!filtro.isEmpty())
            del += QStringLiteral(" and ") + filtro;
        con.exec(del);

        // The companies that exist: a company printed by the report and since removed is left out.
        QSet<int> existentes;
        {
            nQuery q(con, QStringLiteral("Select CODIGOEMPRESA from EMPRESA") +
                              (filtro.isEmpty() ? QString() : QStringLiteral(" where ") + filtro) +
                              QStringLiteral(" order by CODIGOEMPRESA"));
            q.exec();
            while (q.next())
                existentes.insert(q.value(0).toInt());
        }
        // Lives outside the loop so that its prepared statements serve the following months too.
        Insercoes insercoes(con, Tabela());
        progresso.ConfigurarProgressoTotal(MonthsBetween(inicio, fim), QString());
        for (QDate m = inicio; m <= fim; m = m.addMonths(1)) {
            const QString rotulo = QStringLiteral("Mes: ") + m.toString(QStringLiteral("MM/yyyy"));
            progresso.IncProgressoTotal();
            progresso.ConfigurarProgressoParcial(0, rotulo);
            // Set before the report runs, because the lines arrive during Executar and belong to
            // this month.
            m_compet = m;
            dmRel.SetParam(QStringLiteral("PCOMPET"), m.toString(QStringLiteral("MM/yyyy")));
            relatorio->Executar();
            const QString msg = TemDados(rotulo + QStringLiteral(" - "), dmRel.FraListaMensagem().Textos());
            if (!msg.isEmpty())
                AddMensagem(nTipoMsg::Informacao, msg);
            // Goes backwards so that an erase shifts only entries already checked: removing index
            // 2 of 5 moves 3 and 4. The test comes before the decrement, so an empty list is
            // skipped and the unsigned index does not wrap inside the loop.
            for (size_t i = m_lista.size(); i-- > 0;) {
                const nLancamento& l = *m_lista[i];
                if (!Completo(l) || !existentes.contains(l.valor(QStringLiteral("CODIGOEMPRESA")).toInt()))
                    m_lista.erase(m_lista.begin() + long(i));
            }
            insercoes.inserir(m_lista);
            m_lista.clear();
            // The entry it pointed to has just been freed, and the next month must open its own.
            m_aberto = nullptr;
        }
        // Reached only when each month has been written; an exception before this leaves the
        // transaction uncommitted.
        tx.commit();
    } catch (...) {
        AddMensagem(nTipoMsg::Erro, QStringLiteral("Tudo cancelado"));
        throw;
    }
}
