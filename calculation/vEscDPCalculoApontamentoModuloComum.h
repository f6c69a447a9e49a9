#pragma once
#include "nDMConexao.h"
#include "nExceptions.h"

#include <QSqlRecord>
#include <array>
#include <initializer_list>
#include <vector>

// Small pieces shared by the families of the module-usage calculation.
namespace vEscApontComum {

// Counters of the three origins: typed, imported, automatic.
using Contadores = std::array<qint64, 3>;
constexpr int kDigit = 0;
constexpr int kImport = 1;
constexpr int kAutom = 2;

// ORIGEMDADO 1 is automatic, 2 typed, any other value imported.
inline int indiceOrigem(int origemDado)
{
    return origemDado == 1 ? kAutom : origemDado == 2 ? kDigit : kImport;
}

// Positions of named result columns, looked up once per query instead of once per row.
inline std::vector<int> colunas(const nQuery& q, std::initializer_list<QString> nomes)
{
    std::vector<int> out;
    const QSqlRecord rec = q.record();
    for (const QString& n : nomes) {
        const int i = rec.indexOf(n);
        if (i < 0)
            throw EnDatabaseError(QStringLiteral("Coluna %1 inexistente no resultado").arg(n));
        out.push_back(i);
    }
    return out;
}

} // namespace vEscApontComum
