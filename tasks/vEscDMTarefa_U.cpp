/*
 * Maintains the task catalogue, whose entries are either group tasks (type 1, Sintética) or
 * working tasks (type 2, Analítica), ordered by a masked classification. Type and period steer the
 * rest: ConfigurarCampo enables fields by them, while ConfigurarAutoRequerido, ConfigurarAutoValor
 * and ValidarDado set flags, fill or clear values and reject bad ones. Two helpers follow the
 * dataset: m_classif opens and closes with it, m_plano gets a call before and after each post and
 * delete. Extra fields are edited through a callback shared by all instances and stored as text in
 * CAMPOTAREFA.
 */
#include "vEscDMTarefa_U.h"
#include "TnpqPowerParam.h"
#include "Wqconsts.h"
#include "nDMConexao.h"
#include "nExceptions.h"
#include "nIForm.h"
#include "nSQL.h"
#include "vEscTarefaComum.h"

namespace {
// Holds the one editor callback for all instances. As a local static it is built on first use, so
// setEditorCampos doesn't depend on the order of static initialisation.
TvEscDMTarefa::EditorCampos& editorCampos()
{
    static TvEscDMTarefa::EditorCampos e;
    return e;
}

// Split at the semicolons into name=value pairs, so Março is offered with value 3.
const char* const kMeses =
    "Janeiro=1;Fevereiro=2;Março=3;Abril=4;Maio=5;Junho=6;Julho=7;Agosto=8;Setembro=9;Outubro=10;Novembro=11;"
    "Dezembro=12";
} // namespace

TvEscDMTarefa::TvEscDMTarefa(QObject* parent) : TnDMClientDataSet(parent)
{
    cds().CommandText = QStringLiteral(
        "Select t_t.CODIGOTAREFA,t_t.TIPOTAREFA,t_t.CLASSIFTAREFA,t_t.DESCRTAREFA,t_t.DESCRTAREFARESUM,t_t.PERIODOTAREFA,"
        "t_t.PERIODOTAREFAMES,t_t.PERIODOTAREFADIA,t_t.VCTOSABDOMFER,t_t.CODIGOUSUARIORESP,t_t.CAMPOTAREFA from TAREFA t_t "
        "ORDER BY t_t.CodigoTarefa");
    CadCons = QStringLiteral("TvEscDCTarefa");
    Relatorios = QStringList{QStringLiteral("vEscRRTarefa")};
    DefAdic.Ordem = QStringLiteral("CodigoTarefa");
    nMenuDef m;
    m.Category = QStringLiteral("01 Cadastros\\05 Tarefas");
    m.Caption = QStringLiteral("Tarefas");
    m.Index = 10;
    m.ShortCutStr = QStringLiteral("Shift+Ctrl+T");
    m.ImageIndex = 165;
    DefAdic.Menus.push_back(m);

    m_classif.Classificacao = QStringLiteral("CLASSIFTAREFA");
    m_classif.TipoConta = QStringLiteral("TIPOTAREFA");
    m_classif.ChaveLocal = QStringLiteral("CODIGOTAREFA");
    m_classif.NomeTabela = QStringLiteral("TAREFA");
    m_classif.PrimeiroNivel1 = false;
    m_classif.PrimeiroNivelAnalitico = false;
    m_classif.MsgTituloExistente = QStringLiteral("Conta existente!");
    m_classif.MsgFaltaTituloNivelAnterior = QStringLiteral("Falta conta título nivel anterior!");
    m_classif.MsgCom1NivelDevemSerTitulo = QStringLiteral("Contas c/ 1 nível devem ser Título!");
    m_classif.MsgFaltaTitulo = QStringLiteral("Falta conta título!");
    m_classif.MsgNaoEncontrada = QStringLiteral("Conta não encontrada!");
    m_classif.MsgAnaliticaSinteticaIgual = QStringLiteral("Classificação já existe para conta título!");
    m_classif.MsgComSubordinadasNoPlano = QStringLiteral("Conta com subordinadas no plano!");
}

