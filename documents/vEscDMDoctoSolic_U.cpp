/*
 * Registers document requests in DOCTOSOLIC and adds a toolbar button for the web page of the
 * request's document type. DepoisConfigurar ties the button to AbrirPaginaInternet, which looks up
 * PAGINAINTERNET in TIPODOCTO by the record's type code, passes it through
 * vEscEnderecoPaginaInternet and opens the result.
 */
#include "vEscDMDoctoSolic_U.h"
#include "Wqconsts.h"
#include "nDialogs.h"
#include "nIForm.h"
#include "nSQL.h"
#include "vEscDocumentosComum.h"

TvEscDMDoctoSolic::TvEscDMDoctoSolic(QObject* parent) : TnDMClientDataSet(parent)
{
    setTabela(QStringLiteral("DOCTOSOLIC"));
    CadCons = QStringLiteral("TvEscDCDoctoSolic");
    Relatorios = {QStringLiteral("vEscRRDoctoEstabSolicPendente"), QStringLiteral("vEscRREstabDoctoSolicPendente")};
    DefAdic.Ordem = QStringLiteral("CodigoEmpresa, CodigoEstab, CodigoTipoDocto, DataSolicDocto");
    DefAdic.Menus = {{.Category = "02 Movimentos\\10 Documentos", .Caption = "Solicitações Documentos", .Index = 40,
                      .ShortCutStr = "Shift+Ctrl+F7", .ImageIndex = 171, .Separador = true}};
}

void TvEscDMDoctoSolic::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    vEscCamposDoctoSolic(*this);
}

void TvEscDMDoctoSolic::DepoisConfigurar(nIForm* form)
{
    TnDMClientDataSet::DepoisConfigurar(form);
    // Without a window there is no toolbar to extend; AbrirPaginaInternet is public and does not
    // depend on the button.
    if (!form)
        return;
    form->CriarToolButton({.caption = QStringLiteral("HomePage"), .hint = QStringLiteral("Abrir site com navegador padrão"),
                           .imageIndex = 125, .shortCut = QStringLiteral("F6"), .onClick = [this] { AbrirPaginaInternet(); }});
}

QString TvEscDMDoctoSolic::AbrirPaginaInternet()
{
    const TnField& tipo = cds().FieldByName(QStringLiteral("CODIGOTIPODOCTO"));
    if (!cds().Active() || tipo.isNull()) {
        nShowMessage(vEscSPaginaInternet);
        return {};
    }
    nDMConexao& con = conexao();
    const QString endereco = vEscEnderecoPaginaInternet(
        PegarValorCampo(con, QStringLiteral("TIPODOCTO"), QStringLiteral("PAGINAINTERNET"),
                        QStringLiteral("CODIGOTIPODOCTO = ") + ValorParaSQL(con, tipo.value(), nTipoCampo::Inteiro))
            .toString());
    // The type has no usable page: nothing is opened and, unlike the case without a type, no
    // message is shown here.
    if (endereco.isEmpty())
        return {};
    nAbrirEndereco(endereco);
    return endereco;
}
