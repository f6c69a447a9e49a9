/*
 * Registers conversations with contacts, filters them by day and, after a new one is saved, can
 * lead on to a cost entry. The state is noted before the post, because the after-post step must
 * tell an insert from an edit. That step looks up the type's flag and the contact's company,
 * remembers the codes they were read for, and then decides whether to open the cost window. The
 * day filter is independent of this: the buttons set a date that the dataset's filter callback
 * reads.
 */
#include "vEscDMContatoHistorico_U.h"

#include "nIForm.h"
#include "nRegistry.h"
#include "nSQL.h"

const char* const TvEscDMContatoHistorico::kSelect =
    "Select t_t.CODIGOCONTATO,t_t.DATAHORACONTATO,t_t.DURACAOCONTATO,t_t.CODIGOFORMACONTATO,t_t.CODIGOTIPOCONTATO,"
    "t_t.CODIGOUSUARIO,t_t.DETALHCONTATO from CONTATOHISTORICO t_t ORDER BY t_t.CodigoContato, t_t.DataHoraContato";

TvEscDMContatoHistorico::TvEscDMContatoHistorico(QObject* parent) : TnDMClientDataSet(parent)
{
    cds().CommandText = QString::fromLatin1(kSelect);
    CadCons = QStringLiteral("TvEscDCContatoHistorico");
    Relatorios = {QStringLiteral("vEscRRContatoHistorico")};
    DefAdic.Ordem = QStringLiteral("CodigoContato, DataHoraContato");
    DefAdic.Menus = {{.Category = "02 Movimentos\\25 Contatos", .Caption = "Históricos Contatos", .Index = 10,
                      .ShortCutStr = "Shift+Ctrl+H", .ImageIndex = 175}};
}

void vEscCamposContatoHistorico(TnDMClientDataSet& dm)
{
    // The contact is picked in the list of contacts with telephones.
    dm.campo("CODIGOCONTATO", {.Dicionario = "CODIGOCONTATO", .LinkLookupKeyFields = "CODIGOCONTATO",
                               .Consulta = "TvEscDCContatoComFone"});
    dm.campo("DATAHORACONTATO", {.DisplayLabel = "Data Hora", .Hint = "Informa a data e hora do contato",
                                 .Dicionario = "DICDATAHORA"});
    dm.campo("CODIGOFORMACONTATO", {.Dicionario = "CODIGOFORMACONTATO"});
    dm.campo("CODIGOTIPOCONTATO", {.Dicionario = "CODIGOTIPOCONTATO"});
    dm.campo("CODIGOUSUARIO", {.Dicionario = "CODIGOUSUARIO"});
}

void TvEscDMContatoHistorico::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    vEscCamposContatoHistorico(*this);
    campo("DURACAOCONTATO", {.DisplayLabel = "Previsão Tempo em Horas (de Relógio)",
                             .Hint = "Previsão do tempo que gasto em horas de relógio, ou seja, 1:30 = 90 minutos",
                             .Tamanho = 9, .TipoDado = ntdMinutoPara2Horas});
    campo("DETALHCONTATO", {.DisplayLabel = "Detalhe", .Hint = "Informe o detalhe do contato", .TipoControle = ntcRichText});
    // A null date lets every row through. Otherwise only the date part is compared, so
    // conversations at 09:00 and 14:30 of the chosen day both stay, and a row without date and
    // time is hidden.
    cds().OnFilterRecord = [this](TnClientDataSet& ds) {
        if (FDataContatoFiltro.isNull())
            return true;
        const TnField& f = ds.FieldByName(QStringLiteral("DATAHORACONTATO"));
        return !f.isNull() && f.asDateTime().date() == FDataContatoFiltro;
    };
}

void TvEscDMContatoHistorico::DepoisConfigurar(nIForm* form)
{
    TnDMClientDataSet::DepoisConfigurar(form);
    if (!form)
        return;
    // The day of the conversation under the cursor, or every day again.
    form->CriarToolButton({.caption = QStringLiteral("Filtrar Dia"),
                           .hint = QStringLiteral("Mostrar somente os contatos do dia do contato atual"),
                           .onClick = [this] {
                               // The date travels as day/month/year text, the form
                               // FiltrarDataContato parses. A current record without a date gives
                               // empty text, which shows every day.
                               const TnField& f = cds().FieldByName(QStringLiteral("DATAHORACONTATO"));
                               FiltrarDataContato(f.isNull() ? QString()
                                                             : f.asDateTime().date().toString(QStringLiteral("dd/MM/yyyy")));
                           }});
    form->CriarToolButton({.caption = QStringLiteral("Todos os Dias"),
                           .hint = QStringLiteral("Mostrar os contatos de todos os dias"),
                           .onClick = [this] { FiltrarDataContato(QString()); }});
}

