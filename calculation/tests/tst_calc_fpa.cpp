// Payroll counts: active employees, processed calculations, admissions, terminations, vacations.
#include "CalcFixture.h"

// Checks the payroll counts: active employees (60), processed calculations (61), admissions (62),
// terminations (63), complementary terminations (64) and vacation receipts (65). Contracts are
// built by contrato, which pairs each one with a first establishment move, and mudanca adds later
// moves. An employee's establishment comes from these moves, so a contract without a usable one is
// not counted. Each kind has its own date in the normal form and shares module 3's rule for the
// typing-time form.
class CalcFPA : public CalcTest {};

namespace {
// Contract n of company 1 with its first establishment move (estab 1 on 01/01/2020), plus extra columns.
QStringList contrato(int n, const QString& extra = {}, const QString& local = QStringLiteral("CODIGOESTAB=1"))
{
    // Both rows are needed, because the contract row alone gives no establishment. The move of
    // 2020 lies well before the tested period, so it holds until a later one replaces it. The
    // default estab 1 can be replaced through local, as in contrato(2, {}, "CODIGOESTAB=2").
    return {QStringLiteral("FUNCIONARIO CODIGOFUNCCONTR=%1 %2").arg(n).arg(extra),
            QStringLiteral("FUNCLOCAL CODIGOFUNCCONTR=%1 DATATRANSF=2020-01-01 %2").arg(n).arg(local)};
}
// A later move for a contract that contrato already created; mudanca(4, "2025-01-20", 2) takes
// contract 4 from establishment 1 to 2.
QString mudanca(int n, const QString& data, int estab)
{
    return QStringLiteral("FUNCLOCAL CODIGOFUNCCONTR=%1 DATATRANSF=%2 CODIGOESTAB=%3").arg(n).arg(data).arg(estab);
}
} // namespace

TEST_P(CalcFPA, ActiveEmployeesAndTheirEstablishment)
{
    const QStringList ativos = contrato(1, "DATADEM=2025-01-15")              // dismissed inside the period
                               + contrato(2, "DATADEM=2024-12-31")            // dismissed before
                               + contrato(3, "DATAADM=2025-02-05")            // admitted after
                               + contrato(4) + QStringList{mudanca(4, "2025-01-20", 2)}   // moved during the month
                               + contrato(5) + QStringList{mudanca(5, "2025-01-31", 3)}   // move on the last day
                               + contrato(6, "DATAADM=2025-01-31 ORIGEMDADO=1")           // admitted on the last day
                               + QStringList{"FUNCIONARIO CODIGOFUNCCONTR=7"};            // no establishment at all
    // Contracts 1, 4, 5 and 6 are active. The move must come strictly before the month's last day:
    // contract 4 is counted in establishment 2, but contract 5, moved on the 31st, stays in 1.
    // Establishment 1 so has contracts 1 and 5 typed and 6 automatic, 2/0/1. Contract 7 has no
    // move and gives nothing. In the typing-time case the move of 10 February is later than the
    // period and must not change establishment 2 for contract 4.
    const std::vector<CasoCalc> casos{
        {"active in the period, at the last move before the month's last day", ativos, "SUB=60 DET=1",
         {"1/1 60 u1 2/0/1", "1/2 60 u1 1/0/0"}},
        {"not detailed", ativos, "SUB=60", {"1/1 60 u1 3/0/1"}},
        // Typing-time form: admitted strictly before the day after the last; the establishment is still
        // the one of the period's month.
        {"typing-time form", ativos + QStringList{mudanca(4, "2025-02-10", 5)}, "SUB=60 DET=1 DATA=3:2",
         {"1/1 60 u1 2/0/1", "1/2 60 u1 1/0/0"}},
        {"contract-type filter", contrato(1, "CODIGOTIPOCONTR=2") + contrato(2, "CODIGOTIPOCONTR=3") + contrato(3),
         "SUB=60 TCONTR=2..3", {"1/1 60 u1 2/0/0"}},
        {"an empty contract-type filter puts no filter", contrato(1, "CODIGOTIPOCONTR=2") + contrato(2), "SUB=60",
         {"1/1 60 u1 2/0/0"}},
        {"60 and 61 together: 60 only",
         contrato(1) + QStringList{"PERIODOCALCULO CODIGOPERCALCULO=1", "FUNCPERCALCULO CODIGOPERCALCULO=1 CODIGOFUNCCONTR=1"},
         "SUB=60;61", {"1/1 60 u1 1/0/0"}},
    };
    VESC_RODAR_CASOS(casos);
}

