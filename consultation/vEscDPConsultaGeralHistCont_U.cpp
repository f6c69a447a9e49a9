/*
 * Shows the contacts of a company that have a recorded history, and the history entries of the
 * contacts selected in the grid. Executar reopens the contact list and selects its first row;
 * after that, each change of selection reaches SelecionarContatos. Both paths end in
 * MontarDetalhe, which turns the selected bookmarks into contact codes, queries their entries and
 * writes them twice: as running text for the memo parameter and as rows for the report. The
 * bookmarks in m_selecionados refer to the list as currently opened, so they are dropped before it
 * is reopened.
 */
#include "vEscDPConsultaGeralHistCont_U.h"
#include "nAcaoDef.h"
#include "nIPaginas.h"
#include "nRichText.h"
#include "nSQL.h"
#include "TnFrmReport.h"
#include "nListagemRelatorio.h"
#include "vEscConsultaGeralComum.h"

namespace {

const QString kPagina = QStringLiteral("tabHistoricosdoContato");

// The inner join to CONTATOHISTORICO leaves out contacts without history, and distinct folds the
// repeats it causes: a contact with five entries gives one row. The left joins neither add columns
// nor remove contacts.
const char* kSqlLista =
    "select distinct C.CODIGOCONTATO , C.NOMECONTATO from CONTATO C "
    "left join EMPRESA E on (C.CODIGOEMPRESA = E.CODIGOEMPRESA) "
    "left join ESTAB F on (C.CODIGOEMPRESA = F.CODIGOEMPRESA) and (C.CODIGOESTAB = F.CODIGOESTAB) "
    "left join SOCIO S on (C.CODIGOEMPRESA = S.CODIGOEMPRESA) and (C.CODIGOSOCIO = S.CODIGOSOCIO) "
    "join CONTATOHISTORICO CH on (C.CODIGOCONTATO = CH.CODIGOCONTATO)  "
    "where C.CODIGOEMPRESA = :pCodigoEmpresa order by C.NOMECONTATO, C.CODIGOCONTATO";

// The %1 takes the condition on the contact codes built in MontarDetalhe. Entries come newest
// first across all the chosen contacts, not grouped by contact. The type is an inner join, so each
// returned entry has one; form and user are left joins and may be missing.
const char* kSqlDetalhe =
    " select CH.DATAHORACONTATO ,CH.CODIGOCONTATO ,C.NOMECONTATO ,CH.CODIGOFORMACONTATO ,CF.DESCRFORMACONTATO "
    ",CH.CODIGOTIPOCONTATO ,CT.DESCRTIPOCONTATO ,CH.CODIGOUSUARIO ,U.NOMEUSUARIOCOMPL ,CH.DETALHCONTATO "
    "from CONTATOHISTORICO CH join CONTATO C on (CH.CODIGOCONTATO = C.CODIGOCONTATO) "
    "join CONTATOTIPO CT on (CH.CODIGOTIPOCONTATO = CT.CODIGOTIPOCONTATO) "
    "left join CONTATOFORMA CF on (CH.CODIGOFORMACONTATO = CF.CODIGOFORMACONTATO) "
    "left join USUARIO U on (CH.CODIGOUSUARIO = U.CODIGOUSUARIO) where %1 "
    "order by CH.DATAHORACONTATO desc, CH.CODIGOCONTATO ";

const QString kQuebra = QStringLiteral("\r\n");

} // namespace

TvEscDPConsultaGeralHistCont::TvEscDPConsultaGeralHistCont(QObject* parent) : TnDMPowerParamTab(parent)
{
    setCaption(QStringLiteral("Histórico Contatos"));
}

void TvEscDPConsultaGeralHistCont::GerarPrincAction(TnActionList& actions, const nModulos& modulos)
{
    TnDMPowerParamTab::GerarPrincAction(actions, modulos);
    vEscAcaoPagina(actions, modulos, *this, QStringLiteral("Histórico Contatos"));
}