// Sets the day to show; blank text removes the restriction. On a closed dataset only the date is
// stored.
void TvEscDMContatoHistorico::FiltrarDataContato(const QString& texto)
{
    const QString t = texto.trimmed();
    FDataContatoFiltro = t.isEmpty() ? QDate() : nParseDataDigitada(t);
    TnClientDataSet& c = cds();
    if (!c.Active())
        return;
    // Filtering stays on even without a date, as the callback then accepts every row; the refresh
    // makes it judge the rows again.
    c.Filtered = true;
    c.refreshFilter();
}

// Forgetting the contact code makes the next post read the company again, even for the same
// contact.
void TvEscDMContatoHistorico::LimparChaveConfig()
{
    TnDMClientDataSet::LimparChaveConfig();
    FChaveEmpresa.clear();
}

void TvEscDMContatoHistorico::nClientDataSetBeforePost()
{
    FDataSetState = cds().State();
    TnDMClientDataSet::nClientDataSetBeforePost();
}

void TvEscDMContatoHistorico::nClientDataSetAfterInsert()
{
    TnDMClientDataSet::nClientDataSetAfterInsert();
    LimparChaveConfig();
}

void TvEscDMContatoHistorico::nClientDataSetAfterPost()
{
    TnDMClientDataSet::nClientDataSetAfterPost();
    // An edit does not lead to the cost entry, nor does a contact without a company.
    const bool inseriu = FDataSetState == nDataSetState::Insert;
    FDataSetState = nDataSetState::Browse;
    nDMConexao& con = conexao();
    const TnField& tipo = cds().FieldByName(QStringLiteral("CODIGOTIPOCONTATO"));
    // The flag is queried only when the type differs from the one remembered. A null flag is kept
    // as an empty string.
    if (tipo.asString() != FChaveConfig) {
        const QVariant v = PegarValorCampo(con, QStringLiteral("CONTATOTIPO"), QStringLiteral("GERARAPONTCUSTO"),
                                           QStringLiteral("CODIGOTIPOCONTATO = ") +
                                               ValorParaSQL(con, tipo.value(), nTipoCampo::Inteiro));
        FGerarApont = v.isNull() ? QString() : v.toString().trimmed();
        FChaveConfig = tipo.asString();
    }
    const TnField& contato = cds().FieldByName(QStringLiteral("CODIGOCONTATO"));
    // Same scheme for the company, whose value stays a QVariant so that null can be told apart
    // below.
    if (contato.asString() != FChaveEmpresa) {
        FCodigoEmpresa = PegarValorCampo(con, QStringLiteral("CONTATO"), QStringLiteral("CODIGOEMPRESA"),
                                         QStringLiteral("CODIGOCONTATO = ") +
                                             ValorParaSQL(con, contato.value(), nTipoCampo::Inteiro));
        FChaveEmpresa = contato.asString();
    }
    // Only an interactive window goes on to the cost entry; imports and headless runs do not.
    if (inseriu && gerarApontamento() && !FCodigoEmpresa.isNull() && form() && !importando())
        abrirApontamentoCusto(cds().FieldByName(QStringLiteral("DATAHORACONTATO")).asDateTime().date());
}

// Opens the cost entry window and prepares a record with the day and the company. Both are
// captured by value, so the callback does not depend on this module's later state.
void TvEscDMContatoHistorico::abrirApontamentoCusto(const QDate& data)
{
    const QVariant empresa = FCodigoEmpresa;
    CriarFormModal(QStringLiteral("TvEscDMCustoEscritApont"), [data, empresa](TnDataModule& dm) {
        auto* custo = dynamic_cast<TnDMClientDataSet*>(&dm);
        if (!custo)
            return;
        TnClientDataSet& c = custo->cds();
        // The dataset must be open before a record can be appended.
        if (!c.Active())
            custo->Open();
        c.Append();
        c.FieldByName(QStringLiteral("DATACUSTO")).setValue(data);
        c.FieldByName(QStringLiteral("CODIGOEMPRESA")).setValue(empresa);
        // Saving the entry ends the window.
        auto salvar = c.AfterPost;
        // The handler already set is captured by value and called first, because this assignment
        // replaces it. The form is tested, since the module may have none.
        c.AfterPost = [salvar, custo](TnClientDataSet& ds) {
            if (salvar)
                salvar(ds);
            if (custo->form())
                custo->form()->Fechar();
        };
    });
}
