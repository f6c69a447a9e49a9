#pragma once
#include "TnDMClientDataSet.h"

#include <QPointer>
#include <memory>

// "Configurações do Organizacional": per client company, the profit margin the office wants and the
// company's complexity factor. Its window's second page holds the metering configurations.
class TvEscDMCfgEmpresaZiv : public TnDMClientDataSet {
    Q_OBJECT
public:
    explicit TvEscDMCfgEmpresaZiv(QObject* parent = nullptr);
    ~TvEscDMCfgEmpresaZiv() override;
    QString ClassName() const override { return QStringLiteral("TvEscDMCfgEmpresaZiv"); }
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOEMPRESA"); }
    void DataModuleCreate() override;
    void DepoisConfigurar(nIForm* form) override;
    void nClientDataSetAfterOpen() override;

    // Caption of the second page and the metering configurations it shows (made with the window): the
    // registration's own window embedded in that page when the window has pages.
    static QString CaptionPaginaApontamentos() { return QStringLiteral("Configuração Apontamentos (&2)"); }
    TnDMClientDataSet* paginaApontamentos() const
    {
        return m_apontamentosEmbutido ? m_apontamentosEmbutido.data() : m_apontamentos.get();
    }
    // Whether the company column is shown (a current module is reported).
    bool empresaVisivel() const { return m_empresaVisivel; }

private:
    nDMPtr<TnDMClientDataSet> m_apontamentos;              // a window without pages: kept here
    QPointer<TnDMClientDataSet> m_apontamentosEmbutido;    // owned by its window on the page
    bool m_empresaVisivel = true;
};

// Field definitions shared by the registration and its consultation.
void vEscCamposCfgEmpresaZiv(TnDMClientDataSet& dm);
// Menu entries of the pair: this module's and the other module's.
void vEscMenusCfgEmpresaZiv(nDefAdic& def, bool registro);
