// Tax-control, fiscal, inventory, assets and protocol families of the module-usage calculation: one grouped
// query per selected subdivision, totalled by the grouped-count totaliser.
#include "vEscDPCalculoApontamentoModuloComum.h"
#include "vEscDPCalculoApontamentoModuloMotor.h"

#include "nSQL.h"

using namespace vEscApontComum;

namespace {
// The query pieces are glued together without separators, so each ends in a space. The first four
// columns are the grouping key, and their order is what `order by 1, 2, 3, 4` refers to in the
// tax-control queries. Qtd is the alias under which the queries run through rodarGeral deliver
// their count.
const QString kSelectGrupo = QStringLiteral(" select CODIGOEMPRESA ,CODIGOESTAB ,CODIGOUSUARIO ,ORIGEMDADO ,count(*) Qtd from ");
const QString kGroupBy = QStringLiteral("group by CODIGOEMPRESA, CODIGOESTAB, CODIGOUSUARIO, ORIGEMDADO ");

// A date condition of a family's table: launch date with both ends included, or typing time half open.
QString condicao(bool lancamento, const QString& data, const QString& dataHora, bool entre = false)
{
    // The upper bound is exclusive because the column carries a time of day. bindDatas fills
    // pDataFinal with m_dataFinalProx: when PrepararFamilia has moved a final date of 31 January
    // to 1 February, `< 1 February` takes in the whole of the 31st, which a bound at midnight of
    // the 31st would cut off.
    if (!lancamento)
        return dataHora + QStringLiteral(" >= :pDataInicial and ") + dataHora + QStringLiteral(" < :pDataFinal ");
    // SQL `between` includes both ends, so this selects the same rows as the form below; only the
    // text differs.
    if (entre)
        return data + QStringLiteral(" between :pDataInicial and :pDataFinal ");
    return data + QStringLiteral(" >= :pDataInicial and ") + data + QStringLiteral(" <= :pDataFinal ");
}
} // namespace

// ---------------------------------------------------------------- tax control

QString vEscDPCalculoApontamentoModuloMotor::PegarSQLCTRDebito() const
{
    // The selects repeat the same two parameter names, so bindDatas gives each name one value for
    // the whole statement.
    QStringList partes;
    for (const char* t : {"DEBITOFEDERAL", "DEBITOESTADUAL", "DEBITOMUNICIPAL", "DEBITOSINDICAL", "DEBITOGPS", "DEBITOFGTS"})
        partes << kSelectGrupo + QString::fromLatin1(t) + QStringLiteral(" where ")
                      + condicao(FormaDataLancamento(), QStringLiteral("DATALCTOCTR"), QStringLiteral("DATAHORADEBITO"), true)
                      + restricoes() + kGroupBy;
    // `union all` keeps equal rows: if two tables both give 3 for the same key and origin, a plain
    // union would leave one row and count 3 instead of 6. The sort covers the whole union and
    // brings the rows of one key together, so the totaliser passes them on in fewer steps. The
    // totals do not depend on it, because InsertUpdateRegistro adds to an existing row.
    return partes.join(QStringLiteral("union all ")) + QStringLiteral(" order by 1, 2, 3, 4");
}

// Built like PegarSQLCTRDebito, but the launch date here is DATAPAGAMENTO, so a credit falls in
// the period in which that date lies.
QString vEscDPCalculoApontamentoModuloMotor::PegarSQLCTRCredito() const
{
    QStringList partes;
    for (const char* t : {"CREDITOFEDERAL", "CREDITOESTADUAL", "CREDITOMUNICIPAL", "CREDITOSINDICAL", "CREDITOGPS", "CREDITOFGTS"})
        partes << kSelectGrupo + QString::fromLatin1(t) + QStringLiteral(" where ")
                      + condicao(FormaDataLancamento(), QStringLiteral("DATAPAGAMENTO"), QStringLiteral("DATAHORACREDITO"), true)
                      + restricoes() + kGroupBy;
    return partes.join(QStringLiteral("union all ")) + QStringLiteral(" order by 1, 2, 3, 4");
}

