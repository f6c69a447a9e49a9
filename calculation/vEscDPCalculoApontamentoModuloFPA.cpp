// Payroll family of the module-usage calculation: active employees (60), processed calculations (61),
// admissions (62), terminations (63), complementary terminations (64) and vacation receipts (65).
#include "vEscDPCalculoApontamentoModuloComum.h"
#include "vEscDPCalculoApontamentoModuloMotor.h"

#include "nSQL.h"

using namespace vEscApontComum;

// Gives the contract-type condition as a piece of SQL, or nothing when no type was chosen, so
// callers can append it unconditionally. It is glued straight after a finished where condition, so
// the text from FilterInterval has to bring its own connective. It names the alias f, so a query
// that uses it must have FUNCIONARIO joined as F.
QString vEscDPCalculoApontamentoModuloMotor::filtroTipoContr() const
{
    if (m_codigoTipoContr.isEmpty())
        return {};
    // The closing space matters, because restricoes or a group by follows directly in the callers'
    // strings.
    return FilterInterval(m_con, QStringLiteral("f.CodigoTipoContr"), m_codigoTipoContr, true, nTipoCampo::Inteiro,
                          QStringLiteral("CODIGOTIPOCONTR"))
           + QStringLiteral(" ");
}

// The employee's establishment: the last move strictly before the last day of the period's month. Every
// query takes the month of the period's final date, also in the typing-time form (where the upper bound
// is the day after it, which would otherwise reach into the next month for a period ending on the last day).
QString vEscDPCalculoApontamentoModuloMotor::ligacaoLocalFPA(const QString& empresa, const QString& contrato,
                                                             const QString& antes) const
{
    // For a final date of 10 February 2024 this gives 29 February 2024. With the strict comparison
    // below, a move on the 28th still sets the establishment and one on the 29th does not.
    const QDate e(m_dataFinal.year(), m_dataFinal.month(), m_dataFinal.daysInMonth());
    // This is an inner join, so a contract with no move before that date drops out of the count
    // altogether. The max keeps a single date per contract, but two FUNCLOCAL rows sharing that
    // date would both join and count twice. A condition passed in antes is placed first in the
    // sub-select, may refer to aliases of the outer query, and must end with a space because "and
    // " is appended to it.
    return QStringLiteral("join FUNCLOCAL FL ") + QStringLiteral("on FL.CODIGOEMPRESA = ") + empresa + QStringLiteral(" ")
           + QStringLiteral("and FL.CodigoFuncContr = ") + contrato + QStringLiteral(" ")
           + QStringLiteral("and FL.DATATRANSF = (select max(FL1.DATATRANSF) ") + QStringLiteral("from FUNCLOCAL FL1 ")
           + (antes.isEmpty() ? QStringLiteral("where ") : QStringLiteral("where ") + antes + QStringLiteral("and "))
           + QStringLiteral("FL1.CODIGOEMPRESA = FL.CODIGOEMPRESA ")
           + QStringLiteral("and FL1.CodigoFuncContr = FL.CodigoFuncContr ") + QStringLiteral("and FL1.DATATRANSF < ")
           + dataSQL(e) + QStringLiteral(")\n");
}

// An employee is active when admitted by the end of the period and either not dismissed or
// dismissed on or after its first day. For 1 to 31 March, a dismissal on 5 March still counts and
// one on 28 February does not.
QString vEscDPCalculoApontamentoModuloMotor::PegarSQLFPAAtivos() const
{
    // The launch-date form includes its last day. In the typing-time form the bound is already the
    // following day, so "<=" would let in employees admitted on the first day after the period.
    const QString limite = FormaDataLancamento() ? QStringLiteral("<=") : QStringLiteral("<");
    return QStringLiteral(" select F.CODIGOEMPRESA ,cast (60 as smallint) SUBDIVISAO ,FL.CODIGOESTAB ,F.CODIGOUSUARIO "
                          ",F.ORIGEMDADO ,count(*) QTD from FUNCIONARIO F ")
           + ligacaoLocalFPA(QStringLiteral("F.CODIGOEMPRESA"), QStringLiteral("F.CodigoFuncContr"))
           + QStringLiteral(" where ((F.DATADEM >= :pDataInicial ") + QStringLiteral("and F.DATAADM ") + limite
           + QStringLiteral(" :pDataFinal) ") + QStringLiteral("or (F.DATADEM is null ") + QStringLiteral("and F.DATAADM ")
           + limite + QStringLiteral(" :pDataFinal)) ") + filtroTipoContr()
           + restricoes(QStringLiteral("F.CODIGOEMPRESA"), QStringLiteral("FL.CODIGOESTAB"), QStringLiteral("F.CODIGOUSUARIO"))
           + QStringLiteral("group by F.CODIGOEMPRESA ") + QStringLiteral(",FL.CODIGOESTAB ")
           + QStringLiteral(",F.CODIGOUSUARIO ") + QStringLiteral(",F.ORIGEMDADO ");
}

