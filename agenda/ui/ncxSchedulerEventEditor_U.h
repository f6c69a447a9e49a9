#pragma once
#include "vEscAgendaComum.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class TvEscDMAgendaUsuario;

// The appointment editor: title, place, start and finish, whole days, message, the destination user or
// a list of users (a group booking), the contact, "Co&ncluir" and the recurrence of a series. Saving
// goes through the agenda registration (rights, conflict check, group copies). The main window's
// agenda timer is off while it is shown.
class TncxSchedulerEventEditor : public QDialog {
    Q_OBJECT
public:
    // `a` null: a new appointment.
    TncxSchedulerEventEditor(TvEscDMAgendaUsuario* agenda, const vEscCompromisso* a, QWidget* parent = nullptr);
    ~TncxSchedulerEventEditor() override;

    void setHorario(const QDateTime& inicio, const QDateTime& fim);
    // The appointment as saved (its stored row, or the changed occurrence).
    const vEscCompromisso& gravado() const { return m_gravado; }

    // The user text split into the destination and the rest that is booked after the post:
    // "5;7;9" -> ("5", "7;9"), "3..7" -> ("3", "4..7"), "4" -> ("4", "").
    static QPair<QString, QString> DividirUsuarios(const QString& texto);
    // The recurrence rule of the controls (empty: not recurring).
    QString regraRecorrencia() const;

    QLineEdit* edtTitulo() const { return m_titulo; }
    QLineEdit* edtUsuario() const { return m_usuario; }
    QLabel* lblNomeUsuario() const { return m_nomeUsuario; }
    // The link controls of the edition (null when the column does not apply): the contact, or under the
    // real-estate edition the person's type and code and the property.
    QLineEdit* edtContato() const { return m_contato; }
    QLabel* lblNomeContato() const { return m_nomeContato; }
    QComboBox* cbTipoPessoa() const { return m_tipoPessoa; }
    QLineEdit* edtPessoa() const { return m_pessoa; }
    QLineEdit* edtImovel() const { return m_imovel; }
    QCheckBox* cxCheckBoxConcluida() const { return m_concluida; }
    QPushButton* btnRecorrencia() const { return m_btnRecorrencia; }
    QComboBox* cbFrequencia() const { return m_frequencia; }
    QDateTimeEdit* dtInicio() const { return m_inicio; }
    QDateTimeEdit* dtFim() const { return m_fim; }
    QPushButton* btnOk() const { return m_ok; }

    // Validation and saving (the OK button); false keeps the dialog open.
    bool IsValid();
    void accept() override;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void ControlChange();
    void ControlExit();
    void UpdateEventValuesFromControls(TnClientDataSet& ds, const QString& destino);
    void lerRegra(const QString& regra);

    TvEscDMAgendaUsuario* m_agenda;
    bool m_novo;
    vEscCompromisso m_a;
    vEscCompromisso m_gravado;
    QLineEdit* m_titulo;
    QLineEdit* m_local;
    QDateTimeEdit* m_inicio;
    QDateTimeEdit* m_fim;
    QCheckBox* m_diaInteiro;
    QCheckBox* m_concluida;
    QLineEdit* m_usuario;
    QLabel* m_nomeUsuario;
    QLineEdit* m_contato = nullptr;
    QLabel* m_nomeContato = nullptr;
    QComboBox* m_tipoPessoa = nullptr;
    QLineEdit* m_pessoa = nullptr;
    QLineEdit* m_escrit = nullptr;
    QLineEdit* m_imovel = nullptr;
    std::unique_ptr<vEscNomesContatos> m_contatos;
    QPlainTextEdit* m_mensagem;
    QPushButton* m_btnRecorrencia;
    QWidget* m_painelRecorrencia;
    QComboBox* m_frequencia;
    QSpinBox* m_intervalo;
    QCheckBox* m_temFim;
    QDateEdit* m_ate;
    QList<QCheckBox*> m_diasSemana;
    QPushButton* m_ok;
    bool m_timerParado = false;
};
