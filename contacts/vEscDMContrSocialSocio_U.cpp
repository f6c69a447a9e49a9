/*
 * Registers the partners' entries of social contracts and narrows the contract lookup to the
 * company already set in the entry.
 */
#include "vEscDMContrSocialSocio_U.h"
#include "vEscContratoComum.h"

TvEscDMContrSocialSocio::TvEscDMContrSocialSocio(QObject* parent) : TnDMClientDataSet(parent)
{
    setTabela(QStringLiteral("CONTRSOCIALSOCIO"));
    CadCons = QStringLiteral("TvEscDCContrSocialSocio");
    Relatorios = {QStringLiteral("vEscRRContrSocialSocio")};
    DefAdic.Ordem = QStringLiteral("CodigoEmpresa, DataContrato, CodigoSocio");
    DefAdic.Menus = {{.Category = "02 Movimentos\\15 Contratos Sociais", .Caption = "Contratos Sociais x Sócios", .Index = 20}};
}

void TvEscDMContrSocialSocio::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    vEscCamposContrSocialSocio(*this);
}

// Gives a bare condition without "where": company 12 yields " CODIGOEMPRESA = 12". Another field,
// a closed dataset or a null company yields an empty text, so this method then restricts nothing.
QString TvEscDMContrSocialSocio::FiltroConsultaLink(const TnField& field) const
{
    // The contracts of the entry's company, once it has one.
    if (field.FieldName().compare(QLatin1String("DATACONTRATO"), Qt::CaseInsensitive) != 0 || !Active())
        return {};
    const TnField& empresa = cds().FieldByName(QStringLiteral("CODIGOEMPRESA"));
    if (empresa.isNull())
        return {};
    return QStringLiteral(" CODIGOEMPRESA = ") + QString::number(empresa.asInteger());
}
