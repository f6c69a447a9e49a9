/*
 * Grid consultation of ATASOCIO, ordered by company, period and sequence and tied to its
 * registration through CadCons. The constructor fixes table, order, index and menu;
 * DataModuleCreate runs the base step first, then applies the field definitions shared with the
 * registration.
 */
#include "vEscDCAtaSocio_U.h"
#include "vEscContratoComum.h"

TvEscDCAtaSocio::TvEscDCAtaSocio(QObject* parent) : TnDMConsulta(parent)
{
    setTabela(QStringLiteral("ATASOCIO"), {"CODIGOEMPRESA", "DATAATASOCIO", "SEQATASOCIO", "DESCRATASOCIO"});
    CadCons = QStringLiteral("TvEscDMAtaSocio");
    TipoForm = ntfConGrid;
    DefAdic.Ordem = QStringLiteral("CODIGOEMPRESA, DATAATASOCIO, SEQATASOCIO");
    AddIndice(QStringLiteral("_1"), QStringLiteral("DATAATASOCIO;SEQATASOCIO;DESCRATASOCIO"), QStringLiteral("Data Ata Socio"));
    DefAdic.Menus = {{.Category = "01 Cadastros\\25 Custos e Produtividade\\00 Consultas", .Caption = "Atas Reuniões dos Sócios",
                      .Index = 70, .CriarMenu = false}};
}

void TvEscDCAtaSocio::DataModuleCreate()
{
    TnDMConsulta::DataModuleCreate();
    vEscCamposAtaSocio(*this);
}
