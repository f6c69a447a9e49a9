// Interval texts of parameters ("1;3;5..9", "'A'..'B'"): ParseInterval refuses bad text only with its
// parameter error, and whatever FilterInterval writes for accepted text is SQL the engine runs as a
// condition on the column, never more.
#include "nFuzz.h"
#include "nDMConexao.h"
#include "nExceptions.h"
#include "nSQL.h"

#include <memory>

namespace {
nDMConexao& conexao()
{
    static std::unique_ptr<nDMConexao> con = [] {
        nFuzzIniciar();
        auto c = nDMConexao::open(QStringLiteral("sqlite::memory:"));
        c->exec(QStringLiteral("create table T (I integer, S varchar(40), D date, N numeric(18,2))"));
        c->exec(QStringLiteral("insert into T values (1, 'A', '2025-03-01', 1.5)"));
        return c;
    }();
    return *con;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static const struct {
        nTipoCampo tipo;
        const char* coluna;
    } tipos[] = {{nTipoCampo::Inteiro, "T.I"}, {nTipoCampo::Texto, "T.S"}, {nTipoCampo::Data, "T.D"}, {nTipoCampo::Decimal, "T.N"}};
    const auto& t = tipos[data[0] % 4];
    const QString texto = QString::fromUtf8(nFuzzBytes(data + 1, size - 1));
    nDMConexao& con = conexao();
    try {
        ParseInterval(texto, t.tipo, QStringLiteral("pCodigo"));
    } catch (const EnParam&) {
    } catch (const EnError& e) {
        nFuzzFalha("intervalo", QStringLiteral("ParseInterval recusou sem o erro do parâmetro: ") + e.message());
    }
    QString condicao;
    try {
        condicao = FilterInterval(con, QString::fromLatin1(t.coluna), texto, true, t.tipo, QStringLiteral("pCodigo"));
    } catch (const EnParam&) {
        return 0;
    } catch (const EnError& e) {
        nFuzzFalha("intervalo", QStringLiteral("FilterInterval recusou sem o erro do parâmetro: ") + e.message());
    }
    // The condition is one term of the where clause: with "and 1=0" after it, nothing may be returned
    // unless it broke out of its parentheses ("... or 1=1 --").
    try {
        nQuery q(con, QStringLiteral("select count(*) from T where 1=1") + condicao + QStringLiteral(" and 1=0"));
        q.exec();
        N_FUZZ_CHECK("intervalo", q.next() && q.value(0).toInt() == 0, QStringLiteral("a condição escapou: ") + condicao);
    } catch (const EnDatabaseError& e) {
        nFuzzFalha("intervalo", QStringLiteral("SQL recusado pelo banco: ") + condicao + QStringLiteral("\n") + e.message());
    }
    return 0;
}
