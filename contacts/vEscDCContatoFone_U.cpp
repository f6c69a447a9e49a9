/*
 * Sets up the telephone list to run the SELECT of TvEscDMContatoFone, so that both modules read
 * the same columns in the same order.
 */
#include "vEscDCContatoFone_U.h"

#include "vEscContatoComum.h"
#include "vEscDMContatoFone_U.h"

TvEscDCContatoFone::TvEscDCContatoFone(QObject* parent) : TnDMConsulta(parent)
{
    cds().CommandText = QString::fromLatin1(TvEscDMContatoFone::kSelect);
    CadCons = QStringLiteral("TvEscDMContatoFone");
    DefAdic.Ordem = QStringLiteral("CodigoContato, DDD, Fone, Ramal");
    DefAdic.Menus = {{.Category = "01 Cadastros\\30 Contatos\\00 Consultas", .Caption = "Contatos Fone", .Index = 170}};
}

void TvEscDCContatoFone::DataModuleCreate()
{
    TnDMConsulta::DataModuleCreate();
    // The names match the columns of the shared SELECT.
    vEscCamposContato(*this, {"CODIGOCONTATO", "DDD", "FONE", "RAMAL", "OBSERVFONECONTATO"});
}
