/*
 * Books the time users spend in windows and the pages they print, per company and activity, and
 * maintains the activities and form types assigned to the program's objects. One instance installs
 * hooks at creation: the time manager then calls GravarTempo and DoPegarAtividade, and the print
 * engine calls npqDBXDataModelAfterPrint, all working through a separate connection. Apart from
 * that, CriarActions lists the assignable objects, AbrirNodes reads their assignments and
 * GravarNodes stores them. The two halves meet in CodigoObjeto, whose hash of a name is the key
 * under which assignments are both saved and looked up.
 */
#include "vEscDPControlesTempoImpressao_U.h"
#include "SuiteSubdivisoes.h"
#include "TnDMClientDataSet.h"
#include "nAcaoDef.h"
#include "nAplicacao.h"
#include "nDMConexao.h"
#include "nDialogs.h"
#include "nExceptions.h"
#include "nIForm.h"
#include "nLibrary.h"
#include "nRegistry.h"
#include "nSQL.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QSettings>
#include <algorithm>
#include <cmath>

namespace {

const char* const kCategoriaContador = "05 Utilitários\\05 Tempo de Uso";
constexpr int kTentativas = 6;

// True for print jobs that end in a file rather than on paper, which npqDBXDataModelAfterPrint
// does not book. The match is by name and ignores case, so a printer called "Sala PDF" is left out
// whatever its port.
bool portaSemRegistro(const nAfterPrintInfo& info)
{
    const QString porta = info.porta.trimmed();
    if (porta.compare(QLatin1String("FILE:"), Qt::CaseInsensitive) == 0 ||
        porta.compare(QLatin1String("XPSPort:"), Qt::CaseInsensitive) == 0)
        return true;
    if (porta.contains(QLatin1String("pdf"), Qt::CaseInsensitive) ||
        info.impressora.contains(QLatin1String("pdf"), Qt::CaseInsensitive))
        return true;
    return info.impressora.contains(QLatin1String("document writer"), Qt::CaseInsensitive);
}

// Expects the code in the first column and the description in the second: code 3 with "Carta"
// becomes "3 - Carta". The rows keep the order of the query.
QStringList listaCodigoDescricao(nDMConexao& con, const QString& sql)
{
    QStringList out;
    nQuery q(con, sql);
    q.exec();
    while (q.next())
        out << q.value(0).toString() + QStringLiteral(" - ") + q.value(1).toString();
    return out;
}

} // namespace

TvEscDPControlesTempoImpressao::TvEscDPControlesTempoImpressao(QObject* parent) : TnDMPowerParam(parent)
{
    setCaption(QStringLiteral("Controles custos tempo/impressão"));
}

TvEscDPControlesTempoImpressao::~TvEscDPControlesTempoImpressao()
{
    // Does nothing when DataModuleDestroy already removed them. The hooks capture this, so they
    // must be gone before the object is.
    removerGanchos();
}

long long TvEscDPControlesTempoImpressao::CodigoObjeto(const QString& nomeAcao)
{
    return static_cast<long long>(nActionListGerarHash(nomeAcao));
}

long long TvEscDPControlesTempoImpressao::CodigoObjeto(const TnDataModule& dm)
{
    // A module without an action goes by the name "act" plus its class name. Its assignments are
    // found only if the action listed by CriarActions has that same name, since the hash of the
    // name is the key.
    return CodigoObjeto(dm.action() ? dm.action()->Name : QStringLiteral("act") + dm.ClassName());
}

QString TvEscDPControlesTempoImpressao::PrefixoModulo(int modulo)
{
    QString sigla;
    for (const SuiteModulo& m : suiteModulos())
        if (m.codigo == modulo)
            sigla = m.sigla;
    if (sigla.isEmpty())
        sigla = QString::number(modulo);
    // The result is always eight characters long, so object names line up: module 12 without an
    // acronym gives "mod12___", and an acronym of more than four letters is cut to four.
    return (QStringLiteral("mod") + sigla.left(4)).leftJustified(7, QLatin1Char('_')) + QLatin1Char('_');
}

void TvEscDPControlesTempoImpressao::GerarPrincAction(TnActionList& actions, const nModulos& modulos)
{
    if (modulos.contains(nModulos::vEsc)) {
        nAcaoDef d{"Configurações", "Custos de Tempo Uso e Impressão", 5};
        nAddAcao(actions, modulos, *this, d);
    }
    for (int m : modulos.codes) {
        if (m == nModulos::vEsc)
            continue;
        nAcaoDef d{kCategoriaContador, "Controle Automático de Tempo Uso", 5};
        d.criarMenu = false;
        d.modulo = m;
        nAddAcao(actions, modulos, *this, d);
        break;
    }
    if (!nAplicacao::instance().config(QStringLiteral("contadorTempoUso"), true).toBool())
        return;
    using M = nModoContagemTempo;
    const struct { const char* nome; const char* caption; int index; const char* atalho; int imagem; int modo; } contador[] = {
        {"actControleTempoAutomatico", "Automático", 1, "CTRL+1", 203, int(M::Automatico)},
        {"actControleTempoPararContagem", "Parar Contagem", 2, "CTRL+2", 204, int(M::PararContagem)},
        {"actControleTempoContaSempre", "Conta Sempre", 3, "CTRL+3", 205, int(M::ContaSempre)},
        {"actControleTempoContaSempreConfigurado", "Conta Sempre configurado", 4, "CTRL+4", 236, int(M::ContaSempreConfigurado)},
        {"actControleTempoMostrartempodeusoatual", "Mostrar cronômetro do tempo de uso", 6, "CTRL+0", 163, -1},
    };
    for (const auto& c : contador) {
        auto a = std::make_shared<TnAction>();
        a->Category = QString::fromUtf8(kCategoriaContador);
        a->Caption = QString::fromUtf8(c.caption);
        a->Name = QString::fromLatin1(c.nome);
        a->Index = c.index;
        a->ShortCut = QString::fromLatin1(c.atalho);
        a->ImageIndex = c.imagem;
        a->GroupIndex = c.modo >= 0 ? 1 : 0;
        a->ControlaDireito = false;
        a->Checked = c.index == 1;
        a->Separador = c.index == 1;
        a->Modulo = modulos.codes.isEmpty() ? nModulos::vEsc : modulos.codes.first();
        // Copied so that the lambda holds its own value: contador and c are gone by the time the
        // action runs.
        const int modo = c.modo;
        a->OnExecute = [modo] { vEscExecutarContadorTempo(modo); };
        actions.push_back(std::move(a));
    }
}

