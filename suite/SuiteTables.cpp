#include "SuiteTables.h"
#include "nSchema.h"

using namespace ncol;

void suiteRegisterTables(nSchema& schema)
{
    suiteRegisterTablesGeneral(schema);
    suiteRegisterTablesModules(schema);
}

void suiteRegisterTablesGeneral(nSchema& schema)
{
    std::vector<nTable> t;
    t.push_back({"EMPRESA",
                 {smallint("CODIGOEMPRESA", true), varchar("NOMEEMPRESA", 100), varchar("RAZAOSOCIALEMPRESA", 100)},
                 {"CODIGOEMPRESA"}, {}, "suite"});
    t.push_back({"ESTAB",
                 {smallint("CODIGOEMPRESA", true), smallint("CODIGOESTAB", true), varchar("NOMEESTAB", 100)},
                 {"CODIGOEMPRESA", "CODIGOESTAB"}, {}, "suite"});
    t.push_back({"USUARIO",
                 {smallint("CODIGOUSUARIO", true), varchar("NOMEUSUARIO", 60)},
                 {"CODIGOUSUARIO"}, {}, "suite"});
    schema.addTables(t);
}
