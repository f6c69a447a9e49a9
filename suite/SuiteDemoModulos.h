#pragma once
#include <QDate>
#include <QString>
#include <QtGlobal>

class nDMConexao;

// Records of the suite's accounting, fiscal, payroll, tax-control, inventory, assets and protocol modules
// for the companies, establishments and users already in the database: what the module-usage
// calculation counts. The same options give the same rows on either engine.
struct SuiteOpcoesModulos {
    QDate inicio;                 // records dated from this day
    QDate fim;                    // up to this day (both included)
    // Accounting entries over the whole range; 0 gives 200 per company and month. The other modules'
    // volumes follow it (payroll, tax control, inventory, assets and protocol per company and month).
    qint64 lancamentosCtb = 0;
    // Fiscal bookings (entries and exits) over the range; 0 gives 40 % of the accounting entries.
    qint64 lancamentosFis = 0;
    quint64 semente = 20250101;
};

// Rows written per table family.
struct SuiteResumoModulos {
    qint64 lctoCtb = 0;
    qint64 lctoGer = 0;
    qint64 lctoFis = 0;       // entry and exit bookings
    qint64 detalhesFis = 0;   // items, CFOP and freight lines, withheld lines, duplicates and payments
    qint64 folha = 0;         // employees, moves, calculations, terminations, vacations
    qint64 tributos = 0;
    qint64 inventario = 0;
    qint64 patrimonio = 0;
    qint64 protocolo = 0;
    qint64 total() const
    {
        return lctoCtb + lctoGer + lctoFis + detalhesFis + folha + tributos + inventario + patrimonio + protocolo;
    }
};

// Writes the records (in the caller's transaction, if any). EnError when there are no establishments or
// users, or the range is empty.
SuiteResumoModulos suiteGerarRegistrosModulos(nDMConexao& con, const SuiteOpcoesModulos& opt);
