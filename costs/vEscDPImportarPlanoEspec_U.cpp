/*
 * Builds the cost plan from a company's specific chart of accounts in one run. Executar first
 * checks what can refuse the run: the cost table must be empty, each chosen group must be a single
 * digit with a mask, and the masks must agree. It then loads the accounts into Conta records, has
 * codigosCusto pair each with a cost code by position, and writes mask and items in a single
 * transaction. Nothing is written before those checks pass, so a refusal leaves the tables as they
 * were.
 */
#include "vEscDPImportarPlanoEspec_U.h"

#include "SuiteOpcoes.h"
#include "TnDMClientDataSet.h"
#include "Wqconsts.h"
#include "nAcaoDef.h"
#include "nDMConexao.h"
#include "nExceptions.h"
#include "nSQL.h"

#include <set>
#include <vector>

namespace {
// Account row carried from the select to the insert; conta stays in full, since it goes into
// CONTACTB even when the cost code differs from it.
struct Conta {
    long long conta;
    int tipo;
    QString classif;
    QString descr;
};

// Cost codes for the accounts: an account below 10000 keeps its number; the others take, in order, the
// code after the highest one in use. The numbers of the accounts below 10000 are reserved before any
// other code is given, so that no later account finds its own number taken. Past 9999 the lowest free
// code is used.
std::vector<int> codigosCusto(const std::vector<Conta>& contas)
{
    // For accounts 11, 4101 and 12000 the set starts as {11, 4101} and 12000 receives 4102; a
    // further large account would receive 4103. Accounts of zero or less are numbered this way
    // too.
    std::set<int> usados;
    for (const Conta& c : contas)
        if (c.conta > 0 && c.conta < 10000)
            usados.insert(int(c.conta));
    std::vector<int> codigos;
    codigos.reserve(contas.size());
    for (const Conta& c : contas) {
        if (c.conta > 0 && c.conta < 10000) {
            codigos.push_back(int(c.conta));
            continue;
        }
        int codigo = usados.empty() ? 1 : *usados.rbegin() + 1;
        // Once 9999 is taken, the highest-plus-one rule yields 10000, so the search restarts at 1
        // and stops at the first gap. With all 9999 codes in use it throws, before anything has
        // been written.
        if (codigo > 9999) {
            codigo = 1;
            while (codigo <= 9999 && usados.count(codigo))
                ++codigo;
            if (codigo > 9999)
                throw EnError(nFormat(vEscSCustoEscritSemCodigoLivre, {QString::number(c.conta)}));
        }
        usados.insert(codigo);
        codigos.push_back(codigo);
    }
    return codigos;
}
} // namespace

TvEscDPImportarPlanoEspec::TvEscDPImportarPlanoEspec(QObject* parent) : TnDMPowerParam(parent)
{
    setCaption(QStringLiteral("Importar Plano Específico para Custos"));
}

void TvEscDPImportarPlanoEspec::GerarPrincAction(TnActionList& actions, const nModulos& modulos)
{
    TnDMPowerParam::GerarPrincAction(actions, modulos);
    nAddAcao(actions, modulos, *this, {"01 Cadastros\\25 Custos e Produtividade", "Importar Plano Específico para Custos", 30});
}

void TvEscDPImportarPlanoEspec::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    SetMsgExibir(true);
    auto& p = npqPowerParam();
    p.AddParam(QStringLiteral("pCodigoEmpresa"), nParType::Integer, QStringLiteral("Empresa"))
        .setDicionario(QStringLiteral("CODIGOEMPRESA"))
        .setRequerid(true);
    // Not marked as required: left blank, it stands for all nine groups in Executar, which splits
    // the text at the semicolons.
    p.AddParam(QStringLiteral("pClassifConta"), nParType::String, QStringLiteral("Classificação"))
        .setHint(QStringLiteral("Informe a que desejar importar"))
        .setConsult(QStringLiteral("TnDCPlanoEspec"))
        .setConsultFields(QStringLiteral("CLASSIFCONTA"))
        .setConsultMultSelect(true);
}

