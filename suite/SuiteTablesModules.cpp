#include "SuiteTables.h"
#include "nSchema.h"

using namespace ncol;

void suiteRegisterTablesModules(nSchema& schema)
{
    std::vector<nTable> t;
    schema.addTables(t);
}
