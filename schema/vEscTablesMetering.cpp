#include "vEscOwnedTables.h"
#include "nSchema.h"

using namespace ncol;

void vescRegisterTablesMetering(nSchema& schema)
{
    std::vector<nTable> t;
    schema.addTables(t);
}
