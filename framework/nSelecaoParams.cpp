/*
 * Holds the process-wide pointer to the selection in force and splits parameter names into a
 * column and a comparison operator. The installer keeps ownership and must clear the pointer
 * before destroying the object.
 */
#include "nSelecaoParams.h"

#include <QRegularExpression>

namespace {
const nSelecaoParams*& current()
{
    static const nSelecaoParams* s = nullptr;
    return s;
}
} // namespace

const nSelecaoParams* nSelecaoAtual()
{
    return current();
}

void nSetSelecaoAtual(const nSelecaoParams* selecao)
{
    current() = selecao;
}

bool nColunaSelecao(const QString& parametro, QString* coluna, QString* operador)
{
    const QString p = parametro.trimmed();
    static const QString maior = QStringLiteral("_MAIORIGUAL");
    static const QString menor = QStringLiteral("_MENORIGUAL");
    // Suffixes go first, since a suffixed name also fits the plain identifier pattern below.
    // "DataTarefa_MENORIGUAL" gives DATATAREFA and "<="; a suffix alone leaves an empty column and
    // returns false.
    if (p.endsWith(maior, Qt::CaseInsensitive)) {
        *coluna = p.left(p.size() - maior.size()).toUpper();
        *operador = QStringLiteral(">=");
        return !coluna->isEmpty();
    }
    if (p.endsWith(menor, Qt::CaseInsensitive)) {
        *coluna = p.left(p.size() - menor.size()).toUpper();
        *operador = QStringLiteral("<=");
        return !coluna->isEmpty();
    }
    // A plain column name: the column equals the value (a parameter added for one opening).
    static const QRegularExpression ident(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!ident.match(p).hasMatch())
        return false;
    *coluna = p.toUpper();
    *operador = QStringLiteral("=");
    return true;
}
