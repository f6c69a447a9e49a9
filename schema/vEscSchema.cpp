/*
 * A static flag, set before the two registrations run, turns each later call into a no-op.
 */
#include "vEscSchema.h"
#include "vEscOwnedTables.h"
#include "SuiteTables.h"
#include "nSchema.h"

void vescRegisterSchema()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    suiteRegisterTables(nSchema::instance());
    vescRegisterOwnedTables(nSchema::instance());
}
