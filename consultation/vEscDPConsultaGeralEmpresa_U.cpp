/*
 * Runs a tabbed enquiry on one company: five queries sharing the parameter pCodigoEmpresa fill
 * five in-memory datasets, shown as grids, detail panels and a printed listing. DataModuleCreate
 * declares the fields and builds the panels from them, DepoisConfigurar lays out the tabs, and
 * Executar loads the data. After loading, the compor methods write readable texts into calculated
 * fields, which the panels and the contact grid then show. Fields must exist before panels are
 * built, and rows must be composed before panels are filled. Column names tie the SQL, the field
 * declarations, the grid lists and the panel lists together, so a rename has to reach all of them.
 */
#include "vEscDPConsultaGeralEmpresa_U.h"
#include "nAcaoDef.h"
#include "nDicionario.h"
#include "nIPaginas.h"
#include "TnFrmReport.h"
#include "nListagemRelatorio.h"
#include "vEscConsultaGeralComum.h"

namespace {

// Each page name is used twice: by CriarTab when the tab is built and by vEscAtualizarPagina when
// its contents change. Sharing the constant keeps the two in step. The contacts and status tabs
// have no such constant because nothing here refreshes them by name.
const QString kPaginaEmpresa = QStringLiteral("tabEmpresa");
const QString kPaginaEstab = QStringLiteral("tabMatrizFiliais");
const QString kPaginaSocio = QStringLiteral("tabSocios");

// Left joins keep the configuration row when the accountant or the partner isn't set or no longer
// matches; the name then comes back null. The partner is matched on company and code together, so
// a partner of another company with the same code isn't picked up.
const char* kSqlCfg =
    "select G.CODIGOEMPRESA, G.CONTADORRESPCNPJ , C.NOMECONT , G.SOCIORESPCNPJ , S.NOMESOCIO , G.TIPOENQUAD "
    "from CFGEMPRESAGEM G left join CONTADOR C on (G.CONTADORRESPCNPJ = C.CODIGOCONT) "
    "left join SOCIO S on (G.CODIGOEMPRESA = S.CODIGOEMPRESA) and (G.SOCIORESPCNPJ = S.CODIGOSOCIO) "
    "where G.CODIGOEMPRESA = :pCodigoEmpresa";

// Only EMPRESA is an inner join; the descriptive tables are left joins, so an establishment with a
// blank or unmatched code still appears, just without the description. The establishment code
// breaks ties between equal names, which keeps the row order stable.
const char* kSqlEstab =
    "select E.CODIGOEMPRESA, EM.NOMEEMPRESA, E.CODIGOESTAB, E.NOMEESTAB, E.NOMEFANTASIAESTAB, "
    "TL.DESCRTIPOLOGRADOURO, E.ENDERECOESTAB, E.NUMEROENDERECO, E.COMPLEMENTOENDERECO, E.BAIRROESTAB, "
    "E.DATAALTERACAOENDERECO, E.SIGLAESTADO, ES.NOMEESTADO, E.CODIGOMUNICIPIO, M.NOMEMUNICIPIO, E.CEPESTAB, "
    "E.DDDFONE, E.NUMEROFONE, E.DDDFAX, E.NUMEROFAX, E.NUMEROCXPOSTAL, E.SIGLAESTADOCXPOSTAL, E.CEPCXPOSTAL, "
    "E.EMAIL, E.PAGINAINTERNET, E.DATAINICIOATIV, E.DATAFIMATIV, E.TIPOINSCR, E.INSCRFEDERAL, "
    "E.CODIGONATURJURIDICA, N.DESCRNATURJURIDICA, E.CODIGOATIVFEDERAL, E.DESCRATIVFEDERAL, "
    "E.DATAALTERACAOATIVFEDERAL, E.CODIGOATIVESTADUAL, E.DESCRATIVESTADUAL, E.CODIGOATIVMUNICIPAL, "
    "E.DESCRATIVMUNICIPAL, E.TIPOREGIST, E.NUMEROREGIST, E.DATAREGIST, E.OBSERVREGIST, E.INSCRESTADUAL, "
    "E.INSCRMUNICIPAL, E.CODIGOTABFERIADO, T.DESCRTABFERIADO, E.VALORNOMINALCOTAS, E.CAPITALSOCIAL "
    "from ESTAB E join EMPRESA EM on (E.CODIGOEMPRESA = EM.CODIGOEMPRESA) "
    "left join ESTADO ES on (E.SIGLAESTADO = ES.SIGLAESTADO) "
    "left join MUNICIPIO M on (E.CODIGOMUNICIPIO = M.CODIGOMUNICIPIO) "
    "left join NATURJURIDICA N on (E.CODIGONATURJURIDICA = N.CODIGONATURJURIDICA) "
    "left join TABELAFERIADO T on (E.CODIGOTABFERIADO = T.CODIGOTABFERIADO) "
    "left join TIPOLOGRADOURO TL on (E.CODIGOTIPOLOGRADOURO = TL.CODIGOTIPOLOGRADOURO) "
    "where E.CODIGOEMPRESA = :pCodigoEmpresa order by E.NOMEESTAB, E.CODIGOESTAB";

// ESTADO is joined three times (address, identity card, birth) and MUNICIPIO twice (address,
// birth). The aliases NOMEESTADORG, NOMEESTADONASC and NOMEMUNICIPIONASC keep the repeated name
// columns apart, and comporSocio reads them by exactly these names.
const char* kSqlSocio =
    "select S.CODIGOEMPRESA, E.NOMEEMPRESA, S.CODIGOSOCIO, S.NOMESOCIO, S.TIPOINSCR, S.INSCRFEDERAL, S.CARGOSOCIO, "
    "TL.DESCRTIPOLOGRADOURO, S.ENDERECOSOCIO, S.NUMEROENDERECO, S.COMPLEMENTOENDERECO, S.BAIRROSOCIO, "
    "S.SIGLAESTADO, ES.NOMEESTADO, S.CODIGOMUNICIPIO, M.NOMEMUNICIPIO, S.CEPSOCIO, S.DDDFONE, S.NUMEROFONE, "
    "S.RAMAL, S.DDDFAX, S.NUMEROFAX, S.EMAIL, S.RESPONSAVELLEGAL, S.TIPOSOCIO, S.PERCENTCOTAS, S.QUANTCOTAS, "
    "S.ASSINARELATORIO, S.DATAINICIOSOCIO, S.DATAFIMSOCIO, S.NUMEROINSS, S.NUMEROPIS, S.NUMERORG, "
    "O.SIGLAORGAOEMISSOR, S.SIGLAESTADORG, ERG.NOMEESTADO NOMEESTADORG, S.NUMEROTITULOELEITOR, "
    "S.ZONATITULOELEITOR, S.SECAOTITULOELEITOR, S.DECLARAFISICAESCRIT, S.QUALIFICACAOSOCIO, S.SIGLAESTADONASC, "
    "ENA.NOMEESTADO NOMEESTADONASC, S.DATANASCIMENTO, S.CODIGOMUNICIPIONASC, MNA.NOMEMUNICIPIO NOMEMUNICIPIONASC, "
    "S.NACIONALIDADE, S.GRAUINSTR, S.FORMACAO, S.ESTADOCIVIL, S.REGIMECASAMENTO, S.IDADE, S.NOMEREPRLEGAL, "
    "S.INSCRFEDERALREPRLEGAL, S.QUALIFREPRLEGAL "
    "from SOCIO S join EMPRESA E on (S.CODIGOEMPRESA = E.CODIGOEMPRESA) "
    "left join ESTADO ES on (S.SIGLAESTADO = ES.SIGLAESTADO) "
    "left join ESTADO ERG on (S.SIGLAESTADORG = ERG.SIGLAESTADO) "
    "left join ESTADO ENA on (S.SIGLAESTADONASC = ENA.SIGLAESTADO) "
    "left join MUNICIPIO M on (S.CODIGOMUNICIPIO = M.CODIGOMUNICIPIO) "
    "left join MUNICIPIO MNA on (S.CODIGOMUNICIPIONASC = MNA.CODIGOMUNICIPIO) "
    "left join TIPOLOGRADOURO TL on (S.CODIGOTIPOLOGRADOURO = TL.CODIGOTIPOLOGRADOURO) "
    "left join ORGAOEMISSOR O on (S.CODIGOORGAOEMISSOR = O.CODIGOORGAOEMISSOR) "
    "where S.CODIGOEMPRESA = :pCodigoEmpresa order by S.NOMESOCIO, S.CODIGOSOCIO";

// The join to CONTATOFONE repeats a contact once per telephone, and a contact without one still
// gives a single row with null telephone columns. CODIGOCONTATO must stay first in the ordering:
// comporContatos recognises a new contact by the code changing from one row to the next.
const char* kSqlContato =
    "select C.CODIGOEMPRESA,  C.CODIGOCONTATO , C.NOMECONTATO , C.EMAIL , CF.DDD , CF.FONE , CF.RAMAL , "
    "CF.OBSERVFONECONTATO , C.CODIGOESTAB , C.CODIGOSOCIO from CONTATO C "
    "left join EMPRESA E on (C.CODIGOEMPRESA = E.CODIGOEMPRESA) "
    "left join ESTAB F on (C.CODIGOEMPRESA = F.CODIGOEMPRESA) and (C.CODIGOESTAB = F.CODIGOESTAB) "
    "left join SOCIO S on (C.CODIGOEMPRESA = S.CODIGOEMPRESA) and (C.CODIGOSOCIO = S.CODIGOSOCIO) "
    "left join CONTATOFONE CF on (C.CODIGOCONTATO = CF.CODIGOCONTATO) "
    "where C.CODIGOEMPRESA = :pCodigoEmpresa order by C.CODIGOCONTATO, CF.DDD, CF.FONE, CF.RAMAL";

// Events come oldest first, for the company and its establishments together. The left join to
// USUARIO keeps an event whose user can't be found, with a null user name.
const char* kSqlSituacao =
    "select H.CODIGOEMPRESA, H.CODIGOESTAB, H.DATAEVENTO, H.TIPOEVENTOHISTORICO, H.MOTIVOHISTORICO, H.ANOTACOES, "
    "U.NOMEUSUARIO, H.DATAHORALCTO from HISTORICOEMPRESA H "
    "left join ESTAB E on (H.CODIGOEMPRESA = E.CODIGOEMPRESA) and (H.CODIGOESTAB = E.CODIGOESTAB) "
    "left join USUARIO U on (H.CODIGOUSUARIO = U.CODIGOUSUARIO) "
    "WHERE H.CODIGOEMPRESA = :pCodigoEmpresa order by H.DATAEVENTO, H.CODIGOESTAB, H.TIPOEVENTOHISTORICO";

// Entries are written as "label=stored value", so a stored 1 is shown as "Sim". The other value
// lists in criarCampos use the same form.
const QStringList kNaoSim{QStringLiteral("Não=0"), QStringLiteral("Sim=1")};

// A calculated text field (in memory, not ordering).
TnField& composto(TnClientDataSet& ds, const QString& nome, const QString& label, int tamanho = 250)
{
    TnField& f = ds.AddField(nome, nColType::Varchar, tamanho);
    f.DisplayLabel = label;
    // The queries don't supply these fields, so they hold nothing until one of the compor methods
    // writes them. The name must differ from the selected columns, hence ENDERECO beside
    // ENDERECOESTAB.
    f.Calculado = true;
    return f;
}

// A column read from the query with its label and, when given, its value list.
TnField& coluna(TnClientDataSet& ds, const QString& nome, nColType tipo, const QString& label, int tamanho = 0,
                int escala = 0)
{
    // The reference handed back lets the caller finish the field in the same statement, for
    // instance by adding a value list, a display format or Visible = false. Types without a length
    // leave the size and scale at 0.
    TnField& f = ds.AddField(nome, tipo, tamanho, escala);
    f.DisplayLabel = label;
    return f;
}

// Gives the column as trimmed text, with null turned into an empty string. Callers can therefore
// test isEmpty() alone for null, empty and blank-only values.
QString texto(const TnClientDataSet& ds, const char* campo)
{
    TnField& f = ds.FieldByName(QString::fromLatin1(campo));
    return f.isNull() ? QString() : f.asString().trimmed();
}

// Null gives an empty string, so a missing date doesn't print as an invalid one. 5 March 2020
// gives "05/03/2020".
QString data(const TnClientDataSet& ds, const char* campo)
{
    TnField& f = ds.FieldByName(QString::fromLatin1(campo));
    return f.isNull() ? QString() : f.asDate().toString(QStringLiteral("dd/MM/yyyy"));
}

// Builds a one-line address from the row's street type, street, number and complement. Only the
// street column differs between establishments and partners, so its name is passed in; the other
// three must have the same names in both queries.
QString endereco(const TnClientDataSet& ds, const char* rua)
{
    QStringList p{texto(ds, "DESCRTIPOLOGRADOURO"), texto(ds, rua)};
    const TnField& n = ds.FieldByName(QStringLiteral("NUMEROENDERECO"));
    // A number of 0 counts as no number, so it isn't printed as part of the address.
    if (!n.isNull() && n.asInteger() != 0)
        p << QString::number(n.asInteger());
    p << texto(ds, "COMPLEMENTOENDERECO");
    // An empty QString compares equal to a null one, so this drops every blank part and join()
    // leaves no double spaces. "Rua", "das Flores", 120 and no complement give "Rua das Flores
    // 120".
    p.removeAll(QString());
    return p.join(QLatin1Char(' '));
}

QString estado(const QString& nome, const QString& sigla)
{
    // Only when both parts are missing is the result empty, without a lone separator. "São Paulo"
    // and "SP" give "São Paulo - SP"; an abbreviation that matched no state gives " - SP".
    if (sigla.isEmpty() && nome.isEmpty())
        return {};
    return nome + QStringLiteral(" - ") + sigla;
}

QString municipio(const TnClientDataSet& ds, const char* codigo, const char* nome)
{
    const TnField& c = ds.FieldByName(QString::fromLatin1(codigo));
    // A null code gives an empty text. A code that found no municipality still shows, followed by
    // the separator and an empty name.
    if (c.isNull())
        return {};
    return vEscCodigo4(c.value()) + QStringLiteral(" - ") + texto(ds, nome);
}

// Joins the registration type and its number, as in "CNPJ - " followed by the number. It serves
// both establishments and partners, as both datasets have TIPOINSCR and INSCRFEDERAL under the
// same names.
QString inscricao(const TnClientDataSet& ds)
{
    const TnField& t = ds.FieldByName(QStringLiteral("TIPOINSCR"));
    // nomeDoValor turns the stored number into its label through the value list criarCampos gives
    // TIPOINSCR, so a stored 2 reads "CNPJ". Without that list there would be no label to show.
    const QString tipo = t.isNull() ? QString() : t.nomeDoValor(t.asString());
    if (tipo.isEmpty() && texto(ds, "INSCRFEDERAL").isEmpty())
        return {};
    return tipo + QStringLiteral(" - ") + texto(ds, "INSCRFEDERAL");
}

// "206-2 - Sociedade Empresária Limitada" as "206.2 - ...": the first three digits, ".", the next one.
QString naturezaJuridica(const TnClientDataSet& ds)
{
    const TnField& c = ds.FieldByName(QStringLiteral("CODIGONATURJURIDICA"));
    if (c.isNull())
        return {};
    const QString n = QString::number(c.asInteger());
    // The column is read as an integer, so there is no hyphen to strip: 2062 becomes "2062" and
    // then "206.2". A code of three digits or fewer is left as it is, and just one digit is taken
    // after the point.
    const QString codigo = n.size() > 3 ? n.left(3) + QLatin1Char('.') + n.mid(3, 1) : n;
    return codigo + QStringLiteral(" - ") + texto(ds, "DESCRNATURJURIDICA");
}

QString atividade(const TnClientDataSet& ds, const char* codigo, const char* descr)
{
    const QString c = texto(ds, codigo);
    // The code decides: without it the result is empty, even if a description is stored. The same
    // rule serves the federal, state and municipal activities.
    if (c.isEmpty())
        return {};
    return c + QStringLiteral(" - ") + texto(ds, descr);
}

// Sets the composed fields of every row of a dataset that was just read.
void comporLinhas(TnClientDataSet& ds, const std::function<void()>& compor)
{
    // criarCampos makes the datasets read-only, and this guard lifts that for as long as it is in
    // scope so that Edit and Post can write the calculated fields.
    TnClientDataSet::nReadOnlyBypass livre(ds);
    // Controls are detached during the pass, so views needn't follow the cursor through every row.
    // An empty dataset skips the loop altogether.
    ds.DisableControls();
    for (ds.First(); !ds.Eof(); ds.Next()) {
        ds.Edit();
        // The callback takes no row argument: it works on the dataset's current row, through the
        // reference it captured. It must not move the cursor, or rows would be skipped or composed
        // twice.
        compor();
        ds.Post();
    }
    // Puts the cursor back on the first row, which is the one the panels show when Executar fills
    // them afterwards.
    ds.First();
    ds.EnableControls();
}

// Opens the dataset for the company; only the `grade` columns show in its grid (all when empty).
void abrir(TnClientDataSet& ds, int empresa, const QStringList& grade)
{
    // The parameter is set before opening, and an open dataset is closed first, so the query runs
    // again for the new company instead of keeping the previous rows.
    ds.Params[QStringLiteral("pCodigoEmpresa")] = empresa;
    if (ds.Active())
        ds.Close();
    ds.Open();
    // Hiding happens on the open dataset and works by exclusion: a field not listed in `grade` is
    // hidden from the grid but stays in the dataset, where the compor methods still read it. The
    // flags are set anew on each load.
    if (!grade.isEmpty())
        for (const auto& f : ds.Fields())
            f->Visible = grade.contains(f->FieldName());
    // Sent after the Visible flags are final, so that whoever listens to the dataset sees the
    // finished set of columns.
    ds.notify(nDataEvent::DataSetChanged);
}

// These lists must match the field names exactly, as QStringList::contains is case-sensitive by
// default. A misspelt entry raises no error here; its column just stays hidden.
const QStringList kGradeEstab{"CODIGOESTAB", "NOMEESTAB", "NOMEFANTASIAESTAB", "INSCRFEDERAL"};
const QStringList kGradeSocio{"CODIGOSOCIO", "NOMESOCIO", "INSCRFEDERAL", "CARGOSOCIO"};
// The grid shows the calculated copies CONTATOCODIGO, CONTATONOME and CONTATOEMAIL in place of the
// query's own columns, because comporContatos can leave the copies blank on the further telephones
// of a contact.
const QStringList kGradeContato{"TIPOCONTATO", "CONTATOCODIGO", "CONTATONOME", "CONTATOEMAIL", "TELEFONE", "OBSERVFONECONTATO"};
const QStringList kGradeSituacao{"CODIGOESTAB", "DATAEVENTO", "TIPOEVENTOHISTORICO", "MOTIVOHISTORICO", "ANOTACOES",
                                 "NOMEUSUARIO", "DATAHORALCTO"};

} // namespace

