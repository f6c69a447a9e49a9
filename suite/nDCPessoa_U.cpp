/*
 * Reads code, name and INSCRFEDERAL from PESSOA; the one index is on NOMEPESSOA.
 */
#include "nDCPessoa_U.h"

TnDCPessoa::TnDCPessoa(QObject* parent) : TnDMConsulta(parent)
{
    setTabela(QStringLiteral("PESSOA"), {"CODIGOPESSOA", "NOMEPESSOA", "INSCRFEDERAL"});
    AddIndice(QStringLiteral("_1"), QStringLiteral("NOMEPESSOA"), QStringLiteral("Nome"));
}
