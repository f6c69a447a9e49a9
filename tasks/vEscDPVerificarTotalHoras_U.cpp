/*
 * Sums the time one user recorded between two dates and lists it per date and per company or
 * activity, with subtotal and date-total rows and a balance against the daily target.
 * DataModuleCreate declares the parameters and result columns that the other methods address by
 * name or position. Executar makes one pass over an ordered query, stores the totals in members
 * and calls mostrarTotais, which copies them to the panel built by DepoisConfigurar.
 * AbrirCadastroTempoUso takes the same parameters to open the time registration, through a shared
 * period selection that it changes and then puts back.
 */
#include "vEscDPVerificarTotalHoras_U.h"
#include "TnDMSelecao.h"
#include "nAcaoDef.h"
#include "nAplicacao.h"
#include "nExceptions.h"
#include "nFuncoes.h"
#include "nIForm.h"
#include "nRegistry.h"
#include "nSQL.h"
#include "vEscDMTempoUso_U.h"

namespace {
// One function shared by all instances. Being a local static, it is built on first use, so
// setMostrarCadastro can be called at any point of start-up.
TvEscDPVerificarTotalHoras::MostrarCadastro& mostrarCadastro()
{
    static TvEscDPVerificarTotalHoras::MostrarCadastro f;
    return f;
}

// Has the same layout as the format in emHoras, five hour digits, so an empty total lines up with
// a computed one.
const QString kSemTempo = QStringLiteral("00000:00:00");

// Seconds as the grid and the panel show them.
QString emHoras(long long segundos)
{
    static const QString formato = QStringLiteral("%hhhhh:%mm:%ss");
    return ConverteSegundoEmHoraStr(segundos, formato);
}
const QString kPainel = QStringLiteral("pnlTotais");
} // namespace

void TvEscDPVerificarTotalHoras::setMostrarCadastro(MostrarCadastro mostrar) { mostrarCadastro() = std::move(mostrar); }

TvEscDPVerificarTotalHoras::TvEscDPVerificarTotalHoras(QObject* parent) : TnDMPowerParamGrid(parent)
{
    setCaption(QStringLiteral("Verificar Total Horas"));
}

// Defined here, where TvEscDMTempoUso is a complete type; the header only forward-declares it, and
// destroying m_cadastro needs the full class.
TvEscDPVerificarTotalHoras::~TvEscDPVerificarTotalHoras() = default;

void TvEscDPVerificarTotalHoras::GerarPrincAction(TnActionList& actions, const nModulos& modulos)
{
    nAddAcao(actions, modulos, *this, {"02 Movimentos\\25 Custos e Produtividade", "Verificar Total Horas", 42});
}

void TvEscDPVerificarTotalHoras::DataModuleCreate()
{
    TnDMPowerParamGrid::DataModuleCreate();
    TnpqPowerParam& p = npqPowerParam();
    p.AddParam("pDataInicial", nParType::Date, QStringLiteral("Data Inicial"))
        .setHint(QStringLiteral("Informe a Data Inicial"))
        .setRequerid(true);
    p.AddParam("pDataFim", nParType::Date, QStringLiteral("Data Final"))
        .setHint(QStringLiteral("Informe a Data Fim"))
        .setRequerid(true);
    p.AddParam("pCodigoUsuario", nParType::Integer, QStringLiteral("Código Usuário"))
        .setDicionario(QStringLiteral("CODIGOUSUARIO"))
        .setRequerid(true);
    p.AddParam("pGrupo", nParType::Integer, QStringLiteral("Agrupar por"))
        .setCtrlType(nCtrlType::Combo)
        .setCtrlNameValues(QStringLiteral("Empresa=1;Atividade=2"))
        .setHint(QStringLiteral("Informe se deseja agrupar por campo empresa e/ou atividade"))
        .setRequerid(true)
        .SetAsInteger(1);

    // Executar appends rows by position, so the order of these seven columns must match the value
    // lists there.
    nResultTable& r = Resultado();
    r.AddColumn(QStringLiteral("GrupoData"), nTipoColuna::Inteiro);
    r.AddColumn(QStringLiteral("Grupo"), nTipoColuna::Inteiro);
    r.AddColumn(QStringLiteral("DATAUSO"), nTipoColuna::Data, QStringLiteral("Data Uso"));
    r.AddColumn(QStringLiteral("CODIGOEMPRESA"), nTipoColuna::Inteiro, QStringLiteral("Empresa"));
    r.AddColumn(QStringLiteral("CODIGOATIVIDADE"), nTipoColuna::Inteiro, QStringLiteral("Atividade"));
    r.AddColumn(QStringLiteral("TEMPOUSO"), nTipoColuna::Texto, QStringLiteral("Tempo Uso"));
    r.AddColumn(QStringLiteral("ORIGEMDADO"), nTipoColuna::Inteiro, QStringLiteral("Origem Dado"));
    // The two kind marks are hidden from the user but stay in the result, because tipoLinha reads
    // them back.
    r.Column(0).visivel = false;
    r.Column(1).visivel = false;
}

