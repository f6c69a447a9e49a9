#include "vEscDPGerarContato_U.h"

#include "TnDMClientDataSet.h"
#include "Wqconsts.h"
#include "nAcaoDef.h"
#include "nDireitos.h"
#include "nExceptions.h"
#include "nRegistry.h"
#include "nSQL.h"

#include <QHash>
#include <QScopeGuard>
#include <QSet>
#include <optional>
#include <vector>

namespace {

// One record of a source, as the walk needs it.
struct Origem {
    QVariantList identidade;   // values of the source's identity fields of CONTATO
    QString nome;
    QVariant ddd, fone, ramal, dddFax, fax, email;
};

// A source: its parameter, its identity in CONTATO and the select of its records (in the order of their
// codes, so that the new contacts' codes follow it on every engine).
struct Fonte {
    const char* parametro;
    const char* identidade;   // fields of CONTATO, ";"-separated
    const char* sql;
    bool filtroEmpresa;       // the company condition applies (" where ... and ..." form)
    const char* colunaCodigo; // column of its own code condition
    const char* colunas[4];   // identity columns of the select, name column last
    bool temFax;
    bool temRamal;
    const char* colunaDdd;
    const char* colunaFone;
    const char* colunaEmail;
};

const Fonte kFontes[] = {
    {"pCodigoEstab1", "CODIGOEMPRESA;CODIGOESTAB",
     "select S.CODIGOEMPRESA ,S.NOMEEMPRESA ,E.CODIGOESTAB ,E.NOMEESTAB ,E.DDDFONE ,E.NUMEROFONE ,E.DDDFAX ,E.NUMEROFAX "
     ",E.EMAIL from ESTAB E join EMPRESA S on (E.CODIGOEMPRESA = S.CODIGOEMPRESA) %s order by S.CODIGOEMPRESA, E.CODIGOESTAB",
     true, "E.CODIGOESTAB", {"CODIGOEMPRESA", "CODIGOESTAB", nullptr, "NOMEESTAB"}, true, false, "DDDFONE", "NUMEROFONE",
     "EMAIL"},
    {"pCodigoSocio1", "CODIGOEMPRESA;CODIGOSOCIO",
     "select S.CODIGOEMPRESA ,S.CODIGOSOCIO ,S.NOMESOCIO ,S.DDDFONE ,S.NUMEROFONE ,S.RAMAL ,S.DDDFAX ,S.NUMEROFAX ,S.EMAIL "
     "from SOCIO S %s order by S.CODIGOEMPRESA, S.CODIGOSOCIO",
     true, "S.CODIGOSOCIO", {"CODIGOEMPRESA", "CODIGOSOCIO", nullptr, "NOMESOCIO"}, true, true, "DDDFONE", "NUMEROFONE",
     "EMAIL"},
    {"pCodigoCliente1", "CODIGOCLIENTE",
     "select C.CODIGOCLIENTE ,C.RAZAOSOCIALCLIENTE ,C.DDDFONECLIENTE ,C.NUMEROFONECLIENTE ,C.EMAILCLIENTE from CLIENTE C "
     "where C.CODIGOEMPRESA is null and C.CODIGOESTAB is null %s order by C.CODIGOCLIENTE",
     false, "C.CODIGOCLIENTE", {"CODIGOCLIENTE", nullptr, nullptr, "RAZAOSOCIALCLIENTE"}, false, false, "DDDFONECLIENTE",
     "NUMEROFONECLIENTE", "EMAILCLIENTE"},
    {"pCodigoPessoa", "CODIGOPESSOA",
     " select P.CODIGOPESSOA ,P.NOMEPESSOA ,P.DDDFONE ,P.NUMEROFONE ,P.EMAIL from PESSOA P left join CLIENTE C on "
     "(P.CODIGOPESSOA = C.CODIGOPESSOA) where C.CODIGOPESSOA is null %s order by P.CODIGOPESSOA",
     false, "P.CODIGOPESSOA", {"CODIGOPESSOA", nullptr, nullptr, "NOMEPESSOA"}, false, false, "DDDFONE", "NUMEROFONE",
     "EMAIL"},
};

// Values of the check list "Seleção" and the sources they enable.
const QStringList kTipos = {QStringLiteral("Filial=0"), QStringLiteral("Sócio=1"), QStringLiteral("Cliente=2"),
                            QStringLiteral("Fornecedor/Cliente=3")};

const QStringList kChaveFone = {QStringLiteral("CODIGOCONTATO"), QStringLiteral("DDD"), QStringLiteral("FONE"),
                                 QStringLiteral("RAMAL")};

// Text of a key's values, the same for the same numbers whatever their integer type; null apart.
QString chaveTexto(const QVariantList& valores)
{
    QStringList partes;
    for (const QVariant& v : valores)
        partes << (v.isNull() || !v.isValid() ? QStringLiteral("\x01") : v.toString().trimmed());
    return partes.join(QChar(0x1f));
}

bool vazio(const QVariant& v)
{
    return v.isNull() || !v.isValid() || v.toString().trimmed().isEmpty();
}

// A registration created by class name for the run, after the user's right to it is checked; its changes
// are logged and applied by the run, the message of a failed row kept.
nDMPtr<TnDMClientDataSet> criarCadastro(nDMConexao& con, const QString& classe, QString& erro)
{
    nDMPtr<TnDataModule> dm = CriarDM(classe, nullptr, QStringLiteral("1"));
    nDMPtr<TnDMClientDataSet> reg(dynamic_cast<TnDMClientDataSet*>(dm.get()));
    if (!reg)
        throw EnError(QStringLiteral("%1 não é um cadastro").arg(classe));
    dm.release();
    TnActionList acoes;
    reg->GerarPrincAction(acoes, nModulos{});
    if (!acoes.empty())
        nVerificarDireito(con, *acoes.front());
    reg->setConexao(&con);
    reg->setImportando(true);
    reg->Open();
    reg->cds().ApplyOnPost = false;
    reg->cds().LogChanges = true;
    reg->cds().OnReconcileError = [&erro](const nReconcileError& e) { erro = e.message; };
    return reg;
}

void aplicar(TnDMClientDataSet& reg, const QString& erro)
{
    if (reg.cds().ChangeCount() == 0)
        return;
    if (reg.cds().ApplyUpdates(0) > 0)
        throw EnError(erro.isEmpty() ? QStringLiteral("Erro ao gravar %1").arg(reg.tituloCadastro()) : erro);
}
} // namespace