void vEscDPCalculoApontamentoModuloMotor::familiaCTR()
{
    // This must precede the queries: it sets the m_dataFinalProx that rodarGeral binds, and the
    // value left by the previous family may be a day off. The argument is the module code that
    // keys the date setting, not a subdivision.
    PrepararFamilia(7);
    if (Selecionado(20))
        rodarGeral(20, PegarSQLCTRDebito());
    if (Selecionado(21))
        rodarGeral(21, PegarSQLCTRCredito());
}

// ---------------------------------------------------------------- fiscal

QString vEscDPCalculoApontamentoModuloMotor::PegarSQLFISEntradaSaida() const
{
    // One condition text serves both halves because the two tables are filtered on the same column
    // names.
    const QString c = condicao(FormaDataLancamento(), QStringLiteral("DATALCTOFIS"), QStringLiteral("DATAHORALCTOFIS"));
    // Entries and exits end up under one subdivision: 10 rows from LCTOFISENT and 4 from
    // LCTOFISSAI with the same key and origin give 14. No sort is needed, since repeated keys are
    // added up when they are stored.
    return kSelectGrupo + QStringLiteral("LCTOFISENT where ") + c + restricoes() + kGroupBy + QStringLiteral("union all ")
           + kSelectGrupo + QStringLiteral("LCTOFISSAI where ") + c + restricoes() + kGroupBy;
}

QString vEscDPCalculoApontamentoModuloMotor::PegarSQLFISEntradaRet() const
{
    return kSelectGrupo + QStringLiteral("LCTOFISENTRETIDO where ")
           + condicao(FormaDataLancamento(), QStringLiteral("DATALCTOFIS"), QStringLiteral("DATAHORALCTOFIS")) + restricoes()
           + kGroupBy;
}

QString vEscDPCalculoApontamentoModuloMotor::PegarSQLFISSaidaRet() const
{
    // The user, the origin and the typing time come from the exit booking L, while company,
    // establishment and launch date come from the withheld line LR. The count is per LR row, so a
    // booking with two such lines adds 2. The restrictions need the same prefixes, because the
    // company column exists on both sides of the join.
    return QStringLiteral(" select LR.CODIGOEMPRESA ,LR.CODIGOESTAB ,L.CODIGOUSUARIO ,L.ORIGEMDADO ,count(*) Qtd ")
           + QStringLiteral("from LCTOFISSAIRETIDO LR join LCTOFISSAI L on L.CODIGOEMPRESA = LR.CODIGOEMPRESA "
                            "and L.CHAVELCTOFISSAI = LR.CHAVELCTOFISSAI ")
           + QStringLiteral("where ")
           + condicao(FormaDataLancamento(), QStringLiteral("LR.DATALCTOFIS"), QStringLiteral("L.DATAHORALCTOFIS"))
           + restricoes(QStringLiteral("LR.CODIGOEMPRESA"), QStringLiteral("LR.CODIGOESTAB"), QStringLiteral("L.CODIGOUSUARIO"))
           + QStringLiteral("group by LR.CODIGOEMPRESA, LR.CODIGOESTAB, L.CODIGOUSUARIO, L.ORIGEMDADO ");
}

QString vEscDPCalculoApontamentoModuloMotor::PegarSQLFISDuplEntradaSaida() const
{
    const QString c = condicao(FormaDataLancamento(), QStringLiteral("DATALCTOFIS"), QStringLiteral("DATAHORALCTOFIS"));
    return kSelectGrupo + QStringLiteral("DUPLICATAENT where ") + c + restricoes() + kGroupBy + QStringLiteral("union all ")
           + kSelectGrupo + QStringLiteral("DUPLICATASAI where ") + c + restricoes() + kGroupBy;
}

