// The agenda window offscreen on each engine: its views, dragging appointments to move and resize them
// with the mouse, the users of a group appointment, the three-way question of a recurring one through
// the scripted dialogs, the rights, the search, the editor's list of users and the reminder.
#include "AgendaFixture.h"
#include "UiTestSupport.h"
#include "Wqconsts.h"
#include "SuiteDireitos.h"
#include "nDialogs.h"
#include "nDireitos.h"
#include "nJanelas.h"
#include "nSQL.h"
#include "ncxSchedulerEventEditor_U.h"
#include "ncxSchedulerEventReminder_U.h"
#include "vEscFMAgendaUsuario_U.h"
#include "vEscFraLocalizar_U.h"
#include "vEscJanelasAgenda.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Adds the agenda window to the database of AgendaFixture. The helpers open the window for a given
// user and read both what the view shows and what the table holds, so a test can tell a change
// that was stored from one that was only drawn.
class JanelaAgenda : public AgendaFixture {
protected:
    void SetUp() override
    {
        AgendaFixture::SetUp();
        // A skip in the base SetUp does not end this method by itself, so without the return the
        // window setup would still run.
        if (IsSkipped())
            return;
        qputenv("VESC_CONFIG_DIR", m_dir.path().toUtf8());
        nInstalarJanelas();
        register_agenda_ui(QStringLiteral("vEscCalUi"), true);
    }
    // Undoes SetUp in reverse order: the agenda windows are unregistered and the variable removed
    // before the base fixture takes down its part.
    void TearDown() override
    {
        register_agenda_ui(QStringLiteral("vEscCalUi"), false);
        qunsetenv("VESC_CONFIG_DIR");
        AgendaFixture::TearDown();
    }
    // The user is set on the connection before the window is created, so the window opens as that
    // user. The fixed size keeps the pixel geometry the mouse tests rely on, and processEvents
    // lets pending layout work finish before rectangles are read. The result can be null, so
    // callers assert it first.
    std::unique_ptr<TvEscFMAgendaUsuario> abrirJanela(int usuario, const QDate& dia)
    {
        con().setCodigoUsuario(usuario);
        auto w = nAbrirJanelaTeste<TvEscFMAgendaUsuario>(QStringLiteral("TvEscDMAgendaUsuario"));
        if (w) {
            w->resize(900, 700);
            w->IrPara(dia);
            QApplication::processEvents();
        }
        return w;
    }
    // One text per appointment in the order of the view, such as "10/03 09:00 Visita". Comparing
    // the whole list catches extra appointments as well as missing ones.
    static QStringList mostrados(TvEscFMAgendaUsuario& w)
    {
        QStringList r;
        for (const vEscCompromisso& a : w.visao()->compromissos())
            r << a.inicio.toString("dd/MM hh:mm ") + a.titulo;
        return r;
    }
    // Gives the position that retangulo and selecionar take. `ocorrencia` picks one occurrence of
    // a series by its zero-based index, and a negative value accepts the first match of the title.
    // Look it up again after each change, because a reload may reorder the list; -1 means not
    // found.
    static int indice(TvEscFMAgendaUsuario& w, const QString& titulo, int ocorrencia = -1)
    {
        const auto& v = w.visao()->compromissos();
        for (int i = 0; i < int(v.size()); ++i)
            if (v[i].titulo == titulo && (ocorrencia < 0 || v[i].indice == ocorrencia))
                return i;
        return -1;
    }
    // Reads the row straight from the table, past anything the window holds in memory.
    QDateTime inicioGravado(int seq)
    {
        return nToDateTime(PegarValorCampo(con(), "AGENDAUSUARIO", "DATAHORAINICIO", QStringLiteral("SEQAGENDA = %1").arg(seq)));
    }
    QDateTime fimGravado(int seq)
    {
        return nToDateTime(PegarValorCampo(con(), "AGENDAUSUARIO", "DATAHORAFIM", QStringLiteral("SEQAGENDA = %1").arg(seq)));
    }
    // Drags with the left button from `de` to `ate` over the view.
    static void arrastar(QWidget* v, const QPoint& de, const QPoint& ate)
    {
        QTest::mousePress(v, Qt::LeftButton, Qt::NoModifier, de);
        // An intermediate point makes the drag go through more than one move event, as it does
        // with a real mouse, before the button is released.
        QTest::mouseMove(v, (de + ate) / 2);
        QTest::mouseMove(v, ate);
        QTest::mouseRelease(v, Qt::LeftButton, Qt::NoModifier, ate);
        QApplication::processEvents();
    }
    QTemporaryDir m_dir;
};