TvEscDPConsultaGeralEmpresa::TvEscDPConsultaGeralEmpresa(QObject* parent) : TnDMPowerParamTab(parent)
{
    setCaption(QStringLiteral("Consulta Geral de Empresas"));
}

void TvEscDPConsultaGeralEmpresa::GerarPrincAction(TnActionList& actions, const nModulos& modulos)
{
    TnDMPowerParamTab::GerarPrincAction(actions, modulos);
    vEscAcaoPagina(actions, modulos, *this, QStringLiteral("Consulta Geral de Empresas"));
}

// One list serves three uses: building the panel, refilling it on each scroll and printing the
// detail under each establishment. Every name here needs a field on m_estab, either a query column
// or a composed text, so a new entry also needs a declaration in criarCampos.
QStringList TvEscDPConsultaGeralEmpresa::CamposPainelEstab()
{
    return {"EMPRESA", "FILIAL", "ENDERECO", "BAIRROESTAB", "DATAALTERACAOENDERECO", "ESTADO", "MUNICIPIO", "CEPESTAB",
            "TELEFONE", "FAX", "CXPOSTAL", "EMAIL", "PAGINAINTERNET", "DATAINICIOATIV", "DATAFIMATIV",
            "INSCRICAOFEDERAL", "NATUREZAJURIDICA", "ATIVIDADEFEDERAL", "DATAALTERACAOATIVFEDERAL",
            "ATIVIDADEESTADUAL", "ATIVIDADEMUNICIPAL", "REGISTRO", "OBSERVREGIST", "INSCRESTADUAL", "INSCRMUNICIPAL",
            "TABELAFERIADO", "VALORNOMINALCOTAS", "CAPITALSOCIAL"};
}

