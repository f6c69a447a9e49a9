/*
 * Connects task modules to their windows through factories and callbacks, so the modules can open
 * them without naming a window class. Loading registers factories under module class names and
 * installs two dialog hooks; unloading replaces the same entries with empty functions. The time
 * screens follow along in both directions.
 */
#include "vEscJanelasTarefas.h"
#include "TnFrmCfgParam.h"
#include "TnpqPowerParam.h"
#include "nConsultaUi.h"
#include "nExceptions.h"
#include "nJanelas.h"
#include "vEscDMTarefa_U.h"
#include "vEscDPBaixarTarefas_U.h"
#include "vEscFCTarefa_U.h"
#include "vEscFCTarefaRelatorio_U.h"
#include "vEscFMovimentoTarefa_U.h"
#include "vEscFPBaixarTarefas_U.h"
#include "vEscJanelasTempo.h"

#include <QApplication>

void register_tasks_ui(const QString&, bool load)
{
    // The functions installed on load are code of this library, so none may stay registered after
    // it is unloaded. A registration added below needs its empty counterpart here.
    if (!load) {
        for (const char* c : {"TvEscDCTarefa", "TvEscDCTarefaRelatorio"})
            nRegistrarJanelaConsulta(QString::fromLatin1(c), {});
        nRegistrarJanela(QStringLiteral("TvEscDPBaixarTarefas"), {});
        TvEscDMTarefa::setEditorCampos({});
        TvEscDPBaixarTarefas::setDialogoMovimento({});
        vescRegistrarJanelasTempo(false);
        return;
    }
    vescRegistrarJanelasTempo(true);

    // The factory receives the module by value and moves it on, so the new window takes it over.
    nRegistrarJanelaConsulta(QStringLiteral("TvEscDCTarefa"),
                             [](nDMPtr<TnDMClientDataSet> dm, bool escolha, bool multi, QWidget* parent) {
                                 return new TvEscFCTarefa(std::move(dm), escolha, multi, parent);
                             });
    nRegistrarJanelaConsulta(QStringLiteral("TvEscDCTarefaRelatorio"),
                             [](nDMPtr<TnDMClientDataSet> dm, bool escolha, bool multi, QWidget* parent) {
                                 return new TvEscFCTarefaRelatorio(std::move(dm), escolha, multi, parent);
                             });
    nRegistrarJanela(QStringLiteral("TvEscDPBaixarTarefas"), [](nDMPtr<TnDataModule> dm) -> TnFrmBase* {
        // The class is checked before ownership moves: on a mismatch dm still holds the module and
        // frees it as the exception leaves. After release(), p goes straight into the window's
        // nDMPtr.
        auto* p = dynamic_cast<TvEscDPBaixarTarefas*>(dm.get());
        if (!p)
            throw EnError(QStringLiteral("%1 não é o processo de baixa de tarefas").arg(dm->ClassName()));
        dm.release();
        return new TvEscFPBaixarTarefas(nDMPtr<TvEscDPBaixarTarefas>(p));
    });
    // The editor is passed by reference, and the result tells only whether the dialog was
    // accepted.
    TvEscDMTarefa::setEditorCampos([](TnpqFormCfgParam& editor) {
        TnFrmCfgParam d(editor, QApplication::activeWindow());
        d.setWindowTitle(QStringLiteral("Detalhe Tarefa"));
        return d.exec() == QDialog::Accepted;
    });
    TvEscDPBaixarTarefas::setDialogoMovimento(
        [](const TnpqPowerParam& campos) { return TvEscFMovimentoTarefa::Executar(campos); });
}
