/*
 * Maintains the plan of office cost items, in which headings group analytic items by a masked
 * classification. Typed classifications are shaped by the mask from the system options, and the
 * item type decides whether value and department can be filled in. The classification object is
 * opened and closed along with the dataset. The plan object built over it is called before and
 * after each post and delete, so the inherited hook and the plan hook run as pairs around every
 * change.
 */
#include "vEscDMCustoEscrit_U.h"
#include "Wqconsts.h"
#include "nDMConexao.h"
#include "nExceptions.h"
#include "nIForm.h"
#include "nSQL.h"

namespace {
// Digits plus the two separators a mask may use; the one list serves both the editor and the
// field, so they accept the same characters.
const char* const kCaracteresClassif = "0123456789.,";
}

TvEscDMCustoEscrit::TvEscDMCustoEscrit(QObject* parent) : TnDMClientDataSet(parent)
{
    cds().CommandText = QStringLiteral(
        "Select t_t.CODIGOCUSTOESCRIT,t_t.TIPOCUSTOESCRIT,t_t.CLASSIFCUSTOESCRIT,t_t.DESCRCUSTOESCRIT,"
        "t_t.CODIGODPTOESCRIT,t_t.VALORCUSTO,t_t.CODIGOEMPRESA,t_t.CONTACTB from CUSTOESCRIT t_t "
        "ORDER BY t_t.CodigoCustoEscrit");
    CadCons = QStringLiteral("TvEscDCCustoEscrit");
    Relatorios = QStringList{QStringLiteral("vEscRRCustoEscrit")};
    DefAdic.Ordem = QStringLiteral("CodigoCustoEscrit");
    nMenuDef m;
    m.Category = QStringLiteral("01 Cadastros\\25 Custos e Produtividade");
    m.Caption = QStringLiteral("Custos Escritório");
    m.Index = 10;
    m.ImageIndex = 121;
    DefAdic.Menus.push_back(m);

    // Only names, rules and messages are set here; the connection is handed over when the dataset
    // opens. The column names must match those in the select above.
    m_classif.Classificacao = QStringLiteral("CLASSIFCUSTOESCRIT");
    m_classif.TipoConta = QStringLiteral("TIPOCUSTOESCRIT");
    m_classif.ChaveLocal = QStringLiteral("CODIGOCUSTOESCRIT");
    m_classif.NomeTabela = QStringLiteral("CUSTOESCRIT");
    m_classif.PrimeiroNivel1 = false;
    m_classif.PrimeiroNivelAnalitico = false;
    m_classif.MsgTituloExistente = QStringLiteral("Custo existente!");
    m_classif.MsgFaltaTituloNivelAnterior = QStringLiteral("Falta Custo título nivel anterior!");
    m_classif.MsgCom1NivelDevemSerTitulo = QStringLiteral("Custo c/ 1 nível devem ser Título!");
    m_classif.MsgFaltaTitulo = QStringLiteral("Falta Custo título!");
    m_classif.MsgNaoEncontrada = QStringLiteral("Custo não encontrada!");
    m_classif.MsgAnaliticaSinteticaIgual = QStringLiteral("Classificação já existe para conta título!");
    m_classif.MsgComSubordinadasNoPlano = QStringLiteral("Custo com subordinadas no plano!");
}

