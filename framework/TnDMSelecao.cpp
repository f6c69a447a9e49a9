/*
 * Holds the in-memory side of the period selection dialog and the selection module that drives it.
 * ShowSelecionar copies the named parameters into a TnSelecaoForm and hands it to the installed
 * dialog; Fechar then asks the module whether it may close and turns the control texts into
 * parameter values, and Atualizar copies those back into the module. The callbacks installed by
 * windows and libraries share one static struct, and while one is empty its step is skipped or a
 * default is used. A selection puts itself in force when constructed and withdraws when destroyed.
 */
#include "TnDMSelecao.h"
#include "nAplicacao.h"
#include "nExceptions.h"
#include "nIForm.h"

#include <QMap>

// One control of the selection dialog kept in memory: its text and state.
class nSelecaoControl : public nIControlBase {
public:
    nSelecaoControl(TnSelecaoForm& form, int index) : m_form(form), m_index(index) {}
    void setEnabled(bool on) override { m_enabled = on; }
    void setVisible(bool on) override { m_visible = on; }
    void setReadOnly(bool on) override { m_readOnly = on; }
    void setFocus() override
    {
        // Focus is just an index in the form, so a refused request leaves the previous control
        // focused.
        if (canFocus())
            m_form.m_foco = m_index;
    }
    bool canFocus() const override { return m_podeFocar && m_enabled && m_visible; }
    QString text() const override { return m_text; }
    void setText(const QString& text) override { m_text = text; }
    void setPodeFocar(bool on) { m_podeFocar = on; }

private:
    TnSelecaoForm& m_form;
    int m_index;
    QString m_text;
    bool m_enabled = true;
    bool m_visible = true;
    bool m_readOnly = false;
    bool m_podeFocar = true;
};

// ---------------------------------------------------------------- TnSelecaoForm

TnSelecaoForm::TnSelecaoForm(TnDMSelecao& selecao, const QStringList& nomes) : m_selecao(&selecao)
{
    m_params.setName(QStringLiteral("nSelecaoForm"));
    for (const QString& n : nomes) {
        // Unknown names and repeated aliases are skipped, so the dialog can have fewer controls
        // than names asked for. A parameter and its control are added together, which keeps their
        // indexes equal; Control(alias) and Fechar depend on that.
        const TnpqParamItem* p = selecao.nSelecao().FindParam(n.trimmed());
        if (!p || m_params.HasParam(p->Alias()))
            continue;
        m_params.AddParam(*p);
        auto c = std::make_unique<nSelecaoControl>(*this, int(m_controles.size()));
        c->setText(p->GetAsString());
        m_controles.push_back(std::move(c));
    }
}

TnSelecaoForm::~TnSelecaoForm() = default;

int TnSelecaoForm::ControlCount() const
{
    return int(m_controles.size());
}

nIControlBase* TnSelecaoForm::Control(int index) const
{
    return index >= 0 && index < ControlCount() ? m_controles[index].get() : nullptr;
}

nIControlBase* TnSelecaoForm::Control(const QString& alias) const
{
    return Control(m_params.IndexOf(alias));
}

QString TnSelecaoForm::Texto(int index) const
{
    const nIControlBase* c = Control(index);
    return c ? c->text() : QString();
}

void TnSelecaoForm::SetTexto(int index, const QString& text)
{
    if (nIControlBase* c = Control(index))
        c->setText(text);
    else
        throw EnError(QStringLiteral("Controle %1 não existe no diálogo de seleção").arg(index));
}

void TnSelecaoForm::SetTexto(const QString& alias, const QString& text)
{
    const int i = m_params.IndexOf(alias);
    if (i < 0)
        throw EnError(QStringLiteral("Parâmetro %1 não existe no diálogo de seleção").arg(alias));
    SetTexto(i, text);
}

void TnSelecaoForm::SetPodeFocar(int index, bool on)
{
    // The cast holds because the constructor puts nothing but nSelecaoControl objects in the list.
    if (index >= 0 && index < ControlCount())
        static_cast<nSelecaoControl*>(m_controles[index].get())->setPodeFocar(on);
}

bool TnSelecaoForm::Fechar(bool ok)
{
    // Stored before the query so that FormCloseQuery can tell OK from cancel through
    // ModalResultOk().
    m_ok = ok;
    bool canClose = true;
    m_selecao->FormCloseQuery(*this, canClose);
    if (!canClose)
        return false;
    if (ok) {
        // Controls -> parameters; all or nothing, so a refused text leaves the parameters as they were.
        TnpqPowerParam novos(m_params);
        for (int i = 0; i < ControlCount(); ++i) {
            TnpqParamItem& p = novos.GetParams(i);
            try {
                p.SetAsString(Texto(i));
            } catch (const EnParam&) {
                // Puts the focus on the control whose text was refused, if it can take it, before
                // the error goes on to the caller.
                if (nIControlBase* c = Control(i))
                    c->setFocus();
                throw;
            }
        }
        m_params.AssignValues(novos);
    }
    // Reached only when nothing refused the closing. After a veto or an exception m_ok may be
    // true, but Confirmado() stays false because this flag is not set.
    m_fechado = true;
    return true;
}

