/*
 * Runs processes derived from TnDMPowerParam without a window and checks their results, messages,
 * progress, dialogs and lifetime. TTesteProcesso supplies a few parameters and a body that each
 * test sets as a lambda; ExecutarProcesso goes through Executar, whose base part checks the
 * parameters before the body runs, and adds the completion entry at the end. Gravador stands in
 * for a progress window and logs its calls in order. The dialog source, the progress sink and the
 * class registry are shared by the whole program, so a test that sets one has to put it back
 * before its local objects go away.
 */
#include "QtPrinters.h"
#include "TnDMPowerParam.h"
#include "nDialogs.h"
#include "nExceptions.h"
#include "nRegistry.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// A process whose run is scripted by the test.
class TTesteProcesso : public TnDMPowerParam {
public:
    // Only pData is required from the start, so a test that wants the body to run sets it first.
    // pCodigoEmpresa becomes required through the change hook below.
    TTesteProcesso()
    {
        npqPowerParam()
            .AddParam(QStringLiteral("pData"), nParType::Date, QStringLiteral("Data Inicial"))
            .setRequerid(true);
        npqPowerParam().AddParam(QStringLiteral("pModo"), nParType::String, QStringLiteral("Modo"))
            .setCtrlType(nCtrlType::Combo)
            .setCtrlNameValues(QStringLiteral("Tarefa=0;Empresa/Filial=1"));
        npqPowerParam().AddParam(QStringLiteral("pCodigoEmpresa"), nParType::Integer, QStringLiteral("Empresa"));
        npqPowerParam().AddParam(QStringLiteral("rTotal")).setVisible(false);
    }
    QString ClassName() const override { return QStringLiteral("TTesteProcesso"); }
    void npqPowerParamParamChange(TnpqParamItem& item) override
    {
        mudancas << item.Alias();
        // The mode decides whether the company is asked for: "1" makes pCodigoEmpresa enabled and
        // required, and another value turns both off, so that an empty company no longer blocks
        // the run.
        if (item.IsAlias(QStringLiteral("pModo"))) {
            const bool porEmpresa = item.GetAsString() == QLatin1String("1");
            npqPowerParam().EdEnabledField(QStringLiteral("pCodigoEmpresa"), porEmpresa);
            npqPowerParam().EdRequiredField(QStringLiteral("pCodigoEmpresa"), porEmpresa);
        }
    }
    void ValidarDado() override { ++validacoes; }
    void Executar() override
    {
        // The base call checks the required parameters and calls ValidarDado, and it throws when a
        // value is missing. It must come first, so that execucoes and the body are reached only by
        // runs that passed.
        TnDMPowerParam::Executar();
        ++execucoes;
        // Calling an empty std::function would throw, and some tests run without setting a body.
        if (corpo)
            corpo(*this);
    }
    std::function<void(TTesteProcesso&)> corpo;
    QStringList mudancas;
    int validacoes = 0;
    int execucoes = 0;
};

// A sink that records what it is told.
class Gravador : public nIProgress {
public:
    void Iniciar() override { log << QStringLiteral("abrir"); }
    void Finalizar() override { log << QStringLiteral("fechar"); }
    void ConfigurarProgressoTotal(int m, const QString& c) override { log << QStringLiteral("total %1 %2").arg(m).arg(c); }
    void ConfigurarProgressoParcial(int m, const QString& c) override { log << QStringLiteral("parcial %1 %2").arg(m).arg(c); }
    void IncProgressoTotal(int p) override { log << QStringLiteral("+total %1").arg(p); }
    void IncProgressoParcial(int p) override { log << QStringLiteral("+parcial %1").arg(p); }
    void CSLShowProgress(int pos, int m) override { log << QStringLiteral("pos %1/%2").arg(pos).arg(m); }
    QStringList log;
};

// Adds nothing but a class name, so what the grid test sees is the behaviour of the base class.
struct TGrade : TnDMPowerParamGrid {
    QString ClassName() const override { return QStringLiteral("TGrade"); }
};
struct TPaginas : TnDMPowerParamTab {
    QString ClassName() const override { return QStringLiteral("TPaginas"); }
};