void TvEscDMCustoEscrit::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    TnField& codigo = campo("CODIGOCUSTOESCRIT");
    codigo.Required = true;
    codigo.MinValue = 1;
    // The upper limit of 9999 goes with the size of 4 digits set below; widen both together.
    codigo.MaxValue = 9999;
    codigo.Definicao.AutoIncrementar = true;
    // The dictionary's CODIGOCUSTOESCRIT looks items up; on the plan's own key only caption and size apply.
    codigo.DisplayLabel = QStringLiteral("Custo");
    codigo.Definicao.Tamanho = 4;

    TnField& tipo = campo("TIPOCUSTOESCRIT");
    tipo.Required = true;
    // A new item starts as analytic, so its value and department are open for input from the
    // start.
    tipo.DefaultExpression = QString::number(vEscCustoAnalitico);
    // The numbers after the equal signs are what gets stored and must agree with
    // vEscCustoSintetico (1) and vEscCustoAnalitico (2), which sintetico() compares against.
    tipo.Definicao.NomesValores = QStringList{QStringLiteral("Sintético=1"), QStringLiteral("Analítico=2")};
    tipo.Definicao.TipoControle = ntcComboBox;
    tipo.DisplayLabel = QStringLiteral("Tipo");
    tipo.Definicao.Hint = QStringLiteral("Informe o tipo do custo do escritório");
    // Switching the type has to reach ConfigurarCampo at once, as it enables or disables the
    // department and value editors.
    tipo.OnChange = [this](TnField& f) { ChecarConfigurarCampo(nSender(f)); };

    TnField& classif = campo("CLASSIFCUSTOESCRIT");
    classif.Required = true;
    classif.DisplayLabel = QStringLiteral("Classificação");
    classif.Definicao.Hint = QStringLiteral("Informe a classificação do custo");
    // Text entered in the field is brought into the mask's format before it is stored. Without a
    // configured mask, mascara() throws and the classification cannot be entered.
    classif.OnSetText = [this](TnField& f, const QString& texto) { f.setValue(FormatarClassificacao(mascara(), texto)); };

    TnField& descr = campo("DESCRCUSTOESCRIT");
    descr.Required = true;
    descr.DisplayLabel = QStringLiteral("Descrição");
    descr.Definicao.Hint = QStringLiteral("Informe a descrição do custo do escritório");

    TnField& dpto = campo("CODIGODPTOESCRIT");
    dpto.Definicao.Dicionario = QStringLiteral("CODIGODPTOESCRIT");
    dpto.Definicao.LinkKeyFields = QStringLiteral("CODIGODPTOESCRIT");

    TnField& valor = campo("VALORCUSTO");
    valor.Required = true;
    // The field is required, so the zero default lets an item without a usual value be saved
    // without typing one.
    valor.DefaultExpression = QStringLiteral("0");
    valor.DisplayLabel = QStringLiteral("Valor Custo");
    valor.Definicao.Hint = QStringLiteral("Informe o valor do custo");
    valor.DisplayFormat = QStringLiteral("#0.0000");
    valor.Definicao.Inteiros = 14;
    valor.Definicao.Decimais = 4;
    valor.Definicao.Tamanho = 15;

    TnField& empresa = campo("CODIGOEMPRESA");
    empresa.DisplayLabel = QStringLiteral("Empresa");
    empresa.Definicao.Hint = QStringLiteral("Informe o código da empresa");
    empresa.Definicao.Dicionario = QStringLiteral("CODIGOEMPRESA");
    empresa.Definicao.LinkKeyFields = QStringLiteral("CODIGOEMPRESA");

    TnField& conta = campo("CONTACTB");
    conta.DisplayLabel = QStringLiteral("Conta Contábil");
    conta.Definicao.Dicionario = QStringLiteral("CONTACTB");
}

// Looks the option up on each call instead of keeping it in a member, so callers need no step to
// renew it. A mask made only of blanks counts as not configured, and surrounding blanks are cut
// from the result.
QString TvEscDMCustoEscrit::mascara()
{
    const QVariant m = PegarValorCampo(conexao(), QStringLiteral("OPCAOSISTEMA"), QStringLiteral("MASCCLASSIFCUSTOESCRIT"));
    if (m.isNull() || m.toString().trimmed().isEmpty())
        throw EnError(vEscSCustoEscritSemMascara);
    return m.toString().trimmed();
}

QString TvEscDMCustoEscrit::ClassifCustoKeyUp(int key, const QString& texto)
{
    return nPlanoClassificado::teclaClassificacao(key, texto, mascara());
}

bool TvEscDMCustoEscrit::sintetico()
{
    const TnField& tipo = cds().FieldByName("TIPOCUSTOESCRIT");
    // A closed dataset or a row with no type yet answers false, so callers treat it like an
    // analytic item and leave its fields enabled.
    return cds().Active() && !tipo.isNull() && tipo.asInteger() == vEscCustoSintetico;
}

