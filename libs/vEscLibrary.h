#pragma once
// Entry points of the plug-in libraries. The program resolves "<Library>_initialize" and
// "<Library>_finalize" after asking PodeAbrirPacote; tests call them directly.
#define VESC_LIBRARY_ENTRY(Name)                      \
    extern "C" __attribute__((visibility("default"))) void Name##_initialize(); \
    extern "C" __attribute__((visibility("default"))) void Name##_finalize();
