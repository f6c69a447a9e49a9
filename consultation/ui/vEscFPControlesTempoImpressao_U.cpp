/*
 * Shows the module's objects as a tree of categories and writes each choice straight into the
 * module's list in memory. Each leaf stores the index of its object in that list, and both the
 * combo boxes and itemObjeto get back to the object through this index. The tree is therefore
 * valid only for the list it was built from and has to be rebuilt when the module reads its
 * objects again.
 */
#include "vEscFPControlesTempoImpressao_U.h"
#include "vEscDPControlesTempoImpressao_U.h"

#include <QComboBox>
#include <QHash>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int kColObjeto = 0, kColAtividade = 1, kColTipoForm = 2;
constexpr int kPapelIndice = Qt::UserRole + 1;   // index of the object in the module's list

// A list of "code - description" lines with an empty first entry (none); the code is the item's data.
QComboBox* lista(QWidget* pai, const QStringList& linhas, int atual)
{
    // The number before the first space becomes the data, so "2 - Atendimento" carries 2. The
    // empty entry carries -1. A current code that is not in the list makes findData return -1,
    // which max turns into index 0, the empty entry.
    auto* c = new QComboBox(pai);
    c->addItem(QString(), -1);
    for (const QString& l : linhas)
        c->addItem(l, l.section(QLatin1Char(' '), 0, 0).toInt());
    c->setCurrentIndex(std::max(0, c->findData(atual)));
    return c;
}

} // namespace

// Bases are initialised before members, so the base already has its owning pointer when dm lets go
// of the module. m_controle only borrows it.
TvEscFPControlesTempoImpressao::TvEscFPControlesTempoImpressao(nDMPtr<TvEscDPControlesTempoImpressao> dm,
                                                               QWidget* parent)
    : TnFrmPowerParam(nDMPtr<TnDMPowerParam>(dm.get()), parent), m_controle(dm.release())
{
}

// The tree stays empty here and is filled by Exibir. The rebuild after the execute action is
// queued, so it runs from the event loop once the handlers connected directly to that action have
// returned.
void TvEscFPControlesTempoImpressao::Montar()
{
    TnFrmPowerParam::Montar();
    m_arvore = new QTreeWidget(this);
    m_arvore->setObjectName(QStringLiteral("arvAtribuicoes"));
    m_arvore->setHeaderLabels({QStringLiteral("Objeto"), QStringLiteral("Atividade"), QStringLiteral("Tipo Formulário")});
    m_arvore->header()->setStretchLastSection(true);
    corpo()->addWidget(m_arvore, 1);
    // After a save the module reads the values again: so does the tree.
    connect(acaoExecutar(), &QAction::triggered, this, [this] { MontarArvore(); }, Qt::QueuedConnection);
}

void TvEscFPControlesTempoImpressao::Exibir()
{
    TnFrmPowerParam::Exibir();
    // A tree that already has items is kept, along with the choices made in it.
    if (m_arvore && m_arvore->topLevelItemCount() == 0)
        MontarArvore();
}

void TvEscFPControlesTempoImpressao::MontarArvore()
{
    if (!m_arvore)
        return;
    m_arvore->clear();
    QStringList atividades, tipos;
    Proteger([&] {
        atividades = m_controle->ListaAtividades();
        tipos = m_controle->ListaTiposFormulario();
    });
    QHash<QString, QTreeWidgetItem*> ramos;   // category path -> its node
    // Finds or creates the branch for a category and returns its last node. For "A\B" it looks up
    // "\A" and then "\A\B"; using the whole path as key keeps equal names under different parents
    // apart. An empty category returns null, and the object then goes to the top level.
    const auto ramo = [&](const QString& categoria) {
        QTreeWidgetItem* pai = nullptr;
        QString caminho;
        for (const QString& parte : categoria.split(QLatin1Char('\\'), Qt::SkipEmptyParts)) {
            caminho += QLatin1Char('\\') + parte;
            // A reference into the hash: a new path starts as null and the node created below is
            // stored through it.
            QTreeWidgetItem*& no = ramos[caminho];
            if (!no) {
                no = pai ? new QTreeWidgetItem(pai) : new QTreeWidgetItem(m_arvore);
                no->setText(kColObjeto, parte);
                QFont f = no->font(kColObjeto);
                f.setBold(true);
                no->setFont(kColObjeto, f);
            }
            pai = no;
        }
        return pai;
    };
    auto& objetos = m_controle->Objetos();
    for (int i = 0; i < int(objetos.size()); ++i) {
        const auto& o = objetos[size_t(i)];
        QTreeWidgetItem* pai = ramo(o.categoria);
        auto* item = pai ? new QTreeWidgetItem(pai) : new QTreeWidgetItem(m_arvore);
        item->setText(kColObjeto, o.caption.isEmpty() ? o.nome : QString(o.caption).remove(QLatin1Char('&')));
        item->setToolTip(kColObjeto, o.nome);
        item->setData(kColObjeto, kPapelIndice, i);
        // The current value is selected before the signal is connected, so building the tree
        // writes nothing back.
        QComboBox* a = lista(m_arvore, atividades, o.atividade);
        a->setObjectName(QStringLiteral("cbxAtividade"));
        m_arvore->setItemWidget(item, kColAtividade, a);
        // The handler captures the index and asks for the list again on each change, because a
        // reference to o could dangle once the list is refilled. The empty entry stores -1.
        connect(a, &QComboBox::currentIndexChanged, this, [this, a, i] {
            m_controle->Objetos()[size_t(i)].atividade = a->currentData().toInt();
        });
        if (o.editor == TvEscDPControlesTempoImpressao::EditorAtividadeFormulario) {
            QComboBox* t = lista(m_arvore, tipos, o.tipoForm);
            t->setObjectName(QStringLiteral("cbxTipoFormulario"));
            m_arvore->setItemWidget(item, kColTipoForm, t);
            connect(t, &QComboBox::currentIndexChanged, this, [this, t, i] {
                m_controle->Objetos()[size_t(i)].tipoForm = t->currentData().toInt();
            });
        }
    }
    m_arvore->resizeColumnToContents(kColObjeto);
}

QTreeWidgetItem* TvEscFPControlesTempoImpressao::itemObjeto(int modulo, long long codigo) const
{
    if (!m_arvore)
        return nullptr;
    const auto& objetos = m_controle->Objetos();
    for (QTreeWidgetItemIterator it(m_arvore); *it; ++it) {
        const QVariant v = (*it)->data(kColObjeto, kPapelIndice);
        // Branch nodes carry no index and are skipped.
        if (!v.isValid())
            continue;
        const auto& o = objetos[size_t(v.toInt())];
        if (o.modulo == modulo && o.codigo == codigo)
            return *it;
    }
    return nullptr;
}
