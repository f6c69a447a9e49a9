#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QHash>
#include <memory>
#include <utility>
#include <vector>

class nDMConexao;
class nQuery;

// One record to write: its column values (exact decimals as nDecimal in the QVariant, dates as QDate)
// and the columns that identify it (equality on each).
struct nLancamento {
    std::vector<std::pair<QString, QVariant>> campos;
    QStringList chave;
    void set(const QString& coluna, const QVariant& valor);
    QVariant valor(const QString& coluna) const;
};

// Writes records into one table, updating the row with the record's key and inserting when there is
// none, all in one transaction (nested in the caller's when one is open). A row inserted meanwhile by
// another connection is updated instead; any other failure stops the writing and rolls it back.
class TGravador {
public:
    TGravador(nDMConexao& con, const QString& tabela);
    ~TGravador();

    struct Resultado {
        int inseridos = 0;
        int atualizados = 0;
    };
    Resultado GravarLancamento(const std::vector<nLancamento>& lista);
    Resultado GravarLancamento(const std::vector<std::unique_ptr<nLancamento>>& lista);

private:
    struct Comandos;
    Comandos& comandos(const nLancamento& l);
    void gravar(const nLancamento& l, Resultado& r);
    nDMConexao& m_con;
    QString m_tabela;
    QHash<QString, std::shared_ptr<Comandos>> m_cache;
};
