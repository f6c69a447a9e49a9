#include "nDCEstab_U.h"

TnDCEstab::TnDCEstab(QObject* parent) : TnDMConsulta(parent)
{
    cds().CommandText = QStringLiteral("Select t_t.CODIGOEMPRESA,t_t.CODIGOESTAB,t_t.NOMEESTAB from ESTAB t_t ORDER BY t_t.CODIGOEMPRESA,t_t.CODIGOESTAB");
    DefAdic.Ordem = QStringLiteral("CODIGOEMPRESA;CODIGOESTAB");
    DefAdic.Pacote = QStringLiteral("suite");
    AddIndice(QStringLiteral("_1"), QStringLiteral("NOMEESTAB"), QStringLiteral("Nome"));
}