// Two branches: every calculation type but 7 by competence (launch date) or typing time, and type 7 by
// payment date or typing time. The typing-time form of the first branch is a half-open range like every
// other typing-time condition: a calculation typed at midnight after the period belongs to the next one.
QString vEscDPCalculoApontamentoModuloMotor::PegarSQLFPAProcessados() const
{
    const bool lancamento = FormaDataLancamento();
    // Shared by both branches, and it opens with a comma because each branch writes its own
    // "select FPC.CODIGOEMPRESA" in front. The establishment comes from the move whose date the
    // calculation itself holds in DATALOCAL, not from ligacaoLocalFPA, so a later transfer does
    // not shift calculations already made. No column is taken from FUNCIONARIO; its alias F serves
    // the contract-type filter.
    const QString corpo =
        QStringLiteral(",cast (61 as smallint) SUBDIVISAO ") + QStringLiteral(",FL.CODIGOESTAB ")
        + QStringLiteral(",FPC.CODIGOUSUARIO ") + QStringLiteral(",FPC.ORIGEMDADO ") + QStringLiteral(",count(*) QTD ")
        + QStringLiteral("from FUNCPERCALCULO FPC ") + QStringLiteral("join PERIODOCALCULO PC ")
        + QStringLiteral("on FPC.CODIGOEMPRESA = PC.CODIGOEMPRESA ") + QStringLiteral("and FPC.CODIGOPERCALCULO = PC.CODIGOPERCALCULO ")
        + QStringLiteral("join FUNCLOCAL FL ") + QStringLiteral("on FPC.CODIGOEMPRESA = FL.CODIGOEMPRESA ")
        + QStringLiteral("and FPC.CodigoFuncContr = FL.CodigoFuncContr ") + QStringLiteral("and FPC.DATALOCAL = FL.DATATRANSF ")
        + QStringLiteral("join FUNCIONARIO F ") + QStringLiteral("on FPC.CODIGOEMPRESA = F.CODIGOEMPRESA ")
        + QStringLiteral("and FPC.CodigoFuncContr = F.CodigoFuncContr ");
    // The same filters go into both branches, on top of the split by type 7. Choosing only type 7
    // therefore leaves the first branch without rows, and choosing only other types empties the
    // second.
    QString filtros;
    if (!m_codigoTipoCalc.isEmpty())
        filtros += FilterInterval(m_con, QStringLiteral("pc.CodigoTipoCalc"), m_codigoTipoCalc, true, nTipoCampo::Inteiro,
                                  QStringLiteral("CODIGOTIPOCALC"))
                   + QStringLiteral(" ");
    filtros += filtroTipoContr();
    filtros += restricoes(QStringLiteral("FPC.CODIGOEMPRESA"), QStringLiteral("FL.CODIGOESTAB"),
                          QStringLiteral("FPC.CODIGOUSUARIO"));
    const QString grupo = QStringLiteral("group by FPC.CODIGOEMPRESA ") + QStringLiteral(",FL.CODIGOESTAB ")
                          + QStringLiteral(",FPC.CODIGOUSUARIO ") + QStringLiteral(",FPC.ORIGEMDADO ");

    // The conditions "<> 7" and "= 7" cannot both hold, so no calculation is counted by both
    // branches. A null CODIGOTIPOCALC satisfies neither and is left out.
    const QString ondeDemais =
        lancamento ? QStringLiteral(" where PC.Compet between :pDataInicial and :pDataFinal ")
                         + QStringLiteral("and PC.CODIGOTIPOCALC <> 7 ")
                   : QStringLiteral("where FPC.DATAHORALCTO >= :pDataInicial ") + QStringLiteral("and FPC.DATAHORALCTO < :pDataFinal ")
                         + QStringLiteral("and PC.CODIGOTIPOCALC <> 7 ");
    const QString ondeTipo7 =
        lancamento ? QStringLiteral("where FPC.DATAPGTOFOLHA between :pDataInicial and :pDataFinal ")
                         + QStringLiteral("and PC.CODIGOTIPOCALC = 7 ")
                   : QStringLiteral("where FPC.DATAHORALCTO >= :pDataInicial ") + QStringLiteral("and FPC.DATAHORALCTO < :pDataFinal ")
                         + QStringLiteral("and PC.CODIGOTIPOCALC = 7 ");
    // It has to be "union all". If both branches return the same company, establishment, user and
    // origin with a count of 3, a plain union would merge the two equal rows and give 3 instead of
    // 6.
    return QStringLiteral(" select FPC.CODIGOEMPRESA ") + corpo + ondeDemais + filtros + grupo + QStringLiteral("union all ")
           + QStringLiteral("select FPC.CODIGOEMPRESA ") + corpo + ondeTipo7 + filtros + grupo;
}

