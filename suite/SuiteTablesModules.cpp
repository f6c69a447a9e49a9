/*
 * Describes the record tables of seven suite modules as nTable values and hands them to the schema
 * in one call. Each module has a function that appends its tables to a shared vector;
 * suiteRegisterTablesModules runs these functions in turn and passes the result to addTables.
 * Tables of the common counted shape start from contada(), which builds on grupo(), and are
 * extended where they need more; the others are written out in full. An nTable takes its name,
 * columns, key columns, indexes and owner, in that order. The code has no database connection of
 * its own: it only describes.
 */
#include "SuiteTables.h"
#include "nSchema.h"

using namespace ncol;

// Record tables of the suite's accounting, payroll, tax-control, fiscal, inventory, assets and protocol
// modules, with the columns this module reads. The module-usage calculation filters each of them by a
// launch date or by a typing time, so both columns carry an index; joins go through the keys or through
// an index on the joined columns.
namespace {

// Index names carry the table name because SQLite and PostgreSQL keep index names unique across a
// schema, not per table. So ix("LCTOCTB", "DATA", ...) gives IX_LCTOCTB_DATA and ix("LCTOGER",
// "DATA", ...) gives IX_LCTOGER_DATA. Within one table the suffix must differ for each index.
nIndex ix(const QString& table, const QString& suffix, const QStringList& cols)
{
    return {QStringLiteral("IX_%1_%2").arg(table, suffix), cols, false};
}

// Company, establishment, user and origin: the grouping columns of every count.
std::vector<nColumn> grupo()
{
    // Returned by value, so a caller can insert or append columns without touching another table.
    // fiscal() relies on CODIGOEMPRESA being first: it inserts the booking key at position 1,
    // right behind it.
    return {smallint("CODIGOEMPRESA", true), smallint("CODIGOESTAB"), smallint("CODIGOUSUARIO"), smallint("ORIGEMDADO")};
}

// A table counted per company, establishment, user and origin, by a launch date or a typing time.
nTable contada(const QString& name, const QString& owner, const QString& dataLcto, const QString& dataHora)
{
    // The table starts with no key columns, as several rows may share company, establishment, user
    // and origin. A caller that needs more columns or indexes changes the returned copy before
    // appending it to the vector.
    nTable t{name, grupo(), {}, {}, owner};
    t.columns.push_back(date(dataLcto));
    t.columns.push_back(timestamp(dataHora));
    // The suffixes are fixed while the column names vary: LCTOINV gets IX_LCTOINV_DATA on
    // DATAINVENT and IX_LCTOINV_DATAHORA on DATAHORALCTOINV. An index that a caller adds must
    // therefore use another suffix.
    t.indexes.push_back(ix(name, "DATA", {dataLcto}));
    t.indexes.push_back(ix(name, "DATAHORA", {dataHora}));
    return t;
}

// Entries are keyed by company and entry number, and managerial rows carry the same two columns to
// find their entry. The chart tables hang on company and account instead, and the two
// configuration tables on company alone.
void contabilidade(std::vector<nTable>& t)
{
    // CALCULO begins with the date because the calculation picks a period first; EMPRESADATA
    // begins with the company, for the dates of one company. GERENCIAL begins with the key
    // columns, so a join from LCTOGER finds the entry and takes the other columns from the index.
    // Removing a column that a query reads from one of these covering indexes sends the engine
    // back to the table rows.
    t.push_back({"LCTOCTB",
                 {smallint("CODIGOEMPRESA", true), bigint("CHAVELCTOCTB", true), smallint("CODIGOESTAB"),
                  date("DATALCTOCTB"), timestamp("DATAHORALCTOCTB"), bigint("CONTACTBDEB"), bigint("CONTACTBCRED"),
                  smallint("ORIGEMDADO"), smallint("CODIGOUSUARIO"), smallint("CODIGOORIGLCTOCTB"),
                  numeric("VALORLCTOCTB", 18, 2)},
                 {"CODIGOEMPRESA", "CHAVELCTOCTB"},
                 {ix("LCTOCTB", "DATA", {"DATALCTOCTB"}), ix("LCTOCTB", "DATAHORA", {"DATAHORALCTOCTB"}),
                  ix("LCTOCTB", "EMPRESADATA", {"CODIGOEMPRESA", "DATALCTOCTB"}),
                  // Covering the calculation: the month's entries read from the index alone (a year-long
                  // run reads it in order instead of visiting the rows), and the columns a managerial entry
                  // takes from its accounting entry.
                  ix("LCTOCTB", "CALCULO",
                     {"DATALCTOCTB", "CODIGOEMPRESA", "CODIGOESTAB", "CODIGOUSUARIO", "CODIGOORIGLCTOCTB", "ORIGEMDADO",
                      "CONTACTBDEB", "CONTACTBCRED"}),
                  ix("LCTOCTB", "GERENCIAL",
                     {"CODIGOEMPRESA", "CHAVELCTOCTB", "CODIGOESTAB", "CODIGOUSUARIO", "CODIGOORIGLCTOCTB"})},
                 "CTB"});
    // Managerial entries reach their accounting entry by (company, key); each splits the value of one of
    // the entry's accounts over a cost centre.
    t.push_back({"LCTOGER",
                 {smallint("CODIGOEMPRESA", true), bigint("CHAVELCTOCTB"), date("DATALCTOCTB"), smallint("ORIGEMDADO"),
                  bigint("CONTACTB"), bigint("CODIGOCENTROCUSTO"), numeric("VALORLCTOGER", 18, 2)},
                 {},
                 {ix("LCTOGER", "DATA", {"DATALCTOCTB"}), ix("LCTOGER", "LCTO", {"CODIGOEMPRESA", "CHAVELCTOCTB"}),
                  ix("LCTOGER", "CALCULO", {"DATALCTOCTB", "CODIGOEMPRESA", "CHAVELCTOCTB", "ORIGEMDADO"})},
                 "CTB"});
    // TIPOCONTA is part of this key but not of the key of PLANOESPEC: here an account may appear
    // once per type, there only once per company. The key holds all three columns, so no further
    // index is declared.
    t.push_back({"DEFPLANOESPEC",
                 {smallint("CODIGOEMPRESA", true), bigint("CONTACTB", true), smallint("TIPOCONTA", true)},
                 {"CODIGOEMPRESA", "CONTACTB", "TIPOCONTA"}, {}, "CTB"});
    // The company's specific chart of accounts (titles 1, analytic 2) and the classification mask of
    // each first-level group.
    t.push_back({"PLANOESPEC",
                 {smallint("CODIGOEMPRESA", true), bigint("CONTACTB", true), smallint("TIPOCONTA", true),
                  varchar("CLASSIFCONTA", 30, true), varchar("DESCRCONTA", 50), smallint("NATURSALDO")},
                 {"CODIGOEMPRESA", "CONTACTB"},
                 {ix("PLANOESPEC", "CLASSIF", {"CODIGOEMPRESA", "CLASSIFCONTA"})},
                 "CTB"});
    // One row per company holds the nine masks side by side, so the group number chooses the
    // column: group 3 goes with MASCGRUPO3. A tenth group would need another column here.
    t.push_back({"CFGPLANOESPEC",
                 {smallint("CODIGOEMPRESA", true), varchar("MASCGRUPO1", 30), varchar("MASCGRUPO2", 30),
                  varchar("MASCGRUPO3", 30), varchar("MASCGRUPO4", 30), varchar("MASCGRUPO5", 30),
                  varchar("MASCGRUPO6", 30), varchar("MASCGRUPO7", 30), varchar("MASCGRUPO8", 30),
                  varchar("MASCGRUPO9", 30)},
                 {"CODIGOEMPRESA"}, {}, "CTB"});
    t.push_back({"CFGEMPRESACTB", {smallint("CODIGOEMPRESA", true), smallint("CONSOLIDACONTACAIXA", false, "0")},
                 {"CODIGOEMPRESA"}, {}, "CTB"});
}

// CODIGOEMPRESA and CODIGOFUNCCONTR together identify a contract. Of these tables only FUNCLOCAL
// has an establishment column, so a count per establishment has to join it.
void folha(std::vector<nTable>& t)
{
    // The admission date and the typing time are indexed, the dismissal date is not: a filter on
    // DATADEM alone has no index to use.
    t.push_back({"FUNCIONARIO",
                 {smallint("CODIGOEMPRESA", true), integer("CODIGOFUNCCONTR", true), date("DATAADM"), date("DATADEM"),
                  timestamp("DATAHORALCTO"), smallint("CODIGOUSUARIO"), smallint("ORIGEMDADO"), smallint("CODIGOTIPOCONTR")},
                 {"CODIGOEMPRESA", "CODIGOFUNCCONTR"},
                 {ix("FUNCIONARIO", "DATAADM", {"DATAADM"}), ix("FUNCIONARIO", "DATAHORA", {"DATAHORALCTO"})},
                 "FPA"});
    // The key serves the last-move sub-select and the joins by contract and move date.
    t.push_back({"FUNCLOCAL",
                 {smallint("CODIGOEMPRESA", true), integer("CODIGOFUNCCONTR", true), date("DATATRANSF", true),
                  smallint("CODIGOESTAB")},
                 {"CODIGOEMPRESA", "CODIGOFUNCCONTR", "DATATRANSF"}, {}, "FPA"});
    // No key is declared, so a contract may have several receipts. The indexes lead in by date or
    // typing time; none starts with the contract.
    t.push_back({"RECIBOFERIAS",
                 {smallint("CODIGOEMPRESA", true), integer("CODIGOFUNCCONTR", true), smallint("TIPORECIBO"),
                  date("DATAINICIALFERIAS"), timestamp("DATAHORALCTO"), smallint("CODIGOUSUARIO"), smallint("ORIGEMDADO")},
                 {},
                 {ix("RECIBOFERIAS", "DATA", {"DATAINICIALFERIAS"}), ix("RECIBOFERIAS", "DATAHORA", {"DATAHORALCTO"})},
                 "FPA"});
    // Two dates are indexed because they can fall in different months: a contract ended on 28 June
    // may be paid on 5 July, and a filter on either date needs its own index. FUNC serves joins by
    // contract, since there is no key to do it.
    t.push_back({"RESCISAO",
                 {smallint("CODIGOEMPRESA", true), integer("CODIGOFUNCCONTR", true), date("DATARESC"),
                  smallint("TIPORESCISAO"), date("DATAPGTORESC"), timestamp("DATAHORALCTO"), smallint("CODIGOUSUARIO"),
                  smallint("ORIGEMDADO")},
                 {},
                 {ix("RESCISAO", "DATA", {"DATARESC"}), ix("RESCISAO", "DATAPGTO", {"DATAPGTORESC"}),
                  ix("RESCISAO", "DATAHORA", {"DATAHORALCTO"}), ix("RESCISAO", "FUNC", {"CODIGOEMPRESA", "CODIGOFUNCCONTR"})},
                 "FPA"});
    // COMPET and CODIGOTIPOCALC are stored once per calculation period; the rows of FUNCPERCALCULO
    // reach them through company and CODIGOPERCALCULO.
    t.push_back({"PERIODOCALCULO",
                 {smallint("CODIGOEMPRESA", true), integer("CODIGOPERCALCULO", true), date("COMPET"),
                  smallint("CODIGOTIPOCALC")},
                 {"CODIGOEMPRESA", "CODIGOPERCALCULO"}, {ix("PERIODOCALCULO", "COMPET", {"COMPET"})}, "FPA"});
    // The first two key columns are the whole key of PERIODOCALCULO, so going from a period to its
    // contracts reads a prefix of this key. Moving CODIGOFUNCCONTR ahead of CODIGOPERCALCULO would
    // lose that.
    t.push_back({"FUNCPERCALCULO",
                 {smallint("CODIGOEMPRESA", true), integer("CODIGOPERCALCULO", true), integer("CODIGOFUNCCONTR", true),
                  date("DATALOCAL"), date("DATAPGTOFOLHA"), timestamp("DATAHORALCTO"), smallint("CODIGOUSUARIO"),
                  smallint("ORIGEMDADO")},
                 {"CODIGOEMPRESA", "CODIGOPERCALCULO", "CODIGOFUNCCONTR"},
                 {ix("FUNCPERCALCULO", "DATAPGTO", {"DATAPGTOFOLHA"}), ix("FUNCPERCALCULO", "DATAHORA", {"DATAHORALCTO"})},
                 "FPA"});
}

// Six kinds, each with a debit and a credit table, give twelve tables of the plain contada()
// shape.
void controleTributos(std::vector<nTable>& t)
{
    for (const char* n : {"FEDERAL", "ESTADUAL", "MUNICIPAL", "SINDICAL", "GPS", "FGTS"}) {
        // FEDERAL yields DEBITOFEDERAL, dated by DATALCTOCTR and typed at DATAHORADEBITO, and
        // CREDITOFEDERAL, dated by DATAPAGAMENTO and typed at DATAHORACREDITO. A new kind in the
        // list adds both tables at once.
        t.push_back(contada(QStringLiteral("DEBITO") + n, "CTR", "DATALCTOCTR", "DATAHORADEBITO"));
        t.push_back(contada(QStringLiteral("CREDITO") + n, "CTR", "DATAPAGAMENTO", "DATAHORACREDITO"));
    }
}

// Entries and exits share one structure, so each pass of the loop declares six tables with ENT or
// SAI worked into the table and key names. The three tables after the loop do not follow that
// pattern and are declared one by one.
void fiscal(std::vector<nTable>& t)
{
    for (const char* lado : {"ENT", "SAI"}) {
        const QString s = QString::fromLatin1(lado);
        const QString lcto = "LCTOFIS" + s;
        // For ENT the booking table is LCTOFISENT and its key column CHAVELCTOFISENT. The product
        // and CFOP tables reuse this column name, which lets the same join text serve both sides
        // with only the suffix changed.
        const QString chave = "CHAVELCTOFIS" + s;
        nTable l{lcto, grupo(), {"CODIGOEMPRESA", chave}, {}, "FIS"};
        // Position 1 puts the key column directly behind the company: CODIGOEMPRESA,
        // CHAVELCTOFISENT, CODIGOESTAB, CODIGOUSUARIO, ORIGEMDADO. The dates and the value are
        // appended after these.
        l.columns.insert(l.columns.begin() + 1, bigint(chave, true));
        l.columns.push_back(date("DATALCTOFIS"));
        l.columns.push_back(timestamp("DATAHORALCTOFIS"));
        l.columns.push_back(numeric("VALORCONTABIL", 18, 2));
        // The general consultation counts a company's bookings per month.
        l.indexes = {ix(lcto, "DATA", {"DATALCTOFIS"}), ix(lcto, "DATAHORA", {"DATAHORALCTOFIS"}),
                     ix(lcto, "EMPRESADATA", {"CODIGOEMPRESA", "DATALCTOFIS"})};
        t.push_back(l);
        // Product items: counted by their own date, or reached from the booking by its key.
        const QString prod = lcto + "PRODUTO";
        t.push_back({prod,
                     {smallint("CODIGOEMPRESA", true), bigint(chave), smallint("CODIGOESTAB"), date("DATALCTOFIS")},
                     {},
                     {ix(prod, "DATA", {"DATALCTOFIS"}), ix(prod, "LCTO", {"CODIGOEMPRESA", chave})},
                     "FIS"});
        const QString cfop = lcto + "CFOP";
        // These rows have no date, establishment or user; those come from the booking, so the only
        // index is the one on the booking's key.
        t.push_back({cfop, {smallint("CODIGOEMPRESA", true), bigint(chave)}, {}, {ix(cfop, "LCTO", {"CODIGOEMPRESA", chave})}, "FIS"});
        t.push_back(contada("DUPLICATA" + s, "FIS", "DATALCTOFIS", "DATAHORALCTOFIS"));
        // Payments are dated by DATAPGTO, bills by the booking date DATALCTOFIS, while the typing
        // time has the same column name in both.
        t.push_back(contada("DUPLICATA" + s + "PGTO", "FIS", "DATAPGTO", "DATAHORALCTOFIS"));
        // Instalments of the bills of the bookings, by the booking's date.
        const QString parcela = "DUPLICATA" + s + "PARCELA";
        // The instalment number completes the key: a bill in three instalments has three rows
        // under one CHAVEDUPLICATA value of its side.
        t.push_back({parcela,
                     {smallint("CODIGOEMPRESA", true), bigint("CHAVEDUPLICATA" + s, true), smallint("NUMEROPARCELA", true),
                      smallint("CODIGOESTAB"), date("DATALCTOFIS"), date("DATAVENCIMENTO"), numeric("VALORPARCELA", 18, 2)},
                     {"CODIGOEMPRESA", "CHAVEDUPLICATA" + s, "NUMEROPARCELA"},
                     {ix(parcela, "EMPRESADATA", {"CODIGOEMPRESA", "DATALCTOFIS"})},
                     "FIS"});
    }
    {
        // Starts from the counted shape and gains a key column in second place, a value and a
        // third index. CHAVELCTOFISENTRETIDO is an ordinary column here, as contada() declares no
        // key.
        nTable ret = contada("LCTOFISENTRETIDO", "FIS", "DATALCTOFIS", "DATAHORALCTOFIS");
        ret.columns.insert(ret.columns.begin() + 1, bigint("CHAVELCTOFISENTRETIDO"));
        ret.columns.push_back(numeric("VALORCONTABIL", 18, 2));
        ret.indexes.push_back(ix("LCTOFISENTRETIDO", "EMPRESADATA", {"CODIGOEMPRESA", "DATALCTOFIS"}));
        t.push_back(ret);
    }
    // Withheld exits carry no user of their own: the exit booking gives it.
    t.push_back({"LCTOFISSAIRETIDO",
                 {smallint("CODIGOEMPRESA", true), bigint("CHAVELCTOFISSAI"), smallint("CODIGOESTAB"), date("DATALCTOFIS")},
                 {},
                 {ix("LCTOFISSAIRETIDO", "DATA", {"DATALCTOFIS"}),
                  ix("LCTOFISSAIRETIDO", "LCTO", {"CODIGOEMPRESA", "CHAVELCTOFISSAI"})},
                 "FIS"});
    t.push_back({"LCTOFISSAICONFRETE", {smallint("CODIGOEMPRESA", true), bigint("CHAVELCTOFISSAI")}, {},
                 {ix("LCTOFISSAICONFRETE", "LCTO", {"CODIGOEMPRESA", "CHAVELCTOFISSAI"})}, "FIS"});
}

void inventario(std::vector<nTable>& t)
{
    // DATAINVENT takes the place of the launch date; the reason column follows the six common
    // ones.
    nTable inv = contada("LCTOINV", "INV", "DATAINVENT", "DATAHORALCTOINV");
    inv.columns.push_back(smallint("MOTIVOINVENTARIO"));
    t.push_back(inv);
}

void patrimonio(std::vector<nTable>& t)
{
    t.push_back({"PATRIMONIOOBJCTB",
                 {smallint("CODIGOEMPRESA", true), integer("CODIGOPATRIMONIOOBJCTB", true), smallint("CODIGOESTAB"),
                  smallint("CODIGOUSUARIO"), smallint("ORIGEMDADO"), date("DATALCTOPAT"), timestamp("DATAHORAUSUARIO")},
                 {"CODIGOEMPRESA", "CODIGOPATRIMONIOOBJCTB"},
                 {ix("PATRIMONIOOBJCTB", "DATA", {"DATALCTOPAT"}), ix("PATRIMONIOOBJCTB", "DATAHORA", {"DATAHORAUSUARIO"})},
                 "PAT"});
    // A write-off has no establishment column. It shares CODIGOEMPRESA and CODIGOPATRIMONIOOBJCTB
    // with PATRIMONIOOBJCTB, whose key leads to the object's row and its CODIGOESTAB.
    t.push_back({"PATRIMONIOOBJBAIXA",
                 {smallint("CODIGOEMPRESA", true), integer("CODIGOPATRIMONIOOBJCTB", true), date("DATABAIXA"),
                  timestamp("DATAHORAUSUARIO"), smallint("CODIGOUSUARIO"), smallint("ORIGEMDADO")},
                 {},
                 {ix("PATRIMONIOOBJBAIXA", "DATA", {"DATABAIXA"}), ix("PATRIMONIOOBJBAIXA", "DATAHORA", {"DATAHORAUSUARIO"})},
                 "PAT"});
    // A company has one row per starting date. PATRIMONIOENCCTB carries the same two columns and
    // has no user or typing time, so a count of charges takes both from here.
    t.push_back({"PERIODOAPURADOPAT",
                 {smallint("CODIGOEMPRESA", true), date("DATAINICIAL", true), smallint("CODIGOUSUARIO"),
                  timestamp("DATAHORAUSUARIO")},
                 {"CODIGOEMPRESA", "DATAINICIAL"},
                 {ix("PERIODOAPURADOPAT", "DATA", {"DATAINICIAL"}), ix("PERIODOAPURADOPAT", "DATAHORA", {"DATAHORAUSUARIO"})},
                 "PAT"});
    // Charges are counted per assessed period of a company.
    t.push_back({"PATRIMONIOENCCTB",
                 {smallint("CODIGOEMPRESA", true), integer("CODIGOPATRIMONIOOBJCTB", true), date("DATAINICIAL")},
                 {},
                 {ix("PATRIMONIOENCCTB", "PERIODO", {"CODIGOEMPRESA", "DATAINICIAL"})},
                 "PAT"});
}

void protocolo(std::vector<nTable>& t)
{
    // The protocol number alone is the key and the company is an ordinary column, unlike the keyed
    // tables of the other modules, whose keys begin with the company.
    t.push_back({"PROTOCOLO",
                 {integer("CODIGOPROTOCOLO", true), smallint("CODIGOEMPRESA"), smallint("CODIGOESTAB"),
                  smallint("CODIGOUSUARIO"), smallint("ORIGEMDADO"), date("DATALCTOPRO"), timestamp("DATAHORACADASTRO")},
                 {"CODIGOPROTOCOLO"},
                 {ix("PROTOCOLO", "DATA", {"DATALCTOPRO"}), ix("PROTOCOLO", "DATAHORA", {"DATAHORACADASTRO"})},
                 "PRO"});
    // Items have no company or establishment column: grouping them by company goes through
    // CODIGOPROTOCOLO to the row of PROTOCOLO.
    t.push_back({"PROTOCOLOITEM",
                 {integer("CODIGOPROTOCOLO", true), smallint("CODIGOUSUARIO"), smallint("ORIGEMDADO"), date("DATALCTOPRO"),
                  timestamp("DATAHORACADASTRO")},
                 {},
                 {ix("PROTOCOLOITEM", "DATA", {"DATALCTOPRO"}), ix("PROTOCOLOITEM", "DATAHORA", {"DATAHORACADASTRO"})},
                 "PRO"});
    // The typing time is called DATAHORA here, not DATAHORACADASTRO as in the two tables above, so
    // a query written for all three has to take the column name per table.
    t.push_back({"PROTOCOLODOCMOVIMENTO",
                 {integer("CODIGOPROTOCOLO", true), smallint("CODIGOUSUARIO"), smallint("ORIGEMDADO"), date("DATALCTOPRO"),
                  timestamp("DATAHORA")},
                 {},
                 {ix("PROTOCOLODOCMOVIMENTO", "DATA", {"DATALCTOPRO"}), ix("PROTOCOLODOCMOVIMENTO", "DATAHORA", {"DATAHORA"})},
                 "PRO"});
}

} // namespace

void suiteRegisterTablesModules(nSchema& schema)
{
    // The tables reach addTables as one set, in the order of the calls below. A new module
    // function has to be called here too, or its tables never reach the schema.
    std::vector<nTable> t;
    contabilidade(t);
    folha(t);
    controleTributos(t);
    fiscal(t);
    inventario(t);
    patrimonio(t);
    protocolo(t);
    schema.addTables(t);
}
