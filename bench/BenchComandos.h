#pragma once
#include "nDMConexao.h"
#include "nObservadorSql.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QVariantMap>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <vector>

// What the benchmarks share to compare a process with the bare queries it needs: the statements a run
// makes, recorded and replayed bare, and the best time of alternated runs.

struct Comando {
    QString sql;
    QVariantMap valores;
};

// What the function ran, statement by statement.
inline std::vector<Comando> gravar(const std::function<void()>& f)
{
    std::vector<Comando> cmds;
    nSetObservadorSql([&cmds](const QString& sql, const QVariantMap& v) { cmds.push_back({sql, v}); });
    try {
        f();
    } catch (...) {
        nSetObservadorSql({});
        throw;
    }
    nSetObservadorSql({});
    return cmds;
}

// The statements again, bare: each text prepared once (as the processes prepare a statement they run
// repeatedly once), every column of every row read.
inline void repetir(nDMConexao& con, const std::vector<Comando>& cmds)
{
    std::map<QString, std::unique_ptr<nQuery>> preparadas;
    for (const Comando& c : cmds) {
        std::unique_ptr<nQuery>& q = preparadas[c.sql];
        if (!q)
            q = std::make_unique<nQuery>(con, c.sql);
        for (auto it = c.valores.begin(); it != c.valores.end(); ++it)
            q->bind(it.key(), it.value());
        q->exec();
        const int n = q->columnCount();
        while (q->next())
            for (int i = 0; i < n; ++i)
                (void)q->value(i);
        q->finish();
    }
}

// The best time of `repeticoes` runs of each function, the functions alternated run by run; the first's.
inline double melhor(int repeticoes, const std::vector<std::function<void()>>& fs, std::vector<double>& tempos)
{
    tempos.assign(fs.size(), 1e30);
    for (int r = 0; r < repeticoes; ++r)
        for (size_t i = 0; i < fs.size(); ++i) {
            QElapsedTimer t;
            t.start();
            fs[i]();
            tempos[i] = std::min(tempos[i], t.nsecsElapsed() / 1e9);
        }
    return tempos.empty() ? 0 : tempos[0];
}

// Multi-row inserts of 500 rows.
class Lote {
public:
    Lote(nDMConexao& con, QString cabecalho) : m_con(con), m_cabecalho(std::move(cabecalho)) {}
    void add(const QString& valores)
    {
        m_valores << valores;
        if (m_valores.size() == 500)
            gravar();
    }
    void gravar()
    {
        if (!m_valores.isEmpty())
            m_con.exec(m_cabecalho + m_valores.join(QLatin1Char(',')));
        m_valores.clear();
    }

private:
    nDMConexao& m_con;
    QString m_cabecalho;
    QStringList m_valores;
};