// Counts FUNCIONARIO rows by admission date or by the time they were typed. Whether the employee
// has since been dismissed makes no difference here, unlike in PegarSQLFPAAtivos.
QString vEscDPCalculoApontamentoModuloMotor::PegarSQLFPAAdmissao() const
{
    const QString onde = FormaDataLancamento()
                             ? QStringLiteral(" where F.DATAADM between :pDataInicial and :pDataFinal ")
                             : QStringLiteral(" where F.DATAHORALCTO >= :pDataInicial ") + QStringLiteral("and F.DATAHORALCTO < :pDataFinal ");
    // The order by uses column positions and skips 2, which is the constant 62. Origin comes last,
    // so with detailed establishments the rows of one key reach TotalizarFPA side by side.
    return QStringLiteral(" select F.CODIGOEMPRESA ,cast (62 as smallint) SUBDIVISAO ,FL.CODIGOESTAB ,F.CODIGOUSUARIO "
                          ",F.ORIGEMDADO ,count(*) QTD from FUNCIONARIO F ")
           + ligacaoLocalFPA(QStringLiteral("F.CODIGOEMPRESA"), QStringLiteral("F.CodigoFuncContr")) + onde
           + filtroTipoContr()
           + restricoes(QStringLiteral("F.CODIGOEMPRESA"), QStringLiteral("FL.CODIGOESTAB"), QStringLiteral("F.CODIGOUSUARIO"))
           + QStringLiteral("group by F.CODIGOEMPRESA, FL.CODIGOESTAB, F.CODIGOUSUARIO, F.ORIGEMDADO ")
           + QStringLiteral(" order by 1, 3, 4, 5");
}

namespace {
// Terminations: by their own date (launch-date form) or by typing time.
QString ondeRescisao(const QString& ondeLancamento, bool lancamento)
{
    // The launch-date condition differs between the two callers and is passed in ready made, while
    // the typing-time one is common to both. Either way the result is a whole where clause, and
    // the calling query must use the alias R for RESCISAO.
    return lancamento ? ondeLancamento
                      : QStringLiteral(" where R.DATAHORALCTO >= :pDataInicial ") + QStringLiteral("and R.DATAHORALCTO < :pDataFinal ");
}
} // namespace