QString vEscDPCalculoApontamentoModuloMotor::PegarSQLFISBaixaDuplEntradaSaida() const
{
    // By launch date the period is tested against the payment date DATAPGTO; by typing time the
    // column is DATAHORALCTOFIS, as in the other fiscal queries.
    const QString c = condicao(FormaDataLancamento(), QStringLiteral("DATAPGTO"), QStringLiteral("DATAHORALCTOFIS"));
    return kSelectGrupo + QStringLiteral("DUPLICATAENTPGTO where ") + c + restricoes() + kGroupBy
           + QStringLiteral("union all ") + kSelectGrupo + QStringLiteral("DUPLICATASAIPGTO where ") + c + restricoes()
           + kGroupBy;
}

// One count per invoice: the bookings themselves.
QString vEscDPCalculoApontamentoModuloMotor::PegarSQLFISDetalharProdutoNF() const
{
    // The text is the same as for subdivision 40, so a configuration that selects both 40 and 45
    // gets the same quantities under each code.
    return PegarSQLFISEntradaSaida();
}

QString vEscDPCalculoApontamentoModuloMotor::PegarSQLFISDetalharProdutoItem() const
{
    // Both halves below use the aliases LR for the product line and L for its booking, which lets
    // the condition, the restrictions, the select list and the grouping be written once. Changing
    // an alias in one half breaks these shared pieces.
    const QString c = condicao(FormaDataLancamento(), QStringLiteral("LR.DATALCTOFIS"), QStringLiteral("L.DATAHORALCTOFIS"));
    const QString r =
        restricoes(QStringLiteral("LR.CODIGOEMPRESA"), QStringLiteral("LR.CODIGOESTAB"), QStringLiteral("L.CODIGOUSUARIO"));
    const QString s = QStringLiteral(" select LR.CODIGOEMPRESA ,LR.CODIGOESTAB ,L.CODIGOUSUARIO ,L.ORIGEMDADO ,count(*) Qtd ");
    const QString g = QStringLiteral("group by LR.CODIGOEMPRESA, LR.CODIGOESTAB, L.CODIGOUSUARIO, L.ORIGEMDADO ");
    // The join yields one row per product line, so an invoice with 12 products adds 12 here and 1
    // in PegarSQLFISDetalharProdutoNF.
    return s
           + QStringLiteral("from LCTOFISENTPRODUTO LR join LCTOFISENT L on L.CODIGOEMPRESA = LR.CODIGOEMPRESA "
                            "and L.CHAVELCTOFISENT = LR.CHAVELCTOFISENT where ")
           + c + r + g + QStringLiteral("union all ") + s
           + QStringLiteral("from LCTOFISSAIPRODUTO LR join LCTOFISSAI L on L.CODIGOEMPRESA = LR.CODIGOEMPRESA "
                            "and L.CHAVELCTOFISSAI = LR.CHAVELCTOFISSAI where ")
           + c + r + g;
}

namespace {
// CFOP and freight lines: the booking table gives company, establishment, user and origin; the user and the
// origin are qualified with it too, so that a line table with columns of the same names stays unambiguous.
QString porReserva(const QString& linha, const QString& lcto, const QString& chave, const QString& restricao,
                   bool lancamento)
{
    // Mind the placeholders: in the select list and the grouping %1 is the booking table, but in
    // the join %1 is the line table, %2 the booking table and %3 the key column they share. The
    // count is per line, so a booking with three lines adds 3. The date columns are qualified
    // here, whereas `restricao` is inserted as it comes and must already carry the booking table's
    // name.
    return QStringLiteral(" select %1.CODIGOEMPRESA ,%1.CODIGOESTAB ,%1.CODIGOUSUARIO ,%1.ORIGEMDADO ,count(*) Qtd ").arg(lcto)
           + QStringLiteral("from %1 inner join %2 on %1.%3=%2.%3 and %1.CODIGOEMPRESA=%2.CODIGOEMPRESA ").arg(linha, lcto, chave)
           + QStringLiteral("where ")
           + condicao(lancamento, lcto + QStringLiteral(".DATALCTOFIS"), lcto + QStringLiteral(".DATAHORALCTOFIS"))
           + restricao
           + QStringLiteral("group by %1.CODIGOEMPRESA, %1.CODIGOESTAB, %1.CODIGOUSUARIO, %1.ORIGEMDADO ").arg(lcto);
}
} // namespace

