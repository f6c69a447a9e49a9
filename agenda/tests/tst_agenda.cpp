// The agenda registration on each engine: whose appointments are read, the period that always keeps
// the recurring patterns, group bookings kept equal, the conflict question and the conclusion of one
// occurrence, of a series up to an occurrence and of a whole series, and the warning check.
#include "AgendaFixture.h"
#include "TnDMPowerParam.h"
#include "TnDMSelecao.h"
#include "Wqconsts.h"
#include "nDialogs.h"
#include "nExceptions.h"
#include "nRegistry.h"
#include "nSQL.h"
#include "vEscDCContato_U.h"
#include "vEscSFuncoesAgenda.h"

#include <gtest/gtest.h>

namespace {

class Agenda : public AgendaFixture {
protected:
    // A new appointment posted through the registration.
    void novo(TvEscDMAgendaUsuario& dm, const char* ini, const char* fim, const QString& titulo, QVariant dest = {},
              const QString& regra = {})
    {
        TnClientDataSet& ds = dm.cds();
        ds.Append();
        ds.FieldByName("DATAHORAINICIO").setValue(dt(ini));
        ds.FieldByName("DATAHORAFIM").setValue(dt(fim));
        ds.FieldByName("TITULOTAREFA").setValue(titulo);
        ds.FieldByName("CODIGOUSUARIODEST").setValue(dest);
        if (!regra.isEmpty())
            ds.FieldByName("INFORECORRENCIATAREFA").setValue(regra);
        try {
            ds.Post();
        } catch (...) {
            ds.Cancel();
            throw;
        }
    }
    void global(const char* nome, const QString& valor) { nAplicacao::instance().setGlobal(QLatin1String(nome), valor); }
    QStringList grupo(const QString& multipla)
    {
        QStringList r;
        nQuery q = con().query(QStringLiteral("select CODIGOUSUARIODEST, SEQAGENDA, TITULOTAREFA, DATAHORAINICIO from AGENDAUSUARIO "
                                              "where MULTIPLA = :m order by SEQAGENDA"));
        q.bind("m", multipla).exec();
        while (q.next())
            r << QStringLiteral("%1 %2 %3").arg(q.value(0).toString(), q.value(2).toString(),
                                               nToDateTime(q.value(3)).toString(QStringLiteral("dd/MM hh:mm")));
        return r;
    }
};

class DialogosRoteiro {
public:
    explicit DialogosRoteiro(QStringList respostas = {}) : m_dlg(std::move(respostas)) { nSetDialogs(&m_dlg); }
    ~DialogosRoteiro() { nSetDialogs(nullptr); }
    QStringList log() const { return m_dlg.log; }

private:
    nScriptedDialogs m_dlg;
};

TEST_P(Agenda, QuemTemOsCompromissosLidos)
{
    linha(1, 1, "02/03/2026 09:00", "02/03/2026 10:00", "do gerente para si");
    linha(2, 1, "02/03/2026 11:00", "02/03/2026 12:00", "da Ana para o gerente");
    linha(1, 3, "03/03/2026 09:00", "03/03/2026 10:00", "do gerente para o Bruno");
    linha(3, 3, "03/03/2026 11:00", "03/03/2026 12:00", "do Bruno para si");
    linha(2, 3, "04/03/2026 11:00", "04/03/2026 12:00", "da Ana para o Bruno");
    struct Caso {
        const char* dest;
        const char* listar;
        QStringList esperado;
    };
    const Caso casos[] = {
        // no user chosen: everything in the logged-in user's agenda, whoever booked it
        {"", "", {"do gerente para si", "da Ana para o gerente"}},
        // another user, only what the logged-in user sent there
        {"3", "2", {"do gerente para o Bruno"}},
        // another user, all of that agenda
        {"3", "1", {"do gerente para o Bruno", "da Ana para o Bruno", "do Bruno para si"}},
        // the logged-in user chosen explicitly
        {"1", "2", {"do gerente para si", "da Ana para o gerente"}},
        // a user code that is not a number reads nobody's agenda
        {"x", "1", {}},
    };
    for (const Caso& c : casos) {
        global("gCodigoUsuarioDest", QString::fromLatin1(c.dest));
        global("gListarCompromisso", QString::fromLatin1(c.listar));
        auto dm = abrir(1);
        EXPECT_EQ(titulos(*dm), c.esperado) << c.dest << "/" << c.listar;
    }
    // An import reads every row.
    global("gCodigoUsuarioDest", QString());
    con().setCodigoUsuario(1);
    nDMPtr<TnDataModule> m = CriarDM(QStringLiteral("TvEscDMAgendaUsuario"));
    auto* imp = static_cast<TvEscDMAgendaUsuario*>(m.get());
    imp->setConexao(&con());
    imp->setImportando(true);
    imp->Open();
    EXPECT_EQ(imp->cds().RecordCount(), 5);
}

TEST_P(Agenda, PeriodoLeSempreOsPadroesRecorrentes)
{
    TnDMSelecao sel;
    nAplicacao::instance().setSelecao(&sel);
    linha(1, 1, "05/01/2020 08:00", "05/01/2020 09:00", "semanal desde 2020", false, "FREQ=WEEKLY;BYDAY=MO");
    linha(1, 1, "03/03/2026 09:00", "03/03/2026 10:00", "dentro");
    linha(1, 1, "27/02/2026 09:00", "02/03/2026 10:00", "começa antes");
    linha(1, 1, "20/02/2026 09:00", "20/04/2026 10:00", "cobre a semana");
    linha(1, 1, "20/03/2026 09:00", "20/03/2026 10:00", "fora");
    auto dm = abrir(1);
    // Until the window says which period it shows, only the patterns.
    EXPECT_EQ(titulos(*dm), QStringList{"semanal desde 2020"});
    dm->setPeriodo(dt("01/03/2026 00:00"), dt("08/03/2026 00:00"));
    EXPECT_EQ(titulos(*dm), (QStringList{"semanal desde 2020", "dentro", "começa antes", "cobre a semana"}));
    // The week shows the Monday occurrence of the six-year-old series.
    QStringList semana;
    for (const vEscCompromisso& a : dm->Compromissos(dt("01/03/2026 00:00"), dt("08/03/2026 00:00")))
        semana << a.titulo + (a.armazenado ? "" : " #" + QString::number(a.indice));
    EXPECT_EQ(semana, (QStringList{"cobre a semana", "começa antes", "semanal desde 2020 #321", "dentro"}));
    nAplicacao::instance().setSelecao(nullptr);
}

TEST_P(Agenda, GrupoCriadoComPosicoesLivresEMantidoIgual)
{
    auto dm = abrir(1);
    global("gInclusionCodigoUsuarioDest", "2;3;5");
    novo(*dm, "10/03/2026 14:00", "10/03/2026 15:00", "Reunião geral", 1);
    EXPECT_EQ(nAplicacao::instance().global("gInclusionCodigoUsuarioDest"), QString());
    const QString chave = vEscChaveMultipla(1, 1);
    EXPECT_EQ(grupo(chave), (QStringList{"1 Reunião geral 10/03 14:00", "2 Reunião geral 10/03 14:00", "3 Reunião geral 10/03 14:00",
                                         "5 Reunião geral 10/03 14:00"}));
    EXPECT_EQ(contar("MULTIPLA = '" + chave + "' and SEQAGENDA between 1 and 4"), 4) << "consecutive sequences after the posted row";

    // Moving one moves all; clearing the title of one clears nothing in the others.
    ASSERT_TRUE(dm->cds().Locate("SEQAGENDA", 1));
    dm->cds().Edit();
    dm->cds().FieldByName("DATAHORAINICIO").setValue(dt("11/03/2026 08:00"));
    dm->cds().FieldByName("DATAHORAFIM").setValue(dt("11/03/2026 09:00"));
    dm->cds().FieldByName("TITULOTAREFA").clear();
    dm->cds().Post();
    EXPECT_EQ(grupo(chave), (QStringList{"1  11/03 08:00", "2 Reunião geral 11/03 08:00", "3 Reunião geral 11/03 08:00",
                                         "5 Reunião geral 11/03 08:00"}));

    // An existing single appointment becomes a group: the keys right after it are taken.
    linha(1, 1, "12/03/2026 09:00", "12/03/2026 10:00", "depois");
    const int s1 = linha(1, 1, "12/03/2026 11:00", "12/03/2026 12:00", "vira grupo");
    linha(4, 4, "12/03/2026 11:00", "12/03/2026 12:00", "da Carla");   // takes s1 + 1 under another origin
    dm->Refresh();
    ASSERT_TRUE(dm->cds().Locate("SEQAGENDA", s1));
    global("gInclusionCodigoUsuarioDest", "2..3");
    dm->cds().Edit();
    dm->cds().FieldByName("LOCALIZACAOTAREFA").setValue("Sala 2");
    dm->cds().Post();
    const QString chave2 = vEscChaveMultipla(1, s1);
    EXPECT_EQ(grupo(chave2), (QStringList{"1 vira grupo 12/03 11:00", "2 vira grupo 12/03 11:00", "3 vira grupo 12/03 11:00"}));
    EXPECT_EQ(contar("MULTIPLA = '" + chave2 + "' and LOCALIZACAOTAREFA = 'Sala 2'"), 3);

    // Deleting one deletes the whole group.
    ASSERT_TRUE(dm->cds().Locate("SEQAGENDA", 1));
    dm->cds().Delete();
    EXPECT_EQ(contar("MULTIPLA = '" + chave + "'"), 0);
    EXPECT_EQ(contar("MULTIPLA = '" + chave2 + "'"), 3);
}

TEST_P(Agenda, GrupoNuncaRecorrenteEListaRuimRecusada)
{
    auto dm = abrir(1);
    global("gInclusionCodigoUsuarioDest", "2;3");
    try {
        novo(*dm, "10/03/2026 14:00", "10/03/2026 15:00", "semanal para vários", 1, "FREQ=WEEKLY");
        ADD_FAILURE() << "a recurring group must be refused";
    } catch (const EnField& e) {
        EXPECT_EQ(e.message(), vEscSCompromissoGrupoRecorrente);
    }
    global("gInclusionCodigoUsuarioDest", "2;abc");
    EXPECT_THROW(novo(*dm, "10/03/2026 14:00", "10/03/2026 15:00", "lista ruim", 1), EnField);
    global("gInclusionCodigoUsuarioDest", "");
    try {
        novo(*dm, "10/03/2026 14:00", "10/03/2026 15:00", "regra longa", 1,
             "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR;UNTIL=20260630T235959;INTERVAL=2");
        ADD_FAILURE() << "a rule over 60 characters must be refused";
    } catch (const EnField& e) {
        EXPECT_EQ(e.fieldName(), "INFORECORRENCIATAREFA");
    }
    // An exception row never rewrites a group, even when it carries a group key.
    const QString chave = vEscChaveMultipla(9, 9);
    linha(1, 2, "10/03/2026 14:00", "10/03/2026 15:00", "do grupo", false, {}, chave);
    const int exc = linha(1, 1, "10/03/2026 14:00", "10/03/2026 15:00", "exceção", false, {}, chave);
    con().exec(QStringLiteral("update AGENDAUSUARIO set TIPOTAREFA = 4, SEQAGENDAPAI = 1 where SEQAGENDA = %1").arg(exc));
    dm->Refresh();
    ASSERT_TRUE(dm->cds().Locate("SEQAGENDA", exc));
    dm->cds().Edit();
    dm->cds().FieldByName("TITULOTAREFA").setValue("exceção alterada");
    dm->cds().Post();
    EXPECT_EQ(contar("TITULOTAREFA = 'do grupo'"), 1);
}

TEST_P(Agenda, ConflitoNaoContaOProprioCompromissoNemPontasQueSeTocam)
{
    const int reuniao = linha(1, 1, "10/03/2026 09:00", "10/03/2026 10:00", "reunião");
    linha(1, 1, "10/03/2026 14:00", "10/03/2026 15:00", "concluído", true);
    auto dm = abrir(1);
    {
        // Touching ends and a concluded appointment ask nothing.
        DialogosRoteiro d;
        novo(*dm, "10/03/2026 10:00", "10/03/2026 11:00", "logo depois", 1);
        novo(*dm, "10/03/2026 14:00", "10/03/2026 15:00", "sobre o concluído", 1);
        EXPECT_EQ(d.log(), QStringList());
    }
    {
        // Overlapping: the question names the user; "Cancelar" stores nothing.
        DialogosRoteiro d({"Cancelar"});
        EXPECT_THROW(novo(*dm, "10/03/2026 09:30", "10/03/2026 09:45", "no meio", 1), EnAbort);
        EXPECT_EQ(d.log(), QStringList{nFormat(vEscSConflitoCompromisso, {"Maria Gerente"})});
        EXPECT_EQ(contar("TITULOTAREFA = 'no meio'"), 0);
    }
    {
        DialogosRoteiro d({"OK"});
        novo(*dm, "10/03/2026 08:00", "10/03/2026 12:00", "cobre tudo", 1);
        EXPECT_EQ(d.log().size(), 1);
        EXPECT_EQ(contar("TITULOTAREFA = 'cobre tudo'"), 1);
    }
    con().exec("delete from AGENDAUSUARIO where TITULOTAREFA = 'cobre tudo'");
    dm->Refresh();
    vEscCompromisso a;
    ASSERT_TRUE(dm->cds().Locate("SEQAGENDA", reuniao));
    a = vEscLerCompromisso(dm->cds());
    {
        // Moving the appointment within its own old time does not count itself.
        DialogosRoteiro d;
        EXPECT_TRUE(dm->Remarcar(a, dt("10/03/2026 09:15"), dt("10/03/2026 09:50")));
        EXPECT_EQ(d.log(), QStringList());
    }
    a = vEscLerCompromisso(dm->cds());
    {
        // Moving it onto another open appointment asks; refusing keeps it where it was.
        DialogosRoteiro d({"Cancelar"});
        EXPECT_FALSE(dm->Remarcar(a, dt("10/03/2026 10:30"), dt("10/03/2026 11:30")));
        EXPECT_EQ(d.log().size(), 1);
        EXPECT_EQ(contar(QStringLiteral("SEQAGENDA = %1 and TITULOTAREFA = 'reunião'").arg(reuniao)), 1);
        ASSERT_TRUE(dm->cds().Locate("SEQAGENDA", reuniao));
        EXPECT_EQ(dm->cds().FieldByName("DATAHORAINICIO").asDateTime(), dt("10/03/2026 09:15"));
    }
    // Group copies: a copy whose user has a conflict and is refused is left out; the others are stored.
    linha(3, 3, "20/03/2026 10:00", "20/03/2026 11:00", "do Bruno");
    {
        DialogosRoteiro d({"Cancelar"});
        global("gInclusionCodigoUsuarioDest", "2;3");
        novo(*dm, "20/03/2026 10:30", "20/03/2026 11:30", "para vários", 1);
        EXPECT_EQ(d.log(), QStringList{nFormat(vEscSConflitoCompromisso, {"Bruno Lima"})});
        EXPECT_EQ(contar("TITULOTAREFA = 'para vários'"), 2);
        EXPECT_EQ(contar("TITULOTAREFA = 'para vários' and CODIGOUSUARIODEST = 3"), 0);
    }
}

TEST_P(Agenda, ConflitoComOcorrenciasDeSeries)
{
    // Weekly on Mondays 09:00-10:00 since January, no end; the 16/03 occurrence removed, the 23/03 one
    // moved to 14:00. A concluded daily series never conflicts.
    const int serie = linha(1, 1, "05/01/2026 09:00", "05/01/2026 10:00", "semanal", false, "FREQ=WEEKLY;BYDAY=MO");
    linha(1, 1, "05/01/2026 11:00", "05/01/2026 12:00", "diária concluída", true, "FREQ=DAILY");
    const int removida = linha(1, 1, "16/03/2026 09:00", "16/03/2026 10:00", "semanal");
    const int movida = linha(1, 1, "23/03/2026 14:00", "23/03/2026 15:00", "semanal");
    con().exec(QStringLiteral("update AGENDAUSUARIO set TIPOTAREFA = 3, SEQAGENDAPAI = %1, INDICERECORRENCIATAREFA = 10 "
                              "where SEQAGENDA = %2").arg(serie).arg(removida));
    con().exec(QStringLiteral("update AGENDAUSUARIO set TIPOTAREFA = 4, SEQAGENDAPAI = %1, INDICERECORRENCIATAREFA = 11 "
                              "where SEQAGENDA = %2").arg(serie).arg(movida));
    struct Caso {
        const char* ini;
        const char* fim;
        bool conflito;
    };
    const Caso casos[] = {
        {"09/03/2026 09:30", "09/03/2026 09:45", true},    // inside the tenth occurrence, weeks after the first
        {"09/03/2026 08:00", "09/03/2026 12:00", true},    // covering it
        {"09/03/2026 10:00", "09/03/2026 11:00", false},   // touching its end
        {"09/03/2026 08:00", "09/03/2026 09:00", false},   // touching its start
        {"10/03/2026 09:30", "10/03/2026 09:45", false},   // a Tuesday
        {"16/03/2026 09:30", "16/03/2026 09:45", false},   // the removed occurrence
        {"23/03/2026 09:30", "23/03/2026 09:45", false},   // where the moved occurrence was
        {"23/03/2026 14:30", "23/03/2026 14:45", true},    // where it is now
        {"04/01/2027 09:30", "04/01/2027 09:45", true},    // a year on
        {"12/03/2026 11:15", "12/03/2026 11:30", false},   // the concluded series
    };
    for (const Caso& c : casos) {
        bool conflito = false;
        const QString nome = vEscProcurarConflito(con(), 1, dt(c.ini), dt(c.fim), {}, &conflito);
        EXPECT_EQ(conflito, c.conflito) << c.ini << " - " << c.fim;
        if (c.conflito)
            EXPECT_EQ(nome, "Maria Gerente");
        // Another user's agenda is not concerned.
        EXPECT_FALSE((vEscProcurarConflito(con(), 2, dt(c.ini), dt(c.fim), {}, &conflito), conflito));
    }

    auto dm = abrir(1);
    {
        // A new appointment on a later occurrence asks.
        DialogosRoteiro d({"Cancelar"});
        EXPECT_THROW(novo(*dm, "30/03/2026 09:15", "30/03/2026 09:45", "sobre a série", 1), EnAbort);
        EXPECT_EQ(d.log(), QStringList{nFormat(vEscSConflitoCompromisso, {"Maria Gerente"})});
    }
    const QDateTime de = dt("30/03/2026 00:00"), ate = dt("31/03/2026 00:00");
    auto ocorrencia = [&] {
        for (const vEscCompromisso& a : dm->Compromissos(de, ate))
            if (a.titulo == "semanal")
                return a;
        ADD_FAILURE() << "no occurrence on 30/03";
        return vEscCompromisso();
    };
    {
        // Moving an occurrence within its own time does not count the occurrence itself; moving the
        // whole series does not count its own occurrences.
        DialogosRoteiro d;
        EXPECT_TRUE(dm->Remarcar(ocorrencia(), dt("30/03/2026 09:30"), dt("30/03/2026 10:30")));
        EXPECT_EQ(contar(QStringLiteral("SEQAGENDAPAI = %1 and TIPOTAREFA = 4 and INDICERECORRENCIATAREFA = 12").arg(serie)), 1);
        ASSERT_TRUE(dm->cds().Locate("SEQAGENDA", serie));
        dm->cds().Edit();
        dm->cds().FieldByName("DATAHORAINICIO").setValue(dt("05/01/2026 09:30"));
        dm->cds().FieldByName("DATAHORAFIM").setValue(dt("05/01/2026 10:30"));
        dm->cds().Post();
        EXPECT_EQ(d.log(), QStringList());
    }
    {
        // Moving the changed occurrence onto the next Monday's occurrence asks.
        DialogosRoteiro d({"Cancelar"});
        EXPECT_FALSE(dm->Remarcar(ocorrencia(), dt("06/04/2026 10:00"), dt("06/04/2026 11:00")));
        EXPECT_EQ(d.log().size(), 1);
    }
}

TEST_P(Agenda, ContatoLigadoPelaConsultaDeContatos)
{
    con().exec("insert into CONTATO (CODIGOCONTATO, NOMECONTATO) values (42, 'João Contador')");
    auto dm = abrir(1);
    const TnField& f = dm->cds().FieldByName("CODIGOCONTATO");
    EXPECT_EQ(f.caption(), "Con&tato: ");
    EXPECT_EQ(f.Definicao.Dicionario, "CODIGOCONTATO");
    EXPECT_EQ(f.Definicao.TipoControle, ntcLink);
    EXPECT_EQ(f.Definicao.Tamanho, 6);
    // A contact that is not registered is refused on its field; a registered one is kept.
    TnClientDataSet& ds = dm->cds();
    ds.Append();
    ds.FieldByName("DATAHORAINICIO").setValue(dt("10/03/2026 09:00"));
    ds.FieldByName("DATAHORAFIM").setValue(dt("10/03/2026 10:00"));
    ds.FieldByName("TITULOTAREFA").setValue("com contato");
    ds.FieldByName("CODIGOCONTATO").setValue(43);
    try {
        ds.Post();
        ADD_FAILURE() << "an unknown contact must be refused";
    } catch (const EnField& e) {
        EXPECT_EQ(e.fieldName(), "CODIGOCONTATO");
    }
    ds.FieldByName("CODIGOCONTATO").setValue(42);
    ds.Post();
    EXPECT_EQ(contar("TITULOTAREFA = 'com contato' and CODIGOCONTATO = 42"), 1);
    EXPECT_EQ(ds.FieldByName("CODIGOCONTATO").displayText(), "000042");

    // The name comes from the contacts consultation of the other library, when it is loaded.
    {
        vEscNomesContatos nomes(con());
        EXPECT_EQ(nomes.nome(42), "");
    }
    nRegisterClasses<TvEscDCContato>(QStringLiteral("vEscApur"), true);
    {
        vEscNomesContatos nomes(con());
        EXPECT_EQ(nomes.nome(42), "João Contador");
        EXPECT_EQ(nomes.nome(" 42 "), "João Contador");
        EXPECT_EQ(nomes.nome(43), "");
        EXPECT_EQ(nomes.nome(QVariant()), "");
    }
    nRegisterClasses<TvEscDCContato>(QStringLiteral("vEscApur"), false);
}

TEST_P(Agenda, EdicaoImobiliariaLigaPessoaEImovel)
{
    nAplicacao::instance().setProduto(2);
    con().exec("insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOMEPESSOAFIN) values (7, 'Imobiliária Central')");
    const int serie = linha(1, 1, "02/03/2026 09:00", "02/03/2026 10:00", "visita diária", false, "FREQ=DAILY;COUNT=3");
    con().exec(QStringLiteral("update AGENDAUSUARIO set TIPOGRUPOPESSOA = 4, CODIGOPESSOAFIN = 7, CODIGOESCRIT = 1, "
                              "CODIGOIMOVEL = 350 where SEQAGENDA = %1").arg(serie));
    auto dm = abrir(1);
    TnClientDataSet& ds = dm->cds();
    EXPECT_FALSE(ds.FindField("CODIGOCONTATO"));
    EXPECT_FALSE(ds.CommandText.contains("CODIGOCONTATO"));
    EXPECT_TRUE(ds.CommandText.contains("TIPOGRUPOPESSOA,CODIGOPESSOAFIN,CODIGOESCRIT,CODIGOIMOVEL"));
    ASSERT_TRUE(ds.FindField("TIPOGRUPOPESSOA"));
    EXPECT_EQ(ds.FieldByName("TIPOGRUPOPESSOA").caption(), "Tipo Pessoa");
    EXPECT_EQ(ds.FieldByName("TIPOGRUPOPESSOA").Definicao.TipoControle, ntcComboBox);
    EXPECT_EQ(ds.FieldByName("TIPOGRUPOPESSOA").Definicao.NomesValores, GetNomesValoresTipoPessoa());
    EXPECT_EQ(ds.FieldByName("CODIGOPESSOAFIN").Definicao.Dicionario, "CODIGOPESSOAFIN");
    EXPECT_EQ(ds.FieldByName("CODIGOIMOVEL").Definicao.Dicionario, "CODIGOIMOVEL");
    EXPECT_FALSE(ds.FieldByName("CODIGOESCRIT").Visible);

    // A concluded occurrence keeps the person and the property of its series.
    const auto ocorrencias = dm->Compromissos(dt("03/03/2026 00:00"), dt("04/03/2026 00:00"));
    ASSERT_EQ(ocorrencias.size(), 1u);
    EXPECT_EQ(ocorrencias[0].pessoa.toInt(), 7);
    dm->Concluir(ocorrencias[0], true);
    EXPECT_EQ(contar(QStringLiteral("SEQAGENDAPAI = %1 and TIPOGRUPOPESSOA = 4 and CODIGOPESSOAFIN = 7 and CODIGOESCRIT = 1 "
                                    "and CODIGOIMOVEL = 350").arg(serie)), 1);

    // A group spreads the person and the property; a person that is not registered is refused.
    global("gInclusionCodigoUsuarioDest", "2");
    ds.Append();
    ds.FieldByName("DATAHORAINICIO").setValue(dt("10/03/2026 09:00"));
    ds.FieldByName("DATAHORAFIM").setValue(dt("10/03/2026 10:00"));
    ds.FieldByName("TITULOTAREFA").setValue("Visita Imóvel");
    ds.FieldByName("CODIGOPESSOAFIN").setValue(8);
    const int seq = ds.FieldByName("SEQAGENDA").asInteger();
    EXPECT_THROW(ds.Post(), EnField);
    ds.FieldByName("CODIGOPESSOAFIN").setValue(7);
    ds.FieldByName("CODIGOIMOVEL").setValue(350);
    ds.Post();
    const QString grupo = vEscChaveMultipla(1, seq);
    EXPECT_EQ(contar("MULTIPLA = '" + grupo + "' and CODIGOPESSOAFIN = 7 and CODIGOIMOVEL = 350"), 2);
    ASSERT_TRUE(ds.Locate("MULTIPLA;CODIGOUSUARIODEST", QVariantList{grupo, 1}));
    ds.Edit();
    ds.FieldByName("CODIGOIMOVEL").setValue(351);
    ds.Post();
    EXPECT_EQ(contar("MULTIPLA = '" + grupo + "' and CODIGOIMOVEL = 351"), 2);
    nAplicacao::instance().setProduto(0);
}

TEST_P(Agenda, DireitosSobreCompromissosDeOutros)
{
    const int daAna = linha(2, 2, "10/03/2026 09:00", "10/03/2026 10:00", "da Ana");
    global("gCodigoUsuarioDest", "2");
    global("gListarCompromisso", "1");
    auto dm = abrir(3);
    ASSERT_TRUE(dm->cds().Locate("SEQAGENDA", daAna));
    // Not hers to move or delete; concluding it is allowed.
    dm->cds().Edit();
    dm->cds().FieldByName("TITULOTAREFA").setValue("mexido");
    try {
        dm->cds().Post();
        ADD_FAILURE();
    } catch (const EnError& e) {
        EXPECT_EQ(e.message(), vEscSAlterarCompromissoOutro);
    }
    dm->cds().Cancel();
    dm->Concluir(vEscLerCompromisso(dm->cds()), true);
    EXPECT_EQ(contar(QStringLiteral("SEQAGENDA = %1 and CONCLUIDA = '1' and LABELCOR = %2").arg(daAna).arg(vEscCorConcluido)), 1);
    // Booking in another user's agenda needs the right.
    EXPECT_THROW(dm->ValidaUsuario(), EnError);
    global("gCodigoUsuarioDest", "3");
    EXPECT_NO_THROW(dm->ValidaUsuario());
}

TEST_P(Agenda, ConclusaoDeOcorrenciaSerieAteElaESerieInteira)
{
    const int serie = linha(1, 1, "02/03/2026 09:00", "02/03/2026 10:00", "diária", false, "FREQ=DAILY;COUNT=10");
    const int infinita = linha(1, 1, "02/03/2026 15:00", "02/03/2026 15:30", "sem fim", false, "FREQ=DAILY");
    auto dm = abrir(1);
    const QDateTime de = dt("01/03/2026 00:00"), ate = dt("01/04/2026 00:00");
    auto estados = [&](const QString& titulo) {
        QString r;
        for (const vEscCompromisso& a : dm->Compromissos(de, ate))
            if (a.titulo == titulo)
                r += a.concluida ? 'C' : '.';
        return r;
    };
    auto ocorrencia = [&](const QString& titulo, int indice) {
        for (const vEscCompromisso& a : dm->Compromissos(de, ate))
            if (a.titulo == titulo && a.indice == indice)
                return a;
        ADD_FAILURE() << "no occurrence " << indice;
        return vEscCompromisso();
    };
    EXPECT_EQ(estados("diária"), "..........");

    // One occurrence: stored as a changed occurrence of its pattern.
    dm->Concluir(ocorrencia("diária", 2), true);
    EXPECT_EQ(estados("diária"), "..C.......");
    EXPECT_EQ(contar(QStringLiteral("SEQAGENDAPAI = %1 and TIPOTAREFA = 4 and INDICERECORRENCIATAREFA = 2 and "
                                    "CONCLUIDA = '1' and DATAHORAINICIO = %2")
                         .arg(serie)
                         .arg(ValorParaSQL(con(), dt("04/03/2026 09:00"), nTipoCampo::DataHora))),
              1);

    // Up to the fifth occurrence: one to five concluded, six onwards open; the stored one is updated.
    dm->Concluir(ocorrencia("diária", 4), true, TvEscDMAgendaUsuario::nAlcance::SerieAteOcorrencia);
    EXPECT_EQ(estados("diária"), "CCCCC.....");
    EXPECT_EQ(contar(QStringLiteral("SEQAGENDAPAI = %1").arg(serie)), 5);

    // Reopening one of them.
    dm->Concluir(ocorrencia("diária", 1), false);
    EXPECT_EQ(estados("diária"), "C.CCC.....");

    // The whole series: the pattern and every stored exception.
    dm->Concluir(ocorrencia("diária", 7), true, TvEscDMAgendaUsuario::nAlcance::Serie);
    EXPECT_EQ(estados("diária"), "CCCCCCCCCC");
    EXPECT_EQ(contar(QStringLiteral("SEQAGENDA = %1 and CONCLUIDA = '1'").arg(serie)), 1);

    // A series without end: concluding it whole needs no last occurrence.
    dm->Concluir(ocorrencia("sem fim", 3), true);
    dm->Concluir(ocorrencia("sem fim", 10), true, TvEscDMAgendaUsuario::nAlcance::Serie);
    EXPECT_EQ(estados("sem fim"), QString(30, 'C'));
    dm->Concluir(ocorrencia("sem fim", 0), false, TvEscDMAgendaUsuario::nAlcance::Serie);
    EXPECT_EQ(estados("sem fim"), QString(30, '.'));
    EXPECT_EQ(contar(QStringLiteral("SEQAGENDAPAI = %1 and CONCLUIDA = '0' and LABELCOR = %2").arg(infinita).arg(vEscCorPadrao)), 1);

    // A plain appointment is its own occurrence whatever the choice.
    const int simples = linha(1, 1, "05/03/2026 11:00", "05/03/2026 12:00", "simples");
    dm->Refresh();
    ASSERT_TRUE(dm->cds().Locate("SEQAGENDA", simples));
    dm->Concluir(vEscLerCompromisso(dm->cds()), true, TvEscDMAgendaUsuario::nAlcance::Serie);
    EXPECT_EQ(contar(QStringLiteral("SEQAGENDA = %1 and CONCLUIDA = '1'").arg(simples)), 1);
}

TEST_P(Agenda, AvisoComecaNoMaisAntigoEIncluiOsQueAtravessamMeses)
{
    linha(1, 1, "20/01/2026 09:00", "10/04/2026 18:00", "atravessa meses");
    linha(1, 1, "05/03/2026 09:00", "05/03/2026 10:00", "concluído", true);
    linha(1, 1, "06/03/2026 09:00", "06/03/2026 10:00", "aberto");
    linha(1, 1, "20/03/2026 09:00", "20/03/2026 10:00", "futuro");
    linha(2, 2, "01/03/2026 09:00", "01/03/2026 10:00", "de outra agenda");
    const int serie = linha(1, 1, "07/03/2026 08:00", "07/03/2026 08:30", "diária", false, "FREQ=DAILY");
    auto dm = abrir(1);
    // The occurrence of 08/03 of the daily series is concluded.
    ASSERT_TRUE(dm->cds().Locate("SEQAGENDA", serie));
    dm->Concluir(vEscExpandirCompromissos({vEscLerCompromisso(dm->cds())}, dt("08/03/2026 00:00"), dt("09/03/2026 00:00")).at(0),
                 true);
    QStringList r;
    for (const vEscCompromisso& a : dm->CompromissosAvisar(dt("09/03/2026 12:00")))
        r << a.titulo + " " + a.inicio.toString("dd/MM");
    EXPECT_EQ(r, (QStringList{"atravessa meses 20/01", "aberto 06/03", "diária 07/03", "diária 09/03"}));
    EXPECT_TRUE(dm->CompromissosAvisar(dt("01/01/2026 12:00")).empty());

    // The main window's timer asks the registration while it exists.
    EXPECT_TRUE(FOnPodeAvisarAgenda);
    EXPECT_TRUE(FOnPodeAvisarAgenda());

    // The check itself stops at the first open appointment that has started.
    EXPECT_TRUE(dm->TemAviso(dt("09/03/2026 12:00")));
    EXPECT_FALSE(dm->TemAviso(dt("01/01/2026 12:00")));
    con().exec("delete from AGENDAUSUARIO where CODIGOUSUARIODEST = 1 and (SEQAGENDAPAI is null or SEQAGENDAPAI <> " +
               QString::number(serie) + ") and SEQAGENDA <> " + QString::number(serie));
    // Only the series is left: its occurrence of 08/03 is concluded, that of 07/03 is open.
    EXPECT_TRUE(dm->TemAviso(dt("07/03/2026 09:00")));
    EXPECT_FALSE(dm->TemAviso(dt("07/03/2026 07:59")));
    con().exec(QStringLiteral("update AGENDAUSUARIO set INFORECORRENCIATAREFA = 'FREQ=DAILY;COUNT=2', INDICERECORRENCIATAREFA = 0 "
                              "where SEQAGENDA = %1").arg(serie));
    EXPECT_TRUE(dm->TemAviso(dt("09/03/2026 12:00")));
    // The first occurrence concluded too: nothing of the two is open any more.
    dm->Refresh();
    ASSERT_TRUE(dm->cds().Locate("SEQAGENDA", serie));
    dm->Concluir(vEscExpandirCompromissos({vEscLerCompromisso(dm->cds())}, dt("07/03/2026 00:00"), dt("08/03/2026 00:00")).at(0),
                 true);
    EXPECT_FALSE(dm->TemAviso(dt("09/03/2026 12:00")));

    dm.reset();
    EXPECT_FALSE(FOnPodeAvisarAgenda);
}

VESC_DB_TEST_SUITE(Agenda);

} // namespace

