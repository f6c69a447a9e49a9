/*
 * Fills the tables of seven modules (accounting, fiscal, payroll, taxes, inventory, assets,
 * protocol) with pseudo-random rows for the companies, establishments and users already in the
 * database. Gerador first loads those and gives each company a weight, then works out the volumes,
 * then runs one method per module. Each method starts its own random stream from the seed and
 * hands its rows to Lote objects, which gather them into multi-row inserts and count them in the
 * summary. The loaded companies and the volume factor are shared by the methods, so loading has to
 * come first. A Lote sends a partly filled batch only when gravar is called, so each method ends
 * by flushing its batches.
 */
#include "SuiteDemoModulos.h"
#include "SuiteDemo.h"

#include "nDMConexao.h"
#include "nExceptions.h"

#include <QStringList>
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace {

// Rows of one table written many at a time ("insert ... values (...),(...)"), with literals made for the
// connected engine. Only numbers and dates generated here go in, never outside text.
class Lote {
public:
    // The counter is kept as a pointer and must outlive the batch. Several batches may share one
    // counter, as the fiscal detail tables do, and the summary then holds their sum.
    Lote(nDMConexao& con, const QString& tabela, const QStringList& colunas, qint64* contador)
        : m_con(con), m_cabeca(QStringLiteral("insert into %1 (%2) values ").arg(tabela, colunas.join(','))),
          m_colunas(int(colunas.size())), m_contador(contador)
    {
    }
    // A copy would carry the same buffered rows and insert them a second time.
    Lote(const Lote&) = delete;
    // Destruction sends nothing: rows still in the buffer are dropped. This keeps an exception
    // from triggering more SQL while it unwinds, but it makes the final gravar() of each batch
    // mandatory.
    ~Lote() = default;

    // The value methods append one field each and return the batch, so a row is a chain of calls
    // in the order of the column list, closed by fim().
    Lote& n(qint64 v) { return campo(QString::number(v)); }
    Lote& nulo() { return campo(QStringLiteral("null")); }
    Lote& v(const nDecimal& x) { return campo(x.toString()); }
    Lote& d(const QDate& v) { return campo(m_con.dialect().dateLiteral(v)); }
    Lote& dh(const QDateTime& v) { return campo(m_con.dialect().timestampLiteral(v)); }
    // Ends the row; writes the batch when it is full.
    void fim()
    {
        // Checked before the row is closed, so a missing or extra value stops the run here with a
        // count instead of reaching the database as a malformed insert.
        if (m_campos != m_colunas)
            throw EnError(QStringLiteral("Linha de demonstração com %1 valores para %2 colunas").arg(m_campos).arg(m_colunas));
        m_sql += ')';
        m_campos = 0;
        ++m_linhas;
        // Counted when the row is closed, not when it is sent, so the total is right only once the
        // last batch has gone out.
        ++*m_contador;
        if (m_linhas >= kPorComando)
            gravar();
    }
    // Sends the buffered rows as one statement and empties the buffer; with no rows it does
    // nothing, so a table that drew none is harmless. Call it between rows, never in the middle of
    // one. Each batch fills at its own pace, so rows of different tables reach the database
    // interleaved.
    void gravar()
    {
        if (m_linhas == 0)
            return;
        m_con.exec(m_cabeca + m_sql);
        m_sql.clear();
        m_linhas = 0;
    }

private:
    // Rows per insert statement. With 1000 rows, fim() sends two statements of 400 and the closing
    // gravar() sends the other 200.
    static constexpr int kPorComando = 400;
    // Adds one literal with its punctuation. The first field of a row opens the parenthesis, after
    // a comma if rows are already waiting, so two rows of two fields become "(1,2),(3,4)" with the
    // last parenthesis added by fim().
    Lote& campo(const QString& literal)
    {
        if (m_campos == 0) {
            if (m_linhas > 0)
                m_sql += ',';
            m_sql += '(';
        } else {
            m_sql += ',';
        }
        m_sql += literal;
        ++m_campos;
        return *this;
    }
    nDMConexao& m_con;
    QString m_cabeca;
    QString m_sql;
    int m_colunas;
    // Fields written in the open row; zero means that no row is open, which is how campo() knows
    // to start one.
    int m_campos = 0;
    int m_linhas = 0;
    qint64* m_contador;
};

// After loading, both lists hold at least one element: a company is created only from an
// establishment row, and at least one user is drawn for it. The draws from these lists depend on
// that.
struct Empresa {
    int codigo = 0;
    std::vector<int> estabs;
    std::vector<int> usuarios;   // the office users who work on this company
    int peso = 1;                // relative volume
};

// Turns a stream name into a start value for the generator: each byte is mixed into a 64-bit hash
// by xor and multiplication, where unsigned overflow simply wraps, and the seed is xored in at the
// end. Modules with different names therefore draw independently, and an extra draw in one leaves
// the others' rows unchanged. Renaming a stream changes all its data.
quint64 misturar(quint64 semente, const char* fluxo)
{
    quint64 h = 1469598103934665603ull;
    for (const char* p = fluxo; *p; ++p) {
        h ^= quint8(*p);
        h *= 1099511628211ull;
    }
    return semente ^ h;
}

// Meant for a single run: loading appends to the company list and the weights, so a second run()
// on the same object would count each company twice.
class Gerador {
public:
    Gerador(nDMConexao& con, const SuiteOpcoesModulos& opt) : m_con(con), m_opt(opt) {}

    SuiteResumoModulos run()
    {
        carregar();
        const qint64 meses = mesesNoPeriodo();
        // Default accounting volume: 200 entries per company and month. For 12 companies and 12
        // months that is 12 * 12 * 200 = 28800. It is also the divisor of the factor below and
        // cannot be zero, because carregar() rejects an empty company list and an inverted period.
        const qint64 base = qint64(m_empresas.size()) * meses * 200;
        m_ctb = m_opt.lancamentosCtb > 0 ? m_opt.lancamentosCtb : base;
        // Without an explicit number, fiscal entries are 40% of the accounting ones, 28800 giving
        // 11520. An explicit accounting volume thus moves the fiscal one too. The factor for the
        // remaining modules grows with it (57600 entries against 28800 give 2.0) but never drops
        // below 1, so a small request does not starve them.
        m_fis = m_opt.lancamentosFis > 0 ? m_opt.lancamentosFis : m_ctb * 4 / 10;
        // Volume of the other modules per company and month, relative to 200 accounting entries.
        m_fator = std::max(1.0, double(m_ctb) / double(base));
        contabilidade();
        fiscal();
        folha();
        tributos();
        inventario();
        patrimonio();
        protocolo();
        return m_resumo;
    }

private:
    // Checks the period, reads users and establishments, then gives each company a weight and its
    // users. It throws before anything has been written.
    void carregar()
    {
        if (!m_opt.inicio.isValid() || !m_opt.fim.isValid() || m_opt.fim < m_opt.inicio)
            throw EnError(QStringLiteral("Período inválido para os registros dos módulos de demonstração."));
        std::vector<int> usuarios;
        {
            nQuery q(m_con, QStringLiteral("select CODIGOUSUARIO from USUARIO order by CODIGOUSUARIO"));
            q.exec();
            while (q.next())
                usuarios.push_back(q.value(0).toInt());
        }
        {
            nQuery q(m_con, QStringLiteral("select CODIGOEMPRESA, CODIGOESTAB from ESTAB order by CODIGOEMPRESA, CODIGOESTAB"));
            q.exec();
            while (q.next()) {
                const int e = q.value(0).toInt();
                // Grouping compares only with the last company added, so it relies on the query
                // being ordered by company; unordered rows would split one company into several
                // entries.
                if (m_empresas.empty() || m_empresas.back().codigo != e)
                    m_empresas.push_back({e, {}, {}, 1});
                m_empresas.back().estabs.push_back(q.value(1).toInt());
            }
        }
        // Later draws index these lists directly, so an empty one has to be refused here.
        if (m_empresas.empty() || usuarios.empty())
            throw EnError(QStringLiteral("Os registros dos módulos de demonstração precisam de empresas, filiais e usuários."));
        SuiteDemoRandom r(misturar(m_opt.semente, "empresas"));
        for (Empresa& e : m_empresas) {
            e.peso = r.between(1, 10);
            // One to three draws, limited by the number of users. They are made with replacement,
            // so the same user can come up twice and then gets a larger share of that company's
            // rows.
            const int n = std::min<int>(int(usuarios.size()), r.between(1, 3));
            for (int i = 0; i < n; ++i)
                e.usuarios.push_back(usuarios[size_t(r.between(0, int(usuarios.size()) - 1))]);
            m_pesoTotal += e.peso;
            // Running total, kept at the same index as the company, for the weighted draw.
            m_acumulado.push_back(m_pesoTotal);
        }
    }

    qint64 mesesNoPeriodo() const
    {
        // Counts calendar months touched, not full months: 15 January to 2 March gives 3. It
        // agrees with the number of entries in meses().
        return (m_opt.fim.year() - m_opt.inicio.year()) * 12 + m_opt.fim.month() - m_opt.inicio.month() + 1;
    }
    // First day of each month touched by the period. The first entry can lie before the start date
    // when the period begins in mid-month, which is why diaNoMes() clamps.
    std::vector<QDate> meses() const
    {
        std::vector<QDate> out;
        for (QDate m(m_opt.inicio.year(), m_opt.inicio.month(), 1); m <= m_opt.fim; m = m.addMonths(1))
            out.push_back(m);
        return out;
    }
    // A company drawn by its weight.
    Empresa& sortearEmpresa(SuiteDemoRandom& r)
    {
        // The first running total that reaches x marks the company. Weights 3, 5 and 2 give totals
        // 3, 8 and 10, so x from 4 to 8 picks the second, five chances in ten. As x never exceeds
        // the last total, the search always finds an element.
        const int x = r.between(1, m_pesoTotal);
        const auto it = std::lower_bound(m_acumulado.begin(), m_acumulado.end(), x);
        return m_empresas[size_t(it - m_acumulado.begin())];
    }
    // Uniform draw; the list must not be empty.
    static int sortear(SuiteDemoRandom& r, const std::vector<int>& v) { return v[size_t(r.between(0, int(v.size()) - 1))]; }
    // Any day of the period, both ends included.
    QDate dia(SuiteDemoRandom& r) const { return m_opt.inicio.addDays(r.between(0, int(m_opt.inicio.daysTo(m_opt.fim)))); }
    QDate diaNoMes(SuiteDemoRandom& r, const QDate& mes) const
    {
        // Expects the first day of a month. In a partial month, days outside the period move to
        // its edge: with a start on 10 March, a draw of 4 March becomes 10 March.
        const QDate d = mes.addDays(r.between(0, mes.daysInMonth() - 1));
        return std::clamp(d, m_opt.inicio, m_opt.fim);
    }
    // Typing time: the same day during office hours, sometimes a few days later.
    static QDateTime digitacao(SuiteDemoRandom& r, const QDate& d)
    {
        // The delay is not clamped, so a record dated near the end of the period can have a typing
        // time after it.
        const QDate dd = r.chance(8) ? d.addDays(r.between(1, 5)) : d;
        return QDateTime(dd, QTime(r.between(8, 18), r.between(0, 59), r.between(0, 59)));
    }
    // 1 automatic, 2 typed, 3 imported.
    static int origem(SuiteDemoRandom& r, int digitados = 70, int importados = 20)
    {
        // The two percentages are laid end to end on 1 to 100 and the rest is automatic. With the
        // defaults, 1 to 70 is typed, 71 to 90 imported and 91 to 100 automatic. Their sum must
        // not pass 100.
        const int x = r.between(1, 100);
        return x <= digitados ? 2 : x <= digitados + importados ? 3 : 1;
    }
    // Number of records of one company in one month. The weight is divided by 5.5, the mean of 1
    // to 10, so that `media` is the figure for an average company. The fraction becomes a
    // probability instead of being cut off: media 20, factor 1 and weight 3 give 10.909, so 10
    // records, and an eleventh in 909 out of 1000 cases. Small averages such as 0.5 thus still
    // produce rows now and then.
    int porMes(SuiteDemoRandom& r, const Empresa& e, double media) const
    {
        const double alvo = media * m_fator * e.peso / 5.5;
        const int base = int(alvo);
        return base + (r.between(0, 999) < int((alvo - base) * 1000) ? 1 : 0);
    }

    // Writes the special accounts and settings of each company first, then the requested number of
    // entries spread over companies by weight, with management rows for some of them.
    void contabilidade()
    {
        SuiteDemoRandom r(misturar(m_opt.semente, "contabilidade"));
        Lote lcto(m_con, "LCTOCTB",
                  {"CODIGOEMPRESA", "CHAVELCTOCTB", "CODIGOESTAB", "DATALCTOCTB", "DATAHORALCTOCTB", "CONTACTBDEB",
                   "CONTACTBCRED", "ORIGEMDADO", "CODIGOUSUARIO", "CODIGOORIGLCTOCTB"},
                  &m_resumo.lctoCtb);
        Lote ger(m_con, "LCTOGER", {"CODIGOEMPRESA", "CHAVELCTOCTB", "DATALCTOCTB", "ORIGEMDADO"}, &m_resumo.lctoGer);
        // A batch needs a counter; this local one takes the configuration rows, which stay out of
        // the summary.
        qint64 configuracao = 0;
        Lote plano(m_con, "DEFPLANOESPEC", {"CODIGOEMPRESA", "CONTACTB", "TIPOCONTA"}, &configuracao);
        Lote cfg(m_con, "CFGEMPRESACTB", {"CODIGOEMPRESA", "CONSOLIDACONTACAIXA"}, &configuracao);
        // Chart: 1001 cash (special type 3), 1002 bank (type 4), 2001-2020 liabilities, 3001-3020 revenue,
        // 4001-4040 expenses.
        for (const Empresa& e : m_empresas) {
            plano.n(e.codigo).n(1001).n(3).fim();
            plano.n(e.codigo).n(1002).n(4).fim();
            // Companies whose code is divisible by 3 get the option switched on, so both settings
            // occur without using a random draw.
            cfg.n(e.codigo).n(e.codigo % 3 == 0 ? 1 : 0).fim();
        }
        plano.gravar();
        cfg.gravar();
        // Entry keys count from 1 within each company and take no account of rows already in the
        // table, so another run over the same data would produce the same keys again.
        std::map<int, qint64> chaves;
        for (qint64 i = 0; i < m_ctb; ++i) {
            const Empresa& e = sortearEmpresa(r);
            const qint64 chave = ++chaves[e.codigo];
            const QDate d = dia(r);
            // Origin of the entry: 1 typed in accounting, 2 fiscal, 3 payroll, 4 assets integration.
            const int orig = r.chance(60) ? 1 : r.between(2, 4);
            // Entries typed in accounting are 85% typed, 10% imported and 5% automatic. Those that
            // come from another module are only automatic (70%) or imported (30%), never typed.
            const int dado = orig == 1 ? origem(r, 85, 10) : (r.chance(70) ? 1 : 3);
            // Splits the entries by accounts: 30% debit cash and credit revenue, 25% pay an
            // expense from cash, 5% have only a debit, 3% only a credit, and the other 37% set an
            // expense against a liability or, one time in five, the bank.
            const int tipo = r.between(1, 100);
            // The row is built in three statements: five fields here, two accounts from the
            // branch, three after it. Each branch must add exactly two fields, using null for an
            // absent side, or fim() throws.
            lcto.n(e.codigo).n(chave).n(sortear(r, e.estabs)).d(d).dh(digitacao(r, d));
            if (tipo <= 30)
                lcto.n(1001).n(3000 + r.between(1, 20));
            else if (tipo <= 55)
                lcto.n(4000 + r.between(1, 40)).n(1001);
            else if (tipo <= 60)
                lcto.n(4000 + r.between(1, 40)).nulo();
            else if (tipo <= 63)
                lcto.nulo().n(2000 + r.between(1, 20));
            else
                lcto.n(4000 + r.between(1, 40)).n(r.chance(20) ? 1002 : 2000 + r.between(1, 20));
            lcto.n(dado).n(sortear(r, e.usuarios)).n(orig).fim();
            // About one entry in ten gets management rows under its own key and date; 30% of those
            // get two rows with the same key.
            if (r.chance(10)) {
                const int k = r.chance(30) ? 2 : 1;
                for (int g = 0; g < k; ++g)
                    ger.n(e.codigo).n(chave).d(d).n(r.chance(80) ? 1 : 2).fim();
            }
        }
        lcto.gravar();
        ger.gravar();
    }

    // Each pass writes one entry, inbound or outbound, followed by its detail rows, so the count
    // of fiscal entries equals the requested volume. Chosen values such as establishment, user,
    // origin and date are drawn once and reused, which keeps the details consistent with their
    // entry.
    void fiscal()
    {
        SuiteDemoRandom r(misturar(m_opt.semente, "fiscal"));
        qint64* det = &m_resumo.detalhesFis;
        // Column order shared by several tables; the value chains below follow it, so a change
        // here must be made in each of them.
        const QStringList cols{"CODIGOEMPRESA", "CODIGOESTAB", "CODIGOUSUARIO", "ORIGEMDADO", "DATALCTOFIS", "DATAHORALCTOFIS"};
        Lote ent(m_con, "LCTOFISENT", QStringList{"CHAVELCTOFISENT"} + cols + QStringList{"VALORCONTABIL"}, &m_resumo.lctoFis);
        Lote sai(m_con, "LCTOFISSAI", QStringList{"CHAVELCTOFISSAI"} + cols + QStringList{"VALORCONTABIL"}, &m_resumo.lctoFis);
        Lote entProd(m_con, "LCTOFISENTPRODUTO", {"CODIGOEMPRESA", "CHAVELCTOFISENT", "CODIGOESTAB", "DATALCTOFIS"}, det);
        Lote saiProd(m_con, "LCTOFISSAIPRODUTO", {"CODIGOEMPRESA", "CHAVELCTOFISSAI", "CODIGOESTAB", "DATALCTOFIS"}, det);
        Lote entCfop(m_con, "LCTOFISENTCFOP", {"CODIGOEMPRESA", "CHAVELCTOFISENT"}, det);
        Lote saiCfop(m_con, "LCTOFISSAICFOP", {"CODIGOEMPRESA", "CHAVELCTOFISSAI"}, det);
        Lote frete(m_con, "LCTOFISSAICONFRETE", {"CODIGOEMPRESA", "CHAVELCTOFISSAI"}, det);
        // Inbound withholdings have a key of their own and the full set of columns, while outbound
        // ones are identified by the key of the entry. That is why the two branches below write
        // different rows.
        Lote entRet(m_con, "LCTOFISENTRETIDO", QStringList{"CHAVELCTOFISENTRETIDO"} + cols + QStringList{"VALORCONTABIL"}, det);
        Lote saiRet(m_con, "LCTOFISSAIRETIDO", {"CODIGOEMPRESA", "CHAVELCTOFISSAI", "CODIGOESTAB", "DATALCTOFIS"}, det);
        Lote dupEnt(m_con, "DUPLICATAENT", cols, det);
        Lote dupSai(m_con, "DUPLICATASAI", cols, det);
        const QStringList colsPgto{"CODIGOEMPRESA", "CODIGOESTAB", "CODIGOUSUARIO", "ORIGEMDADO", "DATAPGTO", "DATAHORALCTOFIS"};
        Lote pgEnt(m_con, "DUPLICATAENTPGTO", colsPgto, det);
        Lote pgSai(m_con, "DUPLICATASAIPGTO", colsPgto, det);
        const QStringList colsParcela{"CODIGOEMPRESA", "CHAVEDUPLICATA", "NUMEROPARCELA", "CODIGOESTAB", "DATALCTOFIS",
                                      "DATAVENCIMENTO", "VALORPARCELA"};
        QStringList colsParcelaEnt = colsParcela, colsParcelaSai = colsParcela;
        // Position 1 is the key column, which becomes CHAVEDUPLICATAENT or CHAVEDUPLICATASAI; the
        // index must follow if the list is reordered.
        colsParcelaEnt[1] += QStringLiteral("ENT");
        colsParcelaSai[1] += QStringLiteral("SAI");
        // Instalments are not counted records: they stay out of the summary.
        qint64 parcelas = 0;
        Lote parcEnt(m_con, "DUPLICATAENTPARCELA", colsParcelaEnt, &parcelas);
        Lote parcSai(m_con, "DUPLICATASAIPARCELA", colsParcelaSai, &parcelas);
        std::map<int, qint64> chEnt, chSai, chRet, chDupEnt, chDupSai;
        // Amounts follow from the key, so that the draws of the counted records stay as they were.
        auto valorDe = [](qint64 chave, int empresa) {
            // Yields 5000 to 2499999 units at two decimals. Key 1 of company 1 gives 7919 + 104729
            // = 112648, plus 5000 makes 117648, that is 1176.48.
            return nDecimal::fromUnits(nDecimal::Int(5000 + (chave * 7919 + empresa * 104729) % 2495000), 2);
        };
        for (qint64 i = 0; i < m_fis; ++i) {
            const Empresa& e = sortearEmpresa(r);
            const bool entrada = r.chance(50);
            // Inbound and outbound entries are numbered separately within a company, so the same
            // key can occur once on each side.
            const qint64 chave = entrada ? ++chEnt[e.codigo] : ++chSai[e.codigo];
            const int estab = sortear(r, e.estabs);
            const int usu = sortear(r, e.usuarios);
            const int dado = origem(r, 50, 45);
            const QDate d = dia(r);
            const QDateTime dh = digitacao(r, d);
            const nDecimal valor = valorDe(chave, e.codigo);
            (entrada ? ent : sai).n(chave).n(e.codigo).n(estab).n(usu).n(dado).d(d).dh(dh).v(valor).fim();
            Lote& prod = entrada ? entProd : saiProd;
            for (int k = r.between(1, 4); k > 0; --k)
                prod.n(e.codigo).n(chave).n(estab).d(d).fim();
            Lote& cfop = entrada ? entCfop : saiCfop;
            for (int k = r.chance(20) ? 2 : 1; k > 0; --k)
                cfop.n(e.codigo).n(chave).fim();
            if (!entrada && r.chance(10))
                frete.n(e.codigo).n(chave).fim();
            if (r.chance(3)) {
                if (entrada)
                    entRet.n(++chRet[e.codigo]).n(e.codigo).n(estab).n(usu).n(dado).d(d).dh(dh).v(valor).fim();
                else
                    saiRet.n(e.codigo).n(chave).n(estab).d(d).fim();
            }
            if (r.chance(30)) {
                (entrada ? dupEnt : dupSai).n(e.codigo).n(estab).n(usu).n(dado).d(d).dh(dh).fim();
                // One to three instalments a month apart; the last takes the cents left.
                const qint64 dup = entrada ? ++chDupEnt[e.codigo] : ++chDupSai[e.codigo];
                // Taken from the key rather than drawn, so it does not disturb the random stream:
                // key 3 gives one instalment, key 4 two, key 5 three.
                const int quantas = int(chave % 3) + 1;
                // Three instalments of 100.00 are 33.33, 33.33 and 100.00 - 66.66 = 33.34, so the
                // sum is always the entry's value.
                const nDecimal parte = valor.divide(nDecimal(quantas), 2);
                for (int k = 1; k <= quantas; ++k)
                    (entrada ? parcEnt : parcSai).n(e.codigo).n(dup).n(k).n(estab).d(d).d(d.addMonths(k))
                        .v(k < quantas ? parte : valor - parte * nDecimal(quantas - 1)).fim();
                // One payment row per paid duplicata, whatever its number of instalments, up to 40
                // days later and so possibly after the period.
                if (r.chance(80)) {
                    const QDate p = d.addDays(r.between(0, 40));
                    (entrada ? pgEnt : pgSai).n(e.codigo).n(estab).n(usu).n(dado).d(p).dh(digitacao(r, p)).fim();
                }
            }
        }
        for (Lote* l : {&ent, &sai, &entProd, &saiProd, &entCfop, &saiCfop, &frete, &entRet, &saiRet, &dupEnt, &dupSai,
                        &pgEnt, &pgSai, &parcEnt, &parcSai})
            l->gravar();
    }

    // Builds each company's staff first and keeps it in memory, because the monthly calculations
    // and the vacations depend on who was employed in each month.
    void folha()
    {
        SuiteDemoRandom r(misturar(m_opt.semente, "folha"));
        qint64* c = &m_resumo.folha;
        Lote func(m_con, "FUNCIONARIO",
                  {"CODIGOEMPRESA", "CODIGOFUNCCONTR", "DATAADM", "DATADEM", "DATAHORALCTO", "CODIGOUSUARIO", "ORIGEMDADO",
                   "CODIGOTIPOCONTR"},
                  c);
        Lote local(m_con, "FUNCLOCAL", {"CODIGOEMPRESA", "CODIGOFUNCCONTR", "DATATRANSF", "CODIGOESTAB"}, c);
        Lote resc(m_con, "RESCISAO",
                  {"CODIGOEMPRESA", "CODIGOFUNCCONTR", "DATARESC", "TIPORESCISAO", "DATAPGTORESC", "DATAHORALCTO",
                   "CODIGOUSUARIO", "ORIGEMDADO"},
                  c);
        Lote per(m_con, "PERIODOCALCULO", {"CODIGOEMPRESA", "CODIGOPERCALCULO", "COMPET", "CODIGOTIPOCALC"}, c);
        Lote fpc(m_con, "FUNCPERCALCULO",
                 {"CODIGOEMPRESA", "CODIGOPERCALCULO", "CODIGOFUNCCONTR", "DATALOCAL", "DATAPGTOFOLHA", "DATAHORALCTO",
                  "CODIGOUSUARIO", "ORIGEMDADO"},
                 c);
        Lote ferias(m_con, "RECIBOFERIAS",
                    {"CODIGOEMPRESA", "CODIGOFUNCCONTR", "TIPORECIBO", "DATAINICIALFERIAS", "DATAHORALCTO", "CODIGOUSUARIO",
                     "ORIGEMDADO"},
                    c);
        const std::vector<QDate> ms = meses();
        for (const Empresa& e : m_empresas) {
            struct Func {
                int codigo;
                QDate adm, dem;
                std::vector<std::pair<QDate, int>> locais;   // move date, establishment
            };
            std::vector<Func> fs;
            // Ten employees for an average company, at least two: with factor 1, weight 1 gives
            // 1.8 and is raised to 2, weight 10 gives 18.
            const int n = std::max(2, int(10 * m_fator * e.peso / 5.5));
            for (int i = 1; i <= n; ++i) {
                Func f{i, m_opt.inicio.addDays(-r.between(0, 5 * 365)), {}, {}};
                if (r.chance(15))
                    f.adm = dia(r);
                if (r.chance(12)) {
                    // Dismissals begin at most 60 days before the period, however old the
                    // contract, and end at most 30 days after it. For the year 2025 a
                    // long-standing employee leaves between 3 November 2024 and 30 January 2026,
                    // always at least a day after admission.
                    const QDate de = std::max(f.adm, m_opt.inicio.addDays(-60));
                    f.dem = de.addDays(r.between(1, std::max(2, int(de.daysTo(m_opt.fim)) + 30)));
                }
                // The admission itself is the first location, so the list is never empty, and a
                // later move always has a later date. The monthly calculation relies on both.
                f.locais.push_back({f.adm, sortear(r, e.estabs)});
                if (r.chance(15) && e.estabs.size() > 1) {
                    const QDate m = f.adm.addDays(r.between(1, std::max(2, int(f.adm.daysTo(m_opt.fim)))));
                    f.locais.push_back({m, sortear(r, e.estabs)});
                }
                const int usu = sortear(r, e.usuarios);
                func.n(e.codigo).n(i).d(f.adm);
                if (f.dem.isValid())
                    func.d(f.dem);
                else
                    func.nulo();
                func.dh(QDateTime(f.adm, QTime(9, 0))).n(usu).n(origem(r, 80, 15)).n(r.chance(85) ? 1 : r.between(2, 4)).fim();
                for (const auto& [data, estab] : f.locais)
                    local.n(e.codigo).n(i).d(data).n(estab).fim();
                if (f.dem.isValid()) {
                    resc.n(e.codigo).n(i).d(f.dem).n(1).d(f.dem.addDays(10)).dh(QDateTime(f.dem, QTime(15, 0))).n(usu)
                        .n(origem(r)).fim();
                    // One dismissal in ten gets a second row of type 2 with the same dismissal
                    // date, paid 30 to 60 days after it.
                    if (r.chance(10)) {
                        const QDate p = f.dem.addDays(r.between(30, 60));
                        resc.n(e.codigo).n(i).d(f.dem).n(2).d(p).dh(QDateTime(p, QTime(10, 0))).n(usu).n(origem(r)).fim();
                    }
                }
                fs.push_back(std::move(f));
            }
            // One monthly calculation per month (type 1) and a type-7 one in December.
            int periodo = 0;
            for (const QDate& m : ms) {
                const QDate fimMes(m.year(), m.month(), m.daysInMonth());
                // Payment falls on the fifth of the following month; taking the year from the
                // shifted date makes December 2025 pay on 5 January 2026.
                std::vector<std::pair<int, QDate>> tipos{{1, QDate(m.addMonths(1).year(), m.addMonths(1).month(), 5)}};
                if (m.month() == 12)
                    tipos.push_back({7, QDate(m.year(), 12, 20)});
                for (const auto& [tipo, pagamento] : tipos) {
                    // The code runs on through both types within a company, so a January to
                    // December year uses 1 to 13.
                    ++periodo;
                    per.n(e.codigo).n(periodo).d(m).n(tipo).fim();
                    const int usu = sortear(r, e.usuarios);
                    for (const Func& f : fs) {
                        // Anyone employed for at least one day of the month takes part: a
                        // dismissal on the 15th still counts in that month, one before the first
                        // day does not.
                        if (f.adm > fimMes || (f.dem.isValid() && f.dem < m))
                            continue;
                        // Finds the date of the last move made by the end of the month, so that
                        // the row points to the location valid then. An employee who moved on 10
                        // May keeps the admission date up to April and gets 10 May from May on.
                        QDate local = f.locais.front().first;
                        for (const auto& l : f.locais)
                            if (l.first <= fimMes)
                                local = l.first;
                        fpc.n(e.codigo).n(periodo).n(f.codigo).d(local).d(pagamento)
                            .dh(QDateTime(fimMes, QTime(18, 0))).n(usu).n(1).fim();
                    }
                }
                // Vacations need the whole month under contract. The random draw comes last in the
                // condition, so it is made only for employees who qualify.
                for (const Func& f : fs)
                    if (f.adm < m && (!f.dem.isValid() || f.dem > fimMes) && r.chance(8)) {
                        const QDate d = diaNoMes(r, m);
                        ferias.n(e.codigo).n(f.codigo).n(r.chance(90) ? 1 : 3).d(d).dh(digitacao(r, d))
                            .n(sortear(r, e.usuarios)).n(origem(r)).fim();
                    }
            }
        }
        for (Lote* l : {&func, &local, &resc, &per, &fpc, &ferias})
            l->gravar();
    }

    void tributos()
    {
        SuiteDemoRandom r(misturar(m_opt.semente, "tributos"));
        const char* const tabelas[] = {"FEDERAL", "ESTADUAL", "MUNICIPAL", "SINDICAL", "GPS", "FGTS"};
        // Average debits per company and month, matched by position with the table names above;
        // both arrays must keep the same length and order.
        const double medias[] = {4, 2, 1, 0.5, 1, 1};
        // Held by pointer because a Lote cannot be copied or moved, which a growing vector would
        // require.
        std::vector<std::unique_ptr<Lote>> debitos, creditos;
        for (const char* t : tabelas) {
            debitos.push_back(std::make_unique<Lote>(
                m_con, QStringLiteral("DEBITO") + QLatin1String(t),
                QStringList{"CODIGOEMPRESA", "CODIGOESTAB", "CODIGOUSUARIO", "ORIGEMDADO", "DATALCTOCTR", "DATAHORADEBITO"},
                &m_resumo.tributos));
            creditos.push_back(std::make_unique<Lote>(
                m_con, QStringLiteral("CREDITO") + QLatin1String(t),
                QStringList{"CODIGOEMPRESA", "CODIGOESTAB", "CODIGOUSUARIO", "ORIGEMDADO", "DATAPAGAMENTO", "DATAHORACREDITO"},
                &m_resumo.tributos));
        }
        for (const QDate& m : meses())
            for (const Empresa& e : m_empresas)
                for (size_t t = 0; t < debitos.size(); ++t)
                    for (int k = porMes(r, e, medias[t]); k > 0; --k) {
                        const QDate d = diaNoMes(r, m);
                        const int estab = sortear(r, e.estabs);
                        const int usu = sortear(r, e.usuarios);
                        debitos[t]->n(e.codigo).n(estab).n(usu).n(origem(r, 40, 50)).d(d).dh(digitacao(r, d)).fim();
                        // Most debits, 85%, get a matching credit on the same establishment up to
                        // 25 days later, which may fall after the period. User and origin are the
                        // user of the debit and a fresh draw.
                        if (r.chance(85)) {
                            const QDate p = d.addDays(r.between(0, 25));
                            creditos[t]->n(e.codigo).n(estab).n(usu).n(origem(r, 40, 50)).d(p).dh(digitacao(r, p)).fim();
                        }
                    }
        for (auto& l : debitos)
            l->gravar();
        for (auto& l : creditos)
            l->gravar();
    }

    // Twenty records a month for an average company, each drawn on its own with no link to the
    // others.
    void inventario()
    {
        SuiteDemoRandom r(misturar(m_opt.semente, "inventario"));
        Lote inv(m_con, "LCTOINV",
                 {"CODIGOEMPRESA", "CODIGOESTAB", "CODIGOUSUARIO", "ORIGEMDADO", "DATAINVENT", "DATAHORALCTOINV",
                  "MOTIVOINVENTARIO"},
                 &m_resumo.inventario);
        for (const QDate& m : meses())
            for (const Empresa& e : m_empresas)
                for (int k = porMes(r, e, 20); k > 0; --k) {
                    const QDate d = diaNoMes(r, m);
                    inv.n(e.codigo).n(sortear(r, e.estabs)).n(sortear(r, e.usuarios)).n(origem(r, 30, 60)).d(d)
                        .dh(digitacao(r, d)).n(r.chance(90) ? 1 : 2).fim();
                }
        inv.gravar();
    }

    // Creates the assets of each company first, then walks the months and writes a closed period
    // for each, with charge rows for the assets held in it.
    void patrimonio()
    {
        SuiteDemoRandom r(misturar(m_opt.semente, "patrimonio"));
        qint64* c = &m_resumo.patrimonio;
        Lote obj(m_con, "PATRIMONIOOBJCTB",
                 {"CODIGOEMPRESA", "CODIGOPATRIMONIOOBJCTB", "CODIGOESTAB", "CODIGOUSUARIO", "ORIGEMDADO", "DATALCTOPAT",
                  "DATAHORAUSUARIO"},
                 c);
        Lote baixa(m_con, "PATRIMONIOOBJBAIXA",
                   {"CODIGOEMPRESA", "CODIGOPATRIMONIOOBJCTB", "DATABAIXA", "DATAHORAUSUARIO", "CODIGOUSUARIO", "ORIGEMDADO"},
                   c);
        Lote per(m_con, "PERIODOAPURADOPAT", {"CODIGOEMPRESA", "DATAINICIAL", "CODIGOUSUARIO", "DATAHORAUSUARIO"}, c);
        Lote enc(m_con, "PATRIMONIOENCCTB", {"CODIGOEMPRESA", "CODIGOPATRIMONIOOBJCTB", "DATAINICIAL"}, c);
        const std::vector<QDate> ms = meses();
        for (const Empresa& e : m_empresas) {
            struct Bem {
                QDate aquisicao, baixa;
            };
            std::vector<Bem> bens;
            const int n = std::max(2, int(10 * m_fator * e.peso / 5.5));
            for (int i = 1; i <= n; ++i) {
                Bem b{r.chance(20) ? dia(r) : m_opt.inicio.addDays(-r.between(1, 3 * 365)), {}};
                if (r.chance(5)) {
                    const QDate x = dia(r);
                    // A disposal must come after the acquisition; a drawn date that does not is
                    // replaced by the day after it.
                    b.baixa = x > b.aquisicao ? x : b.aquisicao.addDays(1);
                }
                obj.n(e.codigo).n(i).n(sortear(r, e.estabs)).n(sortear(r, e.usuarios)).n(origem(r)).d(b.aquisicao)
                    .dh(digitacao(r, b.aquisicao)).fim();
                if (b.baixa.isValid())
                    baixa.n(e.codigo).n(i).d(b.baixa).dh(digitacao(r, b.baixa)).n(sortear(r, e.usuarios)).n(origem(r)).fim();
                bens.push_back(b);
            }
            for (const QDate& m : ms) {
                const QDate fimMes(m.year(), m.month(), m.daysInMonth());
                per.n(e.codigo).d(m).n(sortear(r, e.usuarios)).dh(QDateTime(fimMes, QTime(17, 0))).fim();
                // An asset counts from the month it was acquired to the month it was disposed of,
                // both included. Its code is i + 1, because codes start at 1 and the vector at 0;
                // one time in five it gets two rows for the month.
                for (int i = 0; i < int(bens.size()); ++i)
                    if (bens[size_t(i)].aquisicao <= fimMes && (!bens[size_t(i)].baixa.isValid() || bens[size_t(i)].baixa >= m))
                        for (int k = r.chance(20) ? 2 : 1; k > 0; --k)
                            enc.n(e.codigo).n(i + 1).d(m).fim();
            }
        }
        for (Lote* l : {&obj, &baixa, &per, &enc})
            l->gravar();
    }

    void protocolo()
    {
        SuiteDemoRandom r(misturar(m_opt.semente, "protocolo"));
        qint64* c = &m_resumo.protocolo;
        Lote prot(m_con, "PROTOCOLO",
                  {"CODIGOPROTOCOLO", "CODIGOEMPRESA", "CODIGOESTAB", "CODIGOUSUARIO", "ORIGEMDADO", "DATALCTOPRO",
                   "DATAHORACADASTRO"},
                  c);
        Lote item(m_con, "PROTOCOLOITEM",
                  {"CODIGOPROTOCOLO", "CODIGOUSUARIO", "ORIGEMDADO", "DATALCTOPRO", "DATAHORACADASTRO"}, c);
        Lote mov(m_con, "PROTOCOLODOCMOVIMENTO", {"CODIGOPROTOCOLO", "CODIGOUSUARIO", "ORIGEMDADO", "DATALCTOPRO", "DATAHORA"},
                 c);
        // Protocol codes run across all companies, unlike the per-company keys of the other
        // modules, and continue from the highest one stored.
        qint64 codigo = 0;
        {
            nQuery q(m_con, QStringLiteral("select max(CODIGOPROTOCOLO) M from PROTOCOLO"));
            q.exec();
            if (q.next())
                codigo = q.value(0).toLongLong();
        }
        for (const QDate& m : meses())
            for (const Empresa& e : m_empresas)
                for (int k = porMes(r, e, 8); k > 0; --k) {
                    const QDate d = diaNoMes(r, m);
                    const int usu = sortear(r, e.usuarios);
                    ++codigo;
                    prot.n(codigo).n(e.codigo).n(sortear(r, e.estabs)).n(usu).n(origem(r, 90, 5)).d(d).dh(digitacao(r, d)).fim();
                    for (int i = r.between(1, 3); i > 0; --i)
                        item.n(codigo).n(sortear(r, e.usuarios)).n(origem(r, 90, 5)).d(d).dh(digitacao(r, d)).fim();
                    for (int i = r.between(0, 2); i > 0; --i) {
                        // Movements follow the protocol by up to ten days but never pass the end
                        // of the period; only their typing time may.
                        const QDate md = std::min(d.addDays(r.between(0, 10)), m_opt.fim);
                        mov.n(codigo).n(sortear(r, e.usuarios)).n(origem(r, 90, 5)).d(md).dh(digitacao(r, md)).fim();
                    }
                }
        for (Lote* l : {&prot, &item, &mov})
            l->gravar();
    }

    nDMConexao& m_con;
    SuiteOpcoesModulos m_opt;
    // In code order and unchanged after loading; the position matches that in m_acumulado.
    std::vector<Empresa> m_empresas;
    std::vector<int> m_acumulado;
    int m_pesoTotal = 0;
    qint64 m_ctb = 0;
    qint64 m_fis = 0;
    double m_fator = 1;
    SuiteResumoModulos m_resumo;
};

} // namespace

// Opens no transaction of its own, so if an exception leaves it, batches already sent are undone
// only by a transaction of the caller.
SuiteResumoModulos suiteGerarRegistrosModulos(nDMConexao& con, const SuiteOpcoesModulos& opt)
{
    return Gerador(con, opt).run();
}
