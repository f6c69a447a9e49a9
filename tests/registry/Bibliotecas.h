#pragma once

// The entry points of the six libraries, for tests that load them all into the test program.
extern "C" {
void vEscSet_initialize();
void vEscSet_finalize();
void vEscPar_initialize();
void vEscPar_finalize();
void vEscPlan_initialize();
void vEscPlan_finalize();
void vEscApur_initialize();
void vEscApur_finalize();
void vEscCad_initialize();
void vEscCad_finalize();
void vEscCal_initialize();
void vEscCal_finalize();
}

// Registers the classes of every library, in the order the program loads them.
inline void carregarBibliotecas()
{
    vEscSet_initialize();
    vEscPar_initialize();
    vEscPlan_initialize();
    vEscApur_initialize();
    vEscCad_initialize();
    vEscCal_initialize();
}

inline void descarregarBibliotecas()
{
    vEscCal_finalize();
    vEscCad_finalize();
    vEscApur_finalize();
    vEscPlan_finalize();
    vEscPar_finalize();
    vEscSet_finalize();
}
