/*
 * Maintains one responsible user per company and establishment, and supplies the select and the
 * field setup that its consultation reuses. The constructor sets query, report, order and menu
 * data; DataModuleCreate lets the base class work first and then applies the shared field setup.
 */
#include "vEscDMCfgEstabZiv_U.h"
#include "vEscCustoComum.h"

QString vEscSelectCfgEstab()
{
    return QStringLiteral("Select t_t.CODIGOEMPRESA,t_t.CODIGOESTAB,t_t.CODIGOUSUARIO from CFGESTABORG t_t "
                          "ORDER BY t_t.CodigoEmpresa,t_t.CodigoEstab");
}

TvEscDMCfgEstabZiv::TvEscDMCfgEstabZiv(QObject* parent) : TnDMClientDataSet(parent)
{
    cds().CommandText = vEscSelectCfgEstab();
    CadCons = QStringLiteral("TvEscDCCfgEstabZiv");
    Relatorios = QStringList{QStringLiteral("vEscRRUsuarioResponsavel")};
    DefAdic.Ordem = QStringLiteral("CodigoEmpresa, CodigoEstab");
    nMenuDef m;
    m.Category = QStringLiteral("10 Configurações");
    m.Caption = QStringLiteral("Usuário Responsável");
    m.Index = 2;
    DefAdic.Menus.push_back(m);
}

void vEscConfigurarCamposCfgEstab(TnDMClientDataSet& dm)
{
    vEscCampoVinculado(dm, QStringLiteral("CODIGOEMPRESA"), true);

    // An establishment code identifies a record only together with its company, so the link uses
    // both columns. That is why vEscCampoVinculado, which links a field by its own name alone, is
    // not used here.
    TnField& estab = dm.campo(QStringLiteral("CODIGOESTAB"));
    estab.Required = true;
    estab.Definicao.Dicionario = QStringLiteral("CODIGOESTAB");
    estab.Definicao.LinkKeyFields = QStringLiteral("CODIGOEMPRESA;CODIGOESTAB");

    // Required is not set for the user, unlike for the two key fields.
    TnField& usuario = dm.campo(QStringLiteral("CODIGOUSUARIO"));
    usuario.DisplayLabel = QStringLiteral("Usuário Responsável");
    usuario.Definicao.Dicionario = QStringLiteral("CODIGOUSUARIO");
    usuario.Definicao.LinkKeyFields = QStringLiteral("CODIGOUSUARIO");
}

void TvEscDMCfgEstabZiv::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    vEscConfigurarCamposCfgEstab(*this);
}
