/*
 * Fallback vescMainGui without windows: prints a notice to stderr, returns 1.
 */
#include "vEscGui.h"

#include <cstdio>

int vescMainGui(int, char**)
{
    std::fputs("interface gráfica indisponível nesta compilação\n", stderr);
    return 1;
}
