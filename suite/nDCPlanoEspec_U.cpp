/*
 * Indexes accounts by company first and CLASSIFCONTA second, so each company's chart stays
 * together in classification order.
 */
#include "nDCPlanoEspec_U.h"

TnDCPlanoEspec::TnDCPlanoEspec(QObject* parent) : TnDMConsulta(parent)
{
    setTabela(QStringLiteral("PLANOESPEC"), {"CODIGOEMPRESA", "CONTACTB", "TIPOCONTA", "CLASSIFCONTA", "DESCRCONTA"});
    AddIndice(QStringLiteral("_1"), QStringLiteral("CODIGOEMPRESA;CLASSIFCONTA"), QStringLiteral("Empresa / Classificação"));
}
