/*
 * Fills AGENDAUSUARIO with sample rows for the users whose code is above zero. Two recurring
 * series and a random set of weekday appointments are written user by user, then monthly meetings
 * are written with one row per user. All rows go through a single Inseridor, whose running number
 * is shared by the whole run and also supplies the group key of each meeting.
 */
#include "vEscDemoAgenda_U.h"
#include "SuiteDemo.h"
#include "nDMConexao.h"
#include "vEscAgendaComum.h"

namespace {

class Inseridor {
public:
    explicit Inseridor(nDMConexao& con)
        : m_ins(con, QStringLiteral("insert into AGENDAUSUARIO (CODIGOUSUARIOORIG, SEQAGENDA, CODIGOUSUARIODEST, TIPOTAREFA, "
                                    "DATAHORAINICIO, DATAHORAFIM, OPCAOTAREFA, TITULOTAREFA, INDICERECORRENCIATAREFA, "
                                    "INFORECORRENCIATAREFA, LOCALIZACAOTAREFA, MENSAGEMTAREFA, ESTADOTAREFA, LABELCOR, "
                                    "CONCLUIDA, MULTIPLA) values (:o, :s, :d, :t, :i, :f, 0, :titulo, 0, :r, :l, :m, 2, :cor, "
                                    ":c, :mult)"))
    {
    }
    // An empty `regra` gives a plain row (type 0) and a filled one a series pattern (type 1).
    // Empty texts are stored as null, not as empty strings. `concluida` sets the flag and the
    // label colour together, so the two cannot disagree.
    int inserir(int orig, int dest, const QDateTime& ini, int minutos, const QString& titulo, const QString& local,
                const QString& msg, bool concluida, const QString& regra = {}, const QString& multipla = {})
    {
        // Numbering starts at 1 and does not look at rows already in the table. It is not
        // restarted per user, so no two rows of one run share a number.
        const int seq = ++m_seq;
        m_ins.bind(QStringLiteral("o"), orig)
            .bind(QStringLiteral("s"), seq)
            .bind(QStringLiteral("d"), dest)
            .bind(QStringLiteral("t"), regra.isEmpty() ? 0 : 1)
            .bind(QStringLiteral("i"), ini)
            .bind(QStringLiteral("f"), ini.addSecs(minutos * 60))
            .bind(QStringLiteral("titulo"), titulo)
            .bind(QStringLiteral("r"), regra.isEmpty() ? QVariant() : QVariant(regra))
            .bind(QStringLiteral("l"), local.isEmpty() ? QVariant() : QVariant(local))
            .bind(QStringLiteral("m"), msg.isEmpty() ? QVariant() : QVariant(msg))
            .bind(QStringLiteral("cor"), concluida ? vEscCorConcluido : vEscCorPadrao)
            .bind(QStringLiteral("c"), concluida ? QStringLiteral("1") : QStringLiteral("0"))
            .bind(QStringLiteral("mult"), multipla.isEmpty() ? QVariant() : QVariant(multipla))
            .exec();
        return seq;
    }
    int ultimo() const { return m_seq; }

private:
    nQuery m_ins;
    int m_seq = 0;
};

} // namespace

