/*
 * Sets up the form that generates task movements and passes the chosen values to a generator
 * object, which does the actual work. The checked periods decide which date fields are enabled and
 * required, and parametros() looks at that enabled state again before it reads the range. A run
 * goes through validation, a question for long ranges and the generation itself, and then reports
 * how many movements were created and updated.
 */
#include "vEscDPGerarTarefaMovim_U.h"
#include "nAcaoDef.h"
#include "Wqconsts.h"
#include "nDialogs.h"
#include "nExceptions.h"

TvEscDPGerarTarefaMovim::TvEscDPGerarTarefaMovim(QObject* parent) : TnDMPowerParam(parent)
{
    setCaption(QStringLiteral("Gerar Movimento de Tarefas"));
}

TvEscDPGerarTarefaMovim::~TvEscDPGerarTarefaMovim() = default;

void TvEscDPGerarTarefaMovim::GerarPrincAction(TnActionList& actions, const nModulos& modulos)
{
    nAddAcao(actions, modulos, *this,
                {"02 Movimentos\\05 Tarefas", "Gerar Movimento de Tarefas", 11, "Shift+Ctrl+F5", 167, true});
}

void TvEscDPGerarTarefaMovim::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    SetMsgExibir(true);
    TnpqPowerParam& p = npqPowerParam();
    p.AddParam("pPeriodo", nParType::String, QStringLiteral("Período"))
        .setCtrlType(nCtrlType::CheckList)
        .setCtrlNameValues(QStringLiteral("Indefinido=0;Semanal=1;Decendial=2;Quinzenal=3;Mensal=4"))
        .setRequerid(true)
        .setHint(QStringLiteral("Informe o período da tarefa"));
    p.AddParam("pDataInicial", nParType::Date, QStringLiteral("Data Inicial"))
        .setCtrlType(nCtrlType::Date)
        .setDicionario("DICDATA")
        .setRequerid(true)
        .setHint(QStringLiteral("Informe a data inicial"));
    p.AddParam("pDataFinal", nParType::Date, QStringLiteral("Data Final"))
        .setCtrlType(nCtrlType::Date)
        .setDicionario("DICDATA")
        .setRequerid(true)
        .setHint(QStringLiteral("Informe a data final"));
    p.AddParam("pDataIndefinido", nParType::Date, QStringLiteral("Data Tarefas Indefinidas"))
        .setCtrlType(nCtrlType::Date)
        .setDicionario("DICDATA")
        .setRequerid(true)
        .setHint(QStringLiteral("Informe a data para as tarefas indefinidas"));
    p.AddParam("pCodigoEmpresa", nParType::List, QStringLiteral("Empresa"))
        .setDicionario("CODIGOEMPRESA")
        .setConsultMultSelect(true);
    p.AddParam("pCodigoEstab1", nParType::List, QStringLiteral("Matriz / Filial"))
        .setCtrlType(nCtrlType::Consult)
        .setDicionario("CODIGOESTAB")
        .setConsultFields("CodigoEstab")
        .setConsultMultSelect(true);
    p.AddParam("pCodigoTarefa", nParType::List).setDicionario("CODIGOTAREFA").setConsultMultSelect(true);
    p.AddParam("pClassifTarefa", nParType::String, QStringLiteral("Classificação"))
        .setCtrlType(nCtrlType::Consult)
        .setConsult("TvEscDCTarefa")
        .setConsultFields("ClassifTarefa")
        .setConsultMultSelect(true)
        .setHint(QStringLiteral("Informe a classificação da tarefa"));
    // Applies the period rule once by hand so the dates start in the state that matches the check
    // list. It has to stay after the AddParam calls, because the handler reaches for all three
    // date fields.
    npqPowerParamParamChange(p.Param("pPeriodo"));
}

void TvEscDPGerarTarefaMovim::DepoisConfigurar(nIForm* form)
{
    TnDMPowerParam::DepoisConfigurar(form);
    CriarListaMensagem(form, QStringLiteral("Mensagem"));
}

