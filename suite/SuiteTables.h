#pragma once
class nSchema;
// Stand-ins for the tables of the suite's other modules that this module reads or writes.
void suiteRegisterTables(nSchema& schema);
// Companies, establishments, users, holidays, system options, partners, clients, persons, billing...
void suiteRegisterTablesGeneral(nSchema& schema);
// Records of the accounting, payroll, fiscal, tax-control, inventory, assets and protocol modules.
void suiteRegisterTablesModules(nSchema& schema);
