#include "nRegistry.h"
#include "vEscDPControlesTempoImpressao_U.h"
#include "vEscDCAtividade_U.h"
#include "vEscDCContato_U.h"
#include "vEscDCTipoFormulario_U.h"
#include "vEscDPConsultaGeralEmpresa_U.h"
#include "vEscDPConsultaGeralCustos_U.h"
#include "vEscDPConsultaGeralFaturamento_U.h"
#include "vEscDPConsultaGeralFinanceiro_U.h"
#include "vEscDPConsultaGeralHistCont_U.h"
#include "vEscDPConsultaGeral_U.h"

// Classes of this folder, registered when the library loads and unregistered when it unloads.
void register_consultation(const QString& package, bool load)
{
    nRegisterClasses<TvEscDCAtividade, TvEscDPControlesTempoImpressao, TvEscDCTipoFormulario, TvEscDPConsultaGeral,
                     TvEscDPConsultaGeralEmpresa, TvEscDPConsultaGeralFaturamento, TvEscDPConsultaGeralFinanceiro,
                     TvEscDPConsultaGeralCustos, TvEscDPConsultaGeralHistCont>(package, load);
    // The contact consultation that other modules of the suite open.
    nRegisterClasses<TvEscDCContato>(package, load);
}
