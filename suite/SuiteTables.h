#pragma once
class nSchema;
// Stand-ins for the tables of the suite's other modules that this module reads or writes.
void suiteRegisterTables(nSchema& schema);