// Only the value 2 selects the activity; any other value falls back to the company. The name
// returned goes into the SQL order and into colunasOrdem, so both follow the same grouping.
QString TvEscDPVerificarTotalHoras::colunaGrupo() const
{
    return npqPowerParam().Param(QStringLiteral("pGrupo")).GetAsInteger() == 2 ? QStringLiteral("CODIGOATIVIDADE")
                                                                               : QStringLiteral("CODIGOEMPRESA");
}

// Sorting by these columns reproduces the order in which Executar appends. Within a date,
// GrupoData 1 comes before 3, which puts the date total last; within a group, Grupo 1 comes before
// 2, which puts the subtotal after its details.
QStringList TvEscDPVerificarTotalHoras::colunasOrdem() const
{
    return {QStringLiteral("DATAUSO"), QStringLiteral("GrupoData"), colunaGrupo(), QStringLiteral("Grupo")};
}

// Decodes the marks written by Executar: 1 and 1 for a detail, 1 and 2 for a subtotal, 3 and 3 for
// a date total. GrupoData is tested first because Grupo 3 would otherwise fall through to Detalhe.
TvEscDPVerificarTotalHoras::TipoLinha TvEscDPVerificarTotalHoras::tipoLinha(int row) const
{
    const long long gd = Resultado().AsInteger(row, QStringLiteral("GrupoData"));
    const long long g = Resultado().AsInteger(row, QStringLiteral("Grupo"));
    if (gd == 3)
        return TotalData;
    return g == 2 ? SubtotalGrupo : Detalhe;
}

