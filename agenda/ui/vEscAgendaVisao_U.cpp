/*
 * Draws a calendar of appointments as a time grid or a month of six weeks and turns mouse actions
 * into signals. The mode and the current date fix the visible range, and montarPecas() turns the
 * appointments in that range into pixel rectangles kept in m_pecas. Painting and hit testing both
 * read that list, so whatever changes the mode, date, scale, appointments or widget size has to
 * rebuild it before the next repaint. A drag runs from press through move to release, with
 * previa() computing the new times for both the translucent ghost and the final signal. The
 * appointments themselves are not altered by a drag; the receiver of remarcar gets the index and
 * the proposed times.
 */
#include "vEscAgendaVisao_U.h"

#include <QContextMenuEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace {
constexpr int kCabecalho = 24;     // day captions
constexpr int kDiaInteiro = 22;    // row of the all-day appointments
constexpr int kLinha = 20;         // one line of the scale
constexpr int kHoras = 52;         // column of the hours
constexpr int kBorda = 5;          // lower edge that resizes
constexpr int kItemMes = 16;       // one appointment in a month cell

// A completed appointment is yellow whatever its label says; a missing or default label gives
// light blue.
QColor corDe(const vEscCompromisso& a)
{
    if (a.concluida)
        return QColor(255, 255, 0);
    const QVariant c = a.labelCor;
    if (c.isNull() || c.toInt() == vEscCorPadrao)
        return QColor(190, 215, 245);
    // The stored colour is a BGR value.
    const unsigned v = unsigned(c.toLongLong());
    // Red sits in the lowest byte, so a stored 255 gives QColor(255, 0, 0), pure red.
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

QString nomeDia(const QDate& d)
{
    static const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    return br.toString(d, QStringLiteral("ddd dd/MM"));
}
} // namespace

TvEscAgendaVisao::TvEscAgendaVisao(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("cxScheduler"));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Qt does not clear the background with this attribute set, so paintEvent() has to fill the
    // whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TvEscAgendaVisao::setModo(nModoVisao modo)
{
    if (m_modo == modo)
        return;
    m_modo = modo;
    // The size hints differ between grid and month, so the layout must ask for them again.
    updateGeometry();
    montarPecas();
    update();
    emit periodoAlterado();
}

// An invalid date is ignored. The signal is tied to the first visible day, not to the date: going
// from Tuesday to Thursday of one week in week mode moves m_data but emits nothing.
void TvEscAgendaVisao::setData(const QDate& data)
{
    if (!data.isValid() || data == m_data)
        return;
    const QDate antes = primeiroDia();
    m_data = data;
    montarPecas();
    update();
    if (antes != primeiroDia())
        emit periodoAlterado();
}

QDate TvEscAgendaVisao::primeiroDia() const
{
    switch (m_modo) {
    case nModoVisao::Dia:
        return m_data;
    case nModoVisao::Semana:
    case nModoVisao::SemanaTrabalho:
        // Qt numbers Monday as 1, so this steps back to the Monday of the week; a Wednesday (3)
        // goes back 2 days.
        return m_data.addDays(1 - m_data.dayOfWeek());
    case nModoVisao::Mes: {
        const QDate primeiro(m_data.year(), m_data.month(), 1);
        // The month view starts on the Monday on or before the 1st, so its first cells may belong
        // to the previous month.
        return primeiro.addDays(1 - primeiro.dayOfWeek());
    }
    }
    return m_data;
}

QDate TvEscAgendaVisao::ultimoDia() const
{
    return primeiroDia().addDays(dias() - 1);
}

int TvEscAgendaVisao::dias() const
{
    switch (m_modo) {
    case nModoVisao::Dia: return 1;
    case nModoVisao::SemanaTrabalho: return 5;
    case nModoVisao::Semana: return 7;
    // Six full weeks, enough for a 31-day month that starts on a Sunday; the row count stays fixed
    // at 6.
    case nModoVisao::Mes: return 42;
    }
    return 1;
}