void vEscExecutarContadorTempo(int modo)
{
    TnGerenteTempo* g = nAplicacao::instance().gerenteTempo();
    if (!g)
        throw EnError(QStringLiteral("O controle automático de tempo de uso não está ativo."));
    // 0 and above are values of nModoContagemTempo; -1, used by the stopwatch command, changes no
    // mode and shows the elapsed time instead.
    if (modo >= 0) {
        g->setModo(nModoContagemTempo(modo));
        return;
    }
    if (vEscCronometroTempo())
        vEscCronometroTempo()(*g);
    else
        nShowMessage(QStringLiteral("Tempo de uso na janela atual: ") + nFormatarTempoDecorrido(g->TempoJanelaAtual()));
}

// Returns a reference to a function-local static, so a caller installs its own display by
// assigning to the result. Until then it is empty and the plain message is shown.
std::function<void(TnGerenteTempo&)>& vEscCronometroTempo()
{
    static std::function<void(TnGerenteTempo&)> f;
    return f;
}

nDMConexao& TvEscDPControlesTempoImpressao::conexaoPropria()
{
    // Opened on first use and kept. Being separate from conexao(), its transactions commit or roll
    // back without touching work that is open there.
    if (!m_con) {
        m_con = conexao().openIndependent();
        m_con->setCodigoUsuario(conexao().CodigoUsuario());
    }
    return *m_con;
}

void TvEscDPControlesTempoImpressao::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    SetMsgExibir(true);
    instalarGanchos();
}

void TvEscDPControlesTempoImpressao::prepararComandos()
{
    // m_updTempo is the last statement created, so it stands for the whole set: if an earlier one
    // fails, the next call starts over. A new statement has to be created before it.
    if (m_updTempo)
        return;
    nDMConexao& con = conexaoPropria();
    m_insImpressao = std::make_unique<nQuery>(con, QStringLiteral(
        "insert into IMPRESSAORELAT ( DATAIMPRESSAO , CODIGOEMPRESA , CODIGOUSUARIO , NOMERELAT , DESCRRELAT , "
        "CODIGOTIPOFORM , CODIGOATIVIDADE , QTDEPAGINA , NUMEROVEZIMPRESSO ) values ( :DATAIMPRESSAO , :CODIGOEMPRESA , "
        ":CODIGOUSUARIO , :NOMERELAT , :DESCRRELAT , :CODIGOTIPOFORM , :CODIGOATIVIDADE , :QTDEPAGINA , :NUMEROVEZIMPRESSO )"));
    // Matches on day, company, user, report and form type. Activity and description are not part
    // of the key, so a repeated print keeps those of the first insert.
    m_updImpressao = std::make_unique<nQuery>(con, QStringLiteral(
        "update IMPRESSAORELAT set QTDEPAGINA = QTDEPAGINA + :QTDEPAGINA, NUMEROVEZIMPRESSO = NUMEROVEZIMPRESSO + "
        ":NUMEROVEZIMPRESSO where DATAIMPRESSAO = :DATAIMPRESSAO and CODIGOEMPRESA = :CODIGOEMPRESA and CODIGOUSUARIO = "
        ":CODIGOUSUARIO and NOMERELAT = :NOMERELAT and CODIGOTIPOFORM = :CODIGOTIPOFORM"));
    // The clause appended by the dialect turns a clash on the listed key columns into an addition
    // to TEMPOUSO: 30 s stored and 20 s inserted leave 50 s.
    m_insTempo = std::make_unique<nQuery>(con, QStringLiteral(
        "insert into TEMPOUSO (CODIGOEMPRESA, DATAUSO, CODIGOUSUARIO, CODIGOATIVIDADE, ORIGEMDADO, TEMPOUSO) values "
        "(:CODIGOEMPRESA, :DATAUSO, :CODIGOUSUARIO, :CODIGOATIVIDADE, :ORIGEMDADO, :TEMPOUSO)") +
        con.dialect().insertAddingToExisting(QStringLiteral("TEMPOUSO"),
                                             {QStringLiteral("DATAUSO"), QStringLiteral("CODIGOUSUARIO"), QStringLiteral("CODIGOEMPRESA"),
                                              QStringLiteral("CODIGOATIVIDADE"), QStringLiteral("ORIGEMDADO")},
                                             QStringLiteral("TEMPOUSO")));
    // The row each (company, activity) of the user's day books to.
    m_origensDia = std::make_unique<nQuery>(con, QStringLiteral(
        "select CODIGOEMPRESA, CODIGOATIVIDADE, max(ORIGEMDADO) ORIGEMDADO from TEMPOUSO where DATAUSO = :DATAUSO and "
        "CODIGOUSUARIO = :CODIGOUSUARIO and ORIGEMDADO in (1,4) group by CODIGOEMPRESA, CODIGOATIVIDADE"));
    // The same choice as m_origensDia, for a single key: max prefers origin 4 to origin 1.
    m_origemTempo = std::make_unique<nQuery>(con, QStringLiteral(
        "select max(ORIGEMDADO) ORIGEMDADO from TEMPOUSO where CODIGOEMPRESA = :CODIGOEMPRESA and DATAUSO = :DATAUSO and "
        "CODIGOUSUARIO = :CODIGOUSUARIO and CODIGOATIVIDADE = :CODIGOATIVIDADE and ORIGEMDADO in (1,4)"));
    m_updTempo = std::make_unique<nQuery>(con, QStringLiteral(
        "update TEMPOUSO set TEMPOUSO = TEMPOUSO + :TEMPOUSO where CODIGOEMPRESA = :CODIGOEMPRESA and DATAUSO = :DATAUSO "
        "and CODIGOUSUARIO = :CODIGOUSUARIO and CODIGOATIVIDADE = :CODIGOATIVIDADE and ORIGEMDADO = :ORIGEMDADO"));
}

