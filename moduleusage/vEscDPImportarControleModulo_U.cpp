#include "vEscDPImportarControleModulo_U.h"
#include "nEstatisticas.h"
#include "vEscDMControleModulo_U.h"
#include "vEscLinhaControleModulo_U.h"

#include "SuiteSubdivisoes.h"
#include "nAcaoDef.h"
#include "nDMConexao.h"
#include "nDialogs.h"
#include "nExceptions.h"
#include "nRegistry.h"

#include "nLinhasOrdenadas.h"

TvEscDPImportarControleModulo::TvEscDPImportarControleModulo(QObject* parent) : TnDMPowerParam(parent)
{
    setCaption(QStringLiteral("Importar Apontamentos Módulos"));
}

void TvEscDPImportarControleModulo::GerarPrincAction(TnActionList& actions, const nModulos& modulos)
{
    TnDMPowerParam::GerarPrincAction(actions, modulos);
    nAddAcao(actions, modulos, *this, {"02 Movimentos\\25 Custos e Produtividade", "Importar Apontamentos Módulos", 35});
}

void TvEscDPImportarControleModulo::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    SetMsgExibir(true);
    npqPowerParam()
        .AddParam(QStringLiteral("pArquivo"), nParType::String, QStringLiteral("Arquivo"))
        .setCtrlType(nCtrlType::File)
        .setDicionario(QStringLiteral("DICARQUIVOABRIR"))
        .setRequerid(true)
        .setPosition(1);
}

void TvEscDPImportarControleModulo::DepoisConfigurar(nIForm* form)
{
    TnDMPowerParam::DepoisConfigurar(form);
    CriarListaMensagem(form);
}

