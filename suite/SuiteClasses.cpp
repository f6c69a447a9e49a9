#include "SuiteClasses.h"
#include "nDCEmpresa_U.h"
#include "nDCEstab_U.h"
#include "nDCUsuario_U.h"
#include "nDMPagCab_U.h"
#include "nDPConversaoFinanceiro_U.h"
#include "nRegistry.h"

void suiteRegisterClasses()
{
    suiteRegisterDicionario();
    struct Entry {
        const char* name;
        nModuleFactory factory;
    };
    const Entry entries[] = {
        {"TnDCEmpresa", [] { return new TnDCEmpresa; }},
        {"TnDCEstab", [] { return new TnDCEstab; }},
        {"TnDCUsuario", [] { return new TnDCUsuario; }},
        {"TnDMPagCab", [] { return new TnDMPagCab; }},
        {"TnDPConversaoFinanceiro", [] { return new TnDPConversaoFinanceiro; }},
    };
    for (const auto& e : entries)
        nRegisterClass(QString::fromLatin1(e.name), e.factory, QStringLiteral("suite"));
}
