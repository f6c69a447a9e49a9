/*
 * Maintains task movements, one per company, branch, task and date. A change of task looks up the
 * task's extra-field definitions in TAREFA and hands them to the editor of VALORMOVIM, while
 * DepoisConfigurar does the same for the record already current when the form is set up.
 * ConfigurarAutoValor stamps date, user and origin, and the stamp feeds the last-change text in a
 * status panel. The form may be absent, so the methods that use it test it first.
 */
#include "vEscDMTarefaMovim_U.h"
#include "nDMConexao.h"
#include "nIForm.h"
#include "nSQL.h"

namespace {
// Names the status panel; the same name must be used to add it and to set its text.
const char* const kPainelUltimaAlteracao = "pnlUltimaAlteracao";
}

TvEscDMTarefaMovim::TvEscDMTarefaMovim(QObject* parent) : TnDMClientDataSet(parent)
{
    cds().CommandText = QStringLiteral(
        "Select t_t.CODIGOEMPRESA,t_t.CODIGOESTAB,t_t.CODIGOTAREFA,t_t.DATATAREFA,t_t.SITUACTAREFA,t_t.VALORMOVIM,"
        "t_t.OBSERVMOVIM,t_t.CODIGOUSUARIORESP,t_t.DATAMOVIM,t_t.CODIGOUSUARIO,t_t.ORIGEMDADO from TAREFAMOVIM t_t "
        "ORDER BY t_t.CODIGOEMPRESA,t_t.CODIGOESTAB,t_t.CODIGOTAREFA,t_t.DATATAREFA");
    CadCons = QStringLiteral("TvEscDCTarefaMovim");
    Relatorios = QStringList{QStringLiteral("vEscRRTarefaMovimResumo"),
                             QStringLiteral("vEscRRTarefaMovimAnalporTrf"),
                             QStringLiteral("vEscRRTarefaMovimAnalporEmp"),
                             QStringLiteral("vEscRRTarefaMovimResumoporUsuario"),
                             QStringLiteral("vEscRRTarefaMovimAnalporEmpUsuario"),
                             QStringLiteral("vEscRRTarefaMovimAnalporTrfUsuario"),
                             QStringLiteral("vEscRRDemonstrativoTrfDiversa"),
                             QStringLiteral("vEscRRDemonstrativoEmpresaPorTrf")};
    DefAdic.Ordem = QStringLiteral("CODIGOEMPRESA, CODIGOESTAB, CODIGOTAREFA, DATATAREFA");
    nMenuDef m;
    m.Category = QStringLiteral("02 Movimentos\\05 Tarefas");
    m.Caption = QStringLiteral("Movimento de Tarefas");
    m.Index = 10;
    m.ShortCutStr = QStringLiteral("Shift+Ctrl+M");
    m.ImageIndex = 169;
    m.Separador = true;
    DefAdic.Menus.push_back(m);
}