namespace {
// The instance whose hooks are installed: the one the program makes at start. Another one (the window
// of the assignment tree) edits the tree only, and closing it leaves the booking as it was.
TvEscDPControlesTempoImpressao* g_donoGanchos = nullptr;
} // namespace

void TvEscDPControlesTempoImpressao::instalarGanchos()
{
    // A second owner would add a second print handler, and each print would be booked twice.
    if (m_ganchos || g_donoGanchos)
        return;
    g_donoGanchos = this;
    TnDMDBXDataModel& dx = TnDMDBXDataModel::instance();
    m_idAfterPrint = dx.AddAfterPrint([this](const nAfterPrintInfo& info) { npqDBXDataModelAfterPrint(info); });
    dx.SetOnGetTipoRelatorio([this](QStringList& l) { l = ListaTiposFormulario(); });
    dx.SetOnGetAtividade([this](QStringList& l) { l = ListaAtividades(); });

    TnGerenteTempo& g = nAplicacao::instance().criarGerenteTempo();
    // Ten minutes in milliseconds, set first so that it stays in force when the option is missing,
    // null, zero or unreadable. An option of 15 gives 15 * 60 * 1000 = 900000.
    g.setTempoOciosidade(600000);
    try {
        const QVariant v = PegarValorCampo(conexao(), QStringLiteral("OPCAOSISTEMA"), QStringLiteral("TEMPOOCIOSIDADE"));
        if (v.isValid() && !v.isNull() && v.toLongLong() > 0)
            g.setTempoOciosidade(v.toLongLong() * 60 * 1000);
    } catch (const EnError&) {
        // An unreadable option counts as none.
    }
    g.SetOnGravarTempo([this](std::vector<nEntradaTempo>& e) { GravarTempo(e); });
    g.SetOnPegarAtividade([this](TnDataModule* dm, int& a) { DoPegarAtividade(dm, a); });
    m_ganchos = true;
}

void TvEscDPControlesTempoImpressao::removerGanchos()
{
    if (!m_ganchos)
        return;
    m_ganchos = false;
    g_donoGanchos = nullptr;
    TnDMDBXDataModel& dx = TnDMDBXDataModel::instance();
    dx.RemoveAfterPrint(m_idAfterPrint);
    dx.SetOnGetTipoRelatorio({});
    dx.SetOnGetAtividade({});
    // The manager books what it counted while this module can still write it.
    if (TnGerenteTempo* g = nAplicacao::instance().gerenteTempo()) {
        // Gravar calls back into GravarTempo, so it has to run before the handlers are cleared. No
        // exception may escape here, because the destructor comes through this method too.
        try {
            g->Gravar();
        } catch (...) {
        }
        g->SetOnGravarTempo({});
        g->SetOnPegarAtividade({});
    }
    nAplicacao::instance().destruirGerenteTempo();
}

void TvEscDPControlesTempoImpressao::DataModuleDestroy()
{
    removerGanchos();
    TnDMPowerParam::DataModuleDestroy();
}

namespace {
// Key of the remembered rows: day, company and activity (both small integers).
quint64 chaveOrigem(const QDate& dia, int empresa, int atividade)
{
    // The day sits from bit 32 up, the company in bits 16 to 31 and the activity in bits 0 to 15.
    // Company 3 with activity 7 gives 3 * 65536 + 7 = 196615 in the lower half. Codes have to fit
    // 16 bits to stay distinct.
    return (quint64(dia.toJulianDay()) << 32) | (quint64(quint16(empresa)) << 16) | quint16(atividade);
}
} // namespace

void TvEscDPControlesTempoImpressao::carregarOrigens(const QDate& dia, int usuario)
{
    // One query remembers, for every key of the user's day, the origin of the row that takes its
    // time. A key still missing from m_origens afterwards had no row of origin 1 or 4 at that
    // moment.
    nQuery& q = *m_origensDia;
    q.bind(QStringLiteral("DATAUSO"), dia).bind(QStringLiteral("CODIGOUSUARIO"), usuario).exec();
    while (q.next())
        m_origens.insert(chaveOrigem(dia, q.value(0).toInt(), q.value(1).toInt()), q.value(2).toInt());
    q.finish();
}

