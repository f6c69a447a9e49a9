/*
 * Declares the module's tables for documents, printing, contacts, corporate records, costs, stock,
 * agenda and company settings. Each add function appends to one list, which
 * vescRegisterTablesOthers creates and hands to the schema in a single call; no database is
 * touched here. An entry gives the table's name, columns, primary key, indexes and owner; in a
 * column, a true flag makes it required and a last text is its default, written as SQL. The
 * entries declare no references between tables, so a key column changed in one table has to be
 * changed in the tables that repeat it.
 */
#include "vEscOwnedTables.h"
#include "nSchema.h"

using namespace ncol;

namespace {

// Has to stay equal to the "vEsc" literal of the other schema sources, or the module's tables
// would be registered under two owners. It is built during static initialization, so the
// registration must not be called from another source's static initializer.
const QString kOwner = QStringLiteral("vEsc");

// A required memo: the column shorthand has no flag for it.
nColumn requiredMemo(const QString& name)
{
    nColumn c = memo(name);
    // Not null still admits an empty text: the databases used here keep '' and null apart, so a
    // caller without details can store '' but not leave the column out.
    c.notNull = true;
    return c;
}

// Document types, the documents each branch must hold, requests and issued documents.
void addDocuments(std::vector<nTable>& t)
{
    t.push_back({"TIPODOCTO",
                 {smallint("CODIGOTIPODOCTO", true), varchar("DESCRTIPODOCTO", 50, true),
                  smallint("DIASEMISSAODOCTO", true), integer("DIASVALIDADE", true), varchar("PAGINAINTERNET", 100)},
                 {"CODIGOTIPODOCTO"}, {}, kOwner});
    // The row holds nothing but its key: its presence alone says that the branch must hold that
    // document, and deleting it withdraws the requirement.
    t.push_back({"DOCTOESTAB",
                 {smallint("CODIGOEMPRESA", true), smallint("CODIGOESTAB", true), smallint("CODIGOTIPODOCTO", true)},
                 {"CODIGOEMPRESA", "CODIGOESTAB", "CODIGOTIPODOCTO"}, {}, kOwner});
    // The request date is part of the key, so a branch can ask for the same document again on
    // another day but has one row per day. The date comes last in the key, which is why searches
    // by date alone have their own index.
    t.push_back({"DOCTOSOLIC",
                 {smallint("CODIGOEMPRESA", true), smallint("CODIGOESTAB", true), smallint("CODIGOTIPODOCTO", true),
                  date("DATASOLICDOCTO", true), yesno("SOLICITADO", true, "'1'"), varchar("OBSERVSOLIC", 100)},
                 {"CODIGOEMPRESA", "CODIGOESTAB", "CODIGOTIPODOCTO", "DATASOLICDOCTO"},
                 {{"IX_DOCTOSOLIC_DATA", {"DATASOLICDOCTO"}}},
                 kOwner});
    // The request date is optional here, so a document can be recorded as issued without a
    // request. The due date is required and is stored, not worked out from the type, so a later
    // change to the type's validity days does not by itself move documents already issued.
    t.push_back({"DOCTOEMIT",
                 {smallint("CODIGOEMPRESA", true), smallint("CODIGOESTAB", true), smallint("CODIGOTIPODOCTO", true),
                  date("DATAEMISSAODOCTO", true), date("DATASOLICDOCTO"), date("DATAVCTODOCTO", true),
                  varchar("NUMERODOCTO", 30)},
                 {"CODIGOEMPRESA", "CODIGOESTAB", "CODIGOTIPODOCTO", "DATAEMISSAODOCTO"},
                 {{"IX_DOCTOEMIT_DATA", {"DATAEMISSAODOCTO"}}},
                 kOwner});
}

// Form types, the form type of each program object, and the print log.
void addPrinting(std::vector<nTable>& t)
{
    t.push_back({"TIPOFORMULARIO",
                 {smallint("CODIGOTIPOFORM", true), varchar("DESCRTIPOFORM", 50, true),
                  numeric("VALORCUSTO", 18, 4, true, "0")},
                 {"CODIGOTIPOFORM"}, {}, kOwner});
    // The form type may be null, so an object can be listed before a form is chosen for it. The
    // key pairs module and object, which lets two modules use the same object number.
    t.push_back({"TIPOFORMULARIOOBJETO",
                 {smallint("CODIGOMODULO", true), bigint("CODIGOOBJETO", true), smallint("CODIGOTIPOFORM")},
                 {"CODIGOMODULO", "CODIGOOBJETO"}, {}, kOwner});
    // One row stands for a day, company, user, report and form type. Printing the same report
    // again that day meets the existing key, so the writer has to update the page and print
    // counters; a second insert would fail. The form type is required here although an object's
    // own form type may be null, so the writer has to supply a value in that case too.
    t.push_back({"IMPRESSAORELAT",
                 {date("DATAIMPRESSAO", true), smallint("CODIGOEMPRESA", true), smallint("CODIGOUSUARIO", true),
                  varchar("NOMERELAT", 50, true), smallint("CODIGOTIPOFORM", true), varchar("DESCRRELAT", 50),
                  smallint("CODIGOATIVIDADE", true, "0"), smallint("QTDEPAGINA", true), smallint("NUMEROVEZIMPRESSO", true)},
                 {"DATAIMPRESSAO", "CODIGOEMPRESA", "CODIGOUSUARIO", "NOMERELAT", "CODIGOTIPOFORM"},
                 {{"IX_IMPRESSAORELAT_EMPRESA", {"CODIGOEMPRESA", "DATAIMPRESSAO"}}},
                 kOwner});
}

// Contacts, their telephones, contact types and forms, and the conversation history.
void addContacts(std::vector<nTable>& t)
{
    // The company, branch, partner, client and person columns are all optional, and nothing here
    // demands that one of them is filled or that only one is. Code that reads a contact has to be
    // ready for any of these links to be null.
    t.push_back({"CONTATO",
                 {integer("CODIGOCONTATO", true), varchar("NOMECONTATO", 50, true),
                  smallint("CODIGOEMPRESA"), smallint("CODIGOESTAB"), smallint("CODIGOSOCIO"),
                  integer("CODIGOCLIENTE"), integer("CODIGOPESSOA"), varchar("EMAIL", 1000), memo("OBSERVCONTATO"),
                  smallint("MSGINSTANTANEA", true, "0"), varchar("MSGINSTANTANEAEND", 100),
                  smallint("VOZIP", true, "0"), varchar("VOZIPEND", 100)},
                 {"CODIGOCONTATO"},
                 {{"IX_CONTATO_EMPRESA", {"CODIGOEMPRESA", "CODIGOESTAB", "CODIGOSOCIO"}},
                  {"IX_CONTATO_CLIENTE", {"CODIGOCLIENTE"}},
                  {"IX_CONTATO_PESSOA", {"CODIGOPESSOA"}},
                  {"IX_CONTATO_NOME", {"NOMECONTATO"}}},
                 kOwner});
    // The extension belongs to the key, so it cannot be null and is 0 when there is none; two
    // extensions of one number are two rows. The number is kept apart from DDD because a
    // PostgreSQL integer ends at 2,147,483,647: 987654321 fits, but joined with 11 it would be
    // 11987654321, which does not.
    t.push_back({"CONTATOFONE",
                 {integer("CODIGOCONTATO", true), smallint("DDD", true), integer("FONE", true),
                  smallint("RAMAL", true, "0"), varchar("OBSERVFONECONTATO", 50)},
                 {"CODIGOCONTATO", "DDD", "FONE", "RAMAL"}, {}, kOwner});
    t.push_back({"CONTATOTIPO",
                 {smallint("CODIGOTIPOCONTATO", true), varchar("DESCRTIPOCONTATO", 50, true),
                  yesno("GERARAPONTCUSTO", true, "'1'")},
                 {"CODIGOTIPOCONTATO"}, {}, kOwner});
    t.push_back({"CONTATOFORMA",
                 {smallint("CODIGOFORMACONTATO", true), varchar("DESCRFORMACONTATO", 50, true)},
                 {"CODIGOFORMACONTATO"}, {}, kOwner});
    // A contact can have one conversation per timestamp, so two entries written for the same
    // contact and instant collide. The user and the form of contact may be missing, while the type
    // and the text are required.
    t.push_back({"CONTATOHISTORICO",
                 {integer("CODIGOCONTATO", true), timestamp("DATAHORACONTATO", true),
                  integer("DURACAOCONTATO"),   // minutes
                  smallint("CODIGOFORMACONTATO"), smallint("CODIGOTIPOCONTATO", true), smallint("CODIGOUSUARIO"),
                  requiredMemo("DETALHCONTATO")},
                 {"CODIGOCONTATO", "DATAHORACONTATO"}, {}, kOwner});
}

// Contract types, social contracts and their partners, contract templates and minutes.
void addCorporateRecords(std::vector<nTable>& t)
{
    t.push_back({"TIPOCONTRSOCIAL",
                 {smallint("CODIGOTIPOCONTR", true), varchar("DESCRTIPOCONTR", 50, true), smallint("TIPOCONTR", true, "1")},
                 {"CODIGOTIPOCONTR"}, {}, kOwner});
    // The key allows one contract per company and date. The date also identifies the contract in
    // CONTRSOCIALSOCIO, so correcting it here means changing the partner rows as well.
    t.push_back({"CONTRATOSOCIAL",
                 {smallint("CODIGOEMPRESA", true), date("DATACONTRATO", true), smallint("CODIGOTIPOCONTR", true),
                  numeric("VALORNOMINALCOTAS", 18, 2, true), numeric("VALORCAPITAL", 18, 2, true, "0"),
                  varchar("OBJETIVOSOCIAL", 100, true), varchar("OBSERV", 100), requiredMemo("DETALHCONTRATO"),
                  smallint("TIPOREGIST", true, "1"), varchar("NUMEROREGIST", 15), date("DATAREGIST"),
                  varchar("OBSERVREGIST", 100)},
                 {"CODIGOEMPRESA", "DATACONTRATO"}, {}, kOwner});
    // Percentage and number of shares are both stored, and the percentage keeps two decimals.
    // Three equal partners have 33.33 each and add up to 99.99, so a check for exactly 100 has to
    // allow for rounding.
    t.push_back({"CONTRSOCIALSOCIO",
                 {smallint("CODIGOEMPRESA", true), date("DATACONTRATO", true), smallint("CODIGOSOCIO", true),
                  smallint("TIPOOPERSOCIO", true), numeric("PERCENTCOTAS", 18, 2, true), numeric("QUANTCOTAS", 18, 3, true)},
                 {"CODIGOEMPRESA", "DATACONTRATO", "CODIGOSOCIO"}, {}, kOwner});
    t.push_back({"MODELOCONTRATO",
                 {smallint("CODIGOMODCONTR", true), varchar("DESCRMODCONTR", 50, true), requiredMemo("DETALHMODCONTR")},
                 {"CODIGOMODCONTR"}, {}, kOwner});
    // The sequence number lets a company have several minutes on one date; it has no default, so
    // the writer has to choose the next free number.
    t.push_back({"ATASOCIO",
                 {smallint("CODIGOEMPRESA", true), date("DATAATASOCIO", true), smallint("SEQATASOCIO", true),
                  varchar("DESCRATASOCIO", 50, true), requiredMemo("DETALHEATASOCIO")},
                 {"CODIGOEMPRESA", "DATAATASOCIO", "SEQATASOCIO"}, {}, kOwner});
}

// Office cost items, their department split, fixed and variable costs, the responsible user per branch,
// and the stored results of the two cost apportionments.
void addCosts(std::vector<nTable>& t)
{
    t.push_back({"CUSTOESCRIT",
                 {smallint("CODIGOCUSTOESCRIT", true), smallint("TIPOCUSTOESCRIT", true, "2"),
                  varchar("CLASSIFCUSTOESCRIT", 30, true), varchar("DESCRCUSTOESCRIT", 50, true),
                  smallint("CODIGODPTOESCRIT"), numeric("VALORCUSTO", 18, 4, true, "0"),
                  smallint("CODIGOEMPRESA"), bigint("CONTACTB")},
                 {"CODIGOCUSTOESCRIT"},
                 {{"IX_CUSTOESCRIT_CONTA", {"CODIGOEMPRESA", "CONTACTB"}}},
                 kOwner});
    // One row per cost item and department, so a department cannot appear twice in a split. That
    // an item's percentages stay within 100 is not expressed here; the import into this table
    // checks it against the saved rows while holding a lock.
    t.push_back({"CUSTOESCRITDEPART",
                 {smallint("CODIGOCUSTOESCRIT", true), smallint("CODIGODPTOESCRIT", true),
                  numeric("PERCENTUALRATEIO", 18, 2, true)},
                 {"CODIGOCUSTOESCRIT", "CODIGODPTOESCRIT"}, {}, kOwner});
    // The sequence number allows several amounts for the same cost in the same period. Amounts
    // here have two decimals, while the reference value in CUSTOESCRIT has four, so a value copied
    // from there can lose its last two digits.
    t.push_back({"CUSTOESCRITFIXO",
                 {date("COMPETCUSTO", true), smallint("CODIGOCUSTOESCRIT", true), smallint("SEQCUSTO", true),
                  smallint("CODIGODPTOESCRIT"), numeric("VALORCUSTO", 18, 2, true)},
                 {"COMPETCUSTO", "CODIGOCUSTOESCRIT", "SEQCUSTO"}, {}, kOwner});
    // The total is stored beside its factors and is not recalculated by the database, so whoever
    // changes the quantity or the unit value has to write the total too. The scales differ: 10
    // units at 0.1234 make 1.234, which is kept as 1.23. The key starts with the company, hence
    // the separate index for searches by date alone.
    t.push_back({"CUSTOESCRITAPONT",
                 {date("DATACUSTO", true), smallint("CODIGOEMPRESA", true), smallint("CODIGOCUSTOESCRIT", true),
                  smallint("SEQAPONT", true), smallint("CODIGODPTOESCRIT"), smallint("CODIGOATIVIDADE"),
                  numeric("VALORUNITCUSTO", 18, 4, true), numeric("QTDECUSTO", 18, 2, true, "1"),
                  numeric("TOTALCUSTO", 18, 2, true), varchar("OBSERVCUSTO", 50)},
                 {"CODIGOEMPRESA", "DATACUSTO", "CODIGOCUSTOESCRIT", "SEQAPONT"},
                 {{"IX_CUSTOESCRITAPONT_DATA", {"DATACUSTO"}}},
                 kOwner});
    // The key is the branch, so a branch has at most one responsible user. A missing row and a row
    // with a null user both mean that nobody is named, and readers have to handle both.
    t.push_back({"CFGESTABORG",
                 {smallint("CODIGOEMPRESA", true), smallint("CODIGOESTAB", true), smallint("CODIGOUSUARIO")},
                 {"CODIGOEMPRESA", "CODIGOESTAB"}, {}, kOwner});
    // Cost apportioned by time, per company and month (DATAUSO is the month's first day).
    t.push_back({"TOTALCUSTO",
                 {smallint("CODIGOEMPRESA", true), date("DATAUSO", true),
                  integer("TEMPOUSO"),              // time used in the month
                  numeric("CUSTOFIXO", 18, 2),      // the company's apportioned cost
                  numeric("CUSTOTOTAL", 18, 2)},    // the report's second amount
                 {"CODIGOEMPRESA", "DATAUSO"},
                 {{"IX_TOTALCUSTO_DATA", {"DATAUSO"}}},
                 kOwner});
    // Cost apportioned by module usage, per company and month.
    t.push_back({"TOTALCUSTOAPONT",
                 {smallint("CODIGOEMPRESA", true), date("DATAUSO", true),
                  integer("TEMPOUSO"),                    // seconds
                  numeric("CUSTOFIXO", 18, 2),            // share of the departments' fixed costs
                  numeric("CUSTOFIXOVARIAVEL", 18, 2),    // fixed plus variable costs
                  integer("QTDEIMPRESSAO")},              // pages printed
                 {"CODIGOEMPRESA", "DATAUSO"},
                 {{"IX_TOTALCUSTOAPONT_DATA", {"DATAUSO"}}},
                 kOwner});
}

// Office stock: materials, units and conversions, entry notes and requisitions.
void addStock(std::vector<nTable>& t)
{
    // Both stock limits default to 0, so a material saved without them cannot be told from one
    // whose limits were set to 0.
    t.push_back({"MATLESCRIT",
                 {smallint("CODIGOMATLESCRIT", true), varchar("DESCRMATLESCRIT", 50, true), smallint("CODIGOUNIDMED", true),
                  numeric("ESTOQUEMINIMO", 18, 9, true, "0"), numeric("ESTOQUEMAXIMO", 18, 9, true, "0"),
                  smallint("CODIGOSERVICOESCRIT")},
                 {"CODIGOMATLESCRIT"}, {}, kOwner});
    t.push_back({"UNIDADEMEDIDA",
                 {smallint("CODIGOUNIDMED", true), varchar("SIGLAUNIDMED", 5, true), varchar("DESCRUNIDMED", 50, true)},
                 {"CODIGOUNIDMED"}, {}, kOwner});
    // The key is an ordered pair: A to B and B to A are separate rows, and nothing here keeps
    // their values reciprocal. Nine decimals limit the round trip: 1/3 is kept as 0.333333333, and
    // three times that is 0.999999999. A row saved without a value has 0, not 1.
    t.push_back({"UNIDMEDCONVERSAO",
                 {smallint("CODIGOUNIDMEDORIG", true), smallint("CODIGOUNIDMEDDEST", true),
                  numeric("VALORCONVERSAO", 18, 9, true, "0")},
                 {"CODIGOUNIDMEDORIG", "CODIGOUNIDMEDDEST"}, {}, kOwner});
    // The note series is kept as varchar: a fixed char(3) would come back blank-padded from PostgreSQL only.
    t.push_back({"NOTAENTRESCRIT",
                 {integer("CODIGOPESSOA", true), integer("NUMERONE", true), varchar("SERIENE", 3, true),
                  date("DATAEMISSAONE", true), date("DATAENTRADANE", true), numeric("VALORNE", 18, 2, true, "0")},
                 {"CODIGOPESSOA", "NUMERONE", "SERIENE"},
                 {{"IX_NOTAENTRESCRIT_DATA", {"DATAENTRADANE"}}},
                 kOwner});
    // The key has no sequence number, so a material appears once per note and repeated lines of it
    // have to be merged. The converted quantity is stored next to the entered one, so changing a
    // conversion later does not by itself alter entries already saved. The first three columns
    // repeat the note's key and have to match it in type and length.
    t.push_back({"ITEMNEESCRIT",
                 {integer("CODIGOPESSOA", true), integer("NUMERONE", true), varchar("SERIENE", 3, true),
                  smallint("CODIGOMATLESCRIT", true), smallint("CODIGOUNIDMED", true),
                  numeric("VALORUNITMATL", 18, 4, true), numeric("QTDEMATL", 18, 9, true),
                  numeric("TOTALMATL", 18, 2, true), numeric("QTDEMATLCONV", 18, 9, true), timestamp("DATAHORALCTO", true)},
                 {"CODIGOPESSOA", "NUMERONE", "SERIENE", "CODIGOMATLESCRIT"},
                 {{"IX_ITEMNEESCRIT_MATL", {"CODIGOMATLESCRIT"}}},
                 kOwner});
    t.push_back({"REQESTALMOX",
                 {integer("NUMEROREQEST", true), date("DATAREQ", true), smallint("CODIGOUSUARIO"), smallint("CODIGODPTOESCRIT")},
                 {"NUMEROREQEST"},
                 {{"IX_REQESTALMOX_DATA", {"DATAREQ"}}},
                 kOwner});
    // Unlike an entry note, a requisition can list the same material more than once, because the
    // sequence number is part of the key. The material is not the first key column, so searches by
    // material rely on the separate index.
    t.push_back({"REQITEMESTALMOX",
                 {integer("NUMEROREQEST", true), smallint("CODIGOMATLESCRIT", true), smallint("SEQREQITEM", true),
                  numeric("QTDEMATL", 18, 9, true), smallint("CODIGOESCRIT"), smallint("CODIGOSERVICOESCRIT"),
                  integer("CODIGOCLIENTE"), numeric("VALORUNITSERVVARIAVEL", 18, 9)},
                 {"NUMEROREQEST", "CODIGOMATLESCRIT", "SEQREQITEM"},
                 {{"IX_REQITEMESTALMOX_MATL", {"CODIGOMATLESCRIT"}}},
                 kOwner});
}

// Users' appointments. The real-estate edition links them to persons and properties instead of contacts;
// both sets of link columns exist so that one database serves either edition.
void addAgenda(std::vector<nTable>& t)
{
    // CONCLUIDA gets '0' when an insert leaves it out but may be set to null, and a filter for '0'
    // does not find such rows. INDICERECORRENCIATAREFA is required and has no default, so an
    // insert has to give it. SEQAGENDAPAI holds a sequence number without the user, while the key
    // lets two users have the same number, so a search for the rows of a series should name the
    // user as well.
    t.push_back({"AGENDAUSUARIO",
                 {smallint("CODIGOUSUARIOORIG", true), integer("SEQAGENDA", true), smallint("CODIGOUSUARIODEST"),
                  integer("SEQAGENDAPAI"), smallint("TIPOTAREFA"), timestamp("DATAHORAINICIO"), timestamp("DATAHORAFIM"),
                  smallint("OPCAOTAREFA"), varchar("TITULOTAREFA", 100), integer("INDICERECORRENCIATAREFA", true),
                  varchar("INFORECORRENCIATAREFA", 60), integer("IDRECURSO"), varchar("LOCALIZACAOTAREFA", 100),
                  varchar("MENSAGEMTAREFA", 2000), integer("RELEMBRAR"), smallint("ESTADOTAREFA"), integer("LABELCOR"),
                  yesno("CONCLUIDA", false, "'0'"), integer("CODIGOCONTATO"), varchar("MULTIPLA", 15),
                  smallint("TIPOGRUPOPESSOA"), integer("CODIGOPESSOAFIN"), integer("CODIGOESCRIT"), integer("CODIGOIMOVEL")},
                 {"CODIGOUSUARIOORIG", "SEQAGENDA"},
                 {{"IX_AGENDAUSUARIO_DEST", {"CODIGOUSUARIODEST", "DATAHORAINICIO"}},
                  {"IX_AGENDAUSUARIO_MULTIPLA", {"MULTIPLA"}},
                  // the warning check: a user's open appointments that have started
                  {"IX_AGENDAUSUARIO_ABERTOS", {"CODIGOUSUARIODEST", "CONCLUIDA", "DATAHORAINICIO"}},
                  // the exception rows of a series
                  {"IX_AGENDAUSUARIO_PAI", {"SEQAGENDAPAI"}}},
                 kOwner});
}

// Profit margin and complexity factor per client company.
void addOrganisation(std::vector<nTable>& t)
{
    // Both figures are required and have no default, so a row cannot be saved with only one of
    // them. A company that was never configured has no row at all, which a joining query has to
    // allow for.
    t.push_back({"CFGEMPRESAORG",
                 {smallint("CODIGOEMPRESA", true), numeric("MARGEMLUCRO", 18, 2, true), numeric("COMPLEXIDADE", 18, 2, true)},
                 {"CODIGOEMPRESA"}, {}, kOwner});
}

} // namespace

void vescRegisterTablesOthers(nSchema& schema)
{
    std::vector<nTable> t;
    addDocuments(t);
    addPrinting(t);
    addContacts(t);
    addCorporateRecords(t);
    addCosts(t);
    addStock(t);
    addAgenda(t);
    addOrganisation(t);
    // Handing over the whole list at once follows the other area functions; a new group of tables
    // has to be appended before this call to be part of the schema.
    schema.addTables(t);
}
