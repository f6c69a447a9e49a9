#pragma once
#include "vEscAgendaComum.h"

#include <QDate>
#include <QFrame>
#include <vector>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class TvEscFMAgendaUsuario;

// The agenda's search: a text looked for in the title and the message, a contact and start-date bounds,
// over the appointments the scheduler shows; the matches are listed (title, start, finish, contact and
// its name) with the message below, and a double click (or Ctrl+Enter) goes to the appointment.
class TvEscFraLocalizar : public QFrame {
    Q_OBJECT
public:
    explicit TvEscFraLocalizar(TvEscFMAgendaUsuario* janela);

    void focar();
    // "&Localizar agora": fills and shows the result list.
    void Localizar();
    // "&Fechar Consulta": empties and hides the result list; the search stays.
    void FecharConsulta();
    // Goes to the result row's appointment and hides the list.
    void IrParaResultado(int linha);

    // Whether an appointment passes the search: text (letters a-z compared without case, others as
    // typed), contact code, and the start's date between the bounds (invalid: no bound).
    static bool Aceita(const vEscCompromisso& a, const QString& texto, const QString& contato, const QDate& de, const QDate& ate);
    static QStringList TitulosColunas();

    QLineEdit* cxTextEdit1() const { return m_texto; }
    QLineEdit* edtContato() const { return m_contato; }
    QLineEdit* edtDataInicial() const { return m_de; }
    QLineEdit* edtDataFinal() const { return m_ate; }
    QTableWidget* grade() const { return m_grade; }
    QWidget* listaResultado() const { return m_resultado; }
    const std::vector<vEscCompromisso>& resultados() const { return m_resultados; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    TvEscFMAgendaUsuario* m_janela;
    QLineEdit* m_texto;
    QLineEdit* m_contato;
    QLineEdit* m_de;
    QLineEdit* m_ate;
    QWidget* m_resultado;
    QTableWidget* m_grade;
    QPlainTextEdit* m_memo;
    std::vector<vEscCompromisso> m_resultados;
};
