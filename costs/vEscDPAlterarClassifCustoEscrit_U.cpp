/*
 * Ties the general process for changing a plan's structure to the office cost plan by handing it
 * the table, key, classification column, mask option and messages. The work itself is inherited;
 * this class adds only its caption and menu action.
 */
#include "vEscDPAlterarClassifCustoEscrit_U.h"
#include "Wqconsts.h"
#include "nAcaoDef.h"

// The names and the twelve messages are matched by position, so swapping two strings still
// compiles but shows the wrong text or addresses the wrong column.
TvEscDPAlterarClassifCustoEscrit::TvEscDPAlterarClassifCustoEscrit(QObject* parent)
    : TvEscDPAlterarEstruturaPlano(
          {QStringLiteral("CUSTOESCRIT"), QStringLiteral("CODIGOCUSTOESCRIT"), QStringLiteral("CLASSIFCUSTOESCRIT"),
           QStringLiteral("MASCCLASSIFCUSTOESCRIT"),
           {vEscSAlterarEstrPCustoEscritInexistente, vEscSAlterarEstrPCustoEscritMascNaoInformada,
            vEscSAlterarEstrPCustoEscritMascMaior, vEscSAlterarEstrPCustoEscritMascFormatoIvalido,
            vEscSAlterarEstrPCustoEscritMascIgual, vEscSAlterarEstrPCustoEscritAtencao,
            vEscSAlterarEstrPCustoEscritConfirmacao, vEscSAlterarEstrPCustoEscritExecutar,
            vEscSAlterarEstrPCustoEscritErroFormato, vEscSAlterarEstrPCustoEscritQuebraEstrutura,
            vEscSAlterarEstrPCustoEscritResultado, vEscSAlterarEstrPCustoEscritErroFinal}},
          parent)
{
    setCaption(QStringLiteral("Alterar Estrutura dos Custos Escritório"));
}

void TvEscDPAlterarClassifCustoEscrit::GerarPrincAction(TnActionList& actions, const nModulos& modulos)
{
    TvEscDPAlterarEstruturaPlano::GerarPrincAction(actions, modulos);
    nAddAcao(actions, modulos, *this, {"15 Utilitários", "Alterar Estrutura dos Custos Escritório", 125});
}
