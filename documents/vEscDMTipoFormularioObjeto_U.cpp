#include "vEscDMTipoFormularioObjeto_U.h"

TvEscDMTipoFormularioObjeto::TvEscDMTipoFormularioObjeto(QObject* parent) : TnDMClientDataSet(parent)
{
    cds().CommandText = QStringLiteral(
        "Select t_t.CODIGOMODULO,t_t.CODIGOOBJETO,t_t.CODIGOTIPOFORM from TIPOFORMULARIOOBJETO t_t "
        "ORDER BY t_t.CODIGOMODULO,t_t.CODIGOOBJETO");
    DefAdic.Ordem = QStringLiteral("CODIGOMODULO, CODIGOOBJETO");
    // No menu item, no user right: reached only by the print and time control.
    nMenuDef m;
    m.Caption = QStringLiteral("Tipo Formulario Objeto");
    m.CriarMenu = false;
    m.ControlaDireito = false;
    DefAdic.Menus.push_back(m);
}

void TvEscDMTipoFormularioObjeto::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    campo(QStringLiteral("CODIGOOBJETO")).Required = true;
    TnField& modulo = campo(QStringLiteral("CODIGOMODULO"));
    modulo.Required = true;
    modulo.Definicao.Dicionario = QStringLiteral("CODIGOMODULO");
    campo(QStringLiteral("CODIGOTIPOFORM")).Definicao.Dicionario = QStringLiteral("CODIGOTIPOFORM");
}
