/*
 * Wraps the counting engine as a process with parameters: it declares them, hands their values to
 * the engine and turns the engine's lines into a result table. ValidarDado builds and validates an
 * engine; Executar then lays out the columns, runs the count and copies the lines across, so
 * validation has to come first. The engine and the caller's progress sink are kept between those
 * two calls. The columns set for the chosen layout also decide which values montarResultado
 * writes.
 */
#include "vEscDPCalculoApontamentoModulo_U.h"

#include "nAcaoDef.h"
#include "nExceptions.h"
#include "nIProgress.h"

namespace {
// The other module of the suite whose menu also lists the calculation (the company manager).
constexpr int kModuloOutro = 1;
// Name and origin texts are cut to this many characters when a result row is written; the engine's
// own lines are left as they are.
constexpr int kTamanhoTexto = 50;
} // namespace

TvEscDPCalculoApontamentoModulo::TvEscDPCalculoApontamentoModulo(QObject* parent) : TnDMPowerParamGrid(parent)
{
    setCaption(QStringLiteral("Calcular Apontamentos Módulos"));
}

TvEscDPCalculoApontamentoModulo::~TvEscDPCalculoApontamentoModulo() = default;

void TvEscDPCalculoApontamentoModulo::GerarPrincAction(TnActionList& actions, const nModulos& modulos)
{
    TnDMPowerParamGrid::GerarPrincAction(actions, modulos);
    // Reached by name only: no menu item and no right of its own, here and in the other module.
    for (int modulo : {int(nModulos::vEsc), kModuloOutro})
        nAddAcao(actions, modulos, *this,
                 {.Category = "02 Movimentos\\25 Custos e Produtividade", .Caption = "Calculo Apontamentos Módulos",
                  .CriarMenu = false, .ControlaDireito = false, .Modulo = modulo});
}

void TvEscDPCalculoApontamentoModulo::DataModuleCreate()
{
    TnDMPowerParamGrid::DataModuleCreate();
    // Drops an engine left from an earlier creation, so Motor() throws until the parameters
    // declared below have been validated.
    m_motor.reset();
    auto& p = npqPowerParam();
    p.AddParam(QStringLiteral("pDataIni"), nParType::Date, QStringLiteral("Data Inicial"))
        .setCtrlType(nCtrlType::Date)
        .setDicionario(QStringLiteral("DICDATA"))
        .setRequerid(true)
        .setPosition(1);
    p.AddParam(QStringLiteral("pDataFim"), nParType::Date, QStringLiteral("Data Final"))
        .setCtrlType(nCtrlType::Date)
        .setDicionario(QStringLiteral("DICDATA"))
        .setRequerid(true)
        .setPosition(2);
    p.AddParam(QStringLiteral("pCodigoCfgApont"), nParType::Integer, QStringLiteral("Configuração Apontamentos"))
        .setCtrlType(nCtrlType::Consult)
        .setConsult(QStringLiteral("TvEscDCCfgApontModulo"))
        .setConsultFields(QStringLiteral("CODIGOCFGAPONT"))
        .setDicionario(QStringLiteral("CODIGOCFGAPONT"))
        .setRequerid(true)
        .setPosition(3);
    p.AddParam(QStringLiteral("pDigitImport"), nParType::String, QStringLiteral("Contar"))
        .setCtrlType(nCtrlType::CheckList)
        .setCtrlNameValues(QStringLiteral("Digitados=1;Importados=2;Automáticos=3"))
        .setPosition(4);
    // The default 0 is none of the four choices, so a caller that leaves it alone gets a result
    // table without columns, although Apurar still runs.
    p.AddParam(QStringLiteral("pQuebra"), nParType::String, QStringLiteral("Demonstrar Módulo"))
        .setCtrlType(nCtrlType::Combo)
        .setCtrlNameValues(QStringLiteral("Empresa+Sistema=1;Sistema=2;Empresa+Usuário=3;Usuário=4"))
        .setHint(QStringLiteral("Informe se desejar listar o total de lanaçamentos por módulo"))
        .setPosition(5)
        .SetValue(QStringLiteral("0"));
    p.AddParam(QStringLiteral("pInclusionUsuario"), nParType::List, QStringLiteral("Inclusion Funcionario")).setPosition(14);
    p.AddParam(QStringLiteral("pInclusionEmpresa"), nParType::List, QStringLiteral("Inclusion Empresa")).setPosition(15);
    p.AddParam(QStringLiteral("pInclusionEstab"), nParType::List, QStringLiteral("Inclusion Estab")).setPosition(16);
    p.AddParam(QStringLiteral("pProgresso"), nParType::String, QStringLiteral("Progresso"))
        .setCtrlType(nCtrlType::None)
        .setVisible(false)
        .setPosition(17);
    // An output rather than an input: ValidarDado fills it with the engine's list of module codes.
    p.AddParam(QStringLiteral("rModulos"), nParType::String).setCtrlType(nCtrlType::None).setVisible(false).setPosition(18);
    p.AddParam(QStringLiteral("pCarregarServicoEscrit"), nParType::String, QStringLiteral("Serviço Escritório"))
        .setCtrlType(nCtrlType::None)
        .setVisible(false)
        .setPosition(19);
    p.AddParam(QStringLiteral("pDetalharEstab"), nParType::String, QStringLiteral("Detalhar Estab"))
        .setCtrlType(nCtrlType::None)
        .setVisible(false)
        .setPosition(20);
}

