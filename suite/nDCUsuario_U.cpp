#include "nDCUsuario_U.h"

TnDCUsuario::TnDCUsuario(QObject* parent) : TnDMConsulta(parent)
{
    cds().CommandText = QStringLiteral("Select t_t.CODIGOUSUARIO,t_t.NOMEUSUARIO from USUARIO t_t ORDER BY t_t.CODIGOUSUARIO");
    DefAdic.Ordem = QStringLiteral("CODIGOUSUARIO");
    DefAdic.Pacote = QStringLiteral("suite");
    AddIndice(QStringLiteral("_1"), QStringLiteral("NOMEUSUARIO"), QStringLiteral("Nome"));
}
