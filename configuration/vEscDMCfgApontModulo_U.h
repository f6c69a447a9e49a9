#pragma once
#include "TnDMClientDataSet.h"

#include <QSet>

// "Configuração Apontamentos": what the module-usage calculation counts for each client company and how
// (the kinds of record, the accounting options, the payroll filters, the split by establishment). Its
// window shows the per-module date rules and the per-kind office services as detail pages.
class TvEscDMCfgApontModulo : public TnDMClientDataSet {
    Q_OBJECT
public:
    explicit TvEscDMCfgApontModulo(QObject* parent = nullptr);
    QString ClassName() const override { return QStringLiteral("TvEscDMCfgApontModulo"); }
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOCFGAPONT"); }
    nTipoObjeto PegarTipoObjeto() const override { return nTipoObjeto::Cadastro; }

    void DataModuleCreate() override;
    void AntesConfigurar(nIForm* form) override;
    void DepoisConfigurar(nIForm* form) override;
    void ValidarDado() override;

    // Ticks a kind of record as a click in the check list does: ticking one member of an exclusive pair
    // unticks the other.
    void MarcarSubdivisao(int codigo, bool marcado);

private:
    void regraExclusivos(const QSet<QString>& antes, TnField& f);
    bool m_aplicandoRegra = false;
};

// Exclusive pairs of kinds of record, in the order the click rule handles them.
inline constexpr int vEscParesExclusivos[3][2] = {{45, 46}, {60, 61}, {120, 121}};

// Suite module code of the other module whose menu also lists the metering configuration (the company
// manager).
constexpr int vEscModuloOutroCfgApont = 1;

// Menu entries of the six metering registrations: this module's under "10 Configurações" and the other
// module's under "10 Configurações\40 Organizacional" (index 20, no menu item, no right).
void vEscMenusCfgApont(nDefAdic& def, const QString& caption, int index, bool criarMenu, bool controlaDireito);

// Field definitions shared by the registration and its consultation.
void vEscCamposCfgApontModulo(TnDMClientDataSet& dm);