void TvEscDPCalculoApontamentoModulo::DataModuleDestroy()
{
    // The engine holds a reference to the connection it was built with, so it is released before
    // the base class tears the module down.
    m_motor.reset();
    TnDMPowerParamGrid::DataModuleDestroy();
}

vEscDPCalculoApontamentoModuloMotor& TvEscDPCalculoApontamentoModulo::Motor()
{
    if (!m_motor)
        throw EnError(QStringLiteral("O cálculo dos apontamentos ainda não foi preparado."));
    return *m_motor;
}

void TvEscDPCalculoApontamentoModulo::ValidarDado()
{
    TnDMPowerParamGrid::ValidarDado();
    vEscApontParametros p;
    p.dataIni = ParamItem(QStringLiteral("pDataIni")).GetAsDate();
    p.dataFim = ParamItem(QStringLiteral("pDataFim")).GetAsDate();
    p.codigoCfgApont = Param(QStringLiteral("pCodigoCfgApont"));
    p.digitImport = Param(QStringLiteral("pDigitImport"));
    p.quebra = Param(QStringLiteral("pQuebra"));
    p.detalharEstab = Param(QStringLiteral("pDetalharEstab"));
    p.carregarServicoEscrit = Param(QStringLiteral("pCarregarServicoEscrit"));
    p.inclusionEmpresa = Param(QStringLiteral("pInclusionEmpresa"));
    p.inclusionEstab = Param(QStringLiteral("pInclusionEstab"));
    p.inclusionUsuario = Param(QStringLiteral("pInclusionUsuario"));

    // A caller's progress sink by its handle; otherwise this process's own.
    m_report = nProgressFromHandle(Param(QStringLiteral("pProgresso")));

    // Validar runs on a local engine, and m_motor is replaced only once it returns. If it throws,
    // the previous engine, or none on a first run, stays in place and rModulos is not rewritten.
    auto motor = std::make_unique<vEscDPCalculoApontamentoModuloMotor>(conexao());
    motor->Validar(p);
    m_motor = std::move(motor);
    SetResultado(QStringLiteral("rModulos"), m_motor->rModulos());
}

