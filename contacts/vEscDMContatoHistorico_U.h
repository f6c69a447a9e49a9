#pragma once
#include "TnDMClientDataSet.h"

#include <QDate>

// "Históricos Contatos": each conversation a user of the office held with a contact (when, how long, by
// which form, of which type, what was said). A new conversation of a type marked "Gerar Apontamento",
// with a contact of a client company, opens the variable cost entry for that company and day, modal,
// for the user to complete; closing it unsaved drops only the entry. The list may be filtered to the
// conversations of one day, at any hour.
class TvEscDMContatoHistorico : public TnDMClientDataSet {
    Q_OBJECT
public:
    explicit TvEscDMContatoHistorico(QObject* parent = nullptr);
    static const char* const kSelect;

    void DataModuleCreate() override;
    void DepoisConfigurar(nIForm* form) override;
    void LimparChaveConfig() override;
    void nClientDataSetBeforePost() override;
    void nClientDataSetAfterInsert() override;
    void nClientDataSetAfterPost() override;

    // The day filter: the conversations whose DATAHORACONTATO falls on that day (text as typed,
    // dd/mm/yyyy; a text that is no date, or empty, shows every conversation).
    void FiltrarDataContato(const QString& texto);
    QDate dataContatoFiltro() const { return FDataContatoFiltro; }

    // Whether the last post asked for a cost entry, and for which company (tests and callers).
    bool gerarApontamento() const { return FGerarApont == QLatin1String("1"); }
    QVariant codigoEmpresa() const { return FCodigoEmpresa; }

private:
    void abrirApontamentoCusto(const QDate& data);

    QString FGerarApont;          // CONTATOTIPO.GERARAPONTCUSTO of the type in FChaveConfig
    QString FChaveEmpresa;        // contact whose CONTATO.CODIGOEMPRESA is in FCodigoEmpresa
    QVariant FCodigoEmpresa;
    nDataSetState FDataSetState = nDataSetState::Browse;   // captured before the post
    QDate FDataContatoFiltro;     // null: no filter
};

// Field definitions shared with the consultation (every column but the duration and the detail).
void vEscCamposContatoHistorico(TnDMClientDataSet& dm);
