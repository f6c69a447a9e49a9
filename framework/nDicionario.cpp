/*
 * Keeps the dictionary entries in one map shared by the process and fills the gaps of a field's
 * definition from them. Entries must be added before aplicar runs on a field that names them,
 * since the values are copied into the field then and later changes to an entry do not reach it.
 */
#include "nDicionario.h"
#include "nExceptions.h"
#include "nSQL.h"

#include <QtGlobal>

nDicionario& nDicionario::instance()
{
    static nDicionario d;
    return d;
}

void nDicionario::add(const nEntradaDicionario& e)
{
    // Adding a name again, in whatever case, replaces the earlier entry.
    m_entradas.insert(e.Nome.trimmed().toUpper(), e);
}

const nEntradaDicionario* nDicionario::find(const QString& nome) const
{
    auto it = m_entradas.constFind(nome.trimmed().toUpper());
    return it == m_entradas.cend() ? nullptr : &it.value();
}

QStringList nDicionario::nomes() const
{
    return m_entradas.keys();
}

void nDicionario::aplicar(TnField& f) const
{
    if (f.Definicao.Dicionario.trimmed().isEmpty())
        return;
    const nEntradaDicionario* e = find(f.Definicao.Dicionario);
    if (!e) {
        // The field keeps its own definition; the window still works without the entry's extras.
        qWarning("Entrada \"%s\" do dicionário de dados inexistente (campo %s)", qPrintable(f.Definicao.Dicionario),
                 qPrintable(f.FieldName()));
        return;
    }
    nDefinicao& d = f.Definicao;
    if (f.DisplayLabel.isEmpty())
        f.DisplayLabel = e->Caption;
    if (d.Hint.isEmpty())
        d.Hint = e->Hint;
    // Zero stands for "no size given", as ntcPadrao does for the control below.
    if (d.Tamanho == 0)
        d.Tamanho = e->Tamanho;
    if (d.NomesValores.isEmpty())
        d.NomesValores = e->NomesValores;
    if (d.TipoControle == ntcPadrao)
        d.TipoControle = e->TipoControle;
    // Data doubles as the unset value, so a date field left at Data takes the entry's kind.
    if (f.DataType() == nColType::Date && d.TipoData == nTipoData::Data)
        d.TipoData = e->TipoData;
    if (f.DisplayFormat.isEmpty())
        f.DisplayFormat = e->DisplayFormat;
    // The flag decides here, not emptiness: when it is set, the entry's characters replace the
    // field's, even with an empty text.
    if (e->AlterarValidChars)
        f.ValidChars = e->ValidChars;
    if (d.Consulta.isEmpty())
        d.Consulta = e->Consulta;
    if (d.LinkTabela.isEmpty())
        d.LinkTabela = e->Tabela;
    if (d.LinkDescricao.isEmpty())
        d.LinkDescricao = e->Descricao;
    if (d.LinkKeyFields.isEmpty() && !e->ChavesLookup.isEmpty()) {
        // The entry's last key is its own column; the field stands in for it, the other keys keep their
        // names ("CODIGOEMPRESA;CODIGOESTAB" for a field CODIGOESTABDEST: CODIGOEMPRESA;CODIGOESTABDEST).
        QStringList lookup = StrToStrArray(e->ChavesLookup, QStringLiteral(";"));
        // A separate copy, because `lookup` must keep the entry's own names for the other side of
        // the link.
        QStringList local = lookup;
        local.last() = f.FieldName();
        d.LinkKeyFields = local.join(';');
        if (d.LinkLookupKeyFields.isEmpty())
            d.LinkLookupKeyFields = lookup.join(';');
    }
}