// Plays the same part for partners as CamposPainelEstab does for establishments. PreencherSocio
// also looks up several of these by name to enable or disable them, so removing an entry here
// means removing it from the loops there too.
QStringList TvEscDPConsultaGeralEmpresa::CamposPainelSocio()
{
    return {"EMPRESA", "SOCIO", "INSCRICAOFEDERAL", "CARGOSOCIO", "ENDERECO", "BAIRROSOCIO", "ESTADO", "MUNICIPIO",
            "CEPSOCIO", "TELEFONE", "FAX", "EMAIL", "RESPONSAVELLEGAL", "TIPOSOCIO", "PERCENTCOTAS", "QUANTCOTAS",
            "ASSINARELATORIO", "DATAINICIOSOCIO", "DATAFIMSOCIO", "NUMEROINSS", "NUMEROPIS", "NUMERORG",
            "SIGLAORGAOEMISSOR", "ESTADORG", "NUMEROTITULOELEITOR", "ZONATITULOELEITOR", "SECAOTITULOELEITOR",
            "DECLARAFISICAESCRIT", "QUALIFICACAOSOCIO", "ESTADONASC", "DATANASCIMENTO", "MUNICIPIONASC",
            "NACIONALIDADE", "GRAUINSTR", "FORMACAO", "ESTADOCIVIL", "REGIMECASAMENTO", "IDADE", "NOMEREPRLEGAL",
            "INSCRFEDERALREPRLEGAL", "QUALIFREPRLEGAL"};
}

