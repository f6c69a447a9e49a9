#pragma once
#include "TnClassification.h"
#include "TnDMClientDataSet.h"
#include "nPlanoClassificado.h"

// Office cost items: a plan of headings (synthetic) and analytic items by classification, shaped by
// the cost mask of the system options; an analytic item may belong to a department, carries a
// default value and may be fed by an account of a company's chart of accounts.
class TvEscDMCustoEscrit : public TnDMClientDataSet {
    Q_OBJECT
public:
    explicit TvEscDMCustoEscrit(QObject* parent = nullptr);

    QString ClassName() const override { return QStringLiteral("TvEscDMCustoEscrit"); }
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOCUSTOESCRIT"); }
    void DataModuleCreate() override;
    void DepoisConfigurar(nIForm* form) override;
    void ConfigurarCampo(const nSender& sender) override;
    void ConfigurarAutoValor(const nSender& sender) override;
    void nClientDataSetAfterOpen() override;
    void nClientDataSetAfterClose() override;
    void nClientDataSetBeforePost() override;
    void nClientDataSetAfterPost() override;
    void nClientDataSetBeforeDelete() override;
    void nClientDataSetAfterDelete() override;
    void nClientDataSetAfterRefresh() override;

    // The cost mask (OPCAOSISTEMA.MASCCLASSIFCUSTOESCRIT); EnError when none is configured.
    QString mascara();
    // Key-up handler of the classification editor: the editor's new text for the key (virtual key code).
    QString ClassifCustoKeyUp(int key, const QString& texto);

    TnClassification& classificacao() { return m_classif; }

private:
    bool sintetico();

    TnClassification m_classif;
    nPlanoClassificado m_plano{m_classif};
};

// The two kinds of cost item, as stored in TIPOCUSTOESCRIT.
constexpr int vEscCustoSintetico = 1;
constexpr int vEscCustoAnalitico = 2;