// Writes the counted entries in one transaction. Each entry is added to its remembered row,
// inserted when the day has none, or, if the remembered row is gone, looked up again for a limited
// number of rounds. On a database error nothing is kept and the error is thrown on; on success
// gravadoMs tells how much of each entry was stored.
void TvEscDPControlesTempoImpressao::GravarTempo(std::vector<nEntradaTempo>& entradas)
{
    if (entradas.empty())
        return;
    prepararComandos();
    nDMConexao& con = conexaoPropria();
    // Read once, so that every entry of this booking gets the same date.
    const QDate dia = dataReferencia();
    // The remembered keys hold day, company and activity but not the user, so they are dropped
    // when the user changes. The size limit keeps a session that runs for many days from growing
    // the map without end.
    if (conexao().CodigoUsuario() != m_usuarioOrigens || m_origens.size() > 20000) {
        m_origens.clear();
        m_usuarioOrigens = conexao().CodigoUsuario();
    }
    const int usuario = conexao().CodigoUsuario();
    QString erros;
    std::vector<std::pair<size_t, qint64>> gravados;
    try {
        // Rows are locked in one order (company, activity) on every workstation: two bookings of the
        // same keys wait for each other instead of deadlocking.
        std::vector<size_t> ordem;
        ordem.reserve(entradas.size());
        bool faltaOrigem = false;
        for (size_t i = 0; i < entradas.size(); ++i) {
            const nEntradaTempo& e = entradas[i];
            // Time is stored in whole seconds: 499 ms rounds to 0 and waits, 500 ms rounds to 1
            // and is booked.
            if (std::llround(double(e.ms) / 1000.0) <= 0)
                continue;   // kept for the next booking
            ordem.push_back(i);
            faltaOrigem = faltaOrigem || !m_origens.contains(chaveOrigem(dia, e.codigoEmpresa, e.codigoAtividade));
        }
        // Sorts positions, not the entries themselves, because gravados refers back to the entries
        // by position.
        std::sort(ordem.begin(), ordem.end(), [&](size_t a, size_t b) {
            return std::pair(entradas[a].codigoEmpresa, entradas[a].codigoAtividade) <
                   std::pair(entradas[b].codigoEmpresa, entradas[b].codigoAtividade);
        });
        nTransaction tx(con);
        // Keys not seen yet today: the user's rows of the day are read once, so that a key without a
        // row goes straight to the insert.
        if (faltaOrigem)
            carregarOrigens(dia, usuario);
        for (const size_t i : ordem) {
            const nEntradaTempo& e = entradas[i];
            const long long segundos = std::llround(double(e.ms) / 1000.0);
            const quint64 chave = chaveOrigem(dia, e.codigoEmpresa, e.codigoAtividade);
            nQuery& upd = *m_updTempo;
            // ORIGEMDADO is left unbound here; each use below binds the origin it is aiming at.
            upd.bind(QStringLiteral("TEMPOUSO"), segundos)
                .bind(QStringLiteral("CODIGOEMPRESA"), e.codigoEmpresa)
                .bind(QStringLiteral("DATAUSO"), dia)
                .bind(QStringLiteral("CODIGOUSUARIO"), usuario)
                .bind(QStringLiteral("CODIGOATIVIDADE"), e.codigoAtividade);
            // Adds to the row of origin 1 or inserts it; a row another workstation inserted meanwhile
            // takes the time in the same statement.
            auto inserir = [&] {
                if (m_antesDeInserir)
                    m_antesDeInserir(e);
                m_insTempo->bind(QStringLiteral("CODIGOEMPRESA"), e.codigoEmpresa)
                    .bind(QStringLiteral("DATAUSO"), dia)
                    .bind(QStringLiteral("CODIGOUSUARIO"), usuario)
                    .bind(QStringLiteral("CODIGOATIVIDADE"), e.codigoAtividade)
                    .bind(QStringLiteral("ORIGEMDADO"), 1)
                    .bind(QStringLiteral("TEMPOUSO"), segundos)
                    .exec();
                // From here on the key counts as having a row of origin 1, so a second entry with
                // the same key in this booking takes the update path. If the transaction fails,
                // the catch clears the map, since the row is gone as well.
                m_origens.insert(chave, 1);
            };
            bool feito = false;
            if (const auto it = m_origens.constFind(chave); it == m_origens.constEnd()) {
                inserir();   // not among the day's rows read above: the day has no row of this key
                feito = true;
            } else {
                upd.bind(QStringLiteral("ORIGEMDADO"), *it).exec();
                // Zero rows means the remembered origin is stale, for instance 1 when the row has
                // since become 4; the loop below then looks again.
                feito = upd.numRowsAffected() > 0;
                if (!feito)
                    m_origens.remove(chave);   // changed or deleted meanwhile
            }
            // The remembered row is gone: exactly one row takes the time, the changed one (origin 4)
            // when there is one, else the measured one.
            for (int tentativa = 0; tentativa < kTentativas && !feito; ++tentativa) {
                nQuery& origem = *m_origemTempo;
                origem.bind(QStringLiteral("CODIGOEMPRESA"), e.codigoEmpresa)
                    .bind(QStringLiteral("DATAUSO"), dia)
                    .bind(QStringLiteral("CODIGOUSUARIO"), usuario)
                    .bind(QStringLiteral("CODIGOATIVIDADE"), e.codigoAtividade)
                    .exec();
                const QVariant o = origem.next() ? origem.value(0) : QVariant();
                origem.finish();
                if (o.isValid() && !o.isNull()) {
                    upd.bind(QStringLiteral("ORIGEMDADO"), o.toInt()).exec();
                    if (upd.numRowsAffected() > 0) {
                        m_origens.insert(chave, o.toInt());
                        feito = true;
                    }
                    // Ends the loop when the time was taken; otherwise the row vanished between
                    // the read and the update, and the next round reads again.
                    continue;
                }
                inserir();
                feito = true;
            }
            // Seconds go back to milliseconds: an entry of 1400 ms books 1 s and reports 1000, one
            // of 1600 ms books 2 s and reports 2000.
            if (feito)
                gravados.emplace_back(i, segundos * 1000);
            else
                erros += QStringLiteral("Código empresa: %1\r\nCódigo atividade: %2\r\n").arg(e.codigoEmpresa).arg(e.codigoAtividade);
        }
        tx.commit();
    } catch (const EnError& err) {
        // Nothing of this booking was kept: every entry stays for the next one.
        m_origens.clear();
        throw EnError(QStringLiteral("Atualizando Tempo de Uso.\r\n\r\n") + err.message());
    }
    // Done only after the commit: marked earlier, a booking that is rolled back would leave time
    // reported as stored that is in no row.
    for (const auto& [i, ms] : gravados)
        entradas[i].gravadoMs = ms;
    // Names the keys that no round could store. The rest of the booking is already committed, and
    // these entries keep the gravadoMs they came with.
    if (!erros.isEmpty())
        nMessageDlg(QStringLiteral("Problema na atualização do tempo de uso.\r\n") + erros, nTipoDlg::Aviso, {nBotao::Ok});
}

