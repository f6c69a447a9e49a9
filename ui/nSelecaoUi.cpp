/*
 * Links the application's period selection to the windows: reads its parameters as text, checks
 * that they are filled, and runs the dialog that asks for them. nInstalarDialogoSelecao registers
 * nFrmSelecao as the dialog to show for a TnSelecaoForm. The dialog builds one control per
 * parameter, and closing goes through the form's Fechar, which can refuse and keep the window
 * open. Control positions equal parameter positions, and the texts, the focus and the form's
 * answers all rely on that.
 */
#include "nSelecaoUi.h"
#include "TnDMSelecao.h"
#include "nAplicacao.h"
#include "nCampos.h"
#include "nDialogs.h"
#include "nExceptions.h"
#include "nQtControl.h"
#include "nSelecaoParams.h"

#include <QDate>
#include <QDateTime>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

QString nTextoParametroSelecao(const QString& nome)
{
    const nSelecaoParams* sel = nSelecaoAtual();
    if (!sel)
        return {};
    const QVariant v = sel->valorParametro(nome);
    if (v.isNull() || !v.isValid())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    // The time of day is dropped, so 31/12/2024 23:59 reads "31/12/2024".
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy"));
    // Trimming makes a value of blanks count as empty in nSelecaoPreenchida.
    return v.toString().trimmed();
}

bool nSelecaoPreenchida(const QString& verifica)
{
    // Names may have spaces around them, and empty pieces such as in "A;;B" are skipped. An empty
    // list asks for nothing and gives true.
    for (const QString& n : verifica.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (nTextoParametroSelecao(n.trimmed()).isEmpty())
            return false;
    return true;
}

bool nExecutarSelecao(QWidget*)
{
    TnDMSelecao* sel = nAplicacao::instance().selecao();
    if (!sel)
        throw EnError(QStringLiteral("A seleção de período não está disponível"));
    QStringList nomes;
    for (int i = 0; i < sel->nSelecao().GetCount(); ++i)
        nomes << sel->nSelecao().GetParams(i).Alias();
    return sel->ShowSelecionar(nomes);
}

void nInstalarDialogoSelecao()
{
    nSetSelecaoDialogo([](TnSelecaoForm& form) {
        nFrmSelecao d(form, QApplication::activeWindow());
        d.exec();
    });
}

// ---------------------------------------------------------------- nFrmSelecao

nFrmSelecao::nFrmSelecao(TnSelecaoForm& form, QWidget* parent) : QDialog(parent), m_form(form)
{
    setObjectName(QStringLiteral("nFrmSelecao"));
    setWindowTitle(QStringLiteral("Selecionar Período"));
    auto* lay = new QVBoxLayout(this);
    auto* grid = new QFormLayout;
    TnpqPowerParam& ps = form.Params();
    for (int i = 0; i < ps.GetCount(); ++i) {
        TnpqParamItem& p = ps.GetParams(i);
        QWidget* w;
        // Month/year parameters use the same date control in its month mode; types that are not
        // dates get a plain line edit.
        if (p.ParType() == nParType::Date || p.ParType() == nParType::DateTime || p.ParType() == nParType::MonthYear)
            w = new nDataEdit(p.ParType() == nParType::MonthYear ? nDataEdit::MesAno : nDataEdit::Data, this);
        else
            w = new QLineEdit(this);
        w->setObjectName(p.Alias());
        w->setToolTip(p.Hint());
        nDefinirTextoWidget(w, form.Texto(i));
        QString caption = p.Caption();
        // Parameters without a caption are taken as start and end pairs by position: index 0 gives
        // "Data Inicial", index 1 "Data Final". The parity counts all parameters, including those
        // with their own caption.
        if (caption.isEmpty())
            caption = i % 2 == 0 ? QStringLiteral("Data Inicial") : QStringLiteral("Data Final");
        grid->addRow(caption + QLatin1Char(':'), w);
        m_controles << w;
    }
    lay->addLayout(grid);
    auto* bb = new QDialogButtonBox(this);
    QPushButton* ok = bb->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    bb->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    connect(bb, &QDialogButtonBox::accepted, this, [this] { confirmar(); });
    connect(bb, &QDialogButtonBox::rejected, this, [this] { cancelar(); });
    lay->addWidget(bb);
    if (!m_controles.isEmpty())
        m_controles.first()->setFocus();
}

void nFrmSelecao::focar()
{
    const int i = m_form.Foco();
    // controle gives null for an index outside the list, in which case the focus stays where it
    // is.
    if (QWidget* w = controle(i)) {
        w->setFocus(Qt::OtherFocusReason);
        if (auto* d = qobject_cast<nDataEdit*>(w))
            d->edit()->selectAll();
    }
}

bool nFrmSelecao::confirmar()
{
    // All texts reach the form before Fechar runs, so its checks see the complete set and not a
    // mix of old and new values.
    for (int i = 0; i < m_controles.size(); ++i) {
        m_form.SetTexto(i, nTextoWidget(m_controles.at(i)));
        // isHidden is true only for a control hidden explicitly; isVisible would also be false
        // while the dialog itself is not on screen.
        m_form.SetPodeFocar(i, m_controles.at(i)->isEnabled() && !m_controles.at(i)->isHidden());
    }
    try {
        if (m_form.Fechar(true)) {
            QDialog::accept();
            return true;
        }
    } catch (const EnError& e) {
        // The refused control is focused before the message, and again at the end because the
        // message box takes the focus while open.
        focar();
        nMessageDlg(e.message(), nTipoDlg::Erro, {nBotao::Ok});
    }
    focar();
    return false;
}

bool nFrmSelecao::cancelar()
{
    try {
        if (m_form.Fechar(false)) {
            // The base class is called by name: a plain reject() would come back to cancelar
            // through the override and never end.
            QDialog::reject();
            return true;
        }
    } catch (const EnError& e) {
        nMessageDlg(e.message(), nTipoDlg::Erro, {nBotao::Ok});
    }
    return false;
}

void nFrmSelecao::reject()
{
    // Esc and the window's close button arrive here in QDialog, so they also ask the form before
    // closing, as the Cancel button does.
    cancelar();
}