TEST_P(JanelaAgenda, VisoesDeDiaSemanaSemanaDeTrabalhoEMes)
{
    linha(1, 1, "10/03/2026 09:00", "10/03/2026 10:00", "Reunião com cliente");
    // A Saturday, so it belongs to the full week but not to the working week.
    linha(1, 1, "14/03/2026 10:00", "14/03/2026 11:00", "Sábado de plantão");
    linha(1, 1, "05/01/2026 08:30", "05/01/2026 09:00", "Reunião de equipe", false, "FREQ=WEEKLY;BYDAY=MO");
    // Same hour as the first meeting but in user 2's agenda; the exact lists and counts below
    // would show it if it leaked into user 1's views.
    linha(2, 2, "10/03/2026 09:00", "10/03/2026 10:00", "de outra agenda");
    auto w = abrirJanela(1, QDate(2026, 3, 10));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->visao()->modo(), nModoVisao::Dia);
    // 10/03/2026 is a Tuesday, so the Monday series has no occurrence on it and the plain meeting
    // stands alone.
    EXPECT_EQ(mostrados(*w), QStringList{"10/03 09:00 Reunião com cliente"});
    EXPECT_FALSE(w->visao()->retangulo(0).isNull());

    w->TipoCalendarioClick(1);
    // Weeks run from Monday to Sunday: the week of Tuesday the 10th is 9 to 15 March, with one
    // occurrence of the series on the 9th.
    EXPECT_EQ(w->visao()->primeiroDia(), QDate(2026, 3, 9));
    EXPECT_EQ(w->visao()->ultimoDia(), QDate(2026, 3, 15));
    EXPECT_EQ(mostrados(*w), (QStringList{"09/03 08:30 Reunião de equipe", "10/03 09:00 Reunião com cliente",
                                          "14/03 10:00 Sábado de plantão"}));
    // Appointments lie in their day's column, at their time.
    const QRect r = w->visao()->retangulo(indice(*w, "Reunião com cliente"));
    EXPECT_TRUE(w->visao()->celulaDia(QDate(2026, 3, 10)).contains(r.center()));
    // The top edge must fall exactly where pontoDe puts 09:00; the drag tests build on the same
    // mapping between time and pixels.
    EXPECT_EQ(r.top(), w->visao()->pontoDe(QDateTime(QDate(2026, 3, 10), QTime(9, 0))).y());

    w->TipoCalendarioClick(3);
    // The working week ends on Friday the 13th, which drops the Saturday appointment and leaves
    // two of the three.
    EXPECT_EQ(w->visao()->ultimoDia(), QDate(2026, 3, 13));
    EXPECT_EQ(mostrados(*w).size(), 2);

    w->TipoCalendarioClick(2);
    // 1 March 2026 is a Sunday, so its week starts on Monday 23 February; the week of 31 March
    // ends on Sunday 5 April. That makes 42 days, six full weeks.
    EXPECT_EQ(w->visao()->primeiroDia(), QDate(2026, 2, 23));
    EXPECT_EQ(w->visao()->ultimoDia(), QDate(2026, 4, 5));
    // Six Mondays of the weekly series in the six weeks shown, and the two plain ones.
    EXPECT_EQ(mostrados(*w).size(), 8);
    EXPECT_TRUE(w->visao()->celulaDia(QDate(2026, 3, 14)).contains(w->visao()->retangulo(indice(*w, "Sábado de plantão")).center()));

    // The view is kept per user.
    w->close();
    // The first window was closed in the month view, and a new one for the same user must start
    // there instead of in the day view.
    auto w2 = abrirJanela(1, QDate(2026, 3, 10));
    ASSERT_TRUE(w2);
    EXPECT_EQ(w2->visao()->modo(), nModoVisao::Mes);
}

