/*
 * Puts the contact classes into the class registry and the contacts step into the demo data
 * generator, or takes them out again, as the load flag says. Both directions share the class
 * lists, so a class added there is also unregistered.
 */
#include "SuiteDemo.h"
#include "nRegistry.h"
#include "vEscDCContatoHistorico_U.h"
#include "vEscDCContatoComFone_U.h"
#include "vEscDCContatoFone_U.h"
#include "vEscDCContatoForma_U.h"
#include "vEscDCContatoTipo_U.h"
#include "vEscDMContatoFone_U.h"
#include "vEscDMContatoForma_U.h"
#include "vEscDMContatoTipo_U.h"
#include "vEscDMContatoHistorico_U.h"
#include "vEscDMContato_U.h"
#include "vEscDPGerarContato_U.h"
#include "vEscDemoContatos.h"

// Classes of this folder, registered when the library loads and unregistered when it unloads.
void register_contacts(const QString& package, bool load)
{
    nRegisterClasses<TvEscDMContato, TvEscDCContatoComFone, TvEscDMContatoFone, TvEscDCContatoFone, TvEscDMContatoTipo,
                     TvEscDCContatoTipo, TvEscDMContatoForma, TvEscDCContatoForma>(package, load);
    nRegisterClasses<TvEscDMContatoHistorico, TvEscDCContatoHistorico, TvEscDPGerarContato>(package, load);
    // The step is removed by name alone, so both calls must use the same key.
    if (load)
        suiteRegisterDemoStep(QStringLiteral("contatos"), vEscDemoContatos);
    else
        suiteUnRegisterDemoStep(QStringLiteral("contatos"));
}
