/*
 * Sets up the query, menu entry and fields of the module-usage consultation. The constructor
 * supplies the SQL and the name of the paired registration; field settings come from the function
 * shared with that registration.
 */
#include "vEscDCControleModulo_U.h"
#include "vEscDMControleModulo_U.h"

TvEscDCControleModulo::TvEscDCControleModulo(QObject* parent) : TnDMConsulta(parent)
{
    cds().CommandText = QStringLiteral(
        "Select t_t.COMPETCONTROLE,t_t.CODIGOEMPRESA,t_t.CODIGOMODULO,t_t.QTDADEDIGIT,t_t.QTDADEIMPORT,t_t.QTDADEAUTOM "
        "from CONTROLEMODULO t_t ORDER BY t_t.COMPETCONTROLE, t_t.CODIGOEMPRESA, t_t.CODIGOMODULO");
    CadCons = QStringLiteral("TvEscDMControleModulo");
    DefAdic.Pacote = QStringLiteral("vEscCad");
    nMenuDef m;
    m.Category = QStringLiteral("02 Movimentos\\25 Custos e Produtividade\\00 Consultas");
    m.Caption = QStringLiteral("Apontamentos Módulos");
    m.Index = 120;
    m.CriarMenu = false;
    DefAdic.Menus.push_back(m);
}

void TvEscDCControleModulo::DataModuleCreate()
{
    // The base class runs first, before the shared function looks up the fields by name.
    TnDMConsulta::DataModuleCreate();
    vEscConfigurarCamposControleModulo(*this);
}
