#pragma once
#include <functional>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QWidget>

class QLineEdit;
class QToolButton;
class QLabel;
class QListWidget;
class QButtonGroup;

// Edit controls made of several widgets. Each shows its value as text (property "text") and tells
// when the user changed it (alterado).
class nCampoComposto : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText USER true)
public:
    explicit nCampoComposto(QWidget* parent = nullptr);
    virtual QString text() const = 0;
    virtual void setText(const QString& t) = 0;
    virtual void setReadOnly(bool on) { Q_UNUSED(on); }
signals:
    void alterado();
};

// Masked entry of dates and times, with a calendar for dates. Blank when nothing was typed.
class nDataEdit : public nCampoComposto {
    Q_OBJECT
public:
    enum Formato { Data, MesAno, DataHora, HoraMinuto, HoraMinutoSegundo };
    explicit nDataEdit(Formato formato, QWidget* parent = nullptr);
    QString text() const override;
    void setText(const QString& t) override;
    void setReadOnly(bool on) override;
    QLineEdit* edit() const { return m_edit; }
    Formato formato() const { return m_formato; }

private:
    void abrirCalendario();
    Formato m_formato;
    QLineEdit* m_edit;
    QToolButton* m_botao = nullptr;
};

// Code entry with a button that opens a consultation and a label with the looked-up description.
class nLookupEdit : public nCampoComposto {
    Q_OBJECT
public:
    explicit nLookupEdit(QWidget* parent = nullptr);
    QString text() const override;
    void setText(const QString& t) override;
    void setReadOnly(bool on) override;
    void setDescricao(const QString& d);
    QString descricao() const;
    QLineEdit* edit() const { return m_edit; }
    QToolButton* botao() const { return m_botao; }
signals:
    void buscar();

private:
    QLineEdit* m_edit;
    QToolButton* m_botao;
    QLabel* m_descr;
};

// File name with a browse button.
class nArquivoEdit : public nCampoComposto {
    Q_OBJECT
public:
    explicit nArquivoEdit(QWidget* parent = nullptr);
    QString text() const override;
    void setText(const QString& t) override;
    void setReadOnly(bool on) override;
    QLineEdit* edit() const { return m_edit; }

private:
    QLineEdit* m_edit;
};

// One value out of name=value pairs, as radio buttons. Text = the checked value.
class nRadioGroup : public nCampoComposto {
    Q_OBJECT
public:
    explicit nRadioGroup(const QList<QPair<QString, QString>>& opcoes, QWidget* parent = nullptr);
    QString text() const override;
    void setText(const QString& t) override;

private:
    QList<QPair<QString, QString>> m_opcoes;
    QButtonGroup* m_grupo;
};

// Several values out of name=value pairs, as a check list. Text = the ticked values joined by ";".
class QListWidgetItem;

class nCheckList : public nCampoComposto {
    Q_OBJECT
public:
    explicit nCheckList(const QList<QPair<QString, QString>>& opcoes, QWidget* parent = nullptr);
    QString text() const override;
    void setText(const QString& t) override;
    void setReadOnly(bool on) override;
    void marcarTodos(bool on);
    // New items (the ticked values that are still listed stay ticked).
    void setOpcoes(const QList<QPair<QString, QString>>& opcoes);
    // Rows shown at once (0: as many as there are, from 2 to 8).
    void setLinhasVisiveis(int linhas);
    void setAlturaExtra(int pixels);
    // Grows with the space the window gives it (at least the rows above).
    void setExpansivel(bool on);
    QListWidget* lista() const { return m_lista; }

private:
    int alturaLinha() const;
    void ajustarAltura();
    void marcar(const std::function<bool(QListWidgetItem*)>& marcado);
    QListWidget* m_lista;
    int m_linhas = 0;
    int m_extra = 0;
    bool m_expansivel = false;
    bool m_carregando = false;
};

// Enter moves to the next control as Tab does (installed on line edits, combos and check boxes; memos
// keep Enter for new lines). A line edit hands its text over first.
class nEnterComoTab : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
};
