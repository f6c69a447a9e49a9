#pragma once
#include <QList>
#include <QObject>
#include <QString>

// Kinds of message-pane entries (the window picks the icon by kind). Processes may use further kinds.
namespace nTipoMsg {
constexpr int Erro = 0;
constexpr int Conclusao = 1;
constexpr int Informacao = 4;
}

// Text of the completion entry: "Operação concluída! Tempo decorrido: " + elapsed time.
QString nMsgOperacaoConcluida();

struct nMensagem {
    int tipo = nTipoMsg::Informacao;
    QString texto;
};

// Message list of a process window ("Mensagem" column). Headless runs keep the same entries, which the
// command line prints. The window listens to `changed`.
class TnFraListaMensagem : public QObject {
    Q_OBJECT
public:
    explicit TnFraListaMensagem(QObject* parent = nullptr) : QObject(parent) {}

    void Add(int tipo, const QString& texto);
    void Clear();
    int Count() const { return int(m_itens.size()); }
    const nMensagem& Item(int i) const { return m_itens.at(i); }
    const QList<nMensagem>& Itens() const { return m_itens; }
    // Texts (or texts of one kind), in order.
    QStringList Textos() const;
    QStringList Textos(int tipo) const;

    // Caption of the list's column (the window's "Mensagem").
    QString Coluna() const { return m_coluna; }
    void setColuna(const QString& c) { m_coluna = c; }

    // Serial of the last completion entry added (0 none); grows with every entry ever added.
    long long serial() const { return m_serial; }
    long long serialConclusao() const { return m_serialConclusao; }

signals:
    void changed();

private:
    QList<nMensagem> m_itens;
    QString m_coluna = QStringLiteral("Mensagem");
    long long m_serial = 0;
    long long m_serialConclusao = 0;
};

// Message tree: entries with a parent (or none) and children, in insertion order.
class TnFraArvoreMensagem : public QObject {
    Q_OBJECT
public:
    struct No {
        int id = 0;
        int pai = -1;   // -1: top level
        int tipo = nTipoMsg::Informacao;
        QString texto;
    };

    explicit TnFraArvoreMensagem(QObject* parent = nullptr) : QObject(parent) {}

    // Adds an entry under `pai` (-1: top level); returns its id. Unknown parent: EnError.
    int Add(int tipo, const QString& texto, int pai = -1);
    void Clear();
    int Count() const { return int(m_nos.size()); }
    const No& Node(int id) const;
    QList<int> Filhos(int pai = -1) const;          // children ids in order
    // Pre-order walk: (node, depth) pairs, top-level entries at depth 0.
    QList<QPair<const No*, int>> EmOrdem() const;

    long long serial() const { return m_serial; }
    long long serialConclusao() const { return m_serialConclusao; }

signals:
    void changed();

private:
    QList<No> m_nos;   // id = index
    long long m_serial = 0;
    long long m_serialConclusao = 0;
};
