/*
 * Fills a demonstration database with tasks, their links to branches and a history of movements,
 * and offers a job that generates one month. vEscDemoTarefas works in a fixed sequence: it inserts
 * the catalogue, links its tasks to branches and users, runs the movement generator over the whole
 * period, then marks most movements before the reference month as done. Users and branches are
 * read from the database, so they must be there beforehand. Both entry points build the
 * generator's parameters with parametrosFaixa.
 */
#include "vEscDemoTarefas.h"
#include "SuiteDemo.h"
#include "TnClassification.h"
#include "TnpqPowerParam.h"
#include "nDMConexao.h"
#include "nSQL.h"
#include "vEscGeradorTarefaMovim_U.h"

#include <vector>

namespace {
// One catalogue row. Headings and tasks share the layout, and a heading leaves the scheduling
// fields at zero or empty.
struct TarefaDemo {
    int codigo;
    const char* classif;
    const char* descr;
    const char* resumo;
    int periodo;          // -1: heading
    // Month numbers for the monthly tasks, where an empty list would yield no date; other periods
    // do not use it.
    const char* meses;
    // A weekday from 1 for Sunday when the period is weekly, so 6 is Friday; otherwise a day of
    // the month. 0 asks for the period's default day.
    int dia;
    int vcto;
    int chance;           // percent of the branches that get it
    // Limits the task to branches whose CODIGOESTAB is 1.
    bool soMatriz;
    const char* campos;   // "alias:Tipo:Caption;..." extra fields
};

const char* const kTodosMeses = "1;2;3;4;5;6;7;8;9;10;11;12";

// The catalogue: four headings with their analytic tasks.
const TarefaDemo kCatalogo[] = {
    {100, "1", "Fiscal", "Fiscal", -1, "", 0, 0, 0, false, ""},
    {101, "1.1", "Apuração do ICMS", "ICMS", 4, kTodosMeses, 10, 1, 90, false, "pValorGuia:Decimal:Valor da Guia;pProtocolo:String:Protocolo"},
    {102, "1.2", "Apuração do ISS", "ISS", 4, kTodosMeses, 15, 2, 70, false, "pValorGuia:Decimal:Valor da Guia"},
    {103, "1.3", "Escrituração Fiscal Digital", "EFD", 4, kTodosMeses, 20, 1, 80, true, ""},
    {104, "1.4", "Conferência de Notas Fiscais", "Conferência NF", 1, "", 6, 1, 50, false, ""},
    {200, "2", "Pessoal", "Pessoal", -1, "", 0, 0, 0, false, ""},
    {201, "2.1", "Folha de Pagamento", "Folha", 4, kTodosMeses, 5, 1, 90, false, "pFuncionarios:Integer:Funcionários"},
    {202, "2.2", "Guia do FGTS", "FGTS", 4, kTodosMeses, 20, 1, 90, false, ""},
    {203, "2.3", "Adiantamento Salarial", "Adiantamento", 3, "", 5, 1, 40, false, ""},
    {204, "2.4", "Décimo Terceiro Salário", "13º Salário", 4, "11;12", 20, 1, 80, false, ""},
    {300, "3", "Contábil", "Contábil", -1, "", 0, 0, 0, false, ""},
    {301, "3.1", "Conciliação Bancária", "Conciliação", 2, "", 0, 0, 70, true, ""},
    {302, "3.2", "Balancete Mensal", "Balancete", 4, kTodosMeses, 0, 1, 80, true, ""},
    {303, "3.3", "Balanço Anual", "Balanço", 0, "", 0, 0, 60, true, ""},
    {400, "4", "Administrativo", "Administrativo", -1, "", 0, 0, 0, false, ""},
    {401, "4.1", "Envio de Guias ao Cliente", "Envio de Guias", 3, "", 0, 2, 60, false, ""},
    {402, "4.2", "Renovação do Alvará", "Alvará", 4, "1", 31, 1, 50, true, ""},
};

// Builds a parameter set from the short definition and returns its text form, which
// vEscDemoTarefas later reads back with FromObjectText. The type starts as String before parsing,
// and value() yields an empty text for a part that is left out. An empty definition gives an empty
// string, stored as NULL.
QString camposExtras(const char* definicao)
{
    const QString def = QString::fromUtf8(definicao);
    if (def.isEmpty())
        return {};
    TnpqPowerParam set;
    for (const QString& campo : def.split(QLatin1Char(';'))) {
        const QStringList p = campo.split(QLatin1Char(':'));
        nParType tipo = nParType::String;
        nParseParType(p.value(1), &tipo);
        set.AddParam(p.value(0), tipo, p.value(2));
    }
    return set.ObjectText();
}

// The list of periods includes 0, the tasks without a period, only when asked for. Their due date
// follows the year of the range's end: a range ending on 31/12/2024 gives 30/04/2024.
vEscParamGeracaoTarefa parametrosFaixa(const QDate& de, const QDate& ate, bool comIndefinidas)
{
    vEscParamGeracaoTarefa p;
    p.periodo = comIndefinidas ? QStringLiteral("0;1;2;3;4") : QStringLiteral("1;2;3;4");
    p.dataInicial = de;
    p.dataFinal = ate;
    // Yearly closing of the accounts: the end of April of the reference year.
    p.dataIndefinido = QDate(ate.year(), 4, 30);
    return p;
}
} // namespace

