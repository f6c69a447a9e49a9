/*
 * Helpers shared by the stock registrations: building menu entries, looking up unit conversions
 * and unit signs, and setting up quantity fields. The two look-ups query through PegarValorCampo
 * and return early on a null code, before any SQL is built.
 */
#include "vEscEstoqueComum_U.h"

#include "nSQL.h"

nMenuDef vEscMenuEstoque(const char* categoria, const char* caption, int index, bool criarMenu, bool controlaDireito,
                         const char* atalho, int imagem)
{
    nMenuDef m;
    m.Category = QString::fromUtf8(categoria);
    m.Caption = QString::fromUtf8(caption);
    m.Index = index;
    m.CriarMenu = criarMenu;
    m.ControlaDireito = controlaDireito;
    m.ShortCutStr = QString::fromLatin1(atalho);
    m.ImageIndex = imagem;
    return m;
}

// Looks up just the pair in the given direction; the inverse conversion is not tried, so a null
// result does not rule out one from destino to origem.
QVariant vEscValorConversao(nDMConexao& con, const QVariant& origem, const QVariant& destino)
{
    if (origem.isNull() || destino.isNull())
        return {};
    return PegarValorCampo(con, QStringLiteral("UNIDMEDCONVERSAO"), QStringLiteral("VALORCONVERSAO"),
                           QStringLiteral("CODIGOUNIDMEDORIG = ") + ValorParaSQL(con, origem, nTipoCampo::Inteiro) +
                               QStringLiteral(" and CODIGOUNIDMEDDEST = ") + ValorParaSQL(con, destino, nTipoCampo::Inteiro));
}

QString vEscSiglaUnidade(nDMConexao& con, const QVariant& codigo)
{
    if (codigo.isNull())
        return {};
    const QVariant sigla = PegarValorCampo(con, QStringLiteral("UNIDADEMEDIDA"), QStringLiteral("SIGLAUNIDMED"),
                                           QStringLiteral("CODIGOUNIDMED = ") + ValorParaSQL(con, codigo, nTipoCampo::Inteiro));
    return sigla.isNull() ? codigo.toString() : sigla.toString();
}

// An empty caption or hint leaves the field's own text untouched; the format and sizes are
// overwritten in any case.
void vEscCampoQuantidade(TnField& f, const QString& caption, const QString& hint)
{
    if (!caption.isEmpty())
        f.DisplayLabel = caption;
    if (!hint.isEmpty())
        f.Definicao.Hint = hint;
    f.DisplayFormat = QStringLiteral("#0.000000000");
    f.Definicao.Inteiros = 9;
    f.Definicao.Decimais = 9;
    f.Definicao.Tamanho = 19;
}
