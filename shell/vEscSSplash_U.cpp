/*
 * Paints the splash background in code and hands it to the base window once, at construction. The
 * picture is built from back to front: gradient, circles, dark band, then text.
 */
#include "vEscSSplash_U.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

TvEscSSplash::TvEscSSplash(QWidget* parent) : TnFrmSplashSelvane(parent)
{
    setFundo(DesenharFundo());
}

QString TvEscSSplash::GetListaSplashItens() const
{
    // Items are separated by semicolons; the one ending the first literal keeps "Fiscal" apart
    // from the next name once the two literals are joined.
    return QStringLiteral("Gerenciador de Empresas;Contabilidade;Folha de Pagamento;Inventário;Fiscal;"
                          "Vuzaziza Zuzadududirura;Controle de Tributos;Financeiro;Controle Patrimonial;Protocolo");
}

QPixmap TvEscSSplash::DesenharFundo()
{
    QPixmap pm(700, 467);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 700, 467);
    g.setColorAt(0, QColor(0x17, 0x3a, 0x5e));
    g.setColorAt(1, QColor(0x2f, 0x6d, 0x8f));
    // A new QPixmap has undefined content, so this fill must cover the whole area before anything
    // translucent is drawn.
    p.fillRect(pm.rect(), g);
    // Soft circles as a backdrop.
    for (int i = 0; i < 5; ++i) {
        // Centres climb to the right, from (120, 380) to (560, 220). The gradient has the circle's
        // radius of 160, so it is fully transparent at the edge and leaves no outline.
        QRadialGradient r(QPointF(120 + i * 110, 380 - i * 40), 160);
        r.setColorAt(0, QColor(255, 255, 255, 38));
        r.setColorAt(1, QColor(255, 255, 255, 0));
        p.setBrush(r);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(120 + i * 110, 380 - i * 40), 160, 160);
    }
    // Band for the module list.
    p.fillRect(QRect(420, 120, 280, 300), QColor(0, 0, 0, 60));
    p.setPen(Qt::white);
    QFont f;
    f.setPixelSize(40);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(30, 40, 640, 50), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("ZIV - Selvane"));
    f.setPixelSize(20);
    f.setBold(false);
    p.setFont(f);
    p.drawText(QRect(32, 92, 640, 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Vuzaziza Zuzadududirura"));
    f.setPixelSize(13);
    p.setFont(f);
    p.setPen(QColor(255, 255, 255, 200));
    p.drawText(QRect(32, 124, 380, 40), Qt::AlignLeft | Qt::TextWordWrap,
               QStringLiteral("Gestão do escritório contábil: tarefas, tempo, custos, documentos, contatos e agenda"));
    p.drawText(QRect(440, 124, 240, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Módulos do sistema"));
    // Painting ends before the pixmap is returned, since it should not be copied while a painter
    // is active on it.
    p.end();
    return pm;
}
