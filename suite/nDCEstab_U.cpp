/*
 * Selects CODIGOEMPRESA with CODIGOESTAB, because establishment codes repeat from company to
 * company.
 */
#include "nDCEstab_U.h"

TnDCEstab::TnDCEstab(QObject* parent) : TnDMConsulta(parent)
{
    setTabela(QStringLiteral("ESTAB"), {"CODIGOEMPRESA", "CODIGOESTAB", "NOMEESTAB"});
    AddIndice(QStringLiteral("_1"), QStringLiteral("NOMEESTAB"), QStringLiteral("Nome"));
}