TvEscDPGerarContato::TvEscDPGerarContato(QObject* parent) : TnDMPowerParam(parent)
{
    setCaption(QStringLiteral("Gerar Contatos"));
}

void TvEscDPGerarContato::GerarPrincAction(TnActionList& actions, const nModulos& modulos)
{
    TnDMPowerParam::GerarPrincAction(actions, modulos);
    nAddAcao(actions, modulos, *this,
             {.Category = "02 Movimentos\\55 Contatos", .Caption = "Gerar Contatos", .Index = 20, .Separador = true});
}

void TvEscDPGerarContato::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    SetMsgExibir(true);
    auto& p = npqPowerParam();
    p.AddParam(QStringLiteral("pTipoGeracao"), nParType::String, QStringLiteral("Seleção"))
        .setCtrlType(nCtrlType::CheckList)
        .setCtrlNameValues(kTipos)
        .setRequerid(true)
        .setHint(QStringLiteral("Informe o tipo de geração"));
    p.AddParam(QStringLiteral("pCodigoEmpresa"), nParType::List, QStringLiteral("Empresa"))
        .setDicionario(QStringLiteral("CODIGOEMPRESA"))
        .setConsultMultSelect(true);
    p.AddParam(QStringLiteral("pCodigoEstab1"), nParType::List, QStringLiteral("Filial"))
        .setCtrlType(nCtrlType::Consult)
        .setConsult(QStringLiteral("TnDCEstab"))
        .setDicionario(QStringLiteral("CODIGOESTAB"))
        .setConsultFields(QStringLiteral("CodigoEstab"))
        .setConsultMultSelect(true);
    p.AddParam(QStringLiteral("pCodigoSocio1"), nParType::List, QStringLiteral("Sócio"))
        .setCtrlType(nCtrlType::Consult)
        .setConsult(QStringLiteral("TnDCSocio"))
        .setDicionario(QStringLiteral("CODIGOSOCIO"))
        .setConsultFields(QStringLiteral("CodigoSocio"))
        .setConsultMultSelect(true);
    p.AddParam(QStringLiteral("pCodigoCliente1"), nParType::List, QStringLiteral("Cliente")).setConsultMultSelect(true);
    p.AddParam(QStringLiteral("pCodigoPessoa"), nParType::List, QStringLiteral("Fornecedor/Cliente"))
        .setDicionario(QStringLiteral("CODIGOPESSOA"))
        .setConsultMultSelect(true);
    habilitarOrigens();
}

void TvEscDPGerarContato::AntesConfigurar(nIForm* form)
{
    TnDMPowerParam::AntesConfigurar(form);
    ParamItem(QStringLiteral("pCodigoCliente1")).setDicionario(QStringLiteral("CodigoCliente"));
    CriarListaMensagem(form);
}

