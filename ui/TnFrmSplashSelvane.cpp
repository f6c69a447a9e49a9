/*
 * Paints the start-up window by hand: the picture or a plain colour, the module list at the right
 * and the current step at the bottom.
 */
#include "TnFrmSplashSelvane.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>

TnFrmSplashSelvane::TnFrmSplashSelvane(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("nFrmSplash"));
    setFixedSize(700, 467);
    setAttribute(Qt::WA_DeleteOnClose, false);
}

QStringList TnFrmSplashSelvane::itens() const
{
    QStringList out;
    // Blank entries are dropped and the rest trimmed, so "A; ;B " gives "A" and "B".
    for (const QString& s : GetListaSplashItens().split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!s.trimmed().isEmpty())
            out << s.trimmed();
    return out;
}

void TnFrmSplashSelvane::setFundo(const QPixmap& fundo)
{
    m_fundo = fundo;
    // A null picture keeps the current size, and paintEvent fills the window with a colour
    // instead.
    if (!fundo.isNull())
        setFixedSize(fundo.size());
    update();
}

void TnFrmSplashSelvane::setTitulo(const QString& t)
{
    m_titulo = t;
    update();
}

void TnFrmSplashSelvane::Mensagem(const QString& texto)
{
    m_mensagem = texto;
    // repaint() draws at once, while update() would wait for the event loop that start-up work
    // keeps busy. User input is held back during processEvents.
    repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TnFrmSplashSelvane::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!m_fundo.isNull())
        p.drawPixmap(0, 0, m_fundo);
    else
        p.fillRect(rect(), QColor(0x2b, 0x4a, 0x6b));
    p.setPen(Qt::white);
    // Module list at the right, the current step at the bottom.
    QFont f = font();
    f.setPixelSize(13);
    p.setFont(f);
    const QStringList lista = itens();
    int y = 150;
    for (const QString& s : lista) {
        p.drawText(QRect(width() - 260, y, 240, 18), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("• ") + s);
        y += 19;
        // Stops the list above the step line: at height 467 the limit is 407, and y reaches 416
        // after the 14th entry, so later ones are not drawn.
        if (y > height() - 60)
            break;
    }
    f.setPixelSize(12);
    f.setItalic(true);
    p.setFont(f);
    p.drawText(QRect(20, height() - 34, width() - 40, 20), Qt::AlignLeft | Qt::AlignVCenter, m_mensagem);
}
