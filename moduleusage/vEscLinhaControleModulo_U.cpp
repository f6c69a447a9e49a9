/*
 * Turns fixed-width lines of the module-usage file into checked records and sorts such lines into
 * groups. Parsing stops at the first bad column and reports it through `situacao`, so the fields
 * after that column keep their defaults. Sorting works on the raw text and needs no valid line.
 */
#include "vEscLinhaControleModulo_U.h"

#include <algorithm>

namespace {
// Whole number of a blank-padded column; blank gives `vazio`.
bool lerInteiro(const QString& texto, long long vazio, long long* out)
{
    const QString t = texto.trimmed();
    if (t.isEmpty()) {
        *out = vazio;
        return true;
    }
    bool ok = false;
    long long v = t.toLongLong(&ok);
    if (!ok)
        return false;
    *out = v;
    return true;
}
} // namespace

vEscLinhaControleModulo vEscLinhaControleModulo::ler(const QString& linha)
{
    vEscLinhaControleModulo r;
    if (linha.size() != 31 && linha.size() != 41) {
        r.situacao = Situacao::LeiauteIncompativel;
        return r;
    }
    r.competenciaTexto = linha.mid(1, 10);
    r.moduloTexto = linha.mid(16, 5);
    long long modulo = -1;
    // A blank module reads as -1 and is refused here along with non-numeric text; accepted codes
    // run from 0 to 192.
    if (!lerInteiro(r.moduloTexto, -1, &modulo) || r.moduloTexto.trimmed().isEmpty() || modulo < 0 || modulo >= 193) {
        r.situacao = Situacao::ModuloInexistente;
        return r;
    }
    r.codigoModulo = int(modulo);
    const QDate d = QDate::fromString(r.competenciaTexto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid()) {
        r.situacao = Situacao::DataInvalida;
        return r;
    }
    // Any day of the month is accepted and reduced to the first: 17/03/2024 gives 01/03/2024.
    r.competencia = QDate(d.year(), d.month(), 1);
    long long empresa = 0;
    // Blank becomes -1, so an empty company is invalid, whereas a blank quantity below counts as
    // 0.
    if (!lerInteiro(linha.mid(11, 5), -1, &empresa) || empresa <= 0 || empresa > 32767) {
        r.situacao = Situacao::ValorInvalido;
        r.campoInvalido = QStringLiteral("Empresa");
        return r;
    }
    r.codigoEmpresa = int(empresa);
    if (!lerInteiro(linha.mid(21, 10), 0, &r.qtdadeDigit) || r.qtdadeDigit < 0) {
        r.situacao = Situacao::ValorInvalido;
        r.campoInvalido = QStringLiteral("Quantidade Digitação");
        return r;
    }
    // A 31-character line has no imported column, and qtdadeImport stays 0.
    if (linha.size() == 41 && (!lerInteiro(linha.mid(31, 10), 0, &r.qtdadeImport) || r.qtdadeImport < 0)) {
        r.situacao = Situacao::ValorInvalido;
        r.campoInvalido = QStringLiteral("Quantidade Importação");
        return r;
    }
    return r;
}

QString vEscLinhaControleModulo::chaveOrdenacao(const QString& linha)
{
    // Numeric codes sort by value ("    2", "   02" and "2" together); anything else by its text.
    auto codigo = [](const QString& t) {
        bool ok = false;
        const long long v = t.trimmed().toLongLong(&ok);
        // The leading digit puts numbers before texts, and zero padding makes text order equal
        // value order: " 2" gives "00000000002", "10" gives "00000000010", "ab" gives "1AB".
        return ok && v >= 0 ? QStringLiteral("0%1").arg(v, 10, 10, QLatin1Char('0')) : QStringLiteral("1") + t.toUpper();
    };
    return linha.mid(1, 10).toUpper() + QLatin1Char('|') + codigo(linha.mid(16, 5)) + QLatin1Char('|')
        + codigo(linha.mid(11, 5)) + QLatin1Char('|') + linha.mid(21, 10).toUpper();
}

QStringList vEscOrdenarLinhasControleModulo(QStringList linhas)
{
    std::stable_sort(linhas.begin(), linhas.end(), [](const QString& a, const QString& b) {
        return vEscLinhaControleModulo::chaveOrdenacao(a) < vEscLinhaControleModulo::chaveOrdenacao(b);
    });
    return linhas;
}
