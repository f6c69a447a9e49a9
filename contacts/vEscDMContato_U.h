#pragma once
#include "TnDMClientDataSet.h"

class TvEscDMContatoFone;

// "Contatos": the people the office talks to at its clients, with optional links to a company, one of
// its establishments or partners, a financial client or a person, their e-mail, messaging and voice
// addresses, and their telephones (a detail grid of the window). The messaging and voice addresses are
// typed, and required, only while their kind is not "Nenhum"; choosing "Nenhum" clears them.
class TvEscDMContato : public TnDMClientDataSet {
    Q_OBJECT
public:
    explicit TvEscDMContato(QObject* parent = nullptr);
    static const char* const kSelect;

    void DataModuleCreate() override;
    void DepoisConfigurar(nIForm* form) override;
    void ConfigurarCampo(const nSender& sender) override;
    void ConfigurarAutoRequerido(const nSender& sender) override;
    void ConfigurarAutoValor(const nSender& sender) override;
    // Picking a row of the list of contacts with telephones also selects that telephone in the grid.
    QStringList CamposConsulta() const override;
    void DepoisConsultar(const QVariantMap& valores) override;

    TvEscDMContatoFone& fones() const;

private:
    bool temTipo(const char* campo) const;
};
