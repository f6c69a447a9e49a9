#include "vEscDCItemNEEscrit_U.h"
#include "vEscDMItemNEEscrit_U.h"
#include "vEscEstoqueComum_U.h"

TvEscDCItemNEEscrit::TvEscDCItemNEEscrit(QObject* parent) : TnDMConsulta(parent)
{
    cds().CommandText = QStringLiteral(
        "Select t_t.CODIGOPESSOA,t_t.NUMERONE,t_t.SERIENE,t_t.CODIGOMATLESCRIT,t_t.CODIGOUNIDMED,t_t.VALORUNITMATL,"
        "t_t.QTDEMATL,t_t.TOTALMATL,t_t.QTDEMATLCONV,t_t.DATAHORALCTO from ITEMNEESCRIT t_t "
        "ORDER BY t_t.CodigoPessoa, t_t.NumeroNE, t_t.SerieNE, t_t.CodigoMatlEscrit");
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
    for (const char* c : {"CODIGOPESSOA", "NUMERONE", "SERIENE"})
        campo(QString::fromLatin1(c)).Visible = true;
    AddIndice(QStringLiteral("_1"), QStringLiteral("CODIGOMATLESCRIT"), QStringLiteral("Material"));
}
