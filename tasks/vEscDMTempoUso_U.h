#pragma once
#include "TnDMClientDataSet.h"

#include <functional>

// Time usage per day, user, client company and activity, in seconds shown as HH:MM:SS. Rows are
// measured by the print and time control (origin 1) or typed here (origin 2); a measured row changed
// here becomes origin 4 and keeps receiving the measurement.
class TvEscDMTempoUso : public TnDMClientDataSet {
    Q_OBJECT
public:
    explicit TvEscDMTempoUso(QObject* parent = nullptr);
    QString ClassName() const override { return QStringLiteral("TvEscDMTempoUso"); }
    QString ChavePrimaria() const override
    {
        return QStringLiteral("DATAUSO;CODIGOUSUARIO;CODIGOEMPRESA;CODIGOATIVIDADE;ORIGEMDADO");
    }
    QString PegarVerificaSelecao() const override;
    // The selection parameters the registration filters by (the hours check narrows it to a user).
    void setVerificaSelecao(const QString& parametros) { m_verificaSelecao = parametros; }

    void DataModuleCreate() override;
    void DepoisConfigurar(nIForm* form) override;
    void nClientDataSetAfterInsert() override;
    void nClientDataSetBeforeDelete() override;
    void ConfigurarAutoValor(const nSender& sender) override;
    void ValidarDado() override;

    // The window's "Total Horas" button: opens the hours check as a child of the main window. The
    // windows install it; without one the button is not offered.
    using AbrirTotalHoras = std::function<void()>;
    static void setAbrirTotalHoras(AbrirTotalHoras abrir);

private:
    // Refuses work on a row of another user unless the current user holds the right.
    void checarOutroUsuario(const QVariant& usuario) const;
    QString m_verificaSelecao;
};

// Field definitions shared by the registration and its consultation.
void vEscConfigurarCamposTempoUso(TnDMClientDataSet& dm);