// Counts only type 1 terminations whose date equals the employee's current dismissal date; one
// that no longer matches DATADEM is ignored. User and origin are grouped from the termination row,
// not from the employee's record.
QString vEscDPCalculoApontamentoModuloMotor::PegarSQLFPARescisao() const
{
    return QStringLiteral(" select F.CODIGOEMPRESA ,cast (63 as smallint) SUBDIVISAO ,FL.CODIGOESTAB ,R.CODIGOUSUARIO "
                          ",R.ORIGEMDADO ,count(*) QTD from FUNCIONARIO F ")
           + QStringLiteral("join RESCISAO R ") + QStringLiteral("on R.CODIGOEMPRESA = F.CODIGOEMPRESA ")
           + QStringLiteral("and R.CodigoFuncContr = F.CodigoFuncContr ") + QStringLiteral("and R.DATARESC = F.DATADEM ")
           + QStringLiteral("and R.TIPORESCISAO = 1 ")
           + ligacaoLocalFPA(QStringLiteral("F.CODIGOEMPRESA"), QStringLiteral("F.CodigoFuncContr"))
           + ondeRescisao(QStringLiteral(" where R.DATARESC between :pDataInicial and :pDataFinal "), FormaDataLancamento())
           + filtroTipoContr()
           + restricoes(QStringLiteral("F.CODIGOEMPRESA"), QStringLiteral("FL.CODIGOESTAB"), QStringLiteral("F.CODIGOUSUARIO"))
           + QStringLiteral("group by F.CODIGOEMPRESA, FL.CODIGOESTAB, R.CODIGOUSUARIO, R.ORIGEMDADO ");
}

// Here the termination date is not compared with DATADEM, and the launch-date form goes by payment
// date. An employee with two complementary terminations paid in the period counts twice.
QString vEscDPCalculoApontamentoModuloMotor::PegarSQLFPARescCompl() const
{
    return QStringLiteral(" select F.CODIGOEMPRESA ,cast (64 as smallint) SUBDIVISAO ,FL.CODIGOESTAB ,R.CODIGOUSUARIO "
                          ",R.ORIGEMDADO ,count(*) QTD from FUNCIONARIO F ")
           + QStringLiteral("join RESCISAO R ") + QStringLiteral("on R.CODIGOEMPRESA = F.CODIGOEMPRESA ")
           + QStringLiteral("and R.CodigoFuncContr = F.CodigoFuncContr ") + QStringLiteral("and R.TIPORESCISAO > 1 ")
           + ligacaoLocalFPA(QStringLiteral("F.CODIGOEMPRESA"), QStringLiteral("F.CodigoFuncContr"))
           + ondeRescisao(QStringLiteral(" where R.DATAPGTORESC between :pDataInicial and :pDataFinal "),
                      FormaDataLancamento())
           + filtroTipoContr()
           + restricoes(QStringLiteral("F.CODIGOEMPRESA"), QStringLiteral("FL.CODIGOESTAB"), QStringLiteral("F.CODIGOUSUARIO"))
           + QStringLiteral("group by F.CODIGOEMPRESA, FL.CODIGOESTAB, R.CODIGOUSUARIO, R.ORIGEMDADO ");
}

// Receipts of type 3 leave the correlated sub-select empty, so they find no establishment and are not counted.
QString vEscDPCalculoApontamentoModuloMotor::PegarSQLFPAFerias() const
{
    const QString onde = FormaDataLancamento()
                             ? QStringLiteral(" where R.DATAINICIALFERIAS between :pDataInicial and :pDataFinal ")
                             : QStringLiteral(" where R.DATAHORALCTO >= :pDataInicial ") + QStringLiteral("and R.DATAHORALCTO < :pDataFinal ");
    // FUNCIONARIO is joined for the contract-type filter alone; company, user and origin come from
    // the receipt.
    return QStringLiteral(" select R.CODIGOEMPRESA ,cast (65 as smallint) SUBDIVISAO ,FL.CODIGOESTAB ,R.CODIGOUSUARIO "
                          ",R.ORIGEMDADO ,count(*) QTD ")
           + QStringLiteral("from RECIBOFERIAS R ") + QStringLiteral("join FUNCIONARIO F ")
           + QStringLiteral("on R.CODIGOEMPRESA = F.CODIGOEMPRESA ") + QStringLiteral("and R.CodigoFuncContr = F.CodigoFuncContr ")
           + ligacaoLocalFPA(QStringLiteral("R.CODIGOEMPRESA"), QStringLiteral("R.CodigoFuncContr"),
                             QStringLiteral("R.TIPORECIBO <> 3 "))
           + onde + filtroTipoContr()
           + restricoes(QStringLiteral("R.CODIGOEMPRESA"), QStringLiteral("FL.CODIGOESTAB"), QStringLiteral("R.CODIGOUSUARIO"))
           + QStringLiteral("group by R.CODIGOEMPRESA ") + QStringLiteral(",FL.CODIGOESTAB ")
           + QStringLiteral(",R.CODIGOUSUARIO ") + QStringLiteral(",R.ORIGEMDADO ");
}

