#pragma once
class nSchema;
// The module's own tables.
void vescRegisterOwnedTables(nSchema& schema);
