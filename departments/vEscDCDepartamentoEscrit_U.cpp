#include "vEscDCDepartamentoEscrit_U.h"
#include "vEscDMDepartamentoEscrit_U.h"

TvEscDCDepartamentoEscrit::TvEscDCDepartamentoEscrit(QObject* parent) : TnDMConsulta(parent)
{
    cds().CommandText = QStringLiteral(
        "Select t_t.CODIGODPTOESCRIT,t_t.DESCRDPTOESCRIT,t_t.PERCENTUALRATEIO from DEPARTAMENTOESCRIT t_t "
        "ORDER BY t_t.CodigoDptoEscrit");
    CadCons = QStringLiteral("TvEscDMDepartamentoEscrit");
    DefAdic.Ordem = QStringLiteral("CodigoDptoEscrit");
    DefAdic.Pacote = QStringLiteral("vEscSet");
    AddIndice(QStringLiteral("_1"), QStringLiteral("DescrDptoEscrit"), QStringLiteral("Descrição"));

    nMenuDef proprio;
    proprio.Category = QStringLiteral("01 Cadastros\\25 Custos e Produtividade\\00 Consultas");
    proprio.Caption = QStringLiteral("Departamentos Escritório");
    proprio.Index = 120;
    proprio.Modulo = nModulos::vEsc;
    DefAdic.Menus.push_back(proprio);

    nMenuDef outro;
    outro.Category = QStringLiteral("01 Cadastros\\02 Escritório\\00 Consultas\\02 Vuzaziza Zuzadududirura");
    outro.Caption = QStringLiteral("Departamentos Escritório");
    outro.Index = 0;
    outro.Modulo = vEscModuloGerenciadorEmpresas;
    DefAdic.Menus.push_back(outro);
}

void TvEscDCDepartamentoEscrit::DataModuleCreate()
{
    TnDMConsulta::DataModuleCreate();
    vEscConfigurarCamposDepartamento(*this);
}