// Hours may have more than two digits because long runs do not wrap at a day. The anchors rule out
// extra text around the entry.
const QRegularExpression kConcluida(QStringLiteral("^Operação concluída! Tempo decorrido: \\d{2,}:\\d{2}:\\d{2}$"));

} // namespace

TEST(Process, RunAddsCompletionEntryOnceAndChecksBeforeExecutar)
{
    TTesteProcesso p;
    // Required parameter missing: refused before the run, naming its caption.
    try {
        p.ExecutarProcesso();
        FAIL() << "missing required parameter accepted";
    } catch (const EnParam& e) {
        EXPECT_EQ(e.alias(), QStringLiteral("pData"));
        EXPECT_TRUE(e.message().contains(QStringLiteral("Data Inicial")));
    }
    // The refused call neither reached the body nor left a message, not even a completion entry.
    EXPECT_EQ(p.execucoes, 0);
    EXPECT_EQ(p.FraListaMensagem().Count(), 0);

    p.SetParam(QStringLiteral("pData"), QStringLiteral("01/03/2025"));
    p.corpo = [](TTesteProcesso& t) {
        t.CriarListaMensagem(nullptr);
        t.AddMensagem(nTipoMsg::Informacao, QStringLiteral("Foi(ram) gerado(s) 3 movimento(s)."));
        t.SetResultado(QStringLiteral("rTotal"), QStringLiteral("3"));
        t.SetResultado(QStringLiteral("rModulos"), QStringLiteral("2;4"));
    };
    EXPECT_EQ(p.ExecutarProcesso(), nResultadoProcesso::Concluido);
    // ExecutarProcesso has been called twice by now, but the first call was refused before
    // ValidarDado, so the count is 1.
    EXPECT_EQ(p.validacoes, 1);
    ASSERT_EQ(p.FraListaMensagem().Count(), 2);
    EXPECT_EQ(p.FraListaMensagem().Item(0).tipo, nTipoMsg::Informacao);
    EXPECT_EQ(p.FraListaMensagem().Item(1).tipo, nTipoMsg::Conclusao);
    EXPECT_TRUE(kConcluida.match(p.FraListaMensagem().Item(1).texto).hasMatch()) << p.FraListaMensagem().Item(1).texto.toStdString();
    EXPECT_EQ(p.Resultados(), (QMap<QString, QString>{{"rTotal", "3"}, {"rModulos", "2;4"}}));
    // The constructor does not declare rModulos; SetResultado adds it, and a parameter added that
    // way must be hidden.
    EXPECT_FALSE(p.npqPowerParam().Param(QStringLiteral("rModulos")).Visible());

    // A process that adds its own completion entry gets no second one, in the list or in the tree.
    p.corpo = [](TTesteProcesso& t) {
        t.LimparMensagens();
        t.AddMsgConcluido();
    };
    p.ExecutarProcesso();
    EXPECT_EQ(p.FraListaMensagem().Count(), 1);
    // From here on messages go to the tree. The body adds its completion entry straight to the
    // tree, so the search for an existing one has to look there too and not only in the list.
    p.SetMsgExibir(false);
    p.SetMsgTreeExibir(true);
    p.corpo = [](TTesteProcesso& t) {
        t.LimparMensagens();
        t.FraArvoreMensagem().Add(nTipoMsg::Conclusao, nMsgOperacaoConcluida() + t.TempoFinal());
    };
    p.ExecutarProcesso();
    EXPECT_EQ(p.FraListaMensagem().Count(), 0);
    EXPECT_EQ(p.FraArvoreMensagem().Count(), 1);

    // Automatic completion can be switched off by processes whose run has no such entry.
    p.corpo = [](TTesteProcesso& t) { t.LimparMensagens(); };
    p.setMsgConcluidoAutomatico(false);
    p.ExecutarProcesso();
    // LimparMensagens empties the list and the tree, so the entry left by the previous run is gone
    // and the sum shows that none was added.
    EXPECT_EQ(p.FraArvoreMensagem().Count() + p.FraListaMensagem().Count(), 0);
}