// ---------------------------------------------------------------- application hooks

namespace {
// What the windows and the libraries install.
struct Ganchos {
    nSelecaoDialogo dialogo;
    nAtualizarSelecaoHandler atualizar;
    nMainWindowRefresh refresh;
    nDMSelecaoFactory factory;
};
Ganchos& ganchos()
{
    // Built on first use, so a library can install its hook during static initialization, whatever
    // the order.
    static Ganchos g;
    return g;
}
nSelecaoDialogo& dialogo() { return ganchos().dialogo; }
nAtualizarSelecaoHandler& atualizarHandler() { return ganchos().atualizar; }
nMainWindowRefresh& mainRefresh() { return ganchos().refresh; }
nDMSelecaoFactory& selecaoFactory() { return ganchos().factory; }
} // namespace

void nSetSelecaoDialogo(nSelecaoDialogo d)
{
    dialogo() = std::move(d);
}

const nSelecaoDialogo& nSelecaoDialogoAtual()
{
    return dialogo();
}

void nSetAtualizarSelecaoHandler(nAtualizarSelecaoHandler handler)
{
    atualizarHandler() = std::move(handler);
}

void nSetMainWindowRefresh(nMainWindowRefresh refresh)
{
    mainRefresh() = std::move(refresh);
}

bool nTemMainWindow()
{
    return bool(mainRefresh());
}

void nMainWindowConfigurarVisualMenu()
{
    if (mainRefresh())
        mainRefresh()();
}

void nSetDMSelecaoClass(nDMSelecaoFactory factory)
{
    selecaoFactory() = std::move(factory);
}

bool nTemDMSelecaoClass()
{
    return bool(selecaoFactory());
}

nDMPtr<TnDMSelecao> nCriarDMSelecao()
{
    nDMPtr<TnDMSelecao> s(selecaoFactory() ? selecaoFactory()() : new TnDMSelecao());
    // The constructor already made this object nSelecaoAtual(), so code run by Criar finds it
    // there; nAplicacao learns of it only once Criar has finished.
    s->Criar();
    nAplicacao::instance().setSelecao(s.get());
    nSetSelecaoAtual(s.get());
    return s;
}

// ---------------------------------------------------------------- TnDMSelecao

TnDMSelecao::TnDMSelecao(QObject* parent) : TnDataModule(parent)
{
    nSetSelecaoAtual(this);
}

TnDMSelecao::~TnDMSelecao()
{
    // Each pointer is cleared only if it still refers to this object, so destroying an old
    // selection does not remove a newer one.
    if (nSelecaoAtual() == this)
        nSetSelecaoAtual(nullptr);
    if (nAplicacao::instance().selecao() == this)
        nAplicacao::instance().setSelecao(nullptr);
}

QVariant TnDMSelecao::valorParametro(const QString& name) const
{
    const TnpqParamItem* p = m_selecao.FindParam(name);
    if (!p || p->IsNull())
        return {};
    return p->Value();
}

int TnDMSelecao::QuantidadeDeParametrosMostrar() const
{
    return m_selecao.GetCount();
}

bool TnDMSelecao::ShowSelecionar(const QStringList& nomes)
{
    TnSelecaoForm form(*this, nomes);
    if (dialogo())
        dialogo()(form);
    // With no dialog installed nobody calls Fechar, so the form counts as not confirmed and
    // nothing is applied.
    if (!form.Confirmado())
        return false;
    Atualizar(form, nomes.join(QLatin1Char(';')));
    DepoisConfirmacao(form);
    return true;
}

bool TnDMSelecao::Atualizar(TnSelecaoForm& form, const QString& nomes)
{
    if (nomes.trimmed().isEmpty())
        return false;
    const QStringList lista = nomes.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& n : lista) {
        const TnpqParamItem* dlg = form.Params().FindParam(n.trimmed());
        TnpqParamItem* mine = m_selecao.FindParam(n.trimmed());
        // A name missing from the form or from the selection is passed over, yet the refresh
        // handler below still receives the whole list.
        if (dlg && mine)
            mine->SetValue(dlg->Value());
    }
    if (atualizarHandler())
        atualizarHandler()(lista);
    return true;
}

void TnDMSelecao::CarregarDataPeridoAtivo(const QString& data)
{
    // A temporary date parameter does the parsing, so the stored date and the global text come
    // from the same value and cannot disagree.
    TnpqParamItem leitor(QStringLiteral("DataPeriodoAtivo"), nParType::Date);
    try {
        leitor.SetAsString(data);
    } catch (const EnParam&) {
        leitor.Clear();
    }
    m_dataPeriodoAtivo = leitor.GetAsDate();
    nAplicacao::instance().setGlobal(QStringLiteral("gDataPeriodoAtivo"), leitor.GetAsString());
}