void TvEscDMTarefa::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    TnField& codigo = campo("CODIGOTAREFA");
    codigo.Required = true;
    codigo.MinValue = 1;
    codigo.MaxValue = 9999;
    codigo.ConstraintErrorMessage = QStringLiteral("Código da tarefa inválido!");
    codigo.Definicao.AutoIncrementar = true;
    // The dictionary's CODIGOTAREFA looks tasks up; on the catalogue's own key only its caption and size apply.
    codigo.DisplayLabel = QStringLiteral("Tarefa");
    codigo.Definicao.Tamanho = 4;

    TnField& tipo = campo("TIPOTAREFA");
    tipo.Required = true;
    tipo.DefaultExpression = QStringLiteral("2");
    tipo.Definicao.NomesValores = QStringList{QStringLiteral("Sintética=1"), QStringLiteral("Analítica=2")};
    tipo.Definicao.TipoControle = ntcComboBox;
    tipo.DisplayLabel = QStringLiteral("Tipo");
    tipo.Definicao.Hint = QStringLiteral("Informe o tipo da tarefa");
    // The period's handler does the same, so a change in either field re-evaluates which others
    // are enabled.
    tipo.OnChange = [this](TnField& f) { ChecarConfigurarCampo(nSender(f)); };

    TnField& classif = campo("CLASSIFTAREFA");
    classif.Required = true;
    classif.DisplayLabel = QStringLiteral("Classificação");
    classif.Definicao.Hint = QStringLiteral("Informe a classificação da tarefa");
    // Typed text is stored already formatted by the mask. mascara throws when no mask is
    // configured, so in that case no classification can be set through this handler.
    classif.OnSetText = [this](TnField& f, const QString& texto) { f.setValue(FormatarClassificacao(mascara(), texto)); };

    TnField& descr = campo("DESCRTAREFA");
    descr.Required = true;
    descr.DisplayLabel = QStringLiteral("Descrição");
    descr.Definicao.Hint = QStringLiteral("Informe a descrição da tarefa");

    TnField& resum = campo("DESCRTAREFARESUM");
    resum.Required = true;
    resum.DisplayLabel = QStringLiteral("Descrição Resumida");
    resum.Definicao.Hint = QStringLiteral("Informe a descrição resumida da tarefa");

    TnField& periodo = campo("PERIODOTAREFA");
    periodo.Required = true;
    // The default 4 agrees with the caption given to PERIODOTAREFADIA below, which is also taken
    // for period 4, so a new task's label fits before any change event.
    periodo.DefaultExpression = QStringLiteral("4");
    periodo.Definicao.NomesValores = QString::fromLatin1(vEscPeriodosTarefa).split(';');
    periodo.Definicao.TipoControle = ntcComboBox;
    periodo.Definicao.Alinhamento = QStringLiteral("left");
    periodo.DisplayLabel = QStringLiteral("Período");
    periodo.Definicao.Hint = QStringLiteral("Informe o período da tarefa");
    periodo.OnChange = [this](TnField& f) { ChecarConfigurarCampo(nSender(f)); };

    TnField& meses = campo("PERIODOTAREFAMES");
    meses.Definicao.NomesValores = QString::fromUtf8(kMeses).split(';');
    meses.Definicao.TipoControle = ntcCheckListBox;
    meses.DisplayLabel = QStringLiteral("Mês Ocorrência");
    meses.Definicao.Hint = QStringLiteral("Informe os meses em que a tarefa ocorrerá");

    TnField& dia = campo("PERIODOTAREFADIA");
    dia.Definicao.Dicionario = QStringLiteral("PERIODOTAREFADIA");
    dia.Definicao.Tamanho = 4;
    dia.DisplayLabel = vEscCaptionDiaTarefa(4);

    TnField& vcto = campo("VCTOSABDOMFER");
    vcto.Required = true;
    vcto.Definicao.Dicionario = QStringLiteral("VCTOSABDOMFER");

    TnField& resp = campo("CODIGOUSUARIORESP");
    resp.DisplayLabel = QStringLiteral("Usuário Responsável");
    resp.Definicao.Dicionario = QStringLiteral("CODIGOUSUARIO");
    resp.Definicao.LinkKeyFields = QStringLiteral("CODIGOUSUARIORESP");
    resp.Definicao.LinkLookupKeyFields = QStringLiteral("CODIGOUSUARIO");

    TnField& config = campo("CAMPOTAREFA");
    config.DisplayLabel = QStringLiteral("Configuração");
    // Hidden because it holds the serialised extra fields; DetalheTarefa is the way to edit it.
    config.Visible = false;
}

