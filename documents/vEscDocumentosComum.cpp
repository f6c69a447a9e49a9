/*
 * Declares the fields of the four document tables once, so that a registration and its
 * consultation can share captions, limits and lookups. Each public function adds one table's
 * fields to the data set it receives; two local helpers supply the company and branch pair and the
 * type restricted to the branch. The links follow the data: a type is linked to a branch, a
 * request needs that link, and an issued document points to a request. The last function prepares
 * a type's web page for opening.
 */
#include "vEscDocumentosComum.h"
#include "TnDMClientDataSet.h"

namespace {
// Company and branch of a document row: the suite's records.
void camposEstab(TnDMClientDataSet& dm)
{
    // A branch is identified together with its company, so its link needs both columns while the
    // company's needs one.
    dm.campo("CODIGOEMPRESA", {.Dicionario = "CODIGOEMPRESA", .LinkKeyFields = "CODIGOEMPRESA"});
    dm.campo("CODIGOESTAB", {.Dicionario = "CODIGOESTAB", .LinkKeyFields = "CODIGOEMPRESA;CODIGOESTAB"});
}

// The type of a request or an issued document is one the branch must hold.
void tipoDaFilial(TnDMClientDataSet& dm)
{
    // The link goes to DOCTOESTAB with the full three-column key, so a type registered in general
    // but not linked to this branch does not match.
    dm.campo("CODIGOTIPODOCTO", {.DisplayLabel = "Tipo Documento", .Hint = "Informe o tipo do documento",
                                 .TipoControle = ntcLink, .Tamanho = 4, .LinkKeyFields = "CODIGOEMPRESA;CODIGOESTAB;CODIGOTIPODOCTO",
                                 .Consulta = "TvEscDCDoctoEstab", .LinkTabela = "DOCTOESTAB"});
}
} // namespace

void vEscCamposTipoDocto(TnDMClientDataSet& dm)
{
    // Codes start at 1, while the day counts below also accept 0.
    dm.campo("CODIGOTIPODOCTO", {.Dicionario = "CODIGOTIPODOCTO", .Tamanho = 4, .MinValue = 1, .MaxValue = 9999,
                                 .ConstraintErrorMessage = "Código do tipo de documento inválido!"});
    dm.campo("DESCRTIPODOCTO", {.DisplayLabel = "Descrição", .Hint = "Informe a descrição"});
    dm.campo("DIASEMISSAODOCTO", {.DisplayLabel = "Dias Emissão",
                                  .Hint = "Informe os dias necessários para a emissão do documento", .MinValue = 0,
                                  .MaxValue = 9999});
    dm.campo("DIASVALIDADE", {.DisplayLabel = "Dias Validade", .Hint = "Informe o  número de dias de validade",
                              .MinValue = 0, .MaxValue = 99999});
    dm.campo("PAGINAINTERNET", {.Dicionario = "PAGINAINTERESTAB"});
}

void vEscCamposDoctoEstab(TnDMClientDataSet& dm)
{
    camposEstab(dm);
    // Here the type is looked up by its code alone, because this table is the one that creates the
    // link to the branch; tipoDaFilial would require the link to exist already.
    dm.campo("CODIGOTIPODOCTO", {.Dicionario = "CODIGOTIPODOCTO", .LinkKeyFields = "CODIGOTIPODOCTO"});
}

void vEscCamposDoctoSolic(TnDMClientDataSet& dm)
{
    camposEstab(dm);
    tipoDaFilial(dm);
    dm.campo("DATASOLICDOCTO", {.DisplayLabel = "Data Solicitação", .Hint = "Informe a data de solicitação",
                                .TipoControle = ntcData});
    // Each entry is label=value: the user sees "Não" or "Sim" and the column holds 0 or 1. A new
    // record starts as 1, already requested.
    dm.campo("SOLICITADO", {.DisplayLabel = " Solicitado", .Hint = "Informe se o documento já foi solicitado",
                            .TipoControle = ntcComboBox, .NomesValores = QStringList{"Não=0", "Sim=1"},
                            .Alinhamento = "center", .DefaultExpression = QStringLiteral("1")});
    dm.campo("OBSERVSOLIC", {.DisplayLabel = "Observação", .Hint = "Obeservação"});
}

void vEscCamposDoctoEmit(TnDMClientDataSet& dm)
{
    camposEstab(dm);
    tipoDaFilial(dm);
    dm.campo("DATAEMISSAODOCTO", {.DisplayLabel = "Data Emissão", .Hint = "Informe a data de emissão do documento",
                                  .TipoControle = ntcData});
    // A request is found by company, branch, type and date together, so the date chosen here must
    // belong to a request with the same first three values.
    dm.campo("DATASOLICDOCTO", {.DisplayLabel = "Data Solicitação", .Hint = "Informe a data da solicitação atendida",
                                .TipoControle = ntcLink,
                                .LinkKeyFields = "CODIGOEMPRESA;CODIGOESTAB;CODIGOTIPODOCTO;DATASOLICDOCTO",
                                .Consulta = "TvEscDCDoctoSolic", .LinkTabela = "DOCTOSOLIC"});
    dm.campo("DATAVCTODOCTO", {.DisplayLabel = "Data Vencimento", .Hint = "Informe a data de vencimento",
                               .TipoControle = ntcData});
    dm.campo("NUMERODOCTO", {.DisplayLabel = "Protocolo", .Hint = "Informe o número do protocolo"});
}

QString vEscEnderecoPaginaInternet(const QString& pagina)
{
    const QString p = pagina.trimmed();
    // The test looks for "://" anywhere in the trimmed text; a page made of blanks only comes back
    // empty.
    if (p.isEmpty() || p.contains(QLatin1String("://")))
        return p;
    return QStringLiteral("http://") + p;
}
