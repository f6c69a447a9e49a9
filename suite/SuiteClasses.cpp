#include "SuiteClasses.h"
#include "nDCEmpresa_U.h"
#include "nDCEstab_U.h"
#include "nDCUsuario_U.h"
#include "nRegistry.h"

void suiteRegisterClasses()
{
    suiteRegisterDicionario();
    nRegisterClasses<TnDCEmpresa, TnDCEstab, TnDCUsuario>(QStringLiteral("suite"), true);
}
