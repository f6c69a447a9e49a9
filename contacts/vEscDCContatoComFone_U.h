#pragma once
#include "TnDMConsulta.h"

// "Contatos" with their telephones: one row per telephone, so that a contact is found by its number.
// The open list follows what is posted: a contact just saved shows as one row without telephone (0 in
// DDD, FONE and RAMAL), which its first telephone then fills; further telephones add rows; a deleted
// telephone takes its row away.
class TvEscDCContatoComFone : public TnDMConsulta {
    Q_OBJECT
public:
    explicit TvEscDCContatoComFone(QObject* parent = nullptr);
    static const char* const kSelect;

    QString ChavePrimaria() const override { return QStringLiteral("CODIGOCONTATO;DDD;FONE;RAMAL"); }
    void DataModuleCreate() override;
    void SincroCopiarDados(TnClientDataSet& origem) override;
    void SincroInserirOuAlterar(TnClientDataSet& origem) override;
    void SincroExcluir(const QVariantList& chave) override;

private:
    void contatoGravado(TnClientDataSet& contato);
    void foneGravado(TnClientDataSet& fone);
};