// Unlike active employees, a calculation does not look for the latest move: contract 4 has a move
// in 2020, but its calculation is recorded at another date and finds no establishment. The date
// has to match a move exactly.
TEST_P(CalcFPA, ProcessedCalculations)
{
    // Periods: 1 monthly January, 2 type 7 (paid in January), 3 monthly December, 4 type 7 paid in February.
    const QStringList calc =
        contrato(1) + contrato(2) + contrato(3, {}, "CODIGOESTAB=2") + contrato(4)
        + QStringList{"PERIODOCALCULO CODIGOPERCALCULO=1 COMPET=2025-01-01 CODIGOTIPOCALC=1",
                      "PERIODOCALCULO CODIGOPERCALCULO=2 COMPET=2024-12-01 CODIGOTIPOCALC=7",
                      "PERIODOCALCULO CODIGOPERCALCULO=3 COMPET=2024-12-01 CODIGOTIPOCALC=1",
                      "PERIODOCALCULO CODIGOPERCALCULO=4 COMPET=2025-01-01 CODIGOTIPOCALC=7",
                      "FUNCPERCALCULO CODIGOPERCALCULO=1 CODIGOFUNCCONTR=1 ORIGEMDADO=1",
                      "FUNCPERCALCULO CODIGOPERCALCULO=1 CODIGOFUNCCONTR=2 ORIGEMDADO=2",
                      "FUNCPERCALCULO CODIGOPERCALCULO=1 CODIGOFUNCCONTR=3 ORIGEMDADO=1",
                      "FUNCPERCALCULO CODIGOPERCALCULO=2 CODIGOFUNCCONTR=1 ORIGEMDADO=1 DATAPGTOFOLHA=2025-01-05",
                      "FUNCPERCALCULO CODIGOPERCALCULO=3 CODIGOFUNCCONTR=1 ORIGEMDADO=1",
                      "FUNCPERCALCULO CODIGOPERCALCULO=4 CODIGOFUNCCONTR=1 ORIGEMDADO=1 DATAPGTOFOLHA=2025-02-05",
                      // recorded at a date with no establishment move: no establishment, not counted
                      "FUNCPERCALCULO CODIGOPERCALCULO=1 CODIGOFUNCCONTR=4 DATALOCAL=2021-05-01 CODIGOUSUARIO=7"};
    // Establishment 1 gets contract 2 typed, and contract 1 twice as automatic: once for January's
    // competence and once for the type 7 paid on 5 January. Period 4 has January's competence but
    // was paid in February, so it is out. By typing time neither competence nor payment date
    // matters: periods 1 to 4 give 3 + 1 + 1 + 1 rows with an establishment, one typed and five
    // automatic, and the two added rows fall just outside the range.
    const std::vector<CasoCalc> casos{
        {"by competence, and type 7 by payment date", calc, "SUB=61 DET=1", {"1/1 61 u1 1/0/2", "1/2 61 u1 0/0/1"}},
        {"calculation-type filter also applies to the type-7 branch", calc, "SUB=61 TCALC=7", {"1/1 61 u1 0/0/1"}},
        {"calculation-type filter without 7", calc, "SUB=61 TCALC=1..6", {"1/1 61 u1 1/0/2"}},
        {"typing-time form", calc + QStringList{"FUNCPERCALCULO CODIGOPERCALCULO=3 CODIGOFUNCCONTR=2 "
                                                "DATAHORALCTO=2025-02-01T00:00:00",
                                                "FUNCPERCALCULO CODIGOPERCALCULO=2 CODIGOFUNCCONTR=3 "
                                                "DATAHORALCTO=2024-12-31T23:59:59"},
         "SUB=61 DATA=3:2", {"1/1 61 u1 1/0/5"}},
    };
    VESC_RODAR_CASOS(casos);
}

