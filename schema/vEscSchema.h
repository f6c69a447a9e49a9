#pragma once
// Registers the whole schema (suite stand-ins and the module's own tables) once per process.
void vescRegisterSchema();
