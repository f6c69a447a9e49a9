/*
 * Apportions a month's fixed office cost among companies and presents the result as a report
 * table. vEscRatearCustoTempo reads the month's total, the companies with their time and their
 * variable costs, then works out the shares and finally filters the rows. Executar feeds it the
 * window's parameters and copies each returned row into m_tabela, which DataModuleCreate has set
 * up and registered beforehand.
 */
#include "vEscDPAnaliseCustoTempo_U.h"

#include "Wqconsts.h"
#include "nDMConexao.h"
#include "nExceptions.h"
#include "nSQL.h"

#include <QHash>

namespace {
QString literal(nDMConexao& con, const QDate& d) { return ValorParaSQL(con, d, nTipoCampo::Data); }

// The companies that share the month's cost, each with its seconds in the month.
QString selectEmpresas(nDMConexao& con, const QDate& d1, const QDate& d2, vEscRateioHoras modo)
{
    // Time is summed per company before the join, so a company with many time entries still gives
    // a single row and a single share.
    const QString tempo = QStringLiteral("(select CODIGOEMPRESA, sum(TEMPOUSO) SEGUNDOS from TEMPOUSO where DATAUSO between ") +
                          literal(con, d1) + QStringLiteral(" and ") + literal(con, d2) +
                          QStringLiteral(" and CODIGOEMPRESA <> 0 group by CODIGOEMPRESA) T");
    QString sql = QStringLiteral("select E.CODIGOEMPRESA, E.NOMEEMPRESA, T.SEGUNDOS from EMPRESA E ");
    switch (modo) {
    case vEscRateioHoras::PelasHoras:
        // Companies without time drop out here. This also keeps the total weight above zero, which
        // the later division needs.
        sql += QStringLiteral("join ") + tempo + QStringLiteral(" on T.CODIGOEMPRESA = E.CODIGOEMPRESA where T.SEGUNDOS > 0");
        break;
    case vEscRateioHoras::PeloTotalEmpresas:
        // The left join keeps companies with no time in the month; their SEGUNDOS comes back null
        // and is read as 0.
        sql += QStringLiteral("left join ") + tempo + QStringLiteral(" on T.CODIGOEMPRESA = E.CODIGOEMPRESA where E.CODIGOEMPRESA <> 0");
        break;
    case vEscRateioHoras::PelasConfiguradas:
        sql += QStringLiteral("join CFGEMPRESAORG C on C.CODIGOEMPRESA = E.CODIGOEMPRESA left join ") + tempo +
               QStringLiteral(" on T.CODIGOEMPRESA = E.CODIGOEMPRESA where E.CODIGOEMPRESA <> 0");
        break;
    }
    // The order matters beyond display: the last company in it absorbs the rounding difference.
    return sql + QStringLiteral(" order by E.CODIGOEMPRESA");
}
} // namespace

