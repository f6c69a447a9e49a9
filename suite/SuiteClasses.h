#pragma once
// The suite stand-in's classes and data: the data dictionary entries and the consultations that the
// lookups open (companies, establishments, users). Idempotent; the program and the tests call it at start.
void suiteRegisterClasses();
// Only the data dictionary entries (part of suiteRegisterClasses).
void suiteRegisterDicionario();
