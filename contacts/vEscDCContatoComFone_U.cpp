/*
 * Lists contacts joined to their telephones and keeps the open list in step with what is posted
 * elsewhere, without reading it again. A posted record enters through SincroInserirOuAlterar,
 * which sends it to the telephone or the contact path according to the module that owns it;
 * deletions enter through SincroExcluir. Both paths change rows inside Sincronizar. They share one
 * convention: a row whose DDD is 0 stands for a contact still without telephone, written by the
 * contact path and later filled by the telephone path.
 */
#include "vEscDCContatoComFone_U.h"

#include "nSQL.h"

#include <QScopeGuard>
#include "vEscContatoComum.h"

// The inner join gives one row per telephone and none for a contact without any, so such a contact
// is absent after a fresh read.
const char* const TvEscDCContatoComFone::kSelect =
    "select C.CODIGOCONTATO, C.NOMECONTATO, CF.DDD, CF.FONE, CF.RAMAL, C.EMAIL, CF.OBSERVFONECONTATO from CONTATO C "
    "join CONTATOFONE CF on (CF.CODIGOCONTATO = C.CODIGOCONTATO) order by C.NOMECONTATO";

namespace {
const QString kCodigo = QStringLiteral("CODIGOCONTATO");
const QStringList kTelefone = {QStringLiteral("DDD"), QStringLiteral("FONE"), QStringLiteral("RAMAL")};

// The module whose dataset this is (null when it belongs to none).
TnDMClientDataSet* donoDe(const TnClientDataSet& ds)
{
    for (TnDMClientDataSet* m : TnDMClientDataSet::instancias())
        if (&m->cds() == &ds)
            return m;
    return nullptr;
}
} // namespace

TvEscDCContatoComFone::TvEscDCContatoComFone(QObject* parent) : TnDMConsulta(parent)
{
    cds().CommandText = QString::fromLatin1(kSelect);
    CadCons = QStringLiteral("TvEscDMContato");
    DefAdic.Menus = {{.Category = "01 Cadastros\\30 Contatos\\00 Consultas", .Caption = "Contatos", .Index = 150}};
}

// The label must be changed after vEscCamposContato, which gives this column the plain
// "Observação".
void TvEscDCContatoComFone::DataModuleCreate()
{
    TnDMConsulta::DataModuleCreate();
    vEscCamposContato(*this, {"CODIGOCONTATO", "NOMECONTATO", "DDD", "FONE", "RAMAL", "EMAIL", "OBSERVFONECONTATO"});
    // Beside the contact's own fields the telephone's observation says whose it is.
    campo("OBSERVFONECONTATO").DisplayLabel = QStringLiteral("Observação Fone");
    AddIndice(QStringLiteral("_1"), QStringLiteral("NOMECONTATO"), QStringLiteral("Nome"));
    AddIndice(QStringLiteral("_2"), QStringLiteral("DDD;FONE;RAMAL"), QStringLiteral("Telefone"));
}

void TvEscDCContatoComFone::SincroCopiarDados(TnClientDataSet& origem)
{
    // The state is noted before the base copy runs, so the zeros below go only into a row being
    // added; on an existing row they would wipe its telephone.
    const bool novo = cds().State() == nDataSetState::Insert;
    TnDMConsulta::SincroCopiarDados(origem);
    // A contact just posted has no telephone yet in this list.
    if (novo)
        for (const QString& f : kTelefone)
            cds().FieldByName(f).setValue(0);
}

void TvEscDCContatoComFone::SincroInserirOuAlterar(TnClientDataSet& origem)
{
    TnClientDataSet& c = cds();
    // The list is left alone while closed or while one of its own rows is being edited or
    // inserted, as is a source that has no contact code.
    if (!c.Active() || c.State() != nDataSetState::Browse || !origem.FindField(kCodigo))
        return;
    TnDMClientDataSet* dono = donoDe(origem);
    if (dono && dono->ClassName() == QLatin1String("TvEscDMContatoFone"))
        foneGravado(origem);
    else
        contatoGravado(origem);
}