std::vector<vEscCustoTempoEmpresa> vEscRatearCustoTempo(nDMConexao& con, const QDate& mes, vEscRateioHoras modo,
                                                        const QString& empresas)
{
    // The mode arrives as a cast from an integer parameter and may hold a number outside the enum.
    // The switch in selectEmpresas has no default, so such a value must be stopped here.
    if (modo != vEscRateioHoras::PelasHoras && modo != vEscRateioHoras::PeloTotalEmpresas &&
        modo != vEscRateioHoras::PelasConfiguradas)
        throw EnError(nFormat(vEscSRateioHorasInvalido, {QString::number(int(modo))}));
    // Any day of the month will do as input: 15 February 2024 gives the range 1 to 29 February.
    const QDate d1(mes.year(), mes.month(), 1);
    const QDate d2 = d1.addDays(d1.daysInMonth() - 1);

    nDecimal montante;
    {
        nQuery q(con, QStringLiteral("select sum(VALORCUSTO) from CUSTOESCRITFIXO where COMPETCUSTO between ") + literal(con, d1) +
                          QStringLiteral(" and ") + literal(con, d2));
        q.exec();
        // A sum over no rows still returns one row, holding null, so getting a row does not mean
        // that the month has fixed costs.
        if (q.next())
            montante = nDecimal::fromVariant(q.value(0));
    }

    std::vector<vEscCustoTempoEmpresa> linhas;
    {
        nQuery q(con, selectEmpresas(con, d1, d2, modo));
        q.exec();
        while (q.next()) {
            vEscCustoTempoEmpresa l;
            l.empresa = q.value(0).toInt();
            l.nome = q.value(1).toString();
            l.segundos = q.value(2).isNull() ? 0 : q.value(2).toLongLong();
            linhas.push_back(std::move(l));
        }
    }
    // With no company there is no weight to divide by, so the function leaves before the shares;
    // the fixed cost then stays unassigned.
    if (linhas.empty())
        return linhas;

    // Looked up by company further down. Entries of a company that the mode left out are read but
    // appear in no row, such as a company with variable costs but no time under PelasHoras.
    QHash<int, nDecimal> variaveis;
    {
        nQuery q(con, QStringLiteral("select CODIGOEMPRESA, sum(TOTALCUSTO) from CUSTOESCRITAPONT where DATACUSTO between ") +
                          literal(con, d1) + QStringLiteral(" and ") + literal(con, d2) +
                          QStringLiteral(" group by CODIGOEMPRESA"));
        q.exec();
        while (q.next())
            variaveis.insert(q.value(0).toInt(), nDecimal::fromVariant(q.value(1)));
    }

    // Weight of each company: its seconds, or one share each.
    const bool porHoras = modo == vEscRateioHoras::PelasHoras;
    nDecimal total;
    for (const auto& l : linhas)
        total += porHoras ? nDecimal(l.segundos) : nDecimal(1);
    nDecimal distribuido;
    for (size_t i = 0; i < linhas.size(); ++i) {
        auto& l = linhas[i];
        const nDecimal peso = porHoras ? nDecimal(l.segundos) : nDecimal(1);
        // Multiplying before dividing leaves a single rounding per share. With 100.00 over three
        // equal companies, the first two get 33.33 each and the last gets 100.00 - 66.66 = 33.34.
        // By hours, 3600 and 1800 seconds give 66.67 and 33.33.
        l.custoFixo = i + 1 < linhas.size() ? (montante * peso).divide(total, 2) : montante - distribuido;
        distribuido += l.custoFixo;
        // Rounded separately and not adjusted on the last row, so three equal companies show 33.33
        // each, 99.99 in all.
        l.percentual = (nDecimal(100) * peso).divide(total, 2);
        // A company without variable entries gets the default value of nDecimal, so its total is
        // just its fixed share.
        l.custoVariavel = variaveis.value(l.empresa);
        l.custoTotal = l.custoFixo + l.custoVariavel;
    }
    // Has to stay after the loop: choosing one of three equal companies must still show 33.33 of
    // 100.00, not the whole amount.
    if (!empresas.trimmed().isEmpty()) {
        std::vector<vEscCustoTempoEmpresa> escolhidas;
        for (auto& l : linhas)
            if (InclusionCheck(empresas.trimmed(), l.empresa, nTipoCampo::Inteiro, QStringLiteral("pCodigoEmpresa")))
                escolhidas.push_back(std::move(l));
        linhas.swap(escolhidas);
    }
    return linhas;
}

QString vEscFormatarSegundos(long long segundos)
{
    // The sign is taken off first so that the divisions and the zero padding work on a positive
    // number: 3725 gives "1:02:05", -3725 gives "-1:02:05", and 90000 gives "25:00:00".
    const QString sinal = segundos < 0 ? QStringLiteral("-") : QString();
    const long long s = segundos < 0 ? -segundos : segundos;
    return sinal + QStringLiteral("%1:%2:%3")
                       .arg(s / 3600)
                       .arg((s / 60) % 60, 2, 10, QLatin1Char('0'))
                       .arg(s % 60, 2, 10, QLatin1Char('0'));
}