void TvEscDPImportarControleModulo::Executar()
{
    TnDMPowerParam::Executar();
    TempoInicio();
    LimparMensagens();
    nDMConexao& con = conexao();
    nQuery del(con, QStringLiteral("delete from CONTROLEMODULO  where COMPETCONTROLE = :pCompet and CODIGOMODULO = :pCodigoModulo "));
    nQuery existe(con, QStringLiteral("select count(*) N from CONTROLEMODULO where COMPETCONTROLE = :pCompet and CODIGOMODULO = :pCodigoModulo"));
    // Sorted as a stream: memory holds a part of the file, whatever its size.
    nLinhasOrdenadas linhas(Param(QStringLiteral("pArquivo")), &vEscLinhaControleModulo::chaveOrdenacao);

    nDMPtr<TnDataModule> dm = CriarDM(QStringLiteral("TvEscDMControleModulo"), nullptr, QStringLiteral("Importacao"));
    auto* reg = dynamic_cast<TnDMClientDataSet*>(dm.get());
    reg->setConexao(&con);
    reg->setImportando(true);
    reg->AplicarSelecao = false;
    // The dataset holds the records not yet sent, never the table: a group's stored records are asked
    // of the database. A group starts with none stored (there were none, or they were deleted): the key
    // check then asks the table only for the keys the group itself sent.
    reg->setLotesImportacao(true);
    reg->AbrirChaves({});
    TnClientDataSet& cds = reg->cds();
    cds.ApplyOnPost = false;

    int linhaAtual = 0;
    cds.OnReconcileError = [this, &linhaAtual](const nReconcileError& e) {
        AddMensagem(nTipoMsg::Erro, e.message + QStringLiteral(" - Linha  ") + QString::number(linhaAtual)
                                        + QStringLiteral(" do arquivo de importação"));
    };

    // A replaced group's delete and the records that follow it are sent together: when sending fails,
    // the deleted records come back and every pending record is cancelled. A long group is sent in
    // parts within its transaction, so that the dataset holds one part.
    constexpr int kRegistrosPorEnvio = 50;
    int pendentes = 0;
    auto enviar = [&](bool fimDoGrupo) {
        bool falhou = false;
        if (pendentes > 0)
            falhou = cds.ApplyUpdates(-1) > 0;
        pendentes = 0;
        if (falhou) {
            cds.CancelUpdates();
            if (con.InTransaction())
                con.RollBack();
        } else if (fimDoGrupo && con.InTransaction()) {
            con.Commit();
        }
        if (!cds.IsEmpty())
            cds.EmptyDataSet();
        return !falhou;
    };
    auto enviarPendentes = [&] { enviar(true); };

    nProgresso progresso = CriarProgresso();
    progresso.ConfigurarProgressoTotal(linhas.total(), QStringLiteral("Importando apontamentos..."));
    QDate ultimaCompet;
    int ultimoModulo = 0;
    bool aceito = true;
    bool grupoSubstituido = false;   // the group's stored records were deleted (in its transaction)
    bool primeiro = true;
    try {
        QString texto;
        while (linhas.proxima(texto)) {
            ++linhaAtual;
            progresso.IncProgressoTotal();
            const auto l = vEscLinhaControleModulo::ler(texto);
            using S = vEscLinhaControleModulo::Situacao;
            if (l.situacao == S::LeiauteIncompativel) {
                AddMensagem(nTipoMsg::Erro, QStringLiteral("Problema na linha ") + QString::number(linhaAtual)
                                                + QStringLiteral(", registro não está compatível com o leiaute"));
                continue;
            }
            if (l.situacao == S::ModuloInexistente) {
                AddMensagem(nTipoMsg::Erro, l.moduloTexto + QStringLiteral(" - Código do Módulo inexistente - ")
                                                + QStringLiteral("Linha ") + QString::number(linhaAtual)
                                                + QStringLiteral(" do arquivo de importação"));
                continue;
            }
            if (l.situacao == S::DataInvalida)
                continue;
            // Codes compare as numbers: "    2" and "   02" are one group.
            const bool mesmoGrupo = !primeiro && l.competencia == ultimaCompet && l.codigoModulo == ultimoModulo;
            if (!mesmoGrupo) {
                primeiro = false;
                ultimaCompet = l.competencia;
                ultimoModulo = l.codigoModulo;
                aceito = true;
                grupoSubstituido = false;
                // The previous group is written before anything is asked: no transaction waits on a question.
                enviarPendentes();
                reg->ChavesGravadas({});
                existe.bind(QStringLiteral("pCompet"), l.competencia).bind(QStringLiteral("pCodigoModulo"), l.codigoModulo).exec();
                const bool temRegistros = existe.next() && existe.asInt(QStringLiteral("N")) > 0;
                existe.finish();
                if (temRegistros) {
                    const QString pergunta = QStringLiteral("Excluir Registros existentes na competência ") + l.competenciaTexto
                        + QStringLiteral(" do módulo ") + l.moduloTexto + QStringLiteral(" - ") + suiteNomeModulo(l.codigoModulo)
                        + QStringLiteral("?");
                    if (nMessageDlg(pergunta, nTipoDlg::Confirmacao, {nBotao::Sim, nBotao::Nao}) != nBotao::Sim) {
                        aceito = false;
                        continue;
                    }
                    con.StartTransaction();
                    grupoSubstituido = true;
                    del.bind(QStringLiteral("pCompet"), l.competencia.toString(QStringLiteral("yyyy-MM-dd")))
                        .bind(QStringLiteral("pCodigoModulo"), l.codigoModulo)
                        .exec();
                }
            } else if (!aceito) {
                continue;
            }
            if (l.situacao == S::ValorInvalido) {
                AddMensagem(nTipoMsg::Erro, QStringLiteral("Problema na linha %1: o campo %2 não é um número válido")
                                                .arg(linhaAtual)
                                                .arg(l.campoInvalido));
                continue;
            }
            try {
                cds.Append();
                cds.FieldByName(QStringLiteral("COMPETCONTROLE")).setValue(l.competencia);
                cds.FieldByName(QStringLiteral("CODIGOEMPRESA")).setValue(l.codigoEmpresa);
                cds.FieldByName(QStringLiteral("CODIGOMODULO")).setValue(l.codigoModulo);
                cds.FieldByName(QStringLiteral("QTDADEDIGIT")).setValue(l.qtdadeDigit);
                cds.FieldByName(QStringLiteral("QTDADEIMPORT")).setValue(l.qtdadeImport);
                cds.FieldByName(QStringLiteral("QTDADEAUTOM")).setValue(0);
                cds.Post();
                reg->chaveGravadaNoLote(reg->textoChave(cds.values(cds.keyFields())));
                // A replaced group that fails is undone whole: the rest of its lines are left out.
                if (++pendentes >= kRegistrosPorEnvio && !enviar(false) && grupoSubstituido)
                    aceito = false;
            } catch (const EnError& e) {
                if (cds.State() != nDataSetState::Browse)
                    cds.Cancel();
                AddMensagem(nTipoMsg::Erro, e.message() + QStringLiteral(" - Linha ") + QString::number(linhaAtual)
                                                + QStringLiteral(" do arquivo de importação"));
            }
        }
        enviarPendentes();
    } catch (...) {
        cds.CancelUpdates();
        while (con.InTransaction())
            con.RollBack();
        throw;
    }
    progresso.Fechar();
    AtualizarEstatisticas(con, QStringLiteral("CONTROLEMODULO"));
    cds.Refresh();
    AtualizarDM(QStringLiteral("TvEscDMControleModulo"));
    AddMsgConcluido();
}
