/*
 * Turns a list of column names into configured fields on a module: each name is resolved to a
 * TnField, then the matching entry of a static table is applied to it. Resolution falls back on
 * the schema, so a module whose select joins CONTATO and CONTATOFONE can get fields for columns of
 * both. A separate helper hands the open modules of one class to a callback.
 */
#include "vEscContatoComum.h"

#include "nSchema.h"

namespace {

// The field of a column of CONTATO or CONTATOFONE, whichever declares it.
TnField& campoContato(TnDMClientDataSet& dm, const QString& nome)
{
    if (TnField* f = dm.cds().FindField(nome))
        return *f;
    // The module's own update table is asked before the fixed pair below, so a column found in
    // both, such as CODIGOCONTATO, keeps the module's own declaration.
    const nTable* proprio = nSchema::instance().table(dm.cds().UpdateTableName());
    if (proprio && proprio->column(nome))
        return dm.campo(nome);
    // Name, type, size and scale come from the first table that declares the column; a table the
    // schema does not know is passed over.
    for (const char* tabela : {"CONTATO", "CONTATOFONE"}) {
        const nTable* t = nSchema::instance().table(QLatin1String(tabela));
        if (const nColumn* c = t ? t->column(nome) : nullptr)
            return dm.campo(c->name, c->type, c->size, c->scale);
    }
    return dm.campo(nome);   // refused with the framework's message
}

const std::vector<std::pair<const char*, nCampoDef>>& definicoes()
{
    static const std::vector<std::pair<const char*, nCampoDef>> d = {
        {"CODIGOCONTATO", {.Dicionario = "CODIGOCONTATO", .Tamanho = 6, .MinValue = 1, .MaxValue = 999999,
                           .ConstraintErrorMessage = "Código contato inválido!"}},
        {"NOMECONTATO", {.DisplayLabel = "Nome", .Hint = "Informe o nome do contato"}},
        {"CODIGOEMPRESA", {.Dicionario = "CODIGOEMPRESA", .Tamanho = 4}},
        {"CODIGOESTAB", {.Dicionario = "CODIGOESTAB", .Tamanho = 4}},
        {"CODIGOSOCIO", {.Dicionario = "CODIGOSOCIO", .Tamanho = 4}},
        {"CODIGOCLIENTE", {.Dicionario = "CODIGOCLIENTE", .Tamanho = 9}},
        {"CODIGOPESSOA", {.Dicionario = "CODIGOPESSOA", .Tamanho = 9}},
        {"EMAIL", {.Dicionario = "EMAILCONTATO", .Tamanho = 1000}},
        {"OBSERVCONTATO", {.DisplayLabel = "Observação", .Hint = "Informe as observações", .TipoControle = ntcMemo}},
        {"MSGINSTANTANEA", {.DisplayLabel = "Mensagem Instantânea", .Hint = "Informe o tipo de mensagem instantânea",
                            .TipoControle = ntcComboBox, .NomesValores = vEscNomesMsgInstantanea}},
        {"MSGINSTANTANEAEND", {.DisplayLabel = "Endereço", .Hint = "Informe o endereço"}},
        {"VOZIP", {.DisplayLabel = "Voz Sobre IP", .Hint = "Informe voz sobre ip", .TipoControle = ntcComboBox,
                   .NomesValores = vEscNomesVozIp}},
        {"VOZIPEND", {.DisplayLabel = "Endereço", .Hint = "informe o endereço"}},
        {"DDD", {.DisplayLabel = "DDD Fone", .Dicionario = "DDDFONEESTAB", .Tamanho = 4}},
        {"FONE", {.DisplayLabel = "Fone ", .Dicionario = "NUMEROFONEESTAB", .Tamanho = 9}},
        {"RAMAL", {.DisplayLabel = "Ramal ", .Hint = "Informe o ramal", .Dicionario = "RAMAL", .Tamanho = 4}},
        {"OBSERVFONECONTATO", {.DisplayLabel = "Observação", .Hint = "Observações fone contato"}},
    };
    return d;
}
} // namespace

void vEscCamposContato(TnDMClientDataSet& dm, const QStringList& colunas)
{
    for (const QString& coluna : colunas) {
        // Trimming and upper-casing let " ddd" match the DDD entry. A column with no entry in the
        // table still gets its field, just without further settings.
        const QString nome = coluna.trimmed().toUpper();
        TnField& f = campoContato(dm, nome);
        for (const auto& [n, def] : definicoes())
            if (nome == QLatin1String(n))
                dm.definir(f, def);
    }
}

void vEscParaCadaAberto(const QString& className, const std::function<void(TnDMClientDataSet&)>& f)
{
    // The class name must match in full, apart from case, so a derived class with another name is
    // not reached. Closed modules are skipped.
    for (TnDMClientDataSet* m : TnDMClientDataSet::instancias())
        if (m->ClassName().compare(className, Qt::CaseInsensitive) == 0 && m->Active())
            f(*m);
}