void TvEscAgendaVisao::setEscala(int minutos)
{
    minutos = std::clamp(minutos, 5, 60);
    // Lowers the value to a divisor of 60 so that full hours fall on a grid line: 45 becomes 30, 7
    // becomes 6. The loop ends at 5 at the latest, because 5 divides 60.
    while (60 % minutos != 0)
        --minutos;
    if (minutos == m_escala)
        return;
    m_escala = minutos;
    updateGeometry();
    montarPecas();
    update();
}

void TvEscAgendaVisao::setCompromissos(std::vector<vEscCompromisso> compromissos)
{
    const vEscCompromisso* antes = compromissoSelecionado();
    // The pointer refers into m_itens, so the selected appointment is copied before the vector is
    // replaced.
    const vEscCompromisso anterior = antes ? *antes : vEscCompromisso();
    const bool havia = antes != nullptr;
    m_itens = std::move(compromissos);
    m_sel = -1;
    if (havia)
        for (int i = 0; i < int(m_itens.size()); ++i)
            if (m_itens[i].mesmo(anterior))
                m_sel = i;
    montarPecas();
    update();
    // Emitted when the selected appointment is gone. A mere change of its index is not signalled,
    // so callers should not hold on to old indices.
    if (havia && m_sel < 0)
        emit selecaoAlterada();
}

const vEscCompromisso* TvEscAgendaVisao::compromissoSelecionado() const
{
    // The result points into m_itens and becomes invalid when setCompromissos() replaces the list.
    return m_sel >= 0 && m_sel < int(m_itens.size()) ? &m_itens[m_sel] : nullptr;
}

// An index out of range clears the selection. Selecting the current index again emits nothing.
void TvEscAgendaVisao::selecionar(int indice)
{
    if (indice < -1 || indice >= int(m_itens.size()))
        indice = -1;
    if (indice == m_sel)
        return;
    m_sel = indice;
    update();
    emit selecaoAlterada();
}

// Selects the first match and returns true; with no match the current selection stays as it is.
bool TvEscAgendaVisao::selecionar(const vEscCompromisso& a)
{
    for (int i = 0; i < int(m_itens.size()); ++i)
        if (m_itens[i].mesmo(a)) {
            selecionar(i);
            return true;
        }
    return false;
}

int TvEscAgendaVisao::larguraDia() const
{
    const int cols = m_modo == nModoVisao::Mes ? 7 : dias();
    const int util = width() - (grade() ? kHoras : 0);
    // Integer division leaves any spare pixels at the right edge. A 752 pixel wide week grid gives
    // (752 - 52) / 7 = 100 per day. The minimum of 20 also keeps colunaEm() from dividing by zero.
    return std::max(20, util / cols);
}

int TvEscAgendaVisao::topoGrade() const
{
    return kCabecalho + kDiaInteiro;
}

int TvEscAgendaVisao::xDia(int coluna) const
{
    return (grade() ? kHoras : 0) + coluna * larguraDia();
}

int TvEscAgendaVisao::colunaEm(int x) const
{
    const int cols = m_modo == nModoVisao::Mes ? 7 : dias();
    // Points left of the first day or right of the last one count as that day, so a drag may leave
    // the widget sideways.
    return std::clamp((x - (grade() ? kHoras : 0)) / larguraDia(), 0, cols - 1);
}

QSize TvEscAgendaVisao::sizeHint() const
{
    if (!grade())
        return QSize(700, 480);
    return QSize(700, topoGrade() + linhas() * kLinha);
}

QSize TvEscAgendaVisao::minimumSizeHint() const
{
    // Rows have a fixed height and are not squeezed, so the grid asks for its full height as the
    // minimum.
    return grade() ? QSize(300, topoGrade() + linhas() * kLinha) : QSize(300, 300);
}

