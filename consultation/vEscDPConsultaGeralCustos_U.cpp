/*
 * Builds a month-by-month table of costs and workload for one company, as a master row per kind
 * and detail rows beneath it. Executar turns the period into a list of months, gathers numeric
 * rows in memory from several queries, and only then rebuilds both datasets and writes the values
 * as formatted text. The two datasets are tied only by TIPOINFO: the panel filters the detail by
 * it, and printing joins on it. m_meses is the shared state: it decides the columns that
 * criarTabelas creates, the fields Executar fills and the way ImprimirDados splits its tables, so
 * it must be set before the tables are rebuilt.
 */
#include "vEscDPConsultaGeralCustos_U.h"
#include "Wqconsts.h"
#include "nAcaoDef.h"
#include "nExceptions.h"
#include "nFuncoes.h"
#include "nSQL.h"
#include "TnFrmReport.h"
#include "nListagemRelatorio.h"
#include "vEscConsultaGeralComum.h"

#include <QHash>
#include <map>
#include <vector>

namespace {

// These numbers are stored in TIPOINFO and compared by the filter, the caption lookup and the
// print join. A new kind needs a value here, an entry in kInfos and a block in Executar.
enum Tipo { TempoCusto = 1, Apontamento, PaginasImpressas, Tempo, Fiscais, Contabeis, Funcionarios };

struct Info {
    int tipo;
    const char* info;
    const char* coluna;   // caption of the detail's first column
};
// The labels contain accented letters, so they are read with fromUtf8; fromLatin1 would garble
// them.
const Info kInfos[] = {
    {TempoCusto, "Análise Custos por Tempo", "Análise Custos por Tempo"},
    {Apontamento, "Demonstrativo Custos por Apontamento", "Demonstrativo Custos por Apontamento"},
    {PaginasImpressas, "Páginas Impressas", "Usuário"},
    {Tempo, "Tempo de Uso", "Usuário"},
    {Fiscais, "Lançamentos Fiscais", "Movimento"},
    {Contabeis, "Lançamentos Contábeis", "Lançamentos Contábeis"},
    {Funcionarios, "Funcionários Ativos", "Funcionários Ativos"},
};

const QString kHoras = QStringLiteral("%hhhhh:%mm:%ss");
const QString kMoeda = QStringLiteral("#,##0.00");

// One row of either table: its values per month and the sum of them.
struct Linha {
    int tipo = 0;
    QString rotulo;
    // One slot per month in the order of m_meses. Both vectors must have the period's length
    // before they are indexed, which the nova lambda in Executar ensures.
    std::vector<nDecimal> valores;
    std::vector<bool> tem;   // a value was found for the month
};

// How a kind writes its values and its average.
enum class Formato { Moeda, Quantidade, Horas };

// Formats one month's value. Only the hours format looks at `tem`: a month without data, or with
// zero seconds, shows "0" instead of a zero time, while money and quantities format the zero
// itself.
QString textoValor(Formato f, const nDecimal& v, bool tem)
{
    switch (f) {
    case Formato::Moeda:
        return v.format(kMoeda);
    case Formato::Horas:
        return tem && !v.isZero() ? ConverteSegundoEmHoraStr(v.rounded(0).units(), kHoras) : QStringLiteral("0");
    case Formato::Quantidade:
    default:
        return vEscTextoDecimal(v);
    }
}

// Formats the average over all months of the period, including those without data. A quantity of
// 10 over 4 months gives 2.5, not an average of the months that had values. Money and quantities
// are divided to two decimals, hours to whole seconds: 7200 seconds over 2 months gives 3600. With
// no months it returns a zero and avoids the division.
QString textoMedia(Formato f, const nDecimal& soma, int meses)
{
    if (meses <= 0)
        return f == Formato::Moeda ? nDecimal().format(kMoeda) : QStringLiteral("0");
    switch (f) {
    case Formato::Moeda:
        return Dividir(soma, nDecimal(meses), 2).format(kMoeda);
    case Formato::Horas:
        return soma.isZero() ? QStringLiteral("0")
                             : ConverteSegundoEmHoraStr(Dividir(soma, nDecimal(meses), 0).units(), kHoras);
    case Formato::Quantidade:
    default:
        return vEscTextoDecimal(Dividir(soma, nDecimal(meses), 2));
    }
}

// Uses the column name as the lookup key, so a date, a dataset field and the MESANO text built in
// SQL all meet on the same form: March 2025 is "032025" in each.
QString mesAno(const QDate& d)
{
    return TvEscDPConsultaGeralCustos::CampoMes(d);
}

} // namespace

