#include "vEscDCNotaEntrEscrit_U.h"
#include "vEscDMNotaEntrEscrit_U.h"
#include "vEscEstoqueComum_U.h"

TvEscDCNotaEntrEscrit::TvEscDCNotaEntrEscrit(QObject* parent) : TnDMConsulta(parent)
{
    cds().CommandText = QStringLiteral(
        "Select t_t.CODIGOPESSOA,t_t.NUMERONE,t_t.SERIENE,t_t.DATAEMISSAONE,t_t.DATAENTRADANE,t_t.VALORNE "
        "from NOTAENTRESCRIT t_t ORDER BY t_t.CodigoPessoa, t_t.NumeroNE, t_t.SerieNE");
    CadCons = QStringLiteral("TvEscDMNotaEntrEscrit");
    DefAdic.Ordem = QStringLiteral("CodigoPessoa, NumeroNE, SerieNE");
    DefAdic.Menus.push_back(
        vEscMenuEstoque("02 Movimentos\\20 Almoxarifado\\00 Consultas", "Notas Entrada Escritório", 80, false));
}

QString TvEscDCNotaEntrEscrit::PegarVerificaSelecao() const
{
    return QStringLiteral("DataEntradaNe_MAIORIGUAL;DataEntradaNe_MENORIGUAL");
}

void TvEscDCNotaEntrEscrit::DataModuleCreate()
{
    TnDMConsulta::DataModuleCreate();
    vEscCamposNotaEntrEscrit(*this);
    AddIndice(QStringLiteral("_1"), QStringLiteral("DATAENTRADANE"), QStringLiteral("Data Entrada"));
    AddIndice(QStringLiteral("_2"), QStringLiteral("NUMERONE"), QStringLiteral("Número"));
}