namespace {

TEST_P(Agenda, SelecaoDoUsuarioRecarregaAAgendaAberta)
{
    linha(1, 1, "02/03/2026 09:00", "02/03/2026 10:00", "do gerente");
    linha(1, 3, "03/03/2026 09:00", "03/03/2026 10:00", "para o Bruno");
    linha(3, 3, "03/03/2026 11:00", "03/03/2026 12:00", "do Bruno");
    auto dm = abrir(1);
    EXPECT_EQ(titulos(*dm), QStringList{"do gerente"});
    nDMPtr<TnDataModule> m = CriarDM(QStringLiteral("TvEscDPUsuario"));
    auto* sel = static_cast<TnDMPowerParam*>(m.get());
    sel->setConexao(&con());
    EXPECT_EQ(sel->Param("pListar"), "1");
    // Choosing nobody is refused.
    EXPECT_THROW(sel->ExecutarProcesso(), EnParam);
    sel->SetParam("pUsuarioDest", "3");
    sel->SetParam("pListar", "2");
    sel->ExecutarProcesso();
    EXPECT_EQ(nAplicacao::instance().global("gCodigoUsuarioDest"), "3");
    EXPECT_EQ(nAplicacao::instance().global("gListarCompromisso"), "2");
    EXPECT_EQ(titulos(*dm), QStringList{"para o Bruno"});
    sel->SetParam("pListar", "1");
    sel->ExecutarProcesso();
    EXPECT_EQ(titulos(*dm), (QStringList{"para o Bruno", "do Bruno"}));
}

TEST(DialogosEscolha, RespostaPorLegendaOuPosicaoEFecharSemEscolha)
{
    nScriptedDialogs d({"série até essa ocorrência", "2", "talvez"});
    const QStringList opcoes{"Série", "Série até essa Ocorrência", "Ocorrência"};
    EXPECT_EQ(d.Escolher("q1", nTipoDlg::Confirmacao, opcoes), 1);
    EXPECT_EQ(d.Escolher("q2", nTipoDlg::Confirmacao, opcoes), 2);
    EXPECT_EQ(d.Escolher("q3", nTipoDlg::Confirmacao, opcoes), -1);
    EXPECT_EQ(d.Escolher("q4", nTipoDlg::Confirmacao, opcoes), -1);
    EXPECT_EQ(d.log, (QStringList{"q1", "q2", "q3", "q4"}));
}

} // namespace
