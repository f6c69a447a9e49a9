/*
 * Registers telephones and passes each change on to the open lists of contacts with telephones. A
 * post hands over the dataset itself, while a delete hands over the key saved beforehand. The base
 * handler runs first in each of these events.
 */
#include "vEscDMContatoFone_U.h"

#include "vEscContatoComum.h"

const char* const TvEscDMContatoFone::kSelect =
    "Select t_t.CODIGOCONTATO,t_t.DDD,t_t.FONE,t_t.RAMAL,t_t.OBSERVFONECONTATO from CONTATOFONE t_t "
    "ORDER BY t_t.CodigoContato, t_t.DDD, t_t.Fone, t_t.Ramal";

namespace {
const QString kListaComFone = QStringLiteral("TvEscDCContatoComFone");
}

TvEscDMContatoFone::TvEscDMContatoFone(QObject* parent) : TnDMClientDataSet(parent)
{
    cds().CommandText = QString::fromLatin1(kSelect);
    CadCons = QStringLiteral("TvEscDCContatoFone");
    DefAdic.Ordem = QStringLiteral("CodigoContato, DDD, Fone, Ramal");
    TipoForm = ntfCadGrid;
    // Only a right: the telephones are edited inside the contact's window.
    DefAdic.Menus = {{.Category = "01 Cadastros\\30 Contatos", .Caption = "Contatos Fone", .Index = 10, .CriarMenu = false}};
}

void TvEscDMContatoFone::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    vEscCamposContato(*this, {"CODIGOCONTATO", "DDD", "FONE", "RAMAL", "OBSERVFONECONTATO"});
    campo("CODIGOCONTATO", {.Visible = false});
}

void TvEscDMContatoFone::ConfigurarAutoValor(const nSender& sender)
{
    // Before the framework's checks: a telephone without extension is stored with extension 0, so that
    // its four-part key is complete.
    TnDMClientDataSet::ConfigurarAutoValor(sender);
    const nDataSetState st = cds().State();
    // Goes on only for calls about the whole dataset, and only in Insert or Edit, the states in
    // which a field can be written.
    if (!sender.isDataSet() || (st != nDataSetState::Insert && st != nDataSetState::Edit))
        return;
    TnField& ramal = cds().FieldByName(QStringLiteral("RAMAL"));
    // An extension that was typed is kept; only null becomes 0.
    if (ramal.isNull())
        ramal.setValue(0);
}

void TvEscDMContatoFone::nClientDataSetAfterPost()
{
    TnDMClientDataSet::nClientDataSetAfterPost();
    vEscParaCadaAberto(kListaComFone, [this](TnDMClientDataSet& lista) { lista.SincroInserirOuAlterar(cds()); });
}

void TvEscDMContatoFone::nClientDataSetBeforeDelete()
{
    TnDMClientDataSet::nClientDataSetBeforeDelete();
    // Read now, because after the delete the cursor no longer stands on this record.
    FChaveDelete = cds().values(cds().keyFields());
}

void TvEscDMContatoFone::nClientDataSetAfterDelete()
{
    TnDMClientDataSet::nClientDataSetAfterDelete();
    // Copied and cleared before the lists are told, so that the key does not stay behind even if a
    // list throws.
    const QVariantList chave = FChaveDelete;
    FChaveDelete.clear();
    vEscParaCadaAberto(kListaComFone, [&chave](TnDMClientDataSet& lista) { lista.SincroExcluir(chave); });
}
