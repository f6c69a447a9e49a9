// The filter language of in-memory datasets ("COD > 2 and NOME like 'a%'"): bad text is refused with a
// readable error; accepted text filters the rows without changing them.
#include "nFuzz.h"
#include "TnClientDataSet.h"
#include "nExceptions.h"

#include <memory>

namespace {
// Builds the four-row dataset on the first call and hands back the same object afterwards, which
// spares each input the setup but means that a filter left on would carry over to the next one.
TnClientDataSet& dataset()
{
    static std::unique_ptr<TnClientDataSet> ds = [] {
        nFuzzIniciar();
        auto d = std::make_unique<TnClientDataSet>();
        d->AddField(QStringLiteral("COD"), nColType::Integer);
        d->AddField(QStringLiteral("NOME"), nColType::Varchar, 20);
        d->AddField(QStringLiteral("VALOR"), nColType::Numeric, 18, 2);
        d->AddField(QStringLiteral("DATA"), nColType::Date);
        d->CreateDataSet();
        const struct {
            int cod;
            const char* nome;
            const char* valor;
        } rows[] = {{3, "Carlos", "10"}, {1, "ana", "25.5"}, {2, "Bruno", ""}, {4, "Ana Paula", "7"}};
        for (const auto& r : rows) {
            d->Append();
            (*d)[QStringLiteral("COD")].setValue(r.cod);
            (*d)[QStringLiteral("NOME")].setValue(QString::fromLatin1(r.nome));
            // Bruno's VALOR is never set, so filters also meet a row with no value in that field.
            if (*r.valor)
                (*d)[QStringLiteral("VALOR")].setValue(QString::fromLatin1(r.valor));
            (*d)[QStringLiteral("DATA")].setValue(QDate(2025, 3, r.cod));
            d->Post();
        }
        return d;
    }();
    return *ds;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TnClientDataSet& ds = dataset();
    const QString texto = QString::fromUtf8(nFuzzBytes(data, size));
    try {
        ds.setFilter(texto);
        int n = 0;
        for (ds.First(); !ds.Eof(); ds.Next())
            ++n;
        // RecordCount must follow the filter: walking the rows from First to Eof has to visit
        // exactly that many, and no more than the four that exist.
        N_FUZZ_CHECK("filtro_dataset", n == ds.RecordCount() && n <= 4, QStringLiteral("contagem incoerente com o filtro: ") + texto);
    } catch (const EnError&) {
    }
    // Reached after accepted and refused texts alike. With the filter off all four rows must be
    // back, and the next input starts clean.
    ds.setFilter({}, false);
    N_FUZZ_CHECK("filtro_dataset", ds.RecordCount() == 4, QStringLiteral("o filtro mudou as linhas: ") + texto);
    return 0;
}