// Takes a code or a description: "2" is returned as 2 without a lookup, while "Carta" is searched
// for in TIPOFORMULARIO. A description that is not found throws, which makes the caller give up
// the whole print record.
int TvEscDPControlesTempoImpressao::formularioPorTexto(const QString& texto)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    if (ok)
        return n;
    const QVariant v = PegarValorCampo(conexaoPropria(), QStringLiteral("TIPOFORMULARIO"), QStringLiteral("CODIGOTIPOFORM"),
                                       QStringLiteral("DESCRTIPOFORM = ") +
                                           ValorParaSQL(conexaoPropria(), texto.trimmed(), nTipoCampo::Texto));
    if (!v.isValid() || v.isNull())
        throw EnError(QStringLiteral("Tipo de formulário não encontrado: ") + texto);
    return v.toInt();
}

// Adds a print job to the log, which has one row per day, company, user, report and form type. The
// companies of a job share one transaction, so an error with one of them leaves none booked.
void TvEscDPControlesTempoImpressao::npqDBXDataModelAfterPrint(const nAfterPrintInfo& info)
{
    if (portaSemRegistro(info))
        return;
    prepararComandos();
    nDMConexao& con = conexaoPropria();
    const int modulo = nAplicacao::instance().moduloAtual();
    try {
        nTransaction tx(con);
        // The form type is settled by rising priority: 1 by default, then the type sent with the
        // job, then the one assigned to the object in the current module. A job sent with type 3
        // whose object is assigned 5 is booked as 5. Character mode is looked at last and turns
        // only a 1 into 2.
        int tipoForm = 1;
        if (!info.tipoFormulario.trimmed().isEmpty())
            tipoForm = formularioPorTexto(info.tipoFormulario);
        int atividade = 0;
        QString descr;
        if (TnDataModule* dm = info.dataModule) {
            const long long objeto = CodigoObjeto(*dm);
            const QString cond = QStringLiteral("CODIGOMODULO = %1 and CODIGOOBJETO = %2").arg(modulo).arg(objeto);
            const QVariant tf = PegarValorCampo(con, QStringLiteral("TIPOFORMULARIOOBJETO"), QStringLiteral("CODIGOTIPOFORM"), cond);
            if (tf.isValid() && !tf.isNull())
                tipoForm = tf.toInt();
            // An activity the module already has is kept. Otherwise the assigned one is also
            // stored in the module itself, so its next print skips this lookup.
            if (!dm->TemAtividade()) {
                const QVariant a = PegarValorCampo(con, QStringLiteral("ATIVIDADEOBJETO"), QStringLiteral("CODIGOATIVIDADE"), cond);
                if (a.isValid() && !a.isNull())
                    dm->setCodigoAtividade(a.toInt());
            }
            atividade = std::max(0, dm->CodigoAtividade());
            if (dm->action())
                descr = dm->action()->Caption.left(50);
        }
        if (info.modoCaractere && tipoForm == 1)
            tipoForm = 2;
        // The engine hands the report's own name ("vEscRRTarefa"), without a component prefix.
        const QString nomeRelat = info.relatorio.left(50);
        nQuery& ins = *m_insImpressao;
        nQuery& upd = *m_updImpressao;
        for (const auto& [texto, paginas] : info.paginasPorEmpresa) {
            // Pages printed without a company are booked under company 0; text that is not a
            // number goes there too, after a warning.
            int empresa = 0;
            if (!texto.trimmed().isEmpty()) {
                bool ok = false;
                empresa = texto.trimmed().toInt(&ok);
                if (!ok) {
                    nMessageDlg(QStringLiteral("Problema na gravação do log de impressão\r\nCódigo da empresa \"%1\" inválido.\r\n"
                                               "O valor não é um numérico, será gravado com código de empresa \"0\".")
                                    .arg(texto),
                                nTipoDlg::Aviso, {nBotao::Ok});
                    empresa = 0;
                }
            }
            // A page count of zero still counts as one page: 3 copies of 4 pages add 12, and 2
            // copies of a report with 0 pages add 2.
            const int qtde = info.copias * std::max(paginas, 1);
            // Update and insert get the same key and amounts, as either may end up storing this
            // company. Description and activity are bound to the insert alone, the update having
            // no such parameters.
            for (nQuery* q : {&upd, &ins}) {
                q->bind(QStringLiteral("DATAIMPRESSAO"), dataReferencia())
                    .bind(QStringLiteral("CODIGOEMPRESA"), empresa)
                    .bind(QStringLiteral("CODIGOUSUARIO"), conexao().CodigoUsuario())
                    .bind(QStringLiteral("NOMERELAT"), nomeRelat)
                    .bind(QStringLiteral("CODIGOTIPOFORM"), tipoForm)
                    .bind(QStringLiteral("QTDEPAGINA"), qtde)
                    .bind(QStringLiteral("NUMEROVEZIMPRESSO"), info.copias);
            }
            ins.bind(QStringLiteral("DESCRRELAT"), descr).bind(QStringLiteral("CODIGOATIVIDADE"), atividade);
            // Add to the row of the day when there is one; insert it otherwise, and when another
            // workstation inserted it meanwhile, add to that one.
            if (upd.exec().numRowsAffected() > 0)
                continue;
            QString erro;
            // The savepoint confines a failed insert: only the insert is undone and the
            // transaction stays usable for the second update. Some databases refuse every further
            // statement of a transaction after an error.
            if (nSavepoint::Tentar(con, [&] { ins.exec(); }, &erro))
                continue;
            // There is still no row, so the insert did not fail on a duplicate; its own error is
            // the one to report.
            if (upd.exec().numRowsAffected() == 0)
                throw EnDatabaseError(erro);
        }
        tx.commit();
    } catch (const EnError& err) {
        throw EnError(QStringLiteral("Problema na gravação do log de impressão\r\n\r\n") + err.message());
    }
}

