/*
 * Reads four CLIENTE columns for the lookup and offers one index, on the client's name.
 */
#include "nDCCliente_U.h"

TnDCCliente::TnDCCliente(QObject* parent) : TnDMConsulta(parent)
{
    setTabela(QStringLiteral("CLIENTE"), {"CODIGOCLIENTE", "RAZAOSOCIALCLIENTE", "CODIGOEMPRESA", "CODIGOESTAB"});
    AddIndice(QStringLiteral("_1"), QStringLiteral("RAZAOSOCIALCLIENTE"), QStringLiteral("Razão Social"));
}