void TvEscDPCalculoApontamentoModulo::Executar()
{
    TnDMPowerParamGrid::Executar();
    nResultTable& r = Resultado();
    r.ClearColumns();
    const int quebra = m_motor->quebra();
    // Layouts 1 and 3 split the result by company and get 11 columns; 2 and 4 leave out
    // CodigoEmpresa and CodigoEstab and get 9. With quebra 3, porEmpresa is true and the row
    // starts with the company; with quebra 0 the block is skipped and the table stays without
    // columns.
    if (quebra >= 1 && quebra <= 4) {
        const bool porEmpresa = quebra == 1 || quebra == 3;
        if (porEmpresa)
            r.AddColumn(QStringLiteral("CodigoEmpresa"), nTipoColuna::Inteiro, QStringLiteral("Empresa"));
        r.AddColumn(QStringLiteral("CodigoUsuario"), nTipoColuna::Inteiro, QStringLiteral("Usuário"));
        r.AddColumn(QStringLiteral("NomeUsuario"), nTipoColuna::Texto, QStringLiteral("Nome Usuário"));
        r.AddColumn(QStringLiteral("CodigoModulo"), nTipoColuna::Inteiro, QStringLiteral("Módulo"));
        r.AddColumn(QStringLiteral("NomeModulo"), nTipoColuna::Texto, QStringLiteral("Nome Módulo"));
        r.AddColumn(QStringLiteral("QtdadeDigit"), nTipoColuna::Inteiro, QStringLiteral("Qtde Digitados"));
        r.AddColumn(QStringLiteral("QtdadeImport"), nTipoColuna::Inteiro, QStringLiteral("Qtde Importados"));
        r.AddColumn(QStringLiteral("QtdadeAutom"), nTipoColuna::Inteiro, QStringLiteral("Qtde Automáticos"));
        if (porEmpresa)
            r.AddColumn(QStringLiteral("CodigoEstab"), nTipoColuna::Inteiro, QStringLiteral("Estab"));
        r.AddColumn(QStringLiteral("CodigoServicoEscrit"), nTipoColuna::Inteiro, QStringLiteral("Serviço Escritório"));
        r.AddColumn(QStringLiteral("NomeModuloOrigem"), nTipoColuna::Texto, QStringLiteral("Origem"));
    }

    // Progress: the caller's sink as it stands, or a frame of this process's own.
    std::unique_ptr<nProgresso> frame;
    // Only when there is no caller's sink is the local frame created, and it then lives until
    // Executar returns.
    nIProgress* sink = m_report;
    if (!sink) {
        frame = std::make_unique<nProgresso>(ProgressoSink());
        frame->ConfigurarProgressoTotal(100, Caption());
        sink = &ProgressoSink();
    }
    // The engine outlives this call while the callback keeps a bare pointer to the sink, so both
    // exits below clear it again.
    m_motor->setProgresso([sink](int posicao, int maximo) { sink->CSLShowProgress(posicao, maximo); });

    // The table keeps what was merged so far also when counting fails.
    try {
        m_motor->Apurar();
    } catch (...) {
        // The callback goes before the table is filled, and the same exception is rethrown so the
        // caller still learns that the count failed.
        m_motor->setProgresso({});
        montarResultado();
        throw;
    }
    m_motor->setProgresso({});
    montarResultado();
}

void TvEscDPCalculoApontamentoModulo::montarResultado()
{
    nResultTable& r = Resultado();
    // Rows are cleared before the column test, so nothing from an earlier run remains even in a
    // layout without columns.
    r.Clear();
    if (r.ColumnCount() == 0)
        return;
    const bool porEmpresa = r.IndexOfColumn(QStringLiteral("CodigoEmpresa")) >= 0;
    for (const vEscApontLinha& l : m_motor->linhas()) {
        QVariantList v;
        if (porEmpresa)
            v << l.codigoEmpresa;
        // Append takes values by position, so this order has to match the AddColumn calls in
        // Executar; a column added or moved there needs the same change here.
        v << l.codigoUsuario << l.nomeUsuario.left(kTamanhoTexto) << l.codigoModulo << l.nomeModulo.left(kTamanhoTexto)
          << l.qtdadeDigit << l.qtdadeImport << l.qtdadeAutom;
        if (porEmpresa)
            v << l.codigoEstab;
        v << l.codigoServicoEscrit << l.nomeModuloOrigem.left(kTamanhoTexto);
        r.Append(v);
    }
}
