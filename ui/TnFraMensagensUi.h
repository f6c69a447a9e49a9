#pragma once
#include <QPointer>
#include <QTreeWidget>

class TnFraListaMensagem;
class TnFraArvoreMensagem;

// The message pane of a process window: shows a message list or a message tree as it grows, each
// entry with the icon of its kind (error, completion, information, warning).
class TnFraMensagensUi : public QTreeWidget {
    Q_OBJECT
public:
    explicit TnFraMensagensUi(TnFraListaMensagem* lista, QWidget* parent = nullptr);
    explicit TnFraMensagensUi(TnFraArvoreMensagem* arvore, QWidget* parent = nullptr);

    // Re-reads the entries (new ones are appended; a cleared source empties the pane).
    void Atualizar();
    static QIcon IconeTipo(int tipo);
    QStringList textos() const;   // every entry in order, tree entries indented by depth

private:
    void configurar(const QString& coluna);
    QPointer<TnFraListaMensagem> m_lista;
    QPointer<TnFraArvoreMensagem> m_arvore;
    int m_mostrados = 0;
};
