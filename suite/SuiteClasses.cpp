/*
 * Registers the data dictionary entries first, then the classes listed as template arguments under
 * the name "suite"; a new class needs its header and a place there.
 */
#include "SuiteClasses.h"
#include "nDCEmpresa_U.h"
#include "nDCCliente_U.h"
#include "nDCEstab_U.h"
#include "nDCPessoa_U.h"
#include "nDCSocio_U.h"
#include "nDCPlanoEspec_U.h"
#include "nDCUsuario_U.h"
#include "nDMPagCab_U.h"
#include "nDPConversaoFinanceiro_U.h"
#include "nRegistry.h"

void suiteRegisterClasses()
{
    suiteRegisterDicionario();
    nRegisterClasses<TnDCEmpresa, TnDCEstab, TnDCSocio, TnDCCliente, TnDCPessoa, TnDCPlanoEspec, TnDCUsuario, TnDMPagCab, TnDPConversaoFinanceiro>(QStringLiteral("suite"), true);
}