QString vEscDPCalculoApontamentoModuloMotor::PegarSQLFisDetalharCFOP() const
{
    // Qualifies the three restrictions with the given booking table, since porReserva does not do
    // so itself and both joined tables have CODIGOEMPRESA.
    auto r = [this](const QString& t) {
        return restricoes(t + QStringLiteral(".CODIGOEMPRESA"), t + QStringLiteral(".CODIGOESTAB"),
                          t + QStringLiteral(".CODIGOUSUARIO"));
    };
    return porReserva(QStringLiteral("LCTOFISENTCFOP"), QStringLiteral("LCTOFISENT"), QStringLiteral("CHAVELCTOFISENT"),
                      r(QStringLiteral("LCTOFISENT")), FormaDataLancamento())
           + QStringLiteral("union all ")
           + porReserva(QStringLiteral("LCTOFISSAICFOP"), QStringLiteral("LCTOFISSAI"), QStringLiteral("CHAVELCTOFISSAI"),
                        r(QStringLiteral("LCTOFISSAI")), FormaDataLancamento());
}

QString vEscDPCalculoApontamentoModuloMotor::PegarSQLFisFrete() const
{
    // Freight lines are joined to exit bookings only, so there is no second half as in the CFOP
    // query.
    return porReserva(QStringLiteral("LctoFisSaiConFrete"), QStringLiteral("LCTOFISSAI"), QStringLiteral("CHAVELCTOFISSAI"),
                      restricoes(QStringLiteral("LCTOFISSAI.CODIGOEMPRESA"), QStringLiteral("LCTOFISSAI.CODIGOESTAB"),
                                 QStringLiteral("LCTOFISSAI.CODIGOUSUARIO")),
                      FormaDataLancamento());
}

void vEscDPCalculoApontamentoModuloMotor::familiaFIS()
{
    PrepararFamilia(5);
    // Each subdivision runs its own query and is stored under its own code, so the order of these
    // blocks does not change the quantities.
    if (Selecionado(40))
        rodarGeral(40, PegarSQLFISEntradaSaida());
    if (Selecionado(41))
        rodarGeral(41, PegarSQLFISEntradaRet());
    if (Selecionado(42))
        rodarGeral(42, PegarSQLFISSaidaRet());
    if (Selecionado(43))
        rodarGeral(43, PegarSQLFISDuplEntradaSaida());
    if (Selecionado(44))
        rodarGeral(44, PegarSQLFISBaixaDuplEntradaSaida());
    // One count per invoice or one per product item, never both.
    if (Selecionado(45))
        rodarGeral(45, PegarSQLFISDetalharProdutoNF());
    else if (Selecionado(46))
        rodarGeral(46, PegarSQLFISDetalharProdutoItem());
    // 48 and 47 are independent of the choice between 45 and 46 above and can be counted alongside
    // either.
    if (Selecionado(48))
        rodarGeral(48, PegarSQLFisDetalharCFOP());
    if (Selecionado(47))
        rodarGeral(47, PegarSQLFisFrete());
}

// ---------------------------------------------------------------- inventory