// Every row of the contact takes its new name and e-mail; a contact not listed yet gets its row without
// telephone.
void TvEscDCContatoComFone::contatoGravado(TnClientDataSet& contato)
{
    TnClientDataSet& c = cds();
    const QVariant codigo = contato.FieldByName(kCodigo).value();
    Sincronizar([&] {
        // Bookmarks are gathered before the first edit, because posting a new name may move the
        // row in a list ordered by name and upset a scan still under way.
        std::vector<nBookmark> linhas;
        for (c.First(); !c.Eof(); c.Next())
            if (TnClientDataSet::valoresIguais(c.FieldByName(kCodigo).value(), codigo, nColType::Integer))
                linhas.push_back(c.GetBookmark());
        if (linhas.empty()) {
            c.Append();
            SincroCopiarDados(contato);
            c.Post();
            return;
        }
        for (nBookmark b : linhas) {
            c.GotoBookmark(b);
            c.Edit();
            // A field the source lacks is skipped, so the row keeps its old value.
            for (const char* campo : {"NOMECONTATO", "EMAIL"})
                if (const TnField* f = contato.FindField(QLatin1String(campo)))
                    c.FieldByName(QLatin1String(campo)).setValue(f->value());
            c.Post();
        }
        c.GotoBookmark(linhas.front());
    });
}

// The telephone's own row takes its observation; otherwise the contact's row without telephone is
// filled, or a row is added with the contact's name.
void TvEscDCContatoComFone::foneGravado(TnClientDataSet& fone)
{
    TnClientDataSet& c = cds();
    const QVariant codigo = fone.FieldByName(kCodigo).value();
    const QVariantList telefone = fone.values(kTelefone);
    // DDD, FONE and RAMAL are part of the key, so filling a row without telephone changes its key.
    // The permission is lifted for that, and the guard puts the former value back on every way
    // out.
    const bool podiaAlterar = PodeAlterarChave;
    PodeAlterarChave = true;
    auto restaurar = qScopeGuard([&] { PodeAlterarChave = podiaAlterar; });
    Sincronizar([&] {
        auto copiarFone = [&] {
            for (int i = 0; i < kTelefone.size(); ++i)
                c.FieldByName(kTelefone[i]).setValue(telefone[i]);
            c.FieldByName(QStringLiteral("OBSERVFONECONTATO")).setValue(fone.FieldByName(QStringLiteral("OBSERVFONECONTATO")).value());
        };
        // The values must follow the order of the key fields: contact 2 with 31, 32221234,
        // extension 0 is sought as {2, 31, 32221234, 0}.
        if (c.Locate(ChavePrimaria(), QVariantList{codigo} + telefone)) {
            c.Edit();
            copiarFone();
            c.Post();
            return;
        }
        // A contact with no row at all is not added here; it appears when the list is next read.
        if (!c.Locate(kCodigo, codigo))
            return;
        if (c.FieldByName(QStringLiteral("DDD")).asInteger() == 0) {
            c.Edit();
            copiarFone();
            c.Post();
            return;
        }
        // Both values are read before Append, which makes the new empty row current. The e-mail
        // comes from the contact's existing row; the name prefers the open master of the telephone
        // module.
        const QVariant email = c.FieldByName(QStringLiteral("EMAIL")).value();
        QVariant nome = c.FieldByName(QStringLiteral("NOMECONTATO")).value();
        TnDMClientDataSet* dono = donoDe(fone);
        if (dono && dono->mestre() && dono->mestre()->cds().Active())
            nome = dono->mestre()->cds().FieldByName(QStringLiteral("NOMECONTATO")).value();
        c.Append();
        c.FieldByName(kCodigo).setValue(codigo);
        c.FieldByName(QStringLiteral("NOMECONTATO")).setValue(nome);
        c.FieldByName(QStringLiteral("EMAIL")).setValue(email);
        copiarFone();
        c.Post();
    });
}

void TvEscDCContatoComFone::SincroExcluir(const QVariantList& chave)
{
    // A single value is a contact's code; any other key, such as the four-part one of a telephone,
    // is left to the base class.
    if (chave.size() != 1) {
        TnDMConsulta::SincroExcluir(chave);
        return;
    }
    // A deleted contact takes every row of its with it.
    TnClientDataSet& c = cds();
    if (!c.Active() || c.State() != nDataSetState::Browse)
        return;
    Sincronizar([&] {
        // Each pass deletes one row and searches again, so a contact with three telephones takes
        // three passes and the fourth search ends the loop.
        while (c.Locate(kCodigo, chave.first()))
            c.Delete();
    });
}
