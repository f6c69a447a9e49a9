#include "vEscDPConsultaGeralHistCont_U.h"
#include "nAcaoDef.h"
#include "nIPaginas.h"
#include "nRichText.h"
#include "nSQL.h"
#include "vEscConsultaGeralComum.h"

namespace {

const QString kPagina = QStringLiteral("tabHistoricosdoContato");

const char* kSqlLista =
    "select distinct C.CODIGOCONTATO , C.NOMECONTATO from CONTATO C "
    "left join EMPRESA E on (C.CODIGOEMPRESA = E.CODIGOEMPRESA) "
    "left join ESTAB F on (C.CODIGOEMPRESA = F.CODIGOEMPRESA) and (C.CODIGOESTAB = F.CODIGOESTAB) "
    "left join SOCIO S on (C.CODIGOEMPRESA = S.CODIGOEMPRESA) and (C.CODIGOSOCIO = S.CODIGOSOCIO) "
    "join CONTATOHISTORICO CH on (C.CODIGOCONTATO = CH.CODIGOCONTATO)  "
    "where C.CODIGOEMPRESA = :pCodigoEmpresa order by C.NOMECONTATO, C.CODIGOCONTATO";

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
}

void TvEscDPConsultaGeralHistCont::DepoisConfigurar(nIForm* form)
{
    TnDMPowerParamTab::DepoisConfigurar(form);
    vEscCriarAcoesPagina(form);
    nIPagina* p = CriarTab(form, QStringLiteral("Históricos do Contato"), kPagina);
    if (!p)
        return;
    nGradeDef def;
    def.ordenarTitulos = true;
    def.multiSelecao = true;
    def.divisor = true;
    def.aoSelecionar = [this](const QList<long long>& marcas) {
        SelecionarContatos(marcas);
        vEscAtualizarPagina(this->form(), kPagina);
    };
    p->AddGrade(QStringLiteral("ContatoHistorico"), m_lista, def);
    p->AddPainelParametros(QStringLiteral("ContatoHistorico"), m_exibir, true, true);
}

void TvEscDPConsultaGeralHistCont::SelecionarContatos(const QList<long long>& marcas)
{
    m_selecionados = marcas;
    MontarDetalhe();
}

void TvEscDPConsultaGeralHistCont::MontarDetalhe()
{
    TnpqParamItem& detalhe = m_exibir.Param(QStringLiteral("pDetalhe"));
    detalhe.Clear();
    if (!m_lista.Active() || m_lista.IsEmpty())
        return;
    // Walking the selected rows must not rebuild the detail.
    auto rolar = std::exchange(m_lista.AfterScroll, nullptr);
    const nBookmark atual = m_lista.GetBookmark();
    QStringList codigos;
    for (nBookmark b : std::as_const(m_selecionados)) {
        if (!m_lista.BookmarkValid(b))
            continue;
        m_lista.GotoBookmark(b);
        codigos << m_lista["CODIGOCONTATO"].asString();
    }
    if (atual >= 0 && m_lista.BookmarkValid(atual))
        m_lista.GotoBookmark(atual);
    m_lista.AfterScroll = rolar;
    const QString lista = codigos.join(QLatin1Char(';'));
    if (lista.trimmed().isEmpty())
        return;
    nDMConexao& con = conexao();
    const QString condicao = FilterInterval(con, QStringLiteral("CH.CODIGOCONTATO"), lista);
    if (condicao.trimmed().isEmpty())
        return;
    const bool varios = codigos.size() > 1;
    QString texto;
    nQuery q(con, QString::fromLatin1(kSqlDetalhe).arg(condicao));
    q.exec();
    while (q.next()) {
        texto += q.asDateTime(QStringLiteral("DATAHORACONTATO")).toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) + kQuebra;
        if (varios)
            texto += QStringLiteral("Contato: ") + q.asString(QStringLiteral("CODIGOCONTATO")) + QStringLiteral(" - ")
                     + q.asString(QStringLiteral("NOMECONTATO")) + kQuebra;
        if (!q.isNull(QStringLiteral("CODIGOFORMACONTATO")))
            texto += QStringLiteral("Forma Contato: ") + q.asString(QStringLiteral("CODIGOFORMACONTATO")) + QStringLiteral(" - ")
                     + q.asString(QStringLiteral("DESCRFORMACONTATO")) + kQuebra;
        texto += QStringLiteral("Tipo Contato: ") + q.asString(QStringLiteral("CODIGOTIPOCONTATO")) + QStringLiteral(" - ")
                 + q.asString(QStringLiteral("DESCRTIPOCONTATO")) + kQuebra;
        if (!q.isNull(QStringLiteral("CODIGOUSUARIO")))
            texto += QStringLiteral("Usuário: ") + q.asString(QStringLiteral("CODIGOUSUARIO")) + QStringLiteral(" - ")
                     + q.asString(QStringLiteral("NOMEUSUARIOCOMPL")) + kQuebra;
        texto += kQuebra + RTFToTXT(q.asString(QStringLiteral("DETALHCONTATO")), kQuebra) + kQuebra + kQuebra + kQuebra;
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
    m_selecionados.clear();
    m_lista.Params[QStringLiteral("pCodigoEmpresa")] = QString::number(empresa);
    if (m_lista.Active())
        m_lista.Close();
    m_lista.setIndexFieldNames(QString());
    m_lista.Open();
    // The current row alone is selected at first.
    if (!m_lista.IsEmpty()) {
        m_lista.First();
        m_selecionados << m_lista.GetBookmark();
        MontarDetalhe();
    }
    vEscAtualizarPagina(form(), kPagina);
}
