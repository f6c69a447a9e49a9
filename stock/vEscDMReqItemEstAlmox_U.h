#pragma once
#include "TnDMClientDataSet.h"

// "Requisição Item Estoque": the materials taken by a requisition, in the material's own unit. When the
// material is tied to an office service, the item may charge a client for it: saving the item keeps one
// unbilled variable-service entry of the billing side in step with it (marked "CR" + its keys).
class TvEscDMReqItemEstAlmox : public TnDMClientDataSet {
    Q_OBJECT
public:
    explicit TvEscDMReqItemEstAlmox(QObject* parent = nullptr);
    // The registration\'s select (the consultation reads the same columns).
    static const char* const kSelect;
    QString ClassName() const override { return QStringLiteral("TvEscDMReqItemEstAlmox"); }
    QString ChavePrimaria() const override { return QStringLiteral("NUMEROREQEST;CODIGOMATLESCRIT;SEQREQITEM"); }
    nTipoObjeto PegarTipoObjeto() const override { return nTipoObjeto::Cadastro; }
    void DataModuleCreate() override;
    void ConfigurarCampo(const nSender& sender) override;
    void ConfigurarAutoValor(const nSender& sender) override;
    void ValidarDado() override;
    void LimparChaveConfig() override;
    void nClientDataSetBeforeDelete() override;

    // The four fields that describe the service charged for an item.
    static const QStringList& CamposServico();
    // Marker of an item's variable service: "CR" + requisition, material and sequence, four digits each.
    static QString Marcador(const QVariant& numero, const QVariant& material, const QVariant& seq);
    // "number/series" of the service invoice that already billed an entry of the marker; empty when none.
    static QString Faturamento(nDMConexao& con, const QString& marcador);
    // Deletes the unbilled entries of the marker (billed ones are never touched).
    static void ExcluirServicoNaoFaturado(nDMConexao& con, const QString& marcador);
    // Why a billed item cannot change, from Faturamento's "number/series".
    static QString MotivoFaturado(const QString& faturamento);

private:
    void sairMaterial();
    void sairEscritorio();
    void sairServico();
    void aplicarServicoDoMaterial(const TnField& saida, QVariant& ultimo, bool escritorioPadrao);
    void habilitarServico(bool on);
    QVariant servicoDoMaterial();
    QVariant precoServico(const QVariant& servico);
    void manterServicoVariavel(nUpdateKind kind, const QVariantList& chave);

    bool m_ajustando = false;   // the hooks themselves are setting the service fields
    QVariant m_ultMaterial, m_ultEscritorio, m_ultServico;
    QVariant m_servicoLembrado, m_valorLembrado, m_valorServicoLembrado;
};

// Field definitions shared by the registration and its consultation.
void vEscCamposReqItemEstAlmox(TnDMClientDataSet& dm);