// Asks for the mask in OPCAOSISTEMA at each call rather than keeping it in a member. A null or
// blank mask counts as missing and throws; a valid one loses its outer blanks.
QString TvEscDMTarefa::mascara()
{
    const QVariant m = PegarValorCampo(conexao(), QStringLiteral("OPCAOSISTEMA"), QStringLiteral("MASCCLASSIFTAREFA"));
    if (m.isNull() || m.toString().trimmed().isEmpty())
        throw EnError(vEscSTarefaSemMascara);
    return m.toString().trimmed();
}

QString TvEscDMTarefa::ClassifTarefaKeyUp(int key, const QString& texto)
{
    return nPlanoClassificado::teclaClassificacao(key, texto, mascara());
}

void TvEscDMTarefa::AntesConfigurar(nIForm* form)
{
    TnDMClientDataSet::AntesConfigurar(form);
    campo("PERIODOTAREFADIA").ValidChars = QStringLiteral("0123456789");
}

void TvEscDMTarefa::DepoisConfigurar(nIForm* form)
{
    TnDMClientDataSet::DepoisConfigurar(form);
    // The button comes before the calls below that switch the Detalhe_Tarefa action. Its handler
    // holds this, so the data module must outlive the button.
    if (form)
        form->CriarToolButton({.caption = QStringLiteral("Detalhe Tarefa"),
                               .hint = QStringLiteral("Configuração de campos extras para a tarefa"),
                               .imageIndex = 129,
                               .shortCut = QStringLiteral("F6"),
                               .onClick = [this] { DetalheTarefa(); }});
    ChecarConfigurarCampo(nSender());
    if (!form)
        return;
    if (nIControl* c = form->EdFindFieldControl(QStringLiteral("CLASSIFTAREFA"))) {
        c->setValidChars(QStringLiteral("0123456789.,"));
        // The mask's separators appear as the classification is typed ("402" shows "4.02").
        c->setKeyUpHandler([this](int key, const QString& texto) { return ClassifTarefaKeyUp(key, texto); });
    }
    if (nIControl* c = form->EdFindFieldControl(QStringLiteral("PERIODOTAREFAMES")))
        c->setExtraHeight(47);
    vEscHabilitarAcao(form, QStringLiteral("Detalhe_Tarefa"), !sintetica());
}

// A closed dataset or a null type counts as not Sintética, so callers need no check of their own.
bool TvEscDMTarefa::sintetica()
{
    return cds().Active() && !cds().FieldByName("TIPOTAREFA").isNull() && cds().FieldByName("TIPOTAREFA").asInteger() == 1;
}

void TvEscDMTarefa::ConfigurarCampo(const nSender& sender)
{
    TnDMClientDataSet::ConfigurarCampo(sender);
    if (form())
        vEscHabilitarAcao(form(), QStringLiteral("Detalhe_Tarefa"), !sintetica());
    if (!sender.isDataSetOr(QStringLiteral("PERIODOTAREFA;TIPOTAREFA")))
        return;
    TnClientDataSet& ds = cds();
    TnField& periodo = ds.FieldByName("PERIODOTAREFA");
    TnField& dia = ds.FieldByName("PERIODOTAREFADIA");
    if (!periodo.isNull()) {
        // An empty caption leaves the label as it is, and an equal one skips EdDefinicaoAlterada,
        // which is thus called for real changes alone.
        const QString caption = vEscCaptionDiaTarefa(periodo.asInteger());
        if (!caption.isEmpty()) {
            if (dia.DisplayLabel != caption) {
                dia.DisplayLabel = caption;
                EdDefinicaoAlterada(dia);
            }
        }
    }
    const QStringList todos{"PERIODOTAREFA", "PERIODOTAREFADIA", "VCTOSABDOMFER", "PERIODOTAREFAMES", "CODIGOUSUARIORESP"};
    if (sintetica()) {
        for (const QString& f : todos)
            EdEnabledField(f, false);
        return;
    }
    EdEnabledField("PERIODOTAREFA", true);
    EdEnabledField("CODIGOUSUARIORESP", true);
    // A null period becomes -1, which matches no branch below, so day, VCTOSABDOMFER and months
    // keep their present state. Otherwise 0 closes all three, 1 to 3 open the first two, and 4
    // opens all.
    const int p = periodo.isNull() ? -1 : periodo.asInteger();
    if (p == 0) {
        EdEnabledField("PERIODOTAREFADIA", false);
        EdEnabledField("VCTOSABDOMFER", false);
        EdEnabledField("PERIODOTAREFAMES", false);
    } else if (p >= 1 && p <= 3) {
        EdEnabledField("PERIODOTAREFADIA", true);
        EdEnabledField("VCTOSABDOMFER", true);
        EdEnabledField("PERIODOTAREFAMES", false);
    } else if (p == 4) {
        EdEnabledField("PERIODOTAREFAMES", true);
        EdEnabledField("PERIODOTAREFADIA", true);
        EdEnabledField("VCTOSABDOMFER", true);
    }
}

