/*
 * Gives the monthly follow-up query its caption and its action under "03 Consultas"; the class's
 * overrides choose the time-based source and the report, and vEscConsultaAcompMensal supplies the
 * rest.
 */
#include "vEscDPConsultaCustoAcompMensal_U.h"

#include "nAcaoDef.h"

TvEscDPConsultaCustoAcompMensal::TvEscDPConsultaCustoAcompMensal(QObject* parent) : vEscConsultaAcompMensal(parent)
{
    setCaption(QStringLiteral("Análise Custos Tempo - Acompanhamento Mensal"));
}

void TvEscDPConsultaCustoAcompMensal::GerarPrincAction(TnActionList& actions, const nModulos& modulos)
{
    vEscConsultaAcompMensal::GerarPrincAction(actions, modulos);
    nAddAcao(actions, modulos, *this,
             {.Category = "03 Consultas", .Caption = "Análise Custos Tempo - Acompanhamento Mensal", .Index = 200, .ImageIndex = 100});
}
