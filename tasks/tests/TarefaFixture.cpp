/*
 * Fills the tables for the task tests with plain inserts and reads the results back as text lines
 * or counts. The inserts bypass the data modules, so no module check or automatic field takes
 * part, and a dataset that is already open does not show the new rows until it is refreshed. The
 * functions share only the connection they are given. Optional columns become null through a
 * marker argument, such as 0 for a user or an empty text.
 */
#include "TarefaFixture.h"
#include "nSQL.h"

namespace tarefaFixture {

void empresa(nDMConexao& con, int codigo, const QString& nome)
{
    con.query("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (:c, :n)").bind("c", codigo).bind("n", nome).exec();
}

void estab(nDMConexao& con, int empresa, int estab, const QString& nome, int tabFeriado)
{
    auto q = con.query("insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, CODIGOTABFERIADO) values (:e, :s, :n, :t)");
    q.bind("e", empresa).bind("s", estab).bind("n", nome);
    // The insert names this column, so its parameter is bound in both cases; 0 becomes null
    // instead of a table code.
    if (tabFeriado)
        q.bind("t", tabFeriado);
    else
        q.bindNull("t");
    q.exec();
}

void feriado(nDMConexao& con, int tabela, const QDate& data)
{
    // The table's own row is created with its first date only: 20/03 and 21/03 for table 1 give
    // one TABELAFERIADO row and two FERIADO rows.
    if (!PegarValorCampo(con, "TABELAFERIADO", "CODIGOTABFERIADO", "CODIGOTABFERIADO = " + QString::number(tabela)).isValid())
        con.query("insert into TABELAFERIADO (CODIGOTABFERIADO, DESCRTABFERIADO) values (:t, 'Tabela')").bind("t", tabela).exec();
    con.query("insert into FERIADO (CODIGOTABFERIADO, DATAFERIADO) values (:t, :d)").bind("t", tabela).bind("d", data).exec();
}

void usuario(nDMConexao& con, int codigo, const QString& nome)
{
    con.query("insert into USUARIO (CODIGOUSUARIO, NOMEUSUARIO) values (:c, :n)").bind("c", codigo).bind("n", nome).exec();
}

void tarefa(nDMConexao& con, const Tarefa& t)
{
    auto q = con.query(
        "insert into TAREFA (CODIGOTAREFA, TIPOTAREFA, CLASSIFTAREFA, DESCRTAREFA, DESCRTAREFARESUM, PERIODOTAREFA, "
        "PERIODOTAREFAMES, PERIODOTAREFADIA, VCTOSABDOMFER, CODIGOUSUARIORESP, CAMPOTAREFA) values (:c, :t, :cl, :d, :dr, "
        ":p, :m, :dia, :v, :u, :campo)");
    // A test may give the code alone: code 7 is described as "Tarefa 7" and classified as "7".
    const QString descr = t.descr.isEmpty() ? QStringLiteral("Tarefa %1").arg(t.codigo) : t.descr;
    q.bind("c", t.codigo).bind("t", t.tipo).bind("cl", t.classif.isEmpty() ? QString::number(t.codigo) : t.classif);
    q.bind("d", descr).bind("dr", descr.left(30)).bind("p", t.periodo).bind("dia", t.dia).bind("v", t.vcto);
    if (t.meses.isEmpty())
        q.bindNull("m");
    else
        q.bind("m", t.meses);
    if (t.usuarioResp)
        q.bind("u", t.usuarioResp);
    else
        q.bindNull("u");
    if (t.campoTarefa.isEmpty())
        q.bindNull("campo");
    else
        q.bind("campo", t.campoTarefa);
    q.exec();
}

void tarefaEstab(nDMConexao& con, int empresa, int estab, int tarefa, int usuarioResp, int dia)
{
    auto q = con.query("insert into TAREFAESTAB (CODIGOEMPRESA, CODIGOESTAB, CODIGOTAREFA, CODIGOUSUARIORESP, "
                       "PERIODOTAREFADIA) values (:e, :s, :t, :u, :d)");
    q.bind("e", empresa).bind("s", estab).bind("t", tarefa);
    if (usuarioResp)
        q.bind("u", usuarioResp);
    else
        q.bindNull("u");
    // Day 0 is a value that gets stored, so only a negative day becomes null.
    if (dia >= 0)
        q.bind("d", dia);
    else
        q.bindNull("d");
    q.exec();
}

void movimento(nDMConexao& con, int empresa, int estab, int tarefa, const QDate& data, int origem, const QString& situac,
               const QString& valor, int usuarioResp)
{
    // User 9 and the change time 01/01/2020 08:00 are fixed, so a test can tell whether a later
    // save replaced them.
    auto q = con.query("insert into TAREFAMOVIM (CODIGOEMPRESA, CODIGOESTAB, CODIGOTAREFA, DATATAREFA, SITUACTAREFA, "
                       "VALORMOVIM, DATAMOVIM, CODIGOUSUARIO, ORIGEMDADO, CODIGOUSUARIORESP) values (:e, :s, :t, :d, :sit, "
                       ":v, :dm, 9, :o, :u)");
    q.bind("e", empresa).bind("s", estab).bind("t", tarefa).bind("d", data).bind("sit", situac).bind("o", origem);
    q.bind("dm", QDateTime(QDate(2020, 1, 1), QTime(8, 0)));
    if (valor.isEmpty())
        q.bindNull("v");
    else
        q.bind("v", valor);
    if (usuarioResp)
        q.bind("u", usuarioResp);
    else
        q.bindNull("u");
    q.exec();
}

QStringList movimentos(nDMConexao& con, const QString& cond, bool detalhe)
{
    QStringList r;
    // The order makes the result comparable with a fixed list, however the rows were inserted;
    // cond enters the SQL as written.
    auto q = con.query("select CODIGOEMPRESA, CODIGOESTAB, CODIGOTAREFA, DATATAREFA, ORIGEMDADO, SITUACTAREFA from "
                       "TAREFAMOVIM" + (cond.isEmpty() ? QString() : " where " + cond) +
                       " order by CODIGOEMPRESA, CODIGOESTAB, CODIGOTAREFA, DATATAREFA");
    q.exec();
    while (q.next()) {
        QString s = QStringLiteral("%1/%2/%3 %4").arg(q.asInt("CODIGOEMPRESA")).arg(q.asInt("CODIGOESTAB"))
                        .arg(q.asInt("CODIGOTAREFA")).arg(q.asDate("DATATAREFA").toString("dd/MM/yyyy"));
        // Origin 1 and state 0 make a line such as "1/1/2 10/03/2025 o1 s0".
        if (detalhe)
            s += QStringLiteral(" o%1 s%2").arg(q.asInt("ORIGEMDADO")).arg(q.asString("SITUACTAREFA"));
        r << s;
    }
    return r;
}

int contar(nDMConexao& con, const QString& table, const QString& cond)
{
    auto q = con.query("select count(*) from " + table + (cond.isEmpty() ? QString() : " where " + cond));
    q.exec();
    // A count yields one row even for an empty table.
    q.next();
    return q.value(0).toInt();
}

void mascara(nDMConexao& con, const QString& m)
{
    // Keeps a single options row when a test sets another mask after the fixture's setup.
    con.exec("delete from OPCAOSISTEMA");
    auto q = con.query("insert into OPCAOSISTEMA (CODIGOOPCAOSISTEMA, MASCCLASSIFTAREFA) values (1, :m)");
    // A default-constructed QString is null and stores no mask; an empty text that is not null is
    // bound as it is.
    if (m.isNull())
        q.bindNull("m");
    else
        q.bind("m", m);
    q.exec();
}

} // namespace tarefaFixture
