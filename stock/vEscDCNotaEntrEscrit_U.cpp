/*
 * Lists entry notes with the query and fields of TvEscDMNotaEntrEscrit, and names the period
 * filters that belong to the selection. Fields are set up in DataModuleCreate(), after the base
 * class has run.
 */
#include "vEscDCNotaEntrEscrit_U.h"
#include "vEscDMNotaEntrEscrit_U.h"
#include "vEscEstoqueComum_U.h"

TvEscDCNotaEntrEscrit::TvEscDCNotaEntrEscrit(QObject* parent) : TnDMConsulta(parent)
{
    cds().CommandText = QString::fromLatin1(TvEscDMNotaEntrEscrit::kSelect);
    CadCons = QStringLiteral("TvEscDMNotaEntrEscrit");
    DefAdic.Ordem = QStringLiteral("CodigoPessoa, NumeroNE, SerieNE");
    DefAdic.Menus.push_back(
        vEscMenuEstoque("02 Movimentos\\20 Almoxarifado\\00 Consultas", "Notas Entrada Escritório", 80, false));
}

QString TvEscDCNotaEntrEscrit::PegarVerificaSelecao() const
{
    // Both ends of the period refer to the entry date, not to the issue date.
    return QStringLiteral("DataEntradaNe_MAIORIGUAL;DataEntradaNe_MENORIGUAL");
}

void TvEscDCNotaEntrEscrit::DataModuleCreate()
{
    TnDMConsulta::DataModuleCreate();
    vEscCamposNotaEntrEscrit(*this);
    AddIndice(QStringLiteral("_1"), QStringLiteral("DATAENTRADANE"), QStringLiteral("Data Entrada"));
    AddIndice(QStringLiteral("_2"), QStringLiteral("NUMERONE"), QStringLiteral("Número"));
}
