/*
 * Maintains one reason per user and period in MOTIVOSALDOUSUARIO. The constructor sets query and
 * menu; DataModuleCreate leaves the field rules to a free function, so that a consultation with
 * the same columns can reuse them.
 */
#include "vEscDMMotivoSaldoUsuario_U.h"

TvEscDMMotivoSaldoUsuario::TvEscDMMotivoSaldoUsuario(QObject* parent) : TnDMClientDataSet(parent)
{
    cds().CommandText = QStringLiteral(
        "Select t_t.CODIGOUSUARIO,t_t.PERIODO,t_t.MOTIVO from MOTIVOSALDOUSUARIO t_t ORDER BY t_t.CODIGOUSUARIO,t_t.PERIODO");
    CadCons = QStringLiteral("TvEscDCMotivoSaldoUsuario");
    DefAdic.Ordem = QStringLiteral("CODIGOUSUARIO, PERIODO");
    nMenuDef m;
    m.Category = QStringLiteral("15 Utilitários\\01 Usuários");
    m.Caption = QStringLiteral("Motivos de Saldos de Usuários");
    m.Index = 50;
    m.Separador = true;
    DefAdic.Menus.push_back(m);
}

// Needs a dataset holding CODIGOUSUARIO, PERIODO and MOTIVO, as it looks up all three by name.
void vEscConfigurarCamposMotivoSaldo(TnDMClientDataSet& dm)
{
    TnField& usuario = dm.campo(QStringLiteral("CODIGOUSUARIO"));
    usuario.Required = true;
    usuario.Definicao.Dicionario = QStringLiteral("CODIGOUSUARIO");
    usuario.Definicao.LinkKeyFields = QStringLiteral("CODIGOUSUARIO");
    TnField& periodo = dm.campo(QStringLiteral("PERIODO"));
    periodo.Required = true;
    periodo.Definicao.Dicionario = QStringLiteral("DICDATAMESANO");
    // MOTIVO is not marked required here, unlike the two key columns.
    TnField& motivo = dm.campo(QStringLiteral("MOTIVO"));
    motivo.DisplayLabel = QStringLiteral(" Motivo");
}

void TvEscDMMotivoSaldoUsuario::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    vEscConfigurarCamposMotivoSaldo(*this);
}
