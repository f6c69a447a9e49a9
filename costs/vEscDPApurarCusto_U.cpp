#include "vEscDPApurarCusto_U.h"

#include "Wqconsts.h"
#include "nAcaoDef.h"
#include "nDMConexao.h"
#include "nExceptions.h"
#include "nFuncoes.h"
#include "nSQL.h"
#include "vEscDPAnaliseCustoTempo_U.h"

#include <QSet>

namespace {
const QString kRelatorio = QStringLiteral("vEscRRAnaliseCustoTempo");
}

TvEscDPApurarCusto::TvEscDPApurarCusto(QObject* parent) : TnDMPowerParam(parent)
{
    setCaption(QStringLiteral("Apurar Custos por Tempo"));
}

void TvEscDPApurarCusto::GerarPrincAction(TnActionList& actions, const nModulos& modulos)
{
    TnDMPowerParam::GerarPrincAction(actions, modulos);
    nAddAcao(actions, modulos, *this,
             {.Category = "02 Movimentos\\25 Custos e Produtividade", .Caption = "Apurar Custos por Tempo", .Index = 45,
              .ControlaDireito = false});
}

void TvEscDPApurarCusto::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    m_lista.clear();
    SetMsgExibir(true);
    auto& p = npqPowerParam();
    p.AddParam(QStringLiteral("pDataInicial"), nParType::MonthYear, QStringLiteral("Data Inicial"))
        .setDicionario(QStringLiteral("DICDATAMESANO"))
        .setCtrlType(nCtrlType::MonthYear)
        .setRequerid(true)
        .setHint(QStringLiteral("Informe a Data Inicial"));
    p.AddParam(QStringLiteral("pDataFinal"), nParType::MonthYear, QStringLiteral("Data Final"))
        .setDicionario(QStringLiteral("DICDATAMESANO"))
        .setCtrlType(nCtrlType::MonthYear)
        .setRequerid(true)
        .setHint(QStringLiteral("Informe a Data Final"));
    p.AddParam(QStringLiteral("pCodigoEmpresa"), nParType::List, QString())
        .setDicionario(QStringLiteral("CODIGOEMPRESA"))
        .setConsultMultSelect(true);
    p.AddParam(QStringLiteral("pRateioHoras"), nParType::Integer, QStringLiteral("Rateio de Horas"))
        .setCtrlType(nCtrlType::Combo)
        .setCtrlNameValues(vEscNomesRateioHoras)
        .setRequerid(true);
}

void TvEscDPApurarCusto::DataModuleDestroy()
{
    m_lista.clear();
    m_aberto = nullptr;
    TnDMPowerParam::DataModuleDestroy();
}

void TvEscDPApurarCusto::DepoisConfigurar(nIForm* form)
{
    TnDMPowerParam::DepoisConfigurar(form);
    CriarListaMensagem(form);
}

void TvEscDPApurarCusto::ValidarDado()
{
    TnDMPowerParam::ValidarDado();
    if (ParamItem(QStringLiteral("pDataInicial")).GetAsDate() > ParamItem(QStringLiteral("pDataFinal")).GetAsDate())
        throw EnParam(QStringLiteral("pDataFinal"), vEscSDataInicialMaiorFinal);
}

void TvEscDPApurarCusto::ReportPrint(TnrwReport& report, int evento)
{
    if (evento == 8) {
        // The company comes from the row being printed; a heading is read ("0001 - Nome") only when the
        // row has none. A heading of neither kind opens nothing, so that its total line is attached to
        // no other company.
        m_aberto = nullptr;
        QVariant empresa = report.Campo(QStringLiteral("CODIGOEMPRESA"));
        if (empresa.isNull()) {
            const QString rd01 = report.Caption(QStringLiteral("RD01"));
            bool ok = false;
            const int codigo = rd01.mid(4, 3) == QLatin1String(" - ") ? rd01.left(4).toInt(&ok) : 0;
            if (!ok)
                return;
            empresa = codigo;
        }
        auto l = std::make_unique<nLancamento>();
        l->chave = QStringList{QStringLiteral("CODIGOEMPRESA"), QStringLiteral("DATAUSO")};
        l->set(QStringLiteral("CODIGOEMPRESA"), empresa.toInt());
        m_aberto = l.get();
        m_lista.push_back(std::move(l));
    } else if (evento == 16) {
        if (!m_aberto || report.Caption(QStringLiteral("RD83")) != QLatin1String("Total: "))
            return;
        const QVariant empresa = report.Campo(QStringLiteral("CODIGOEMPRESA"));
        if (!empresa.isNull() && empresa.toInt() != m_aberto->valor(QStringLiteral("CODIGOEMPRESA")).toInt()) {
            m_aberto = nullptr;
            return;
        }
        bool ok = false;
        const long long tempo = MontarTipoData(report.Caption(QStringLiteral("RD84")), ntmTempo).toLongLong(&ok);
        m_aberto->set(QStringLiteral("DATAUSO"), m_compet);
        m_aberto->set(QStringLiteral("TEMPOUSO"), ok ? tempo : 0);
        m_aberto->set(QStringLiteral("CUSTOFIXO"), QVariant::fromValue(nStrToFloat(report.Caption(QStringLiteral("RD81")))));
        m_aberto->set(QStringLiteral("CUSTOTOTAL"), QVariant::fromValue(nStrToFloat(report.Caption(QStringLiteral("RD82")))));
        m_aberto = nullptr;
    }
}

