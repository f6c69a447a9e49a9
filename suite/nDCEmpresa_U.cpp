/*
 * Reads the company code with both names and offers one index, on NOMEEMPRESA.
 */
#include "nDCEmpresa_U.h"

TnDCEmpresa::TnDCEmpresa(QObject* parent) : TnDMConsulta(parent)
{
    setTabela(QStringLiteral("EMPRESA"), {"CODIGOEMPRESA", "NOMEEMPRESA", "RAZAOSOCIALEMPRESA"});
    AddIndice(QStringLiteral("_1"), QStringLiteral("NOMEEMPRESA"), QStringLiteral("Nome"));
}