void TvEscDMTarefaMovim::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    TnField& empresa = campo("CODIGOEMPRESA");
    empresa.Required = true;
    empresa.Definicao.Dicionario = QStringLiteral("CODIGOEMPRESA");
    empresa.Definicao.LinkKeyFields = QStringLiteral("CODIGOEMPRESA");
    TnField& estab = campo("CODIGOESTAB");
    estab.Required = true;
    estab.Definicao.Dicionario = QStringLiteral("CODIGOESTAB");
    estab.Definicao.LinkKeyFields = QStringLiteral("CODIGOEMPRESA;CODIGOESTAB");
    TnField& tarefa = campo("CODIGOTAREFA");
    tarefa.Required = true;
    tarefa.Definicao.Dicionario = QStringLiteral("CODIGOTAREFA");
    // Importing skips the lookup in TAREFA, which would otherwise run for each task set.
    tarefa.OnChange = [this](TnField& f) {
        if (importando() || f.isNull())
            return;
        const QString def = definicoesTarefaAtual();
        if (!def.isEmpty())
            carregarDefinicoes(def);
    };

    TnField& data = campo("DATATAREFA");
    data.Required = true;
    data.DisplayLabel = QStringLiteral("Data Tarefa");
    data.Definicao.Hint = QStringLiteral("Informe a data da tarefa");

    TnField& situac = campo("SITUACTAREFA");
    situac.Required = true;
    // A new movement starts as 0, which NomesValores shows as Não, so the required field has a
    // value from the start.
    situac.DefaultExpression = QStringLiteral("0");
    situac.Definicao.NomesValores = QStringList{QStringLiteral("Não=0"), QStringLiteral("Sim=1")};
    situac.Definicao.TipoControle = ntcComboBox;
    situac.DisplayLabel = QStringLiteral("Situação");
    situac.Definicao.Hint = QStringLiteral("Informe a situação da tarefa quanto sua conclusão");

    TnField& valor = campo("VALORMOVIM");
    valor.Definicao.TipoControle = ntcPowerParam;
    valor.DisplayLabel = QStringLiteral("Movimento");
    valor.Definicao.Hint = QStringLiteral("Informe o valor do movimento");

    TnField& observ = campo("OBSERVMOVIM");
    observ.DisplayLabel = QStringLiteral("Observação");
    observ.Definicao.Hint = QStringLiteral("Informe a observação do movimento");

    TnField& resp = campo("CODIGOUSUARIORESP");
    resp.DisplayLabel = QStringLiteral("Usuário Responsável");
    resp.Definicao.Dicionario = QStringLiteral("CODIGOUSUARIO");
    resp.Definicao.LinkKeyFields = QStringLiteral("CODIGOUSUARIORESP");
    resp.Definicao.LinkLookupKeyFields = QStringLiteral("CODIGOUSUARIO");

    TnField& dataMovim = campo("DATAMOVIM");
    // Required although hidden and read-only: the user can't enter it, ConfigurarAutoValor
    // supplies it. CODIGOUSUARIO works the same way.
    dataMovim.Required = true;
    dataMovim.Visible = false;
    dataMovim.ReadOnly = true;
    dataMovim.DisplayLabel = QStringLiteral("Data Movimento");

    TnField& usuario = campo("CODIGOUSUARIO");
    usuario.Required = true;
    usuario.Visible = false;
    usuario.ReadOnly = true;
    usuario.Definicao.Dicionario = QStringLiteral("CODIGOUSUARIO");

    TnField& origem = campo("ORIGEMDADO");
    origem.Required = true;
    origem.ReadOnly = true;
    // ConfigurarAutoValor writes 2 or 3 here; 1 is shown by name but not written by this class.
    origem.Definicao.NomesValores =
        QStringList{QStringLiteral("Calculado=1"), QStringLiteral("Digitado=2"), QStringLiteral("Importado=3")};
    origem.DisplayLabel = QStringLiteral("Origem Dado");
    origem.Definicao.Hint = QStringLiteral("Origem do dado");
}

// Returns an empty text for a closed dataset or a null task, and toString turns a null lookup
// result into an empty text too, so callers can test isEmpty alone.
QString TvEscDMTarefaMovim::definicoesTarefaAtual()
{
    if (!cds().Active())
        return {};
    const TnField& tarefa = cds().FieldByName("CODIGOTAREFA");
    if (tarefa.isNull())
        return {};
    return PegarValorCampo(conexao(), QStringLiteral("TAREFA"), QStringLiteral("CAMPOTAREFA"),
                           QStringLiteral("CODIGOTAREFA = ") + ValorParaSQL(conexao(), tarefa.value(), nTipoCampo::Inteiro))
        .toString();
}

void TvEscDMTarefaMovim::carregarDefinicoes(const QString& definicoes)
{
    // Stored before the form is tested, so definicoesMovimento is up to date even without a form
    // or without a VALORMOVIM control.
    m_definicoes = definicoes;
    if (form())
        if (nIControl* c = form()->EdFindFieldControl(QStringLiteral("VALORMOVIM")))
            c->setDefinicoesParametros(definicoes);
}

