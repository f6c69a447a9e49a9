/*
 * Checks that registering the task classes under a package makes each one known to the registry
 * and produces the expected menu action. The flow is register_tasks, then nGerarActions for a set
 * of modules, then a comparison of every action with a table, and at the end the classes are
 * unregistered again. The table is matched by class name and its texts are compared exactly.
 */
#include "QtPrinters.h"
#include "nRegistry.h"

#include <gtest/gtest.h>

void register_tasks(const QString& package, bool load);

// Every class of the folder registers and offers the menu entry and right it should.
TEST(MenusTarefa, EntradasDeMenuEDireitos)
{
    register_tasks("vEscCad", true);
    // One expected action per class. The index is no key: TvEscDCTarefa and TvEscDCTarefaEstab
    // share both category and index 20, so the search below goes by class name.
    struct Caso {
        const char* classe;
        const char* categoria;
        const char* caption;
        int index;
        const char* atalho;
        int imagem;
        bool separador, criarMenu, direito;
        const char* selecao;
    };
    // Two category spellings, "05 Tarefas" and "05 -Tarefas", are both expected as written. Making
    // them uniform here would break the comparison.
    const Caso casos[] = {
        {"TvEscDMTarefa", "01 Cadastros\\05 Tarefas", "Tarefas", 10, "Shift+Ctrl+T", 165, false, true, true, ""},
        {"TvEscDCTarefa", "01 Cadastros\\05 Tarefas\\00 Consultas", "Tarefas", 20, "", 0, false, false, false, ""},
        {"TvEscDCTarefaRelatorio", "01 Cadastros\\05 Tarefas\\00 Consultas", "Tarefas", 25, "", 0, false, false, false, ""},
        {"TvEscDMTarefaEstab", "01 Cadastros\\05 -Tarefas", "Tarefas por Filial", 30, "", 0, true, true, true, ""},
        {"TvEscDCTarefaEstab", "01 Cadastros\\05 Tarefas\\00 Consultas", "Tarefas por Filial", 20, "", 0, false, false, true, ""},
        {"TvEscDMTarefaMovim", "02 Movimentos\\05 Tarefas", "Movimento de Tarefas", 10, "Shift+Ctrl+M", 169, true, true, true,
         "DataTarefa_MAIORIGUAL;DataTarefa_MENORIGUAL"},
        {"TvEscDCTarefaMovim", "02 Movimentos\\05 Tarefas\\00 Consultas", "Movimento de Tarefas", 10, "", 0, false, false, true, ""},
        {"TvEscDPGerarTarefaMovim", "02 Movimentos\\05 Tarefas", "Gerar Movimento de Tarefas", 11, "Shift+Ctrl+F5", 167, true,
         true, true, ""},
        {"TvEscDPBaixarTarefas", "02 Movimentos\\05 Tarefas", "Baixar Múltiplas Tarefas", 12, "Shift+Ctrl+F2", 166, false, true,
         true, ""},
        {"TvEscDPLimparTarefaMovim", "02 Movimentos\\05 Tarefas", "Limpar Movimento de Tarefas", 13, "Shift+Ctrl+F3", 168, false,
         true, true, ""},
        {"TvEscDPAtualizarTarefaEstab", "01 Cadastros\\05 -Tarefas", "Gerar Tarefas por Filial", 21, "", 0, false, true, true, ""},
        {"TvEscDPTransportarTarefaEstab", "01 Cadastros\\05 -Tarefas", "Duplicar Tarefas por Filial", 22, "", 0, false, true, true,
         ""},
        {"TvEscDPAtualizarUsuarioResp", "01 Cadastros\\05 -Tarefas", "Atualizar Usuário Reponsável das Tarefas", 30, "", 0, false,
         true, true, ""},
        {"TvEscDPAlterarClassifTarefa", "15 Utilitários", "Alterar Estrutura das Tarefas", 120, "", 0, true, true, true, ""},
    };
    const TnActionList acoes = nGerarActions(nModulos());
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.classe);
        EXPECT_TRUE(nIsClassRegistered(c.classe));
        EXPECT_EQ(nClassPackage(c.classe), "vEscCad");
        std::shared_ptr<TnAction> a;
        for (const auto& x : acoes)
            if (x->ClassName == QLatin1String(c.classe))
                a = x;
        // Ends the test at once if no action was found, as the lines after it read through the
        // pointer.
        ASSERT_TRUE(a);
        // The action name is derived from the class, for example "actTvEscDMTarefa".
        EXPECT_EQ(a->Name, QString("act") + c.classe);
        EXPECT_EQ(a->Category, QString::fromUtf8(c.categoria));
        EXPECT_EQ(a->Caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(a->Index, c.index);
        EXPECT_EQ(a->ShortCut, QString(c.atalho));
        EXPECT_EQ(a->ImageIndex, c.imagem);
        EXPECT_EQ(a->Separador, c.separador);
        EXPECT_EQ(a->CriarMenu, c.criarMenu);
        EXPECT_EQ(a->ControlaDireito, c.direito);
        EXPECT_EQ(a->VerificaSelecao, QString(c.selecao));
    }
    // Without vEsc among the running modules nothing is offered.
    nModulos outros;
    // Replaces the default module codes used for the first list, so the classes are still
    // registered and only the module filter can hide them.
    outros.codes = {2, 3};
    // Actions of other classes may still be offered; only names such as "TvEscDMTarefa", with both
    // the prefix and "Tarefa", count as a failure.
    for (const auto& x : nGerarActions(outros))
        EXPECT_FALSE(x->ClassName.startsWith("TvEscD") && x->ClassName.contains("Tarefa")) << x->ClassName.toStdString();
    // Unregistering takes the same package name and must come last, since the actions above are
    // generated while the classes are registered.
    register_tasks("vEscCad", false);
    EXPECT_FALSE(nIsClassRegistered("TvEscDMTarefa"));
}
