/*
 * Runs the registration of metering configurations: the kinds of record to count, the options and
 * the payroll filters. The ticked kinds live in one field as codes joined by semicolons, which is
 * read into a set and written back in list order. DataModuleCreate defines the fields and the
 * cascade on delete. When a window is configured, AntesConfigurar adds the detail pages and
 * DepoisConfigurar installs the handlers behind the exclusive-pair rule. ValidarDado checks the
 * filters and, in a window, the pairs.
 */
#include "vEscDMCfgApontModulo_U.h"

#include "SuiteSubdivisoes.h"
#include "nDMConexao.h"
#include "nExceptions.h"
#include "nIForm.h"
#include "nRegistry.h"
#include "nSQL.h"

namespace {
const QString kSubdivisao = QStringLiteral("MODULOSUBDIVISAO");

// Reads a stored list into a set: "45; 46;;45" gives 45 and 46, since blanks and repeats drop out
// and empty text gives an empty set. The order is lost, so code that writes the field back
// rebuilds it from the item list.
QSet<QString> marcados(const QString& texto)
{
    QSet<QString> s;
    for (const QString& p : texto.split(';', Qt::SkipEmptyParts))
        if (!p.trimmed().isEmpty())
            s.insert(p.trimmed());
    return s;
}

// Yes/no column of one character edited through the yes/no dictionary.
void simNao(TnDMClientDataSet& dm, const char* nome, const char* caption, const char* hint)
{
    TnField& f = dm.campo(QString::fromLatin1(nome));
    f.Required = true;
    f.DisplayLabel = QString::fromUtf8(caption);
    f.Definicao.Hint = QString::fromUtf8(hint);
    f.Definicao.Dicionario = QStringLiteral("DICSIMNAO");
    f.DefaultExpression = QStringLiteral("0");
}

// A payroll code list: picked from the payroll module's consultation when it is installed, else typed in
// the interval syntax.
void listaFolha(TnDMClientDataSet& dm, const char* nome, const char* caption, const char* hint, const char* consulta)
{
    TnField& f = dm.campo(QString::fromLatin1(nome));
    f.DisplayLabel = QString::fromUtf8(caption);
    f.Definicao.Hint = QString::fromUtf8(hint);
    const QString c = QString::fromLatin1(consulta);
    // Tested while the fields are being set up, so registering the payroll consultation later has
    // no effect on a data module that already exists.
    if (nIsClassRegistered(c)) {
        f.Definicao.TipoControle = ntcMultiLink;
        f.Definicao.Consulta = c;
        f.Definicao.LinkLookupKeyFields = QString::fromLatin1(nome);
    }
}
} // namespace

// Appends two entries to def without looking for earlier ones, so call it once per object. The
// index and both flags given by the caller reach the first entry alone.
void vEscMenusCfgApont(nDefAdic& def, const QString& caption, int index, bool criarMenu, bool controlaDireito)
{
    nMenuDef proprio;
    proprio.Category = QStringLiteral("10 Configurações");
    proprio.Caption = caption;
    proprio.Index = index;
    proprio.CriarMenu = criarMenu;
    proprio.ControlaDireito = controlaDireito;
    proprio.Modulo = nModulos::vEsc;
    def.Menus.push_back(proprio);

    nMenuDef outro;
    outro.Category = QStringLiteral("10 Configurações\\40 Organizacional");
    outro.Caption = caption;
    outro.Index = 20;
    outro.CriarMenu = false;
    outro.ControlaDireito = false;
    outro.Modulo = vEscModuloOutroCfgApont;
    def.Menus.push_back(outro);
}

void vEscCamposCfgApontModulo(TnDMClientDataSet& dm)
{
    TnField& codigo = dm.campo(QStringLiteral("CODIGOCFGAPONT"));
    codigo.Required = true;
    codigo.Definicao.Dicionario = QStringLiteral("CODIGOCFGAPONT");
    codigo.Definicao.Tamanho = 9;

    TnField& descr = dm.campo(QStringLiteral("DESCRCFGAPONT"));
    descr.Required = true;
    descr.DisplayLabel = QStringLiteral("Descrição");
    descr.Definicao.Hint = QStringLiteral("Informe a descrição da configuração");
}

TvEscDMCfgApontModulo::TvEscDMCfgApontModulo(QObject* parent) : TnDMClientDataSet(parent)
{
    cds().CommandText = QStringLiteral(
        "Select t_t.CODIGOCFGAPONT,t_t.DESCRCFGAPONT,t_t.MODULOSUBDIVISAO,t_t.CONTARPARTDOBRADA,t_t.CONTARLCTOGER,"
        "t_t.CONSOLIDCONTACAIXA,t_t.CODIGOTIPOCALC,t_t.CODIGOTIPOCONTR,t_t.DETALHARESTAB from CFGAPONTMODULO t_t "
        "ORDER BY t_t.CodigoCfgApont");
    CadCons = QStringLiteral("TvEscDCCfgApontModulo");
    DefAdic.Ordem = QStringLiteral("CodigoCfgApont");
    DefAdic.Pacote = QStringLiteral("vEscPar");
    vEscMenusCfgApont(DefAdic, QStringLiteral("Configuração Apontamentos"), 1, true, true);
}

