#pragma once
#include "TnDMClientDataSet.h"

class TvEscDMItemNEEscrit;

// "Notas Entrada Escritório": the invoices of material bought by the office, with their items as a
// detail grid. After a new note is saved in its window the accounts payable opens filled with it.
class TvEscDMNotaEntrEscrit : public TnDMClientDataSet {
    Q_OBJECT
public:
    explicit TvEscDMNotaEntrEscrit(QObject* parent = nullptr);
    // The registration\'s select (the consultation reads the same columns).
    static const char* const kSelect;
    QString ClassName() const override { return QStringLiteral("TvEscDMNotaEntrEscrit"); }
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOPESSOA;NUMERONE;SERIENE"); }
    QString PegarVerificaSelecao() const override;
    nTipoObjeto PegarTipoObjeto() const override { return nTipoObjeto::Cadastro; }
    void DataModuleCreate() override;
    void AntesConfigurar(nIForm* form) override;
    void DepoisConfigurar(nIForm* form) override;
    void ValidarDado() override;
    void nClientDataSetBeforePost() override;
    void nClientDataSetAfterPost() override;
    void nClientDataSetAfterInsert() override;
    void nClientDataSetAfterScroll() override;

    // The items of the current note (created with the window, or on demand headless).
    TvEscDMItemNEEscrit& itens();

    // Before the window opens: the suite's financial data must be in their current structure; asks to
    // run the conversion and stops (EnError) when it is declined or did not complete.
    void ChecarConversaoFinanceiro();
    // Fills an accounts-payable registration (TnDMPagCab) with a new record for the current note.
    void PreencherContaPagar(TnDMClientDataSet& pagar);
    // The financial person of a supplier, found or inserted by the suite's financial functions.
    int PessoaFinanceiraFornecedor(const QVariant& codigoPessoa);

private:
    bool m_inserindo = false;
};

// Field definitions shared by the registration and its consultation.
void vEscCamposNotaEntrEscrit(TnDMClientDataSet& dm);
