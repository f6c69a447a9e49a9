/*
 * Loads the conversation list and applies the field definitions it shares with the registration.
 */
#include "vEscDCContatoHistorico_U.h"
#include "vEscDMContatoHistorico_U.h"

TvEscDCContatoHistorico::TvEscDCContatoHistorico(QObject* parent) : TnDMConsulta(parent)
{
    // Just the five columns that vEscCamposContatoHistorico defines; duration is left out along
    // with the detail, and the registration defines those two fields itself.
    cds().CommandText = QStringLiteral(
        "Select t_t.CODIGOCONTATO,t_t.DATAHORACONTATO,t_t.CODIGOFORMACONTATO,t_t.CODIGOTIPOCONTATO,t_t.CODIGOUSUARIO "
        "from CONTATOHISTORICO t_t ORDER BY t_t.CodigoContato, t_t.DataHoraContato");
    CadCons = QStringLiteral("TvEscDMContatoHistorico");
    DefAdic.Ordem = QStringLiteral("CodigoContato, DataHoraContato");
    DefAdic.Menus = {{.Category = "02 Movimentos\\25 Contatos\\00 Consultas", .Caption = "Históricos Contatos", .Index = 140}};
}

void TvEscDCContatoHistorico::DataModuleCreate()
{
    TnDMConsulta::DataModuleCreate();
    vEscCamposContatoHistorico(*this);
}
