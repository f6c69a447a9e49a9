/*
 * Builds one control per parameter and carries values between the two. DisplayParamsMake creates
 * the controls in position order, DisplayParamsLoad copies parameters to the screen, and
 * SalvarControle copies one control back. A change signalled by a control goes through alterado,
 * which saves it, announces it and reloads the whole panel, so one parameter can affect how others
 * look. The m_carregando flag keeps that reload from being taken for user input.
 */
#include "nPainelParametros.h"
#include "TnpqPowerParam.h"
#include "nCampos.h"
#include "nExceptions.h"
#include "nQtControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QTextBrowser>

namespace {
// Both maps use this key, so lookups by alias ignore case and outer spaces.
QString chave(const QString& a)
{
    return a.trimmed().toUpper();
}
} // namespace

nPainelParametros::nPainelParametros(TnpqPowerParam& params, QWidget* parent)
    : QWidget(parent), m_params(params), m_enter(new nEnterComoTab(this))
{
    setObjectName(QStringLiteral("nPainelParametros"));
    // m_enter has to exist by now, because criarControle installs it on the controls it makes.
    DisplayParamsMake();
}

// A parameter's label: its caption; a parameter without one shows no label (never its alias).
QString nPainelParametros::rotuloDe(const TnpqParamItem& item)
{
    // A caption made only of spaces counts as none, so no lone colon appears; "Nome" becomes
    // "Nome:".
    const QString c = item.Caption().trimmed();
    return c.isEmpty() ? QString() : item.Caption() + QLatin1Char(':');
}

void nPainelParametros::DisplayParamsMake()
{
    // Rebuilding starts from nothing. The old layout must be deleted as well, since a widget
    // accepts only one and would refuse the new form.
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        delete w;
    delete m_form;
    m_controles.clear();
    m_rotulos.clear();
    m_ordem.clear();
    m_form = new QFormLayout(this);
    m_form->setContentsMargins(4, 4, 4, 4);
    m_form->setLabelAlignment(Qt::AlignRight | Qt::AlignTop);
    m_form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    for (TnpqParamItem* item : m_params.ByPosition()) {
        // Parameters without a control never enter m_ordem, so loading and saving pass them by.
        if (item->CtrlType() == nCtrlType::None)
            continue;
        QWidget* w = criarControle(*item);
        w->setObjectName(item->Alias());
        w->setToolTip(item->Hint());
        w->setStatusTip(item->Hint());
        QLabel* l = nullptr;
        // A check box shows its caption itself, so its row has an empty label text. The label
        // found for it may be null, and code using it has to test for that.
        if (item->CtrlType() == nCtrlType::CheckBox) {
            m_form->addRow(QString(), w);
            l = qobject_cast<QLabel*>(m_form->labelForField(w));
        } else {
            l = new QLabel(rotuloDe(*item), this);
            l->setBuddy(w);
            m_form->addRow(l, w);
        }
        const QString k = chave(item->Alias());
        m_controles.insert(k, w);
        m_rotulos.insert(k, l);
        // The hashes have no order, so this list keeps the on-screen sequence for loading and
        // saving.
        m_ordem << item->Alias();
        if (onControleCriado)
            onControleCriado(item->Alias(), w, l);
    }
    DisplayParamsLoad();
}

