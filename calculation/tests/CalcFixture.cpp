/*
 * Turns short texts into table rows, configuration rows and engine parameters, runs the
 * calculation over them and turns its result lines back into text. Columns a record leaves out are
 * filled from the default tables or from counters kept in m_chaves, which limpar resets together
 * with the tables. Records and configuration have to be written before calcular, which validates
 * the parameters, runs the engine and keeps it so that a test can still query it until the next
 * run.
 */
#include "CalcFixture.h"

#include "nSchema.h"

#include <QRegularExpression>

namespace {
// Values of columns left out of a record.
QString padrao(const nTable& t, const nColumn& c)
{
    // Looked up by table and column before the other defaults, so an entry here wins:
    // PERIODOCALCULO.COMPET becomes 2025-01-01 and not the general date 2025-01-10. The text
    // "null" is not stored as such; registro binds it as an SQL null.
    static const QMap<QString, QString> especificos{
        {"FUNCIONARIO.DATAADM", "2020-01-01"},
        {"FUNCIONARIO.DATADEM", "null"},
        {"FUNCIONARIO.DATAHORALCTO", "2020-01-01T09:00:00"},
        {"FUNCLOCAL.DATATRANSF", "2020-01-01"},
        {"FUNCPERCALCULO.DATALOCAL", "2020-01-01"},
        {"PERIODOCALCULO.COMPET", "2025-01-01"},
        {"RESCISAO.DATAPGTORESC", "2025-01-12"},
        {"LCTOCTB.CONTACTBDEB", "100"},
        {"LCTOCTB.CONTACTBCRED", "200"},
    };
    const QString k = t.name + '.' + c.name;
    if (especificos.contains(k))
        return especificos.value(k);
    // These apply by column name in whatever table has the column. A key column listed here has a
    // default and is therefore not numbered: two records without CODIGOEMPRESA both belong to
    // company 1.
    static const QMap<QString, QString> gerais{
        {"CODIGOEMPRESA", "1"},   {"CODIGOESTAB", "1"},      {"CODIGOUSUARIO", "1"},    {"ORIGEMDADO", "2"},
        {"MOTIVOINVENTARIO", "1"}, {"TIPORECIBO", "1"},      {"TIPORESCISAO", "1"},     {"CODIGOTIPOCALC", "1"},
        {"CODIGOTIPOCONTR", "1"}, {"TIPOCONTA", "3"},        {"CONSOLIDACONTACAIXA", "1"}, {"CODIGOORIGLCTOCTB", "5"},
    };
    if (gerais.contains(c.name))
        return gerais.value(c.name);
    // Both fallback moments lie inside January 2025, the period parametros assumes when the text
    // gives none.
    if (c.type == nColType::Date)
        return QStringLiteral("2025-01-10");
    if (c.type == nColType::Timestamp)
        return QStringLiteral("2025-01-10T10:00:00");
    // Empty means "no default": registro numbers the column if it belongs to the primary key and
    // otherwise leaves it out of the insert.
    return {};
}
} // namespace

void CalcTest::SetUp()
{
    DbTest::SetUp();
    // A skip or fatal failure in the base SetUp only leaves that function, so it has to be checked
    // here before the schema is created.
    if (IsSkipped() || HasFatalFailure())
        return;
    createSchema();
}

void CalcTest::limpar()
{
    for (const nTable& t : nSchema::instance().tables())
        con().exec(QStringLiteral("delete from %1").arg(t.name));
    // Numbering starts again at 1, so the keys of a case do not depend on the cases that ran
    // before it.
    m_chaves.clear();
    progresso.clear();
}

void CalcTest::registros(const QStringList& linhas)
{
    for (const QString& l : linhas)
        registro(l);
}