// Inserts fixed task codes without looking for existing rows, so it expects a database that does
// not yet hold them.
void vEscDemoTarefas(nDMConexao& con, const SuiteDemoOptions& opt)
{
    // One random source serves the whole routine, so adding or removing a draw can change what the
    // later steps receive.
    SuiteDemoRandom rnd(opt, QStringLiteral("tarefas"));
    const QVariant m = PegarValorCampo(con, QStringLiteral("OPCAOSISTEMA"), QStringLiteral("MASCCLASSIFTAREFA"));
    const QString mascara = m.toString().trimmed();

    nQuery ins(con, QStringLiteral(
                        "insert into TAREFA (CODIGOTAREFA, TIPOTAREFA, CLASSIFTAREFA, DESCRTAREFA, DESCRTAREFARESUM, "
                        "PERIODOTAREFA, PERIODOTAREFAMES, PERIODOTAREFADIA, VCTOSABDOMFER, CODIGOUSUARIORESP, CAMPOTAREFA) "
                        "values (:c, :t, :cl, :d, :r, :p, :m, :dia, :v, null, :campos)"));
    for (const TarefaDemo& t : kCatalogo) {
        // The -1 exists only in the catalogue. A heading is stored as type 1 with period 0, so the
        // type is what tells it from a real task without a period.
        const bool titulo = t.periodo < 0;
        ins.bind("c", t.codigo).bind("t", titulo ? 1 : 2);
        ins.bind("cl", FormatarClassificacao(mascara, QString::fromLatin1(t.classif)));
        ins.bind("d", QString::fromUtf8(t.descr)).bind("r", QString::fromUtf8(t.resumo));
        ins.bind("p", titulo ? 0 : t.periodo).bind("dia", t.dia).bind("v", t.vcto);
        // The query is reused for every row, so both branches set the parameter and no value of
        // the previous row can remain.
        if (QString::fromLatin1(t.meses).isEmpty())
            ins.bindNull("m");
        else
            ins.bind("m", QString::fromLatin1(t.meses));
        const QString campos = camposExtras(t.campos);
        if (campos.isEmpty())
            ins.bindNull("campos");
        else
            ins.bind("campos", campos);
        ins.exec();
    }

    QList<int> usuarios;
    {
        nQuery q(con, QStringLiteral("select CODIGOUSUARIO from USUARIO order by CODIGOUSUARIO"));
        q.exec();
        while (q.next())
            usuarios << q.value(0).toInt();
    }
    std::vector<std::pair<int, int>> estabs;
    {
        nQuery q(con, QStringLiteral("select CODIGOEMPRESA, CODIGOESTAB from ESTAB order by CODIGOEMPRESA, CODIGOESTAB"));
        q.exec();
        while (q.next())
            estabs.emplace_back(q.value(0).toInt(), q.value(1).toInt());
    }
    nQuery link(con, QStringLiteral("insert into TAREFAESTAB (CODIGOEMPRESA, CODIGOESTAB, CODIGOTAREFA, CODIGOUSUARIORESP, "
                                    "PERIODOTAREFADIA, PREVISAOHORA) values (:e, :s, :t, :u, :d, :h)"));
    for (const auto& [empresa, estab] : estabs) {
        // One user looks after most of a branch's tasks.
        const int responsavel = usuarios.isEmpty() ? 0 : usuarios.at(rnd.between(0, int(usuarios.size()) - 1));
        for (const TarefaDemo& t : kCatalogo) {
            // The chance is drawn last, only for tasks that can apply to the branch, so headings
            // and tasks barred from it use up no draw.
            if (t.periodo < 0 || (t.soMatriz && estab != 1) || !rnd.chance(t.chance))
                continue;
            link.bind("e", empresa).bind("s", estab).bind("t", t.codigo);
            // About one link in ten is left without a user, as are all of them when there are no
            // users and responsavel is 0.
            if (responsavel && rnd.chance(90))
                link.bind("u", responsavel);
            else
                link.bindNull("u");
            // Some branches close the month on a day of their own.
            if (t.periodo == 4 && t.dia > 0 && rnd.chance(10))
                link.bind("d", rnd.between(1, 28));
            else
                link.bindNull("d");
            // Gives multiples of 15 from 15 to 240.
            link.bind("h", 15 * rnd.between(1, 16));
            link.exec();
        }
    }

    // The twelve months, then most movements before the reference month completed by their users.
    TvEscGeradorTarefaMovim gerador(con);
    // Runs after the tasks and links are inserted and before TAREFAMOVIM is read below. It
    // includes the tasks without a period, unlike the monthly job.
    gerador.executar(parametrosFaixa(opt.firstDay(), opt.lastDay(), true));
    const QDate mesReferencia(opt.year, opt.month, 1);
    // Holds what the update needs: the four key values that find the movement, the responsible
    // user, possibly NULL, and the field values to write.
    struct Chave {
        int e, s, t;
        QDate d;
        QVariant u;
        QString valor;
    };
    // The movements are collected first and updated only after the select has ended, so the table
    // is not changed while it is being read.
    std::vector<Chave> feitas;
    {
        nQuery q(con, QStringLiteral("select M.CODIGOEMPRESA, M.CODIGOESTAB, M.CODIGOTAREFA, M.DATATAREFA, "
                                     "M.CODIGOUSUARIORESP, T.CAMPOTAREFA from TAREFAMOVIM M join TAREFA T on "
                                     "(T.CODIGOTAREFA = M.CODIGOTAREFA) where M.DATATAREFA < :pMes order by "
                                     "M.CODIGOEMPRESA, M.CODIGOESTAB, M.CODIGOTAREFA, M.DATATAREFA"));
        // The comparison is strict: with June as reference month, movements up to 31 May can be
        // completed and those from 1 June on stay open.
        q.bind("pMes", mesReferencia).exec();
        while (q.next()) {
            if (!rnd.chance(92))
                continue;
            QString valor;
            if (!q.isNull("CAMPOTAREFA")) {
                const TnpqPowerParam campos = TnpqPowerParam::FromObjectText(q.asString("CAMPOTAREFA"));
                // Values follow the position of the fields and each ends with a bar, the last one
                // too. An amount and a protocol give, for instance, "1234,07|482913|".
                for (const TnpqParamItem* item : campos.ByPosition()) {
                    // The cents are padded to two digits, so 7 is written as "07" after the
                    // decimal comma.
                    if (item->ParType() == nParType::Decimal)
                        valor += QStringLiteral("%1,%2").arg(rnd.between(100, 9000)).arg(rnd.between(0, 99), 2, 10, QLatin1Char('0'));
                    else if (item->ParType() == nParType::Integer)
                        valor += QString::number(rnd.between(1, 60));
                    else
                        valor += QStringLiteral("%1").arg(rnd.between(100000, 999999));
                    valor += QLatin1Char('|');
                }
            }
            // Column 4 is CODIGOUSUARIORESP, kept as a QVariant so that NULL can still be told
            // from a code when the update is bound.
            feitas.push_back({q.asInt("CODIGOEMPRESA"), q.asInt("CODIGOESTAB"), q.asInt("CODIGOTAREFA"),
                              q.asDate("DATATAREFA"), q.value(4), valor});
        }
    }
    nQuery baixa(con, QStringLiteral("update TAREFAMOVIM set SITUACTAREFA = '1', ORIGEMDADO = 2, CODIGOUSUARIO = :u, "
                                     "DATAMOVIM = :dm, VALORMOVIM = :v where CODIGOEMPRESA = :e and CODIGOESTAB = :s and "
                                     "CODIGOTAREFA = :t and DATATAREFA = :d"));
    for (const Chave& c : feitas) {
        // A movement without a responsible user is credited to the first user by code, or to code
        // 1 when the user list is empty.
        baixa.bind("u", c.u.isNull() ? (usuarios.isEmpty() ? 1 : usuarios.first()) : c.u.toInt());
        // Done on the due date or up to two days before, in office hours.
        baixa.bind("dm", QDateTime(c.d.addDays(-rnd.between(0, 2)), QTime(rnd.between(8, 17), rnd.between(0, 59))));
        if (c.valor.isEmpty())
            baixa.bindNull("v");
        else
            baixa.bind("v", c.valor);
        baixa.bind("e", c.e).bind("s", c.s).bind("t", c.t).bind("d", c.d);
        baixa.exec();
    }
}

// Generates the movements of the whole month that contains the given date and returns a one-line
// summary. Any day will do: 15/02/2024 gives the range from 01/02 to 29/02, since the end is the
// first of the next month less one day.
QString vEscDemoJobTarefas(nDMConexao& con, QDate mes)
{
    const QDate inicio(mes.year(), mes.month(), 1);
    TvEscGeradorTarefaMovim gerador(con);
    const vEscResultadoGeracaoTarefa r =
        gerador.executar(parametrosFaixa(inicio, inicio.addMonths(1).addDays(-1), false));
    // All three texts go into a single arg() call, which replaces the markers in one pass, so a
    // percent sign inside a message is not taken for a marker.
    return QStringLiteral("Gerar Movimento de Tarefas de %1: %2 %3")
        .arg(inicio.toString(QStringLiteral("MM/yyyy")), TvEscGeradorTarefaMovim::msgGerados(r.gerados),
             TvEscGeradorTarefaMovim::msgAtualizados(r.atualizados));
}