void TvEscDPGerarTarefaMovim::npqPowerParamParamChange(TnpqParamItem& item)
{
    TnDMPowerParam::npqPowerParamParamChange(item);
    if (item.Alias().compare(QLatin1String("pPeriodo"), Qt::CaseInsensitive) != 0)
        return;
    // Works from the unchecked values, so a period counts as chosen when it is missing from this
    // list. With 1, 2, 3 and 4 unchecked, indefinido is true and comFaixa stays false: only
    // pDataIndefinido is enabled and required. With 0, 1, 2 and 3 unchecked it is the other way
    // round.
    const QStringList desmarcados = item.GetUnchecked();
    TnpqPowerParam& p = npqPowerParam();
    const bool indefinido = !desmarcados.contains(QStringLiteral("0"));
    p.EdEnabledField("pDataIndefinido", indefinido);
    p.EdRequiredField("pDataIndefinido", indefinido);
    bool comFaixa = false;
    for (const char* v : {"1", "2", "3", "4"})
        comFaixa = comFaixa || !desmarcados.contains(QLatin1String(v));
    // Enabled and required change together; a disabled date that was still required could not be
    // filled in.
    for (const char* alias : {"pDataInicial", "pDataFinal"}) {
        p.EdEnabledField(alias, comFaixa);
        p.EdRequiredField(alias, comFaixa);
    }
}

vEscParamGeracaoTarefa TvEscDPGerarTarefaMovim::parametros() const
{
    const TnpqPowerParam& p = npqPowerParam();
    vEscParamGeracaoTarefa g;
    // Checked values are joined with semicolons, so checking 1 and 4 gives "1;4".
    g.periodo = p.Param("pPeriodo").GetChecked().join(QLatin1Char(';'));
    // Outside the only-indefinite mode the range applies; disabled dates are not read.
    if (p.Param("pDataInicial").Enabled())
        g.dataInicial = p.Param("pDataInicial").GetAsDate();
    if (p.Param("pDataFinal").Enabled())
        g.dataFinal = p.Param("pDataFinal").GetAsDate();
    g.dataIndefinido = p.Param("pDataIndefinido").GetAsDate();
    g.empresas = p.GetValues("pCodigoEmpresa");
    g.estabs = p.GetValues("pCodigoEstab1");
    g.tarefas = p.GetValues("pCodigoTarefa");
    g.classifs = p.GetValues("pClassifTarefa");
    return g;
}

void TvEscDPGerarTarefaMovim::Executar()
{
    TnDMPowerParam::Executar();
    TempoInicio();
    // Created on the first run, with the connection of that moment, and reused by later runs of
    // this object.
    if (!m_gerador)
        m_gerador = std::make_unique<TvEscGeradorTarefaMovim>(conexao());
    const vEscParamGeracaoTarefa g = parametros();
    // Validation comes before the list is cleared, so if it throws, the messages of the previous
    // run are still there.
    m_gerador->validar(g);
    LimparMensagens();
    // A mistyped year would write movements for minutes: a range over two years is generated only when
    // confirmed (headless: only when answered "Sim").
    if (!TvEscGeradorTarefaMovim::somenteIndefinido(g.periodo) && g.dataFinal > g.dataInicial.addYears(2)
        && nMessageDlg(nFormat(vEscSTarefaFaixaLonga, {g.dataInicial.toString(QStringLiteral("dd/MM/yyyy")),
                                                       g.dataFinal.toString(QStringLiteral("dd/MM/yyyy"))}),
                       nTipoDlg::Confirmacao, {nBotao::Sim, nBotao::Nao}) != nBotao::Sim) {
        // Exactly two years pass without a question: from 01/01/2024, an end date of 01/01/2026 is
        // accepted and 02/01/2026 asks. The message is added first because nAbort ends the run.
        AddMensagem(nTipoMsg::Erro, vEscSTarefaFaixaLongaCancelada);
        nAbort();
    }
    // Cleared before the call so that, if executar throws, resultado() does not return the
    // counters of an earlier run.
    m_resultado = {};
    m_resultado = m_gerador->executar(g, &ProgressoSink());
    AddMensagem(nTipoMsg::Informacao, TvEscGeradorTarefaMovim::msgGerados(m_resultado.gerados));
    AddMensagem(nTipoMsg::Informacao, TvEscGeradorTarefaMovim::msgAtualizados(m_resultado.atualizados));
    AddMsgConcluido();
}
