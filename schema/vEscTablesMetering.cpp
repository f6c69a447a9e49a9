#include "vEscOwnedTables.h"
#include "nSchema.h"

using namespace ncol;

void vescRegisterTablesMetering(nSchema& schema)
{
    std::vector<nTable> t;
    // Metering configurations: what the module-usage calculation counts and how.
    t.push_back({"CFGAPONTMODULO",
                 {integer("CODIGOCFGAPONT", true), varchar("DESCRCFGAPONT", 50, true), varchar("MODULOSUBDIVISAO", 70, true),
                  yesno("CONTARPARTDOBRADA", true, "'0'"), yesno("CONTARLCTOGER", true, "'0'"),
                  yesno("CONSOLIDCONTACAIXA", true, "'0'"), varchar("CODIGOTIPOCALC", 20), varchar("CODIGOTIPOCONTR", 20),
                  yesno("DETALHARESTAB", true, "'0'")},
                 {"CODIGOCFGAPONT"}, {}, "vEsc"});
    // Per suite module: 1 launch date, 2 typing time.
    t.push_back({"CFGAPONTMODULODATA",
                 {integer("CODIGOCFGAPONT", true), smallint("CODIGOMODULO", true), smallint("AVALIARDATA", true, "1")},
                 {"CODIGOCFGAPONT", "CODIGOMODULO"}, {}, "vEsc"});
    // Office service billed for each kind of record.
    t.push_back({"CFGAPONTMODULODET",
                 {integer("CODIGOCFGAPONT", true), smallint("MODULOSUBDIVISAO", true), smallint("CODIGOSERVICOESCRIT", true)},
                 {"CODIGOCFGAPONT", "MODULOSUBDIVISAO"}, {}, "vEsc"});
    // Monthly counts per client company and suite module.
    t.push_back({"CONTROLEMODULO",
                 {date("COMPETCONTROLE", true), smallint("CODIGOEMPRESA", true), smallint("CODIGOMODULO", true),
                  integer("QTDADEDIGIT", true, "0"), integer("QTDADEIMPORT", true, "0"), integer("QTDADEAUTOM", true, "0")},
                 {"COMPETCONTROLE", "CODIGOEMPRESA", "CODIGOMODULO"}, {}, "vEsc"});
    schema.addTables(t);
}
