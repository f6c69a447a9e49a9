#include "vEscDCMatlEscrit_U.h"
#include "vEscDMMatlEscrit_U.h"
#include "vEscEstoqueComum_U.h"

TvEscDCMatlEscrit::TvEscDCMatlEscrit(QObject* parent) : TnDMConsulta(parent)
{
    cds().CommandText = QStringLiteral(
        "Select t_t.CODIGOMATLESCRIT,t_t.DESCRMATLESCRIT,t_t.CODIGOUNIDMED,t_t.ESTOQUEMINIMO,t_t.ESTOQUEMAXIMO,"
        "t_t.CODIGOSERVICOESCRIT from MATLESCRIT t_t ORDER BY t_t.CodigoMatlEscrit");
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