void TvEscDMTarefa::ConfigurarAutoRequerido(const nSender& sender)
{
    TnDMClientDataSet::ConfigurarAutoRequerido(sender);
    if (!sender.isDataSetOr(QStringLiteral("PERIODOTAREFA;TIPOTAREFA")))
        return;
    // The return leaves PERIODOTAREFA optional on a group task even though DataModuleCreate marked
    // it required; ConfigurarAutoValor gives it 0.
    if (sintetica()) {
        EdRequiredField("PERIODOTAREFA", false);
        EdRequiredField("PERIODOTAREFAMES", false);
        return;
    }
    EdRequiredField("PERIODOTAREFA", true);
    const TnField& periodo = cds().FieldByName("PERIODOTAREFA");
    if (periodo.isNull())
        return;
    const int p = periodo.asInteger();
    // Months are demanded by period 4 alone. A null period has already returned, leaving the flag
    // as it was.
    if (p == 4)
        EdRequiredField("PERIODOTAREFAMES", true);
    else if (p >= 0 && p <= 3)
        EdRequiredField("PERIODOTAREFAMES", false);
}

void TvEscDMTarefa::nClientDataSetAfterInsert()
{
    TnDMClientDataSet::nClientDataSetAfterInsert();
    // A new record whose period isn't 4 must not demand months; with the default 4 in place the
    // flag stays as it is.
    const TnField& periodo = cds().FieldByName("PERIODOTAREFA");
    if (periodo.isNull() || periodo.asInteger() != 4)
        EdRequiredField("PERIODOTAREFAMES", false);
}

// The order matters: a group task is first brought to period 0, then a null day or VCTOSABDOMFER
// becomes 0, then period 0 resets its dependent fields, and last any period but 4 loses its
// months. Changing a task from 4 to 2 keeps day 10 but drops the checked months; changing it to 0
// also sets the day to 0.
void TvEscDMTarefa::ConfigurarAutoValor(const nSender& sender)
{
    TnDMClientDataSet::ConfigurarAutoValor(sender);
    TnClientDataSet& ds = cds();
    TnField& periodo = ds.FieldByName("PERIODOTAREFA");
    TnField& meses = ds.FieldByName("PERIODOTAREFAMES");
    TnField& dia = ds.FieldByName("PERIODOTAREFADIA");
    TnField& vcto = ds.FieldByName("VCTOSABDOMFER");
    if (sintetica()) {
        if (periodo.isNull() || periodo.asInteger() != 0)
            periodo.setValue(0);
        meses.clear();
        dia.setValue(0);
        vcto.setValue(0);
    }
    if (dia.isNull())
        dia.setValue(0);
    if (vcto.isNull())
        vcto.setValue(0);
    if (!periodo.isNull() && periodo.asInteger() == 0) {
        meses.clear();
        dia.setValue(0);
        vcto.setValue(0);
    }
    if (periodo.isNull() || periodo.asInteger() != 4)
        meses.clear();
}

