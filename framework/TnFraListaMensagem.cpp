/*
 * Keeps the message entries of a run, as a flat list or as a tree. Both containers append the
 * entry, advance a serial, record that serial when the entry is a completion one, and then emit
 * changed, so a listener finds everything up to date. Tree nodes share one list in which a node's
 * id is its index, and children are found by scanning for their parent's id.
 */
#include "TnFraListaMensagem.h"
#include "nExceptions.h"

#include <functional>

namespace {
const QString kConcluida = QStringLiteral("Operação concluída! Tempo decorrido: ");

bool isCompletion(int tipo, const QString& texto)
{
    return tipo == nTipoMsg::Conclusao && texto.startsWith(kConcluida);
}
} // namespace

QString nMsgOperacaoConcluida()
{
    return kConcluida;
}

void TnFraListaMensagem::Add(int tipo, const QString& texto)
{
    m_itens.append({tipo, texto});
    ++m_serial;
    if (isCompletion(tipo, texto))
        m_serialConclusao = m_serial;
    emit changed();
}

void TnFraListaMensagem::Clear()
{
    // The serials are left as they are, so an entry added after a clear still gets a higher number
    // than those before it.
    m_itens.clear();
    emit changed();
}

QStringList TnFraListaMensagem::Textos() const
{
    QStringList out;
    for (const auto& m : m_itens)
        out << m.texto;
    return out;
}

QStringList TnFraListaMensagem::Textos(int tipo) const
{
    QStringList out;
    for (const auto& m : m_itens)
        if (m.tipo == tipo)
            out << m.texto;
    return out;
}

int TnFraArvoreMensagem::Add(int tipo, const QString& texto, int pai)
{
    // The parent must already exist, so its id is lower than the child's and the tree can't hold a
    // cycle.
    if (pai < -1 || pai >= m_nos.size())
        throw EnError(QStringLiteral("Mensagem pai inexistente: %1").arg(pai));
    No n;
    n.id = int(m_nos.size());
    n.pai = pai;
    n.tipo = tipo;
    n.texto = texto;
    m_nos.append(n);
    ++m_serial;
    if (isCompletion(tipo, texto))
        m_serialConclusao = m_serial;
    emit changed();
    return n.id;
}

void TnFraArvoreMensagem::Clear()
{
    m_nos.clear();
    emit changed();
}

const TnFraArvoreMensagem::No& TnFraArvoreMensagem::Node(int id) const
{
    if (id < 0 || id >= m_nos.size())
        throw EnError(QStringLiteral("Mensagem inexistente: %1").arg(id));
    return m_nos[id];
}

QList<int> TnFraArvoreMensagem::Filhos(int pai) const
{
    QList<int> out;
    for (const No& n : m_nos)
        if (n.pai == pai)
            out << n.id;
    return out;
}

QList<QPair<const TnFraArvoreMensagem::No*, int>> TnFraArvoreMensagem::EmOrdem() const
{
    // The pointers refer to elements of m_nos and may dangle after the next Add or Clear.
    QList<QPair<const No*, int>> out;
    // Depth-first from the top level, children in insertion order.
    std::function<void(int, int)> walk = [&](int pai, int depth) {
        for (int id : Filhos(pai)) {
            out.append({&m_nos[id], depth});
            walk(id, depth + 1);
        }
    };
    walk(-1, 0);
    return out;
}