// Leaves atividade as the caller set it when there is no module or no assignment. The lookup uses
// the module now running, so the same window can count under different activities in different
// modules.
void TvEscDPControlesTempoImpressao::DoPegarAtividade(TnDataModule* dm, int& atividade)
{
    if (!dm)
        return;
    const QVariant a = PegarValorCampo(conexaoPropria(), QStringLiteral("ATIVIDADEOBJETO"), QStringLiteral("CODIGOATIVIDADE"),
                                       QStringLiteral("CODIGOMODULO = %1 and CODIGOOBJETO = %2")
                                           .arg(nAplicacao::instance().moduloAtual())
                                           .arg(CodigoObjeto(*dm)));
    if (a.isValid() && !a.isNull())
        atividade = a.toInt();
}

QStringList TvEscDPControlesTempoImpressao::ListaTiposFormulario()
{
    return listaCodigoDescricao(conexaoPropria(), QStringLiteral("SELECT CODIGOTIPOFORM, DESCRTIPOFORM FROM TIPOFORMULARIO ORDER BY 2"));
}

QStringList TvEscDPControlesTempoImpressao::ListaAtividades()
{
    return listaCodigoDescricao(conexaoPropria(), QStringLiteral("select CODIGOATIVIDADE, DESCRATIVIDADE from ATIVIDADE order by 2"));
}

// ---- assignment tree

TvEscDPControlesTempoImpressao::Objeto* TvEscDPControlesTempoImpressao::FindObjeto(int modulo, long long codigo)
{
    // The pointer refers into m_objetos, so it must not be kept while objects are still being
    // added.
    for (Objeto& o : m_objetos)
        if (o.modulo == modulo && o.codigo == codigo)
            return &o;
    return nullptr;
}

QString TvEscDPControlesTempoImpressao::arquivoConfiguracao() const
{
    // A path set in m_arquivoCfg wins; otherwise the file stands beside the executable, named
    // after the application, or vesc.ini when the application has no name.
    if (!m_arquivoCfg.isEmpty())
        return m_arquivoCfg;
    QString produto = QCoreApplication::applicationName();
    if (produto.isEmpty())
        produto = QStringLiteral("vesc");
    return QDir(QCoreApplication::applicationDirPath()).filePath(produto + QStringLiteral(".ini"));
}

void TvEscDPControlesTempoImpressao::CriarActions()
{
    if (!m_objetos.empty())
        return;
    // Libraries not loaded at start (declined by the main window) are loaded so that every class is
    // listed; they are unloaded with this module.
    QSet<QString> registradas;
    for (const QString& c : nRegisteredClasses())
        registradas.insert(nClassPackage(c).toLower());
    QStringList faltam;
    for (const QString& b : nLibraryLoader::bibliotecasPadrao())
        if (!nLibraryLoader::carregadaNoProcesso(b) && !registradas.contains(b.toLower()))
            faltam << b;
    if (!faltam.isEmpty() && QCoreApplication::instance()) {
        m_pacotes = std::make_unique<nLibraryLoader>();
        m_pacotes->carregar(faltam);
    }

    for (const SuiteModulo& m : suiteModulos()) {
        // Asking for one module at a time yields an action once for each module that offers it,
        // because assignments are kept per module and object.
        nModulos so;
        so.codes = {m.codigo};
        const QString prefixo = PrefixoModulo(m.codigo);
        QSet<QString> vistos;
        for (const auto& a : nGerarActions(so)) {
            // Names that differ only in case count as one, and the first wins; actions without a
            // class name are not listed.
            if (a->ClassName.isEmpty() || vistos.contains(a->Name.toUpper()))
                continue;
            vistos.insert(a->Name.toUpper());
            Objeto o;
            o.modulo = m.codigo;
            o.codigo = CodigoObjeto(a->Name);
            o.nome = prefixo + a->Name;
            o.categoria = m.nome + QLatin1Char('\\') + a->Category;
            o.caption = a->Caption;
            // Objects made from actions take an activity only; form types are for the report files
            // added by criarExternos.
            o.editor = EditorAtividade;
            m_objetos.push_back(o);
        }
    }
    criarExternos();
}

