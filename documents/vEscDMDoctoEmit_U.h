#pragma once
#include "TnDMClientDataSet.h"

#include <QDate>
#include <optional>

// Issued documents per branch, with their expiry. While a new one is inserted the window offers to
// create at once the request for its renewal (three fields kept in memory only); the request is
// written in the document's own save transaction.
class TvEscDMDoctoEmit : public TnDMClientDataSet {
    Q_OBJECT
public:
    explicit TvEscDMDoctoEmit(QObject* parent = nullptr);
    QString PegarVerificaSelecao() const override
    {
        return QStringLiteral("DataEmissaoDocto_MAIORIGUAL;DataEmissaoDocto_MENORIGUAL");
    }
    void DataModuleCreate() override;
    void ConfigurarCampo(const nSender& sender) override;
    void ConfigurarAutoValor(const nSender& sender) override;
    void ValidarDado() override;
    void nClientDataSetAfterPost() override;
    void nClientDataSetAfterCancel() override;

private:
    struct Renovacao {
        QDate data;
        QString solicitado;
    };
    void proporSolicitacao();
    void proporVencimento();
    void proporNovaSolicitacao();
    void mostrarRenovacao(bool on);
    void habilitarRenovacao();
    void gerarRenovacao();
    QVariant valorTipo(const QString& coluna);

    std::optional<Renovacao> m_renovacao;   // the request to write with the document being saved
    QDate m_renovacaoExistente;             // a request of that date existed already: not created
    QVariant m_vencimentoProposto;          // the last proposals, replaced while not typed over
    QVariant m_novaSolicProposta;
};