// Runs the query of each selected subdivision, gathers the grouped rows in one list and totals
// them in a single pass at the end. Each query must return the six column names looked up in
// rodar, otherwise colunas throws and nothing is totalled.
void vEscDPCalculoApontamentoModuloMotor::familiaFPA()
{
    PrepararFamilia(3);
    std::vector<vEscApontGrupoFPA> conjunto;
    auto rodar = [&](const QString& sql) {
        nQuery q(m_con, sql);
        bindDatas(q);
        q.exec();
        const auto col = colunas(q, {QStringLiteral("CODIGOEMPRESA"), QStringLiteral("SUBDIVISAO"),
                                     QStringLiteral("CODIGOESTAB"), QStringLiteral("CODIGOUSUARIO"),
                                     QStringLiteral("ORIGEMDADO"), QStringLiteral("QTD")});
        // The values must follow the field order of vEscApontGrupoFPA. A null reads as 0, so a
        // null origin later counts as imported.
        while (q.next())
            conjunto.push_back({q.value(col[0]).toInt(), q.value(col[1]).toInt(), q.value(col[2]).toInt(),
                                q.value(col[3]).toInt(), q.value(col[4]).toInt(), q.value(col[5]).toLongLong()});
    };
    // 60 and 61 never run together.
    if (Selecionado(60))
        rodar(PegarSQLFPAAtivos());
    else if (Selecionado(61))
        rodar(PegarSQLFPAProcessados());
    if (Selecionado(65))
        rodar(PegarSQLFPAFerias());
    if (Selecionado(63))
        rodar(PegarSQLFPARescisao());
    if (Selecionado(64))
        rodar(PegarSQLFPARescCompl());
    if (Selecionado(62))
        rodar(PegarSQLFPAAdmissao());
    TotalizarFPA(conjunto);
}

// Adds up consecutive rows of the same key and writes a record whenever the key changes. Equal
// keys are not always adjacent: both branches of PegarSQLFPAProcessados can return the same key,
// and without detailing, establishments 1 and 2 of one user become the same key with other users
// between them. The total is then right only if InsertUpdateRegistro adds to what an earlier call
// stored.
void vEscDPCalculoApontamentoModuloMotor::TotalizarFPA(const std::vector<vEscApontGrupoFPA>& r)
{
    if (r.empty())
        return;
    // Stays false until the first row has set the key, so that no record is written for the
    // initial zeros.
    bool tem = false;
    int kEmp = 0, kEstab = 0, kUsu = 0, kSub = 0;
    Contadores c{0, 0, 0};
    for (const auto& g : r) {
        const int estab = m_detalharEstab ? g.codigoEstab : 1;
        // The subdivision belongs to the key because the list holds the rows of several queries
        // one after another.
        if (tem && (g.codigoEmpresa != kEmp || estab != kEstab || g.codigoUsuario != kUsu || g.subDivisao != kSub)) {
            InsertUpdateRegistro(kSub, kEmp, kEstab, kUsu, c[kDigit], c[kImport], c[kAutom]);
            c = {0, 0, 0};
        }
        tem = true;
        kEmp = g.codigoEmpresa;
        kEstab = estab;
        kUsu = g.codigoUsuario;
        kSub = g.subDivisao;
        // Origin is not in the key, so it only picks the counter. Rows with origins 2, 0 and 1 and
        // quantities 3, 4 and 5 end up in one record with 3 typed, 4 imported and 5 automatic.
        c[indiceOrigem(g.origemDado)] += g.qtd;
        avancar();
    }
    // The last key has no following row to trigger its write, so it is written here.
    if (c[kDigit] > 0 || c[kImport] > 0 || c[kAutom] > 0)
        InsertUpdateRegistro(kSub, kEmp, kEstab, kUsu, c[kDigit], c[kImport], c[kAutom]);
}
