#pragma once
#include "nAction.h"
#include "nDataModule.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <type_traits>

class nIForm;

using nModuleFactory = std::function<TnDataModule*()>;

// Classes by name. Libraries register their classes when loaded and unregister them when unloaded.
void nRegisterClass(const QString& className, nModuleFactory factory, const QString& package = {});
void nUnRegisterClass(const QString& className);
bool nIsClassRegistered(const QString& className);
QStringList nRegisteredClasses();
QString nClassPackage(const QString& className);
// The registered spelling of a class name typed in any case and with blanks around it ("
// tvescdmtarefa" -> "TvEscDMTarefa"); empty when no class has that name.
QString nResolverClasse(const QString& className);

// Visits one fresh instance of every registered class, in name order; DataModuleCreate does not run,
// so only what the constructor sets (class name, kind, captions, reports offered) is there.
void nParaCadaClasse(const std::function<void(TnDataModule& dm, const QString& package)>& visitar);

// Registers one class by its meta-object's name: nRegisterClass<TvEscDMTarefa>("vEscCad").
template <typename T>
void nRegisterClass(const QString& package = {})
{
    static_assert(std::is_base_of_v<TnDataModule, T>, "only modules are registered");
    static_assert(QtPrivate::HasQ_OBJECT_Macro<T>::Value, "a registered class declares Q_OBJECT: its name comes from the meta-object");
    nRegisterClass(QString::fromLatin1(T::staticMetaObject.className()), [] { return new T(); }, package);
}

template <typename T>
void nUnRegisterClass()
{
    nUnRegisterClass(QString::fromLatin1(T::staticMetaObject.className()));
}

// A library folder's classes, named once: nRegisterClasses<TvEscDMTarefa, TvEscDCTarefa>(package, load)
// registers each when the library loads and unregisters the same list when it unloads.
template <typename... T>
void nRegisterClasses(const QString& package, bool load)
{
    if (load)
        (nRegisterClass<T>(package), ...);
    else
        (nUnRegisterClass<T>(), ...);
}

// Creates a registered module without its window; the caller owns the result (or hands it to the
// framework's window). Unknown class: EnError.
nDMPtr<TnDataModule> CriarDM(const QString& className, const TnAction* action = nullptr,
                                      const QString& nameSuffix = {});

// Creates a module with its window through the installed window factory (the Qt layer). Headless
// programs have none: EnError. The framework owns the window and the module; returns the module.
using nFormFactory = std::function<TnDataModule*(nDMPtr<TnDataModule> dm)>;
void nSetFormFactory(nFormFactory factory);
TnDataModule* CriarForm(const QString& className, const TnAction* action = nullptr, const QString& nameSuffix = {});

// Creates a module with its window, hands the module to `preparar` once the window is built (to fill
// its record), shows the window maximized and modal and returns when it closes. Headless: EnError.
using nPrepararModulo = std::function<void(TnDataModule& dm)>;
using nModalFormFactory = std::function<void(nDMPtr<TnDataModule> dm, const nPrepararModulo& preparar)>;
void nSetModalFormFactory(nModalFormFactory factory);
void CriarFormModal(const QString& className, const nPrepararModulo& preparar = {});

// Every registered class's menu entries for the given module set.
TnActionList nGerarActions(const nModulos& modulos);

// Extra actions handlers (FOnGerarPrincActionMods): libraries add rights that are not menu entries.
using nActionModsHandler = std::function<void(TnActionList&)>;
void nAddActionModsHandler(const QString& package, nActionModsHandler handler);
void nRemoveActionModsHandler(const QString& package);