TEST_P(CalcFPA, AdmissionsTerminationsVacations)
{
    // For 63 the RESCISAO date must equal the contract's DATADEM: contract 2, with 9 against 10
    // January, gives no line, and user and origin come from the RESCISAO row. For 64 the payment
    // date decides and type 1 is left out, so of three rows only the type 2 paid on 5 January
    // counts. Vacation receipts go by DATAINICIALFERIAS, so the one starting on 1 February is out.
    // In the last case one contract counts four times, since these kinds do not exclude each other
    // as 60 and 61 do.
    const std::vector<CasoCalc> casos{
        {"admissions in the period",
         contrato(1, "DATAADM=2025-01-10") + contrato(2, "DATAADM=2024-12-31") + contrato(3, "DATAADM=2025-01-31 ORIGEMDADO=3"),
         "SUB=62", {"1/1 62 u1 1/1/0"}},
        {"admissions by typing time",
         contrato(1, "DATAADM=2025-01-10 DATAHORALCTO=2025-02-01T00:00:00")
             + contrato(2, "DATAADM=2024-12-20 DATAHORALCTO=2025-01-31T23:00:00"),
         "SUB=62 DATA=3:2", {"1/1 62 u1 1/0/0"}},
        {"terminations: type 1 on the dismissal date, by the termination's user and origin",
         contrato(1, "DATADEM=2025-01-10")
             + QStringList{"RESCISAO CODIGOFUNCCONTR=1 DATARESC=2025-01-10 CODIGOUSUARIO=4 ORIGEMDADO=1"}
             + contrato(2, "DATADEM=2025-01-10")
             + QStringList{"RESCISAO CODIGOFUNCCONTR=2 DATARESC=2025-01-09 CODIGOUSUARIO=4"},
         "SUB=63", {"1/1 63 u4 0/0/1"}},
        {"complementary terminations by payment date",
         contrato(1, "DATADEM=2024-12-20")
             + QStringList{"RESCISAO CODIGOFUNCCONTR=1 TIPORESCISAO=2 DATARESC=2024-12-20 DATAPGTORESC=2025-01-05",
                           "RESCISAO CODIGOFUNCCONTR=1 TIPORESCISAO=3 DATARESC=2025-01-20 DATAPGTORESC=2025-02-05",
                           "RESCISAO CODIGOFUNCCONTR=1 TIPORESCISAO=1 DATARESC=2024-12-20 DATAPGTORESC=2025-01-05"},
         "SUB=64", {"1/1 64 u1 1/0/0"}},
        {"terminations and complementary ones by typing time",
         contrato(1, "DATADEM=2025-03-01")
             + QStringList{"RESCISAO CODIGOFUNCCONTR=1 TIPORESCISAO=1 DATARESC=2025-03-01 DATAHORALCTO=2025-01-31T10:00:00",
                           "RESCISAO CODIGOFUNCCONTR=1 TIPORESCISAO=2 DATAHORALCTO=2025-01-02T10:00:00",
                           "RESCISAO CODIGOFUNCCONTR=1 TIPORESCISAO=2 DATAHORALCTO=2025-02-01T00:00:00"},
         "SUB=63;64 DATA=3:2", {"1/1 63 u1 1/0/0", "1/1 64 u1 1/0/0"}},
        {"vacation receipts of type 3 are never counted",
         contrato(1) + contrato(2, {}, "CODIGOESTAB=2")
             + QStringList{"RECIBOFERIAS CODIGOFUNCCONTR=1 TIPORECIBO=1", "RECIBOFERIAS CODIGOFUNCCONTR=1 TIPORECIBO=3",
                           "RECIBOFERIAS CODIGOFUNCCONTR=2 TIPORECIBO=2 CODIGOUSUARIO=3",
                           "RECIBOFERIAS CODIGOFUNCCONTR=1 DATAINICIALFERIAS=2025-02-01"},
         "SUB=65 DET=1", {"1/1 65 u1 1/0/0", "1/2 65 u3 1/0/0"}},
        {"every payroll kind in one run, each under its own code",
         contrato(1, "DATAADM=2025-01-05 DATADEM=2025-01-25")
             + QStringList{"RESCISAO CODIGOFUNCCONTR=1 DATARESC=2025-01-25", "RECIBOFERIAS CODIGOFUNCCONTR=1"},
         "SUB=60;62;63;65", {"1/1 60 u1 1/0/0", "1/1 62 u1 1/0/0", "1/1 63 u1 1/0/0", "1/1 65 u1 1/0/0"}},
    };
    VESC_RODAR_CASOS(casos);
}

VESC_DB_TEST_SUITE(CalcFPA);