QString vEscDPCalculoApontamentoModuloMotor::PegarSQLINV() const
{
    // The dates are written into the text instead of being bound, so PrepararFamilia must have run
    // before this method is called. Calling it earlier would fix the previous family's final date
    // in the query.
    const QString d1 = dataSQL(m_dataInicial);
    const QString d2 = dataSQL(m_dataFinalProx);
    QString sql = QStringLiteral(" select CODIGOUSUARIO ,CODIGOEMPRESA ,CODIGOESTAB ,ORIGEMDADO ,count(*) TOTALLCTO from LCTOINV ");
    if (FormaDataLancamento())
        sql += QStringLiteral(" where DATAINVENT between ") + d1 + QStringLiteral(" and ") + d2;
    else
        sql += QStringLiteral(" where DATAHORALCTOINV >= ") + d1 + QStringLiteral(" and DATAHORALCTOINV < ") + d2;
    // Only rows with MOTIVOINVENTARIO = 1 are counted. The three restrictions are appended
    // unqualified, which works because a single table is read; each is empty when its parameter is
    // empty and then restricts nothing.
    sql += QStringLiteral(" and MOTIVOINVENTARIO = 1 ") + m_incEmpresaFormatado + m_incEstabFormatado + m_incUsuarioFormatado;
    sql += QStringLiteral(" group by CODIGOUSUARIO ") + QStringLiteral(",CODIGOEMPRESA ") + QStringLiteral(",CODIGOESTAB ")
           + QStringLiteral(",ORIGEMDADO ") + QStringLiteral(" order by CODIGOEMPRESA ");
    // The count is named TOTALLCTO and the user comes first, unlike in the other queries.
    // TotalizarINV passes that name on, and columns are looked up by name, so their position does
    // not matter.
    return sql;
}

void vEscDPCalculoApontamentoModuloMotor::familiaINV()
{
    PrepararFamilia(4);
    // There is no bindDatas here because the text holds no parameters. Subdivision 80 is not
    // tested again either: m_podeTotalizarINV, which guards the call, is exactly that test.
    nQuery q(m_con, PegarSQLINV());
    q.exec();
    TotalizarINV(q);
}

// ---------------------------------------------------------------- assets

QString vEscDPCalculoApontamentoModuloMotor::PegarSQLPATItem() const
{
    return kSelectGrupo + QStringLiteral("PATRIMONIOOBJCTB where ")
           + condicao(FormaDataLancamento(), QStringLiteral("DATALCTOPAT"), QStringLiteral("DATAHORAUSUARIO"), true)
           + restricoes() + kGroupBy;
}

QString vEscDPCalculoApontamentoModuloMotor::PegarSQLPATBaixa() const
{
    // The establishment is taken from the asset P, while company, user, origin and dates come from
    // the write-off PB. An establishment restriction must therefore go to P and a user restriction
    // to PB.
    return QStringLiteral(" select PB.CODIGOEMPRESA ,P.CODIGOESTAB ,PB.CODIGOUSUARIO ,PB.ORIGEMDADO ,count(*) Qtd ")
           + QStringLiteral("from PATRIMONIOOBJBAIXA PB join PATRIMONIOOBJCTB P on P.CODIGOEMPRESA = PB.CODIGOEMPRESA "
                            "and P.CODIGOPATRIMONIOOBJCTB = PB.CODIGOPATRIMONIOOBJCTB ")
           + QStringLiteral("where ")
           + condicao(FormaDataLancamento(), QStringLiteral("PB.DATABAIXA"), QStringLiteral("PB.DATAHORAUSUARIO"), true)
           + restricoes(QStringLiteral("PB.CODIGOEMPRESA"), QStringLiteral("P.CODIGOESTAB"), QStringLiteral("PB.CODIGOUSUARIO"))
           + QStringLiteral("group by PB.CODIGOEMPRESA, P.CODIGOESTAB, PB.CODIGOUSUARIO, PB.ORIGEMDADO ");
}

QString vEscDPCalculoApontamentoModuloMotor::PegarSQLPATPeriodoApurado() const
{
    // Rows are read one by one, without a count. No establishment restriction is applied: the
    // establishment is known only once the charges are joined to their assets, and familiaPAT
    // checks it there.
    return QStringLiteral(" select CODIGOEMPRESA ,CODIGOUSUARIO ,DATAINICIAL from PERIODOAPURADOPAT where ")
           + condicao(FormaDataLancamento(), QStringLiteral("DATAINICIAL"), QStringLiteral("DATAHORAUSUARIO"), true)
           + m_incEmpresaFormatado + QStringLiteral(" ") + m_incUsuarioFormatado + QStringLiteral(" ");
}

