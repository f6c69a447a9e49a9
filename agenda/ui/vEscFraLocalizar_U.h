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

    // What the search asks for; empty texts and invalid dates ask nothing.
    struct Filtro {
        QString texto;    // in the title or the message: letters a-z compared without case, others as typed
        QString contato;  // standard edition
        QString pessoa;   // real-estate edition
        QString escrit;   // with the property: its office
        QString imovel;
        QDate de;         // bounds of the start's date
        QDate ate;
    };
    static bool Aceita(const vEscCompromisso& a, const Filtro& f);
    // Titles of the result columns of the edition.
    static QStringList TitulosColunas();

    QLineEdit* cxTextEdit1() const { return m_texto; }
    // The link controls of the edition (null when the column does not apply).
    QLineEdit* edtContato() const { return m_contato; }
    QLineEdit* edtPessoa() const { return m_pessoa; }
    QLineEdit* edtImovel() const { return m_imovel; }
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
    QLineEdit* m_contato = nullptr;
    QLineEdit* m_pessoa = nullptr;
    QLineEdit* m_escrit = nullptr;
    QLineEdit* m_imovel = nullptr;
    QLineEdit* m_de;
    QLineEdit* m_ate;
    QWidget* m_resultado;
    QTableWidget* m_grade;
    QPlainTextEdit* m_memo;
    std::vector<vEscCompromisso> m_resultados;
};