void TvEscDPConsultaGeralHistCont::DataModuleCreate()
{
    TnDMPowerParamTab::DataModuleCreate();
    // A page shows its rows; it has no completion message to show.
    setMsgConcluidoAutomatico(false);
    vEscParamsPagina(npqPowerParam(), false);
    m_exibir.setCaption(QStringLiteral("Consulta Geral Empresa"));
    m_exibir.AddParam(QStringLiteral("pDetalhe"), nParType::String, QStringLiteral("Detalhe Contato"))
        .setHint(QStringLiteral("Detalhe Contato"))
        .setCtrlType(nCtrlType::Memo);
    m_lista.Name = QStringLiteral("nClientDataSetContatoHistorico");
    m_lista.setConexao(&conexao());
    m_lista.CommandText = QString::fromLatin1(kSqlLista);
    m_lista.LogChanges = false;
    m_lista.ReadOnly = true;
    m_lista.AutoInsert = false;
    TnField& c = m_lista.AddField(QStringLiteral("CODIGOCONTATO"), nColType::Integer);
    c.DisplayLabel = QStringLiteral("Contato");
    c.Required = true;
    c.Definicao.Tamanho = 6;
    TnField& n = m_lista.AddField(QStringLiteral("NOMECONTATO"), nColType::Varchar, 50);
    n.DisplayLabel = QStringLiteral("Nome");
    n.Required = true;
    m_entradas.Name = QStringLiteral("cdsEntradas");
    // The date is kept as text: dd/MM/yyyy hh:mm:ss takes exactly 19 characters.
    vEscCampo(m_entradas, "DATAHORACONTATO", nColType::Varchar, QStringLiteral("Data/Hora"), 19);
    vEscCampo(m_entradas, "CONTATO", nColType::Varchar, QStringLiteral("Contato"), 60);
    vEscCampo(m_entradas, "FORMA", nColType::Varchar, QStringLiteral("Forma Contato"), 60);
    vEscCampo(m_entradas, "TIPO", nColType::Varchar, QStringLiteral("Tipo Contato"), 60);
    vEscCampo(m_entradas, "USUARIO", nColType::Varchar, QStringLiteral("Usuário"), 60);
    vEscCampo(m_entradas, "DETALHE", nColType::Memo, QStringLiteral("Detalhe"));
    m_entradas.CreateDataSet();
}

void TvEscDPConsultaGeralHistCont::DepoisConfigurar(nIForm* form)
{
    TnDMPowerParamTab::DepoisConfigurar(form);
    vEscCriarAcoesPagina(form);
    // Without a tab there is nowhere to put the grid and the memo, so the method stops here and
    // the print action is not created either.
    nIPagina* p = CriarTab(form, QStringLiteral("Históricos do Contato"), kPagina);
    if (!p)
        return;
    nGradeDef def;
    def.ordenarTitulos = true;
    def.multiSelecao = true;
    def.divisor = true;
    // The detail must be rebuilt before the page is refreshed, or the refresh would show the
    // previous selection's text.
    def.aoSelecionar = [this](const QList<long long>& marcas) {
        SelecionarContatos(marcas);
        vEscAtualizarPagina(this->form(), kPagina);
    };
    p->AddGrade(QStringLiteral("ContatoHistorico"), m_lista, def);
    p->AddPainelParametros(QStringLiteral("ContatoHistorico"), m_exibir, true, true);
    vEscCriarAcaoImprimir(form, [this] { ImprimirDados(); });
}

void TvEscDPConsultaGeralHistCont::SelecionarContatos(const QList<long long>& marcas)
{
    m_selecionados = marcas;
    MontarDetalhe();
}

