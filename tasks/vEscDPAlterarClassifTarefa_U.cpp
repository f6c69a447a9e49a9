#include "vEscDPAlterarClassifTarefa_U.h"
#include "TnClassification.h"
#include "nDialogs.h"
#include "nSQL.h"
#include "nAcaoDef.h"
#include "vEscTarefaComum.h"

#include <vector>

namespace {
QVariant mascaraAtual(nDMConexao& con)
{
    return PegarValorCampo(con, QStringLiteral("OPCAOSISTEMA"), QStringLiteral("MASCCLASSIFTAREFA"));
}

// The classification keeps its levels and their values under the new mask.
bool mesmaEstrutura(const QString& antiga, const QString& nova)
{
    const QStringList a = antiga.split(QLatin1Char('.'));
    const QStringList n = nova.split(QLatin1Char('.'));
    if (a.size() != n.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (a[i].toLongLong() != n[i].toLongLong())   // unreadable parts count as 0
            return false;
    return true;
}
} // namespace

TvEscDPAlterarClassifTarefa::TvEscDPAlterarClassifTarefa(QObject* parent) : TnDMPowerParam(parent)
{
    setCaption(QStringLiteral("Alterar Estrutura das Tarefas"));
}

void TvEscDPAlterarClassifTarefa::GerarPrincAction(TnActionList& actions, const nModulos& modulos)
{
    nAddAcao(actions, modulos, *this, {"15 Utilitários", "Alterar Estrutura das Tarefas", 120, "", 0, true});
}

void TvEscDPAlterarClassifTarefa::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    SetMsgExibir(true);
    setMsgConcluidoAutomatico(false);
    TnpqPowerParam& p = npqPowerParam();
    p.AddParam("pNewMasc", nParType::String, QStringLiteral("Nova Máscara "));
    p.AddParam("pMascAtual", nParType::String, QStringLiteral("Máscara Atual")).setEnabled(false);
}

void TvEscDPAlterarClassifTarefa::DepoisConfigurar(nIForm* form)
{
    TnDMPowerParam::DepoisConfigurar(form);
    CriarListaMensagem(form, QStringLiteral("Mensagem"));
    npqPowerParam().Param("pMascAtual").SetValue(mascaraAtual(conexao()).toString());
}

void TvEscDPAlterarClassifTarefa::Executar()
{
    TnDMPowerParam::Executar();
    nDMConexao& con = conexao();
    LimparMensagens();
    m_alteradas = 0;
    const QVariant atual = mascaraAtual(con);
    if (atual.isNull())
        throw EnError(vEscSAlterarEstrPTarefaInexistente);
    QString nova = Param(QStringLiteral("pNewMasc")).trimmed();
    if (nova.isEmpty())
        throw EnParam(QStringLiteral("pNewMasc"), vEscSAlterarEstrPTarefaMascNaoInformada);
    if (nova.size() > 30)
        throw EnParam(QStringLiteral("pNewMasc"), vEscSAlterarEstrPTarefaMascMaior);
    if (!ValidarMascaraPlanoContas(nova))
        throw EnParam(QStringLiteral("pNewMasc"), vEscSAlterarEstrPTarefaMascFormatoIvalido);
    if (nova.compare(atual.toString().trimmed(), Qt::CaseInsensitive) == 0) {
        AddMensagem(nTipoMsg::Conclusao, vEscSAlterarEstrPTarefaMascIgual);
        nova.clear();
    }

    struct Tarefa {
        int codigo;
        QString classif;
    };
    std::vector<Tarefa> tarefas;
    {
        nQuery q(con, QStringLiteral("select CODIGOTAREFA ,CLASSIFTAREFA from TAREFA order by CODIGOTAREFA"));
        q.exec();
        while (q.next())
            tarefas.push_back({q.value(0).toInt(), q.value(1).toString()});
    }
    if (!tarefas.empty() &&
        nMessageDlg(vEscSAlterarEstrPTarefaAtencao + QLatin1Char('\n') + vEscSAlterarEstrPTarefaConfirmacao,
                    nTipoDlg::Confirmacao, {nBotao::Sim, nBotao::Nao}) != nBotao::Sim)
        nAbort();

    nProgresso prog = CriarProgresso();
    prog.ConfigurarProgressoTotal(int(tarefas.size()), vEscSAlterarEstrPTarefaExecutar);
    int alteradas = 0;
    try {
        nTransaction tx(con);
        nQuery upd(con, QStringLiteral("update TAREFA set CLASSIFTAREFA = :pClassif where CODIGOTAREFA = :pCodigo"));
        for (const Tarefa& t : tarefas) {
            const QString formatada = FormatarClassificacaoGravada(nova, t.classif);
            if (!mesmaEstrutura(t.classif, formatada))
                throw EnError(nFormat(vEscSAlterarEstrPTarefaErroFormato, {t.classif, formatada}));
            upd.bind("pClassif", formatada).bind("pCodigo", t.codigo).exec();
            if (upd.numRowsAffected() != 1)
                throw EnError(vEscSAlterarEstrPTarefaQuebraEstrutura);
            ++alteradas;
            prog.IncProgressoTotal();
        }
        if (!nova.isEmpty())
            con.exec(QStringLiteral("update OPCAOSISTEMA set MASCCLASSIFTAREFA = ") + ValorParaSQL(con, nova, nTipoCampo::Texto));
        tx.commit();
    } catch (const EnError& e) {
        throw EnError(vEscSAlterarEstrPTarefaErroFinal + QLatin1Char('\n') + e.message());
    }
    m_alteradas = alteradas;
    if (!nova.isEmpty())
        npqPowerParam().Param("pMascAtual").SetValue(nova);
    AddMensagem(nTipoMsg::Informacao, nFormat(vEscSAlterarEstrPTarefaResultado, {QString::number(m_alteradas)}));
    AddMensagem(nTipoMsg::Conclusao, QStringLiteral("Tempo decorrido: ") + TempoFinal());
    nShowMessage(QStringLiteral("Operação concluída!"));
}