QWidget* nPainelParametros::criarControle(TnpqParamItem& item)
{
    const QString alias = item.Alias();
    // The handlers hold the alias, not the item, and look the parameter up again when something
    // changes.
    auto avisar = [this, alias] { alterado(alias); };
    nCtrlType ct = item.CtrlType();
    // A plain edit of a date type is promoted to a date control: MonthYear gets the month control,
    // Date and DateTime the date one. Other control types are left as declared.
    if (ct == nCtrlType::Edit && (item.ParType() == nParType::Date || item.ParType() == nParType::MonthYear
                                  || item.ParType() == nParType::DateTime))
        ct = item.ParType() == nParType::MonthYear ? nCtrlType::MonthYear : nCtrlType::Date;
    switch (ct) {
    case nCtrlType::Combo: {
        auto* c = new QComboBox(this);
        for (const auto& [nome, valor] : item.NameValuePairs())
            c->addItem(nome, valor);
        // At least 8 lines; a list of 12 opens with all 12 visible instead of scrolling.
        c->setMaxVisibleItems(qMax(8, c->count()));
        connect(c, &QComboBox::currentIndexChanged, this, avisar);
        c->installEventFilter(m_enter);
        return c;
    }
    case nCtrlType::CheckList: {
        auto* c = new nCheckList(item.NameValuePairs(), this);
        connect(c, &nCampoComposto::alterado, this, avisar);
        return c;
    }
    case nCtrlType::Radio: {
        auto* c = new nRadioGroup(item.NameValuePairs(), this);
        connect(c, &nCampoComposto::alterado, this, avisar);
        return c;
    }
    case nCtrlType::Date:
    case nCtrlType::MonthYear: {
        // The month control always edits month and year. A date control follows the parameter
        // type, so DateTime adds the time and a MonthYear parameter still gets month and year.
        const nDataEdit::Formato f = ct == nCtrlType::MonthYear ? nDataEdit::MesAno
            : item.ParType() == nParType::DateTime             ? nDataEdit::DataHora
            : item.ParType() == nParType::MonthYear            ? nDataEdit::MesAno
                                                               : nDataEdit::Data;
        auto* c = new nDataEdit(f, this);
        c->edit()->installEventFilter(m_enter);
        connect(c, &nCampoComposto::alterado, this, avisar);
        return c;
    }
    case nCtrlType::Memo: {
        auto* c = new QPlainTextEdit(this);
        c->setTabChangesFocus(true);
        c->setMaximumHeight(80);
        c->installEventFilter(m_enter);
        return c;
    }
    case nCtrlType::Consult: {
        auto* c = new nLookupEdit(this);
        c->edit()->installEventFilter(m_enter);
        connect(c, &nCampoComposto::alterado, this, avisar);
        connect(c, &nLookupEdit::buscar, this, [this, alias, c] {
            TnpqParamItem* it = m_params.FindParam(alias);
            if (!it || !onConsultar)
                return;
            const QString escolhido = onConsultar(*it);
            // An empty answer means nothing was chosen and leaves the field as it was. A choice is
            // saved and announced by the direct call to alterado.
            if (!escolhido.isEmpty()) {
                c->setText(escolhido);
                alterado(alias);
            }
        });
        return c;
    }
    case nCtrlType::CheckBox: {
        auto* c = new QCheckBox(item.DisplayName(), this);
        connect(c, &QCheckBox::toggled, this, avisar);
        c->installEventFilter(m_enter);
        return c;
    }
    case nCtrlType::File: {
        auto* c = new nArquivoEdit(this);
        c->edit()->installEventFilter(m_enter);
        connect(c, &nCampoComposto::alterado, this, avisar);
        return c;
    }
    case nCtrlType::Html: {
        auto* c = new QTextBrowser(this);
        c->setMaximumHeight(120);
        c->setOpenExternalLinks(true);
        c->setFocusPolicy(Qt::NoFocus);
        return c;
    }
    case nCtrlType::Edit:
    case nCtrlType::None:
    default: {
        auto* e = new QLineEdit(this);
        // Both patterns accept an empty field. The decimal one takes dots anywhere before a single
        // comma, so "1.234,56" passes and "1,2,3" does not.
        if (item.ParType() == nParType::Integer)
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d*")), e));
        else if (item.ParType() == nParType::Decimal)
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[\\d.]*,?\\d*")), e));
        if (item.ParType() == nParType::Integer || item.ParType() == nParType::Decimal) {
            e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            e->setMaximumWidth(160);
        }
        // Fires on Enter or when focus leaves, so a half-typed value is not saved at each key.
        connect(e, &QLineEdit::editingFinished, this, avisar);
        e->installEventFilter(m_enter);
        return e;
    }
    }
}

