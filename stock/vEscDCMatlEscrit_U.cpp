/*
 * Sets up the materials list from the query and field definitions of TvEscDMMatlEscrit. The
 * constructor supplies query, order and menu, and DataModuleCreate() adds the shared fields and
 * then the description index.
 */
#include "vEscDCMatlEscrit_U.h"
#include "vEscDMMatlEscrit_U.h"
#include "vEscEstoqueComum_U.h"

TvEscDCMatlEscrit::TvEscDCMatlEscrit(QObject* parent) : TnDMConsulta(parent)
{
    cds().CommandText = QString::fromLatin1(TvEscDMMatlEscrit::kSelect);
    CadCons = QStringLiteral("TvEscDMMatlEscrit");
    DefAdic.Ordem = QStringLiteral("CodigoMatlEscrit");
    DefAdic.Menus.push_back(vEscMenuEstoque("01 Cadastros\\20 Almoxarifado\\00 Consultas", "Materiais Escritório", 80, false));
}

void TvEscDCMatlEscrit::DataModuleCreate()
{
    TnDMConsulta::DataModuleCreate();
    vEscCamposMatlEscrit(*this);
    AddIndice(QStringLiteral("_1"), QStringLiteral("DESCRMATLESCRIT"), QStringLiteral("Descrição"));
}
