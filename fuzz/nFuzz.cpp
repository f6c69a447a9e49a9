/*
 * Reuses an existing QCoreApplication, or creates one over static argc and argv that outlive it.
 */
#include "nFuzz.h"

#include <QCoreApplication>

void nFuzzIniciar()
{
    static int argc = 1;
    static char nome[] = "vesc_fuzz";
    static char* argv[] = {nome, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
}