void nPainelParametros::DisplayParamsLoad()
{
    // Setting a control emits its change signal. With the flag up alterado ignores it; otherwise
    // each assignment would save and reload the panel again from inside this loop.
    m_carregando = true;
    for (const QString& alias : std::as_const(m_ordem)) {
        TnpqParamItem* item = m_params.FindParam(alias);
        QWidget* w = controle(alias);
        if (!item || !w)
            continue;
        const QString valor = item->GetAsString();
        // A value missing from the combo's list gives index -1, which shows no selection. Text
        // controls are written only when their text differs, so an unchanged field is not
        // disturbed.
        if (auto* c = qobject_cast<QComboBox*>(w))
            c->setCurrentIndex(c->findData(valor));
        else if (auto* cb = qobject_cast<QCheckBox*>(w))
            cb->setChecked(item->GetAsBoolean());
        else if (auto* tb = qobject_cast<QTextBrowser*>(w))
            tb->setHtml(valor);
        else if (nTextoWidget(w) != valor)
            nDefinirTextoWidget(w, valor);
        w->setEnabled(item->Enabled());
        // Hides or shows the whole form row, label included.
        m_form->setRowVisible(w, item->Visible());
        if (w->toolTip() != item->Hint()) {
            w->setToolTip(item->Hint());
            w->setStatusTip(item->Hint());
        }
        if (auto* cb = qobject_cast<QCheckBox*>(w); cb && cb->text() != item->Caption())
            cb->setText(item->Caption());
        if (QLabel* l = rotulo(alias)) {
            // Caption and required mark can change after the controls were made, so they are
            // refreshed on each load; a required parameter has a bold label.
            if (l->text() != rotuloDe(*item))
                l->setText(rotuloDe(*item));
            QFont f = l->font();
            f.setBold(item->Requerid());
            l->setFont(f);
            l->setToolTip(item->Requerid() ? QStringLiteral("Obrigatório") : QString());
        }
    }
    m_carregando = false;
}

void nPainelParametros::SalvarControle(const QString& alias)
{
    TnpqParamItem* item = m_params.FindParam(alias);
    QWidget* w = controle(alias);
    // A disabled parameter is never written from the screen.
    if (!item || !w || !item->Enabled())
        return;
    QString texto;
    // A combo without selection saves empty text, a check box "1" or "0". The HTML view only
    // displays, so it saves nothing.
    if (auto* c = qobject_cast<QComboBox*>(w))
        texto = c->currentIndex() >= 0 ? c->currentData().toString() : QString();
    else if (auto* cb = qobject_cast<QCheckBox*>(w))
        texto = cb->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    else if (qobject_cast<QTextBrowser*>(w))
        return;
    else
        texto = nTextoWidget(w);
    // Writing only real differences avoids needless SetAsString calls when the whole panel is
    // saved.
    if (texto != item->GetAsString())
        item->SetAsString(texto);
}

void nPainelParametros::DisplayParamsSave()
{
    // Errors are not caught here, unlike in alterado: the first one reaches the caller, and the
    // parameters after it stay unsaved.
    for (const QString& alias : std::as_const(m_ordem))
        SalvarControle(alias);
}

QWidget* nPainelParametros::controle(const QString& alias) const
{
    // An unknown alias gives null, which loading and saving test for.
    return m_controles.value(chave(alias)).data();
}

QLabel* nPainelParametros::rotulo(const QString& alias) const
{
    return m_rotulos.value(chave(alias)).data();
}

void nPainelParametros::alterado(const QString& alias)
{
    if (m_carregando)
        return;
    // On a refused value the method stops before the signal and the reload, so the typed text
    // stays in the control for correction.
    try {
        SalvarControle(alias);
    } catch (const std::exception& e) {
        if (onErro)
            onErro(e);
        return;
    }
    // Listeners run before the reload, so values, visibility or enabling they change in other
    // parameters appear at once.
    emit parametroAlterado(alias);
    DisplayParamsLoad();
}
