/*
 * Imports module-usage counts from a fixed-width text file. The file is read and decoded, its
 * lines are sorted so that each month and module forms one run, and each line is parsed. When a
 * new group starts, the previous one is sent to the database, and the user is asked before
 * existing records are replaced. Records wait in the client dataset until their group is sent, so
 * a replaced group's delete and inserts succeed or fail together. Faulty lines are skipped while
 * the rest of the import goes on.
 */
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

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

// Returns the lines without their line ends, or raises EnError when the file cannot be opened or
// read, is too large or holds binary data. An empty file gives an empty list.
QStringList vEscLerLinhasArquivoTexto(const QString& caminho, qint64 tamanhoMaximo)
{
    QFile f(caminho);
    // The isFile test turns away directories and missing paths before opening.
    if (!QFileInfo(caminho).isFile() || !f.open(QIODevice::ReadOnly))
        throw EnError(QStringLiteral("Não foi possível abrir o arquivo %1").arg(caminho));
    // Checked before readAll, so an oversized file is not loaded into memory.
    if (f.size() > tamanhoMaximo)
        throw EnError(QStringLiteral("O arquivo %1 é grande demais para importação (limite de %2 MB)")
                          .arg(caminho)
                          .arg(tamanhoMaximo / (1024 * 1024)));
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw EnError(QStringLiteral("Erro ao ler o arquivo %1: %2").arg(caminho, f.errorString()));
    // A zero byte is taken as the sign of a binary file.
    if (bytes.contains('\0'))
        throw EnError(QStringLiteral("O arquivo %1 não é um arquivo de texto").arg(caminho));
    // UTF-8 is tried first because wrong input is detectable: a lone Latin-1 "ç" followed by a
    // plain letter is an invalid sequence. Latin-1 accepts any byte, so it can only be the
    // fallback.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString texto = utf8.decode(bytes);
    if (utf8.hasError())
        texto = QString::fromLatin1(bytes);   // files written by older tools
    // Handles both line endings: "a\r\nb\r\n" splits into "a\r", "b\r" and "", and ends up as "a"
    // and "b".
    QStringList linhas = texto.split('\n');
    for (QString& l : linhas)
        if (l.endsWith('\r'))
            l.chop(1);
    // Drops just the empty piece after the final line break. Blank lines elsewhere stay and are
    // later reported as not matching the layout.
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    return linhas;
}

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
    // Sorting is what lets the loop detect a group by comparing with the previous line. Unsorted,
    // a month and module could come up twice, and the second time would ask to delete what the
    // first had just imported.
    const QStringList linhas =
        vEscOrdenarLinhasControleModulo(vEscLerLinhasArquivoTexto(Param(QStringLiteral("pArquivo")), kTamanhoMaximo));

    nDMPtr<TnDataModule> dm = CriarDM(QStringLiteral("TvEscDMControleModulo"), nullptr, QStringLiteral("Importacao"));
    auto* reg = dynamic_cast<TnDMClientDataSet*>(dm.get());
    reg->setConexao(&con);
    reg->setImportando(true);
    reg->AplicarSelecao = false;
    // The dataset must be open for the Locate calls and appends below.
    if (!reg->Active())
        reg->Open();
    TnClientDataSet& cds = reg->cds();
    // Post keeps records in the client dataset, and enviarPendentes sends them group by group.
    cds.ApplyOnPost = false;

    int linhaAtual = 0;
    cds.OnReconcileError = [this, &linhaAtual](const nReconcileError& e) {
        AddMensagem(nTipoMsg::Erro, e.message + QStringLiteral(" - Linha  ") + QString::number(linhaAtual)
                                        + QStringLiteral(" do arquivo de importação"));
    };

    // A replaced group's delete and the records that follow it are sent together: when sending fails,
    // the deleted records come back and every pending record is cancelled.
    auto enviarPendentes = [&] {
        bool falhou = false;
        // Without pending changes there is nothing to send, but an open transaction holding just a
        // delete is still committed below.
        if (cds.ChangeCount() > 0)
            falhou = cds.ApplyUpdates(-1) > 0;
        if (falhou) {
            // Cancelling keeps the failed records from being sent again with the next group.
            cds.CancelUpdates();
            if (con.InTransaction())
                con.RollBack();
        } else if (con.InTransaction()) {
            con.Commit();
        }
    };

    nProgresso progresso = CriarProgresso();
    progresso.ConfigurarProgressoTotal(int(linhas.size()), QStringLiteral("Importando apontamentos..."));
    QDate ultimaCompet;
    int ultimoModulo = 0;
    bool aceito = true;
    // Makes the first usable line open a group, whatever the initial month and module.
    bool primeiro = true;
    try {
        for (const QString& texto : linhas) {
            ++linhaAtual;
            progresso.IncProgressoTotal();
            const auto l = vEscLinhaControleModulo::ler(texto);
            using S = vEscLinhaControleModulo::Situacao;
            // Lines with a bad layout, module or date are dropped before the grouping, because
            // they give no usable month and module.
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
                // A refusal applies to one group, so the next one starts as accepted.
                aceito = true;
                // The previous group is written before anything is asked: no transaction waits on a question.
                enviarPendentes();
                // The company is left out of the search: a record of any company in this month and
                // module triggers the question, and the delete covers them all.
                if (cds.Locate(QStringLiteral("COMPETCONTROLE;CODIGOMODULO"), {l.competencia, l.codigoModulo})) {
                    const QString pergunta = QStringLiteral("Excluir Registros existentes na competência ") + l.competenciaTexto
                        + QStringLiteral(" do módulo ") + l.moduloTexto + QStringLiteral(" - ") + suiteNomeModulo(l.codigoModulo)
                        + QStringLiteral("?");
                    if (nMessageDlg(pergunta, nTipoDlg::Confirmacao, {nBotao::Sim, nBotao::Nao}) != nBotao::Sim) {
                        // The remaining lines of this group are then skipped without asking again.
                        aceito = false;
                        continue;
                    }
                    // Stays open until enviarPendentes runs for this group, so the delete is
                    // committed together with the new records.
                    con.StartTransaction();
                    del.bind(QStringLiteral("pCompet"), l.competencia.toString(QStringLiteral("yyyy-MM-dd")))
                        .bind(QStringLiteral("pCodigoModulo"), l.codigoModulo)
                        .exec();
                    // The dataset still holds the rows just deleted through a separate query, so
                    // it is reloaded.
                    cds.Refresh();
                }
            } else if (!aceito) {
                continue;
            }
            // A bad company or count costs this line alone; the other lines of the group are still
            // imported.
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
                // The file layout has no column for automatic counts.
                cds.FieldByName(QStringLiteral("QTDADEAUTOM")).setValue(0);
                cds.Post();
            } catch (const EnError& e) {
                // A failed Post can leave the appended record in edit, and it must be dropped
                // before the next Append.
                if (cds.State() != nDataSetState::Browse)
                    cds.Cancel();
                AddMensagem(nTipoMsg::Erro, e.message() + QStringLiteral(" - Linha ") + QString::number(linhaAtual)
                                                + QStringLiteral(" do arquivo de importação"));
            }
        }
        // The last group has no following group to trigger its sending.
        enviarPendentes();
    } catch (...) {
        // Any exception drops the pending records, rolls back until no transaction is open, and
        // goes on to the caller. Groups already committed remain.
        cds.CancelUpdates();
        while (con.InTransaction())
            con.RollBack();
        throw;
    }
    progresso.Fechar();
    AtualizarEstatisticas(con, QStringLiteral("CONTROLEMODULO"));
    // Reloads the import's own dataset, while the next call refreshes the registration by name.
    cds.Refresh();
    AtualizarDM(QStringLiteral("TvEscDMControleModulo"));
    AddMsgConcluido();
}
