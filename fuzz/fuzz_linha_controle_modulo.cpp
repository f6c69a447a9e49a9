// Lines of the fixed-width module-usage import file: any text gives one of the line's situations, a
// valid line holds values in the columns' ranges, and sorting keeps every line.
#include "nFuzz.h"
#include "vEscLinhaControleModulo_U.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString texto = QString::fromUtf8(nFuzzBytes(data, size));
    const QStringList linhas = texto.split(QLatin1Char('\n'));
    for (const QString& linha : linhas) {
        const auto l = vEscLinhaControleModulo::ler(linha);
        vEscLinhaControleModulo::chaveOrdenacao(linha);
        if (l.situacao != vEscLinhaControleModulo::Situacao::Valida)
            continue;
        N_FUZZ_CHECK("linha_controle_modulo", l.competencia.isValid() && l.competencia.day() == 1,
                     QStringLiteral("competência inválida numa linha aceita: ") + linha);
        N_FUZZ_CHECK("linha_controle_modulo", l.codigoModulo >= 0 && l.codigoModulo < 193,
                     QStringLiteral("módulo fora da faixa numa linha aceita: ") + linha);
        N_FUZZ_CHECK("linha_controle_modulo", l.codigoEmpresa >= -32768 && l.codigoEmpresa <= 32767,
                     QStringLiteral("empresa fora da faixa numa linha aceita: ") + linha);
    }
    QStringList ordenadas = vEscOrdenarLinhasControleModulo(linhas);
    QStringList a = linhas, b = ordenadas;
    a.sort();
    b.sort();
    N_FUZZ_CHECK("linha_controle_modulo", a == b, QStringLiteral("a ordenação perdeu ou mudou linhas"));
    return 0;
}
