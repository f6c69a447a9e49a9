/*
 * Describes the general tables as data and hands them to the schema object. The entry point runs
 * the general registration and then the one for the module records. The general one lets seven
 * helpers append their entries to one local vector, grouped by subject, and passes the whole
 * vector on in a single call. Tables refer to one another through columns of the same name and
 * type; the entries themselves declare keys and indexes but no links, so a changed column type has
 * to be carried to the other tables by hand.
 */
#include "SuiteTables.h"
#include "nSchema.h"

using namespace ncol;

// Stand-ins keep only their key columns required: every other column is nullable or defaulted, so that
// a test or an import can insert a minimal row.

void suiteRegisterTables(nSchema& schema)
{
    suiteRegisterTablesGeneral(schema);
    suiteRegisterTablesModules(schema);
}

namespace {

// Tag placed last in the entries below. It is set up during static initialisation, so a
// registration started from another file's static initialiser could still find it empty.
const QString kSuite = QStringLiteral("suite");

// Companies, establishments and the lookup tables around them.
void addCompanies(std::vector<nTable>& t)
{
    // The parts of an entry are the table name, its columns, the key columns, the indexes and the
    // tag. A true after a column's name or size makes it required, and the columns listed in a key
    // carry it throughout these helpers. A column added to a key needs the same mark.
    t.push_back({"EMPRESA",
                 {smallint("CODIGOEMPRESA", true), varchar("NOMEEMPRESA", 100), varchar("RAZAOSOCIALEMPRESA", 100)},
                 {"CODIGOEMPRESA"}, {}, kSuite});
    // Establishments are numbered within their company, so company 1 and company 2 can both have
    // an establishment 1, and a lookup needs both codes. INSCRFEDERAL is text and keeps leading
    // zeros, whereas CEPESTAB is an integer: 01234000 is held as 1234000 and must be padded to
    // eight digits for display. CODIGOTABFERIADO may be null, which leaves the establishment
    // without a holiday table.
    t.push_back({"ESTAB",
                 {smallint("CODIGOEMPRESA", true), smallint("CODIGOESTAB", true), varchar("NOMEESTAB", 100),
                  varchar("NOMEFANTASIAESTAB", 100),
                  smallint("CODIGOTIPOLOGRADOURO"), varchar("ENDERECOESTAB", 100), integer("NUMEROENDERECO"),
                  varchar("COMPLEMENTOENDERECO", 60), varchar("BAIRROESTAB", 60), date("DATAALTERACAOENDERECO"),
                  chr("SIGLAESTADO", 2), integer("CODIGOMUNICIPIO"), integer("CEPESTAB"),
                  smallint("DDDFONE"), integer("NUMEROFONE"), smallint("DDDFAX"), integer("NUMEROFAX"),
                  varchar("NUMEROCXPOSTAL", 10), chr("SIGLAESTADOCXPOSTAL", 2), integer("CEPCXPOSTAL"),
                  varchar("EMAIL", 100), varchar("PAGINAINTERNET", 100),
                  date("DATAINICIOATIV"), date("DATAFIMATIV"),
                  smallint("TIPOINSCR"), varchar("INSCRFEDERAL", 20),
                  integer("CODIGONATURJURIDICA"),
                  varchar("CODIGOATIVFEDERAL", 10), varchar("DESCRATIVFEDERAL", 150), date("DATAALTERACAOATIVFEDERAL"),
                  varchar("CODIGOATIVESTADUAL", 10), varchar("DESCRATIVESTADUAL", 150),
                  varchar("CODIGOATIVMUNICIPAL", 10), varchar("DESCRATIVMUNICIPAL", 150),
                  smallint("TIPOREGIST"), varchar("NUMEROREGIST", 15), date("DATAREGIST"), varchar("OBSERVREGIST", 100),
                  varchar("INSCRESTADUAL", 20), varchar("INSCRMUNICIPAL", 20),
                  smallint("CODIGOTABFERIADO"),
                  numeric("VALORNOMINALCOTAS", 18, 2), numeric("CAPITALSOCIAL", 18, 2)},
                 {"CODIGOEMPRESA", "CODIGOESTAB"},
                 {{"IX_ESTAB_NOME", {"CODIGOEMPRESA", "NOMEESTAB"}}},
                 kSuite});
    // The abbreviation itself is the key, so the two-character state columns of ESTAB, MUNICIPIO
    // and SOCIO can be shown without a join.
    t.push_back({"ESTADO", {chr("SIGLAESTADO", 2, true), varchar("NOMEESTADO", 50)}, {"SIGLAESTADO"}, {}, kSuite});
    t.push_back({"MUNICIPIO",
                 {integer("CODIGOMUNICIPIO", true), varchar("NOMEMUNICIPIO", 100), chr("SIGLAESTADO", 2)},
                 {"CODIGOMUNICIPIO"}, {}, kSuite});
    // The code is an integer here and in ESTAB, unlike the smallint codes of the smaller lookup
    // tables below.
    t.push_back({"NATURJURIDICA",
                 {integer("CODIGONATURJURIDICA", true), varchar("DESCRNATURJURIDICA", 150)},
                 {"CODIGONATURJURIDICA"}, {}, kSuite});
    // Shared by the addresses of ESTAB and SOCIO, which hold this smallint code and not the
    // description.
    t.push_back({"TIPOLOGRADOURO",
                 {smallint("CODIGOTIPOLOGRADOURO", true), varchar("DESCRTIPOLOGRADOURO", 30)},
                 {"CODIGOTIPOLOGRADOURO"}, {}, kSuite});
    // SOCIO refers to this table through its own CODIGOORGAOEMISSOR, which may be null.
    t.push_back({"ORGAOEMISSOR",
                 {smallint("CODIGOORGAOEMISSOR", true), varchar("SIGLAORGAOEMISSOR", 10), varchar("DESCRORGAOEMISSOR", 60)},
                 {"CODIGOORGAOEMISSOR"}, {}, kSuite});
    // Changes of a company's status (opening, suspension, closing) per establishment.
    t.push_back({"HISTORICOEMPRESA",
                 {smallint("CODIGOEMPRESA", true), smallint("CODIGOESTAB", true), date("DATAEVENTO", true),
                  smallint("TIPOEVENTOHISTORICO", true), smallint("MOTIVOHISTORICO"), varchar("ANOTACOES", 500),
                  smallint("CODIGOUSUARIO"), timestamp("DATAHORALCTO")},
                 {"CODIGOEMPRESA", "CODIGOESTAB", "DATAEVENTO", "TIPOEVENTOHISTORICO"}, {}, kSuite});
}

// Holidays: each establishment points to one holiday table; FERIADO holds the dates of each table.
void addHolidays(std::vector<nTable>& t)
{
    // Several establishments can name the same code, so a change to one table's dates reaches all
    // of them.
    t.push_back({"TABELAFERIADO",
                 {smallint("CODIGOTABFERIADO", true), varchar("DESCRTABFERIADO", 50)},
                 {"CODIGOTABFERIADO"}, {}, kSuite});
    // The key allows one row per table and day. Two holidays on one day therefore have to share a
    // description, as suiteFeriadosNacionais already arranges for Good Friday on 21 April, and the
    // joined text has to fit the 60 characters of DESCRFERIADO.
    t.push_back({"FERIADO",
                 {smallint("CODIGOTABFERIADO", true), date("DATAFERIADO", true), varchar("DESCRFERIADO", 60)},
                 {"CODIGOTABFERIADO", "DATAFERIADO"}, {}, kSuite});
}

// Users, their rights and the system options (one row).
void addUsersAndOptions(std::vector<nTable>& t)
{
    // HORADIARIA also exists in OPCAOSISTEMA, so a query joining both tables must qualify the
    // name. A user with null here and an office row holding 480 has a target of 480 minutes, while
    // a stored 0 is a value and not a request for the default.
    t.push_back({"USUARIO",
                 {smallint("CODIGOUSUARIO", true), varchar("NOMEUSUARIO", 60), varchar("NOMEUSUARIOCOMPL", 100),
                  integer("HORADIARIA"),   // daily target in minutes; null: the office default
                  varchar("PASSWORDHASH", 255), varchar("EMAILUSUARIO", 100)},
                 {"CODIGOUSUARIO"}, {}, kSuite});
    // One row per user and action. The action is identified by its text, so renaming an action
    // leaves the rows stored under the old name unmatched. DIREITO may be null, which means that a
    // row's existence alone does not tell its value.
    t.push_back({"DIREITOUSUARIO",
                 {smallint("CODIGOUSUARIO", true), varchar("NOMEACAO", 100, true), smallint("DIREITO")},
                 {"CODIGOUSUARIO", "NOMEACAO"}, {}, kSuite});
    // Standard registration jobs, inserted or updated after each conversion of the database.
    t.push_back({"JOBCADASTRO",
                 {smallint("CODIGOJOB", true), varchar("DESCRJOB", 100), varchar("NOMECLASSE", 100)},
                 {"CODIGOJOB"}, {}, kSuite});
    // The key defaults to 1, so a second insert that relies on the default collides with the first
    // row instead of adding another. The remaining columns have no default: their starting values,
    // such as 480 and 10 minutes, come from suiteGarantirOpcaoSistema, and a row inserted in
    // another way without them holds nulls.
    t.push_back({"OPCAOSISTEMA",
                 {smallint("CODIGOOPCAOSISTEMA", true, "1"),
                  varchar("MASCCLASSIFTAREFA", 30), varchar("MASCCLASSIFCUSTOESCRIT", 30),
                  integer("HORADIARIA"),        // office default daily target, minutes
                  integer("TEMPOOCIOSIDADE")},  // idle time, minutes
                 {"CODIGOOPCAOSISTEMA"}, {}, kSuite});
}

// Partners, accountants and the company's general configuration.
void addPartners(std::vector<nTable>& t)
{
    // Partners are numbered within their company, like establishments. Defaults are given as SQL
    // text: the yes/no columns take '0' with its quotes because they hold a character, while
    // TIPOSOCIO and IDADE take a bare number. With these defaults a row needs no more than company
    // and partner code. PERCENTCOTAS keeps two decimals and QUANTCOTAS three, so a share worked
    // out from quantities may be rounded: 1 of 3 quotas is stored as 33.33.
    t.push_back({"SOCIO",
                 {smallint("CODIGOEMPRESA", true), smallint("CODIGOSOCIO", true), varchar("NOMESOCIO", 100),
                  smallint("TIPOINSCR"), varchar("INSCRFEDERAL", 20), varchar("CARGOSOCIO", 50),
                  smallint("CODIGOTIPOLOGRADOURO"), varchar("ENDERECOSOCIO", 100), integer("NUMEROENDERECO"),
                  varchar("COMPLEMENTOENDERECO", 60), varchar("BAIRROSOCIO", 60),
                  chr("SIGLAESTADO", 2), integer("CODIGOMUNICIPIO"), integer("CEPSOCIO"),
                  smallint("DDDFONE"), integer("NUMEROFONE"), smallint("RAMAL"), smallint("DDDFAX"), integer("NUMEROFAX"),
                  varchar("EMAIL", 100),
                  yesno("RESPONSAVELLEGAL", false, "'0'"), smallint("TIPOSOCIO", false, "1"),
                  numeric("PERCENTCOTAS", 18, 2), numeric("QUANTCOTAS", 18, 3), yesno("ASSINARELATORIO", false, "'0'"),
                  date("DATAINICIOSOCIO"), date("DATAFIMSOCIO"),
                  varchar("NUMEROINSS", 20), varchar("NUMEROPIS", 20),
                  varchar("NUMERORG", 20), smallint("CODIGOORGAOEMISSOR"), chr("SIGLAESTADORG", 2),
                  varchar("NUMEROTITULOELEITOR", 20), varchar("ZONATITULOELEITOR", 5), varchar("SECAOTITULOELEITOR", 5),
                  yesno("DECLARAFISICAESCRIT", false, "'0'"), smallint("QUALIFICACAOSOCIO"),
                  chr("SIGLAESTADONASC", 2), date("DATANASCIMENTO"), integer("CODIGOMUNICIPIONASC"),
                  smallint("NACIONALIDADE"), smallint("GRAUINSTR"), varchar("FORMACAO", 50),
                  smallint("ESTADOCIVIL"), smallint("REGIMECASAMENTO"), smallint("IDADE", false, "0"),
                  varchar("NOMEREPRLEGAL", 100), varchar("INSCRFEDERALREPRLEGAL", 20), smallint("QUALIFREPRLEGAL")},
                 {"CODIGOEMPRESA", "CODIGOSOCIO"},
                 {{"IX_SOCIO_NOME", {"CODIGOEMPRESA", "NOMESOCIO"}}},
                 kSuite});
    // Accountants are keyed by their own code, with no company. CODIGOSOCIO alone does not
    // identify a row of SOCIO, whose key also needs the company, so the company has to come from
    // elsewhere in a join.
    t.push_back({"CONTADOR",
                 {smallint("CODIGOCONT", true), varchar("NOMECONT", 100), smallint("TIPOINSCR"), varchar("INSCRFEDERAL", 20),
                  varchar("CRC", 20), varchar("TITULOPROFISSIONAL", 50), smallint("CODIGOSOCIO")},
                 {"CODIGOCONT"}, {}, kSuite});
    // The company code is the whole key, so a company has at most one configuration row and its
    // establishments share it. A company may also have no row at all; readers joining from EMPRESA
    // need an outer join to keep it.
    t.push_back({"CFGEMPRESAGEM",
                 {smallint("CODIGOEMPRESA", true), smallint("CONTADORRESPCNPJ"), smallint("SOCIORESPCNPJ"),
                  smallint("TIPOENQUAD", false, "1"), smallint("CONTADORFISCAL")},
                 {"CODIGOEMPRESA"}, {}, kSuite});
}

// Persons, financial persons and the billing clients.
void addPersonsAndClients(std::vector<nTable>& t)
{
    // INSCRFEDERAL is neither unique nor required, so two persons can hold the same one.
    // suiteCodigoPessoaSetText then takes the lowest CODIGOPESSOA.
    t.push_back({"PESSOA",
                 {integer("CODIGOPESSOA", true), varchar("NOMEPESSOA", 100), smallint("TIPOINSCR"), varchar("INSCRFEDERAL", 20),
                  smallint("DDDFONE"), integer("NUMEROFONE"), varchar("EMAIL", 100)},
                 {"CODIGOPESSOA"}, {}, kSuite});
    // A client of the billing side; one that is a client company carries its company and establishment.
    t.push_back({"CLIENTE",
                 {integer("CODIGOCLIENTE", true), varchar("RAZAOSOCIALCLIENTE", 100),
                  smallint("DDDFONECLIENTE"), integer("NUMEROFONECLIENTE"), varchar("EMAILCLIENTE", 100),
                  smallint("CODIGOEMPRESA"), smallint("CODIGOESTAB"), integer("CODIGOPESSOA"),
                  smallint("TIPOINSCR"), varchar("INSCRFEDERAL", 20)},
                 {"CODIGOCLIENTE"},
                 {{"IX_CLIENTE_EMPRESA", {"CODIGOEMPRESA", "CODIGOESTAB"}}, {"IX_CLIENTE_PESSOA", {"CODIGOPESSOA"}}},
                 kSuite});
    // The financial module's person: its code is the client's code; CODIGOEMPRESA names the client
    // company it stands for.
    t.push_back({"PESSOAFINANCEIRO",
                 {integer("CODIGOPESSOAFIN", true), smallint("CODIGOEMPRESA"), integer("CODIGOPESSOA"),
                  smallint("TIPOINSCR"), varchar("INSCRFEDERAL", 20), varchar("NOMEPESSOAFIN", 100),
                  varchar("NOMEFANTASIAPESSOAFIN", 100), yesno("INATIVAPESSOAFIN", false, "'0'"),
                  timestamp("DATAHORACADASTRO")},
                 {"CODIGOPESSOAFIN"},
                 {{"IX_PESSOAFINANCEIRO_EMPRESA", {"CODIGOEMPRESA"}}, {"IX_PESSOAFINANCEIRO_PESSOA", {"CODIGOPESSOA"}}},
                 kSuite});
}

// Billing: office services, contracts, variable services and service invoices with items and taxes.
void addBilling(std::vector<nTable>& t)
{
    // The default 0 keeps the price from being null when a service is added with its code alone.
    t.push_back({"SERVICOESCRIT",
                 {smallint("CODIGOSERVICOESCRIT", true), varchar("DESCRSERVICOESCRIT", 80),
                  numeric("VALORSERVICOESCRIT", 18, 2, false, "0")},
                 {"CODIGOSERVICOESCRIT"}, {}, kSuite});
    // One contract row per office, client and service: DATAINICIOCONTRATO is outside the key, so a
    // new start date replaces the old one and cannot stand beside it. The quantity defaults to 1
    // but the value stays null when not given. The extra index starts with the client because the
    // key starts with the office and serves a search by client alone poorly.
    t.push_back({"CLIENTESERVICOESCRIT",
                 {smallint("CODIGOESCRIT", true), integer("CODIGOCLIENTE", true), smallint("CODIGOSERVICOESCRIT", true),
                  numeric("QTDADESERVICO", 18, 4, false, "1"), numeric("VALORSERVICO", 18, 2), date("DATAINICIOCONTRATO")},
                 {"CODIGOESCRIT", "CODIGOCLIENTE", "CODIGOSERVICOESCRIT"},
                 {{"IX_CLIENTESERVICOESCRIT_CLI", {"CODIGOCLIENTE", "CODIGOSERVICOESCRIT"}}},
                 kSuite});
    // SEQSERVVAR tells apart several entries of the same service on the same day. Quantity and
    // unit value keep nine decimals so that a divided total can be rebuilt: 100.00 over 3 is
    // 33.333333333, and three times that rounds back to 100.00. NUMERONS and SERIENS may be null,
    // and together with the office they match the key of SERVICONOTA.
    t.push_back({"SERVICOVARIAVEL",
                 {smallint("CODIGOESCRIT", true), integer("CODIGOCLIENTE", true), smallint("CODIGOSERVICOESCRIT", true),
                  date("DATASERVVAR", true), smallint("SEQSERVVAR", true),
                  integer("NUMERONS"), varchar("SERIENS", 4),
                  numeric("QTDADESERVVAR", 18, 9), numeric("VALORUNITSERVVAR", 18, 9), numeric("VALORTOTALSERVVAR", 18, 2),
                  varchar("OBSERVSERVVAR", 50), smallint("CODIGOUSUARIO"), smallint("ORIGEMDADO"), timestamp("DATAHORALCTO")},
                 {"CODIGOESCRIT", "CODIGOCLIENTE", "CODIGOSERVICOESCRIT", "DATASERVVAR", "SEQSERVVAR"},
                 {{"IX_SERVICOVARIAVEL_OBSERV", {"OBSERVSERVVAR"}}},
                 kSuite});
    // Note numbers are unique within an office and series, so number 10 can exist once in each
    // series. SERIENS is part of the key and must not be null. One index serves a client's notes
    // by date, the other a date range over all clients.
    t.push_back({"SERVICONOTA",
                 {smallint("CODIGOESCRIT", true), varchar("SERIENS", 4, true), integer("NUMERONS", true),
                  integer("CODIGOCLIENTE"), date("DATAEMISSAONS"),
                  numeric("VALORBRUTO", 18, 2), numeric("VALORLIQUIDO", 18, 2)},
                 {"CODIGOESCRIT", "SERIENS", "NUMERONS"},
                 {{"IX_SERVICONOTA_CLIENTE", {"CODIGOCLIENTE", "DATAEMISSAONS"}}, {"IX_SERVICONOTA_DATA", {"DATAEMISSAONS"}}},
                 kSuite});
    // The note's key comes first and the item sequence last, so items can be numbered from the
    // start again in another note. Quantity and unit value keep four decimals against nine in
    // SERVICOVARIAVEL: 33.333333333 becomes 33.3333, and times 1000 that gives 33333.30 instead of
    // 33333.33. The stored total is therefore not always quantity times unit value.
    t.push_back({"SERVICONOTAITEM",
                 {smallint("CODIGOESCRIT", true), varchar("SERIENS", 4, true), integer("NUMERONS", true),
                  smallint("SEQSERVNOTAITEM", true), smallint("CODIGOSERVICOESCRIT"), varchar("OBSSERVNOTAITEM", 50),
                  numeric("QTDADESERVNOTAITEM", 18, 4), numeric("VALORUNITSERVNOTAITEM", 18, 4),
                  numeric("VALORTOTALSERVNOTAITEM", 18, 2)},
                 {"CODIGOESCRIT", "SERIENS", "NUMERONS", "SEQSERVNOTAITEM"}, {}, kSuite});
    // A tax is found by code and variation together, which lets one tax have several rates side by
    // side.
    t.push_back({"IMPOSTO",
                 {smallint("CODIGOIMPOSTO", true), smallint("VARIACAOIMPOSTO", true), varchar("DESCRIMPOSTO", 50),
                  numeric("ALIQUOTAIMPOSTO", 18, 4)},
                 {"CODIGOIMPOSTO", "VARIACAOIMPOSTO"}, {}, kSuite});
    // The key joins that of the note with that of the tax, so the same variation can stand once
    // per note, while two variations of one tax can both appear. RETIDOIMPOSTO is '0' unless set.
    t.push_back({"SERVICONOTAIMPOSTO",
                 {smallint("CODIGOESCRIT", true), varchar("SERIENS", 4, true), integer("NUMERONS", true),
                  smallint("CODIGOIMPOSTO", true), smallint("VARIACAOIMPOSTO", true),
                  numeric("BASEIMPOSTO", 18, 2), numeric("VALORIMPOSTO", 18, 2), yesno("RETIDOIMPOSTO", false, "'0'")},
                 {"CODIGOESCRIT", "SERIENS", "NUMERONS", "CODIGOIMPOSTO", "VARIACAOIMPOSTO"}, {}, kSuite});
}

// Financial: receivable instalments and their receipts, the cash register and payables headers.
void addFinancial(std::vector<nTable>& t)
{
    // Instalments of one note are separate rows with their own NUMERODCTOCR. Series and number may
    // be null, so a receivable can exist without a service note; when filled, they join to
    // SERVICONOTA together with the office. The index orders a client's instalments by due date.
    t.push_back({"CONTARECEBER",
                 {smallint("CODIGOESCRIT", true), varchar("NUMERODCTOCR", 15, true), integer("CODIGOCLIENTE"),
                  date("DATAEMISSAOCR"), date("DATAVCTOCR"), numeric("VALORCR", 18, 2),
                  varchar("SERIENS", 4), integer("NUMERONS")},
                 {"CODIGOESCRIT", "NUMERODCTOCR"},
                 {{"IX_CONTARECEBER_CLIENTE", {"CODIGOCLIENTE", "DATAVCTOCR"}}},
                 kSuite});
    // The key equals that of CONTARECEBER, so an instalment has at most one receipt row, and a
    // further payment has to be added to VALORRECEBIDO in that row. An instalment with no row here
    // has no receipt recorded.
    t.push_back({"CONTARECEBIDA",
                 {smallint("CODIGOESCRIT", true), varchar("NUMERODCTOCR", 15, true), date("DATARCTOCR"),
                  numeric("VALORRECEBIDO", 18, 2)},
                 {"CODIGOESCRIT", "NUMERODCTOCR"}, {}, kSuite});
    // Whether this table has rows matters beyond its contents: suiteFinConversaoPendente and
    // suiteFinConversaoIncompleta both return false as soon as it holds one. A row inserted early,
    // for example as test data, therefore hides a conversion still to be done.
    t.push_back({"FPRCAIXA",
                 {smallint("CODIGOCAIXA", true), varchar("DESCRCAIXA", 50)},
                 {"CODIGOCAIXA"}, {}, kSuite});
    // Accounts-payable header, filled from the office's entry notes.
    t.push_back({"PAGCAB",
                 {integer("CODIGOPESSOAFIN", true), varchar("NUMERONF", 15, true), varchar("SERIENF", 5, true),
                  date("DATALANCAMENTOPAGCAB"), date("DATAENTRADAPAGCAB"), numeric("VALORPAGCAB", 18, 2)},
                 {"CODIGOPESSOAFIN", "NUMERONF", "SERIENF"}, {}, kSuite});
}

} // namespace

void suiteRegisterTablesGeneral(nSchema& schema)
{
    // The helpers append and do not clear, so their order is the order of the tables in the
    // vector. The schema receives nothing until all groups are built. A new group has to be called
    // before addTables, or its tables are not registered.
    std::vector<nTable> t;
    addCompanies(t);
    addHolidays(t);
    addUsersAndOptions(t);
    addPartners(t);
    addPersonsAndClients(t);
    addBilling(t);
    addFinancial(t);
    schema.addTables(t);
}
