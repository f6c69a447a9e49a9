/*
 * Binds the contact type list to its table, with field definitions shared with the registration.
 */
#include "vEscDCContatoTipo_U.h"

#include "vEscDMContatoTipo_U.h"

TvEscDCContatoTipo::TvEscDCContatoTipo(QObject* parent) : TnDMConsulta(parent)
{
    setTabela(QStringLiteral("CONTATOTIPO"), {"CODIGOTIPOCONTATO", "DESCRTIPOCONTATO", "GERARAPONTCUSTO"});
    CadCons = QStringLiteral("TvEscDMContatoTipo");
    DefAdic.Menus = {{.Category = "01 Cadastros\\30 Contatos\\00 Consultas", .Caption = "Tipos Contatos", .Index = 170}};
}

void TvEscDCContatoTipo::DataModuleCreate()
{
    TnDMConsulta::DataModuleCreate();
    vEscCamposContatoTipo(*this);
    // Adds the description index without selecting it, whereas the contact form list also makes
    // its own active.
    AddIndice(QStringLiteral("_1"), QStringLiteral("DESCRTIPOCONTATO"), QStringLiteral("Descrição"));
}
