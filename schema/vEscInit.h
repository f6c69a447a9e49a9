#pragma once

class nDMConexao;

// Creates or upgrades the database to the program's schema (suite stand-ins and the module's own
// tables), then makes sure a new office can start: the administrator user (code 1, "Administrador",
// no password until one is set) when there are no users, and the system options row. Idempotent:
// running it again on a database of the current version changes nothing.
void vescInitDatabase(nDMConexao& con);