// In the grid this is the middle of the day column at the exact minute: with a scale of 30, 09:30
// lies 570 * 20 / 30 = 380 pixels below topoGrade(). The column is not limited to the visible
// range. In the month view a date outside it gives (-1, -1).
QPoint TvEscAgendaVisao::pontoDe(const QDateTime& quando) const
{
    if (!grade()) {
        const QRect c = celulaDia(quando.date());
        return c.isNull() ? QPoint(-1, -1) : c.center();
    }
    const int col = int(primeiroDia().daysTo(quando.date()));
    const int minutos = quando.time().hour() * 60 + quando.time().minute();
    return QPoint(xDia(col) + larguraDia() / 2, topoGrade() + minutos * kLinha / m_escala);
}

// Returns a null rectangle for a day outside the visible range. In the month view day offset 9
// lands in row 1, column 2.
QRect TvEscAgendaVisao::celulaDia(const QDate& dia) const
{
    const int n = int(primeiroDia().daysTo(dia));
    if (n < 0 || n >= dias())
        return {};
    if (grade())
        return QRect(xDia(n), kCabecalho, larguraDia(), height() - kCabecalho);
    const int altura = std::max(30, (height() - kCabecalho) / 6);
    return QRect(xDia(n % 7), kCabecalho + (n / 7) * altura, larguraDia(), altura);
}

QDateTime TvEscAgendaVisao::horarioEm(const QPoint& p) const
{
    const QDate dia = primeiroDia().addDays(grade() ? colunaEm(p.x()) : [&] {
        const int altura = std::max(30, (height() - kCabecalho) / 6);
        return std::clamp((p.y() - kCabecalho) / altura, 0, 5) * 7 + colunaEm(p.x());
    }());
    if (!grade())
        return QDateTime(dia, QTime(9, 0));
    const int linha = std::clamp((p.y() - topoGrade()) / kLinha, 0, linhas() - 1);
    return QDateTime(dia, QTime(0, 0)).addSecs(qint64(linha) * m_escala * 60);
}

// Rounds to the nearest scale step, halves upwards: with a scale of 30, 09:14 gives 09:00 and
// 09:15 gives 09:30.
QDateTime TvEscAgendaVisao::arredondar(const QDateTime& t) const
{
    const int minutos = t.time().hour() * 60 + t.time().minute();
    const int r = (minutos + m_escala / 2) / m_escala * m_escala;
    // Adding seconds to midnight lets a late time roll over: 23:50 becomes 00:00 of the next day,
    // which QTime alone could not express.
    return QDateTime(t.date(), QTime(0, 0)).addSecs(qint64(r) * 60);
}