void TvEscDMCfgApontModulo::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    vEscCamposCfgApontModulo(*this);
    // Set here rather than in the shared field function, so that a consultation using that
    // function does not number codes.
    campo(QStringLiteral("CODIGOCFGAPONT")).Definicao.AutoIncrementar = true;

    TnField& sub = campo(kSubdivisao);
    sub.Required = true;
    sub.DisplayLabel = QStringLiteral("Módulo/Subdivisões");
    sub.Definicao.Hint = QStringLiteral("Informe quais os lançamentos de cada módulo que deseja contar");
    sub.Definicao.TipoControle = ntcCheckListBox;
    // Items are name=code; the code that rebuilds the stored list takes the part after the last
    // equals sign and follows this item order.
    for (const SuiteSubdivisao& s : suiteSubdivisoes())
        sub.Definicao.NomesValores << s.nome + '=' + QString::number(s.codigo);

    simNao(*this, "CONTARPARTDOBRADA", "Partida Dobrada Contabilidade Conta Dois",
           "Informe se partida dobrada da contabilidade conta dois");
    simNao(*this, "CONTARLCTOGER", "Contar Lançamentos Gerenciais", "Informe se deseja contar os lançamentos gerenciais");
    simNao(*this, "CONSOLIDCONTACAIXA", "Considerar Consolida Conta Caixa",
           "Informe se consolida conta caixa na geração dos apontamentos");
    // simNao picks no control type, so the combo box is chosen separately for this column.
    campo(QStringLiteral("CONSOLIDCONTACAIXA")).Definicao.TipoControle = ntcComboBox;
    simNao(*this, "DETALHARESTAB", "Detalhar Filial", "Informe se deseja detalhar os apontamentos por filial");

    listaFolha(*this, "CODIGOTIPOCALC", "Tipo Cálculo", "Informe o filtro do tipo de cálculo", "TnDCTipoCalculo");
    listaFolha(*this, "CODIGOTIPOCONTR", "Tipo Contrato", "Informe o filtro do tipo de contrato", "TnDCTipoContrato");

    // Deleting a configuration takes its date rules and services with it, in the same transaction.
    cds().AfterUpdateRecord = [this](TnClientDataSet&, nUpdateKind kind, const QVariantList& chave) {
        // An empty key has no first element to bind, so it is skipped along with inserts and
        // updates.
        if (kind != nUpdateKind::Delete || chave.isEmpty())
            return;
        for (const char* t : {"CFGAPONTMODULODATA", "CFGAPONTMODULODET"}) {
            nQuery q(conexao(), QStringLiteral("delete from %1 where CODIGOCFGAPONT = :pCodigoCfgApont").arg(QLatin1String(t)));
            // The key is the single column CODIGOCFGAPONT, so its first element is the
            // configuration code. The connection is asked for when the delete runs, so one
            // assigned after setup is the one used.
            q.bind(QStringLiteral("pCodigoCfgApont"), chave.first()).exec();
        }
    };
}

void TvEscDMCfgApontModulo::AntesConfigurar(nIForm* form)
{
    TnDMClientDataSet::AntesConfigurar(form);
    // The detail pages of the window: date rules first, then office services, both linked by the code.
    if (detalhes().empty()) {
        // The empty check above keeps a second configuration of the same object from adding both
        // pages again.
        AddInfoDetalhe(QStringLiteral("TvEscDMCfgApontModuloData"), QStringLiteral("CodigoCfgApont"),
                       QStringLiteral("CodigoCfgApont"));
        AddInfoDetalhe(QStringLiteral("TvEscDMCfgApontModuloDet"), QStringLiteral("CodigoCfgApont"),
                       QStringLiteral("CodigoCfgApont"));
    }
}

void TvEscDMCfgApontModulo::DepoisConfigurar(nIForm* form)
{
    TnDMClientDataSet::DepoisConfigurar(form);
    if (!form)
        return;
    TnField& sub = cds().FieldByName(kSubdivisao);
    // Tall enough to show every item. (The panel holding it grows with it: the window lays its controls
    // out, so a separate panel height has no meaning here.)
    if (nIControl* c = form->EdFindFieldControl(sub.FieldName()))
        c->setListHeight(int(sub.Definicao.NomesValores.size()));
    // The click handler: the one installed before runs first, then the exclusive-pair rule.
    auto anterior = sub.OnChange;
    auto validarAnterior = sub.OnValidate;
    // Shared by the two handlers below, so the set stays alive after this method returns and lasts
    // as long as they do.
    auto antes = std::make_shared<QSet<QString>>();
    // Records the ticks held before the change, because OnChange sees the new value alone. Any
    // validator already installed runs first; if it throws, the recorded set stays as it was.
    sub.OnValidate = [validarAnterior, antes](TnField& f, const QVariant& novo) {
        if (validarAnterior)
            validarAnterior(f, novo);
        *antes = marcados(f.value().toString());
    };
    sub.OnChange = [this, anterior, antes](TnField& f) {
        if (anterior)
            anterior(f);
        regraExclusivos(*antes, f);
    };
}

