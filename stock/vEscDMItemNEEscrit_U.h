#pragma once
#include "TnDMClientDataSet.h"

class nIControl;

// "Item Nota Entrada Escritório": the materials of an entry note, in the unit the note states, with the
// quantity converted into the material's own unit. A detail grid of the note's window, with the total of
// the note's items below it.
class TvEscDMItemNEEscrit : public TnDMClientDataSet {
    Q_OBJECT
public:
    explicit TvEscDMItemNEEscrit(QObject* parent = nullptr);
    // The registration\'s select (the consultation reads the same columns).
    static const char* const kSelect;
    QString ClassName() const override { return QStringLiteral("TvEscDMItemNEEscrit"); }
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOPESSOA;NUMERONE;SERIENE;CODIGOMATLESCRIT"); }
    nTipoObjeto PegarTipoObjeto() const override { return nTipoObjeto::Cadastro; }
    void DataModuleCreate() override;
    void DepoisConfigurar(nIForm* form) override;
    void ConfigurarAutoValor(const nSender& sender) override;
    void nClientDataSetAfterPost() override;
    void nClientDataSetAfterDelete() override;

    // Shows "Total Itens" below the grid of `form` (the note's window when the items are its detail).
    void CriarTotalItens(nIForm* form);
    // Sum of TOTALMATL over the items the dataset shows (the current note's when it is a detail),
    // walked without screen updates and back on the item it started from; shown in "Total Itens".
    nDecimal CalcularTotalItens();
    // Empties "Total Itens" (while a new note is being typed).
    void LimparTotalItens();
    nDecimal totalItens() const { return m_total; }

    static constexpr const char* kFormatoTotal = "#,###,##0.00";

private:
    void calcularTotalMaterial();

    nIControl* m_display = nullptr;
    nDecimal m_total;
};

// Field definitions shared by the registration and its consultation.
void vEscCamposItemNEEscrit(TnDMClientDataSet& dm);