// Sets up the five datasets and declares their fields without running a query. It has to run
// before vEscMontarPainel, which is given these datasets, and the value lists set here are what
// later turn stored codes into text.
void TvEscDPConsultaGeralEmpresa::criarCampos()
{
    const QStringList tipoInscr{QStringLiteral("CPF=1"), QStringLiteral("CNPJ=2"), QStringLiteral("CNO=3")};
    // The user can only look at these rows. The program itself still writes the calculated fields,
    // under the bypass in comporLinhas, and with LogChanges off those writes aren't kept as
    // pending changes.
    for (TnClientDataSet* ds : {&m_cfg, &m_estab, &m_socio, &m_contato, &m_situacao}) {
        ds->setConexao(&conexao());
        ds->LogChanges = false;
        ds->ReadOnly = true;
        ds->AutoInsert = false;
    }
    m_cfg.Name = QStringLiteral("nClientDataSetCfg");
    m_cfg.CommandText = QString::fromLatin1(kSqlCfg);

    // Establishments: the grid shows code, name and registration; the panel the composed texts.
    m_estab.Name = QStringLiteral("nClientDataSetEstab");
    m_estab.CommandText = QString::fromLatin1(kSqlEstab);
    coluna(m_estab, "CODIGOESTAB", nColType::SmallInt, QStringLiteral("Código"));
    coluna(m_estab, "NOMEESTAB", nColType::Varchar, QStringLiteral("Nome"), 100);
    coluna(m_estab, "NOMEFANTASIAESTAB", nColType::Varchar, QStringLiteral("Nome Fantasia"), 100);
    coluna(m_estab, "INSCRFEDERAL", nColType::Varchar, QStringLiteral("Inscrição"), 20);
    // The shared list serves establishments and partners alike. inscricao relies on its labels,
    // while PreencherSocio tests the number 1, so the value for "CPF" can't change in one place
    // alone.
    coluna(m_estab, "TIPOINSCR", nColType::SmallInt, QStringLiteral("Tipo Inscrição")).Definicao.NomesValores = tipoInscr;
    // comporEstab uses this list to begin the REGISTRO text with the kind of registry, so a stored
    // 2 reads "Cartório".
    coluna(m_estab, "TIPOREGIST", nColType::SmallInt, QStringLiteral("Tipo Registro")).Definicao.NomesValores =
        {QStringLiteral("Junta Comercial=1"), QStringLiteral("Cartório=2"), QStringLiteral("OAB=3")};
    coluna(m_estab, "BAIRROESTAB", nColType::Varchar, QStringLiteral("Bairro"), 60);
    coluna(m_estab, "DATAALTERACAOENDERECO", nColType::Date, QStringLiteral("Data Alteração Endereço"));
    coluna(m_estab, "CEPESTAB", nColType::Integer, QStringLiteral("CEP"));
    coluna(m_estab, "EMAIL", nColType::Varchar, QStringLiteral("E-mail"), 100);
    coluna(m_estab, "PAGINAINTERNET", nColType::Varchar, QStringLiteral("Página Internet"), 100);
    coluna(m_estab, "DATAINICIOATIV", nColType::Date, QStringLiteral("Início Atividade"));
    coluna(m_estab, "DATAFIMATIV", nColType::Date, QStringLiteral("Fim Atividade"));
    coluna(m_estab, "DATAALTERACAOATIVFEDERAL", nColType::Date, QStringLiteral("Data Alteração Atividade Federal"));
    coluna(m_estab, "OBSERVREGIST", nColType::Varchar, QStringLiteral("Observação Registro"), 100);
    coluna(m_estab, "INSCRESTADUAL", nColType::Varchar, QStringLiteral("Inscrição Estadual"), 20);
    coluna(m_estab, "INSCRMUNICIPAL", nColType::Varchar, QStringLiteral("Inscrição Municipal"), 20);
    coluna(m_estab, "VALORNOMINALCOTAS", nColType::Numeric, QStringLiteral("Valor Nominal Cotas"), 18, 2).DisplayFormat =
        QStringLiteral("#,##0.00");
    coluna(m_estab, "CAPITALSOCIAL", nColType::Numeric, QStringLiteral("Capital Social"), 18, 2).DisplayFormat =
        QStringLiteral("#,##0.00");
    // From here on the fields have no column behind them. Each needs a matching assignment in
    // comporEstab; without one it would stay null and its panel line blank.
    composto(m_estab, "EMPRESA", QStringLiteral("Empresa"));
    composto(m_estab, "FILIAL", QStringLiteral("Filial"));
    composto(m_estab, "ENDERECO", QStringLiteral("Endereço"));
    composto(m_estab, "ESTADO", QStringLiteral("Estado"));
    composto(m_estab, "MUNICIPIO", QStringLiteral("Município"));
    composto(m_estab, "INSCRICAOFEDERAL", QStringLiteral("Inscrição Federal"));
    composto(m_estab, "TELEFONE", QStringLiteral("Telefone"));
    composto(m_estab, "FAX", QStringLiteral("Fax"));
    composto(m_estab, "CXPOSTAL", QStringLiteral("Caixa Postal"));
    composto(m_estab, "REGISTRO", QStringLiteral("Tipo - Número - Data Registro"));
    composto(m_estab, "TABELAFERIADO", QStringLiteral("Tabela Feriado"));
    composto(m_estab, "NATUREZAJURIDICA", QStringLiteral("Natureza Jurídica"));
    composto(m_estab, "ATIVIDADEFEDERAL", QStringLiteral("Atividade Federal"));
    composto(m_estab, "ATIVIDADEESTADUAL", QStringLiteral("Atividade Estadual"));
    composto(m_estab, "ATIVIDADEMUNICIPAL", QStringLiteral("Atividade Municipal"));

    // Partners.
    m_socio.Name = QStringLiteral("nClientDataSetSocio");
    m_socio.CommandText = QString::fromLatin1(kSqlSocio);
    coluna(m_socio, "CODIGOSOCIO", nColType::SmallInt, QStringLiteral("Código"));
    coluna(m_socio, "NOMESOCIO", nColType::Varchar, QStringLiteral("Nome"), 100);
    coluna(m_socio, "INSCRFEDERAL", nColType::Varchar, QStringLiteral("Inscrição"), 20);
    coluna(m_socio, "TIPOINSCR", nColType::SmallInt, QStringLiteral("Tipo Inscrição")).Definicao.NomesValores = tipoInscr;
    coluna(m_socio, "CARGOSOCIO", nColType::Varchar, QStringLiteral("Cargo"), 50);
    coluna(m_socio, "BAIRROSOCIO", nColType::Varchar, QStringLiteral("Bairro"), 60);
    coluna(m_socio, "CEPSOCIO", nColType::Integer, QStringLiteral("CEP"));
    coluna(m_socio, "EMAIL", nColType::Varchar, QStringLiteral("E-mail"), 100);
    coluna(m_socio, "RESPONSAVELLEGAL", nColType::Char, QStringLiteral("Responsável Legal"), 1).Definicao.NomesValores = kNaoSim;
    coluna(m_socio, "TIPOSOCIO", nColType::SmallInt, QStringLiteral("Tipo Sócio")).Definicao.NomesValores =
        {QStringLiteral("Sócio=1"), QStringLiteral("Administrador=2")};
    coluna(m_socio, "PERCENTCOTAS", nColType::Numeric, QStringLiteral("Percentual Cotas"), 18, 2).DisplayFormat =
        QStringLiteral("#,##0.00");
    // Quantities keep three decimals, in both the scale and the display format, unlike the two
    // used for percentages and money. Scale and format must agree, or digits would be hidden or
    // padded.
    coluna(m_socio, "QUANTCOTAS", nColType::Numeric, QStringLiteral("Quantidade Cotas"), 18, 3).DisplayFormat =
        QStringLiteral("#,##0.000");
    coluna(m_socio, "ASSINARELATORIO", nColType::Char, QStringLiteral("Assina Relatórios"), 1).Definicao.NomesValores = kNaoSim;
    coluna(m_socio, "DATAINICIOSOCIO", nColType::Date, QStringLiteral("Início Sócio"));
    coluna(m_socio, "DATAFIMSOCIO", nColType::Date, QStringLiteral("Fim Sócio"));
    coluna(m_socio, "NUMEROINSS", nColType::Varchar, QStringLiteral("Número INSS"), 20);
    coluna(m_socio, "NUMEROPIS", nColType::Varchar, QStringLiteral("PIS"), 20);
    coluna(m_socio, "NUMERORG", nColType::Varchar, QStringLiteral("Carteira de Identidade"), 20);
    coluna(m_socio, "SIGLAORGAOEMISSOR", nColType::Varchar, QStringLiteral("Órgão Emissor"), 10);
    coluna(m_socio, "NUMEROTITULOELEITOR", nColType::Varchar, QStringLiteral("Título Eleitor"), 20);
    coluna(m_socio, "ZONATITULOELEITOR", nColType::Varchar, QStringLiteral("Zona"), 5);
    coluna(m_socio, "SECAOTITULOELEITOR", nColType::Varchar, QStringLiteral("Seção"), 5);
    coluna(m_socio, "DECLARAFISICAESCRIT", nColType::Char, QStringLiteral("Declaração Pessoa Física"), 1).Definicao.NomesValores = kNaoSim;
    // Up to 8 the odd values are shareholders ("Acionista") and the even ones partners ("Sócio"),
    // in pairs for natural or legal person and for Brazil or abroad; 9 stands alone for "Titular".
    coluna(m_socio, "QUALIFICACAOSOCIO", nColType::SmallInt, QStringLiteral("Qualificação IR")).Definicao.NomesValores = {
        QStringLiteral("Acionista Pessoa Física Domiciliado no Brasil=1"), QStringLiteral("Sócio Pessoa Física Domiciliado no Brasil=2"),
        QStringLiteral("Acionista Pessoa Jurídica Domiciliado no Brasil=3"), QStringLiteral("Sócio Pessoa Jurídica Domiciliado no Brasil=4"),
        QStringLiteral("Acionista Pessoa Física Residente ou Domiciliado no Exterior=5"),
        QStringLiteral("Sócio Pessoa Física Residente ou Domiciliado no Exterior=6"),
        QStringLiteral("Acionista Pessoa Jurídica Residente ou Domiciliado no Exterior=7"),
        QStringLiteral("Sócio Pessoa Jurídica Residente ou Domiciliado no Exterior=8"), QStringLiteral("Titular=9")};
    coluna(m_socio, "DATANASCIMENTO", nColType::Date, QStringLiteral("Data Nascimento"));
    // The text is cut at each semicolon into "label=value" entries, so a label can't contain one.
    // The value is the number written after the sign and not the position: "Brasileiro" is the
    // second entry but is stored as 10, and the numbers have gaps.
    coluna(m_socio, "NACIONALIDADE", nColType::SmallInt, QStringLiteral("Nacionalidade")).Definicao.NomesValores =
        QStringLiteral("Em Branco=0;Brasileiro=10;Naturalizado brasileiro=20;Argentino=21;Boliviano=22;Chileno=23;"
                       "Paraguaio=24;Uruguaio=25;Alemão=30;Belga=31;Britânico=32;Canadense=34;Espanhol=35;"
                       "Norte-americano(EUA)=36;Francês=37;Suíço=38;Italiano=39;Japonês=41;Chinês=42;Coreano=43;"
                       "Português=45;Outros latino-americanos=48;Outros asiáticos=49;Outros=50")
            .split(QLatin1Char(';'));
    coluna(m_socio, "GRAUINSTR", nColType::SmallInt, QStringLiteral("Grau de Instrução")).Definicao.NomesValores =
        QStringLiteral("Em Branco=0;Analfabeto=1;Até 4ª Série do 1º Grau Incompleta=2;4ª Série do 1º Grau Completa=3;"
                       "5ª Série a 8ª Série do 1º Grau Incompleta=4;1º Grau Completo=5;2º Grau Incompleto=6;"
                       "2º Grau Completo=7;Superior Incompleto=8;Superior Completo=9;Pós-Graduação=10;Mestrado=11;"
                       "Doutorado=12;Ph. D.=13")
            .split(QLatin1Char(';'));
    coluna(m_socio, "FORMACAO", nColType::Varchar, QStringLiteral("Formação"), 50);
    coluna(m_socio, "ESTADOCIVIL", nColType::SmallInt, QStringLiteral("Estado Civil")).Definicao.NomesValores =
        QStringLiteral("Em Branco=0;Solteiro=1;Casado=2;Divorciado/Separado Judicialmente=3;Viúvo=4;Concubinado=5;Outros=6")
            .split(QLatin1Char(';'));
    coluna(m_socio, "REGIMECASAMENTO", nColType::SmallInt, QStringLiteral("Regime de Casamento")).Definicao.NomesValores =
        QStringLiteral("Em Branco=0;Comunhão Parcial de Bens=1;Comunhão Universal de Bens=2;Separação Total de Bens=3;"
                       "Participação Final nos Aquestos=4")
            .split(QLatin1Char(';'));
    // Despite the name this isn't a number of years but a category: 1 for of age, 2 for a minor.
    // PreencherSocio compares it with 2 to decide on the legal representative's fields.
    coluna(m_socio, "IDADE", nColType::SmallInt, QStringLiteral("Idade")).Definicao.NomesValores =
        {QStringLiteral("Em Branco=0"), QStringLiteral("Maior=1"), QStringLiteral("Menor=2")};
    coluna(m_socio, "NOMEREPRLEGAL", nColType::Varchar, QStringLiteral("Representante Legal"), 100);
    coluna(m_socio, "INSCRFEDERALREPRLEGAL", nColType::Varchar, QStringLiteral("CPF Representante Legal"), 20);
    coluna(m_socio, "QUALIFREPRLEGAL", nColType::SmallInt, QStringLiteral("Qualificação Representante Legal")).Definicao.NomesValores =
        QStringLiteral("Nenhuma=0;Procurador=1;Curador=2;Mãe=3;Pai=4;Tutor=5;Outro=6").split(QLatin1Char(';'));
    // The counterpart of the establishment block: comporSocio fills these. ESTADORG, ESTADONASC
    // and MUNICIPIONASC exist only for partners and draw on the aliased joins of the query.
    composto(m_socio, "EMPRESA", QStringLiteral("Empresa"));
    composto(m_socio, "SOCIO", QStringLiteral("Sócio"));
    composto(m_socio, "ENDERECO", QStringLiteral("Endereço"));
    composto(m_socio, "ESTADO", QStringLiteral("Estado"));
    composto(m_socio, "MUNICIPIO", QStringLiteral("Município"));
    composto(m_socio, "INSCRICAOFEDERAL", QStringLiteral("Inscrição Federal"));
    composto(m_socio, "TELEFONE", QStringLiteral("Telefone"));
    composto(m_socio, "FAX", QStringLiteral("Fax"));
    composto(m_socio, "ESTADORG", QStringLiteral("Estado RG"));
    composto(m_socio, "ESTADONASC", QStringLiteral("Estado Nascimento"));
    composto(m_socio, "MUNICIPIONASC", QStringLiteral("Município Nascimento"));

    // Contacts: one row per telephone.
    m_contato.Name = QStringLiteral("nClientDataSetContato");
    m_contato.CommandText = QString::fromLatin1(kSqlContato);
    {
        // Declared directly because composto makes text fields, and this one holds a number that
        // the value list names. It isn't in the query; comporContatos works it out from the
        // partner and establishment codes.
        TnField& t = m_contato.AddField(QStringLiteral("TIPOCONTATO"), nColType::SmallInt);
        t.DisplayLabel = QStringLiteral("Tipo Contato");
        t.Calculado = true;
        t.Definicao.NomesValores = {QStringLiteral("Empresa=1"), QStringLiteral("Filial=2"), QStringLiteral("Sócio=3")};
        // The further telephones of a contact are of type 0: blank.
        t.OnGetText = [](TnField& f, QString& texto, bool) {
            // Only the displayed text is cleared; the stored 0 stays. The value list has no entry
            // for 0, so the blank has to be produced here.
            if (f.isNull() || f.asInteger() == 0)
                texto.clear();
        };
    }
    // Kept as text apart from CODIGOCONTATO, so that it can be blank on repeated rows while the
    // original code stays on every row for comparison.
    composto(m_contato, "CONTATOCODIGO", QStringLiteral("Contato"), 10);
    composto(m_contato, "CONTATONOME", QStringLiteral("Nome"), 50);
    composto(m_contato, "CONTATOEMAIL", QStringLiteral("E-mail"), 1000);
    composto(m_contato, "TELEFONE", QStringLiteral("Telefone"), 40);
    coluna(m_contato, "OBSERVFONECONTATO", nColType::Varchar, QStringLiteral("Observação"), 50);

    // Status history.
    m_situacao.Name = QStringLiteral("nClientDataSetSituacao");
    m_situacao.CommandText = QString::fromLatin1(kSqlSituacao);
    // This dataset has no composed fields: its grid shows the query columns directly, with the
    // dictionary supplying names for the event type and the reason.
    coluna(m_situacao, "CODIGOEMPRESA", nColType::SmallInt, QStringLiteral("Empresa")).Visible = false;
    coluna(m_situacao, "CODIGOESTAB", nColType::SmallInt, QStringLiteral("Filial"));
    coluna(m_situacao, "DATAEVENTO", nColType::Date, QStringLiteral("Data Evento"));
    {
        TnField& f = coluna(m_situacao, "TIPOEVENTOHISTORICO", nColType::SmallInt, QStringLiteral("Tipo Evento"));
        f.Definicao.Dicionario = QStringLiteral("DICTIPOEVENTOHISTORICO");
        nDicionario::instance().aplicar(f);
        // The label is set again after the dictionary has been applied, so this caption stands
        // whatever the dictionary may have put on the field. The same is done for the reason
        // below.
        f.DisplayLabel = QStringLiteral("Tipo Evento");
    }
    {
        TnField& f = coluna(m_situacao, "MOTIVOHISTORICO", nColType::SmallInt, QStringLiteral("Motivo "));
        f.Definicao.Dicionario = QStringLiteral("DICMOTIVOHISTORICO");
        nDicionario::instance().aplicar(f);
        f.DisplayLabel = QStringLiteral("Motivo ");
    }
    coluna(m_situacao, "ANOTACOES", nColType::Varchar, QStringLiteral("Anotações Diversas"), 500);
    coluna(m_situacao, "NOMEUSUARIO", nColType::Varchar, QStringLiteral("Usuário"), 60);
    coluna(m_situacao, "DATAHORALCTO", nColType::Timestamp, QStringLiteral("Data Hora Lançamento"));
}

