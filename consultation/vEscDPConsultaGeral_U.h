#pragma once
#include "TnDMPowerParam.h"

#include <QPointer>

// "Consulta Geral": one window for everything the office knows about a client company. Its side bar shows
// either the company page ("&Geral") or the administrative and financial pages ("&Adm / Fin"), each page
// the window of its own module embedded as a tab and set to the company typed on the company page.
class TvEscDPConsultaGeral : public TnDMPowerParamTab {
    Q_OBJECT
public:
    explicit TvEscDPConsultaGeral(QObject* parent = nullptr);
    QString ClassName() const override { return QStringLiteral("TvEscDPConsultaGeral"); }
    void GerarPrincAction(TnActionList& actions, const nModulos& modulos) override;
    void DataModuleCreate() override;
    void DepoisConfigurar(nIForm* form) override;
    void Executar() override;

    // "&Geral": the company page alone.
    void MostrarGeral();
    // "&Adm / Fin": billing, receivables, costs and contact history, set to the company of the company page.
    void MostrarAdmFin();

    // The pages' modules (null while their tabs are not shown).
    TnDMPowerParam* FGeral() const { return m_geral.data(); }
    TnDMPowerParam* FFaturamento() const { return m_faturamento.data(); }
    TnDMPowerParam* FFinanceiro() const { return m_financeiro.data(); }
    TnDMPowerParam* FCustos() const { return m_custos.data(); }
    TnDMPowerParam* FHistCont() const { return m_histCont.data(); }

    // The page classes of "&Adm / Fin", in tab order.
    static QStringList PaginasAdmFin();

private:
    TnDMPowerParam* embutir(const QString& classe);
    void liberar();
    QPointer<TnDMPowerParam> m_geral, m_faturamento, m_financeiro, m_custos, m_histCont;
};
