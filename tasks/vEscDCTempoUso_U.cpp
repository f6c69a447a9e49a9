/*
 * Reads TEMPOUSO as a consultation shown in a grid, with TvEscDMTempoUso as its paired
 * registration. The constructor sets query, order and menu data, and DataModuleCreate then adjusts
 * the fields.
 */
#include "vEscDCTempoUso_U.h"
#include "vEscDMTempoUso_U.h"

TvEscDCTempoUso::TvEscDCTempoUso(QObject* parent) : TnDMConsulta(parent)
{
    cds().CommandText = QStringLiteral(
        "Select t_t.DATAUSO,t_t.CODIGOEMPRESA,t_t.CODIGOUSUARIO,t_t.CODIGOATIVIDADE,t_t.ORIGEMDADO,t_t.TEMPOUSO "
        "from TEMPOUSO t_t ORDER BY t_t.DATAUSO,t_t.CODIGOUSUARIO,t_t.CODIGOEMPRESA,t_t.CODIGOATIVIDADE,t_t.ORIGEMDADO");
    CadCons = QStringLiteral("TvEscDMTempoUso");
    TipoForm = ntfConGrid;
    DefAdic.Ordem = QStringLiteral("DATAUSO, CODIGOUSUARIO, CODIGOEMPRESA, CODIGOATIVIDADE, ORIGEMDADO");
    nMenuDef m;
    m.Category = QStringLiteral("02 Movimentos\\25 Custos e Produtividade\\00 Consultas");
    m.Caption = QStringLiteral("Tempo Uso");
    m.Index = 130;
    m.CriarMenu = false;
    DefAdic.Menus.push_back(m);
}

void TvEscDCTempoUso::DataModuleCreate()
{
    TnDMConsulta::DataModuleCreate();
    vEscConfigurarCamposTempoUso(*this);
    // Runs after the shared field setup, so this minimum is the one that stands: code 0 is
    // accepted, -1 falls below it.
    for (const char* nome : {"CODIGOEMPRESA", "CODIGOATIVIDADE", "CODIGOUSUARIO"})
        campo(QLatin1String(nome)).MinValue = 0;
}