// Compares the ticks before and after a change and drops the partner of the item just ticked. With
// 45 and 60 stored, ticking 46 gives novos = {46} and outro = 45, so 46 and 60 remain. Unticking
// gives no new item and returns early.
void TvEscDMCfgApontModulo::regraExclusivos(const QSet<QString>& antes, TnField& f)
{
    // The setValue below can raise OnChange again; this flag stops the rule from entering itself.
    if (m_aplicandoRegra)
        return;
    QSet<QString> agora = marcados(f.value().toString());
    // Taken as a copy before anything is written, because antes refers to the shared set, which a
    // nested validation may overwrite.
    const QSet<QString> novos = agora - antes;
    // A click ticks one item; several ticked at once are not a click.
    if (novos.size() != 1)
        return;
    const int clicado = novos.values().first().toInt();
    for (const auto& par : vEscParesExclusivos) {
        // Zero means that the clicked code is not in this pair; it can serve as the marker because
        // no pair contains 0.
        const int outro = clicado == par[0] ? par[1] : clicado == par[1] ? par[0] : 0;
        if (outro && agora.remove(QString::number(outro))) {
            QStringList ordem;
            for (const QString& nv : f.Definicao.NomesValores) {
                // Taking the last section keeps the code right even if the name holds an equals
                // sign: "A=B=45" gives 45.
                const QString v = nv.section('=', -1);
                if (agora.contains(v))
                    ordem << v;
            }
            m_aplicandoRegra = true;
            try {
                // With no listed item left the field becomes null instead of an empty text.
                f.setValue(ordem.isEmpty() ? QVariant() : QVariant(ordem.join(';')));
            } catch (...) {
                // Without this reset a failed write would leave the rule switched off for the rest
                // of the object's life.
                m_aplicandoRegra = false;
                throw;
            }
            m_aplicandoRegra = false;
        }
    }
}

// Changes one tick and writes the whole list back in item order; a code that is not among the
// items is lost in the rebuild. Unticking the partner is not done here: it comes from the OnChange
// handler, which DepoisConfigurar installs when there is a form.
void TvEscDMCfgApontModulo::MarcarSubdivisao(int codigo, bool marcado)
{
    TnField& f = cds().FieldByName(kSubdivisao);
    QSet<QString> s = marcados(f.value().toString());
    if (marcado)
        s.insert(QString::number(codigo));
    else
        s.remove(QString::number(codigo));
    QStringList ordem;
    for (const QString& nv : f.Definicao.NomesValores) {
        const QString v = nv.section('=', -1);
        if (s.contains(v))
            ordem << v;
    }
    // The dataset must be in an editing state before the field is written.
    cds().CheckEditing();
    f.setText(ordem.join(';'));
}

void TvEscDMCfgApontModulo::ValidarDado()
{
    TnDMClientDataSet::ValidarDado();
    // Payroll filters in the interval syntax.
    for (const char* nome : {"CODIGOTIPOCALC", "CODIGOTIPOCONTR"}) {
        TnField& f = cds().FieldByName(QString::fromLatin1(nome));
        try {
            ParseInterval(f.asString(), nTipoCampo::Inteiro, f.caption());
        } catch (const EnParam& e) {
            // Rethrown as a field error, so that the message is tied to the filter that failed to
            // parse.
            throw EnField(f.FieldName(), e.message());
        }
    }
    // Exclusive pairs, checked when the record is edited in the window.
    if (!form() || !form()->EdFindFieldControl(kSubdivisao))
        return;
    // The click rule ignores changes that add several ticks at once, so 45 and 46 arriving
    // together get past it and are caught here.
    const QSet<QString> s = marcados(cds().FieldByName(kSubdivisao).asString());
    struct Par {
        int a, b;
        const char* mensagem;
    };
    // These must stay the same pairs as vEscParesExclusivos. The order inside a pair does not
    // matter, as both codes are tested.
    const Par pares[] = {
        {46, 45, "Detalhamento de Produtos (por NF) e (por item) são exclusivos, selecione uma das opções."},
        {60, 61, "Ativos e Processados são exclusivos, selecione uma das opções."},
        {120, 121, "Protocolo e Protocolo Itens são exclusivos, selecione uma das opções."},
    };
    // The first pair found ends the check, so a record with two conflicts reports them one at a
    // time.
    for (const Par& p : pares)
        if (s.contains(QString::number(p.a)) && s.contains(QString::number(p.b)))
            throw EnField(kSubdivisao, QString::fromUtf8(p.mensagem));
}