void TvEscAgendaVisao::montarPecas()
{
    m_pecas.clear();
    const QDate d0 = primeiroDia();
    const int n = dias();
    if (grade()) {
        // Per day column: timed appointments side by side where they overlap; all-day ones on top.
        for (int col = 0; col < n; ++col) {
            const QDate dia = d0.addDays(col);
            const QDateTime ini(dia, QTime(0, 0)), fim(dia.addDays(1), QTime(0, 0));
            std::vector<int> doDia;
            int diaInteiro = 0;
            for (int i = 0; i < int(m_itens.size()); ++i) {
                const vEscCompromisso& a = m_itens[i];
                // An appointment without a positive length is treated as one scale step long, so
                // it still has an area to show and click.
                const QDateTime af = a.fim > a.inicio ? a.fim : a.inicio.addSecs(60 * m_escala);
                // The day is a half-open interval, so an appointment ending exactly at midnight
                // does not appear on the following day.
                if (a.inicio >= fim || af <= ini)
                    continue;
                if (a.diaInteiro()) {
                    if (diaInteiro++ == 0)
                        m_pecas.push_back({i, QRect(xDia(col) + 1, kCabecalho + 1, larguraDia() - 2, kDiaInteiro - 2)});
                    continue;
                }
                doDia.push_back(i);
            }
            // Columns within clusters of overlapping appointments.
            std::vector<std::pair<int, int>> colunaDe;   // item, column
            // End of the latest appointment placed in each column of the open cluster; its size is
            // the number of columns needed.
            std::vector<QDateTime> fimColuna;
            size_t inicioCluster = 0;
            QDateTime fimCluster;
            // Rectangles are made when a cluster closes, because the width shared by its members
            // depends on the final number of columns.
            auto fecharCluster = [&](size_t ate) {
                const int ncols = int(fimColuna.size());
                for (size_t k = inicioCluster; k < ate; ++k) {
                    const vEscCompromisso& a = m_itens[colunaDe[k].first];
                    // Clipped to this day: an appointment from 22:00 to 02:00 yields one piece for
                    // 22:00 to 24:00 and another for 00:00 to 02:00 in the next column.
                    const QDateTime s = std::max(a.inicio, ini);
                    const QDateTime e = std::min(a.fim > a.inicio ? a.fim : a.inicio.addSecs(60 * m_escala), fim);
                    const int y1 = topoGrade() + int(ini.secsTo(s) / 60) * kLinha / m_escala;
                    const int y2 = topoGrade() + int(ini.secsTo(e) / 60) * kLinha / m_escala;
                    const int w = (larguraDia() - 4) / std::max(1, ncols);
                    m_pecas.push_back({colunaDe[k].first, QRect(xDia(col) + 2 + colunaDe[k].second * w, y1, w - 1,
                                                                std::max(kLinha / 2, y2 - y1 - 1))});
                }
                fimColuna.clear();
                inicioCluster = ate;
            };
            // The packing relies on m_itens being in order of start. For 09:00-11:00, 09:30-10:00
            // and 10:00-12:00 the columns are 0, 1 and 1: the third reuses the column freed at
            // 10:00, and all three get half the width.
            for (int i : doDia) {
                const vEscCompromisso& a = m_itens[i];
                const QDateTime af = a.fim > a.inicio ? a.fim : a.inicio.addSecs(60 * m_escala);
                // Starting at or after the latest end so far means no overlap with the open
                // cluster. The size test comes first because fimCluster holds no valid time until
                // a cluster has a member.
                if (colunaDe.size() > inicioCluster && a.inicio >= fimCluster)
                    fecharCluster(colunaDe.size());
                fimCluster = colunaDe.size() == inicioCluster ? af : std::max(fimCluster, af);
                int c = 0;
                // Takes the leftmost column whose last appointment has already ended; touching
                // times do not count as overlap.
                while (c < int(fimColuna.size()) && fimColuna[c] > a.inicio)
                    ++c;
                if (c == int(fimColuna.size()))
                    fimColuna.push_back(af);
                else
                    fimColuna[c] = af;
                colunaDe.push_back({i, c});
            }
            // The loop closes a cluster when the next one begins, so the last one is closed here.
            fecharCluster(colunaDe.size());
        }
        return;
    }
    // Month: each day cell lists its appointments in order of start.
    for (int k = 0; k < n; ++k) {
        const QDate dia = d0.addDays(k);
        const QRect c = celulaDia(dia);
        int linha = 0;
        for (int i = 0; i < int(m_itens.size()); ++i) {
            const vEscCompromisso& a = m_itens[i];
            // One second is taken off so that an appointment ending at 00:00 does not count for
            // that day.
            const QDate fimDia = a.fim > a.inicio ? a.fim.addSecs(-1).date() : a.inicio.date();
            if (a.inicio.date() > dia || fimDia < dia)
                continue;
            // The first 16 pixels of the cell are left for the day number.
            const int y = c.top() + 16 + linha * kItemMes;
            // Entries that would cross the lower edge of the cell get no piece, so they can
            // neither be seen nor clicked there.
            if (y + kItemMes <= c.bottom())
                m_pecas.push_back({i, QRect(c.left() + 2, y, c.width() - 4, kItemMes - 1)});
            ++linha;
        }
    }
}

void TvEscAgendaVisao::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The pieces hold pixel positions derived from the widget size.
    montarPecas();
}

// Returns the first piece; an appointment that spans several days can have more. Null if it has
// none.
QRect TvEscAgendaVisao::retangulo(int indice) const
{
    for (const Peca& p : m_pecas)
        if (p.item == indice)
            return p.r;
    return {};
}

