#include "vEscOwnedTables.h"
#include "nSchema.h"

using namespace ncol;

void vescRegisterTablesTasks(nSchema& schema)
{
    std::vector<nTable> t;
    // Task catalogue: synthetic headings and analytic tasks, in a tree by classification.
    t.push_back({"TAREFA",
                 {integer("CODIGOTAREFA", true), smallint("TIPOTAREFA", true, "2"), varchar("CLASSIFTAREFA", 30, true),
                  varchar("DESCRTAREFA", 70, true), varchar("DESCRTAREFARESUM", 30, true),
                  smallint("PERIODOTAREFA", true, "4"), varchar("PERIODOTAREFAMES", 27), smallint("PERIODOTAREFADIA"),
                  smallint("VCTOSABDOMFER", true), smallint("CODIGOUSUARIORESP"), memo("CAMPOTAREFA")},
                 {"CODIGOTAREFA"},
                 {{"IX_TAREFA_CLASSIF", {"CLASSIFTAREFA"}, false}},
                 "vEsc"});
    // Tasks per branch.
    t.push_back({"TAREFAESTAB",
                 {smallint("CODIGOEMPRESA", true), smallint("CODIGOESTAB", true), integer("CODIGOTAREFA", true),
                  smallint("CODIGOUSUARIORESP"), smallint("PERIODOTAREFADIA"), integer("PREVISAOHORA")},
                 {"CODIGOEMPRESA", "CODIGOESTAB", "CODIGOTAREFA"},
                 {{"IX_TAREFAESTAB_TAREFA", {"CODIGOTAREFA"}, false}},
                 "vEsc"});
    // Task movements. DATAMOVIM keeps the date and time of the last change (the completion and the
    // registration write both).
    t.push_back({"TAREFAMOVIM",
                 {smallint("CODIGOEMPRESA", true), smallint("CODIGOESTAB", true), integer("CODIGOTAREFA", true),
                  date("DATATAREFA", true), chr("SITUACTAREFA", 1, true, "'0'"), memo("VALORMOVIM"),
                  varchar("OBSERVMOVIM", 50), smallint("CODIGOUSUARIORESP"), timestamp("DATAMOVIM", true),
                  smallint("CODIGOUSUARIO", true), smallint("ORIGEMDADO", true)},
                 {"CODIGOEMPRESA", "CODIGOESTAB", "CODIGOTAREFA", "DATATAREFA"},
                 {{"IX_TAREFAMOVIM_TAREFADATA", {"CODIGOTAREFA", "DATATAREFA"}, false},
                  {"IX_TAREFAMOVIM_DATA", {"DATATAREFA"}, false}},
                 "vEsc"});
    // Time usage: activities of the office's departments, the activity each program object books to, the
    // time per day, user, company and activity, and the reasons of users' monthly hour balances.
    t.push_back({"ATIVIDADE",
                 {smallint("CODIGOATIVIDADE", true), varchar("DESCRATIVIDADE", 50, true), smallint("CODIGODPTOESCRIT", true)},
                 {"CODIGOATIVIDADE"}, {}, "vEsc"});
    t.push_back({"ATIVIDADEOBJETO",
                 {bigint("CODIGOOBJETO", true), smallint("CODIGOMODULO", true), smallint("CODIGOATIVIDADE")},
                 {"CODIGOMODULO", "CODIGOOBJETO"}, {}, "vEsc"});
    t.push_back({"TEMPOUSO",
                 {date("DATAUSO", true), smallint("CODIGOEMPRESA", true), smallint("CODIGOUSUARIO", true),
                  smallint("CODIGOATIVIDADE", true), smallint("ORIGEMDADO", true), integer("TEMPOUSO", true),
                  varchar("DESCRICAO", 350)},
                 {"DATAUSO", "CODIGOUSUARIO", "CODIGOEMPRESA", "CODIGOATIVIDADE", "ORIGEMDADO"},
                 {{"IX_TEMPOUSO_EMPRESA", {"CODIGOEMPRESA", "DATAUSO"}, false}},
                 "vEsc"});
    t.push_back({"MOTIVOSALDOUSUARIO",
                 {smallint("CODIGOUSUARIO", true), date("PERIODO", true), varchar("MOTIVO", 100)},
                 {"CODIGOUSUARIO", "PERIODO"}, {}, "vEsc"});
    schema.addTables(t);
}
