/*
 * Declares the department table itself, then hands the same registry to the three area functions,
 * each of which adds its own batch of tables under the same owner name.
 */
#include "vEscOwnedTables.h"
#include "nSchema.h"

using namespace ncol;

void vescRegisterOwnedTables(nSchema& schema)
{
    std::vector<nTable> t;
    t.push_back({"DEPARTAMENTOESCRIT",
                 {smallint("CODIGODPTOESCRIT", true), varchar("DESCRDPTOESCRIT", 50, true),
                  numeric("PERCENTUALRATEIO", 18, 2, true), smallint("CODIGOEMPRESA"), bigint("CODIGOCENTROCUSTO"),
                  smallint("CODIGOMODULO", false, "-1")},
                 {"CODIGODPTOESCRIT"}, {}, "vEsc"});
    schema.addTables(t);
    vescRegisterTablesTasks(schema);
    vescRegisterTablesMetering(schema);
    vescRegisterTablesOthers(schema);
}