void vEscDemoAgenda(nDMConexao& con, const SuiteDemoOptions& opt)
{
    QList<int> usuarios;
    {
        // The ascending order matters: the first code, the lowest, becomes the manager of the
        // staff meetings.
        nQuery q = con.query(QStringLiteral("select CODIGOUSUARIO from USUARIO where CODIGOUSUARIO > 0 order by CODIGOUSUARIO"));
        q.exec();
        while (q.next())
            usuarios << q.value(0).toInt();
    }
    // Without users there would be no first element to take as manager.
    if (usuarios.isEmpty())
        return;
    SuiteDemoRandom rnd(opt, QStringLiteral("agenda"));
    Inseridor ins(con);
    const QDate inicio = opt.firstDay();
    const QDate fim = opt.lastDay().addDays(42);
    // "Now" of the demo: the end of the reference month; what lies before it is mostly done.
    const QDateTime corte(opt.lastDay(), QTime(18, 0));
    const char* const clientes[] = {"Reunião com cliente", "Visita ao cliente", "Entrega de documentos",
                                    "Conferência de balancete", "Atendimento telefônico", "Revisão de contrato social"};
    const char* const prazos[] = {"Entregar DCTF", "Enviar eSocial", "Apurar ICMS", "Fechar folha de pagamento",
                                  "Enviar SPED Fiscal", "Recolher guias do mês"};
    const char* const locais[] = {"Escritório", "Sala de reuniões", "No cliente", "Videoconferência"};

    for (int u : usuarios) {
        // Recurring series of each user: the weekly team meeting and the monthly deadline check.
        const QDate segunda = inicio.addDays((8 - inicio.dayOfWeek()) % 7);
        // The series must start on a day its rule names, hence the first Monday on or after
        // `inicio`: a Wednesday gives (8 - 3) % 7 = 5 days ahead, a Monday gives 7 % 7 = 0. The
        // rule has no UNTIL or COUNT, so the series is endless.
        ins.inserir(u, u, QDateTime(segunda, QTime(8, 30)), 30, QStringLiteral("Reunião de equipe"), QStringLiteral("Sala de reuniões"),
                    QStringLiteral("Pauta da semana e distribuição das tarefas."), false, QStringLiteral("FREQ=WEEKLY;BYDAY=MO"));
        // Starts on the 20th of the first month to agree with BYMONTHDAY=20, even when `inicio`
        // falls later in that month.
        ins.inserir(u, u, QDateTime(QDate(inicio.year(), inicio.month(), 20), QTime(14, 0)), 60,
                    QStringLiteral("Conferir obrigações do mês"), QStringLiteral("Escritório"), {}, false,
                    QStringLiteral("FREQ=MONTHLY;BYMONTHDAY=20"));
        for (QDate d = inicio; d <= fim; d = d.addDays(1)) {
            if (d.dayOfWeek() > 5 || !rnd.chance(45))
                continue;
            const int hora = rnd.between(9, 16);
            const bool prazo = rnd.chance(35);
            const QString titulo = QString::fromUtf8(prazo ? rnd.pick(prazos, 6) : rnd.pick(clientes, 6));
            const QDateTime ini(d, QTime(hora, rnd.chance(50) ? 0 : 30));
            const bool passado = ini < corte;
            // Visits last a multiple of 30 minutes, so a draw of 3 gives 90. An appointment at or
            // after `corte` is never stored as concluded.
            ins.inserir(u, u, ini, prazo ? 60 : 30 * rnd.between(1, 4), titulo,
                        prazo ? QStringLiteral("Escritório") : QString::fromUtf8(rnd.pick(locais, 4)), {},
                        passado && rnd.chance(90));
        }
    }
    // Staff meetings booked by the manager for everyone: one row per user, kept equal.
    const int gestor = usuarios.first();
    // The step runs from `d`, not from the Friday found below, so the shift to Friday does not add
    // up from month to month.
    for (QDate d = inicio.addDays(14); d <= fim; d = d.addMonths(1)) {
        QDate dia = d;
        // Moves forward to Friday, from a Monday by 4 days. Only `d` is tested against `fim`, so a
        // meeting may fall up to six days after it.
        while (dia.dayOfWeek() != 5)
            dia = dia.addDays(1);
        const QDateTime ini(dia, QTime(16, 0));
        // The key is built from the number that the first row of the group is about to receive, so
        // nothing may be inserted between this line and the loop. If the last number was 40, the
        // key uses 41 and the rows take 41, 42 and so on, all with that key.
        const QString multipla = vEscChaveMultipla(gestor, ins.ultimo() + 1);
        const bool passado = ini < corte;
        for (int u : usuarios)
            ins.inserir(gestor, u, ini, 60, QStringLiteral("Reunião geral do escritório"), QStringLiteral("Sala de reuniões"),
                        QStringLiteral("Resultados do mês e avisos gerais."), passado, {}, multipla);
    }
}
