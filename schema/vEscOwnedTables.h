#pragma once
class nSchema;
// The module's own tables, declared per area.
void vescRegisterOwnedTables(nSchema& schema);
void vescRegisterTablesTasks(nSchema& schema);      // tasks, movements, time usage
void vescRegisterTablesMetering(nSchema& schema);   // metering configuration and module-usage records
void vescRegisterTablesOthers(nSchema& schema);     // documents, contacts, costs, stock, agenda, configuration
