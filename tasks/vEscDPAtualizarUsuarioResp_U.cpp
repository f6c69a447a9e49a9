/*
 * Replaces the responsible user on the links in TAREFAESTAB with a single update. Executar builds
 * the condition from the source user and the company and branch filters, runs the statement and
 * reports how many rows it changed. Either user may be left empty, which stands for no user.
 */
#include "vEscDPAtualizarUsuarioResp_U.h"
#include "nSQL.h"
#include "nAcaoDef.h"
#include "vEscTarefaComum.h"

TvEscDPAtualizarUsuarioResp::TvEscDPAtualizarUsuarioResp(QObject* parent) : TnDMPowerParam(parent)
{
    setCaption(QStringLiteral("Atualizar Usuário Reponsável das Tarefas"));
}

void TvEscDPAtualizarUsuarioResp::GerarPrincAction(TnActionList& actions, const nModulos& modulos)
{
    nAddAcao(actions, modulos, *this, {"01 Cadastros\\05 -Tarefas", "Atualizar Usuário Reponsável das Tarefas", 30});
}

void TvEscDPAtualizarUsuarioResp::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    SetMsgExibir(true);
    TnpqPowerParam& p = npqPowerParam();
    // Neither user is required, because an empty source or destination has a meaning of its own in
    // Executar.
    p.AddParam("pCodigoUsuarioOrigem", nParType::Integer, QStringLiteral("Usuário Origem")).setDicionario("CodigoUsuario");
    p.AddParam("pCodigoUsuarioDestino", nParType::Integer, QStringLiteral("Usuário Destino")).setDicionario("CodigoUsuario");
    p.AddParam("pCodigoEmpresa", nParType::List, QStringLiteral("Empresa")).setDicionario("CODIGOEMPRESA").setConsultMultSelect(true);
    p.AddParam("pCodigoEstab", nParType::List, QStringLiteral("Matriz / Filial"))
        .setCtrlType(nCtrlType::Consult)
        .setDicionario("CODIGOESTAB")
        .setConsultFields("CodigoEstab")
        .setConsultMultSelect(true);
}

void TvEscDPAtualizarUsuarioResp::DepoisConfigurar(nIForm* form)
{
    TnDMPowerParam::DepoisConfigurar(form);
    CriarListaMensagem(form, QStringLiteral("Mensagem"));
}

void TvEscDPAtualizarUsuarioResp::Executar()
{
    TnDMPowerParam::Executar();
    nDMConexao& con = conexao();
    const TnpqPowerParam& p = npqPowerParam();
    // Both filters are built with a leading "and" because they are appended to the condition on
    // the current user, which is always present.
    const QString conds = FilterInterval(con, QStringLiteral("CODIGOEMPRESA"), Param("pCodigoEmpresa"), true,
                                         nTipoCampo::Inteiro, QStringLiteral("pCodigoEmpresa")) +
                          FilterInterval(con, QStringLiteral("CODIGOESTAB"), Param("pCodigoEstab"), true,
                                         nTipoCampo::Inteiro, QStringLiteral("pCodigoEstab"));
    const TnpqParamItem& origem = p.Param("pCodigoUsuarioOrigem");
    const TnpqParamItem& destino = p.Param("pCodigoUsuarioDestino");
    // An empty destination writes null. With source 5 and no destination, the update clears the
    // user on the links of user 5.
    const QString novo = destino.IsNull() ? QStringLiteral("null")
                                          : ValorParaSQL(con, destino.GetAsInteger(), nTipoCampo::Inteiro);
    // An empty source must be tested with "is null", since in SQL a comparison with "= null"
    // matches no row.
    const QString atual = origem.IsNull() ? QStringLiteral("CODIGOUSUARIORESP is null")
                                          : QStringLiteral("CODIGOUSUARIORESP = ") +
                                                ValorParaSQL(con, origem.GetAsInteger(), nTipoCampo::Inteiro);
    LimparMensagens();
    // The return value of exec is taken as the number of changed rows; it feeds both the message
    // and atualizados().
    m_atualizados = con.exec(QStringLiteral("update TAREFAESTAB set CODIGOUSUARIORESP = ") + novo + QStringLiteral(" where ") +
                             atual + conds);
    AddMensagem(nTipoMsg::Conclusao, QStringLiteral("Registros Atualizados: ") + QString::number(m_atualizados));
    AddMsgConcluido();
}
