/*
 * Configures the grid consultation of the printed reports, with its own query, and takes its
 * fields from the helper shared with the registration module.
 */
#include "vEscDCImpressaoRelat_U.h"
#include "vEscDMImpressaoRelat_U.h"

TvEscDCImpressaoRelat::TvEscDCImpressaoRelat(QObject* parent) : TnDMConsulta(parent)
{
    // The ORDER BY lists the same columns as DefAdic.Ordem below; change both together.
    cds().CommandText = QStringLiteral(
        "Select t_t.DATAIMPRESSAO,t_t.CODIGOEMPRESA,t_t.CODIGOUSUARIO,t_t.NOMERELAT,t_t.CODIGOTIPOFORM,t_t.DESCRRELAT,"
        "t_t.CODIGOATIVIDADE,t_t.QTDEPAGINA,t_t.NUMEROVEZIMPRESSO from IMPRESSAORELAT t_t ORDER BY t_t.DATAIMPRESSAO,"
        "t_t.CODIGOEMPRESA,t_t.CODIGOUSUARIO,t_t.NOMERELAT,t_t.CODIGOTIPOFORM");
    CadCons = QStringLiteral("TvEscDMImpressaoRelat");
    TipoForm = ntfConGrid;
    DefAdic.Ordem = QStringLiteral("DataImpressao, CodigoEmpresa, CodigoUsuario, NomeRelat, CodigoTipoForm");
    nMenuDef m;
    m.Category = QStringLiteral("02 Movimentos\\25 Custos e Produtividade\\00 Consultas");
    m.Caption = QStringLiteral("Impressões Relatórios");
    m.Index = 90;
    m.CriarMenu = false;
    DefAdic.Menus.push_back(m);
}

void TvEscDCImpressaoRelat::DataModuleCreate()
{
    TnDMConsulta::DataModuleCreate();
    vEscConfigurarCamposImpressaoRelat(*this);
}

void TvEscDCImpressaoRelat::nClientDataSetBeforeOpen()
{
    // Runs before the base handler, so the form type field is already prepared when the base goes
    // on with the opening.
    vEscTipoFormDoDicionario(*this);
    TnDMConsulta::nClientDataSetBeforeOpen();
}
