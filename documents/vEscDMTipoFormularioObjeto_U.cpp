/*
 * Loads which form type belongs to each program object, ordered by the two key columns, module and
 * object code. Both are required, while CODIGOTIPOFORM gets no such mark; module and form type
 * name their entries in the data dictionary.
 */
#include "vEscDMTipoFormularioObjeto_U.h"

TvEscDMTipoFormularioObjeto::TvEscDMTipoFormularioObjeto(QObject* parent) : TnDMClientDataSet(parent)
{
    cds().CommandText = QStringLiteral(
        "Select t_t.CODIGOMODULO,t_t.CODIGOOBJETO,t_t.CODIGOTIPOFORM from TIPOFORMULARIOOBJETO t_t "
        "ORDER BY t_t.CODIGOMODULO,t_t.CODIGOOBJETO");
    DefAdic.Ordem = QStringLiteral("CODIGOMODULO, CODIGOOBJETO");
    // No menu entry and no user right: only the print and time control reaches it.
}

void TvEscDMTipoFormularioObjeto::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    campo(QStringLiteral("CODIGOOBJETO")).Required = true;
    TnField& modulo = campo(QStringLiteral("CODIGOMODULO"));
    modulo.Required = true;
    modulo.Definicao.Dicionario = QStringLiteral("CODIGOMODULO");
    campo(QStringLiteral("CODIGOTIPOFORM")).Definicao.Dicionario = QStringLiteral("CODIGOTIPOFORM");
}
