/*
 * Lists three columns of the department table and ties them to the registration through CadCons,
 * with separate menu entries for the company manager.
 */
#include "vEscDCDepartamentoEscrit_U.h"
#include "vEscDMDepartamentoEscrit_U.h"

TvEscDCDepartamentoEscrit::TvEscDCDepartamentoEscrit(QObject* parent) : TnDMConsulta(parent)
{
    setTabela(QStringLiteral("DEPARTAMENTOESCRIT"), {"CODIGODPTOESCRIT", "DESCRDPTOESCRIT", "PERCENTUALRATEIO"});
    CadCons = QStringLiteral("TvEscDMDepartamentoEscrit");
    AddIndice(QStringLiteral("_1"), QStringLiteral("DescrDptoEscrit"), QStringLiteral("Descrição"));
    DefAdic.Menus = {
        {.Category = "01 Cadastros\\25 Custos e Produtividade\\00 Consultas", .Caption = "Departamentos Escritório",
         .Index = 120},
        {.Category = "01 Cadastros\\02 Escritório\\00 Consultas\\02 Vuzaziza Zuzadududirura",
         .Caption = "Departamentos Escritório", .Modulo = vEscModuloGerenciadorEmpresas},
    };
}

void TvEscDCDepartamentoEscrit::DataModuleCreate()
{
    TnDMConsulta::DataModuleCreate();
    // Runs after the base class's own set-up and gives these columns the same labels, hints and
    // formats as in the registration.
    vEscConfigurarCamposDepartamento(*this);
}
