/*
 * Copies the task links of one source branch in TAREFAESTAB to the chosen destination branches.
 * Source links and destinations are both loaded into memory, then each destination is paired with
 * each link and one reused insert is tried for the pair. The user option has two effects: it
 * enables the user field on the form, and it picks the user for tasks that have none of their own.
 */
#include "vEscDPTransportarTarefaEstab_U.h"
#include "nSQL.h"
#include "nAcaoDef.h"
#include "vEscTarefaComum.h"

#include <vector>

TvEscDPTransportarTarefaEstab::TvEscDPTransportarTarefaEstab(QObject* parent) : TnDMPowerParam(parent)
{
    setCaption(QStringLiteral("Duplicar Tarefas por Filial"));
}

void TvEscDPTransportarTarefaEstab::GerarPrincAction(TnActionList& actions, const nModulos& modulos)
{
    nAddAcao(actions, modulos, *this, {"01 Cadastros\\05 -Tarefas", "Duplicar Tarefas por Filial", 22});
}

void TvEscDPTransportarTarefaEstab::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    SetMsgExibir(true);
    TnpqPowerParam& p = npqPowerParam();
    // The numbers 0, 1 and 2 are tested again in the change handler and in Executar, so they must
    // stay in step with both.
    p.AddParam("pSelecaoUsuario", nParType::String, QStringLiteral("Opção Usuário"))
        .setCtrlType(nCtrlType::Combo)
        .setCtrlNameValues(QStringLiteral("Manter Usuário=0;Usuário Configurado (Responsável)=1;Selecionar Usuário=2"))
        .setRequerid(true)
        .setHint(QStringLiteral("Informe qual configuração será utilizada para o usuário"));
    p.AddParam("pCodigoUsuario", nParType::Integer, QStringLiteral("Usuário")).setDicionario("CODIGOUSUARIO").setRequerid(true);
    p.AddParam("pCodigoEmpresaOrigem", nParType::Integer, QStringLiteral("Empresa Origem"))
        .setDicionario("CODIGOEMPRESA")
        .setRequerid(true);
    p.AddParam("pCodigoEstabOrigem", nParType::Integer, QStringLiteral("Matriz / Filial Origem"))
        .setDicionario("CODIGOESTAB")
        .setRequerid(true);
    p.AddParam("pCodigoEmpresaDestino", nParType::List, QStringLiteral("Empresa Destino"))
        .setDicionario("CODIGOEMPRESA")
        .setConsultMultSelect(true)
        .setRequerid(true);
    p.AddParam("pCodigoEstabDestino", nParType::List, QStringLiteral("Matriz / Filial Destino"))
        .setCtrlType(nCtrlType::Consult)
        .setDicionario("CODIGOESTAB")
        .setConsultFields("CodigoEstab")
        .setConsultMultSelect(true)
        .setRequerid(true)
        .setHint(QStringLiteral("Informe o código da matriz ou filial"));
    // Sets the starting state of pCodigoUsuario, which is declared as required above but stays so
    // only while option 2 is selected. The call needs that parameter to exist already.
    npqPowerParamParamChange(p.Param("pSelecaoUsuario"));
}

void TvEscDPTransportarTarefaEstab::DepoisConfigurar(nIForm* form)
{
    TnDMPowerParam::DepoisConfigurar(form);
    CriarListaMensagem(form, QStringLiteral("Mensagem"));
}

void TvEscDPTransportarTarefaEstab::npqPowerParamParamChange(TnpqParamItem& item)
{
    TnDMPowerParam::npqPowerParamParamChange(item);
    if (item.Alias().compare(QLatin1String("pSelecaoUsuario"), Qt::CaseInsensitive) != 0)
        return;
    // Options 0 and 1 take the user from the database, so the field is disabled and no longer
    // required, and the form can run without it.
    const bool escolher = item.GetAsString() == QLatin1String("2");
    npqPowerParam().EdEnabledField("pCodigoUsuario", escolher);
    npqPowerParam().EdRequiredField("pCodigoUsuario", escolher);
}