void TvEscDPControlesTempoImpressao::criarExternos()
{
    const QString cfg = arquivoConfiguracao();
    QSettings ini(cfg, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("ZurorIdevivod"));
    const QString pasta = QFileInfo(cfg).absolutePath();
    const struct { const char* chave; const char* chaveUsu; const char* categoria; QStringList ext; TipoEditor editor; } tipos[] = {
        {"Relatorio", "UsuRelatorio", "Relatórios", {"nrw", "nrl"}, EditorAtividadeFormulario},
        {"RelatorioSeq", "UsuRelatorioSeq", "Relatórios\\Seqüência", {"nrs", "nrk"}, EditorAtividadeFormulario},
        {"PlanilhaCTB", "UsuPlanilhaCTB", "Planilha", {"nxs", "nxl"}, EditorAtividade},
        {"Processos", "UsuProcessos", "Processos", {"ndl", "nll"}, EditorAtividade},
    };
    for (const auto& t : tipos) {
        const QString chave = QString::fromLatin1(t.chave);
        // Each setting may list several folders separated by "|". Without settings, Relatorio is
        // looked for in Relatorio and in Usuario/Relatorio beside the configuration file.
        const QString pastas = ini.value(chave, QDir(pasta).filePath(chave)).toString() + QLatin1Char('|') +
                               ini.value(QString::fromLatin1(t.chaveUsu),
                                         QDir(pasta).filePath(QStringLiteral("Usuario/") + chave)).toString();
        QStringList filtros;
        for (const QString& e : t.ext)
            filtros << QStringLiteral("*.") + e;
        QStringList arquivos;
        for (const QString& p : pastas.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
            QDir d(QString(p).replace(QLatin1Char('\\'), QLatin1Char('/')));
            if (d.exists())
                for (const QFileInfo& f : d.entryInfoList(filtros, QDir::Files, QDir::Name))
                    arquivos << f.completeBaseName();
        }
        // The same base name in both folders, or with both extensions, is one object, because the
        // code is hashed from the base name alone.
        arquivos.removeDuplicates();
        // The files belong to no single module, so each is listed under all of them: 10 files and
        // 4 modules give up to 40 objects.
        for (const SuiteModulo& m : suiteModulos()) {
            for (const QString& a : arquivos) {
                Objeto o;
                o.modulo = m.codigo;
                o.codigo = CodigoObjeto(a);
                o.nome = PrefixoModulo(m.codigo) + a;
                o.categoria = m.nome + QLatin1Char('\\') + QString::fromUtf8(t.categoria);
                o.caption = a;
                o.editor = t.editor;
                // Module and code together are the key of the assignment tables, so an object that
                // already has the pair stays and the new one is dropped.
                if (!FindObjeto(o.modulo, o.codigo))
                    m_objetos.push_back(o);
            }
        }
    }
}

void TvEscDPControlesTempoImpressao::AbrirNodes()
{
    nDMConexao& con = conexao();
    // -1 marks "nothing assigned", which leaves 0 usable as a code. Resetting first makes
    // assignments deleted from the tables disappear here too.
    for (Objeto& o : m_objetos)
        o.atividade = o.tipoForm = -1;
    struct { const char* sql; bool atividade; } conjuntos[] = {
        {"select CODIGOMODULO, CODIGOOBJETO, CODIGOATIVIDADE from ATIVIDADEOBJETO order by CODIGOMODULO, CODIGOOBJETO", true},
        {"select CODIGOMODULO, CODIGOOBJETO, CODIGOTIPOFORM from TIPOFORMULARIOOBJETO order by CODIGOMODULO, CODIGOOBJETO", false},
    };
    for (const auto& c : conjuntos) {
        nQuery q(con, QString::fromLatin1(c.sql));
        q.exec();
        while (q.next()) {
            Objeto* o = FindObjeto(q.value(0).toInt(), q.value(1).toLongLong());
            // Assignments whose object is not in the list are passed over. They stay in the table,
            // because GravarNodes goes through the listed objects only.
            if (!o || q.value(2).isNull())
                continue;
            if (c.atividade)
                o->atividade = q.value(2).toInt();
            else if (o->editor == EditorAtividadeFormulario)
                o->tipoForm = q.value(2).toInt();
        }
    }
    preencherResultado();
}

