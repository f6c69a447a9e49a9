/*
 * Mirrors a message source in a tree widget. Both constructors share one setup, connect the
 * source's changed signal to Atualizar and call it once for entries already there. A list is
 * followed by position through m_mostrados, while a tree is rebuilt on each change.
 */
#include "TnFraMensagensUi.h"
#include "TnFraListaMensagem.h"
#include "nIcones.h"

#include <QApplication>
#include <QHash>
#include <QHeaderView>

TnFraMensagensUi::TnFraMensagensUi(TnFraListaMensagem* lista, QWidget* parent) : QTreeWidget(parent), m_lista(lista)
{
    configurar(lista ? lista->Coluna() : QStringLiteral("Mensagem"));
    setRootIsDecorated(false);
    if (lista)
        connect(lista, &TnFraListaMensagem::changed, this, &TnFraMensagensUi::Atualizar);
    Atualizar();
}

TnFraMensagensUi::TnFraMensagensUi(TnFraArvoreMensagem* arvore, QWidget* parent) : QTreeWidget(parent), m_arvore(arvore)
{
    configurar(QStringLiteral("Mensagem"));
    if (arvore)
        connect(arvore, &TnFraArvoreMensagem::changed, this, &TnFraMensagensUi::Atualizar);
    Atualizar();
}

void TnFraMensagensUi::configurar(const QString& coluna)
{
    setObjectName(QStringLiteral("nFraListaMensagem"));
    setColumnCount(1);
    setHeaderLabels({coluna});
    header()->setStretchLastSection(true);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setAlternatingRowColors(true);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
}

QIcon TnFraMensagensUi::IconeTipo(int tipo)
{
    switch (tipo) {
    case nTipoMsg::Erro: return nIconeFuncao(QStringLiteral("erro"));
    case nTipoMsg::Conclusao: return nIconeFuncao(QStringLiteral("concluido"));
    case nTipoMsg::Informacao: return nIconeFuncao(QStringLiteral("informacao"));
    // Kinds without a case of their own get the warning icon.
    default: return nIconeFuncao(QStringLiteral("aviso"));
    }
}

// With 5 rows shown and 8 entries in the list, only entries 5 to 7 are added; a count of 2 empties
// the pane and adds 0 and 1. When the source has been deleted, the guarded pointers are null and
// the rows stay.
void TnFraMensagensUi::Atualizar()
{
    if (m_lista) {
        const int n = m_lista->Count();
        if (n < m_mostrados) {
            clear();
            m_mostrados = 0;
        }
        for (int i = m_mostrados; i < n; ++i) {
            const nMensagem& m = m_lista->Item(i);
            auto* it = new QTreeWidgetItem(this, {m.texto});
            it->setIcon(0, IconeTipo(m.tipo));
            it->setData(0, Qt::UserRole, m.tipo);
            // Long texts are elided in the row, so the tooltip carries the whole text.
            it->setToolTip(0, m.texto);
        }
        m_mostrados = n;
    } else if (m_arvore) {
        // Trees may grow anywhere: rebuild (entries are few).
        clear();
        QHash<int, QTreeWidgetItem*> porId;
        for (const auto& [no, prof] : m_arvore->EmOrdem()) {
            // A parent must come before its children in EmOrdem, because a parent id not yet in
            // porId makes the entry a top-level one.
            QTreeWidgetItem* pai = porId.value(no->pai);
            auto* it = pai ? new QTreeWidgetItem(pai, {no->texto}) : new QTreeWidgetItem(this, {no->texto});
            it->setIcon(0, IconeTipo(no->tipo));
            it->setData(0, Qt::UserRole, no->tipo);
            it->setToolTip(0, no->texto);
            porId.insert(no->id, it);
        }
        expandAll();
        m_mostrados = m_arvore->Count();
    }
    if (topLevelItemCount() > 0)
        scrollToBottom();
}

QStringList TnFraMensagensUi::textos() const
{
    QStringList out;
    // A std::function lets the lambda call itself; depth 2 gives four leading spaces.
    std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* it, int prof) {
        out << QString(prof * 2, QLatin1Char(' ')) + it->text(0);
        for (int i = 0; i < it->childCount(); ++i)
            walk(it->child(i), prof + 1);
    };
    for (int i = 0; i < topLevelItemCount(); ++i)
        walk(topLevelItem(i), 0);
    return out;
}