int TvEscAgendaVisao::itemEm(const QPoint& ponto) const
{
    // Searched backwards because later pieces are painted over earlier ones, so the topmost one is
    // hit.
    for (auto it = m_pecas.rbegin(); it != m_pecas.rend(); ++it)
        if (it->r.contains(ponto))
            return it->item;
    return -1;
}

void TvEscAgendaVisao::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().base());
    if (grade())
        pintarGrade(p);
    else
        pintarMes(p);
    for (const Peca& pc : m_pecas)
        pintarPeca(p, pc, false);
    // The ghost is drawn after the pieces to lie on top, and not before the pointer has moved far
    // enough to count as a drag.
    if (m_arrasto != Arrasto::Nenhum && m_arrastou && compromissoSelecionado()) {
        QDateTime ini, fim;
        previa(m_atual, &ini, &fim);
        vEscCompromisso fantasma = *compromissoSelecionado();
        fantasma.inicio = ini;
        fantasma.fim = fim;
        if (grade()) {
            const QPoint a = pontoDe(ini), b = pontoDe(fim);
            // pontoDe() gives the middle of the column, so only its y is used and the left edge
            // comes from xDia().
            const QRect r(xDia(int(primeiroDia().daysTo(ini.date()))) + 2, a.y(), larguraDia() - 4, std::max(kLinha / 2, b.y() - a.y()));
            pintarPeca(p, {m_sel, r}, true);
        } else if (QRect c = celulaDia(ini.date()); !c.isNull()) {
            pintarPeca(p, {m_sel, QRect(c.left() + 2, c.bottom() - kItemMes, c.width() - 4, kItemMes - 1)}, true);
        }
    }
}

void TvEscAgendaVisao::pintarGrade(QPainter& p)
{
    const QDate d0 = primeiroDia();
    const QDate hoje = QDate::currentDate();
    const int lw = larguraDia();
    const QColor linhaCor = palette().mid().color();
    // Hours after the work day and the weekend are shaded.
    for (int col = 0; col < dias(); ++col) {
        const QDate dia = d0.addDays(col);
        if (dia.dayOfWeek() > 5)
            p.fillRect(QRect(xDia(col), topoGrade(), lw, linhas() * kLinha), QColor(240, 240, 240));
        else
            p.fillRect(QRect(xDia(col), topoGrade() + m_fimExpediente * 60 / m_escala * kLinha, lw,
                             (24 - m_fimExpediente) * 60 / m_escala * kLinha),
                       QColor(245, 245, 235));
    }
    p.setPen(linhaCor);
    for (int l = 0; l <= linhas(); ++l) {
        const int y = topoGrade() + l * kLinha;
        p.drawLine(kHoras, y, xDia(dias()), y);
        // Labels go on full hours, and the last line, at the end of the day, has none.
        if (l < linhas() && (l * m_escala) % 60 == 0) {
            p.setPen(palette().text().color());
            p.drawText(QRect(0, y, kHoras - 4, kLinha), Qt::AlignRight | Qt::AlignVCenter,
                       QStringLiteral("%1:00").arg(l * m_escala / 60, 2, 10, QLatin1Char('0')));
            p.setPen(linhaCor);
        }
    }
    for (int col = 0; col <= dias(); ++col)
        p.drawLine(xDia(col), 0, xDia(col), topoGrade() + linhas() * kLinha);
    for (int col = 0; col < dias(); ++col) {
        const QDate dia = d0.addDays(col);
        const QRect r(xDia(col), 0, lw, kCabecalho);
        // The fill starts one pixel in, so the column lines drawn before it stay visible.
        p.fillRect(r.adjusted(1, 1, 0, 0), dia == hoje ? QColor(255, 230, 160) : palette().button().color());
        p.setPen(palette().buttonText().color());
        p.drawText(r, Qt::AlignCenter, nomeDia(dia));
        p.setPen(linhaCor);
    }
    p.drawLine(0, topoGrade(), width(), topoGrade());
}