TvEscDPConsultaGeralCustos::TvEscDPConsultaGeralCustos(QObject* parent) : TnDMPowerParamTab(parent)
{
    setCaption(QStringLiteral("Custos"));
}

void TvEscDPConsultaGeralCustos::GerarPrincAction(TnActionList& actions, const nModulos& modulos)
{
    TnDMPowerParamTab::GerarPrincAction(actions, modulos);
    vEscAcaoPagina(actions, modulos, *this, QStringLiteral("Custos"));
}

void TvEscDPConsultaGeralCustos::DataModuleCreate()
{
    TnDMPowerParamTab::DataModuleCreate();
    // A page shows its rows; it has no completion message to show.
    setMsgConcluidoAutomatico(false);
    vEscParamsPagina(npqPowerParam(), true);
    m_mestre.Name = QStringLiteral("nClientDataSet");
    m_detalhe.Name = QStringLiteral("nClientDataSetDet");
    // No period has been run yet, so m_meses is empty and the tables start with just the fixed
    // columns and the average.
    criarTabelas();
}

// Rebuilds both datasets from the current m_meses and discards their rows. The month columns are
// text because one column holds money, counts and hours, depending on the row. The old fields are
// cleared first, since the month columns change with the period.
void TvEscDPConsultaGeralCustos::criarTabelas()
{
    for (TnClientDataSet* ds : {&m_mestre, &m_detalhe}) {
        ds->Close();
        ds->ClearFields();
        vEscCampo(*ds, "TIPOINFO", nColType::Integer, QString()).Visible = false;
        if (ds == &m_mestre)
            vEscCampo(*ds, "INFO", nColType::Varchar, QStringLiteral("Tipo da Informação"), 100);
        else
            vEscCampo(*ds, "USUARIO", nColType::Varchar, QStringLiteral("Usuário"), 100);
        for (const QDate& m : std::as_const(m_meses))
            vEscCampo(*ds, CampoMes(m), nColType::Varchar, m.toString(QStringLiteral("MM/yyyy")), 20).Definicao.Alinhamento =
                QStringLiteral("right");
        vEscCampo(*ds, "MEDIA", nColType::Varchar, QStringLiteral("Média"), 20).Definicao.Alinhamento = QStringLiteral("right");
        ds->CreateDataSet();
    }
}

void TvEscDPConsultaGeralCustos::DepoisConfigurar(nIForm* form)
{
    TnDMPowerParamTab::DepoisConfigurar(form);
    // The callbacks given to the form capture `this`, so this object must still exist whenever the
    // form calls them.
    vEscCriarPaginaMestreDetalhe(*this, form, QStringLiteral("Custos"), m_mestre, m_detalhe, [this] { AbrirDetalhe(); },
                                 [this] { FecharDetalhe(); });
    vEscCriarAcaoImprimir(form, [this] { ImprimirDados(); });
}

// Looks up the kind of the master's current row, gives the detail's first column the caption for
// that kind, and filters the detail by it. With an empty master, or a row without a kind, it
// returns early and leaves caption and filter as they are.
void TvEscDPConsultaGeralCustos::AbrirDetalhe()
{
    if (m_mestre.IsEmpty() || m_mestre["TIPOINFO"].isNull())
        return;
    const int tipo = m_mestre["TIPOINFO"].asInteger();
    for (const Info& i : kInfos)
        if (i.tipo == tipo) {
            TnField& u = m_detalhe["USUARIO"];
            u.DisplayLabel = QString::fromUtf8(i.coluna);
            // Setting DisplayLabel changes just the field object; the notification tells the
            // dataset's listeners that the definition changed.
            m_detalhe.notify(nDataEvent::FieldDefinitionChanged, &u);
        }
    m_detalhe.setFilter(QString(), false);
    m_detalhe.setFilter(QStringLiteral("TIPOINFO = ") + QString::number(tipo));
}

