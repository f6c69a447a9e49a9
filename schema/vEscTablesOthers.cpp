#include "vEscOwnedTables.h"
#include "nSchema.h"

using namespace ncol;

void vescRegisterTablesOthers(nSchema& schema)
{
    std::vector<nTable> t;
    schema.addTables(t);
}
