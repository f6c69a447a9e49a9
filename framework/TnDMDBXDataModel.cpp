/*
 * Keeps the after-print handlers and the two list providers in one shared instance. Print jobs are
 * passed to the handlers in the order they were installed.
 */
#include "TnDMDBXDataModel.h"

TnDMDBXDataModel& TnDMDBXDataModel::instance()
{
    static TnDMDBXDataModel m;
    return m;
}

int TnDMDBXDataModel::AddAfterPrint(AfterPrintHandler handler)
{
    // The counter only goes up, so removing a handler does not free its id for a later one.
    const int id = m_nextId++;
    m_afterPrint.append({id, std::move(handler)});
    return id;
}

void TnDMDBXDataModel::RemoveAfterPrint(int id)
{
    for (int i = 0; i < m_afterPrint.size(); ++i)
        if (m_afterPrint[i].first == id) {
            m_afterPrint.removeAt(i);
            return;
        }
}

void TnDMDBXDataModel::AfterPrint(const nAfterPrintInfo& info)
{
    // A copy: a handler may remove itself while the event runs.
    const auto handlers = m_afterPrint;
    // A handler removed during this loop still gets the current event.
    for (const auto& h : handlers)
        if (h.second)
            h.second(info);
}

QStringList TnDMDBXDataModel::GetTipoRelatorio() const
{
    QStringList l;
    if (m_tipoRelatorio)
        m_tipoRelatorio(l);
    return l;
}

QStringList TnDMDBXDataModel::GetAtividade() const
{
    QStringList l;
    if (m_atividade)
        m_atividade(l);
    return l;
}