TvEscDPAnaliseCustoTempo::TvEscDPAnaliseCustoTempo(QObject* parent) : TnDMPowerParam(parent)
{
    setCaption(QStringLiteral("Análise de Custo por Tempo"));
}

void TvEscDPAnaliseCustoTempo::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    auto& p = npqPowerParam();
    p.AddParam(QStringLiteral("pCompet"), nParType::MonthYear, QStringLiteral("Competência")).setRequerid(true);
    p.AddParam(QStringLiteral("pCodigoEmpresa"), nParType::List, QStringLiteral("Empresas"))
        .setDicionario(QStringLiteral("CODIGOEMPRESA"))
        .setConsultMultSelect(true);
    // The combo's numbers are cast straight to vEscRateioHoras in Executar, so the name list and
    // the enum must keep the same values.
    p.AddParam(QStringLiteral("pRateioHoras"), nParType::Integer, QStringLiteral("Rateio de Horas"))
        .setCtrlType(nCtrlType::Combo)
        .setCtrlNameValues(vEscNomesRateioHoras)
        .setRequerid(true);
    // Executar appends its values by position, so the columns must stay in the order used there.
    // Time is kept twice, as plain seconds and as formatted text.
    m_tabela.AddColumn(QStringLiteral("CODIGOEMPRESA"), nTipoColuna::Inteiro, QStringLiteral("Código"));
    m_tabela.AddColumn(QStringLiteral("EMPRESA"), nTipoColuna::Texto, QStringLiteral("Empresa"));
    m_tabela.AddColumn(QStringLiteral("TEMPOUSO"), nTipoColuna::Inteiro, QStringLiteral("Segundos"));
    m_tabela.AddColumn(QStringLiteral("TEMPO"), nTipoColuna::Texto, QStringLiteral("Tempo"));
    m_tabela.AddColumn(QStringLiteral("PERCENTUAL"), nTipoColuna::Decimal, QStringLiteral("Participação %"));
    m_tabela.AddColumn(QStringLiteral("CUSTOFIXO"), nTipoColuna::Decimal, QStringLiteral("Custo Fixo"));
    m_tabela.AddColumn(QStringLiteral("CUSTOVARIAVEL"), nTipoColuna::Decimal, QStringLiteral("Custos Variáveis"));
    m_tabela.AddColumn(QStringLiteral("CUSTOTOTAL"), nTipoColuna::Decimal, QStringLiteral("Custo Total"));
    // The table is registered by address, so later runs must refill this same object and not
    // replace it.
    RegistrarTabelaResultado(QStringLiteral("cdsAnaliseCustoTempo"), &m_tabela);
}

void TvEscDPAnaliseCustoTempo::Executar()
{
    TnDMPowerParam::Executar();
    // Emptied before the calculation, so a run that throws leaves no rows from the previous month
    // behind.
    m_tabela.Clear();
    const auto linhas = vEscRatearCustoTempo(conexao(), ParamItem(QStringLiteral("pCompet")).GetAsDate(),
                                             vEscRateioHoras(ParamItem(QStringLiteral("pRateioHoras")).GetAsInteger()),
                                             Param(QStringLiteral("pCodigoEmpresa")));
    // The company column joins code and name, with the code padded to four digits: company 12
    // begins with "0012 - ".
    for (const auto& l : linhas)
        m_tabela.Append({l.empresa, QStringLiteral("%1 - %2").arg(l.empresa, 4, 10, QLatin1Char('0')).arg(l.nome), l.segundos,
                         vEscFormatarSegundos(l.segundos), QVariant::fromValue(l.percentual),
                         QVariant::fromValue(l.custoFixo), QVariant::fromValue(l.custoVariavel),
                         QVariant::fromValue(l.custoTotal)});
}
