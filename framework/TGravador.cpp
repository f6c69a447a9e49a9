/*
 * Writes records to one table by trying an update first and inserting when no row has the key. For
 * each distinct set of columns and keys, comandos builds the statements once and caches them;
 * gravar binds a record's values to them by position. Both GravarLancamento overloads run a whole
 * list in one transaction and return the counts only after the commit.
 */
#include "TGravador.h"

#include "nDMConexao.h"
#include "nExceptions.h"
#include "nSQL.h"

// Column names are compared without regard to case. Setting a column again replaces its value in
// place, so the column order stays the same.
void nLancamento::set(const QString& coluna, const QVariant& v)
{
    for (auto& c : campos)
        if (c.first.compare(coluna, Qt::CaseInsensitive) == 0) {
            c.second = v;
            return;
        }
    campos.emplace_back(coluna.toUpper(), v);
}

// A column that was not set gives an invalid QVariant.
QVariant nLancamento::valor(const QString& coluna) const
{
    for (const auto& c : campos)
        if (c.first.compare(coluna, Qt::CaseInsensitive) == 0)
            return c.second;
    return {};
}

struct TGravador::Comandos {
    std::unique_ptr<nQuery> atualizar;   // null when every column is a key column
    std::unique_ptr<nQuery> existe;
    std::unique_ptr<nQuery> inserir;
};

TGravador::TGravador(nDMConexao& con, const QString& tabela) : m_con(con), m_tabela(tabela.toUpper())
{
    CheckIdentifier(m_tabela);
}

TGravador::~TGravador() = default;

TGravador::Comandos& TGravador::comandos(const nLancamento& l)
{
    if (l.chave.isEmpty())
        throw EnError(QStringLiteral("Lançamento de %1 sem chave").arg(m_tabela));
    QStringList colunas;
    for (const auto& c : l.campos)
        colunas << c.first.toUpper();
    QStringList chave;
    for (const QString& k : l.chave) {
        // A key column also needs a value among the fields, because the where clause uses that
        // field's parameter.
        if (!colunas.contains(k.toUpper()))
            throw EnError(QStringLiteral("Lançamento de %1 sem valor para o campo chave %2").arg(m_tabela, k));
        chave << k.toUpper();
    }
    // Column order is part of the cache key since parameters are numbered by position: A,B and B,A
    // with key A get separate statements. For A,B the key is "A,B|A", with "B = :p1" in the set
    // and "A = :p0" in the where.
    const QString assinatura = colunas.join(',') + '|' + chave.join(',');
    auto it = m_cache.find(assinatura);
    if (it != m_cache.end())
        return *it.value();

    QStringList onde, sets, params;
    for (int i = 0; i < colunas.size(); ++i) {
        // Names become part of the SQL text and cannot be bound as parameters, so each is checked
        // before use.
        CheckIdentifier(colunas.at(i));
        params << QStringLiteral(":p%1").arg(i);
        if (chave.contains(colunas.at(i)))
            onde << QStringLiteral("%1 = :p%2").arg(colunas.at(i)).arg(i);
        else
            sets << QStringLiteral("%1 = :p%2").arg(colunas.at(i)).arg(i);
    }
    auto c = std::make_shared<Comandos>();
    if (!sets.isEmpty())
        c->atualizar = std::make_unique<nQuery>(
            m_con, QStringLiteral("update %1 set %2 where %3").arg(m_tabela, sets.join(", "), onde.join(" and ")));
    c->existe = std::make_unique<nQuery>(m_con, QStringLiteral("select count(*) from %1 where %2").arg(m_tabela, onde.join(" and ")));
    c->inserir = std::make_unique<nQuery>(
        m_con, QStringLiteral("insert into %1 (%2) values (%3)").arg(m_tabela, colunas.join(", "), params.join(", ")));
    m_cache.insert(assinatura, c);
    return *c;
}

void TGravador::gravar(const nLancamento& l, Resultado& r)
{
    Comandos& c = comandos(l);
    auto ligar = [&](nQuery& q) {
        for (int i = 0; i < int(l.campos.size()); ++i) {
            const QString nome = QStringLiteral("p%1").arg(i);
            // The count statement has only the key parameters, so values without a matching
            // parameter are skipped.
            if (q.hasParam(nome))
                q.bind(nome, l.campos[i].second);
        }
    };
    // Updates the existing row; true when there was one.
    auto atualizar = [&]() {
        // With key columns only there is nothing to set; an existing row is then just counted and
        // still reported as updated.
        if (c.atualizar) {
            ligar(*c.atualizar);
            return c.atualizar->exec().numRowsAffected() > 0;
        }
        ligar(*c.existe);
        c.existe->exec();
        const bool ha = c.existe->next() && c.existe->value(0).toInt() > 0;
        // Closes the result so that the cached statement can run again for the next record.
        c.existe->finish();
        return ha;
    };
    if (atualizar()) {
        ++r.atualizados;
        return;
    }
    try {
        // The savepoint confines a failed insert, so the records written before it in the
        // transaction are kept. It is destroyed before the handler runs, and the update is tried
        // after that. If that finds no row either, the insert's own error is passed on.
        nSavepoint sp(m_con);
        ligar(*c.inserir);
        c.inserir->exec();
        sp.release();
        ++r.inseridos;
    } catch (const EnDatabaseError&) {
        // Written meanwhile by another connection: update it; anything else stops.
        if (!atualizar())
            throw;
        ++r.atualizados;
    }
}

TGravador::Resultado TGravador::GravarLancamento(const std::vector<nLancamento>& lista)
{
    Resultado r;
    nTransaction tx(m_con);
    // Two records with the same key in one list give one insert and then one update, so the later
    // values win.
    for (const nLancamento& l : lista)
        gravar(l, r);
    tx.commit();
    return r;
}

TGravador::Resultado TGravador::GravarLancamento(const std::vector<std::unique_ptr<nLancamento>>& lista)
{
    Resultado r;
    nTransaction tx(m_con);
    // Null pointers in the list are skipped and not counted.
    for (const auto& l : lista)
        if (l)
            gravar(*l, r);
    tx.commit();
    return r;
}