void TvEscDPImportarPlanoEspec::DepoisConfigurar(nIForm* form)
{
    TnDMPowerParam::DepoisConfigurar(form);
    CriarListaMensagem(form);
}

void TvEscDPImportarPlanoEspec::Executar()
{
    TnDMPowerParam::Executar();
    TempoInicio();
    LimparMensagens();
    nDMConexao& con = conexao();
    const int empresa = int(ParamItem(QStringLiteral("pCodigoEmpresa")).GetAsInteger());
    QString lista = Param(QStringLiteral("pClassifConta")).trimmed();
    if (lista.isEmpty())
        lista = QStringLiteral("'1';'2';'3';'4';'5';'6';'7';'8';'9';");

    {
        // Codes are chosen without looking at the table, so only an empty CustoEscrit is accepted;
        // otherwise a new code could meet one already there.
        nQuery q(con, QStringLiteral("select count(*) from CustoEscrit"));
        q.exec();
        if (q.next() && q.value(0).toLongLong() > 0)
            throw EnError(vEscSCustoEscritComDados);
    }

    // Holds nine entries or none: position 0 is the mask of group 1. A company without a
    // CfgPlanoEspec row leaves it empty and fails the mask check at its first group.
    QVariantList mascaras;
    {
        nQuery q(con, QStringLiteral("select MascGrupo1, MascGrupo2, MascGrupo3, MascGrupo4, MascGrupo5, MascGrupo6, MascGrupo7, "
                                     "MascGrupo8, MascGrupo9 from CfgPlanoEspec  where CodigoEmpresa = :pCodigoEmpresa"));
        q.bind(QStringLiteral("pCodigoEmpresa"), empresa).exec();
        if (q.next())
            for (int i = 0; i < 9; ++i)
                mascaras << q.value(i);
    }
    QString mascara;
    QStringList filtros;
    bool primeiro = true;
    // Quotes and blanks are stripped and empty pieces skipped, so '1';'3'; gives groups 1 and 3,
    // while 12 or 0 is refused.
    for (QString g : lista.split(QLatin1Char(';'))) {
        g = g.trimmed().remove(QLatin1Char('\''));
        if (g.isEmpty())
            continue;
        if (g.size() > 1 || g.at(0) < QLatin1Char('1') || g.at(0) > QLatin1Char('9'))
            throw EnError(vEscSApenasClassifInicial);
        // Only an existing account of type 2 is refused; a group with no account of its own passes
        // here.
        const QVariant tipo = PegarValorCampo(con, QStringLiteral("PlanoEspec"), QStringLiteral("TipoConta"),
                                              QStringLiteral("CodigoEmpresa = ") + ValorParaSQL(con, empresa, nTipoCampo::Inteiro) +
                                                  QStringLiteral(" and ClassifConta = ") + ValorParaSQL(con, g, nTipoCampo::Texto));
        if (!tipo.isNull() && tipo.toInt() == 2)
            throw EnError(vEscSContaCtbAnalitica);
        const int n = g.at(0).digitValue();
        const QString m = mascaras.isEmpty() ? QString() : mascaras.at(n - 1).toString().trimmed();
        // Without a mask the imported classifications could not be kept in order.
        if (m.isEmpty())
            throw EnError(nFormat(vEscSPlanoEspecSemMascara, {g}));
        // One cost mask has to serve all imported groups, so each mask is compared with the
        // previous one, ignoring case.
        if (!primeiro && m.compare(mascara, Qt::CaseInsensitive) != 0)
            throw EnError(vEscSGruposCtbMascaraDiferente);
        mascara = m;
        primeiro = false;
        filtros << QStringLiteral("(ClassifConta like ") + ValorParaSQL(con, g + QLatin1Char('%'), nTipoCampo::Texto) +
                       QLatin1Char(')');
    }
    // A text of separators alone leaves the loop without a group; going on would build an empty
    // condition in the select.
    if (filtros.isEmpty())
        throw EnError(vEscSApenasClassifInicial);

    std::vector<Conta> contas;
    {
        // Ordering by type and then account number fixes which account gets which generated code.
        nQuery q(con, QStringLiteral("select ContaCtb, TipoConta, ClassifConta, DescrConta, NaturSaldo from PlanoEspec where "
                                     "CodigoEmpresa = :pCodigoEmpresa and (") +
                          filtros.join(QStringLiteral(" or ")) + QStringLiteral(") order by 2, 1"));
        q.bind(QStringLiteral("pCodigoEmpresa"), empresa).exec();
        while (q.next())
            contas.push_back({q.value(0).toLongLong(), q.value(1).toInt(), q.value(2).toString(), q.value(3).toString()});
    }
    if (contas.empty()) {
        const QString nome = PegarValorCampo(con, QStringLiteral("EMPRESA"), QStringLiteral("NOMEEMPRESA"),
                                             QStringLiteral("CODIGOEMPRESA = ") + ValorParaSQL(con, empresa, nTipoCampo::Inteiro))
                                 .toString();
        AddMensagem(nTipoMsg::Erro, QStringLiteral("A empresa '%1 - %2' não possuí plano de contas específico cadastrado")
                                        .arg(empresa, 4, 10, QLatin1Char('0'))
                                        .arg(nome));
        nAbort();
    }
    const std::vector<int> codigos = codigosCusto(contas);

    try {
        nTransaction tx(con);
        // An update of an empty OpcaoSistema would change nothing and report no error, so this
        // call has to come first.
        suiteGarantirOpcaoSistema(con);
        nQuery up(con, QStringLiteral("Update OpcaoSistema set MascClassifCustoEscrit = :pNovaMascara"));
        up.bind(QStringLiteral("pNovaMascara"), mascara).exec();
        nQuery ins(con, QStringLiteral("insert into CustoEscrit (CODIGOCUSTOESCRIT, TIPOCUSTOESCRIT, CLASSIFCUSTOESCRIT, "
                                       "DESCRCUSTOESCRIT, CODIGODPTOESCRIT, VALORCUSTO, CODIGOEMPRESA, CONTACTB) values "
                                       "(:pCodigoCustoEscrit, :pTipoCustoEscrit, :pClassifCustoEscrit, :pDescrCustoEscrit, "
                                       ":pCodigoDptoEscrit, :pValorCusto, :pCodigoEmpresa, :pCodigoContaCtb)"));
        // codigos runs parallel to contas, so both use the same index. Items start with no
        // department and a zero value, and keep the company and account they came from.
        for (size_t i = 0; i < contas.size(); ++i) {
            const Conta& c = contas[i];
            ins.bind(QStringLiteral("pCodigoCustoEscrit"), codigos[i])
                .bind(QStringLiteral("pTipoCustoEscrit"), c.tipo)
                .bind(QStringLiteral("pClassifCustoEscrit"), c.classif)
                .bind(QStringLiteral("pDescrCustoEscrit"), c.descr)
                .bindNull(QStringLiteral("pCodigoDptoEscrit"))
                .bind(QStringLiteral("pValorCusto"), nDecimal())
                .bind(QStringLiteral("pCodigoEmpresa"), empresa)
                .bind(QStringLiteral("pCodigoContaCtb"), c.conta)
                .exec();
        }
        tx.commit();
    } catch (...) {
        // Nothing of the plan or the mask is kept; the cause goes on to the error display.
        AddMensagem(nTipoMsg::Erro, QStringLiteral("Ocorreu erro no processamento, processo cancelado!"));
        throw;
    }
    AddMensagem(nTipoMsg::Informacao, QStringLiteral("Custos importados: ") + QString::number(contas.size()));
    AtualizarDM(QStringLiteral("TvEscDMCustoEscrit"));
    AddMsgConcluido();
}