void TvEscDPConsultaGeralHistCont::MontarDetalhe()
{
    TnpqParamItem& detalhe = m_exibir.Param(QStringLiteral("pDetalhe"));
    // Text and rows are cleared before any of the early returns below, so an empty list or
    // selection leaves a blank detail instead of the last contact's history.
    detalhe.Clear();
    m_entradas.EmptyDataSet();
    if (!m_lista.Active() || m_lista.IsEmpty())
        return;
    // Walking the selected rows must not rebuild the detail.
    auto rolar = std::exchange(m_lista.AfterScroll, nullptr);
    // Reading the codes moves the list's current row, so its position is saved here and restored
    // after the loop, before the scroll handler is put back.
    const nBookmark atual = m_lista.GetBookmark();
    QStringList codigos;
    for (nBookmark b : std::as_const(m_selecionados)) {
        // A bookmark that no longer points to a row is skipped, and the remaining ones still
        // count.
        if (!m_lista.BookmarkValid(b))
            continue;
        m_lista.GotoBookmark(b);
        codigos << m_lista["CODIGOCONTATO"].asString();
    }
    if (atual >= 0 && m_lista.BookmarkValid(atual))
        m_lista.GotoBookmark(atual);
    m_lista.AfterScroll = rolar;
    // Contacts 3, 7 and 12 become 3;7;12, the form handed to FilterInterval to build the
    // condition. With no codes, or no condition, the query is not run.
    const QString lista = codigos.join(QLatin1Char(';'));
    if (lista.trimmed().isEmpty())
        return;
    nDMConexao& con = conexao();
    const QString condicao = FilterInterval(con, QStringLiteral("CH.CODIGOCONTATO"), lista);
    if (condicao.trimmed().isEmpty())
        return;
    // With a single contact selected its name would repeat in every entry, so the text names the
    // contact only when there are several.
    const bool varios = codigos.size() > 1;
    QString texto;
    nQuery q(con, QString::fromLatin1(kSqlDetalhe).arg(condicao));
    q.exec();
    // Gives a label such as 3 - Telefone, or an empty string when the code is null; the text below
    // relies on that to leave out the form or user line.
    auto codigoNome = [&q](const char* codigo, const char* nome) {
        return q.isNull(QString::fromLatin1(codigo)) ? QString()
                                                     : q.asString(QString::fromLatin1(codigo)) + QStringLiteral(" - ")
                                                           + q.asString(QString::fromLatin1(nome));
    };
    while (q.next()) {
        const QString plano = RTFToTXT(q.asString(QStringLiteral("DETALHCONTATO")), kQuebra);
        const QString quando = q.asDateTime(QStringLiteral("DATAHORACONTATO")).toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
        const QString contato = codigoNome("CODIGOCONTATO", "NOMECONTATO");
        const QString forma = codigoNome("CODIGOFORMACONTATO", "DESCRFORMACONTATO");
        const QString tipo = codigoNome("CODIGOTIPOCONTATO", "DESCRTIPOCONTATO");
        const QString usuario = codigoNome("CODIGOUSUARIO", "NOMEUSUARIOCOMPL");
        m_entradas.Append();
        m_entradas["DATAHORACONTATO"].setValue(quando);
        m_entradas["CONTATO"].setValue(contato);
        m_entradas["FORMA"].setValue(forma);
        m_entradas["TIPO"].setValue(tipo);
        m_entradas["USUARIO"].setValue(usuario);
        // The report rows get plain \n line breaks, while the memo text keeps the \r\n ones.
        m_entradas["DETALHE"].setValue(QString(plano).replace(kQuebra, QStringLiteral("\n")));
        m_entradas.Post();
        texto += quando + kQuebra;
        if (varios)
            texto += QStringLiteral("Contato: ") + contato + kQuebra;
        if (!forma.isEmpty())
            texto += QStringLiteral("Forma Contato: ") + forma + kQuebra;
        texto += QStringLiteral("Tipo Contato: ") + tipo + kQuebra;
        if (!usuario.isEmpty())
            texto += QStringLiteral("Usuário: ") + usuario + kQuebra;
        // Leaves one blank line between the heading lines and the entry's text, and two blank
        // lines before the next entry.
        texto += kQuebra + plano + kQuebra + kQuebra + kQuebra;
    }
    detalhe.SetValue(texto);
}

void TvEscDPConsultaGeralHistCont::Executar()
{
    TnDMPowerParamTab::Executar();
    FCodigoContato.clear();
    const int empresa = int(ParamItem(QStringLiteral("pCodigoEmpresa")).GetAsInteger());
    for (int i = 0; i < m_exibir.GetCount(); ++i)
        m_exibir.GetParams(i).Clear();
    m_entradas.EmptyDataSet();
    m_selecionados.clear();
    m_lista.Params[QStringLiteral("pCodigoEmpresa")] = QString::number(empresa);
    if (m_lista.Active())
        m_lista.Close();
    // Drops any sort order set on the list, so the query's order by name applies and First lands
    // on the first contact by name.
    m_lista.setIndexFieldNames(QString());
    m_lista.Open();
    // The current row alone is selected at first.
    if (!m_lista.IsEmpty()) {
        m_lista.First();
        m_selecionados << m_lista.GetBookmark();
        MontarDetalhe();
    }
    // Runs even when the company has no contacts with history, so that the old contents leave the
    // screen.
    vEscAtualizarPagina(form(), kPagina);
}

std::unique_ptr<TnFrmReport> TvEscDPConsultaGeralHistCont::ImprimirDados()
{
    nListagemDados d = vEscDadosImpressao(*this);
    nListagemTabela contatos;
    contatos.titulo = QStringLiteral("Contatos");
    contatos.ds = &m_lista;
    nListagemTabela historicos;
    // The two tables have no key between them: the first prints the whole contact list, the second
    // only the entries MontarDetalhe loaded for the current selection.
    historicos.titulo = QStringLiteral("Históricos do Contato");
    historicos.ds = &m_entradas;
    d.tabelas << contatos << historicos;
    return vEscImprimirDados(*this, d);
}
