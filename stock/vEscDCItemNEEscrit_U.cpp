/*
 * Builds the item consultation on the SELECT and field setup of TvEscDMItemNEEscrit, so a column
 * changed there changes here too. The constructor sets query, order and menu; DataModuleCreate()
 * then adjusts the fields.
 */
#include "vEscDCItemNEEscrit_U.h"
#include "vEscDMItemNEEscrit_U.h"
#include "vEscEstoqueComum_U.h"

TvEscDCItemNEEscrit::TvEscDCItemNEEscrit(QObject* parent) : TnDMConsulta(parent)
{
    cds().CommandText = QString::fromLatin1(TvEscDMItemNEEscrit::kSelect);
    CadCons = QStringLiteral("TvEscDMItemNEEscrit");
    DefAdic.Ordem = QStringLiteral("CodigoPessoa, NumeroNE, SerieNE, CodigoMatlEscrit");
    TipoForm = ntfConGrid;
    DefAdic.Menus.push_back(
        vEscMenuEstoque("02 Movimentos\\20 Almoxarifado\\00 Consultas", "Item Nota Entrada Escritório", 80, false));
}

void TvEscDCItemNEEscrit::DataModuleCreate()
{
    TnDMConsulta::DataModuleCreate();
    vEscCamposItemNEEscrit(*this);
    // The shared setup hides the note's key; here it tells rows of different notes apart.
    for (const char* c : {"CODIGOPESSOA", "NUMERONE", "SERIENE"})
        campo(QString::fromLatin1(c)).Visible = true;
    AddIndice(QStringLiteral("_1"), QStringLiteral("CODIGOMATLESCRIT"), QStringLiteral("Material"));
}