void TvEscAgendaVisao::pintarMes(QPainter& p)
{
    // Monday comes first, matching the start of the week in primeiroDia().
    static const char* const semana[] = {"Segunda", "Terça", "Quarta", "Quinta", "Sexta", "Sábado", "Domingo"};
    const QColor linhaCor = palette().mid().color();
    for (int c = 0; c < 7; ++c) {
        const QRect r(xDia(c), 0, larguraDia(), kCabecalho);
        p.fillRect(r.adjusted(1, 1, 0, 0), palette().button().color());
        p.setPen(palette().buttonText().color());
        p.drawText(r, Qt::AlignCenter, QString::fromUtf8(semana[c]));
    }
    const QDate d0 = primeiroDia();
    for (int k = 0; k < 42; ++k) {
        const QDate dia = d0.addDays(k);
        const QRect c = celulaDia(dia);
        if (dia.month() != m_data.month())
            p.fillRect(c, QColor(242, 242, 242));
        // 15 pixels high, which ends above the first appointment of the cell.
        if (dia == QDate::currentDate())
            p.fillRect(c.left() + 1, c.top() + 1, c.width() - 1, 15, QColor(255, 230, 160));
        p.setPen(linhaCor);
        p.drawRect(c);
        p.setPen(palette().text().color());
        p.drawText(c.adjusted(3, 1, -3, 0), Qt::AlignTop | Qt::AlignRight, QString::number(dia.day()));
    }
}

void TvEscAgendaVisao::pintarPeca(QPainter& p, const Peca& pc, bool fantasma)
{
    const vEscCompromisso& a = m_itens[pc.item];
    QColor cor = corDe(a);
    if (fantasma)
        cor.setAlpha(120);
    p.setPen(pc.item == m_sel ? QPen(Qt::black, 2) : QPen(cor.darker(160)));
    p.setBrush(cor);
    // drawRect() outlines one pixel beyond the width and height given, hence the reduction.
    p.drawRect(pc.r.adjusted(0, 0, -1, -1));
    QString texto = a.titulo;
    // A month entry has one line of text, so it shows just the start time. In the grid the time
    // range takes a line of its own and needs a piece at least two lines high.
    if (!grade() && !a.diaInteiro())
        texto = a.inicio.toString(QStringLiteral("hh:mm ")) + texto;
    else if (grade() && pc.r.height() >= 2 * kLinha)
        texto = a.inicio.toString(QStringLiteral("hh:mm")) + QStringLiteral("-") + a.fim.toString(QStringLiteral("hh:mm")) +
                QLatin1Char('\n') + texto;
    if (!a.local.isEmpty() && pc.r.height() >= 3 * kLinha)
        texto += QStringLiteral("\n(") + a.local + QLatin1Char(')');
    if (!a.armazenado || a.tipo == nTipoTarefa::OcorrenciaPersonalizada)
        texto = QStringLiteral("\u21bb ") + texto;   // part of a series
    p.setPen(Qt::black);
    p.drawText(pc.r.adjusted(3, 1, -3, -1), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, texto);
}

// Derives the new times from the distance between m_origem and the given point, starting from the
// unchanged appointment, so repeated calls do not accumulate. Needs a selected appointment; the
// callers check this first.
void TvEscAgendaVisao::previa(const QPoint& ponto, QDateTime* ini, QDateTime* fim) const
{
    const vEscCompromisso& a = *compromissoSelecionado();
    *ini = a.inicio;
    *fim = a.fim;
    if (!grade()) {
        // In the month view a drag shifts whole days and keeps the time of day.
        const qint64 dd = horarioEm(m_origem).date().daysTo(horarioEm(ponto).date());
        *ini = a.inicio.addDays(dd);
        *fim = a.fim.addDays(dd);
        return;
    }
    const int dCol = colunaEm(ponto.x()) - colunaEm(m_origem.x());
    // Rounded to whole lines: 35 pixels down is 1.75 lines, so 2, which is 60 minutes at a scale
    // of 30.
    const int dMin = int(std::lround(double(ponto.y() - m_origem.y()) / kLinha)) * m_escala;
    // Moving shifts both ends equally, so the length and an off-grid start such as 09:10 are kept.
    // Resizing leaves the start alone and snaps the end to the scale: 10:10 dragged down one line
    // of 30 becomes 10:40, then 10:30.
    if (m_arrasto == Arrasto::Mover) {
        *ini = a.inicio.addDays(dCol).addSecs(qint64(dMin) * 60);
        *fim = a.fim.addDays(dCol).addSecs(qint64(dMin) * 60);
    } else {
        *fim = arredondar(a.fim.addSecs(qint64(dMin) * 60));
        // Dragging the edge above the start leaves one scale step, so the length stays positive.
        if (*fim <= *ini)
            *fim = ini->addSecs(qint64(m_escala) * 60);
    }
}

