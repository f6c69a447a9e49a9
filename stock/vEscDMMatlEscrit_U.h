#pragma once
#include "TnDMClientDataSet.h"

#include <optional>

// "Materiais Escritório": the office's own materials, each kept in one unit, with its minimum and maximum
// stock and the office service billed when it is requisitioned for a client. Changing the unit of a
// material rescales the quantities already recorded, in the save's own transaction.
class TvEscDMMatlEscrit : public TnDMClientDataSet {
    Q_OBJECT
public:
    explicit TvEscDMMatlEscrit(QObject* parent = nullptr);
    // The registration\'s select (the consultation reads the same columns).
    static const char* const kSelect;
    QString ClassName() const override { return QStringLiteral("TvEscDMMatlEscrit"); }
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOMATLESCRIT"); }
    nTipoObjeto PegarTipoObjeto() const override { return nTipoObjeto::Cadastro; }
    void DataModuleCreate() override;
    void ValidarDado() override;
    void nClientDataSetBeforePost() override;

private:
    void reescalar(const QVariant& material, const nDecimal& conversao);

    // Conversion by which the quantities of the record being saved are divided (set by ValidarDado,
    // applied after the material's own row is written).
    std::optional<nDecimal> m_reescala;
};

// Field definitions shared by the registration and its consultation.
void vEscCamposMatlEscrit(TnDMClientDataSet& dm);