void TvEscDPConsultaGeralEmpresa::DataModuleCreate()
{
    TnDMPowerParamTab::DataModuleCreate();
    // A page shows its rows; it has no completion message to show.
    setMsgConcluidoAutomatico(false);
    vEscParamsPagina(npqPowerParam(), false);
    m_pEmpresa.setCaption(QStringLiteral("Consulta Geral Empresa"));
    // The three are strings because Executar stores finished texts in them, such as a code
    // followed by a name, and not the bare codes. It finds them by these names.
    m_pEmpresa.AddParam(QStringLiteral("pCodigoContadorResp"), nParType::String, QStringLiteral("Contador Responsável"));
    m_pEmpresa.AddParam(QStringLiteral("pCodigoSocioResp"), nParType::String, QStringLiteral("Sócio Responsável"));
    m_pEmpresa.AddParam(QStringLiteral("pTipoEnquadramento"), nParType::String,
                        QStringLiteral("Tipo Enquadramento na Junta Comercial"));
    criarCampos();
    // Needs the fields from criarCampos to be in place, as the panel is built from the dataset and
    // the list of field names.
    vEscMontarPainel(m_pEstab, m_estab, CamposPainelEstab());
    vEscMontarPainel(m_pSocio, m_socio, CamposPainelSocio());
    // Moving to another row refills the panel beside the grid. The handlers are attached last,
    // once the panel they fill exists, and Executar takes them off while it loads.
    m_estab.AfterScroll = [this](TnClientDataSet&) { PreencherEstab(); };
    m_socio.AfterScroll = [this](TnClientDataSet&) { PreencherSocio(); };
}