void TvEscDPVerificarTotalHoras::Executar()
{
    TnDMPowerParamGrid::Executar();
    nDMConexao& con = conexao();
    nResultTable& r = Resultado();
    r.Clear();
    const TnpqPowerParam& p = npqPowerParam();
    const int usuario = p.Param(QStringLiteral("pCodigoUsuario")).GetAsInteger();
    const QString grupo = colunaGrupo();

    // Daily target in minutes: the user's, else the office's.
    QVariant meta = PegarValorCampo(con, QStringLiteral("USUARIO"), QStringLiteral("HORADIARIA"),
                                    QStringLiteral("CODIGOUSUARIO=") + ValorParaSQL(con, usuario, nTipoCampo::Inteiro));
    // Only a missing or NULL value falls back to the office's target; a stored 0 counts as the
    // user's own. A target of 480 minutes becomes 28800 seconds below.
    if (meta.isNull() || !meta.isValid())
        meta = PegarValorCampo(con, QStringLiteral("OPCAOSISTEMA"), QStringLiteral("HORADIARIA"));
    const bool temMeta = meta.isValid() && !meta.isNull();
    const long long metaSegundos = temMeta ? meta.toLongLong() * 60 : 0;

    // The order by date and then by the grouping column is what lets the loop close a group as
    // soon as either value changes. Without it, one group could get several subtotals.
    nQuery q(con, QStringLiteral(" select DATAUSO,CODIGOEMPRESA,CODIGOATIVIDADE , sum(TEMPOUSO) TEMPOUSO ,ORIGEMDADO from TEMPOUSO "
                                 "where CODIGOUSUARIO = ") +
                      ValorParaSQL(con, usuario, nTipoCampo::Inteiro) + QStringLiteral(" and DATAUSO between ") +
                      ValorParaSQL(con, p.Param(QStringLiteral("pDataInicial")).GetAsDate(), nTipoCampo::Data) +
                      QStringLiteral(" and ") +
                      ValorParaSQL(con, p.Param(QStringLiteral("pDataFim")).GetAsDate(), nTipoCampo::Data) +
                      QStringLiteral(" group by DATAUSO,CODIGOEMPRESA,CODIGOATIVIDADE,ORIGEMDADO  order by DATAUSO,") + grupo);
    q.exec();

    long long acumGrupo = 0, acumData = 0, total = 0;
    // Counts the dates that have records, not the calendar days of the range. It starts at 1
    // because the loop adds one per change of date: three dates give two changes and a count of 3.
    long long dias = 1;
    bool temAtual = false;   // nothing to close before the first row
    QDate dataAtual;
    long long grupoAtual = 0;
    const bool porEmpresa = grupo == QLatin1String("CODIGOEMPRESA");
    // Rows come out in the result's order (date, kind, group, subtotal last), so nothing is sorted.
    // Columns: GrupoData, Grupo, DATAUSO, CODIGOEMPRESA, CODIGOATIVIDADE, TEMPOUSO, ORIGEMDADO.
    auto subtotal = [&] {
        const QVariant g(grupoAtual);
        r.Append({1, 2, dataAtual, porEmpresa ? g : QVariant(), porEmpresa ? QVariant() : g, emHoras(acumGrupo), QVariant()});
        acumGrupo = 0;
    };
    auto totalData = [&] {
        r.Append({3, 3, dataAtual, QVariant(), QVariant(), emHoras(acumData), QVariant()});
        acumData = 0;
    };
    // Position of the grouping column in the select list, where 1 is CODIGOEMPRESA and 2 is
    // CODIGOATIVIDADE.
    const int iGrupo = porEmpresa ? 1 : 2;
    while (q.next()) {
        const QDate data = nToDate(q.value(0));
        const long long g = q.value(iGrupo).toLongLong();
        const long long seg = q.value(3).toLongLong();
        // A new date closes the group even when the code is the same, so a subtotal never spans
        // two dates. The subtotal is appended before the date total to keep the result's order.
        if (temAtual && (data != dataAtual || g != grupoAtual)) {
            subtotal();
            if (data != dataAtual) {
                totalData();
                ++dias;
            }
        }
        // These are updated only after the closing above, since both lambdas label their rows with
        // the previous date and group.
        temAtual = true;
        dataAtual = data;
        grupoAtual = g;
        r.Append({1, 1, data, q.value(1).toInt(), q.value(2).toInt(), emHoras(seg), q.value(4).toInt()});
        acumGrupo += seg;
        acumData += seg;
        total += seg;
    }
    // The loop closes a group only when a different row follows, so the last group and date are
    // closed here. With no rows, the result stays empty.
    if (temAtual) {
        subtotal();
        totalData();
    }

    m_total = total;
    m_totalHoras = total > 0 ? emHoras(total) : kSemTempo;
    m_meta = temMeta ? emHoras(metaSegundos) : kSemTempo;
    // The balance and colour are reset first, so that a run without time or without a target does
    // not keep those of the run before.
    m_saldo = kSemTempo;
    m_saldoSegundos = 0;
    m_cor = CorSaldo::Nenhuma;
    if (total > 0 && temMeta) {
        // Target for the counted dates less the time worked, so a positive balance is time still
        // owed and a negative one is time in excess. Two dates at 28800 with 50000 seconds worked
        // give 57600 - 50000 = 7600.
        m_saldoSegundos = dias * metaSegundos - total;
        m_saldo = emHoras(m_saldoSegundos);
        m_cor = metaSegundos > m_saldoSegundos ? CorSaldo::Vermelho : CorSaldo::Azul;
    }
    SetResultado(QStringLiteral("rTotalSegundos"), QString::number(m_total));
    SetResultado(QStringLiteral("rTotalHoras"), m_totalHoras);
    SetResultado(QStringLiteral("rMetaDiaria"), m_meta);
    SetResultado(QStringLiteral("rSaldoHoras"), m_saldo);
    mostrarTotais();
}

