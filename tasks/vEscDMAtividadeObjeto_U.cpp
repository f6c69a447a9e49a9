#include "vEscDMAtividadeObjeto_U.h"

TvEscDMAtividadeObjeto::TvEscDMAtividadeObjeto(QObject* parent) : TnDMClientDataSet(parent)
{
    cds().CommandText = QStringLiteral(
        "Select t_t.CODIGOMODULO,t_t.CODIGOOBJETO,t_t.CODIGOATIVIDADE from ATIVIDADEOBJETO t_t "
        "ORDER BY t_t.CODIGOMODULO,t_t.CODIGOOBJETO");
    DefAdic.Ordem = QStringLiteral("CODIGOMODULO, CODIGOOBJETO");
    // No menu item, no user right: reached only by the print and time control.
    nMenuDef m;
    m.Caption = QStringLiteral("Atividade Objeto");
    m.CriarMenu = false;
    m.ControlaDireito = false;
    DefAdic.Menus.push_back(m);
}

void TvEscDMAtividadeObjeto::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    campo(QStringLiteral("CODIGOOBJETO")).Required = true;
    TnField& modulo = campo(QStringLiteral("CODIGOMODULO"));
    modulo.Required = true;
    modulo.Definicao.Dicionario = QStringLiteral("CODIGOMODULO");
    campo(QStringLiteral("CODIGOATIVIDADE")).Definicao.Dicionario = QStringLiteral("CODIGOATIVIDADE");
}
