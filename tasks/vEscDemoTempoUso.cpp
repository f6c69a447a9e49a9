/*
 * Fills the demo tables for activities, their program objects, form types, time spent and
 * printings. The master rows go in first, because the time and printing rows carry their codes.
 * Users and companies are read from the database, so they must be there before this runs. After
 * that one loop over the working days draws the time and the printings of each user. One generator
 * serves all draws, so an added or moved draw changes what the later ones receive.
 */
#include "vEscDemoTempoUso.h"
#include "TnGerenteTempo.h"
#include "nDMConexao.h"
#include "nDecimal.h"

#include <QList>
#include <QMap>

namespace {

// Collects the first column of the query as integers; no rows give an empty list. Callers sort in
// the SQL, because the random picks go by position in the list and would otherwise depend on the
// order the database chooses.
QList<int> codigos(nDMConexao& con, const QString& sql)
{
    QList<int> out;
    nQuery q(con, sql);
    q.exec();
    while (q.next())
        out << q.value(0).toInt();
    return out;
}

} // namespace

void vEscDemoTempoUso(nDMConexao& con, const SuiteDemoOptions& opt)
{
    struct A { int codigo; const char* descr; int dpto; };
    const A atividades[] = {
        {1, "Lançamentos contábeis", 1},   {2, "Conciliação e balancetes", 1}, {3, "Folha de pagamento", 2},
        {4, "Admissões e rescisões", 2},   {5, "Escrituração fiscal", 3},      {6, "Apuração de impostos", 5},
        {7, "Inventário", 4},              {8, "Controle patrimonial", 6},     {9, "Protocolo e arquivo", 7},
        {10, "Atendimento ao cliente", 8},
    };
    nQuery insA(con, QStringLiteral("insert into ATIVIDADE (CODIGOATIVIDADE, DESCRATIVIDADE, CODIGODPTOESCRIT) values (:c, :d, :p)"));
    // The descriptions hold accented letters, which take two bytes in UTF-8, hence fromUtf8;
    // fromLatin1 would turn "ç" into two characters.
    for (const A& a : atividades)
        insA.bind("c", a.codigo).bind("d", QString::fromUtf8(a.descr)).bind("p", a.dpto).exec();

    // The windows of this module book to the activity of their work.
    const struct { const char* classe; int atividade; } objetos[] = {
        {"TvEscDMTarefaMovim", 10}, {"TvEscDPBaixarTarefas", 10}, {"TvEscDMTempoUso", 10},
        {"TvEscDPGerarApontamentosModulos", 2}, {"TvEscDMControleModulo", 2}, {"TvEscDMDepartamentoEscrit", 10},
        {"TvEscDMCfgApontModulo", 2}, {"TvEscDPVerificarTotalHoras", 10},
    };
    nQuery insO(con, QStringLiteral("insert into ATIVIDADEOBJETO (CODIGOMODULO, CODIGOOBJETO, CODIGOATIVIDADE) values (6, :o, :a)"));
    // The object code is the hash of "act" plus the class name, such as "actTvEscDMTarefaMovim".
    // The form type assignment below hashes that same text, so both must keep the same spelling to
    // meet on one object.
    for (const auto& o : objetos)
        insO.bind("o", static_cast<long long>(nActionListGerarHash(QStringLiteral("act") + QLatin1String(o.classe))))
            .bind("a", o.atividade)
            .exec();

    // The cost is kept as text and parsed into a decimal, so 0.0500 does not pass through binary
    // floating point.
    const struct { int codigo; const char* descr; const char* custo; } formularios[] = {
        {1, "Papel A4", "0.0500"}, {2, "Formulário contínuo", "0.0300"}, {3, "Papel timbrado", "0.2500"},
    };
    nQuery insF(con, QStringLiteral("insert into TIPOFORMULARIO (CODIGOTIPOFORM, DESCRTIPOFORM, VALORCUSTO) values (:c, :d, :v)"));
    for (const auto& f : formularios)
        insF.bind("c", f.codigo).bind("d", QString::fromUtf8(f.descr)).bind("v", nDecimal::parse(QString::fromLatin1(f.custo))).exec();
    nQuery insFO(con, QStringLiteral("insert into TIPOFORMULARIOOBJETO (CODIGOMODULO, CODIGOOBJETO, CODIGOTIPOFORM) values (6, :o, :f)"));
    insFO.bind("o", static_cast<long long>(nActionListGerarHash(QStringLiteral("actTvEscDMTarefaMovim")))).bind("f", 3).exec();

    const QList<int> usuarios = codigos(con, QStringLiteral("select CODIGOUSUARIO from USUARIO order by 1"));
    const QList<int> empresas = codigos(con, QStringLiteral("select CODIGOEMPRESA from EMPRESA order by 1"));
    // Without users or companies there is nothing to book to, and the picks below would draw from
    // 0 to -1. The master rows above stay written.
    if (usuarios.isEmpty() || empresas.isEmpty())
        return;

    // Three months of work: each working day every user spends seven to nine hours on two to four
    // companies; now and then a row is typed by hand.
    SuiteDemoRandom rnd(opt, QStringLiteral("tempouso"));
    nQuery insT(con, QStringLiteral("insert into TEMPOUSO (DATAUSO, CODIGOEMPRESA, CODIGOUSUARIO, CODIGOATIVIDADE, ORIGEMDADO, "
                                    "TEMPOUSO, DESCRICAO) values (:d, :e, :u, :a, :o, :t, :x)"));
    nQuery insI(con, QStringLiteral("insert into IMPRESSAORELAT (DATAIMPRESSAO, CODIGOEMPRESA, CODIGOUSUARIO, NOMERELAT, "
                                    "CODIGOTIPOFORM, DESCRRELAT, CODIGOATIVIDADE, QTDEPAGINA, NUMEROVEZIMPRESSO) values "
                                    "(:d, :e, :u, :n, :f, :x, :a, :p, :v)"));
    const struct { const char* nome; const char* descr; int atividade; } relatorios[] = {
        {"vEscRRTarefaMovimResumo", "Movimento de Tarefas", 10},
        {"vEscRRTempoUso", "Tempo Uso", 10},
        {"vEscRRDepartamentoEscrit", "Departamentos Escritório", 10},
    };
    const QDate fim = opt.lastDay();
    // Going to day 1 before stepping back gives whole months: 31 March becomes 1 March and then 1
    // January. The third month ends at the last demo day.
    const QDate ini = QDate(fim.year(), fim.month(), 1).addMonths(-2);
    for (QDate d = ini; d <= fim; d = d.addDays(1)) {
        // Qt numbers the days from 1 for Monday to 7 for Sunday, so this skips weekends. Holidays
        // are not looked at.
        if (d.dayOfWeek() > 5)
            continue;
        for (int u : usuarios) {
            if (rnd.chance(5))
                continue;   // a day off
            const int partes = rnd.between(2, 4);
            int resto = rnd.between(7 * 3600, 9 * 3600);
            // Keyed by company and activity: when two parts of the day draw the same pair, their
            // seconds add up to one row instead of giving two.
            QMap<QPair<int, int>, int> dia;
            for (int p = 0; p < partes; ++p) {
                // The last part takes what is left, so the parts add up to the drawn day. With
                // 28800 seconds and three parts, the first lies between 7200 and 14400, say 10000;
                // the second between 4700 and 9400, say 5000; the last gets 13800.
                const int seg = p == partes - 1 ? resto : rnd.between(resto / 4, resto / 2);
                resto -= seg;
                const int e = empresas[rnd.between(0, int(empresas.size()) - 1)];
                const int a = atividades[rnd.between(0, int(std::size(atividades)) - 1)].codigo;
                dia[{e, a}] += seg;
            }
            for (auto it = dia.cbegin(); it != dia.cend(); ++it) {
                const bool digitado = rnd.chance(8);
                insT.bind("d", d).bind("e", it.key().first).bind("u", u).bind("a", it.key().second)
                    .bind("o", digitado ? 2 : 1).bind("t", it.value());
                // The query is reused from row to row, so the description is set in both branches;
                // otherwise a measured row could carry the text of a typed one.
                if (digitado)
                    insT.bind("x", QStringLiteral("Atendimento externo"));
                else
                    insT.bindNull("x");
                insT.exec();
            }
            if (rnd.chance(30)) {
                const auto& r = relatorios[rnd.between(0, int(std::size(relatorios)) - 1)];
                // The page count stored is the total over the repetitions: 2 printings of 7 pages
                // give 14. The form type drawn from 1 to 3 matches the codes inserted above.
                const int vezes = rnd.between(1, 2);
                insI.bind("d", d).bind("e", empresas[rnd.between(0, int(empresas.size()) - 1)]).bind("u", u)
                    .bind("n", QString::fromLatin1(r.nome)).bind("f", rnd.between(1, 3)).bind("x", QString::fromUtf8(r.descr))
                    .bind("a", r.atividade).bind("p", vezes * rnd.between(1, 12)).bind("v", vezes)
                    .exec();
            }
        }
    }
}
