// The object text of parameter sets (stored settings, task extra fields): bad text is refused with a
// readable error; accepted text reads back the same after being written again.
#include "nFuzz.h"
#include "TnpqPowerParam.h"
#include "nExceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString texto = QString::fromUtf8(nFuzzBytes(data, size));
    TnpqPowerParam set;
    try {
        set.SetObjectText(texto);
    } catch (const EnError&) {
        return 0;
    }
    const QString escrito = set.ObjectText();
    TnpqPowerParam lido;
    try {
        lido.SetObjectText(escrito);
    } catch (const EnError& e) {
        nFuzzFalha("objeto_parametros", QStringLiteral("o texto escrito não é lido de volta: ") + e.message() + QStringLiteral("\n") + escrito);
    }
    N_FUZZ_CHECK("objeto_parametros", lido.ObjectText() == escrito, QStringLiteral("a leitura muda o conjunto:\n") + escrito);
    return 0;
}