TEST(Process, SilentStopAndErrors)
{
    TTesteProcesso p;
    p.SetParam(QStringLiteral("pData"), QStringLiteral("01/03/2025"));
    p.corpo = [](TTesteProcesso& t) {
        t.AddMensagem(nTipoMsg::Informacao, QStringLiteral("Competência sem dados"));
        nAbort();
    };
    // nAbort ends the run without an exception reaching the caller; the result value tells it
    // apart from a finished run. Messages added before the stop are kept, and no completion entry
    // follows them.
    EXPECT_EQ(p.ExecutarProcesso(), nResultadoProcesso::Interrompido);
    EXPECT_EQ(p.FraListaMensagem().Textos(), QStringList{QStringLiteral("Competência sem dados")});

    p.LimparMensagens();
    p.corpo = [](TTesteProcesso& t) {
        t.AddMensagem(nTipoMsg::Erro, QStringLiteral("Módulo X sem departamento"));
        throw EnError(QStringLiteral("Cadastre o departamento"));
    };
    // An error, unlike nAbort, goes on to the caller, while the message added before it stays in
    // the list.
    EXPECT_THROW(p.ExecutarProcesso(), EnError);
    EXPECT_EQ(p.FraListaMensagem().Count(), 1) << "no completion entry after an error";

    // A caller running Executar directly gets the same checks.
    TTesteProcesso q;
    EXPECT_THROW(q.Executar(), EnParam);
    q.SetParam(QStringLiteral("pData"), QStringLiteral("02/03/2025"));
    q.Executar();
    EXPECT_EQ(q.validacoes, 1);
    // The completion entry is added by ExecutarProcesso, so a direct call to Executar leaves the
    // list empty.
    EXPECT_EQ(q.FraListaMensagem().Count(), 0);
}

TEST(Process, ParameterChangesReachTheHook)
{
    TTesteProcesso p;
    p.SetParam(QStringLiteral("pData"), QStringLiteral("01/03/2025"));
    // The combo turns the entry name into its value before the hook runs, which is why the hook
    // can compare with "1".
    p.SetParam(QStringLiteral("pModo"), QStringLiteral("Empresa/Filial"));
    EXPECT_EQ(p.Param(QStringLiteral("pModo")), QStringLiteral("1"));
    // Enabling pCodigoEmpresa and making it required inside the hook are not value changes, so its
    // alias does not appear here.
    EXPECT_EQ(p.mudancas, (QStringList{"pData", "pModo"}));
    EXPECT_TRUE(p.ParamItem(QStringLiteral("pCodigoEmpresa")).Requerid());
    try {
        p.ExecutarProcesso();
        FAIL() << "enabled required parameter not checked";
    } catch (const EnParam& e) {
        EXPECT_EQ(e.alias(), QStringLiteral("pCodigoEmpresa"));
    }
    p.SetParam(QStringLiteral("pModo"), QStringLiteral("0"));
    // pCodigoEmpresa still has no value; the run passes because the hook has just disabled it and
    // lifted the requirement.
    EXPECT_NO_THROW(p.ExecutarProcesso());
    EXPECT_THROW(p.Param(QStringLiteral("pNada")), EnError);
    EXPECT_EQ(p.EdFindFieldControl(QStringLiteral("pData")), nullptr) << "headless: no window";
}

TEST(Process, ScriptedConfirmationsAreTakenInOrder)
{
    // The first question takes "Sim". The second skips "talvez" and "OK" and takes "Não", which
    // uses up the list. The last two questions get the default refusal.
    nScriptedDialogs dialogs({QStringLiteral("Sim"), QStringLiteral("talvez"), QStringLiteral("OK"), QStringLiteral("Não")});
    nSetDialogs(&dialogs);
    TTesteProcesso p;
    p.SetParam(QStringLiteral("pData"), QStringLiteral("01/03/2025"));
    QList<nBotao> respostas;
    p.corpo = [&](TTesteProcesso&) {
        for (int i = 0; i < 3; ++i)
            respostas << nMessageDlg(QStringLiteral("Apagar %1?").arg(i), nTipoDlg::Confirmacao, {nBotao::Sim, nBotao::Nao});
        respostas << nMessageDlg(QStringLiteral("Gravar?"), nTipoDlg::Confirmacao, {nBotao::Sim, nBotao::Nao, nBotao::Cancelar});
    };
    p.ExecutarProcesso();
    // dialogs is a local object, so the global pointer to it is cleared once the run is over.
    nSetDialogs(nullptr);
    // "talvez" is no answer and "OK" is not a button of the question: both are passed over.
    EXPECT_EQ(respostas, (QList<nBotao>{nBotao::Sim, nBotao::Nao, nBotao::Nao, nBotao::Cancelar}))
        << "no answer left: the refusing one, Cancelar when offered";
    EXPECT_EQ(dialogs.log, (QStringList{"Apagar 0?", "Apagar 1?", "Apagar 2?", "Gravar?"}));
}

