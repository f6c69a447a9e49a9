/*
 * Keeps the process-wide table of module classes and creates modules from it by name. Each entry
 * holds a factory, and the functions that need facts about a class build an instance and ask it.
 * CriarForm and CriarFormModal create the module through CriarDM and pass it to a window factory
 * that must have been installed before. Nothing here locks the tables.
 */
#include "nRegistry.h"
#include "nExceptions.h"

#include <QMap>

namespace {
struct Entry {
    QString name;
    nModuleFactory factory;
    QString package;
};
// A static inside the function is built on first use, so a library that registers classes while it
// loads finds the table ready.
QMap<QString, Entry>& registry()
{
    static QMap<QString, Entry> r;
    return r;
}
QMap<QString, nActionModsHandler>& modsHandlers()
{
    static QMap<QString, nActionModsHandler> h;
    return h;
}
nFormFactory& formFactory()
{
    static nFormFactory f;
    return f;
}
nModalFormFactory& modalFormFactory()
{
    static nModalFormFactory f;
    return f;
}
// Each lookup and change of the class table goes through this form, so " tvescdmtarefa" and
// "TvEscDMTarefa" reach the same entry.
QString key(const QString& name)
{
    return name.trimmed().toUpper();
}
} // namespace

void nRegisterClass(const QString& className, nModuleFactory factory, const QString& package)
{
    // Registering a name again replaces the earlier factory and package.
    registry().insert(key(className), Entry{className.trimmed(), std::move(factory), package});
}

void nUnRegisterClass(const QString& className)
{
    registry().remove(key(className));
}

bool nIsClassRegistered(const QString& className)
{
    return registry().contains(key(className));
}

QStringList nRegisteredClasses()
{
    QStringList out;
    for (auto it = registry().cbegin(); it != registry().cend(); ++it)
        out << it.value().name;
    return out;
}

void nParaCadaClasse(const std::function<void(TnDataModule& dm, const QString& package)>& visitar)
{
    const auto copia = registry();   // a visit may register or unregister
    for (auto it = copia.cbegin(); it != copia.cend(); ++it) {
        // The pointer lasts for one pass of the loop, so a visitor must not keep the reference it
        // receives.
        nDMPtr<TnDataModule> dm(it.value().factory());
        visitar(*dm, it.value().package);
    }
}

QString nResolverClasse(const QString& className)
{
    auto it = registry().constFind(key(className));
    if (it == registry().cend())
        return {};
    // The spelling comes from the module itself, not from the name stored in the entry, hence the
    // instance.
    nDMPtr<TnDataModule> dm(it.value().factory());
    return dm->ClassName();
}

QString nClassPackage(const QString& className)
{
    // An unknown class yields a default entry and so an empty package, the same as a class
    // registered without one.
    return registry().value(key(className)).package;
}

nDMPtr<TnDataModule> CriarDM(const QString& className, const TnAction* action, const QString& nameSuffix)
{
    auto it = registry().constFind(key(className));
    if (it == registry().cend())
        throw EnError(QStringLiteral("Classe %1 não registrada").arg(className));
    nDMPtr<TnDataModule> dm(it.value().factory());
    // Action and suffix are set before Criar so that they are already there while it runs.
    dm->setAction(action);
    dm->setNameSuffix(nameSuffix);
    dm->Criar();
    return dm;
}

void nSetFormFactory(nFormFactory factory)
{
    formFactory() = std::move(factory);
}

TnDataModule* CriarForm(const QString& className, const TnAction* action, const QString& nameSuffix)
{
    // Tested before CriarDM, so a program without windows fails before any module is created.
    if (!formFactory())
        throw EnError(QStringLiteral("Janelas não estão disponíveis neste modo de execução (%1)").arg(className));
    return formFactory()(CriarDM(className, action, nameSuffix));
}

void nSetModalFormFactory(nModalFormFactory factory)
{
    modalFormFactory() = std::move(factory);
}

void CriarFormModal(const QString& className, const nPrepararModulo& preparar)
{
    if (!modalFormFactory())
        throw EnError(QStringLiteral("Janelas não estão disponíveis neste modo de execução (%1)").arg(className));
    modalFormFactory()(CriarDM(className), preparar);
}

TnActionList nGerarActions(const nModulos& modulos)
{
    TnActionList actions;
    for (auto it = registry().cbegin(); it != registry().cend(); ++it) {
        nDMPtr<TnDataModule> dm(it.value().factory());
        // Marks where this module's entries begin. If the list held 10 and the module adds 3, only
        // indexes 10 to 12 are looked at, and a ClassName the module set itself is kept.
        const size_t before = actions.size();
        dm->GerarPrincAction(actions, modulos);
        for (size_t i = before; i < actions.size(); ++i)
            if (actions[i]->ClassName.isEmpty())
                actions[i]->ClassName = dm->ClassName();
    }
    // The handlers run after the last class, so each one receives the complete menu list and may
    // change it.
    for (auto it = modsHandlers().cbegin(); it != modsHandlers().cend(); ++it)
        it.value()(actions);
    return actions;
}

void nAddActionModsHandler(const QString& package, nActionModsHandler handler)
{
    // One handler per package: a second one replaces the first. Unlike class names, the package is
    // compared exactly as given.
    modsHandlers().insert(package, std::move(handler));
}

void nRemoveActionModsHandler(const QString& package)
{
    modsHandlers().remove(package);
}
