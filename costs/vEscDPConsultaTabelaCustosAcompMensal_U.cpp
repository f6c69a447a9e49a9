/*
 * Gives the monthly follow-up query its caption and its action under "03 Consultas"; the class's
 * overrides choose the source based on module usage and the report, and vEscConsultaAcompMensal
 * supplies the rest.
 */
#include "vEscDPConsultaTabelaCustosAcompMensal_U.h"

#include "nAcaoDef.h"

TvEscDPConsultaTabelaCustosAcompMensal::TvEscDPConsultaTabelaCustosAcompMensal(QObject* parent)
    : vEscConsultaAcompMensal(parent)
{
    setCaption(QStringLiteral("Demonstrativo de Custos - Acompanhamento Mensal"));
}

void TvEscDPConsultaTabelaCustosAcompMensal::GerarPrincAction(TnActionList& actions, const nModulos& modulos)
{
    vEscConsultaAcompMensal::GerarPrincAction(actions, modulos);
    nAddAcao(actions, modulos, *this,
             {.Category = "03 Consultas", .Caption = "Demonstrativo de Custos - Acompanhamento Mensal", .Index = 210,
              .ImageIndex = 100});
}
