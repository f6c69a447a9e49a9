/*
 * Configures a consultation over MOTIVOSALDOUSUARIO: the constructor sets the query, order and
 * menu entry, and DataModuleCreate sets up the fields after the base step.
 */
#include "vEscDCMotivoSaldoUsuario_U.h"
#include "vEscDMMotivoSaldoUsuario_U.h"

TvEscDCMotivoSaldoUsuario::TvEscDCMotivoSaldoUsuario(QObject* parent) : TnDMConsulta(parent)
{
    cds().CommandText = QStringLiteral(
        "Select t_t.CODIGOUSUARIO,t_t.PERIODO,t_t.MOTIVO from MOTIVOSALDOUSUARIO t_t ORDER BY t_t.CODIGOUSUARIO,t_t.PERIODO");
    CadCons = QStringLiteral("TvEscDMMotivoSaldoUsuario");
    TipoForm = ntfConGrid;
    // Repeats the ORDER BY of the query above; change the two together.
    DefAdic.Ordem = QStringLiteral("CODIGOUSUARIO, PERIODO");
    nMenuDef m;
    m.Category = QStringLiteral("15 Utilitários\\01 Usuários\\00 Consultas");
    m.Caption = QStringLiteral("Motivos de Saldos de Usuários");
    m.Index = 50;
    m.CriarMenu = false;
    DefAdic.Menus.push_back(m);
}

void TvEscDCMotivoSaldoUsuario::DataModuleCreate()
{
    TnDMConsulta::DataModuleCreate();
    vEscConfigurarCamposMotivoSaldo(*this);
}