void TvEscAgendaVisao::mousePressEvent(QMouseEvent* e)
{
    setFocus();
    const QPoint pos = e->position().toPoint();
    const int i = itemEm(pos);
    // Selection comes first for any button, since previa() works on the selected appointment.
    // Pressing an empty spot clears it.
    selecionar(i);
    if (e->button() != Qt::LeftButton || i < 0)
        return;
    const QRect r = retangulo(i);
    const bool borda = grade() && !m_itens[i].diaInteiro() && pos.y() >= r.bottom() - kBorda;
    // All-day appointments in the grid can be selected but not dragged.
    m_arrasto = borda ? Arrasto::Redimensionar : (m_itens[i].diaInteiro() && grade() ? Arrasto::Nenhum : Arrasto::Mover);
    m_origem = m_atual = pos;
    m_arrastou = false;
}

void TvEscAgendaVisao::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    // Mouse tracking delivers moves without a pressed button too; these just choose the cursor.
    if (m_arrasto == Arrasto::Nenhum) {
        const int i = itemEm(pos);
        const bool borda = i >= 0 && grade() && pos.y() >= retangulo(i).bottom() - kBorda;
        setCursor(borda ? Qt::SizeVerCursor : Qt::ArrowCursor);
        return;
    }
    m_atual = pos;
    // Under 3 pixels counts as a click. Once set, the flag stays set until release, even if the
    // pointer returns to its origin.
    if ((m_atual - m_origem).manhattanLength() >= 3)
        m_arrastou = true;
    update();
}

void TvEscAgendaVisao::mouseReleaseEvent(QMouseEvent* e)
{
    if (m_arrasto == Arrasto::Nenhum)
        return;
    m_atual = e->position().toPoint();
    const bool arrastou = m_arrastou || (m_atual - m_origem).manhattanLength() >= 3;
    QDateTime ini, fim;
    if (arrastou && compromissoSelecionado())
        previa(m_atual, &ini, &fim);
    m_arrasto = Arrasto::Nenhum;
    m_arrastou = false;
    update();
    // A drag that ends on the original times emits nothing. The drag state is already cleared
    // here, so a slot may repaint or open a dialog without a leftover ghost.
    if (arrastou && compromissoSelecionado() &&
        (ini != compromissoSelecionado()->inicio || fim != compromissoSelecionado()->fim))
        emit remarcar(m_sel, ini, fim);
}

void TvEscAgendaVisao::mouseDoubleClickEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    const int i = itemEm(pos);
    // Clears any drag so that the release following the double click does not reschedule anything.
    m_arrasto = Arrasto::Nenhum;
    if (i >= 0) {
        selecionar(i);
        emit abrirCompromisso(i);
        return;
    }
    const QDateTime ini = horarioEm(pos);
    // The proposed length is one scale step in the grid and one hour, from 09:00, in the month
    // view.
    emit novoCompromisso(ini, ini.addSecs(qint64(grade() ? m_escala : 60) * 60));
}

void TvEscAgendaVisao::contextMenuEvent(QContextMenuEvent* e)
{
    const int i = itemEm(e->pos());
    selecionar(i);
    // Also emitted over an empty spot, with index -1, so the receiver must handle that value.
    emit menuCompromisso(i, e->globalPos());
}