void TvEscDPVerificarTotalHoras::DepoisConfigurar(nIForm* form)
{
    TnDMPowerParamGrid::DepoisConfigurar(form);
    m_form = form;
    if (!m_cadastro) {
        // The registration is created by class name and the cast is unchecked, so that name must
        // keep producing a TvEscDMTempoUso. release() hands the ownership over to m_cadastro.
        nDMPtr<TnDataModule> dm = CriarDM(QStringLiteral("TvEscDMTempoUso"), nullptr, QStringLiteral("VERIFICARHORAS"));
        m_cadastro.reset(static_cast<TvEscDMTempoUso*>(dm.release()));
        m_cadastro->setConexao(&conexao());
    }
    // AbrirCadastroTempoUso passes null when it only needs the registration, and then no panel is
    // built.
    if (!form)
        return;
    const QString painel = form->AddPanel(kPainel, 100, false);
    // mostrarTotais finds the controls by these names, so a renamed one would silently stop being
    // filled.
    const struct { const char* nome; const char* label; } displays[] = {
        {"edtTotalSegundos", "Total Segundos Trabalhados"},
        {"edtTotalHoras", "Total Horas Trabalhadas"},
        {"edtMetaDiaria", "Meta Diária"},
        {"edtSaldoHoras", "Saldo de Horas Trabalhadas"},
    };
    for (const auto& d : displays) {
        if (nIControl* c = form->AddDisplay(painel, QLatin1String(d.nome), QString::fromUtf8(d.label), 180))
            c->setReadOnly(true);
    }
    // Before the first run the texts are still empty, and mostrarTotais shows the zero time in
    // their place.
    mostrarTotais();
}

void TvEscDPVerificarTotalHoras::mostrarTotais()
{
    if (!m_form)
        return;
    auto put = [&](const char* nome, const QString& texto) {
        if (nIControl* c = m_form->FindControl(QLatin1String(nome)))
            c->setText(texto);
    };
    put("edtTotalSegundos", QString::number(m_total));
    put("edtTotalHoras", m_totalHoras.isEmpty() ? kSemTempo : m_totalHoras);
    put("edtMetaDiaria", m_meta.isEmpty() ? kSemTempo : m_meta);
    put("edtSaldoHoras", m_saldo.isEmpty() ? kSemTempo : m_saldo);
    // Called after the texts are set, so the listener paints a balance that is already on display.
    // Without a form the early return skips it.
    if (m_aoMostrarTotais)
        m_aoMostrarTotais(m_cor);
}

void TvEscDPVerificarTotalHoras::AbrirCadastroTempoUso()
{
    if (!m_cadastro)
        DepoisConfigurar(nullptr);
    TnDMSelecao* sel = nAplicacao::instance().selecao();
    if (!sel)
        throw EnError(QStringLiteral("Seleção de período não disponível"));
    TnpqPowerParam& s = sel->nSelecao();
    TnpqParamItem* ini = s.FindParam(QStringLiteral("DataUso_MAIORIGUAL"));
    TnpqParamItem* fim = s.FindParam(QStringLiteral("DataUso_MENORIGUAL"));
    // Checked before anything is changed, so a failure here leaves the selection as it was.
    if (!ini || !fim)
        throw EnError(QStringLiteral("Seleção de período sem o período de tempo de uso"));

    // The selection is put back whatever happens in the registration.
    struct Restaurar {
        TnpqPowerParam& s;
        TnpqParamItem* ini;
        TnpqParamItem* fim;
        QVariant vIni, vFim;
        // Runs on every exit from the method, including an exception from Open or from the window.
        // The old values are captured when the object is built, which must therefore come before
        // the SetAsDate calls.
        ~Restaurar()
        {
            ini->SetValue(vIni);
            fim->SetValue(vFim);
            s.DeleteParam(QStringLiteral("CODIGOUSUARIO"));
        }
    } restaurar{s, ini, fim, ini->Value(), fim->Value()};

    const TnpqPowerParam& p = npqPowerParam();
    ini->SetAsDate(p.Param(QStringLiteral("pDataInicial")).GetAsDate());
    fim->SetAsDate(p.Param(QStringLiteral("pDataFim")).GetAsDate());
    // Removed first so that the selection holds a single CODIGOUSUARIO, the one of this run.
    s.DeleteParam(QStringLiteral("CODIGOUSUARIO"));
    s.AddParam(QStringLiteral("CODIGOUSUARIO"), nParType::Integer)
        .SetAsInteger(p.Param(QStringLiteral("pCodigoUsuario")).GetAsInteger());

    m_cadastro->setVerificaSelecao(QStringLiteral("DataUso_MAIORIGUAL;DataUso_MENORIGUAL;CODIGOEMPRESA;CODIGOUSUARIO"));
    // Opened again so that the narrowed selection applies.
    if (m_cadastro->Active())
        m_cadastro->Close();
    m_cadastro->Open();
    // The period is restored only after this call returns, so the function must block until the
    // window closes, as a modal one does.
    if (mostrarCadastro())
        mostrarCadastro()(*m_cadastro);
}
