/*
 * Edits a copy of a parameter set in a modal dialog and hands the values back as strings. The
 * constructor copies the fields and builds a panel on that copy. OK passes through Confirmar,
 * which moves the controls' values into the copy and then checks the required ones. Executar runs
 * the whole exchange and reads the values while the dialog still exists.
 */
#include "vEscFMovimentoTarefa_U.h"
#include "TnpqPowerParam.h"
#include "nDialogs.h"
#include "nExceptions.h"
#include "nPainelParametros.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QScrollArea>
#include <QVBoxLayout>

TvEscFMovimentoTarefa::TvEscFMovimentoTarefa(const TnpqPowerParam& campos, QWidget* parent)
    : QDialog(parent), m_campos(std::make_unique<TnpqPowerParam>(campos))
{
    setWindowTitle(QStringLiteral("Movimento"));
    resize(730, 250);
    auto* lay = new QVBoxLayout(this);
    // Has no parent here; setWidget below makes the scroll area its owner.
    m_painel = new nPainelParametros(*m_campos);
    m_painel->onErro = [](const std::exception& e) {
        if (auto* er = dynamic_cast<const EnError*>(&e))
            nShowMessage(er->message());
    };
    m_painel->DisplayParamsMake();
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(m_painel);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    lay->addWidget(scroll, 1);
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(botoes, &QDialogButtonBox::accepted, this, &TvEscFMovimentoTarefa::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &TvEscFMovimentoTarefa::reject);
    lay->addWidget(botoes);
}

TvEscFMovimentoTarefa::~TvEscFMovimentoTarefa() = default;

QStringList TvEscFMovimentoTarefa::valores() const
{
    QStringList out;
    for (const TnpqParamItem* it : m_campos->ByPosition())
        out << it->GetAsString();
    return out;
}

bool TvEscFMovimentoTarefa::Confirmar()
{
    // The save comes first because CheckRequired looks at the fields, not at the controls. EnParam
    // has its own handler because its alias leads to the control to focus.
    try {
        m_painel->DisplayParamsSave();
        m_campos->CheckRequired();
        return true;
    } catch (const EnParam& e) {
        if (QWidget* w = m_painel->controle(e.alias()))
            w->setFocus();
        nShowMessage(e.message());
    } catch (const EnError& e) {
        nShowMessage(e.message());
    }
    return false;
}

void TvEscFMovimentoTarefa::accept()
{
    // Skipping the base accept keeps the dialog open with what was typed.
    if (Confirmar())
        QDialog::accept();
}

std::optional<QStringList> TvEscFMovimentoTarefa::Executar(const TnpqPowerParam& campos, QWidget* parent)
{
    TvEscFMovimentoTarefa d(campos, parent ? parent : QApplication::activeWindow());
    // A cancelled dialog gives nullopt, which stays distinct from OK on a set without fields (an
    // empty list).
    if (d.exec() != QDialog::Accepted)
        return std::nullopt;
    return d.valores();
}