QString TvEscDMTarefaMovim::textoUltimaAlteracao()
{
    if (!cds().Active() || cds().IsEmpty())
        return {};
    const TnField& usuario = cds().FieldByName("CODIGOUSUARIO");
    const TnField& data = cds().FieldByName("DATAMOVIM");
    // With one of the two present the text is still built: a date without a user gives an empty
    // name followed by the date.
    if (usuario.isNull() && data.isNull())
        return {};
    QString nome;
    if (!usuario.isNull())
        nome = PegarValorCampo(conexao(), QStringLiteral("USUARIO"), QStringLiteral("NOMEUSUARIO"),
                               QStringLiteral("CODIGOUSUARIO = ") + ValorParaSQL(conexao(), usuario.value(), nTipoCampo::Inteiro))
                   .toString();
    // A user whose name can't be found is shown by code, so user 17 without a name appears as 17.
    if (nome.isEmpty() && !usuario.isNull())
        nome = usuario.asString();
    QString texto = QStringLiteral("Última alteração: ") + nome;
    // In the format MM is the month and mm the minute, so 5 March 2024 at 14:07 becomes 05/03/2024
    // 14:07.
    if (!data.isNull())
        texto += QStringLiteral(" em ") + data.asDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
    return texto;
}

void TvEscDMTarefaMovim::mostrarUltimaAlteracao()
{
    // Returning here also spares an import the name lookup in USUARIO.
    if (!form() || importando())
        return;
    form()->SetStatusText(QString::fromLatin1(kPainelUltimaAlteracao), textoUltimaAlteracao());
}

void TvEscDMTarefaMovim::DepoisConfigurar(nIForm* form)
{
    TnDMClientDataSet::DepoisConfigurar(form);
    if (!form)
        return;
    // The control gets a callback rather than a text, so a call returns the definitions of
    // whatever record is current then. The callback holds this, so the data module must live as
    // long as the control may call it.
    if (nIControl* c = form->EdFindFieldControl(QStringLiteral("VALORMOVIM")))
        c->setFonteDefinicoes([this] { return definicoesTarefaAtual(); });
    const QString def = definicoesTarefaAtual();
    if (!def.isEmpty())
        carregarDefinicoes(def);
    // The panel is added first because mostrarUltimaAlteracao writes to it by name.
    form->AddStatusPanel(QString::fromLatin1(kPainelUltimaAlteracao), 300);
    mostrarUltimaAlteracao();
}

void TvEscDMTarefaMovim::ConfigurarCampo(const nSender& sender)
{
    TnDMClientDataSet::ConfigurarCampo(sender);
    mostrarUltimaAlteracao();
    const nDataSetState st = cds().State();
    if (st == nDataSetState::Edit || st == nDataSetState::Insert) {
        const int usuario = conexao().CodigoUsuario();
        for (const char* nome : {"CODIGOUSUARIO", "CODIGOUSUARIORESP"}) {
            TnField& f = cds().FieldByName(QLatin1String(nome));
            // A field that already holds the connected user's code isn't written again.
            if (f.isNull() || f.asInteger() != usuario)
                f.setValue(usuario);
        }
    }
}

void TvEscDMTarefaMovim::ConfigurarAutoValor(const nSender& sender)
{
    TnDMClientDataSet::ConfigurarAutoValor(sender);
    TnClientDataSet& ds = cds();
    // An existing record gets a new stamp once something in it has changed; a new record gets one
    // regardless.
    if (ds.State() == nDataSetState::Insert || ds.Modified()) {
        ds.FieldByName("DATAMOVIM").setValue(QDateTime::currentDateTime());
        ds.FieldByName("CODIGOUSUARIO").setValue(conexao().CodigoUsuario());
    }
    // An import marks the record 3 (Importado), anything else 2 (Digitado).
    ds.FieldByName("ORIGEMDADO").setValue(importando() ? 3 : 2);
}

// Adds nothing to the base check.
void TvEscDMTarefaMovim::ValidarDado()
{
    TnDMClientDataSet::ValidarDado();
}
