/*
 * Computes the stock of each office material as converted entries minus requisitions, optionally
 * up to a date. DataModuleCreate declares the parameters and the result columns, and Executar
 * reads the former and fills the latter by the same names. Executar first sums both kinds of
 * movement into hashes keyed by material, then walks the materials and looks up their two sums.
 * Materials below their minimum are also reported as messages and counted in m_abaixo, which
 * abaixoMinimo() returns for the last run.
 */
#include "vEscDPSaldoMatlEscrit_U.h"

#include "Wqconsts.h"
#include "nAcaoDef.h"
#include "nExceptions.h"
#include "nSQL.h"

#include <QHash>

TvEscDPSaldoMatlEscrit::TvEscDPSaldoMatlEscrit(QObject* parent) : TnDMPowerParamGrid(parent)
{
    setCaption(QStringLiteral("Saldo Materiais Escritório"));
}

void TvEscDPSaldoMatlEscrit::GerarPrincAction(TnActionList& actions, const nModulos& modulos)
{
    nAddAcao(actions, modulos, *this, {"02 Movimentos\\20 Almoxarifado", "Saldo Materiais Escritório", 50, "", 176, true});
}

void TvEscDPSaldoMatlEscrit::DataModuleCreate()
{
    TnDMPowerParamGrid::DataModuleCreate();
    SetMsgExibir(true);
    TnpqPowerParam& p = npqPowerParam();
    p.AddParam("pCodigoMatlEscrit", nParType::List, QStringLiteral("Material"))
        .setDicionario("CODIGOMATLESCRIT")
        .setConsultMultSelect(true)
        .setHint(QStringLiteral("Informe os materiais (vazio: todos)"));
    p.AddParam("pDataFinal", nParType::Date, QStringLiteral("Saldo em"))
        .setCtrlType(nCtrlType::Date)
        .setDicionario("DICDATA")
        .setHint(QStringLiteral("Informe a data do saldo (vazio: todos os lançamentos)"));
    // The values 0 and 1 are what Executar compares against; the parameter is required and starts
    // at 0, which lists everything.
    p.AddParam("pAbaixoMinimo", nParType::String, QStringLiteral("Listar"))
        .setCtrlType(nCtrlType::Combo)
        .setCtrlNameValues(QStringLiteral("Todos os Materiais=0;Somente Abaixo do Estoque Mínimo=1"))
        .setRequerid(true)
        .setHint(QStringLiteral("Informe quais materiais listar"))
        .SetValue(QStringLiteral("0"));

    nResultTable& r = Resultado();
    r.AddColumn(QStringLiteral("CODIGOMATLESCRIT"), nTipoColuna::Inteiro, QStringLiteral("Material"));
    r.AddColumn(QStringLiteral("DESCRMATLESCRIT"), nTipoColuna::Texto, QStringLiteral("Descrição"));
    r.AddColumn(QStringLiteral("SIGLAUNIDMED"), nTipoColuna::Texto, QStringLiteral("Unidade"));
    r.AddColumn(QStringLiteral("ESTOQUEMINIMO"), nTipoColuna::Decimal, QStringLiteral("Estoque Mínimo"));
    r.AddColumn(QStringLiteral("ESTOQUEMAXIMO"), nTipoColuna::Decimal, QStringLiteral("Estoque Máximo"));
    r.AddColumn(QStringLiteral("QTDEENTRADA"), nTipoColuna::Decimal, QStringLiteral("Entradas"));
    r.AddColumn(QStringLiteral("QTDESAIDA"), nTipoColuna::Decimal, QStringLiteral("Requisições"));
    r.AddColumn(QStringLiteral("SALDO"), nTipoColuna::Decimal, QStringLiteral("Saldo"));
    r.AddColumn(QStringLiteral("ABAIXOMINIMO"), nTipoColuna::Booleano, QStringLiteral("Abaixo do Mínimo"));
}

void TvEscDPSaldoMatlEscrit::DepoisConfigurar(nIForm* form)
{
    TnDMPowerParamGrid::DepoisConfigurar(form);
    CriarListaMensagem(form);
}

