/*
 * Turns a data module into a window and puts it on screen. nInstalarJanelas plugs these functions
 * into the framework; from then on a form request reaches nAbrirJanela, or nAbrirJanelaModal for a
 * blocking window, and both build through nCriarJanela. Ownership of the module travels with the
 * call and ends in the window, so callers get back at most a plain pointer. The one piece of
 * shared state is the table of class-specific factories, which nCriarJanela consults before
 * choosing a window by module type.
 */
#include "nJanelas.h"
#include "nArquivosDialogo.h"
#include "TnDMPowerParam.h"
#include "TnFrmBase.h"
#include "TnFrmMenuSelvane.h"
#include "TnFrmCadastro.h"
#include "TnFrmConsulta.h"
#include "TnFrmPowerParam.h"
#include "nConsultaUi.h"
#include "nIcones.h"
#include "nQtDialogs.h"
#include "nRegistry.h"
#include "nRelatorioUi.h"
#include "nSelecaoUi.h"
#include "TnDMClientDataSet.h"
#include "TnDMSelecao.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>

#include <QHash>

namespace {
// A function-local static is built on first use, so a class may register its window during static
// initialization of another source file.
QHash<QString, nFabricaJanela>& fabricas()
{
    static QHash<QString, nFabricaJanela> f;
    return f;
}
} // namespace

void nRegistrarJanela(const QString& className, nFabricaJanela fabrica)
{
    // Keys are trimmed and upper-cased here and in nCriarJanela, so " tnX " and "TNX" are one
    // entry; registering a class again replaces its factory.
    if (fabrica)
        fabricas().insert(className.trimmed().toUpper(), std::move(fabrica));
    else
        fabricas().remove(className.trimmed().toUpper());
}

QString nTituloJanela(const TnDataModule& dm)
{
    if (const TnAction* acao = dm.action(); acao && !acao->Caption.isEmpty())
        return QString(acao->Caption).remove(QLatin1Char('&'));
    // Opened by class name without a menu entry: the module's own entry names the window.
    QString titulo;
    // The first non-empty caption is only provisional: a later vEsc entry overrides it and ends
    // the search. Entries "A" (other module) and "B" (vEsc) give "B"; without the vEsc one the
    // title stays "A".
    if (auto* cad = dynamic_cast<const TnDMClientDataSet*>(&dm))
        for (const nMenuDef& m : cad->DefAdic.Menus)
            if (titulo.isEmpty() || m.Modulo == nModulos::vEsc) {
                titulo = QString(m.Caption).remove(QLatin1Char('&'));
                if (m.Modulo == nModulos::vEsc)
                    break;
            }
    if (!titulo.isEmpty())
        return titulo;
    if (auto* cad = dynamic_cast<const TnDMClientDataSet*>(&dm))
        return cad->PegarTipoObjeto() == nTipoObjeto::Consulta ? QStringLiteral("Consulta") : QStringLiteral("Cadastro");
    return QStringLiteral("Processo");
}

TnFrmBase* nCriarJanela(nDMPtr<TnDataModule> dm)
{
    if (!dm)
        return nullptr;
    // Class name and action are read now because dm is empty once it has been moved into the
    // window.
    const QString classe = dm->ClassName();
    const TnAction* acao = dm->action();
    TnFrmBase* w = nullptr;
    // The first match wins: a registered factory, then the module's type, and the plain TnFrmBase
    // for whatever is left.
    if (auto f = fabricas().value(classe.trimmed().toUpper()))
        w = f(std::move(dm));
    else if (dynamic_cast<TnDMPowerParam*>(dm.get()))
        w = new TnFrmPowerParam(nDMPtr<TnDMPowerParam>(static_cast<TnDMPowerParam*>(dm.release())));
    else if (auto* cad = dynamic_cast<TnDMClientDataSet*>(dm.get())) {
        // The raw pointer is released before the typed owner takes it, so two owners never delete
        // the same module.
        dm.release();
        nDMPtr<TnDMClientDataSet> mod(cad);
        if (cad->PegarTipoObjeto() == nTipoObjeto::Consulta || cad->TipoForm == ntfConGrid)
            w = nCriarJanelaConsulta(std::move(mod), false, false);
        else
            w = new TnFrmCadastro(std::move(mod));
    }
    else
        w = new TnFrmBase(std::move(dm));
    if (acao && acao->ImageIndex >= 0)
        w->setWindowIcon(nIcone(acao->ImageIndex));
    // A title already set by the window's constructor is kept.
    if (w->windowTitle().isEmpty())
        w->setWindowTitle(nTituloJanela(*w->dm()));
    // Nobody owns the window yet, so a throwing Configurar must delete it here before the error
    // goes on to the caller.
    try {
        w->Configurar();
    } catch (...) {
        delete w;
        throw;
    }
    return w;
}

TnDataModule* nAbrirJanela(nDMPtr<TnDataModule> dm)
{
    TnFrmBase* w = nCriarJanela(std::move(dm));
    if (!w)
        return nullptr;
    if (TnFrmMenuSelvane* m = TnFrmMenuSelvane::instancia())
        m->MostrarJanela(w);
    else
        w->show();
    return w->dm();
}

void nAtualizarJanelasSelecao(const QStringList& parametros)
{
    // Matches a semicolon-separated list against the parameters, ignoring case and outer spaces:
    // "A; b" names the parameter "B".
    const auto nomeia = [&](const QString& verifica) {
        for (const QString& v : verifica.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            for (const QString& p : parametros)
                if (v.trimmed().compare(p.trimmed(), Qt::CaseInsensitive) == 0)
                    return true;
        return false;
    };
    for (QWidget* w : QApplication::allWidgets()) {
        auto* f = qobject_cast<TnFrmBase*>(w);
        if (!f || !f->dm())
            continue;
        QString verifica = f->dm()->PegarVerificaSelecao();
        if (f->dm()->action())
            verifica += QLatin1Char(';') + f->dm()->action()->VerificaSelecao;
        if (!nomeia(verifica))
            continue;
        if (auto* cad = dynamic_cast<TnDMClientDataSet*>(f->dm()); cad && cad->Active())
            f->Proteger([cad] { cad->Refresh(); });
    }
}

void nInstalarJanelas()
{
    // Static because the framework keeps using this object after the function returns.
    static nQtDialogs dialogos;
    nSetDialogs(&dialogos);
    nInstalarDialogosArquivoSemLeitura();
    nInstalarDialogoSelecao();
    nInstalarRelatorios();
    nSetAtualizarSelecaoHandler(nAtualizarJanelasSelecao);
    nSetFormFactory([](nDMPtr<TnDataModule> dm) { return nAbrirJanela(std::move(dm)); });
    nSetModalFormFactory(nAbrirJanelaModal);
}

void nAbrirJanelaModal(nDMPtr<TnDataModule> dm, const nPrepararModulo& preparar)
{
    QPointer<TnFrmBase> w = nCriarJanela(std::move(dm));
    if (!w)
        return;
    // Closing must destroy the window: the destroyed signal is what ends the local event loop
    // below. With a mere hide, laco.exec() would not return.
    w->setAttribute(Qt::WA_DeleteOnClose, true);
    w->setWindowModality(Qt::ApplicationModal);
    if (preparar)
        preparar(*w->dm());
    QEventLoop laco;
    QObject::connect(w.data(), &QObject::destroyed, &laco, &QEventLoop::quit);
    w->showMaximized();
    laco.exec();
}