TEST(Process, ProgressGoesToTheSinkInUseAndAlwaysCloses)
{
    Gravador app;
    nSetProgressSink(&app);
    TTesteProcesso p;
    p.SetParam(QStringLiteral("pData"), QStringLiteral("01/03/2025"));
    p.corpo = [](TTesteProcesso& t) {
        // prog reports the opening when it is created and the closing when it is destroyed. The
        // throw below unwinds it, so "fechar" is logged although the body never finishes.
        nProgresso prog = t.CriarProgresso();
        prog.ConfigurarProgressoTotal(2, QStringLiteral("Gerando Movimento de Tarefas... "));
        prog.ConfigurarProgressoParcial(3, QStringLiteral("Tarefas"));
        prog.IncProgressoParcial();
        prog.IncProgressoTotal();
        throw EnError(QStringLiteral("falhou"));
    };
    EXPECT_THROW(p.ExecutarProcesso(), EnError);
    EXPECT_EQ(app.log, (QStringList{"abrir", "total 2 Gerando Movimento de Tarefas... ", "parcial 3 Tarefas", "+parcial 1",
                                    "+total 1", "fechar"}));

    // A process run by another reports into its caller's sink, handed over as a handle in text.
    Gravador chamador;
    const int handle = p.ProgressoHandle();
    EXPECT_EQ(nProgressFromHandle(QString::number(handle)), &app);
    {
        // The inner block destroys prog before the log is read; without it "fechar" would still be
        // missing from the expected list.
        TTesteProcesso callee;
        callee.SetProgressoChamador(nProgressFromHandle(QString::number(nProgressHandle(&chamador))));
        nProgresso prog = callee.CriarProgresso();
        prog.CSLShowProgress(5, 100);
    }
    EXPECT_EQ(chamador.log, (QStringList{"abrir", "pos 5/100", "fechar"}));
    for (const QString& h : {QString(), QStringLiteral("0"), QStringLiteral("abc"), QStringLiteral("999999")})
        EXPECT_EQ(nProgressFromHandle(h), nullptr) << h.toStdString();
    const int gone = [] {
        Gravador temp;
        // temp dies when the lambda returns, so the number outlives its sink. Looking it up must
        // give null and not the old address.
        return nProgressHandle(&temp);
    }();
    EXPECT_EQ(nProgressFromHandle(gone), nullptr) << "a destroyed sink leaves no dangling handle";
    // app is about to go out of scope, so the global pointer is reset; p then falls back to the
    // shared null sink.
    nSetProgressSink(nullptr);
    EXPECT_EQ(&p.ProgressoSink(), &nNullProgressSink());
}