void TvEscDPSaldoMatlEscrit::Executar()
{
    TnDMPowerParamGrid::Executar();
    nDMConexao& con = conexao();
    const TnpqPowerParam& p = npqPowerParam();
    // The filter names alias M and is appended to the query on materials alone. The sums below
    // still cover all materials, and those not listed are simply never looked up.
    const QString filtro = FilterInterval(con, QStringLiteral("M.CODIGOMATLESCRIT"), Param("pCodigoMatlEscrit"), true,
                                          nTipoCampo::Inteiro, QStringLiteral("pCodigoMatlEscrit"));
    // An empty parameter becomes an invalid date, which makes somar leave out its date condition.
    const QDate ate = Param("pDataFinal").trimmed().isEmpty() ? QDate() : p.Param("pDataFinal").GetAsDate();
    const bool somenteAbaixo = Param("pAbaixoMinimo") == QLatin1String("1");

    // Entries (converted into the material's unit) and requisitions, summed per material.
    const auto somar = [&](const QString& sql, const QString& campoData) {
        QHash<int, nDecimal> soma;
        QString texto = sql;
        // The text received must end at its joins, because the where and the group by are added
        // here. The limit is inclusive: movements of the chosen day count.
        if (ate.isValid())
            texto += QStringLiteral(" where %1 <= %2").arg(campoData, ValorParaSQL(con, ate, nTipoCampo::Data));
        nQuery q(con, texto + QStringLiteral(" group by I.CODIGOMATLESCRIT"));
        q.exec();
        while (q.next())
            soma.insert(q.asInt(QStringLiteral("CODIGOMATLESCRIT")), q.asDecimal(QStringLiteral("QTDE")));
        return soma;
    };
    // Entries use QTDEMATLCONV, the quantity in the material's unit, and not QTDEMATL, which is in
    // the note's unit: 3 boxes of 10 reams must count as 30. The date belongs to the note, hence
    // the join on its three key fields.
    const QHash<int, nDecimal> entradas = somar(
        QStringLiteral("select I.CODIGOMATLESCRIT, sum(I.QTDEMATLCONV) QTDE from ITEMNEESCRIT I join NOTAENTRESCRIT N on "
                       "(N.CODIGOPESSOA = I.CODIGOPESSOA and N.NUMERONE = I.NUMERONE and N.SERIENE = I.SERIENE)"),
        QStringLiteral("N.DATAENTRADANE"));
    // Requisitions are already stated in the material's unit, so their quantity is summed as it
    // is.
    const QHash<int, nDecimal> saidas = somar(
        QStringLiteral("select I.CODIGOMATLESCRIT, sum(I.QTDEMATL) QTDE from REQITEMESTALMOX I join REQESTALMOX R on "
                       "(R.NUMEROREQEST = I.NUMEROREQEST)"),
        QStringLiteral("R.DATAREQ"));

    nResultTable& r = Resultado();
    r.Clear();
    // The table and the counter are cleared together, so that a second run does not add to the
    // first.
    m_abaixo = 0;
    // The left join keeps materials whose unit is not found, and "1 = 1" lets the filter follow
    // whether it is empty or not.
    nQuery m(con, QStringLiteral("select M.CODIGOMATLESCRIT, M.DESCRMATLESCRIT, U.SIGLAUNIDMED, M.ESTOQUEMINIMO, "
                                 "M.ESTOQUEMAXIMO from MATLESCRIT M left join UNIDADEMEDIDA U on (U.CODIGOUNIDMED = "
                                 "M.CODIGOUNIDMED) where 1 = 1") + filtro + QStringLiteral(" order by M.CODIGOMATLESCRIT"));
    m.exec();
    while (m.next()) {
        const int codigo = m.asInt(QStringLiteral("CODIGOMATLESCRIT"));
        // A material without movement is missing from the hashes and gets a default decimal, so it
        // is still listed.
        const nDecimal entrada = entradas.value(codigo), saida = saidas.value(codigo);
        const nDecimal saldo = entrada - saida;
        const nDecimal minimo = m.asDecimal(QStringLiteral("ESTOQUEMINIMO"));
        // Strictly below: with a minimum of 2, a balance of 1 is reported and a balance of 2 is
        // not.
        const bool abaixo = saldo < minimo;
        if (abaixo) {
            ++m_abaixo;
            // The four texts go in one arg call, so a percent sign followed by a digit inside a
            // description is not taken for a placeholder.
            AddMensagem(4, QStringLiteral("%1 - %2: saldo %3 %4, mínimo %5")
                               .arg(codigo)
                               .arg(m.asString(QStringLiteral("DESCRMATLESCRIT")), saldo.format(QStringLiteral("#,##0.000")),
                                    m.asString(QStringLiteral("SIGLAUNIDMED")), minimo.format(QStringLiteral("#,##0.000"))));
        }
        // Tested only after counting, so the count and the messages are the same whichever listing
        // was chosen.
        if (somenteAbaixo && !abaixo)
            continue;
        const int row = r.Append();
        r.SetValue(row, QStringLiteral("CODIGOMATLESCRIT"), QVariant(codigo));
        r.SetValue(row, QStringLiteral("DESCRMATLESCRIT"), m.value(QStringLiteral("DESCRMATLESCRIT")));
        r.SetValue(row, QStringLiteral("SIGLAUNIDMED"), m.value(QStringLiteral("SIGLAUNIDMED")));
        r.SetValue(row, QStringLiteral("ESTOQUEMINIMO"), minimo);
        r.SetValue(row, QStringLiteral("ESTOQUEMAXIMO"), m.asDecimal(QStringLiteral("ESTOQUEMAXIMO")));
        r.SetValue(row, QStringLiteral("QTDEENTRADA"), entrada);
        r.SetValue(row, QStringLiteral("QTDESAIDA"), saida);
        r.SetValue(row, QStringLiteral("SALDO"), saldo);
        r.SetValue(row, QStringLiteral("ABAIXOMINIMO"), QVariant(abaixo));
    }
    // The total is reported even when it is zero.
    AddMensagem(4, nFormat(vEscSEstoqueAbaixoMinimo, {QString::number(m_abaixo)}));
}