// Compares the list with each of the two tables and sends only the differences. Both tables are
// tried before anything is thrown, so a failure in the activities does not hold back the form
// types.
void TvEscDPControlesTempoImpressao::GravarNodes()
{
    const struct { const char* tabela; const char* coluna; const char* nomeConjunto; bool atividade; } conjuntos[] = {
        {"ATIVIDADEOBJETO", "CODIGOATIVIDADE", "Atividade Objeto", true},
        {"TIPOFORMULARIOOBJETO", "CODIGOTIPOFORM", "Tipo Formulário Objeto", false},
    };
    QStringList falhas;
    for (const auto& c : conjuntos) {
        const QString coluna = QString::fromLatin1(c.coluna);
        TnClientDataSet ds;
        ds.Name = QString::fromLatin1(c.tabela);
        ds.CommandText = QStringLiteral("select CODIGOMODULO, CODIGOOBJETO, %1 from %2 order by CODIGOMODULO, CODIGOOBJETO")
                             .arg(coluna, QString::fromLatin1(c.tabela));
        ds.setConexao(&conexao());
        ds.setKeyFields(QStringLiteral("CODIGOMODULO;CODIGOOBJETO"));
        ds.Open();
        for (const Objeto& o : m_objetos) {
            if (!c.atividade && o.editor != EditorAtividadeFormulario)
                continue;
            const int valor = c.atividade ? o.atividade : o.tipoForm;
            if (ds.Locate(QStringLiteral("CODIGOMODULO;CODIGOOBJETO"), {o.modulo, o.codigo})) {
                // With 5 stored, -1 deletes the row, 5 leaves it alone and 7 edits it. The null
                // test lets a 0 be written over a null.
                if (valor < 0) {
                    ds.Delete();
                } else if (ds.FieldByName(coluna).asInteger() != valor || ds.FieldByName(coluna).isNull()) {
                    ds.Edit();
                    ds.FieldByName(coluna).setValue(valor);
                    ds.Post();
                }
            } else if (valor >= 0) {
                ds.Append();
                ds.FieldByName(QStringLiteral("CODIGOMODULO")).setValue(o.modulo);
                ds.FieldByName(QStringLiteral("CODIGOOBJETO")).setValue(o.codigo);
                ds.FieldByName(coluna).setValue(valor);
                ds.Post();
            }
        }
        if (ds.ChangeCount() == 0)
            continue;
        // A positive result means that rows were refused: their keys and messages are gathered for
        // the report below and the pending changes are dropped.
        if (ds.ApplyUpdates(-1) > 0) {
            QString texto;
            for (const nReconcileError& e : ds.reconcileErrors())
                texto += QStringLiteral("\r\n") + e.keyText + QStringLiteral("\r\n") + e.message + QStringLiteral("\r\n");
            falhas << QString::fromUtf8(c.nomeConjunto) + QStringLiteral("\r\n") + texto;
            ds.CancelUpdates();
        }
    }
    for (const QString& f : falhas) {
        AddMensagem(nTipoMsg::Erro, f);
        nShowMessage(f);
    }
    // Thrown last, after each failure was shown. It also stops Executar before it reads the tables
    // again, so the choices in m_objetos remain for another attempt.
    if (!falhas.isEmpty())
        throw EnError(QStringLiteral("Algumas atribuições não foram gravadas:\r\n") + falhas.join(QStringLiteral("\r\n")));
}

void TvEscDPControlesTempoImpressao::preencherResultado()
{
    // Columns and registration are done once, as the table is registered by address; later calls
    // only replace its rows.
    if (m_tabela.ColumnCount() == 0) {
        m_tabela.AddColumn(QStringLiteral("CODIGOMODULO"), nTipoColuna::Inteiro, QStringLiteral("Módulo"));
        m_tabela.AddColumn(QStringLiteral("CODIGOOBJETO"), nTipoColuna::Inteiro, QStringLiteral("Objeto"));
        m_tabela.AddColumn(QStringLiteral("NOME"), nTipoColuna::Texto, QStringLiteral("Nome"));
        m_tabela.AddColumn(QStringLiteral("CATEGORIA"), nTipoColuna::Texto, QStringLiteral("Categoria"));
        m_tabela.AddColumn(QStringLiteral("CAPTION"), nTipoColuna::Texto, QStringLiteral("Descrição"));
        m_tabela.AddColumn(QStringLiteral("CODIGOATIVIDADE"), nTipoColuna::Inteiro, QStringLiteral("Atividade"));
        m_tabela.AddColumn(QStringLiteral("CODIGOTIPOFORM"), nTipoColuna::Inteiro, QStringLiteral("Tipo Formulário"));
        RegistrarTabelaResultado(QStringLiteral("rObjetos"), &m_tabela);
    }
    m_tabela.Clear();
    for (const Objeto& o : m_objetos) {
        // The values follow the order of the AddColumn calls above; -1 becomes an empty cell.
        m_tabela.Append({o.modulo, o.codigo, o.nome, o.categoria, o.caption,
                         o.atividade < 0 ? QVariant() : QVariant(o.atividade),
                         o.tipoForm < 0 ? QVariant() : QVariant(o.tipoForm)});
    }
}

void TvEscDPControlesTempoImpressao::DepoisConfigurar(nIForm* form)
{
    TnDMPowerParam::DepoisConfigurar(form);
    CriarListaMensagem(form);
    // The list has to exist first: AbrirNodes fills in objects already listed and creates none.
    CriarActions();
    AbrirNodes();
}

void TvEscDPControlesTempoImpressao::Executar()
{
    TnDMPowerParam::Executar();
    // The list is still empty when DepoisConfigurar has not filled it; it is then built and read
    // here, so that saving starts from the stored assignments.
    if (m_objetos.empty()) {
        CriarActions();
        AbrirNodes();
    }
    GravarNodes();
    // Read again so that the list and the result table show what the database now holds.
    AbrirNodes();
}
