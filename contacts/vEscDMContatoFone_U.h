#pragma once
#include "TnDMClientDataSet.h"

// "Contatos Fone": the telephones of a contact (area code, number, extension), edited as a grid inside
// the contact's window. What is posted or deleted here reaches the open lists of contacts with
// telephones at once.
class TvEscDMContatoFone : public TnDMClientDataSet {
    Q_OBJECT
public:
    explicit TvEscDMContatoFone(QObject* parent = nullptr);
    static const char* const kSelect;

    void DataModuleCreate() override;
    void ConfigurarAutoValor(const nSender& sender) override;
    void nClientDataSetAfterPost() override;
    void nClientDataSetBeforeDelete() override;
    void nClientDataSetAfterDelete() override;

private:
    QVariantList FChaveDelete;   // key of the telephone being deleted
};