QString vEscDPCalculoApontamentoModuloMotor::PegarSQLPATEncargo() const
{
    // The parameters are one period's start date and company, not the limits of the calculation,
    // so this query must not go through bindDatas or rodarGeral. Charges match only if their
    // DATAINICIAL equals the period's.
    return QStringLiteral(" select P.CODIGOESTAB ,count(*) Qtd from PATRIMONIOENCCTB PB join PATRIMONIOOBJCTB P "
                          "on P.CODIGOEMPRESA = PB.CODIGOEMPRESA and P.CODIGOPATRIMONIOOBJCTB = PB.CODIGOPATRIMONIOOBJCTB "
                          "where PB.DATAINICIAL = :pDataInicial and PB.CODIGOEMPRESA = :pCodigoEmpresa group by P.CODIGOESTAB ");
}

void vEscDPCalculoApontamentoModuloMotor::familiaPAT()
{
    PrepararFamilia(13);
    if (Selecionado(100))
        rodarGeral(100, PegarSQLPATItem());
    if (Selecionado(101))
        rodarGeral(101, PegarSQLPATBaixa());
    if (Selecionado(102)) {
        // Charges, per assessed period: the periods are few, so they are read first and the charge query
        // (prepared once) runs for each of them.
        struct Periodo {
            int empresa;
            int usuario;
            QDate dataInicial;
        };
        std::vector<Periodo> periodos;
        {
            // The inner block ends this query before the charge query is opened, leaving just the
            // list in memory.
            nQuery q(m_con, PegarSQLPATPeriodoApurado());
            bindDatas(q);
            q.exec();
            while (q.next())
                periodos.push_back({q.value(0).toInt(), q.value(1).toInt(), q.asDate(QStringLiteral("DATAINICIAL"))});
        }
        std::vector<vEscApontGrupo> conjunto;
        // Only the two bound values change between periods, which is why the establishment filter
        // is applied to the rows below and not written into the text.
        nQuery enc(m_con, PegarSQLPATEncargo());
        for (const auto& p : periodos) {
            enc.bind(QStringLiteral("pDataInicial"), p.dataInicial).bind(QStringLiteral("pCodigoEmpresa"), p.empresa).exec();
            while (enc.next()) {
                const int estab = enc.value(0).toInt();
                // An empty inclusion text means no restriction, so the check is skipped
                // altogether.
                if (!m_inclusionEstab.isEmpty()
                    && !InclusionCheck(m_inclusionEstab, estab, nTipoCampo::Inteiro, QStringLiteral("pInclusionEstab")))
                    continue;
                // The charge query returns neither user nor origin: the user is the period's and
                // the origin is fixed at 1. A period of company 1 and user 5 with 30 charges in
                // establishment 2 becomes {1, 2, 5, 1, 30}. If the same company and start date
                // occur for two users, the charges count for both.
                conjunto.push_back({p.empresa, estab, p.usuario, 1, enc.value(1).toLongLong()});
            }
            // Ends the current result so that the same prepared query can be bound and run for the
            // next period.
            enc.finish();
        }
        // The groups arrive in period order, not sorted by key; a key that comes back later is
        // added to its existing row.
        TotalizarGeral(102, conjunto);
    }
}

// ---------------------------------------------------------------- protocol

QString vEscDPCalculoApontamentoModuloMotor::PegarSQLPROProtocolo() const
{
    return kSelectGrupo + QStringLiteral("PROTOCOLO where ")
           + condicao(FormaDataLancamento(), QStringLiteral("DATALCTOPRO"), QStringLiteral("DATAHORACADASTRO"), true)
           + restricoes() + kGroupBy;
}

