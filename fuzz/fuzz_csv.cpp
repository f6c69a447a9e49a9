// The CSV reader of imports: bad files are refused with a readable error naming the line; a file that is
// read gives the same table again when written back field by field.
#include "nFuzz.h"
#include "nCsvImport.h"
#include "nExceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    nCsvTabela t;
    try {
        t = nLerCsv(nFuzzBytes(data, size));
    } catch (const EnError&) {
        return 0;
    }
    N_FUZZ_CHECK("csv", !t.cabecalho.isEmpty(), QStringLiteral("tabela aceita sem cabeçalho"));
    int anterior = 1;
    QString texto;
    // A header of one column shows no separator: as in a file made by hand, a line of the separator alone
    // before it tells the reader which one the other lines use (the program's own files always have more
    // columns).
    if (t.cabecalho.size() == 1 && t.separador != QLatin1Char(';'))
        texto += QString(t.separador) + QLatin1Char('\n');
    QStringList cab;
    for (const QString& c : t.cabecalho)
        cab << nCsvCampo(c, t.separador);
    texto += cab.join(t.separador) + QLatin1Char('\n');
    for (const nCsvLinha& l : t.linhas) {
        N_FUZZ_CHECK("csv", l.linha > anterior, QStringLiteral("números de linha fora de ordem: %1 depois de %2").arg(l.linha).arg(anterior));
        anterior = l.linha;
        QStringList campos;
        for (const QString& v : l.valores)
            campos << nCsvCampo(v, t.separador);
        texto += campos.join(t.separador) + QLatin1Char('\n');
    }
    nCsvTabela de;
    try {
        de = nLerCsv(texto.toUtf8());
    } catch (const EnError& e) {
        nFuzzFalha("csv", QStringLiteral("o arquivo escrito de novo é recusado: ") + e.message());
    }
    N_FUZZ_CHECK("csv", de.cabecalho == t.cabecalho, QStringLiteral("o cabeçalho muda ao ser escrito de novo"));
    N_FUZZ_CHECK("csv", de.linhas.size() == t.linhas.size(), QStringLiteral("o número de linhas muda ao ser escrito de novo"));
    for (size_t i = 0; i < t.linhas.size(); ++i)
        N_FUZZ_CHECK("csv", de.linhas[i].valores == t.linhas[i].valores,
                     QStringLiteral("a linha %1 muda ao ser escrita de novo").arg(t.linhas[i].linha));
    return 0;
}