void TvEscDPGerarContato::npqPowerParamParamChange(TnpqParamItem& item)
{
    TnDMPowerParam::npqPowerParamParamChange(item);
    if (item.IsAlias(QStringLiteral("pTipoGeracao")))
        habilitarOrigens();
}

// The code parameters of the sources left unchecked are disabled; the company applies to
// establishments and partners.
void TvEscDPGerarContato::habilitarOrigens()
{
    auto& p = npqPowerParam();
    const QStringList desmarcados = p.Param(QStringLiteral("pTipoGeracao")).GetUnchecked();
    const bool filial = !desmarcados.contains(QStringLiteral("0"));
    const bool socio = !desmarcados.contains(QStringLiteral("1"));
    p.EdEnabledField(QStringLiteral("pCodigoEstab1"), filial);
    p.EdEnabledField(QStringLiteral("pCodigoSocio1"), socio);
    p.EdEnabledField(QStringLiteral("pCodigoCliente1"), !desmarcados.contains(QStringLiteral("2")));
    p.EdEnabledField(QStringLiteral("pCodigoPessoa"), !desmarcados.contains(QStringLiteral("3")));
    p.EdEnabledField(QStringLiteral("pCodigoEmpresa"), filial || socio);
}

void TvEscDPGerarContato::Executar()
{
    TnDMPowerParam::Executar();
    TempoInicio();
    LimparMensagens();
    m_gerados = 0;
    m_atualizados = 0;
    nDMConexao& con = conexao();
    auto& p = npqPowerParam();
    auto filtro = [&](const char* alias, const char* coluna) {
        TnpqParamItem& item = p.Param(QLatin1String(alias));
        if (!item.Enabled() || item.IsNull())
            return QString();
        return FilterInterval(con, QLatin1String(coluna), item.GetAsString(), false, nTipoCampo::Inteiro,
                              QLatin1String(alias));
    };

    QString erroContato, erroFone;
    nDMPtr<TnDMClientDataSet> contatos = criarCadastro(con, QStringLiteral("TvEscDMContato"), erroContato);
    nDMPtr<TnDMClientDataSet> fones = criarCadastro(con, QStringLiteral("TvEscDMContatoFone"), erroFone);

    // The records of each source chosen, read before anything is written.
    const QString empresa = filtro("pCodigoEmpresa", "S.CODIGOEMPRESA");
    std::vector<std::vector<Origem>> registros(std::size(kFontes));
    int total = 0;
    for (size_t i = 0; i < std::size(kFontes); ++i) {
        const Fonte& f = kFontes[i];
        if (!p.Param(QLatin1String(f.parametro)).Enabled())
            continue;
        const QString codigo = filtro(f.parametro, f.colunaCodigo);
        QString cond;
        if (f.filtroEmpresa) {
            QStringList partes;
            if (!empresa.isEmpty())
                partes << empresa;
            if (!codigo.isEmpty())
                partes << codigo;
            if (!partes.isEmpty())
                cond = QStringLiteral(" where ") + partes.join(QStringLiteral(" and "));
        } else if (!codigo.isEmpty()) {
            cond = QStringLiteral(" and ") + codigo;
        }
        nQuery q(con, QString::fromLatin1(f.sql).replace(QStringLiteral("%s"), cond));
        q.exec();
        while (q.next()) {
            Origem o;
            for (int c = 0; c < 3; ++c)
                if (f.colunas[c])
                    o.identidade << q.value(QLatin1String(f.colunas[c]));
            o.nome = q.asString(QLatin1String(f.colunas[3])).trimmed();
            o.ddd = q.value(QLatin1String(f.colunaDdd));
            o.fone = q.value(QLatin1String(f.colunaFone));
            o.ramal = f.temRamal ? q.value(QStringLiteral("RAMAL")) : QVariant(0);
            if (vazio(o.ramal))
                o.ramal = 0;
            if (f.temFax) {
                o.dddFax = q.value(QStringLiteral("DDDFAX"));
                o.fax = q.value(QStringLiteral("NUMEROFAX"));
            }
            o.email = q.value(QLatin1String(f.colunaEmail));
            registros[i].push_back(std::move(o));
        }
        total += int(registros[i].size());
    }

    nProgresso progresso = CriarProgresso();
    progresso.ConfigurarProgressoTotal(total, QStringLiteral("Gerando Contatos... "));

    TnClientDataSet& c = contatos->cds();
    TnClientDataSet& f = fones->cds();
    // Contacts and telephones are found by their keys in hashes, not by locating over every row.
    QSet<QString> telefones;
    for (f.First(); !f.Eof(); f.Next())
        telefones.insert(chaveTexto(f.values(kChaveFone)));
    const int tamanhoNome = c.FieldByName(QStringLiteral("NOMECONTATO")).Size();
    // The contact's telephone grid does not follow each contact walked.
    c.DisableControls();
    auto reativar = qScopeGuard([&c] { c.EnableControls(); });

    auto gravarFone = [&](const QVariant& codigo, const QVariant& ddd, const QVariant& numero, const QVariant& ramal,
                          const QString& observacao) {
        if (vazio(ddd) || vazio(numero))
            return;
        const QString chave = chaveTexto({codigo, ddd, numero, ramal});
        if (telefones.contains(chave))
            return;
        telefones.insert(chave);
        f.Append();
        f.FieldByName(QStringLiteral("CODIGOCONTATO")).setValue(codigo);
        f.FieldByName(QStringLiteral("DDD")).setValue(ddd);
        f.FieldByName(QStringLiteral("FONE")).setValue(numero);
        f.FieldByName(QStringLiteral("RAMAL")).setValue(ramal);
        if (!observacao.isEmpty())
            f.FieldByName(QStringLiteral("OBSERVFONECONTATO")).setValue(observacao);
        f.Post();
    };

    // Records are written in transactions of kLote: a commit per record cost more than the record. When a
    // record fails, the ones written before it are committed and the run stops.
    constexpr int kLote = 500;
    std::optional<nTransaction> lote;
    int noLote = 0;
    auto confirmar = [&] {
        if (lote)
            lote->commit();
        lote.reset();
        noLote = 0;
    };
    try {
        for (size_t i = 0; i < std::size(kFontes); ++i) {
            const Fonte& fonte = kFontes[i];
            const QString identidade = QString::fromLatin1(fonte.identidade);
            const QStringList campos = identidade.split(QLatin1Char(';'));
            // The first contact of each identity, as a locate in the identity's order would find it.
            QHash<QString, nBookmark> porIdentidade;
            if (!registros[i].empty())
                for (c.First(); !c.Eof(); c.Next()) {
                    const QString chave = chaveTexto(c.values(campos));
                    if (!porIdentidade.contains(chave))
                        porIdentidade.insert(chave, c.GetBookmark());
                }
            for (const Origem& o : registros[i]) {
                if (!lote)
                    lote.emplace(con);
                const QString chave = chaveTexto(o.identidade);
                if (const auto achado = porIdentidade.constFind(chave); achado != porIdentidade.cend()) {
                    c.GotoBookmark(*achado);
                    c.Edit();
                    // A source without e-mail leaves the contact's own.
                    if (!vazio(o.email))
                        c.FieldByName(QStringLiteral("EMAIL")).setValue(o.email.toString().trimmed());
                    ++m_atualizados;
                } else {
                    // The code is the registration's own proposal (the next free one), taken again as it posts.
                    c.Append();
                    c.FieldByName(QStringLiteral("NOMECONTATO")).setValue(tamanhoNome > 0 ? o.nome.left(tamanhoNome) : o.nome);
                    for (int k = 0; k < campos.size(); ++k)
                        c.FieldByName(campos[k]).setValue(o.identidade[k]);
                    if (!vazio(o.email))
                        c.FieldByName(QStringLiteral("EMAIL")).setValue(o.email.toString().trimmed());
                    ++m_gerados;
                }
                c.Post();
                porIdentidade.insert(chave, c.GetBookmark());
                // The contact is written first: its telephones point at it.
                aplicar(*contatos, erroContato);
                const QVariant codigo = c.FieldByName(QStringLiteral("CODIGOCONTATO")).value();
                gravarFone(codigo, o.ddd, o.fone, o.ramal, QString());
                if (fonte.temFax)
                    gravarFone(codigo, o.dddFax, o.fax, o.ramal, QStringLiteral("Fax"));
                aplicar(*fones, erroFone);
                if (++noLote >= kLote)
                    confirmar();
                progresso.IncProgressoTotal();
            }
        }
        confirmar();
    } catch (...) {
        try {
            confirmar();
        } catch (const EnError&) {
            // the connection failed: nothing more can be kept
        }
        throw;
    }

    AddMensagem(nTipoMsg::Informacao, nFormat(vEscSGerarContatoGerados, {QString::number(m_gerados)}));
    AddMensagem(nTipoMsg::Informacao, nFormat(vEscSGerarContatoAtualizados, {QString::number(m_atualizados)}));
    AddMsgConcluido();
    // The run's own registrations are freed first: only the user's open ones read the contacts again.
    reativar.dismiss();
    c.EnableControls();
    contatos.reset();
    fones.reset();
    AtualizarDM(QStringLiteral("TvEscDMContato"));
}
