/*
 * Provides the load and unload entry points of one plug-in library. Both pass the package name
 * through the same list of folder functions, with true to register and false to unregister, and do
 * no other work. A folder added to one list must also be added to the other, or its classes stay
 * registered after unloading.
 */
#include "libs/vEscLibrary.h"
#include "nRegistry.h"

void register_common(const QString& package, bool load);
void register_tasks(const QString& package, bool load);
void register_documents(const QString& package, bool load);
void register_contacts(const QString& package, bool load);
void register_costs(const QString& package, bool load);
void register_moduleusage(const QString& package, bool load);
void register_stock(const QString& package, bool load);

VESC_LIBRARY_ENTRY(vEscCad)

// Registers every class of the library (each folder keeps its explicit list).
void vEscCad_initialize()
{
    register_common(QStringLiteral("vEscCad"), true);
    register_tasks(QStringLiteral("vEscCad"), true);
    register_documents(QStringLiteral("vEscCad"), true);
    register_contacts(QStringLiteral("vEscCad"), true);
    register_costs(QStringLiteral("vEscCad"), true);
    register_moduleusage(QStringLiteral("vEscCad"), true);
    register_stock(QStringLiteral("vEscCad"), true);
}

void vEscCad_finalize()
{
    // Unregistering follows the same order as registering, not the reverse, so common goes first
    // here too.
    register_common(QStringLiteral("vEscCad"), false);
    register_tasks(QStringLiteral("vEscCad"), false);
    register_documents(QStringLiteral("vEscCad"), false);
    register_contacts(QStringLiteral("vEscCad"), false);
    register_costs(QStringLiteral("vEscCad"), false);
    register_moduleusage(QStringLiteral("vEscCad"), false);
    register_stock(QStringLiteral("vEscCad"), false);
}