// The company and establishment come from the protocol (the only table of the two that has them; qualified
// so that an item table with columns of the same names stays unambiguous); the user restriction is the
// protocol's user, while the items are counted per the item's user.
QString vEscDPCalculoApontamentoModuloMotor::PegarSQLPROProtocoloItem() const
{
    // Built from the raw inclusion text because the filtered column is the protocol's user, while
    // the select list and the grouping use PI.CODIGOUSUARIO. An item typed by user 8 on a protocol
    // of user 5 passes a filter on 5 and is counted for user 8.
    const QString usuario = m_inclusionUsuario.isEmpty()
                                ? QString()
                                : FilterInterval(m_con, QStringLiteral("P.CODIGOUSUARIO"), m_inclusionUsuario, true,
                                                 nTipoCampo::Inteiro, QStringLiteral("pInclusionUsuario"));
    return QStringLiteral(" select P.CODIGOEMPRESA ,P.CODIGOESTAB ,PI.CODIGOUSUARIO ,PI.ORIGEMDADO ,count(*) Qtd ")
           + QStringLiteral("from PROTOCOLOITEM PI join PROTOCOLO P on PI.CODIGOPROTOCOLO = P.CODIGOPROTOCOLO ")
           + QStringLiteral("where ")
           + condicao(FormaDataLancamento(), QStringLiteral("PI.DATALCTOPRO"), QStringLiteral("PI.DATAHORACADASTRO"), true)
           + qualificar(m_incEmpresaFormatado, QStringLiteral("CODIGOEMPRESA"), QStringLiteral("P.CODIGOEMPRESA"))
           + QStringLiteral(" ")
           + qualificar(m_incEstabFormatado, QStringLiteral("CODIGOESTAB"), QStringLiteral("P.CODIGOESTAB"))
           + QStringLiteral(" ") + usuario + QStringLiteral(" ")
           + QStringLiteral("group by P.CODIGOEMPRESA, P.CODIGOESTAB, PI.CODIGOUSUARIO, PI.ORIGEMDADO ");
}

QString vEscDPCalculoApontamentoModuloMotor::PegarSQLPROProtocoloMovimento() const
{
    // Company and establishment come from the protocol; user, origin and dates come from the
    // movement, and here the user restriction also applies to the movement's user. The two join
    // texts differ only in the case of the alias, which unquoted SQL identifiers ignore.
    return QStringLiteral(" select P.CODIGOEMPRESA ,P.CODIGOESTAB ,PM.CODIGOUSUARIO ,PM.ORIGEMDADO ,count(*) Qtd ")
           + (FormaDataLancamento()
                  ? QStringLiteral("from PROTOCOLODOCMOVIMENTO pm join PROTOCOLO P on P.CODIGOPROTOCOLO = PM.CODIGOPROTOCOLO ")
                  : QStringLiteral("from PROTOCOLODOCMOVIMENTO PM join PROTOCOLO P on P.CODIGOPROTOCOLO = PM.CODIGOPROTOCOLO "))
           + QStringLiteral("where ")
           + condicao(FormaDataLancamento(), QStringLiteral("PM.DATALCTOPRO"), QStringLiteral("PM.DATAHORA"), true)
           + restricoes(QStringLiteral("P.CODIGOEMPRESA"), QStringLiteral("P.CODIGOESTAB"), QStringLiteral("PM.CODIGOUSUARIO"))
           + QStringLiteral("group by P.CODIGOEMPRESA, P.CODIGOESTAB, PM.CODIGOUSUARIO, PM.ORIGEMDADO ");
}

void vEscDPCalculoApontamentoModuloMotor::familiaPRO()
{
    // With both 120 and 121 selected, protocols win and items are not counted. Items alone are
    // stored under 120, so their module name and service code are also those of 120.
    PrepararFamilia(14);
    // Protocols or their items (merged under 120), then movements.
    if (Selecionado(120))
        rodarGeral(120, PegarSQLPROProtocolo());
    else if (Selecionado(121))
        rodarGeral(120, PegarSQLPROProtocoloItem());
    if (Selecionado(122))
        rodarGeral(122, PegarSQLPROProtocoloMovimento());
}