// Builds the tabs in display order. CriarTab can give back a null page, so each result is tested
// before a grid or panel is added to it.
void TvEscDPConsultaGeralEmpresa::DepoisConfigurar(nIForm* form)
{
    TnDMPowerParamTab::DepoisConfigurar(form);
    vEscCriarAcoesPagina(form);
    nGradeDef ordenar;
    ordenar.ordenarTitulos = true;
    // A copy, so the pages with a panel keep the title setting as well. The divider is switched on
    // only for establishments and partners, which put a grid and a panel on the same page;
    // contacts and status use the plain definition.
    nGradeDef comPainel = ordenar;
    comPainel.divisor = true;
    if (nIPagina* p = CriarTab(form, QStringLiteral("Empresa"), kPaginaEmpresa))
        p->AddPainelParametros(QStringLiteral("Empresa"), m_pEmpresa, true, true);
    if (nIPagina* p = CriarTab(form, QStringLiteral("Matriz/Filiais"), kPaginaEstab)) {
        p->AddGrade(QStringLiteral("Estab"), m_estab, comPainel);
        p->AddPainelParametros(QStringLiteral("Estab"), m_pEstab, true, true);
    }
    if (nIPagina* p = CriarTab(form, QStringLiteral("Sócios"), kPaginaSocio)) {
        p->AddGrade(QStringLiteral("Socio"), m_socio, comPainel);
        p->AddPainelParametros(QStringLiteral("Socio"), m_pSocio, true, true);
    }
    if (nIPagina* p = CriarTab(form, QStringLiteral("Contatos"), QStringLiteral("tabContatos")))
        p->AddGrade(QStringLiteral("Contato"), m_contato, ordenar);
    if (nIPagina* p = CriarTab(form, QStringLiteral("Situação"), QStringLiteral("tabSituacao")))
        p->AddGrade(QStringLiteral("Situacao"), m_situacao, ordenar);
    // The action captures this module by pointer, so it mustn't be triggered after the module is
    // destroyed. The report returned by ImprimirDados isn't kept here and is released as soon as
    // the call ends.
    vEscCriarAcaoImprimir(form, [this] { ImprimirDados(); });
    if (form)
        setPaginaAtiva(0);
}

