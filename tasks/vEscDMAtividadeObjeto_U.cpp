/*
 * Maintains ATIVIDADEOBJETO, where the pair of module and object code is the key, so one such pair
 * leads to at most one activity.
 */
#include "vEscDMAtividadeObjeto_U.h"

TvEscDMAtividadeObjeto::TvEscDMAtividadeObjeto(QObject* parent) : TnDMClientDataSet(parent)
{
    cds().CommandText = QStringLiteral(
        "Select t_t.CODIGOMODULO,t_t.CODIGOOBJETO,t_t.CODIGOATIVIDADE from ATIVIDADEOBJETO t_t "
        "ORDER BY t_t.CODIGOMODULO,t_t.CODIGOOBJETO");
    DefAdic.Ordem = QStringLiteral("CODIGOMODULO, CODIGOOBJETO");
    // No menu entry and no user right: only the print and time control reaches it.
}

void TvEscDMAtividadeObjeto::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    // Both key columns are required; CODIGOATIVIDADE gets no such flag here, just its dictionary
    // entry.
    campo(QStringLiteral("CODIGOOBJETO")).Required = true;
    TnField& modulo = campo(QStringLiteral("CODIGOMODULO"));
    modulo.Required = true;
    modulo.Definicao.Dicionario = QStringLiteral("CODIGOMODULO");
    campo(QStringLiteral("CODIGOATIVIDADE")).Definicao.Dicionario = QStringLiteral("CODIGOATIVIDADE");
}
