/*
 * Asks whose agenda to list and in which mode, and passes the answer on through two global values.
 * DataModuleCreate declares the two parameters and fills them from those globals; Executar writes
 * them back and then makes each live agenda module reload. The globals are the only link between
 * this dialog and the agendas.
 */
#include "vEscDPUsuario_U.h"
#include "nAcaoDef.h"
#include "nAplicacao.h"
#include "vEscDMAgendaUsuario_U.h"

TvEscDPUsuario::TvEscDPUsuario(QObject* parent) : TnDMPowerParam(parent)
{
    setCaption(QStringLiteral("Seleção Usuário"));
}

void TvEscDPUsuario::GerarPrincAction(TnActionList& actions, const nModulos& modulos)
{
    nAddAcao(actions, modulos, *this,
             {.Category = QStringLiteral("02 Movimentos\\50 Permissão Agenda Compromissos"),
              .Caption = QStringLiteral("Selecionar/Visualizar Agendamentos Outros Usuários"), .Index = 110, .ImageIndex = 91,
              .CriarMenu = false});
}

void TvEscDPUsuario::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    TnpqPowerParam& p = npqPowerParam();
    p.AddParam("pListar", nParType::String, QStringLiteral("Listar Compromissos"))
        .setCtrlType(nCtrlType::Combo)
        .setCtrlNameValues(QStringLiteral("Todos=1;Somente Enviados=2;"))
        .setHint(QStringLiteral("Informe quais compromissos do usuário serão listados"));
    p.AddParam("pUsuarioDest", nParType::Integer, QStringLiteral("Usuário Destinatário"))
        .setDicionario("CODIGOUSUARIO")
        .setRequerid(true)
        .setHint(QStringLiteral("Informe o usuário cuja agenda será mostrada"));
    // The current choice is offered again.
    nAplicacao& app = nAplicacao::instance();
    const QString listar = app.global(QStringLiteral("gListarCompromisso")).trimmed();
    p.Param("pListar").SetValue(listar.isEmpty() ? QStringLiteral("1") : listar);
    const QString dest = app.global(QStringLiteral("gCodigoUsuarioDest")).trimmed();
    // A blank global leaves the required user parameter as it was declared.
    if (!dest.isEmpty())
        SetParam(QStringLiteral("pUsuarioDest"), dest);
}

void TvEscDPUsuario::Executar()
{
    TnDMPowerParam::Executar();
    nAplicacao& app = nAplicacao::instance();
    // Both globals must be written before the loop below, because Recarregar reads the rows for
    // the user they hold at that moment.
    app.setGlobal(QStringLiteral("gCodigoUsuarioDest"), Param(QStringLiteral("pUsuarioDest")).trimmed());
    app.setGlobal(QStringLiteral("gListarCompromisso"), Param(QStringLiteral("pListar")).trimmed());
    // The list holds base-class pointers, so the cast keeps only the agendas.
    for (TnDMClientDataSet* m : TnDMClientDataSet::instancias())
        if (auto* agenda = qobject_cast<TvEscDMAgendaUsuario*>(m))
            agenda->Recarregar();
}
