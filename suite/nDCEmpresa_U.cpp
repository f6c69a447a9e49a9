#include "nDCEmpresa_U.h"

TnDCEmpresa::TnDCEmpresa(QObject* parent) : TnDMConsulta(parent)
{
    cds().CommandText = QStringLiteral("Select t_t.CODIGOEMPRESA,t_t.NOMEEMPRESA,t_t.RAZAOSOCIALEMPRESA from EMPRESA t_t ORDER BY t_t.CODIGOEMPRESA");
    DefAdic.Ordem = QStringLiteral("CODIGOEMPRESA");
    DefAdic.Pacote = QStringLiteral("suite");
    AddIndice(QStringLiteral("_1"), QStringLiteral("NOMEEMPRESA"), QStringLiteral("Nome"));
}
