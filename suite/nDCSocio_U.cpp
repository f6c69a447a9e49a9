/*
 * Selects CODIGOEMPRESA with CODIGOSOCIO, because partner codes repeat from company to company.
 */
#include "nDCSocio_U.h"

TnDCSocio::TnDCSocio(QObject* parent) : TnDMConsulta(parent)
{
    setTabela(QStringLiteral("SOCIO"), {"CODIGOEMPRESA", "CODIGOSOCIO", "NOMESOCIO"});
    AddIndice(QStringLiteral("_1"), QStringLiteral("NOMESOCIO"), QStringLiteral("Nome"));
}