void TvEscDPConsultaGeralCustos::FecharDetalhe()
{
    m_detalhe.setFilter(QString(), false);
}

// Adds the order of the dates to the base class checks. A period of a single day passes, and the
// comparison is skipped when either date is invalid.
void TvEscDPConsultaGeralCustos::ValidarDado()
{
    TnDMPowerParamTab::ValidarDado();
    const QDate inicio = ParamItem(QStringLiteral("pDataInicial")).GetAsDate();
    const QDate fim = ParamItem(QStringLiteral("pDataFinal")).GetAsDate();
    if (inicio.isValid() && fim.isValid() && fim < inicio)
        throw EnParam(QStringLiteral("pDataFinal"), vEscSDataInicialMaiorFinal);
}

// Runs in two phases: queries first fill plain vectors, then the datasets are rebuilt and written.
// An exception from a query therefore leaves the old rows in the datasets, although m_meses has
// already been replaced by then.
void TvEscDPConsultaGeralCustos::Executar()
{
    TnDMPowerParamTab::Executar();
    const int empresa = int(ParamItem(QStringLiteral("pCodigoEmpresa")).GetAsInteger());
    const QDate inicio = ParamItem(QStringLiteral("pDataInicial")).GetAsDate();
    const QDate fim = ParamItem(QStringLiteral("pDataFinal")).GetAsDate();
    nDMConexao& con = conexao();
    // Every calendar month from the start's to the end's, both included.
    const int n = MonthsBetween(inicio, fim);
    m_meses.clear();
    // Starting from day 1 keeps addMonths exact; from 31 January, one month later would be clipped
    // to the end of February.
    const QDate primeiro(inicio.year(), inicio.month(), 1);
    for (int i = 0; i < n; ++i)
        m_meses << primeiro.addMonths(i);
    const QDate d1 = primeiro;
    // The queries cover whole months, even if the user chose days inside them. With three months
    // starting from 15/03/2025, d1 is 01/03/2025 and d2 is 31/05/2025. last() needs at least one
    // month in the list.
    const QDate d2 = m_meses.last().addMonths(1).addDays(-1);
    QHash<QString, int> indice;
    for (int i = 0; i < n; ++i)
        indice.insert(mesAno(m_meses[i]), i);

    nProgresso progresso = CriarProgresso();
    // The total matches the seven IncProgressoTotal calls below; adding or removing a block means
    // changing both.
    progresso.ConfigurarProgressoTotal(7, QStringLiteral("Carregando dados da Consulta..."));

    std::vector<Linha> mestres, detalhes;
    std::vector<Formato> formatoMestre, formatoDetalhe;
    // Creates a row with n zero values and n false flags, so the blocks below can add to a month
    // by index without resizing.
    auto nova = [n](int tipo, const QString& rotulo) {
        Linha l;
        l.tipo = tipo;
        l.rotulo = rotulo;
        l.valores.assign(n, nDecimal());
        l.tem.assign(n, false);
        return l;
    };
    // Row and format are pushed together, because the write loop pairs them by position.
    // addDetalhe keeps the same rule for the detail.
    auto addMestre = [&](Linha l, Formato f) {
        mestres.push_back(std::move(l));
        formatoMestre.push_back(f);
    };
    auto addDetalhe = [&](Linha l, Formato f) {
        detalhes.push_back(std::move(l));
        formatoDetalhe.push_back(f);
    };
    auto infoDe = [](int tipo) {
        for (const Info& i : kInfos)
            if (i.tipo == tipo)
                return QString::fromUtf8(i.info);
        return QString();
    };
    // Runs a query for the company and the widened period. The SQL passed in must use these three
    // parameter names.
    auto consulta = [&](const QString& sql) {
        nQuery q(con, sql);
        q.bind(QStringLiteral("PCODIGOEMPRESA"), empresa).bind(QStringLiteral("PDATAINICIAL"), d1)
            .bind(QStringLiteral("PDATAFINAL"), d2).exec();
        return q;
    };

    // 1 and 2: the apportioned costs; 3 and 4 take their month totals from the usage apportionment too.
    {
        Linha tempo = nova(TempoCusto, infoDe(TempoCusto));
        nQuery q = consulta(QStringLiteral("SELECT TC.CODIGOEMPRESA, TC.DATAUSO, TC.CUSTOFIXO FROM TOTALCUSTO TC WHERE "
                                           "TC.CODIGOEMPRESA = :PCODIGOEMPRESA AND TC.DATAUSO BETWEEN :PDATAINICIAL AND "
                                           ":PDATAFINAL "));
        while (q.next()) {
            // Several rows may fall in one month, so their costs add up; a date whose month is not
            // in the index yields -1 and is ignored.
            const int i = indice.value(mesAno(q.asDate(QStringLiteral("DATAUSO"))), -1);
            if (i >= 0) {
                tempo.valores[i] += q.asDecimal(QStringLiteral("CUSTOFIXO"));
                tempo.tem[i] = true;
            }
        }
        // The kind has no finer breakdown, so its single detail row is a copy of the master with
        // another label.
        Linha det = tempo;
        det.rotulo = QStringLiteral("Custos por Tempo");
        addMestre(tempo, Formato::Moeda);
        addDetalhe(det, Formato::Moeda);
    }
    progresso.IncProgressoTotal();
    Linha apont = nova(Apontamento, infoDe(Apontamento));
    Linha paginas = nova(PaginasImpressas, infoDe(PaginasImpressas));
    Linha tempoUso = nova(Tempo, infoDe(Tempo));
    {
        nQuery q = consulta(QStringLiteral("SELECT TC.CODIGOEMPRESA, TC.DATAUSO, TC.CUSTOFIXO, TC.QTDEIMPRESSAO, TC.TEMPOUSO "
                                           "FROM TOTALCUSTOAPONT TC WHERE TC.CODIGOEMPRESA = :PCODIGOEMPRESA AND TC.DATAUSO "
                                           "BETWEEN :PDATAINICIAL AND :PDATAFINAL "));
        while (q.next()) {
            const int i = indice.value(mesAno(q.asDate(QStringLiteral("DATAUSO"))), -1);
            if (i < 0)
                continue;
            apont.valores[i] += q.asDecimal(QStringLiteral("CUSTOFIXO"));
            paginas.valores[i] += nDecimal(q.asLongLong(QStringLiteral("QTDEIMPRESSAO")));
            tempoUso.valores[i] += nDecimal(q.asLongLong(QStringLiteral("TEMPOUSO")));
            // One source row feeds three kinds, so the three flags are set together.
            apont.tem[i] = paginas.tem[i] = tempoUso.tem[i] = true;
        }
    }
    {
        Linha det = apont;
        det.rotulo = QStringLiteral("Custos por Apontamento");
        addMestre(apont, Formato::Moeda);
        addDetalhe(det, Formato::Moeda);
    }
    // These month totals come from TOTALCUSTOAPONT, while the rows per user below come from other
    // tables, so nothing here forces the two to add up to the same number.
    addMestre(paginas, Formato::Quantidade);
    addMestre(tempoUso, Formato::Horas);
    progresso.IncProgressoTotal();

    // 3 and 4 per user.
    auto porUsuario = [&](int tipo, const QString& sql, const QString& coluna, Formato f) {
        // The map finds a user's row by its text, and `ordem` remembers the order in which the
        // query delivered the users. Iterating the map instead would impose its own string order.
        std::map<QString, Linha> linhas;
        QStringList ordem;
        nQuery q = consulta(sql);
        while (q.next()) {
            const QString usuario = q.asString(QStringLiteral("USUARIO"));
            // The row must be created through nova before it is indexed: operator[] on a missing
            // key would give a Linha with empty vectors, and valores[i] would be out of bounds.
            if (!linhas.count(usuario)) {
                linhas.emplace(usuario, nova(tipo, usuario));
                ordem << usuario;
            }
            const int i = indice.value(q.asString(QStringLiteral("MESANO")), -1);
            if (i >= 0) {
                // `coluna` names the summed column of the given query: QTDE for pages, TEMPO for
                // seconds of use.
                linhas[usuario].valores[i] += q.asDecimal(coluna);
                linhas[usuario].tem[i] = true;
            }
        }
        for (const QString& u : std::as_const(ordem))
            addDetalhe(linhas[u], f);
    };
    porUsuario(PaginasImpressas,
               QStringLiteral(
                   "SELECT LPAD({EXTRACT(MONTH, IR.dataimpressao)},2,'0')|| LPAD({EXTRACT(YEAR, IR.dataimpressao)},4,'0') AS "
                   "MESANO, cast(IR.CODIGOUSUARIO as varchar(10)) ||' - '|| US.NOMEUSUARIO AS USUARIO , SUM(IR.QTDEPAGINA) AS "
                   "QTDE FROM IMPRESSAORELAT IR JOIN USUARIO US ON US.CODIGOUSUARIO = IR.CODIGOUSUARIO WHERE IR.CODIGOEMPRESA "
                   "= :PCODIGOEMPRESA AND IR.DATAIMPRESSAO BETWEEN :PDATAINICIAL AND :PDATAFINAL GROUP BY "
                   "LPAD({EXTRACT(MONTH, IR.dataimpressao)},2,'0')|| LPAD({EXTRACT(YEAR, IR.dataimpressao)},4,'0'), "
                   "cast(IR.CODIGOUSUARIO as varchar(10)) ||' - '|| US.NOMEUSUARIO ORDER BY USUARIO"),
               QStringLiteral("QTDE"), Formato::Quantidade);
    progresso.IncProgressoTotal();
    porUsuario(Tempo,
               QStringLiteral(
                   "SELECT LPAD({EXTRACT(MONTH, TU.DATAUSO)},2,'0')|| LPAD({EXTRACT(YEAR, TU.DATAUSO)},4,'0') AS MESANO, "
                   "cast(TU.CODIGOUSUARIO as varchar(50)) ||' - '|| US.NOMEUSUARIO AS USUARIO, SUM(TU.TEMPOUSO) TEMPO FROM "
                   "TEMPOUSO TU JOIN USUARIO US ON US.CODIGOUSUARIO = TU.CODIGOUSUARIO WHERE TU.CODIGOEMPRESA = "
                   ":PCODIGOEMPRESA AND TU.DATAUSO BETWEEN :PDATAINICIAL AND :PDATAFINAL GROUP BY LPAD({EXTRACT(MONTH, "
                   "TU.DATAUSO)},2,'0')|| LPAD({EXTRACT(YEAR, TU.DATAUSO)},4,'0'), cast(TU.CODIGOUSUARIO as varchar(50)) ||' - "
                   "'|| US.NOMEUSUARIO ORDER BY USUARIO"),
               QStringLiteral("TEMPO"), Formato::Horas);
    progresso.IncProgressoTotal();

    // 5: the five fiscal counts of each month.
    {
        struct Contagem {
            const char* sql;
            const char* rotulo;
        };
        // Each text has two places: %1 takes the company literal and %2 the date condition, which
        // begins with " and " and so must follow the company test.
        const Contagem contagens[] = {
            {"select count(ChaveDuplicataEnt) QUANT ,sum(VALORPARCELA) VALOR from DuplicataEntParcela where CODIGOEMPRESA = "
             "%1 %2 ",
             "Duplicatas a Pagar"},
            {"select count(ChaveDuplicataSai) QUANT ,sum(VALORPARCELA) VALOR from DuplicataSaiParcela where CODIGOEMPRESA = "
             "%1 %2 ",
             "Duplicatas a Receber"},
            {"select count(ChaveLctoFisEnt) QUANT ,sum(ValorContabil) VALOR from LctoFisEnt where CODIGOEMPRESA = %1 %2 ",
             "Entradas"},
            {"select count(ChaveLctoFisSai) QUANT ,sum(ValorContabil) VALOR from LctoFisSai where CODIGOEMPRESA = %1 %2 ",
             "Saídas"},
            {"select count(ChaveLctoFisEntRetido) QUANT ,sum(ValorContabil) VALOR from LctoFisEntRetido where CODIGOEMPRESA = "
             "%1 %2 ",
             "Retidos Entradas"},
        };
        Linha total = nova(Fiscais, infoDe(Fiscais));
        const QString lit = ValorParaSQL(con, empresa, nTipoCampo::Inteiro);
        for (const Contagem& c : contagens) {
            Linha det = nova(Fiscais, QString::fromUtf8(c.rotulo));
            // One query per count and month, so a twelve-month period runs 60 of them.
            for (int i = 0; i < n; ++i) {
                const QDate a = m_meses[i];
                const QDate b = a.addMonths(1).addDays(-1);
                const QString periodo = QStringLiteral(" and DATALCTOFIS between ") + ValorParaSQL(con, a, nTipoCampo::Data)
                                        + QStringLiteral(" and ") + ValorParaSQL(con, b, nTipoCampo::Data);
                nQuery q(con, QString::fromLatin1(c.sql).arg(lit, periodo));
                q.exec();
                const nDecimal quant = q.next() ? nDecimal(q.asLongLong(QStringLiteral("QUANT"))) : nDecimal();
                det.valores[i] = quant;
                det.tem[i] = true;
                // The master row accumulates the same counts while the detail is being filled, so
                // it equals the sum of the five detail rows in each month.
                total.valores[i] += quant;
                total.tem[i] = true;
            }
            addDetalhe(det, Formato::Quantidade);
        }
        addMestre(total, Formato::Quantidade);
    }
    progresso.IncProgressoTotal();

    // 6: accounting postings per month.
    {
        Linha ctb = nova(Contabeis, infoDe(Contabeis));
        nQuery q = consulta(QStringLiteral(
            "SELECT LPAD({EXTRACT(MONTH, LC.DATALCTOCTB)},2,'0')|| LPAD({EXTRACT(YEAR, LC.DATALCTOCTB)},4,'0') AS MESANO, "
            "COUNT(CHAVELCTOCTB) QTDE FROM LCTOCTB LC WHERE CODIGOEMPRESA = :PCODIGOEMPRESA AND LC.DATALCTOCTB BETWEEN "
            ":PDATAINICIAL AND :PDATAFINAL GROUP BY LPAD({EXTRACT(MONTH, LC.DATALCTOCTB)},2,'0')|| "
            "LPAD({EXTRACT(YEAR, LC.DATALCTOCTB)},4,'0')"));
        // Months without postings return no row from the grouped query and keep the zero set by
        // nova.
        while (q.next()) {
            const int i = indice.value(q.asString(QStringLiteral("MESANO")), -1);
            if (i >= 0) {
                ctb.valores[i] += nDecimal(q.asLongLong(QStringLiteral("QTDE")));
                ctb.tem[i] = true;
            }
        }
        Linha det = ctb;
        det.rotulo = QStringLiteral("Quantidade");
        addMestre(ctb, Formato::Quantidade);
        addDetalhe(det, Formato::Quantidade);
    }
    progresso.IncProgressoTotal();

    // 7: employees admitted by the end of the month and not dismissed before its start.
    {
        Linha func = nova(Funcionarios, infoDe(Funcionarios));
        // One query object is bound again for each month. Someone admitted on 10/03/2025 and
        // dismissed on 05/05/2025 counts in March, April and May but not in June, because the
        // dismissal date is before 01/06.
        nQuery q(con, QStringLiteral("SELECT COUNT(*) AS QTDE FROM FUNCIONARIO FU WHERE FU.CODIGOEMPRESA = :PCODIGOEMPRESA AND "
                                     "((FU.DATADEM IS NULL AND FU.DATAADM <= :PDATAFINAL) OR (FU.DATADEM >= :PDATAINICIAL "
                                     "AND FU.DATAADM <= :PDATAFINAL))"));
        for (int i = 0; i < n; ++i) {
            q.bind(QStringLiteral("PCODIGOEMPRESA"), empresa).bind(QStringLiteral("PDATAINICIAL"), m_meses[i])
                .bind(QStringLiteral("PDATAFINAL"), m_meses[i].addMonths(1).addDays(-1)).exec();
            func.valores[i] = q.next() ? nDecimal(q.asLongLong(QStringLiteral("QTDE"))) : nDecimal();
            func.tem[i] = true;
            // Ends the current result before the next pass binds new dates and executes again.
            q.finish();
        }
        Linha det = func;
        det.rotulo = QStringLiteral("Quantidade");
        addMestre(func, Formato::Quantidade);
        addDetalhe(det, Formato::Quantidade);
    }
    progresso.IncProgressoTotal();

    // The tables, rebuilt with the period's months.
    m_mestre.DisableControls();
    // Controls stay disabled while the columns are replaced and the rows written, so the screen
    // does not follow each intermediate state. The catch block enables them again before
    // rethrowing; without it, a failure would leave both datasets disabled.
    m_detalhe.DisableControls();
    try {
        criarTabelas();
        // Writes one row: kind, label, a text per month and the average. The sum uses the numeric
        // values, not the formatted texts, so display rounding does not enter the average.
        auto gravar = [&](TnClientDataSet& ds, const char* rotulo, const Linha& l, Formato f) {
            ds.Append();
            ds["TIPOINFO"].setValue(l.tipo);
            ds[QString::fromLatin1(rotulo)].setValue(l.rotulo);
            nDecimal soma;
            for (int i = 0; i < n; ++i) {
                ds[CampoMes(m_meses[i])].setValue(textoValor(f, l.valores[i], l.tem[i]));
                soma += l.valores[i];
            }
            ds["MEDIA"].setValue(textoMedia(f, soma, n));
            ds.Post();
        };
        for (size_t i = 0; i < mestres.size(); ++i)
            gravar(m_mestre, "INFO", mestres[i], formatoMestre[i]);
        for (size_t i = 0; i < detalhes.size(); ++i)
            gravar(m_detalhe, "USUARIO", detalhes[i], formatoDetalhe[i]);
        m_mestre.First();
        m_detalhe.First();
    } catch (...) {
        m_mestre.EnableControls();
        m_detalhe.EnableControls();
        throw;
    }
    m_mestre.EnableControls();
    m_detalhe.EnableControls();
}

