/*
 * Creates the links between tasks and branches in TAREFAESTAB for the combinations the user
 * selects. Executar turns the parameters into SQL conditions, reads the tasks and the branches
 * into memory, and then tries one insert for each pair. The responsible user of a link is either
 * the one chosen in the parameters or, by default, the task's own user with the branch's
 * configured user as the fallback. The parameter change handler keeps the user field in step with
 * that choice, and the number of links made is reported at the end.
 */
#include "vEscDPAtualizarTarefaEstab_U.h"
#include "nSQL.h"
#include "nAcaoDef.h"
#include "vEscTarefaComum.h"

#include <vector>

TvEscDPAtualizarTarefaEstab::TvEscDPAtualizarTarefaEstab(QObject* parent) : TnDMPowerParam(parent)
{
    setCaption(QStringLiteral("Gerar Tarefas por Filial"));
}

void TvEscDPAtualizarTarefaEstab::GerarPrincAction(TnActionList& actions, const nModulos& modulos)
{
    nAddAcao(actions, modulos, *this, {"01 Cadastros\\05 -Tarefas", "Gerar Tarefas por Filial", 21});
}

// The order of the definitions matters to the change handler, which looks for pCodigoUsuario when
// pUsuarioPadrao changes.
void TvEscDPAtualizarTarefaEstab::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    SetMsgExibir(true);
    TnpqPowerParam& p = npqPowerParam();
    p.AddParam("pCodigoEmpresa", nParType::List, QStringLiteral("Empresa"))
        .setDicionario("CODIGOEMPRESA")
        .setConsultMultSelect(true)
        .setRequerid(true);
    p.AddParam("pCodigoEstab1", nParType::List, QStringLiteral("Matriz / Filial"))
        .setCtrlType(nCtrlType::Consult)
        .setDicionario("CODIGOESTAB")
        .setConsultFields("CodigoEstab")
        .setConsultMultSelect(true)
        .setRequerid(true)
        .setHint(QStringLiteral("Informe o código da matriz ou filial"));
    p.AddParam("pCodigoTarefa", nParType::List, QStringLiteral("Tarefa")).setDicionario("CODIGOTAREFA").setConsultMultSelect(true);
    p.AddParam("pClassifTarefa", nParType::String, QStringLiteral("Classificação"))
        .setCtrlType(nCtrlType::Consult)
        .setConsult("TvEscDCTarefa")
        .setConsultFields("ClassifTarefa")
        .setConsultMultSelect(true)
        .setHint(QStringLiteral("Informe a classificação da tarefa"));
    p.AddParam("pUsuarioPadrao", nParType::Boolean, QStringLiteral("Utilizar usuário configurado?"))
        .setDicionario("DICSIMNAO")
        .setRequerid(true)
        .setHint(QStringLiteral("Informe se utiliza usuário configurado"))
        .SetValue(true);
    p.AddParam("pCodigoUsuario", nParType::Integer, QStringLiteral("Usuário")).setDicionario("CODIGOUSUARIO");
    // pUsuarioPadrao got its value before pCodigoUsuario existed, so the handler is run once more
    // by hand to give the user field its initial state.
    npqPowerParamParamChange(p.Param("pUsuarioPadrao"));
}

void TvEscDPAtualizarTarefaEstab::DepoisConfigurar(nIForm* form)
{
    TnDMPowerParam::DepoisConfigurar(form);
    CriarListaMensagem(form, QStringLiteral("Mensagem"));
}

// The user field can be filled, and must be, only when the answer is an explicit no. With yes, or
// with no answer yet, it is disabled and optional.
void TvEscDPAtualizarTarefaEstab::npqPowerParamParamChange(TnpqParamItem& item)
{
    TnDMPowerParam::npqPowerParamParamChange(item);
    if (item.Alias().compare(QLatin1String("pUsuarioPadrao"), Qt::CaseInsensitive) != 0)
        return;
    TnpqParamItem* usuario = npqPowerParam().FindParam(QStringLiteral("pCodigoUsuario"));
    if (!usuario)
        return;   // still being defined
    const bool escolher = !item.IsNull() && !item.GetAsBoolean();
    usuario->setEnabled(escolher);
    usuario->setRequerid(escolher);
}