void TvEscDPApurarCusto::Executar()
{
    TnDMPowerParam::Executar();
    nDMConexao& con = conexao();
    QDate inicio = ParamItem(QStringLiteral("pDataInicial")).GetAsDate();
    inicio = QDate(inicio.year(), inicio.month(), 1);
    QDate fim = ParamItem(QStringLiteral("pDataFinal")).GetAsDate();
    fim = QDate(fim.year(), fim.month(), 1);
    const QString empresas = Param(QStringLiteral("pCodigoEmpresa")).trimmed();
    const QString filtro = empresas.isEmpty()
                               ? QString()
                               : FilterInterval(con, QStringLiteral("codigoempresa"), empresas, false, nTipoCampo::Inteiro,
                                                QStringLiteral("pCodigoEmpresa"));

    nProgresso progresso = CriarProgresso();
    std::unique_ptr<TnFrmReport> relatorio;
    struct Limpar {
        TvEscDPApurarCusto& p;
        std::unique_ptr<TnFrmReport>& r;
        ~Limpar()
        {
            r.reset();
            p.m_lista.clear();
            p.m_aberto = nullptr;
        }
    } limpar{*this, relatorio};
    // Two runs over the same rows are not interleaved: the second waits for the first to end.
    nTransaction tx(con, QStringLiteral("TOTALCUSTO"));
    try {
        nReportOptions opcoes;
        opcoes.conexao = &con;
        opcoes.progresso = &ProgressoSink();
        relatorio = ShowReport(kRelatorio, opcoes,
                               {{QStringLiteral("REPORTFOR"), QStringLiteral("1")},
                                {QStringLiteral("PTIPO"), QStringLiteral("2")},
                                {QStringLiteral("PQUEBRATOTDPTO"), QStringLiteral("1")},
                                {QStringLiteral("PQUEBRARLINHATITULO"), QStringLiteral("0")},
                                {QStringLiteral("PCODIGOEMPRESA"), Param(QStringLiteral("pCodigoEmpresa"))},
                                {QStringLiteral("PRATEIOHORAS"), Param(QStringLiteral("pRateioHoras"))},
                                {QStringLiteral("PORDENAR"), QStringLiteral("1")}});
        TnDMPowerReport& dmRel = relatorio->GetDMPower();
        dmRel.npqPowerQuery().SetPrintListener(this);

        QString del = QStringLiteral("delete from TotalCusto where DataUso between ") + ValorParaSQL(con, inicio, nTipoCampo::Data) +
                      QStringLiteral(" and ") + ValorParaSQL(con, fim, nTipoCampo::Data);
        if (!filtro.isEmpty())
            del += QStringLiteral(" and ") + filtro;
        con.exec(del);

        // The companies that exist: a company printed by the report and since removed is left out.
        QSet<int> existentes;
        {
            nQuery q(con, QStringLiteral("Select CODIGOEMPRESA from EMPRESA") +
                              (filtro.isEmpty() ? QString() : QStringLiteral(" where ") + filtro) +
                              QStringLiteral(" order by CODIGOEMPRESA"));
            q.exec();
            while (q.next())
                existentes.insert(q.value(0).toInt());
        }
        TGravador gravador(con, QStringLiteral("TOTALCUSTO"));
        progresso.ConfigurarProgressoTotal(MonthsBetween(inicio, fim), QString());
        for (QDate m = inicio; m <= fim; m = m.addMonths(1)) {
            const QString rotulo = QStringLiteral("Mes: ") + m.toString(QStringLiteral("MM/yyyy"));
            progresso.IncProgressoTotal();
            progresso.ConfigurarProgressoParcial(0, rotulo);
            m_compet = m;
            relatorio->GetDMPower().SetParam(QStringLiteral("PCOMPET"), m.toString(QStringLiteral("MM/yyyy")));
            relatorio->Executar();
            const QString msg = TemDados(rotulo + QStringLiteral(" - "), dmRel.FraListaMensagem().Textos());
            if (!msg.isEmpty())
                AddMensagem(nTipoMsg::Informacao, msg);
            // Entries without their total line, and companies that no longer exist, are not written.
            for (size_t i = m_lista.size(); i-- > 0;) {
                const nLancamento& l = *m_lista[i];
                if (!l.valor(QStringLiteral("DATAUSO")).isValid() ||
                    !existentes.contains(l.valor(QStringLiteral("CODIGOEMPRESA")).toInt()))
                    m_lista.erase(m_lista.begin() + long(i));
            }
            gravador.GravarLancamento(m_lista);
            m_lista.clear();
            m_aberto = nullptr;
        }
        tx.commit();
    } catch (...) {
        AddMensagem(nTipoMsg::Erro, QStringLiteral("Tudo cancelado"));
        throw;
    }
}
