/*
 * Runs a mask change as a parameter task. DataModuleCreate declares the new mask and a disabled
 * field for the current one, DepoisConfigurar fills that field, and Executar validates, asks for
 * confirmation and rewrites the rows and the mask in one transaction. The rows are read into
 * memory before the first update, and m_alteradas and pMascAtual take their new values only after
 * the commit.
 */
#include "vEscDPAlterarEstruturaPlano_U.h"
#include "TnClassification.h"
#include "nDialogs.h"
#include "nSQL.h"

#include <vector>

namespace {
// The classification keeps its levels and their values under the new mask.
bool mesmaEstrutura(const QString& antiga, const QString& nova)
{
    // Compares level by level as numbers, so padding does not count: 1.01.002 matches 01.001.02,
    // while 1.12 against 1.2 fails, and so does a different number of levels.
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

TvEscDPAlterarEstruturaPlano::TvEscDPAlterarEstruturaPlano(vEscPlanoEstrutura plano, QObject* parent)
    : TnDMPowerParam(parent), m_plano(std::move(plano))
{
}

QVariant TvEscDPAlterarEstruturaPlano::mascaraAtual()
{
    return PegarValorCampo(conexao(), QStringLiteral("OPCAOSISTEMA"), m_plano.opcaoMascara);
}

void TvEscDPAlterarEstruturaPlano::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    SetMsgExibir(true);
    setMsgConcluidoAutomatico(false);
    TnpqPowerParam& p = npqPowerParam();
    p.AddParam("pNewMasc", nParType::String, QStringLiteral("Nova Máscara "));
    p.AddParam("pMascAtual", nParType::String, QStringLiteral("Máscara Atual")).setEnabled(false);
}

void TvEscDPAlterarEstruturaPlano::DepoisConfigurar(nIForm* form)
{
    TnDMPowerParam::DepoisConfigurar(form);
    CriarListaMensagem(form, QStringLiteral("Mensagem"));
    npqPowerParam().Param("pMascAtual").SetValue(mascaraAtual().toString());
}

void TvEscDPAlterarEstruturaPlano::Executar()
{
    TnDMPowerParam::Executar();
    const vEscMensagensEstrutura& msg = m_plano.msg;
    nDMConexao& con = conexao();
    LimparMensagens();
    m_alteradas = 0;
    const QVariant atual = mascaraAtual();
    if (atual.isNull())
        throw EnError(msg.Inexistente);
    QString nova = Param(QStringLiteral("pNewMasc")).trimmed();
    if (nova.isEmpty())
        throw EnParam(QStringLiteral("pNewMasc"), msg.MascNaoInformada);
    // Exactly 30 characters still pass; 31 are refused.
    if (nova.size() > 30)
        throw EnParam(QStringLiteral("pNewMasc"), msg.MascMaior);
    if (!ValidarMascaraPlanoContas(nova))
        throw EnParam(QStringLiteral("pNewMasc"), msg.MascFormatoInvalido);
    if (nova.compare(atual.toString().trimmed(), Qt::CaseInsensitive) == 0) {
        AddMensagem(nTipoMsg::Conclusao, msg.MascIgual);
        // An unchanged mask does not end the run. The empty text skips the mask update and the
        // pMascAtual refresh below, while the rows still go through formatting with it.
        nova.clear();
    }

    // Table and column names cannot be bound as parameters and are put into the SQL text, so they
    // are checked before the first statement built from them.
    for (const QString& id : {m_plano.tabela, m_plano.chave, m_plano.classificacao, m_plano.opcaoMascara})
        CheckIdentifier(id);
    struct Linha {
        long long codigo;
        QString classif;
    };
    std::vector<Linha> linhas;
    {
        nQuery q(con, QStringLiteral("select %1 ,%2 from %3 order by %1").arg(m_plano.chave, m_plano.classificacao, m_plano.tabela));
        q.exec();
        while (q.next())
            linhas.push_back({q.value(0).toLongLong(), q.value(1).toString()});
    }
    // An empty table needs no confirmation. Any answer but Sim aborts before the transaction
    // opens.
    if (!linhas.empty() &&
        nMessageDlg(msg.Atencao + QLatin1Char('\n') + msg.Confirmacao, nTipoDlg::Confirmacao, {nBotao::Sim, nBotao::Nao}) !=
            nBotao::Sim)
        nAbort();

    nProgresso prog = CriarProgresso();
    prog.ConfigurarProgressoTotal(int(linhas.size()), msg.Executar);
    int alteradas = 0;
    try {
        nTransaction tx(con);
        nQuery upd(con, QStringLiteral("update %1 set %2 = :pClassif where %3 = :pCodigo")
                            .arg(m_plano.tabela, m_plano.classificacao, m_plano.chave));
        for (const Linha& l : linhas) {
            const QString formatada = FormatarClassificacaoGravada(nova, l.classif);
            // Checked before the update, so a mask too narrow for a value stops the run instead of
            // storing a changed number.
            if (!mesmaEstrutura(l.classif, formatada))
                throw EnError(nFormat(msg.ErroFormato, {l.classif, formatada}));
            upd.bind("pClassif", formatada).bind("pCodigo", l.codigo).exec();
            // The key must hit exactly one row; none or several stops the run before the commit.
            if (upd.numRowsAffected() != 1)
                throw EnError(msg.QuebraEstrutura);
            ++alteradas;
            prog.IncProgressoTotal();
        }
        // Written in the same transaction as the rows, so mask and classifications change
        // together.
        if (!nova.isEmpty())
            con.exec(QStringLiteral("update OPCAOSISTEMA set %1 = ").arg(m_plano.opcaoMascara) +
                     ValorParaSQL(con, nova, nTipoCampo::Texto));
        tx.commit();
    } catch (const EnError& e) {
        throw EnError(msg.ErroFinal + QLatin1Char('\n') + e.message());
    }
    m_alteradas = alteradas;
    if (!nova.isEmpty())
        npqPowerParam().Param("pMascAtual").SetValue(nova);
    AddMensagem(nTipoMsg::Informacao, nFormat(msg.Resultado, {QString::number(m_alteradas)}));
    AddMensagem(nTipoMsg::Conclusao, QStringLiteral("Tempo decorrido: ") + TempoFinal());
    nShowMessage(QStringLiteral("Operação concluída!"));
}
