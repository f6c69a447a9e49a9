#pragma once
#include <QPixmap>
#include <QStringList>
#include <QWidget>

// The framework's splash window: a background picture, the list of the suite's modules and a line
// telling what the start-up is doing.
class TnFrmSplashSelvane : public QWidget {
    Q_OBJECT
public:
    explicit TnFrmSplashSelvane(QWidget* parent = nullptr);

    // Module captions shown on the splash: one text split at ";".
    virtual QString GetListaSplashItens() const { return {}; }
    QStringList itens() const;

    void setFundo(const QPixmap& fundo);
    const QPixmap& fundo() const { return m_fundo; }
    void setTitulo(const QString& t);
    const QString& titulo() const { return m_titulo; }

    // The current start-up step ("Conectando ao banco de dados...").
    void Mensagem(const QString& texto);
    const QString& mensagem() const { return m_mensagem; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QPixmap m_fundo;
    QString m_titulo;
    QString m_mensagem;
};