void TvEscDMCustoEscrit::DepoisConfigurar(nIForm* form)
{
    TnDMClientDataSet::DepoisConfigurar(form);
    // The inherited setup also runs without a form; only the wiring of the classification editor
    // below needs one.
    if (!form)
        return;
    // The form may have no control for this field, in which case there is nothing to wire.
    if (nIControl* c = form->EdFindFieldControl(QStringLiteral("CLASSIFCUSTOESCRIT"))) {
        c->setValidChars(QString::fromLatin1(kCaracteresClassif));
        // The mask's separators appear as the classification is typed ("101" shows "1.01").
        c->setKeyUpHandler([this](int key, const QString& texto) { return ClassifCustoKeyUp(key, texto); });
    }
}

void TvEscDMCustoEscrit::ConfigurarCampo(const nSender& sender)
{
    TnDMClientDataSet::ConfigurarCampo(sender);
    // Besides a change of type, a notification for the dataset as a whole must pass, so that the
    // editors match the row as well as the last change.
    if (!sender.isDataSetOr(QStringLiteral("TIPOCUSTOESCRIT")))
        return;
    // A heading carries neither value nor department.
    const bool analitico = !sintetico();
    EdEnabledField("CODIGODPTOESCRIT", analitico);
    EdEnabledField("VALORCUSTO", analitico);
}

void TvEscDMCustoEscrit::ConfigurarAutoValor(const nSender& sender)
{
    TnDMClientDataSet::ConfigurarAutoValor(sender);
    // The sender is not looked at, so the reset applies to a heading whichever field set off the
    // call. An analytic row is left as it is.
    if (!sintetico())
        return;
    // Zero instead of null, because VALORCUSTO is required and a cleared value would stop the
    // heading from being saved. The department is optional and can be cleared.
    cds().FieldByName("VALORCUSTO").setValue(0);
    cds().FieldByName("CODIGODPTOESCRIT").clear();
}

void TvEscDMCustoEscrit::nClientDataSetAfterOpen()
{
    TnDMClientDataSet::nClientDataSetAfterOpen();
    // Puts the limit on the field itself too, so it does not depend on a form having been
    // configured.
    campo("CLASSIFCUSTOESCRIT").ValidChars = QString::fromLatin1(kCaracteresClassif);
    // The connection has to be in place before activation, since the classification reads its
    // table through it. Closing undoes the two steps in reverse order.
    m_classif.setConexao(&conexao());
    m_classif.setActive(true);
}

void TvEscDMCustoEscrit::nClientDataSetAfterClose()
{
    TnDMClientDataSet::nClientDataSetAfterClose();
    // Deactivated while it still has its connection; only then is the connection taken away.
    m_classif.setActive(false);
    m_classif.setConexao(nullptr);
}

void TvEscDMCustoEscrit::nClientDataSetBeforePost()
{
    TnDMClientDataSet::nClientDataSetBeforePost();
    // Called while the row is still pending, after the inherited hook has had its turn with the
    // values. depoisGravar completes the pair once the post has gone through.
    m_plano.antesGravar(cds());
}

void TvEscDMCustoEscrit::nClientDataSetAfterPost()
{
    TnDMClientDataSet::nClientDataSetAfterPost();
    m_plano.depoisGravar(cds());
}

void TvEscDMCustoEscrit::nClientDataSetBeforeDelete()
{
    TnDMClientDataSet::nClientDataSetBeforeDelete();
    // The row can still be read here. After the delete it is gone, which is why depoisExcluir
    // receives no dataset and must rely on what was seen in this call.
    m_plano.antesExcluir(cds());
}

void TvEscDMCustoEscrit::nClientDataSetAfterDelete()
{
    TnDMClientDataSet::nClientDataSetAfterDelete();
    m_plano.depoisExcluir();
}

void TvEscDMCustoEscrit::nClientDataSetAfterRefresh()
{
    TnDMClientDataSet::nClientDataSetAfterRefresh();
    // A refresh makes sense only while the classification is open; it is then reloaded so that it
    // follows the rows just refreshed.
    if (m_classif.Active())
        m_classif.Refresh();
}
