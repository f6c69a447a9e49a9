#pragma once
#include "TnClassification.h"
#include "TnDMClientDataSet.h"
#include "nPlanoClassificado.h"

#include <functional>

class TnpqPowerParam;
class TnpqFormCfgParam;

// Task catalogue: synthetic headings and analytic tasks with their periodicity, in a tree by
// classification shaped by the task mask of the system options.
class TvEscDMTarefa : public TnDMClientDataSet {
    Q_OBJECT
public:
    explicit TvEscDMTarefa(QObject* parent = nullptr);

    QString ClassName() const override { return QStringLiteral("TvEscDMTarefa"); }
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOTAREFA"); }
    void DataModuleCreate() override;
    void AntesConfigurar(nIForm* form) override;
    void DepoisConfigurar(nIForm* form) override;
    void ConfigurarCampo(const nSender& sender) override;
    void ConfigurarAutoRequerido(const nSender& sender) override;
    void ConfigurarAutoValor(const nSender& sender) override;
    void ValidarDado() override;
    void nClientDataSetAfterOpen() override;
    void nClientDataSetAfterClose() override;
    void nClientDataSetAfterInsert() override;
    void nClientDataSetBeforePost() override;
    void nClientDataSetAfterPost() override;
    void nClientDataSetBeforeDelete() override;
    void nClientDataSetAfterDelete() override;
    void nClientDataSetAfterRefresh() override;

    // The task mask (OPCAOSISTEMA.MASCCLASSIFTAREFA); EnError when none is configured.
    QString mascara();
    // Key-up handler of the classification editor: the editor's new text for the key (virtual key code).
    QString ClassifTarefaKeyUp(int key, const QString& texto);

    // "Detalhe Tarefa": edits the extra fields of an analytic task through the installed editor (the
    // window's parameter-configuration dialog). Nothing happens for headings or without an editor.
    void DetalheTarefa();
    // Stores the items of the edited definitions as the task's extra fields (record put in edit).
    void GravarCamposExtras(const TnpqFormCfgParam& editor);
    // The dialog that edits the definitions; returns true on OK. Installed by the windows.
    using EditorCampos = std::function<bool(TnpqFormCfgParam& editor)>;
    static void setEditorCampos(EditorCampos editor);

    TnClassification& classificacao() { return m_classif; }

private:
    bool sintetica();

    TnClassification m_classif;
    nPlanoClassificado m_plano{m_classif};
};