// The steps build on each other: the meeting goes from 09:00-10:00 to 10:00-11:00, then to
// 10:00-11:30, and the refused drag must leave it there. Distances come from pontoDe, so no pixel
// height is written into the test.
TEST_P(JanelaAgenda, ArrastarMoveERedimensionaComOMouse)
{
    const int reuniao = linha(1, 1, "10/03/2026 09:00", "10/03/2026 10:00", "Reunião com cliente");
    const int outra = linha(1, 1, "10/03/2026 14:00", "10/03/2026 15:00", "Visita");
    auto w = abrirJanela(1, QDate(2026, 3, 10));
    ASSERT_TRUE(w);
    TvEscAgendaVisao* v = w->visao();
    const QPoint dezHoras = v->pontoDe(QDateTime(QDate(2026, 3, 10), QTime(10, 0)));
    const QPoint noveHoras = v->pontoDe(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
    {
        // Moving by one hour: the stored row moves, nothing overlaps.
        DialogosTeste d;
        QRect r = v->retangulo(indice(*w, "Reunião com cliente"));
        // Grabbing the middle moves the appointment as a whole. The drop is one hour further down,
        // so the start goes from 09:00 to 10:00 although the pointer itself ends at 10:30.
        arrastar(v, r.center(), r.center() + (dezHoras - noveHoras));
        EXPECT_EQ(inicioGravado(reuniao), dt("10/03/2026 10:00"));
        EXPECT_EQ(fimGravado(reuniao), dt("10/03/2026 11:00"));
        // No dialog may appear, since 10:00-11:00 is clear of the other appointment at 14:00.
        EXPECT_EQ(d.log(), QStringList());
        EXPECT_EQ(v->compromissoSelecionado()->titulo, "Reunião com cliente");
    }
    {
        // Dragging the lower edge: only the finish changes.
        QRect r = v->retangulo(indice(*w, "Reunião com cliente"));
        // Two pixels above the bottom lies within the strip that resizes. The rectangle is read
        // again because the previous step moved the appointment.
        const QPoint borda(r.center().x(), r.bottom() - 2);
        // Half the height of an hour is 30 minutes, taking the finish from 11:00 to 11:30.
        arrastar(v, borda, borda + (dezHoras - noveHoras) / 2);
        EXPECT_EQ(inicioGravado(reuniao), dt("10/03/2026 10:00"));
        EXPECT_EQ(fimGravado(reuniao), dt("10/03/2026 11:30"));
    }
    {
        // Onto another open appointment: the question; "Cancelar" keeps it where it was.
        DialogosTeste d({"Cancelar"});
        QRect r = v->retangulo(indice(*w, "Reunião com cliente"));
        const QPoint quatorze = v->pontoDe(QDateTime(QDate(2026, 3, 10), QTime(14, 0)));
        // Grabbed three pixels below its top and dropped three pixels below 14:00, so the start
        // lands on 14:00. The meeting would then run until 15:30, over the one from 14:00 to
        // 15:00.
        arrastar(v, QPoint(r.center().x(), r.top() + 3), QPoint(r.center().x(), quatorze.y() + 3));
        EXPECT_EQ(d.log(), QStringList{nFormat(vEscSConflitoCompromisso, {"Maria Gerente"})});
        EXPECT_EQ(inicioGravado(reuniao), dt("10/03/2026 10:00"));
        EXPECT_EQ(inicioGravado(outra), dt("10/03/2026 14:00"));
    }
    {
        // In the week view a drag to the next day's column moves it a day.
        w->TipoCalendarioClick(1);
        QRect r = v->retangulo(indice(*w, "Visita"));
        const QRect amanha = v->celulaDia(QDate(2026, 3, 11));
        // Only the column changes; keeping the same height keeps the time, so 14:00 on the 10th
        // becomes 14:00 on the 11th.
        arrastar(v, r.center(), QPoint(amanha.center().x(), r.center().y()));
        EXPECT_EQ(inicioGravado(outra), dt("11/03/2026 14:00"));
    }
}

TEST_P(JanelaAgenda, UsuariosDoGrupoEConclusaoDeSerieComAPergunta)
{
    // The three rows below share this key, which makes them one meeting with three destination
    // users.
    const QString grupo = vEscChaveMultipla(1, 900);
    linha(1, 1, "10/03/2026 16:00", "10/03/2026 17:00", "Reunião geral", false, {}, grupo);
    linha(1, 3, "10/03/2026 16:00", "10/03/2026 17:00", "Reunião geral", false, {}, grupo);
    linha(1, 9, "10/03/2026 16:00", "10/03/2026 17:00", "Reunião geral", false, {}, grupo);
    // Ten daily occurrences from 9 to 18 March. The week view shows the seven from the 9th to the
    // 15th, with indexes 0 to 6.
    const int serie = linha(1, 1, "09/03/2026 08:00", "09/03/2026 08:30", "Conferir e-mails", false, "FREQ=DAILY;COUNT=10");
    auto w = abrirJanela(1, QDate(2026, 3, 10));
    ASSERT_TRUE(w);
    w->TipoCalendarioClick(1);
    TvEscAgendaVisao* v = w->visao();
    // Clicking the group appointment lists its users.
    QTest::mouseClick(v, Qt::LeftButton, Qt::NoModifier, v->retangulo(indice(*w, "Reunião geral")).center());
    QStringList usuarios;
    for (int i = 0; i < w->listaUsuarios()->count(); ++i)
        usuarios << w->listaUsuarios()->item(i)->text();
    EXPECT_EQ(usuarios, (QStringList{"0001 - GERENTE", "0003 - BRUNO", "0009 - ADMINISTRADOR"}));

    // The fifth occurrence's pop-up: "Concluído" asks how far; the series up to it.
    QTest::mouseClick(v, Qt::LeftButton, Qt::NoModifier, v->retangulo(indice(*w, "Conferir e-mails", 4)).center());
    ASSERT_EQ(v->compromissoSelecionado()->indice, 4);
    {
        DialogosTeste d({"Série até essa Ocorrência"});
        std::unique_ptr<QMenu> m(w->MenuCompromisso());
        QAction* concluido = m->findChild<QAction*>("FMenuConcluir");
        ASSERT_TRUE(concluido);
        EXPECT_EQ(concluido->text(), QStringLiteral("Concluído"));
        EXPECT_FALSE(concluido->isChecked());
        concluido->trigger();
        ASSERT_EQ(d.log().size(), 1);
        EXPECT_TRUE(d.log().first().endsWith(vEscSConcluirRecorrente));
    }
    // Each concluded occurrence is stored as its own row pointing to the series: indexes 0 to 4
    // make five rows.
    EXPECT_EQ(contar(QStringLiteral("SEQAGENDAPAI = %1 and CONCLUIDA = '1'").arg(serie)), 5);
    QString estados;
    for (const vEscCompromisso& a : v->compromissos())
        if (a.titulo == "Conferir e-mails")
            estados += a.concluida ? 'C' : '.';
    // One character per occurrence shown: the first five are concluded, while the 14th and 15th
    // stay open.
    EXPECT_EQ(estados, "CCCCC..");
    {
        // Closing the question does nothing; "Ocorrência" reopens only that one.
        DialogosTeste d;
        // Index 2 is among the concluded ones, so its menu entry starts checked and triggering it
        // means reopening.
        v->selecionar(indice(*w, "Conferir e-mails", 2));
        std::unique_ptr<QMenu> m(w->MenuCompromisso());
        QAction* concluido = m->findChild<QAction*>("FMenuConcluir");
        EXPECT_TRUE(concluido->isChecked());
        concluido->trigger();
        EXPECT_EQ(contar(QStringLiteral("SEQAGENDAPAI = %1 and CONCLUIDA = '1'").arg(serie)), 5);
        d.dlg().addAnswer("Ocorrência");
        // The menu is built anew so that its check mark comes from the stored state and not from
        // the trigger just cancelled.
        std::unique_ptr<QMenu> m2(w->MenuCompromisso());
        m2->findChild<QAction*>("FMenuConcluir")->trigger();
        // Five concluded rows less the one reopened; the other four keep their state.
        EXPECT_EQ(contar(QStringLiteral("SEQAGENDAPAI = %1 and CONCLUIDA = '1'").arg(serie)), 4);
        EXPECT_TRUE(d.log().last().endsWith(vEscSReiniciarRecorrente));
    }
    {
        // The whole series.
        DialogosTeste d({"Série"});
        v->selecionar(indice(*w, "Conferir e-mails", 6));
        w->ConcluirCompromisso();
        estados.clear();
        for (const vEscCompromisso& a : v->compromissos())
            if (a.titulo == "Conferir e-mails")
                estados += a.concluida ? 'C' : '.';
        // Covers the occurrence reopened above as well as the two never concluded, so the answer
        // for the series applies on both sides of the selected one.
        EXPECT_EQ(estados, "CCCCCCC");
    }
}

TEST_P(JanelaAgenda, DireitosDoOutroUsuarioNaJanela)
{
    const int daAna = linha(2, 2, "10/03/2026 09:00", "10/03/2026 10:00", "da Ana");
    // Set before the window opens, so that user 3 gets the agenda of user 2 with its appointments
    // listed. Seeing them does not include the right to change them.
    nAplicacao::instance().setGlobal("gCodigoUsuarioDest", "2");
    nAplicacao::instance().setGlobal("gListarCompromisso", "1");
    auto w = abrirJanela(3, QDate(2026, 3, 10));
    ASSERT_TRUE(w);
    ASSERT_EQ(mostrados(*w), QStringList{"10/03 09:00 da Ana"});
    TvEscAgendaVisao* v = w->visao();
    DialogosTeste d;
    const QRect r = v->retangulo(0);
    arrastar(v, r.center(), r.center() + QPoint(0, 40));
    EXPECT_EQ(d.log(), QStringList{vEscSAlterarCompromissoOutro});
    // The refusal must reach the table as well: the stored start is unchanged after the drag.
    EXPECT_EQ(inicioGravado(daAna), dt("10/03/2026 09:00"));
    // Booking in her agenda without the right is refused before the editor opens.
    w->FindAction("actNewEvent")->trigger();
    EXPECT_EQ(d.log().last(), vEscSSemDireitoAgendar);
}

TEST_P(JanelaAgenda, LocalizarListaEVaiAoCompromisso)
{
    linha(1, 1, "10/03/2026 09:00", "10/03/2026 10:00", "REUNIÃO com cliente");
    linha(1, 1, "12/03/2026 09:00", "12/03/2026 10:00", "Entregar DCTF");
    linha(1, 1, "13/03/2026 09:00", "13/03/2026 10:00", "reunião interna");
    auto w = abrirJanela(1, QDate(2026, 3, 10));
    ASSERT_TRUE(w);
    w->TipoCalendarioClick(1);
    w->FindAction("ActLocalizar")->trigger();
    TvEscFraLocalizar* f = w->frameLocalizar();
    ASSERT_TRUE(f);
    // The text stops before the accented letter, so it matches both the upper-case and the
    // lower-case title.
    f->cxTextEdit1()->setText("reuni");
    QTest::keyClick(f->cxTextEdit1(), Qt::Key_Return);
    ASSERT_EQ(f->grade()->rowCount(), 2);
    EXPECT_EQ(f->grade()->item(0, 0)->text(), QStringLiteral("REUNIÃO com cliente"));
    EXPECT_EQ(f->grade()->horizontalHeaderItem(1)->text(), "Data / Hora Inicial");
    // The accented letter keeps its case: "reunião" finds only the one written so.
    f->cxTextEdit1()->setText("reunião");
    f->Localizar();
    ASSERT_EQ(f->grade()->rowCount(), 1);
    EXPECT_EQ(f->grade()->item(0, 0)->text(), QStringLiteral("reunião interna"));
    // A start-date bound equal to the day keeps it; Esc hides the list and keeps the frame.
    f->cxTextEdit1()->clear();
    // With the text cleared only the date filters: the appointments of the 12th and 13th remain,
    // and the one of the 10th drops out.
    f->edtDataInicial()->setText("12/03/2026");
    f->Localizar();
    EXPECT_EQ(f->grade()->rowCount(), 2);
    QTest::keyClick(f->grade(), Qt::Key_Escape);
    EXPECT_FALSE(f->listaResultado()->isVisible());
    EXPECT_TRUE(w->isVisible()) << "Esc in the list leaves the window open";
    EXPECT_TRUE(f->isVisible());
    f->Localizar();
    EXPECT_TRUE(f->listaResultado()->isVisible());
    // Row 0 is the appointment of the 12th. Going to it selects it in the view and hides the
    // result list.
    f->IrParaResultado(0);
    EXPECT_EQ(w->visao()->compromissoSelecionado()->titulo, "Entregar DCTF");
    EXPECT_FALSE(f->listaResultado()->isVisible());
    // The action works as a switch: the first trigger created the frame, and this one removes it.
    w->FindAction("ActLocalizar")->trigger();
    EXPECT_FALSE(w->frameLocalizar());
}

TEST_P(JanelaAgenda, EditorDivideAListaDeUsuariosEGravaOGrupo)
{
    struct Caso {
        const char* texto;
        const char* destino;
        const char* resto;
    };
    // The first user is taken off the front. A range loses its first number, so "3..5;8" leaves
    // "4..5;8", while a single user leaves an empty rest.
    const Caso casos[] = {{"5;7;9", "5", "7;9"}, {"3..7", "3", "4..7"}, {"4", "4", ""}, {"2;4..6", "2", "4..6"}, {"3..5;8", "3", "4..5;8"}};
    for (const Caso& c : casos) {
        const auto r = TncxSchedulerEventEditor::DividirUsuarios(c.texto);
        EXPECT_EQ(r.first, c.destino) << c.texto;
        EXPECT_EQ(r.second, c.resto) << c.texto;
    }
    // User 2 is going to book for users 3, 4 and 5, which needs the right to book in other
    // agendas.
    nConcederDireito(con(), 2, actDireitoAgendaCompromisso());
    auto w = abrirJanela(2, QDate(2026, 3, 10));
    ASSERT_TRUE(w);
    TncxSchedulerEventEditor ed(w->agenda(), nullptr, w.get());
    ed.setHorario(dt("10/03/2026 15:00"), dt("10/03/2026 16:00"));
    ed.show();
    ed.edtTitulo()->setText("Treinamento");
    EXPECT_TRUE(ed.edtUsuario()->isEnabled());
    // A list of users turns the recurrence off; a single user turns it on again.
    ed.edtUsuario()->clear();
    // Typed key by key so that the editor reacts to each change as it does for a user. The two
    // Backspace keys later turn "3;5" into "3;" and then "3", a single user again.
    QTest::keyClicks(ed.edtUsuario(), "3;5");
    EXPECT_FALSE(ed.btnRecorrencia()->isEnabled());
    QTest::keyClick(ed.edtUsuario(), Qt::Key_Backspace);
    QTest::keyClick(ed.edtUsuario(), Qt::Key_Backspace);
    EXPECT_TRUE(ed.btnRecorrencia()->isEnabled());
    // The field now holds "3..5", so a range has to count as a list just as the semicolon did.
    QTest::keyClicks(ed.edtUsuario(), "..5");
    EXPECT_FALSE(ed.btnRecorrencia()->isEnabled());
    // With OK as the default button, Enter in a field would save the appointment early.
    EXPECT_FALSE(ed.btnOk()->isDefault());
    ed.accept();
    EXPECT_EQ(ed.result(), QDialog::Accepted);
    // The user 3 row and copies for 4 and 5, one group.
    nQuery q = con().query("select CODIGOUSUARIODEST from AGENDAUSUARIO where TITULOTAREFA = 'Treinamento' order by CODIGOUSUARIODEST");
    q.exec();
    QStringList dest;
    while (q.next())
        dest << q.value(0).toString();
    EXPECT_EQ(dest, (QStringList{"3", "4", "5"}));
    // The group key is built from the booking user and the number of the row saved first, and all
    // three rows carry it, that first one included.
    EXPECT_EQ(contar("TITULOTAREFA = 'Treinamento' and MULTIPLA = '" + vEscChaveMultipla(2, ed.gravado().seq) + "'"), 3);

    // An empty user is refused.
    TncxSchedulerEventEditor vazio(w->agenda(), nullptr, w.get());
    // Another day than the group booked above, so a conflict cannot be the reason for the refusal.
    vazio.setHorario(dt("11/03/2026 15:00"), dt("11/03/2026 16:00"));
    vazio.edtUsuario()->clear();
    DialogosTeste d;
    vazio.accept();
    EXPECT_EQ(d.log(), QStringList{vEscSUsuarioInvalido});
}

// Follows one list through its life: loaded as of a fixed moment, one entry postponed, a bad
// interval refused, several concluded, then the last one concluded with the button for all. The
// dialog is never shown, so the agenda timer is not touched.
TEST_P(JanelaAgenda, LembreteListaConcluiERemarca)
{
    linha(1, 1, "02/03/2026 09:00", "02/03/2026 10:00", "Entregar DCTF");
    linha(1, 1, "03/03/2026 14:00", "03/03/2026 15:00", "Ligar para o cliente");
    // Already concluded, and it also starts after the 15:00 used below, so it must not be listed.
    linha(1, 1, "03/03/2026 16:00", "03/03/2026 17:00", "já feito", true);
    linha(1, 1, "01/03/2026 08:00", "01/03/2026 08:30", "Conferir e-mails", false, "FREQ=DAILY");
    auto w = abrirJanela(1, QDate(2026, 3, 3));
    ASSERT_TRUE(w);
    TncxSchedulerEventReminder r(w->agenda(), w.get(), w.get());
    // The dialog keeps this moment for its later reloads, so the outcome does not depend on the
    // day the test runs.
    r.CriarListEventos(dt("03/03/2026 15:00"));
    QStringList linhas;
    for (int i = 0; i < r.lista()->topLevelItemCount(); ++i)
        linhas << r.lista()->topLevelItem(i)->text(0) + " " + r.lista()->topLevelItem(i)->text(1);
    // An open daily series lists each of its occurrences that has started.
    EXPECT_EQ(linhas, (QStringList{"Conferir e-mails 01/03/2026 08:30", "Conferir e-mails 02/03/2026 08:30",
                                   "Entregar DCTF 02/03/2026 10:00", "Conferir e-mails 03/03/2026 08:30",
                                   "Ligar para o cliente 03/03/2026 15:00"}));
    // Five entries and no earlier current row mean that nothing is selected after loading.
    EXPECT_FALSE(r.botao(2)->isEnabled());
    r.lista()->topLevelItem(2)->setSelected(true);
    EXPECT_EQ(r.lblInfo()->text(), QStringLiteral("Horário Início: Segunda-Feira, 2 de Março de 2026 09:00"));
    EXPECT_TRUE(r.botao(4)->isEnabled());

    // "2 horas" moves start and finish by two hours; "abc" is refused and moves nothing.
    r.cxComboBox()->setEditText("2 horas");
    // 7200 seconds turn 09:00-10:00 into 11:00-12:00 on the same day. The entry still sorts
    // between the two occurrences at 08:00, so the row numbers used below hold.
    r.botao(4)->click();
    EXPECT_EQ(contar("TITULOTAREFA = 'Entregar DCTF' and DATAHORAINICIO = " + ValorParaSQL(con(), dt("02/03/2026 11:00"), nTipoCampo::DataHora) +
                     " and DATAHORAFIM = " + ValorParaSQL(con(), dt("02/03/2026 12:00"), nTipoCampo::DataHora)),
              1);
    {
        DialogosTeste d;
        // The reload may have selected a row again, so the selection is cleared to leave only row
        // 4.
        r.lista()->clearSelection();
        r.lista()->topLevelItem(4)->setSelected(true);
        r.cxComboBox()->setEditText("abc");
        r.botao(4)->click();
        EXPECT_EQ(d.log(), QStringList{nFormat(vEscSRemarcarInvalido, {"abc"})});
    }
    qint64 s = 0;
    // Starts at -1, a value no unit has.
    int u = -1;
    QString erro;
    // Without a unit word the number counts as minutes.
    ASSERT_TRUE(TncxSchedulerEventReminder::Intervalo("45", &s, &u, &erro));
    EXPECT_EQ(s, 45 * 60);
    ASSERT_TRUE(TncxSchedulerEventReminder::Intervalo("1 semana", &s, &u, &erro));
    EXPECT_EQ(s, 7 * 86400);

    // Several selected: each concluded (an occurrence as a changed occurrence of its series).
    r.SelecionarTodos();
    EXPECT_EQ(r.lblInfo()->text(), "5 compromisso(s) selecionado(s).");
    // Leaves four of the five selected. More than one goes straight to the agenda without the
    // question for a series, so no scripted answer is needed.
    r.lista()->topLevelItem(4)->setSelected(false);
    r.Concluir();
    QStringList resto;
    for (int i = 0; i < r.lista()->topLevelItemCount(); ++i)
        resto << r.lista()->topLevelItem(i)->text(0);
    // The next occurrence of the daily series starts on 4 March, after the fixed moment, so
    // concluding the three listed ones takes the series off the list.
    EXPECT_EQ(resto, QStringList{"Ligar para o cliente"});
    r.ConcluirTudo();
    // Accepted is set only when every conclusion succeeded; an error would have kept the dialog
    // open.
    EXPECT_EQ(r.result(), QDialog::Accepted);
    EXPECT_TRUE(w->agenda()->CompromissosAvisar(dt("03/03/2026 15:00")).empty());
}

VESC_DB_TEST_SUITE(JanelaAgenda);

} // namespace