void TvEscDMTarefa::ValidarDado()
{
    TnDMClientDataSet::ValidarDado();
    TnClientDataSet& ds = cds();
    const TnField& periodo = ds.FieldByName("PERIODOTAREFA");
    const TnField& dia = ds.FieldByName("PERIODOTAREFADIA");
    const int p = periodo.isNull() ? -1 : periodo.asInteger();
    vEscChecarDiaPeriodo(p, dia, dia.caption());
    // The text is parsed first, so what counts is whether it yields at least one entry, not
    // whether it has characters.
    if (p == 4 && StrToStrArray(ds.FieldByName("PERIODOTAREFAMES").asString()).isEmpty())
        throw EnField(QStringLiteral("PERIODOTAREFAMES"), vEscSMesOcorrenciaNulo);
    const TnField& tipo = ds.FieldByName("TIPOTAREFA");
    // Concerns an existing task going from 2 to 1. TvEscDMTarefaEstab refuses tasks of type 1, so
    // a task already assigned to a branch can't become one; a single matching TAREFAESTAB row is
    // enough to stop it. A null old type skips the query.
    if (!tipo.isNull() && tipo.asInteger() == 1 && !tipo.oldValue().isNull() && tipo.oldValue().toInt() == 2) {
        const QVariant estab = PegarValorCampo(conexao(), QStringLiteral("TAREFAESTAB"), QStringLiteral("CODIGOESTAB"),
                                               QStringLiteral("CODIGOTAREFA = ") +
                                                   ValorParaSQL(conexao(), ds.FieldByName("CODIGOTAREFA").value(),
                                                                nTipoCampo::Inteiro));
        if (!estab.isNull())
            throw EnField(QStringLiteral("TIPOTAREFA"), vEscSAlteracaoTipoFiliais);
    }
}

void TvEscDMTarefa::nClientDataSetAfterOpen()
{
    TnDMClientDataSet::nClientDataSetAfterOpen();
    campo("CLASSIFTAREFA").ValidChars = QStringLiteral("0123456789.,");
    // The connection is set before activation and, in nClientDataSetAfterClose, removed after
    // deactivation, so these two handlers don't leave m_classif active without one.
    m_classif.setConexao(&conexao());
    m_classif.setActive(true);
}

void TvEscDMTarefa::nClientDataSetAfterClose()
{
    TnDMClientDataSet::nClientDataSetAfterClose();
    m_classif.setActive(false);
    m_classif.setConexao(nullptr);
}

void TvEscDMTarefa::nClientDataSetBeforePost()
{
    TnDMClientDataSet::nClientDataSetBeforePost();
    m_plano.antesGravar(cds());
}

void TvEscDMTarefa::nClientDataSetAfterPost()
{
    TnDMClientDataSet::nClientDataSetAfterPost();
    m_plano.depoisGravar(cds());
}

void TvEscDMTarefa::nClientDataSetBeforeDelete()
{
    TnDMClientDataSet::nClientDataSetBeforeDelete();
    // Called while the record still exists; depoisExcluir gets no dataset, as the deleted record
    // is no longer there to read.
    m_plano.antesExcluir(cds());
}

void TvEscDMTarefa::nClientDataSetAfterDelete()
{
    TnDMClientDataSet::nClientDataSetAfterDelete();
    m_plano.depoisExcluir();
}

void TvEscDMTarefa::nClientDataSetAfterRefresh()
{
    TnDMClientDataSet::nClientDataSetAfterRefresh();
    if (m_classif.Active())
        m_classif.Refresh();
}

// Replaces the callback for all instances. An empty one turns DetalheTarefa into a no-op.
void TvEscDMTarefa::setEditorCampos(EditorCampos editor)
{
    editorCampos() = std::move(editor);
}

void TvEscDMTarefa::DetalheTarefa()
{
    TnClientDataSet& ds = cds();
    // The type is tested again here, whether or not the action is enabled, so extra fields are
    // edited on type 2 alone.
    if (!ds.Active() || ds.FieldByName("TIPOTAREFA").asString() != QLatin1String("2") || !editorCampos())
        return;
    const TnpqPowerParam atual = TnpqPowerParam::FromObjectText(ds.FieldByName("CAMPOTAREFA").asString());
    TnpqFormCfgParam editor;
    editor.LoadFromParam(atual);
    // The editor works on a copy loaded from the stored text; unless it returns true, the record
    // stays untouched.
    if (editorCampos()(editor))
        GravarCamposExtras(editor);
}

void TvEscDMTarefa::GravarCamposExtras(const TnpqFormCfgParam& editor)
{
    TnpqPowerParam set;
    editor.SaveToParam(set);
    TnClientDataSet& ds = cds();
    ds.CheckEditing();
    // A set without fields is stored as an empty string, not as the text of an empty object, so
    // the column is blank when nothing is configured.
    ds.FieldByName("CAMPOTAREFA").setValue(set.GetCount() ? set.ObjectText() : QString());
}