TEST(Process, ElapsedTimeText)
{
    struct C { qint64 ms; const char* text; };
    // Milliseconds are cut off, not rounded, so 999 gives zero seconds. 3'723'000 ms is 3723 s, or
    // 1 h 2 min 3 s. 25 hours stay 25 and do not wrap, and a negative time counts as zero.
    for (const C c : {C{0, "00:00:00"}, C{999, "00:00:00"}, C{61'000, "00:01:01"}, C{3'723'000, "01:02:03"},
                      C{90'000'000, "25:00:00"}, C{-5, "00:00:00"}})
        EXPECT_EQ(nFormatarTempoDecorrido(c.ms), QString::fromLatin1(c.text)) << c.ms;
}

TEST(Process, MessageTreeKeepsParentsAndChildren)
{
    TnFraArvoreMensagem t;
    const int a = t.Add(nTipoMsg::Informacao, QStringLiteral("Empresa 1"));
    const int b = t.Add(nTipoMsg::Informacao, QStringLiteral("Empresa 2"));
    t.Add(nTipoMsg::Erro, QStringLiteral("Filial 1"), a);
    const int a2 = t.Add(5, QStringLiteral("Filial 2"), a);
    t.Add(nTipoMsg::Erro, QStringLiteral("Tarefa 9"), a2);
    // 99 is not the number of an existing entry, so the call throws, and the walk below shows that
    // no stray entry stays behind.
    EXPECT_THROW(t.Add(0, QStringLiteral("órfã"), 99), EnError);
    EXPECT_EQ(t.Filhos(a).size(), 2);
    EXPECT_EQ(t.Filhos(b).size(), 0);
    QStringList walk;
    // Walks depth first, each parent before its children, with one dash per level. "Empresa 2" was
    // added second but comes last, after everything under "Empresa 1".
    for (const auto& [no, nivel] : t.EmOrdem())
        walk << QStringLiteral("%1%2:%3").arg(QString(nivel, QLatin1Char('-'))).arg(no->tipo).arg(no->texto);
    EXPECT_EQ(walk, (QStringList{"4:Empresa 1", "-0:Filial 1", "-5:Filial 2", "--0:Tarefa 9", "4:Empresa 2"}));
}

TEST(Process, GridTableLocatesAndSortsByKey)
{
    TGrade g;
    nResultTable& r = g.Resultado();
    r.AddColumn(QStringLiteral("CodigoEmpresa"), nTipoColuna::Inteiro);
    r.AddColumn(QStringLiteral("CodigoModulo"), nTipoColuna::Inteiro);
    r.AddColumn(QStringLiteral("Valor"), nTipoColuna::Decimal);
    r.AddColumn(QStringLiteral("Data"), nTipoColuna::Data);
    r.Append({2, 5, QVariant::fromValue(nDecimal::parse(QStringLiteral("0,1"))), QDate(2025, 3, 1)});
    r.Append({1, 40, QStringLiteral("10.5"), QVariant()});
    r.Append({1, 5, 3, QDate(2025, 1, 1)});
    // Column names match in any case and the values pair up with them in order: 1 and 5 fit the
    // third row, index 2. The second row has company 1 but module 40.
    EXPECT_EQ(r.Locate(QStringLiteral("CODIGOEMPRESA;codigomodulo"), {1, 5}), 2);
    EXPECT_EQ(r.Locate(QStringLiteral("CodigoEmpresa;CodigoModulo"), {3, 5}), -1);
    EXPECT_EQ(r.AsDecimal(1, QStringLiteral("Valor")), nDecimal::parse(QStringLiteral("10.5")));
    // The sum must be exactly 0.3; with doubles, 0.1 + 0.2 would give 0.30000000000000004.
    r.SetValue(0, QStringLiteral("Valor"), r.AsDecimal(0, QStringLiteral("Valor")) + nDecimal::parse(QStringLiteral("0.2")));
    EXPECT_EQ(r.AsString(0, QStringLiteral("Valor")), QStringLiteral("0.3"));
    // Keys are compared as numbers, so module 5 comes before 40, where text order would put "40"
    // first. Row indexes used earlier no longer apply after a sort.
    r.SortBy(QStringLiteral("CodigoEmpresa;CodigoModulo"));
    EXPECT_EQ(r.AsInteger(0, QStringLiteral("CodigoModulo")), 5);
    EXPECT_EQ(r.AsInteger(1, QStringLiteral("CodigoModulo")), 40);
    EXPECT_EQ(r.AsInteger(2, QStringLiteral("CodigoEmpresa")), 2);
    r.SortBy(QStringLiteral("Data"));
    EXPECT_FALSE(r.Value(0, QStringLiteral("Data")).isValid()) << "nulls first";
    EXPECT_THROW(r.Value(0, QStringLiteral("Nada")), EnError);
    ASSERT_EQ(g.TabelasResultado().size(), 1);
    EXPECT_EQ(g.TabelasResultado().first().first, QStringLiteral("nClientDataSet"));
    // The table is listed by address, so a caller works on the same rows and not on a copy.
    EXPECT_EQ(g.TabelasResultado().first().second, &r);
}

TEST(Process, TabPages)
{
    TPaginas t;
    EXPECT_EQ(t.PaginaAtiva(), -1);
    EXPECT_EQ(t.AddPagina(QStringLiteral("tsFaturamento"), QStringLiteral("Faturamento")), 0);
    EXPECT_EQ(t.AddPagina(QStringLiteral("tsFinanceiro"), QStringLiteral("Financeiro")), 1);
    // The first page added becomes active, and adding the second leaves that alone. Before there
    // is a page the index is -1.
    EXPECT_EQ(t.PaginaAtiva(), 0);
    EXPECT_THROW(t.AddPagina(QStringLiteral("TSFINANCEIRO"), QString()), EnError);
    t.setPaginaAtiva(1);
    EXPECT_EQ(t.Paginas()[t.PaginaAtiva()].caption, QStringLiteral("Financeiro"));
    EXPECT_THROW(t.setPaginaAtiva(2), EnError);
}

namespace {
// The count lives outside the class because the module no longer exists when the test reads it.
int g_destruicoes = 0;
struct TDestroi : TnDMPowerParam {
    QString ClassName() const override { return QStringLiteral("TDestroi"); }
    void DataModuleDestroy() override
    {
        TnDMPowerParam::DataModuleDestroy();
        // Counted before the possible throw, so a failing hook is still seen as having run.
        ++g_destruicoes;
        if (falhar)
            throw EnError(QStringLiteral("falhou ao liberar"));
    }
    bool falhar = false;
};
} // namespace

// A module made by CriarDM runs its destroy hook exactly once whichever way it is freed; the probes the
// framework makes to ask for menu entries never ran DataModuleCreate and run no destroy either.
TEST(Process, DestroyHookRunsOnceOnEveryPath)
{
    nRegisterClass(QStringLiteral("TDestroi"), [] { return new TDestroi(); }, QStringLiteral("teste"));
    const struct {
        const char* caminho;
        std::function<void()> liberar;
    } caminhos[] = {
        {"ponteiro do framework", [] { auto dm = CriarDM(QStringLiteral("TDestroi")); }},
        {"Destruir antes de liberar", [] {
             auto dm = CriarDM(QStringLiteral("TDestroi"));
             // Two explicit calls and then the release by the pointer must add up to a single run
             // of the hook.
             dm->Destruir();
             dm->Destruir();
         }},
        {"como processo", [] {
             // release() hands over the bare pointer without destroying the module; the new owner
             // has to run the hook in its place.
             nDMPtr<TnDMPowerParam> p(static_cast<TnDMPowerParam*>(CriarDM(QStringLiteral("TDestroi")).release()));
         }},
        {"movido para a base", [] {
             nDMPtr<TnDMPowerParam> p(static_cast<TnDMPowerParam*>(CriarDM(QStringLiteral("TDestroi")).release()));
             // Moving into a pointer to the base type must keep the way the module is freed, or
             // the hook would be lost or run twice.
             nDMPtr<TnDataModule> base = std::move(p);
         }},
        {"gancho que falha", [] {
             auto dm = CriarDM(QStringLiteral("TDestroi"));
             // The hook throws while the pointer frees the module at the end of the block. The
             // exception must not leave that cleanup, since the loop below has no handler.
             static_cast<TDestroi*>(dm.get())->falhar = true;
         }},
    };
    for (const auto& c : caminhos) {
        g_destruicoes = 0;
        c.liberar();
        EXPECT_EQ(g_destruicoes, 1) << c.caminho;
    }
    // Covers modules made without CriarDM: the probes behind nGerarActions and an object wrapped
    // directly. Neither may run the hook, even though the smart pointer type is the same.
    g_destruicoes = 0;
    nGerarActions(nModulos{});
    { nDMPtr<TnDataModule> nunca(new TDestroi()); }
    EXPECT_EQ(g_destruicoes, 0);
    nUnRegisterClass(QStringLiteral("TDestroi"));
}
