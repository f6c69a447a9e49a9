/*
 * Keeps contacts together with their telephones, which are a detail of the same window. The table
 * kEnderecos pairs each kind field with its address field, and the methods that clear, enable or
 * require an address loop over it. A change of kind clears the address at once through OnChange,
 * while ConfigurarAutoValor repeats the clearing over the whole record. A row picked in the lookup
 * comes back through DepoisConsultar, which moves the telephone grid.
 */
#include "vEscDMContato_U.h"

#include "Wqconsts.h"
#include "vEscContatoComum.h"
#include "vEscDMContatoFone_U.h"

const char* const TvEscDMContato::kSelect =
    "Select t_t.CODIGOCONTATO,t_t.NOMECONTATO,t_t.CODIGOEMPRESA,t_t.CODIGOESTAB,t_t.CODIGOSOCIO,t_t.CODIGOCLIENTE,"
    "t_t.CODIGOPESSOA,t_t.EMAIL,t_t.OBSERVCONTATO,t_t.MSGINSTANTANEA,t_t.MSGINSTANTANEAEND,t_t.VOZIP,t_t.VOZIPEND "
    "from CONTATO t_t ORDER BY t_t.CodigoContato";

namespace {
// Each kind of address and the field that holds it.
struct Endereco {
    const char* tipo;
    const char* endereco;
};
// A further pair here reaches every loop below, but both its fields must also be in kSelect and in
// the list given to vEscCamposContato.
constexpr Endereco kEnderecos[] = {{"MSGINSTANTANEA", "MSGINSTANTANEAEND"}, {"VOZIP", "VOZIPEND"}};
} // namespace

TvEscDMContato::TvEscDMContato(QObject* parent) : TnDMClientDataSet(parent)
{
    cds().CommandText = QString::fromLatin1(kSelect);
    CadCons = QStringLiteral("TvEscDCContatoComFone");
    Relatorios = {QStringLiteral("vEscRRContato")};
    DefAdic.Ordem = QStringLiteral("CodigoContato");
    DefAdic.Menus = {{.Category = "01 Cadastros\\30 Contatos", .Caption = "Contatos", .Index = 1,
                      .ShortCutStr = "Shift+Ctrl+O", .ImageIndex = 174}};
}

void TvEscDMContato::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    vEscCamposContato(*this, {"CODIGOCONTATO", "NOMECONTATO", "CODIGOEMPRESA", "CODIGOESTAB", "CODIGOSOCIO",
                              "CODIGOCLIENTE", "CODIGOPESSOA", "EMAIL", "OBSERVCONTATO", "MSGINSTANTANEA",
                              "MSGINSTANTANEAEND", "VOZIP", "VOZIPEND"});
    campo("CODIGOCONTATO", {.AutoIncrementar = true});
    for (const Endereco& e : kEnderecos) {
        // "Nenhum" leaves no address behind, shown or saved.
        const QString endereco = QString::fromLatin1(e.endereco);
        // The lambda holds its own copy of the address name because it runs after this loop has
        // ended.
        campo(QString::fromLatin1(e.tipo), {.ChecarAoMudar = true, .OnChange = [this, endereco](TnField& tipo) {
                                                const nDataSetState st = cds().State();
                                                // Only a kind of 0 chosen while editing clears here;
                                                // a null kind is left to ConfigurarAutoValor.
                                                if ((st == nDataSetState::Insert || st == nDataSetState::Edit) &&
                                                    !tipo.isNull() && tipo.asInteger() == 0)
                                                    cds().FieldByName(endereco).clear();
                                            }});
    }
    cds().MsgDelete = vEscSExclusaoContato;
    // Telephones: a grid of the window, deleted with their contact.
    AddInfoDetalhe(QStringLiteral("TvEscDMContatoFone"), QStringLiteral("CodigoContato"), QStringLiteral("CodigoContato"),
                   {}, {}, {}, false, false, true);
}

TvEscDMContatoFone& TvEscDMContato::fones() const
{
    // The cast is unchecked, so this relies on DataModuleCreate having added the detail under this
    // same class name.
    return *static_cast<TvEscDMContatoFone*>(Detalhe(QStringLiteral("TvEscDMContatoFone")));
}

void TvEscDMContato::DepoisConfigurar(nIForm* form)
{
    TnDMClientDataSet::DepoisConfigurar(form);
    cds().AutoInsert = false;
}

// A missing field, a null and 0 all give false; a kind of 1 or any other number gives true.
bool TvEscDMContato::temTipo(const char* campo) const
{
    const TnField* f = cds().FindField(QLatin1String(campo));
    return f && !f->isNull() && f->asInteger() != 0;
}

void TvEscDMContato::ConfigurarCampo(const nSender& sender)
{
    TnDMClientDataSet::ConfigurarCampo(sender);
    for (const Endereco& e : kEnderecos)
        if (sender.isDataSetOr(QLatin1String(e.tipo)))
            EdEnabledField(QLatin1String(e.endereco), temTipo(e.tipo));
}

void TvEscDMContato::ConfigurarAutoRequerido(const nSender& sender)
{
    TnDMClientDataSet::ConfigurarAutoRequerido(sender);
    for (const Endereco& e : kEnderecos)
        if (sender.isDataSetOr(QLatin1String(e.tipo)))
            EdRequiredField(QLatin1String(e.endereco), temTipo(e.tipo));
}

void TvEscDMContato::ConfigurarAutoValor(const nSender& sender)
{
    TnDMClientDataSet::ConfigurarAutoValor(sender);
    if (!sender.isDataSet())
        return;
    const nDataSetState st = cds().State();
    if (st != nDataSetState::Insert && st != nDataSetState::Edit)
        return;
    // temTipo is also false for null, so an address whose kind was never chosen is cleared too,
    // which OnChange does not do.
    for (const Endereco& e : kEnderecos)
        if (!temTipo(e.tipo))
            cds().FieldByName(QLatin1String(e.endereco)).clear();
}

// DepoisConsultar reads these columns back by the same names, so the two must stay in step.
QStringList TvEscDMContato::CamposConsulta() const
{
    return {QStringLiteral("DDD"), QStringLiteral("FONE"), QStringLiteral("RAMAL")};
}

void TvEscDMContato::DepoisConsultar(const QVariantMap& valores)
{
    TnDMClientDataSet::DepoisConsultar(valores);
    TnClientDataSet& f = fones().cds();
    // Locate changes the current row, so it is not tried while a telephone is being inserted or
    // edited.
    if (!f.Active() || f.State() != nDataSetState::Browse)
        return;
    const QVariantList chave = {valores.value(QStringLiteral("DDD")), valores.value(QStringLiteral("FONE")),
                                valores.value(QStringLiteral("RAMAL"))};
    // A partial key selects nothing: a DDD and FONE with a null RAMAL leave the grid where it is.
    for (const QVariant& v : chave)
        if (v.isNull() || !v.isValid())
            return;
    // Exact match; a telephone not (or no longer) there leaves the grid as it is.
    f.Locate(QStringLiteral("DDD;FONE;RAMAL"), chave);
}
