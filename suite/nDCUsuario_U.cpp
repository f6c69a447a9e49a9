/*
 * Reads only code and name from USUARIO and offers one index, by name.
 */
#include "nDCUsuario_U.h"

TnDCUsuario::TnDCUsuario(QObject* parent) : TnDMConsulta(parent)
{
    setTabela(QStringLiteral("USUARIO"), {"CODIGOUSUARIO", "NOMEUSUARIO"});
    AddIndice(QStringLiteral("_1"), QStringLiteral("NOMEUSUARIO"), QStringLiteral("Nome"));
}