// Works on the product of two lists: 3 branches and 4 tasks give 12 insert attempts, and if 2 of
// them fail the report says 10.
void TvEscDPAtualizarTarefaEstab::Executar()
{
    TnDMPowerParam::Executar();
    nDMConexao& con = conexao();
    // This condition directly follows the word "where" in the branch query, so it is built without
    // a leading "and". The conditions below follow another one and pass true to get it. The
    // company parameter is required, which keeps that "where" from standing alone.
    const QString condEmpresa = FilterInterval(con, QStringLiteral("E.CODIGOEMPRESA"), Param("pCodigoEmpresa"), false,
                                               nTipoCampo::Inteiro, QStringLiteral("pCodigoEmpresa"));
    const QString condEstab = FilterInterval(con, QStringLiteral("CODIGOESTAB"), Param("pCodigoEstab1"), true,
                                             nTipoCampo::Inteiro, QStringLiteral("pCodigoEstab1"));
    const QString condTarefa = FilterInterval(con, QStringLiteral("CODIGOTAREFA"), Param("pCodigoTarefa"), true,
                                              nTipoCampo::Inteiro, QStringLiteral("pCodigoTarefa"));
    const QString condClassif = FilterInterval(con, QStringLiteral("T.CLASSIFTAREFA"), Param("pClassifTarefa"), true,
                                               nTipoCampo::Texto, QStringLiteral("pClassifTarefa"));
    const bool usuarioPadrao = npqPowerParam().Param("pUsuarioPadrao").GetAsBoolean();
    // An empty parameter becomes a null variant rather than 0, so that the link is stored without
    // a user instead of with user 0.
    const QVariant usuarioEscolhido =
        npqPowerParam().Param("pCodigoUsuario").IsNull() ? QVariant() : QVariant(int(npqPowerParam().Param("pCodigoUsuario").GetAsInteger()));

    struct Tarefa {
        int codigo;
        QVariant usuario;
    };
    // Kept in memory because the whole list is walked again for each branch. The block closes the
    // query before the inserts start.
    std::vector<Tarefa> tarefas;
    {
        // Type 1 rows, the headings, are left out, as only analytic tasks are linked to branches.
        nQuery q(con, QStringLiteral(" select T.CODIGOTAREFA ,T.CLASSIFTAREFA ,T.CODIGOUSUARIORESP from TAREFA T where "
                                     "T.TIPOTAREFA <> 1 ") +
                          condTarefa +
                          condClassif + QStringLiteral(" order by T.CODIGOTAREFA"));
        q.exec();
        // The user is read by position as a variant to keep null apart from 0. It is the third
        // column, index 2, so the order of the select list must not change without this line.
        while (q.next())
            tarefas.push_back({q.asInt("CODIGOTAREFA"), q.value(2)});
    }
    std::vector<std::pair<int, int>> estabs;
    {
        nQuery q(con, QStringLiteral(" select E.CODIGOEMPRESA , E.CODIGOESTAB from ESTAB E join EMPRESA M "
                                     "on(M.CODIGOEMPRESA = E.CODIGOEMPRESA)where ") +
                          condEmpresa + condEstab +
                          QStringLiteral(" order by E.CODIGOEMPRESA,E.CODIGOESTAB"));
        q.exec();
        while (q.next())
            estabs.emplace_back(q.asInt("CODIGOEMPRESA"), q.asInt("CODIGOESTAB"));
    }

    // Messages and counter are reset so that a second run in the same window does not add to the
    // first.
    LimparMensagens();
    m_gerados = 0;
    // One statement serves all pairs, so every parameter has to be bound again on each pass; a
    // forgotten one would carry over from the previous pair.
    nQuery ins(con, QString::fromLatin1(vEscInsertTarefaEstab));
    nProgresso prog = CriarProgresso();
    prog.ConfigurarProgressoTotal(int(estabs.size()), QStringLiteral("Gerando relacionamento Tarefas x Empresas/Filiais... "));
    for (const auto& [empresa, estab] : estabs) {
        prog.ConfigurarProgressoParcial(int(tarefas.size()), QString());
        // Caches the configured user of the current branch. The separate flag is needed because
        // null is a valid result: without it, a branch with no configured user would be queried
        // again for each task that has none.
        QVariant usuarioEstab;
        bool usuarioEstabLido = false;
        for (const Tarefa& t : tarefas) {
            // With the default option on, the chosen user is dropped. A task whose own user is 5
            // gives 5 in every branch; a task without one takes the user configured for the
            // branch, which may also be null.
            QVariant usuario = usuarioEscolhido;
            if (usuarioPadrao) {
                usuario = t.usuario;
                if (usuario.isNull()) {
                    if (!usuarioEstabLido) {
                        usuarioEstab = vEscUsuarioConfigurado(con, empresa, estab);
                        usuarioEstabLido = true;
                    }
                    usuario = usuarioEstab;
                }
            }
            ins.bind("pCodigoEmpresa", empresa).bind("pCodigoEstab", estab).bind("pCodigoTarefa", t.codigo);
            vEscBindOuNulo(ins, QStringLiteral("pCodigoUsuario"), usuario);
            // A new link starts with no planned hour and no period.
            ins.bindNull("pPrevisaoHora").bindNull("pPeriodoTarefaDia");
            // A failed attempt does not end the run; it is merely left out of the count, so the
            // remaining pairs are still tried.
            if (vEscTentar(ins))
                ++m_gerados;
            prog.IncProgressoParcial();
        }
        prog.IncProgressoTotal();
    }
    AddMensagem(nTipoMsg::Informacao, nFormat(QStringLiteral("Foi(ram) gerado(s) %d relacionamento(s)."), {QString::number(m_gerados)}));
    AddMsgConcluido();
}