void CalcTest::registro(const QString& linha)
{
    // The space separates columns, so no value may contain one. This is why timestamps are written
    // with a T.
    const QStringList partes = linha.split(' ', Qt::SkipEmptyParts);
    ASSERT_FALSE(partes.isEmpty());
    const nTable* t = nSchema::instance().table(partes.first());
    ASSERT_TRUE(t) << partes.first().toStdString();
    QMap<QString, QString> valores;
    for (int i = 1; i < partes.size(); ++i) {
        // A name is required before the equals sign, but the value may be empty. Later equals
        // signs stay in the value, and a column given twice keeps its last value.
        const int eq = int(partes[i].indexOf('='));
        ASSERT_GT(eq, 0) << partes[i].toStdString();
        const QString col = partes[i].left(eq).toUpper();
        ASSERT_TRUE(t->column(col)) << t->name.toStdString() << "." << col.toStdString();
        valores.insert(col, partes[i].mid(eq + 1));
    }
    QStringList cols, params;
    for (const nColumn& c : t->columns) {
        QString v;
        // A given value wins even when empty: "COL=" suppresses the default and drops the column
        // from the insert. A key column without a default takes the next number of its own table
        // and column. Explicit keys do not advance that counter: after a record with key 1, the
        // first one without a key is numbered 1 too.
        if (valores.contains(c.name))
            v = valores.value(c.name);
        else if (t->primaryKey.contains(c.name) && padrao(*t, c).isEmpty())
            v = QString::number(++m_chaves[t->name + '.' + c.name]);
        else
            v = padrao(*t, c);
        if (v.isEmpty())
            continue;
        cols << c.name;
        params << ':' + c.name;
        // Defaults and generated numbers are stored back because the binding loop below reads its
        // values from this map.
        valores.insert(c.name, v);
    }
    nQuery q(con(), QStringLiteral("insert into %1 (%2) values (%3)").arg(t->name, cols.join(','), params.join(',')));
    static const QRegularExpression ts(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d(:\\d\\d)?$"));
    for (const QString& c : cols) {
        QString v = valores.value(c);
        if (v == QLatin1String("null")) {
            q.bindNull(c);
            continue;
        }
        // Only a text that is a timestamp as a whole loses its T; other values containing that
        // letter are bound unchanged.
        if (ts.match(v).hasMatch())
            v.replace('T', ' ');
        q.bind(c, v);
    }
    q.exec();
}

void CalcTest::configuracao(const QString& texto, int codigo)
{
    QMap<QString, QString> o;
    for (const QString& p : texto.split(' ', Qt::SkipEmptyParts)) {
        const int eq = int(p.indexOf('='));
        ASSERT_GT(eq, 0) << p.toStdString();
        o.insert(p.left(eq).toUpper(), p.mid(eq + 1));
    }
    // Switches left out of the text are written as "0", while SUB, TCALC and TCONTR have no
    // fallback. SUB is stored as one text with its semicolons.
    nQuery h(con(), QStringLiteral("insert into CFGAPONTMODULO (CODIGOCFGAPONT, DESCRCFGAPONT, MODULOSUBDIVISAO, "
                                   "CONTARPARTDOBRADA, CONTARLCTOGER, CONSOLIDCONTACAIXA, CODIGOTIPOCALC, CODIGOTIPOCONTR, "
                                   "DETALHARESTAB) values (:c, :d, :s, :pd, :ger, :cx, :tc, :tt, :det)"));
    h.bind("c", codigo).bind("d", QStringLiteral("Configuração %1").arg(codigo)).bind("s", o.value("SUB"));
    h.bind("pd", o.value("PD", "0")).bind("ger", o.value("GER", "0")).bind("cx", o.value("CAIXA", "0"));
    h.bind("tc", o.value("TCALC")).bind("tt", o.value("TCONTR")).bind("det", o.value("DET", "0"));
    h.exec();
    // Each comma-separated pair becomes a row: "DATA=5:2,3:2" writes module 5 with rule 2 and
    // module 3 with rule 2.
    for (const QString& par : o.value("DATA").split(',', Qt::SkipEmptyParts)) {
        nQuery d(con(), QStringLiteral("insert into CFGAPONTMODULODATA (CODIGOCFGAPONT, CODIGOMODULO, AVALIARDATA) "
                                       "values (:c, :m, :a)"));
        d.bind("c", codigo).bind("m", par.section(':', 0, 0).toInt()).bind("a", par.section(':', 1, 1).toInt()).exec();
    }
    // The same pair form, subdivision before service: "SERV=60:7" links subdivision 60 to service
    // 7. A part that is not a number becomes 0.
    for (const QString& par : o.value("SERV").split(',', Qt::SkipEmptyParts)) {
        nQuery d(con(), QStringLiteral("insert into CFGAPONTMODULODET (CODIGOCFGAPONT, MODULOSUBDIVISAO, "
                                       "CODIGOSERVICOESCRIT) values (:c, :m, :s)"));
        d.bind("c", codigo).bind("m", par.section(':', 0, 0).toInt()).bind("s", par.section(':', 1, 1).toInt()).exec();
    }
}

vEscApontParametros CalcTest::parametros(const QString& texto)
{
    // The text overwrites these starting values. Names are put in upper case, so "pQuebra=3"
    // replaces the PQUEBRA entry.
    QMap<QString, QString> o{{"PDATAINI", "2025-01-01"}, {"PDATAFIM", "2025-01-31"}, {"PQUEBRA", "1"},
                             {"PCODIGOCFGAPONT", "1"}};
    for (const QString& p : texto.split(' ', Qt::SkipEmptyParts)) {
        const int eq = int(p.indexOf('='));
        o.insert(p.left(eq).toUpper(), p.mid(eq + 1));
    }
    vEscApontParametros r;
    r.dataIni = QDate::fromString(o.value("PDATAINI"), Qt::ISODate);
    r.dataFim = QDate::fromString(o.value("PDATAFIM"), Qt::ISODate);
    r.quebra = o.value("PQUEBRA");
    r.codigoCfgApont = o.value("PCODIGOCFGAPONT");
    r.digitImport = o.value("PDIGITIMPORT");
    r.detalharEstab = o.value("PDETALHARESTAB");
    r.carregarServicoEscrit = o.value("PCARREGARSERVICOESCRIT");
    r.inclusionEmpresa = o.value("PINCLUSIONEMPRESA");
    r.inclusionEstab = o.value("PINCLUSIONESTAB");
    r.inclusionUsuario = o.value("PINCLUSIONUSUARIO");
    return r;
}

QString CalcTest::texto(const vEscApontLinha& l, int quebra)
{
    const bool semEmpresa = quebra == 2 || quebra == 4;
    QString s = semEmpresa ? QStringLiteral("-/-") : QStringLiteral("%1/%2").arg(l.codigoEmpresa).arg(l.codigoEstab);
    s += QStringLiteral(" %1 u%2 %3/%4/%5")
             .arg(l.codigoModulo)
             .arg(l.codigoUsuario)
             .arg(l.qtdadeDigit)
             .arg(l.qtdadeImport)
             .arg(l.qtdadeAutom);
    if (!l.nomeModuloOrigem.isEmpty())
        s += QStringLiteral(" o") + l.nomeModuloOrigem;
    return s;
}

QStringList CalcTest::calcular(const QString& texto)
{
    // The previous engine is destroyed here, so a reference obtained earlier from motor() must not
    // be used after this call.
    m_motor = std::make_unique<vEscDPCalculoApontamentoModuloMotor>(con());
    progresso.clear();
    // Every progress report must have 100 as its maximum. The positions are collected in the order
    // they arrive, for the test to check.
    m_motor->setProgresso([this](int pos, int max) {
        EXPECT_EQ(max, 100);
        progresso.push_back(pos);
    });
    // Apurar takes no arguments; the parameters reach the engine through Validar, which therefore
    // has to come first.
    m_motor->Validar(parametros(texto));
    m_motor->Apurar();
    QStringList out;
    // The class name is needed in the call because the parameter texto hides the function of the
    // same name.
    for (const auto& l : m_motor->linhas())
        out << CalcTest::texto(l, m_motor->quebra());
    return out;
}
