/*
 * Sets up a browsing grid over the establishment configuration and names the registration class
 * that belongs to it. The select and the field setup both come from the registration's unit, so a
 * change made there reaches this grid too.
 */
#include "vEscDCCfgEstabZiv_U.h"
#include "vEscDMCfgEstabZiv_U.h"

TvEscDCCfgEstabZiv::TvEscDCCfgEstabZiv(QObject* parent) : TnDMConsulta(parent)
{
    cds().CommandText = vEscSelectCfgEstab();
    CadCons = QStringLiteral("TvEscDMCfgEstabZiv");
    TipoForm = ntfConGrid;
    DefAdic.Ordem = QStringLiteral("CodigoEmpresa, CodigoEstab");
    nMenuDef m;
    m.Category = QStringLiteral("10 Configurações\\00 Consultas");
    m.Caption = QStringLiteral("Usuário Responsável");
    m.Index = 20;
    m.CriarMenu = false;
    DefAdic.Menus.push_back(m);
}

void TvEscDCCfgEstabZiv::DataModuleCreate()
{
    TnDMConsulta::DataModuleCreate();
    vEscConfigurarCamposCfgEstab(*this);
    // Adds an index on company, establishment and user to the order set in the constructor.
    AddIndice(QStringLiteral("_1"), QStringLiteral("CodigoEmpresa;CodigoEstab;CodigoUsuario"),
              QStringLiteral("Empresa / Filial / Usuário"));
}