void TvEscDPTransportarTarefaEstab::Executar()
{
    TnDMPowerParam::Executar();
    nDMConexao& con = conexao();
    const TnpqPowerParam& p = npqPowerParam();
    // These conditions open the where clause below, so they are requested with false and joined
    // there by a written " and ". Company and branch are matched independently: companies 1 and 2
    // with branches 1 and 3 select 1/1, 1/3, 2/1 and 2/3, as far as ESTAB has them.
    const QString condEmpresa = FilterInterval(con, QStringLiteral("E.CODIGOEMPRESA"), Param("pCodigoEmpresaDestino"), false,
                                               nTipoCampo::Inteiro, QStringLiteral("pCodigoEmpresaDestino"));
    const QString condEstab = FilterInterval(con, QStringLiteral("E.CODIGOESTAB"), Param("pCodigoEstabDestino"), false,
                                             nTipoCampo::Inteiro, QStringLiteral("pCodigoEstabDestino"));
    const int selecao = Param("pSelecaoUsuario").toInt();
    // A blank field stays a null QVariant instead of turning into a user number.
    const QVariant usuarioEscolhido =
        p.Param("pCodigoUsuario").IsNull() ? QVariant() : QVariant(int(p.Param("pCodigoUsuario").GetAsInteger()));

    // The last four values stay QVariant so that a database null is not turned into 0 on its way
    // to the insert. Their order must follow the select list, because the rows are filled by
    // position; usuario comes from the branch link and usuarioTarefa from the task.
    struct Vinculo {
        int tarefa;
        QVariant usuario, previsao, dia, usuarioTarefa;
    };
    std::vector<Vinculo> origem;
    {
        // Reads all links before the first insert, so new rows cannot join the list being copied
        // even when the source branch is also a destination.
        nQuery q(con, QStringLiteral("select TE.CODIGOTAREFA, TE.CODIGOUSUARIORESP, TE.PREVISAOHORA, TE.PERIODOTAREFADIA, "
                                     "TA.CODIGOUSUARIORESP USUARIOTAREFA from TAREFAESTAB TE join TAREFA TA on "
                                     "(TA.CODIGOTAREFA = TE.CODIGOTAREFA) where TE.CODIGOEMPRESA = ") +
                          ValorParaSQL(con, p.Param("pCodigoEmpresaOrigem").GetAsInteger(), nTipoCampo::Inteiro) +
                          QStringLiteral(" and TE.CODIGOESTAB = ") +
                          ValorParaSQL(con, p.Param("pCodigoEstabOrigem").GetAsInteger(), nTipoCampo::Inteiro) +
                          QStringLiteral(" order by TE.CODIGOTAREFA"));
        q.exec();
        while (q.next())
            origem.push_back({q.value(0).toInt(), q.value(1), q.value(2), q.value(3), q.value(4)});
    }
    std::vector<std::pair<int, int>> destinos;
    {
        nQuery q(con, QStringLiteral(" select E.CODIGOEMPRESA , E.CODIGOESTAB from ESTAB E where ") + condEmpresa +
                          QStringLiteral(" and ") + condEstab + QStringLiteral(" order by E.CODIGOEMPRESA,E.CODIGOESTAB"));
        q.exec();
        while (q.next())
            destinos.emplace_back(q.value(0).toInt(), q.value(1).toInt());
    }

    LimparMensagens();
    m_duplicados = 0;
    // One query object serves all pairs, so each pass has to bind all six parameters again, nulls
    // included, or a value from the previous pair could remain.
    nQuery ins(con, QString::fromLatin1(vEscInsertTarefaEstab));
    nProgresso prog = CriarProgresso();
    prog.ConfigurarProgressoTotal(int(destinos.size()), QStringLiteral("Duplicando Tarefas x Empresas/Filiais... "));
    for (const auto& [empresa, estab] : destinos) {
        prog.ConfigurarProgressoParcial(int(origem.size()), QString());
        // The configured user depends on the branch, so it is looked up at most once per
        // destination and only when a task needs it. The separate flag lets a null result count as
        // read; testing the value itself would repeat the lookup for each task.
        QVariant usuarioEstab;
        bool usuarioEstabLido = false;
        for (const Vinculo& v : origem) {
            // The task's own user wins over the option. A task with user 7 is inserted with 7 in
            // each destination; a task without one gets the source link's user for 0, the
            // destination's configured user for 1 and the user picked on the form otherwise.
            QVariant usuario = v.usuarioTarefa;
            if (usuario.isNull()) {
                if (selecao == 0) {
                    usuario = v.usuario;
                } else if (selecao == 1) {
                    if (!usuarioEstabLido) {
                        usuarioEstab = vEscUsuarioConfigurado(con, empresa, estab);
                        usuarioEstabLido = true;
                    }
                    usuario = usuarioEstab;
                } else {
                    usuario = usuarioEscolhido;
                }
            }
            ins.bind("pCodigoEmpresa", empresa).bind("pCodigoEstab", estab).bind("pCodigoTarefa", v.tarefa);
            vEscBindOuNulo(ins, QStringLiteral("pCodigoUsuario"), usuario);
            vEscBindOuNulo(ins, QStringLiteral("pPrevisaoHora"), v.previsao);
            vEscBindOuNulo(ins, QStringLiteral("pPeriodoTarefaDia"), v.dia);
            // Only inserts for which vEscTentar returns true are counted, and a false result does
            // not stop the loop. With 3 destinations and 5 links, 15 inserts are tried; if 4
            // return false, the message shows 11.
            if (vEscTentar(ins))
                ++m_duplicados;
            prog.IncProgressoParcial();
        }
        prog.IncProgressoTotal();
    }
    // Shown for a count of zero as well: with no source links or no matching destinations the
    // loops insert nothing and the run still finishes normally.
    AddMensagem(nTipoMsg::Informacao,
                nFormat(QStringLiteral("Foi(ram) atualizado(s) %d relacionamento(s)."), {QString::number(m_duplicados)}));
    AddMsgConcluido();
}