// Describes the page as listing tables of up to twelve months and hands them to vEscImprimirDados.
// With 14 months the first table has months 1 to 12 and the second months 13 and 14 plus the
// average. Before any run there are no months, and a single table with the label and average
// columns is still produced.
std::unique_ptr<TnFrmReport> TvEscDPConsultaGeralCustos::ImprimirDados()
{
    nListagemDados d = vEscDadosImpressao(*this);
    // Twelve months to a table, the average with the last; each kind's rows under it, their first column
    // captioned as the panel captions it.
    constexpr int kMesesPorTabela = 12;
    for (int ini = 0; ini < m_meses.size() || (ini == 0 && m_meses.isEmpty()); ini += kMesesPorTabela) {
        const int fim = std::min<int>(int(m_meses.size()), ini + kMesesPorTabela);
        nListagemTabela t;
        QStringList meses;
        for (int i = ini; i < fim; ++i)
            meses << CampoMes(m_meses[i]);
        t.campos = QStringList{QStringLiteral("INFO")} + meses;
        t.camposDetalhe = QStringList{QStringLiteral("USUARIO")} + meses;
        // True just for the last table, so the average is printed once, after the final month.
        if (fim >= m_meses.size()) {
            t.campos << QStringLiteral("MEDIA");
            t.camposDetalhe << QStringLiteral("MEDIA");
        }
        // The title tells split tables apart and is left out when one table holds the whole
        // period. The test also keeps m_meses[ini] from being read on an empty list.
        if (m_meses.size() > kMesesPorTabela)
            t.titulo = QStringLiteral("Meses %1 a %2").arg(m_meses[ini].toString(QStringLiteral("MM/yyyy")),
                                                             m_meses[fim - 1].toString(QStringLiteral("MM/yyyy")));
        t.ds = &m_mestre;
        t.detalhe = &m_detalhe;
        t.chaveMestre = t.chaveDetalhe = QStringList{QStringLiteral("TIPOINFO")};
        t.alinharDetalhe = true;
        // Supplies the first column's caption from the master row being printed, since one detail
        // dataset serves kinds with different captions. An empty result is returned for the other
        // columns and for an unknown kind.
        t.rotuloDetalhe = [](TnClientDataSet& linha, const TnField& campo) {
            if (campo.FieldName() != QLatin1String("USUARIO"))
                return QString();
            const int tipo = linha["TIPOINFO"].asInteger();
            for (const Info& i : kInfos)
                if (i.tipo == tipo)
                    return QString::fromUtf8(i.coluna);
            return QString();
        };
        d.tabelas << t;
        if (m_meses.isEmpty())
            break;
    }
    return vEscImprimirDados(*this, d);
}