// Writes the readable texts of each establishment row. It needs m_estab open, and reads columns
// such as NOMEEMPRESA that appear in neither the grid nor the panel by themselves.
void TvEscDPConsultaGeralEmpresa::comporEstab()
{
    TnClientDataSet& d = m_estab;
    comporLinhas(d, [&d] {
        d["EMPRESA"].setValue(vEscCodigo4(d["CODIGOEMPRESA"].value()) + QStringLiteral(" - ") + texto(d, "NOMEEMPRESA"));
        QString filial = vEscCodigo4(d["CODIGOESTAB"].value()) + QStringLiteral(" - ") + texto(d, "NOMEESTAB");
        // The trade name is added only when there is one, so the text has two parts or three and
        // never ends in an empty separator on its account.
        if (!texto(d, "NOMEFANTASIAESTAB").isEmpty())
            filial += QStringLiteral(" - ") + texto(d, "NOMEFANTASIAESTAB");
        d["FILIAL"].setValue(filial);
        d["ENDERECO"].setValue(endereco(d, "ENDERECOESTAB"));
        d["ESTADO"].setValue(estado(texto(d, "NOMEESTADO"), texto(d, "SIGLAESTADO")));
        d["MUNICIPIO"].setValue(municipio(d, "CODIGOMUNICIPIO", "NOMEMUNICIPIO"));
        d["INSCRICAOFEDERAL"].setValue(inscricao(d));
        d["TELEFONE"].setValue(vEscFormatarTelefone(d["DDDFONE"].value(), d["NUMEROFONE"].value()));
        d["FAX"].setValue(vEscFormatarTelefone(d["DDDFAX"].value(), d["NUMEROFAX"].value()));
        d["CXPOSTAL"].setValue(vEscJuntar({texto(d, "NUMEROCXPOSTAL"), texto(d, "SIGLAESTADOCXPOSTAL"), texto(d, "CEPCXPOSTAL")}));
        const TnField& tr = d["TIPOREGIST"];
        // Either a type or a number is enough to write the line; a date alone isn't. Type 2,
        // number "15" and 1 March 2020 give "Cartório - 15 - 01/03/2020", and a missing part
        // leaves its place empty between the separators.
        if (!tr.isNull() || !texto(d, "NUMEROREGIST").isEmpty())
            d["REGISTRO"].setValue((tr.isNull() ? QString() : tr.nomeDoValor(tr.asString())) + QStringLiteral(" - ")
                                   + texto(d, "NUMEROREGIST") + QStringLiteral(" - ") + data(d, "DATAREGIST"));
        // Without a holiday table code the field is left unset, so the panel doesn't show a bare
        // separator.
        if (!d["CODIGOTABFERIADO"].isNull())
            d["TABELAFERIADO"].setValue(vEscCodigo4(d["CODIGOTABFERIADO"].value()) + QStringLiteral(" - ")
                                        + texto(d, "DESCRTABFERIADO"));
        d["NATUREZAJURIDICA"].setValue(naturezaJuridica(d));
        d["ATIVIDADEFEDERAL"].setValue(atividade(d, "CODIGOATIVFEDERAL", "DESCRATIVFEDERAL"));
        d["ATIVIDADEESTADUAL"].setValue(atividade(d, "CODIGOATIVESTADUAL", "DESCRATIVESTADUAL"));
        d["ATIVIDADEMUNICIPAL"].setValue(atividade(d, "CODIGOATIVMUNICIPAL", "DESCRATIVMUNICIPAL"));
    });
}

// Does for partners what comporEstab does for establishments, through the same helpers. The
// differences are the extension passed along with the telephone and the separate states and
// municipality for identity card and birth.
void TvEscDPConsultaGeralEmpresa::comporSocio()
{
    TnClientDataSet& d = m_socio;
    comporLinhas(d, [&d] {
        d["EMPRESA"].setValue(vEscCodigo4(d["CODIGOEMPRESA"].value()) + QStringLiteral(" - ") + texto(d, "NOMEEMPRESA"));
        d["SOCIO"].setValue(vEscCodigo4(d["CODIGOSOCIO"].value()) + QStringLiteral(" - ") + texto(d, "NOMESOCIO"));
        d["ENDERECO"].setValue(endereco(d, "ENDERECOSOCIO"));
        d["ESTADO"].setValue(estado(texto(d, "NOMEESTADO"), texto(d, "SIGLAESTADO")));
        d["MUNICIPIO"].setValue(municipio(d, "CODIGOMUNICIPIO", "NOMEMUNICIPIO"));
        d["INSCRICAOFEDERAL"].setValue(inscricao(d));
        d["TELEFONE"].setValue(vEscFormatarTelefone(d["DDDFONE"].value(), d["NUMEROFONE"].value(), d["RAMAL"].value()));
        d["FAX"].setValue(vEscFormatarTelefone(d["DDDFAX"].value(), d["NUMEROFAX"].value()));
        // The abbreviation decides: when it is null the text is empty. The name comes from the
        // alias of the second ESTADO join, not from the address state.
        d["ESTADORG"].setValue(d["SIGLAESTADORG"].isNull() ? QString() : estado(texto(d, "NOMEESTADORG"), texto(d, "SIGLAESTADORG")));
        d["ESTADONASC"].setValue(d["SIGLAESTADONASC"].isNull() ? QString()
                                                                : estado(texto(d, "NOMEESTADONASC"), texto(d, "SIGLAESTADONASC")));
        d["MUNICIPIONASC"].setValue(municipio(d, "CODIGOMUNICIPIONASC", "NOMEMUNICIPIONASC"));
    });
}

void TvEscDPConsultaGeralEmpresa::comporContatos()
{
    TnClientDataSet& d = m_contato;
    // Holds the contact code of the previous row and is invalid before the first. The callback
    // captures it by reference, which works because comporLinhas finishes before this method
    // returns.
    QVariant anterior;
    comporLinhas(d, [&d, &anterior] {
        const QVariant codigo = d["CODIGOCONTATO"].value();
        // True on the first row of each contact. Codes 7, 7, 9 give true, false, true, so a
        // company contact 7 with two telephones gets types 1 and 0. This holds only while rows
        // with the same code are adjacent.
        const bool primeira = !anterior.isValid() || anterior != codigo;
        anterior = codigo;
        if (primeira) {
            // Null and 0 both mean that the contact isn't linked to a partner, and the next line
            // treats establishments alike. A partner link wins over an establishment link, and
            // with neither the contact belongs to the company: 3, 2 or 1.
            const bool socio = !d["CODIGOSOCIO"].isNull() && d["CODIGOSOCIO"].asInteger() != 0;
            const bool estab = !d["CODIGOESTAB"].isNull() && d["CODIGOESTAB"].asInteger() != 0;
            d["TIPOCONTATO"].setValue(socio ? 3 : (estab ? 2 : 1));
            d["CONTATOCODIGO"].setValue(codigo.toString());
            d["CONTATONOME"].setValue(texto(d, "NOMECONTATO"));
            d["CONTATOEMAIL"].setValue(texto(d, "EMAIL"));
        } else {
            // Code, name and e-mail aren't written on these rows, so the grid shows them blank,
            // and the type 0 is blanked by its OnGetText. Only the telephone and its note tell the
            // rows of one contact apart.
            d["TIPOCONTATO"].setValue(0);
        }
        // The number decides: an area code or extension without it isn't shown. This runs for
        // every row, including the first one of a contact with no telephone.
        d["TELEFONE"].setValue(d["FONE"].isNull() ? QString()
                                                  : vEscFormatarTelefone(d["DDD"].value(), d["FONE"].value(), d["RAMAL"].value()));
    });
}

// Copies the current establishment row into its panel and refreshes the page. It runs on each
// scroll, and once directly from Executar, which loads with the scroll handler removed.
void TvEscDPConsultaGeralEmpresa::PreencherEstab()
{
    vEscPreencherPainel(m_pEstab, m_estab, CamposPainelEstab());
    vEscAtualizarPagina(form(), kPaginaEstab);
}

void TvEscDPConsultaGeralEmpresa::PreencherSocio()
{
    vEscPreencherPainel(m_pSocio, m_socio, CamposPainelSocio());
    // Personal documents only for natural persons; the legal representative only for minors.
    const bool vazio = !m_socio.Active() || m_socio.IsEmpty();
    // The emptiness test comes first so that TIPOINSCR isn't read without a row; with no partners
    // both groups end up disabled. The value 1 is "CPF" in the list from criarCampos.
    const bool fisica = !vazio && m_socio["TIPOINSCR"].asInteger() == 1;
    // Being a minor counts only for natural persons. A CNPJ partner gets neither group, a CPF
    // partner with IDADE 1 gets the personal documents only, and one with IDADE 2 gets both.
    const bool menor = fisica && m_socio["IDADE"].asInteger() == 2;
    // Panel parameters are looked up as "t" followed by the field name, so the prefix must match
    // the one used when the panel was built. Both true and false are set each time, as the
    // previous row may have left the opposite state.
    for (const char* c : {"NUMEROINSS", "NUMEROPIS", "NUMERORG", "SIGLAORGAOEMISSOR", "ESTADORG", "NUMEROTITULOELEITOR",
                          "ZONATITULOELEITOR", "SECAOTITULOELEITOR", "DATANASCIMENTO", "ESTADONASC", "MUNICIPIONASC",
                          "NACIONALIDADE", "GRAUINSTR", "FORMACAO", "ESTADOCIVIL", "REGIMECASAMENTO", "IDADE"})
        m_pSocio.Param(QStringLiteral("t") + QString::fromLatin1(c)).setEnabled(fisica);
    for (const char* c : {"NOMEREPRLEGAL", "INSCRFEDERALREPRLEGAL", "QUALIFREPRLEGAL"})
        m_pSocio.Param(QStringLiteral("t") + QString::fromLatin1(c)).setEnabled(menor);
    vEscAtualizarPagina(form(), kPaginaSocio);
}

// Loads everything for the chosen company: clears the old values, opens the five datasets,
// composes the texts, then fills the panels. It can run repeatedly, so nothing from the previous
// company may remain on display.
void TvEscDPConsultaGeralEmpresa::Executar()
{
    TnDMPowerParamTab::Executar();
    FCodigoContato.clear();
    const int empresa = int(ParamItem(QStringLiteral("pCodigoEmpresa")).GetAsInteger());
    // Clearing first matters most for m_pEmpresa, which is filled again only when the company has
    // a configuration row; otherwise the last company's accountant and partner would stay visible.
    for (TnpqPowerParam* set : {&m_pEmpresa, &m_pEstab, &m_pSocio})
        for (int i = 0; i < set->GetCount(); ++i)
            set->GetParams(i).Clear();
    // Dropping the index order makes the rows come in the order of the SQL. comporContatos depends
    // on this: sorted by telephone, for example, the rows of one contact could be separated and
    // each be taken for a new contact.
    for (TnClientDataSet* ds : {&m_cfg, &m_estab, &m_socio, &m_contato, &m_situacao})
        ds->setIndexFieldNames(QString());
    if (m_contato.Active())
        m_contato.Close();
    // Scrolling while the rows are composed refills nothing; the panels are filled once at the end.
    auto rolarEstab = std::exchange(m_estab.AfterScroll, nullptr);
    auto rolarSocio = std::exchange(m_socio.AfterScroll, nullptr);
    // The handlers must be put back on failure as well as on success, or the panels would stop
    // following the grids. The exception then goes on to the caller, and the panel steps below are
    // skipped.
    try {
        abrir(m_cfg, empresa, {});
        abrir(m_estab, empresa, kGradeEstab);
        abrir(m_socio, empresa, kGradeSocio);
        abrir(m_contato, empresa, kGradeContato);
        abrir(m_situacao, empresa, kGradeSituacao);
        comporEstab();
        comporSocio();
        comporContatos();
    } catch (...) {
        m_estab.AfterScroll = rolarEstab;
        m_socio.AfterScroll = rolarSocio;
        throw;
    }
    m_estab.AfterScroll = rolarEstab;
    m_socio.AfterScroll = rolarSocio;

    if (!m_cfg.IsEmpty()) {
        auto codigoNome = [this](const char* codigo, const char* nome) {
            const TnField& c = m_cfg.FieldByName(QString::fromLatin1(codigo));
            // An unset code gives an empty text. A code whose name wasn't found still shows, as
            // the left joins of the query allow for that.
            if (c.isNull())
                return QString();
            return vEscCodigo4(c.value()) + QStringLiteral(" - ") + texto(m_cfg, nome);
        };
        m_pEmpresa.Param(QStringLiteral("pCodigoContadorResp")).SetValue(codigoNome("CONTADORRESPCNPJ", "NOMECONT"));
        m_pEmpresa.Param(QStringLiteral("pCodigoSocioResp")).SetValue(codigoNome("SOCIORESPCNPJ", "NOMESOCIO"));
        const QString enq = texto(m_cfg, "TIPOENQUAD");
        static const QStringList kEnquadramento{QString(), QStringLiteral("Normal"), QStringLiteral("Empresa de Pequeno Porte"),
                                                QStringLiteral("MicroEmpresa")};
        // toInt() gives 0 for text that isn't a number, so the range test covers that too. The
        // list starts with an empty entry so that the code is its own index: "2" gives "Empresa de
        // Pequeno Porte", while "7" or blank is shown as stored.
        const int e = enq.toInt();
        m_pEmpresa.Param(QStringLiteral("pTipoEnquadramento")).SetValue(e >= 1 && e <= 3 ? kEnquadramento[e] : enq);
    }
    // Called directly because the scroll handlers were off during loading. comporLinhas left each
    // cursor on the first row, so the panels start there.
    PreencherEstab();
    PreencherSocio();
    vEscAtualizarPagina(form(), kPaginaEmpresa);
}

// Gathers the pages into one listing from the datasets as they stand, without querying again, and
// hands ownership of the report to the caller.
std::unique_ptr<TnFrmReport> TvEscDPConsultaGeralEmpresa::ImprimirDados()
{
    nListagemDados d = vEscDadosImpressao(*this);
    // The pages in their order; under each establishment and partner, its panel.
    const auto empresa = vEscFichaParametros(m_pEmpresa);
    const auto estabs = vEscFicha(m_estab, CamposPainelEstab(), {QStringLiteral("CODIGOESTAB")});
    const auto socios = vEscFicha(m_socio, CamposPainelSocio(), {QStringLiteral("CODIGOSOCIO")});
    // Describes one printed section. With a detail dataset, master and detail are linked by a
    // column of the same name in both, so establishment 3 gets the detail row whose CODIGOESTAB is
    // 3; without one the key is ignored.
    auto tabela = [](const QString& titulo, TnClientDataSet& ds, TnClientDataSet* painel, const QString& chave) {
        nListagemTabela t;
        t.titulo = titulo;
        t.ds = &ds;
        t.detalhe = painel;
        if (painel)
            t.chaveMestre = t.chaveDetalhe = QStringList{chave};
        return t;
    };
    // The order of insertion is the order of the sections, the same as that of the tabs. The
    // company section prints the parameter sheet itself, and contacts and status are plain tables
    // without detail.
    d.tabelas << tabela(QStringLiteral("Empresa"), *empresa, nullptr, {})
              << tabela(QStringLiteral("Matriz/Filiais"), m_estab, estabs.get(), QStringLiteral("CODIGOESTAB"))
              << tabela(QStringLiteral("Sócios"), m_socio, socios.get(), QStringLiteral("CODIGOSOCIO"))
              << tabela(QStringLiteral("Contatos"), m_contato, nullptr, {})
              << tabela(QStringLiteral("Situação"), m_situacao, nullptr, {});
    return vEscImprimirDados(*this, d);
}
