/*
 * Sets up the fields of contract types, social contracts, their partners, contract templates and
 * partners' minutes, one function per table, so that a registration and its consultation can call
 * the same one and stay alike. Two local helpers hold what recurs: the company link and the
 * decimal amounts with a lower bound. The functions keep no state and work only on the module
 * passed in. The last function is separate: it settles the state in which a registration window
 * opens.
 */
#include "vEscContratoComum.h"
#include "TnDMClientDataSet.h"

namespace {
// The company code links by its own single key. An empty alignment is what callers get unless they
// pass one, as the minutes do with "left".
void empresa(TnDMClientDataSet& dm, const QString& alinhamento = {})
{
    dm.campo("CODIGOEMPRESA", {.Dicionario = "CODIGOEMPRESA", .Alinhamento = alinhamento, .Tamanho = 4,
                               .LinkKeyFields = "CODIGOEMPRESA"});
}

// The lower bound is set after the definition is applied, so it replaces any MinValue given in
// `def`. It is stored as an nDecimal inside the QVariant, not as a plain integer like the code
// fields' limits.
void valor(TnDMClientDataSet& dm, const char* nome, const nCampoDef& def)
{
    TnField& f = dm.campo(QString::fromLatin1(nome), def);
    f.MinValue = QVariant::fromValue(nDecimal());
}
} // namespace

void vEscCamposTipoContrSocial(TnDMClientDataSet& dm)
{
    dm.campo("CODIGOTIPOCONTR", {.Dicionario = "CODIGOTIPOCONTR", .Tamanho = 4, .MinValue = 1, .MaxValue = 9999});
    dm.campo("DESCRTIPOCONTR", {.DisplayLabel = "Descrição", .Hint = "Informe a descrição do tipo contrato social"});
    // Each entry is label=value: picking "Alteração" stores 2. Changing a number here would change
    // the meaning of rows already saved.
    dm.campo("TIPOCONTR", {.DisplayLabel = "Tipo Contrato", .Hint = "Informe o tipo do contrato", .TipoControle = ntcComboBox,
                           .NomesValores = QStringList{"Contrato=1", "Alteração=2", "Distrato=3"}, .Tamanho = 1});
}

void vEscCamposContratoSocial(TnDMClientDataSet& dm)
{
    empresa(dm);
    dm.campo("DATACONTRATO", {.DisplayLabel = "Data", .Hint = "Informe a data do contrato", .TipoControle = ntcData});
    dm.campo("CODIGOTIPOCONTR", {.Dicionario = "CODIGOTIPOCONTR", .Tamanho = 4, .LinkKeyFields = "CODIGOTIPOCONTR"});
    // Tamanho counts the digits on both sides of the decimal point: 12 whole plus 2 decimal gives
    // 14.
    valor(dm, "VALORNOMINALCOTAS", {.Dicionario = "VALORNOMINALCOTAS", .Tamanho = 14, .Inteiros = 12, .Decimais = 2,
                                    .DisplayFormat = "#,##0.00"});
    valor(dm, "VALORCAPITAL", {.DisplayLabel = "Valor Capital", .Hint = "Informe o valor do capital", .Tamanho = 14,
                               .Inteiros = 12, .Decimais = 2, .DisplayFormat = "#,##0.00"});
    dm.campo("OBJETIVOSOCIAL", {.DisplayLabel = "Objetivo Social", .Hint = "Informe o objetivo social"});
    dm.campo("OBSERV", {.DisplayLabel = "Observação", .Hint = "Obeservação"});
    dm.campo("TIPOREGIST", {.DisplayLabel = "Tipo Registro", .Hint = "Informe o tipo do registro", .TipoControle = ntcComboBox,
                            .NomesValores = QStringList{"Junta Comercial=1", "Cartório=2", "OAB=3"}, .Tamanho = 1});
    dm.campo("NUMEROREGIST", {.DisplayLabel = "Número Registro", .Hint = "Informe o número do registro"});
    dm.campo("DATAREGIST", {.DisplayLabel = "Data Registro", .Hint = "Informe a data do registro", .TipoControle = ntcData});
    dm.campo("OBSERVREGIST", {.DisplayLabel = "Observação Registro", .Hint = "Observação do registro"});
}

void vEscCamposContrSocialSocio(TnDMClientDataSet& dm)
{
    empresa(dm);
    // A contract is identified by company and date together, so the link carries both fields; the
    // date alone could match contracts of several companies. CODIGOEMPRESA must therefore be
    // present in the same module.
    dm.campo("DATACONTRATO", {.DisplayLabel = "Data Contrato", .Hint = "Informe a data do contrato", .TipoControle = ntcLink,
                              .LinkKeyFields = "CODIGOEMPRESA;DATACONTRATO", .Consulta = "TvEscDCContratoSocial",
                              .LinkTabela = "CONTRATOSOCIAL"});
    // Partner codes are looked up within the company, hence the two-part link key.
    dm.campo("CODIGOSOCIO", {.Dicionario = "CODIGOSOCIO", .Tamanho = 4, .LinkKeyFields = "CODIGOEMPRESA;CODIGOSOCIO"});
    dm.campo("TIPOOPERSOCIO", {.DisplayLabel = "Tipo Operação Sócio", .Hint = "Informe o tipo de operação do sócio",
                               .TipoControle = ntcComboBox,
                               .NomesValores = QStringList{"Inclusão=1", "Alteração=2", "Exclusão=3"}, .Tamanho = 4});
    valor(dm, "PERCENTCOTAS", {.DisplayLabel = "Percentual Quotas", .Hint = "Informe o percentual de quotas", .Tamanho = 7,
                               .Inteiros = 5, .Decimais = 2, .DisplayFormat = "#,##0.00"});
    valor(dm, "QUANTCOTAS", {.DisplayLabel = "Quantidade Quotas", .Hint = "Informe a quantidade de quotas", .Tamanho = 11,
                             .Inteiros = 6, .Decimais = 3, .DisplayFormat = "#,##0.000"});
}

void vEscCamposModeloContrato(TnDMClientDataSet& dm)
{
    dm.campo("CODIGOMODCONTR", {.Dicionario = "CODIGOMODCONTR", .Tamanho = 4, .MinValue = 1, .MaxValue = 9999});
    dm.campo("DESCRMODCONTR", {.DisplayLabel = "Descrição", .Hint = "Informe a descrição do modelo do contrato"});
}

void vEscCamposAtaSocio(TnDMClientDataSet& dm)
{
    empresa(dm, QStringLiteral("left"));
    // The period is edited and typed as month and year, not as a full date; SEQATASOCIO tells
    // apart minutes of the same company and month.
    dm.campo("DATAATASOCIO", {.DisplayLabel = "Período", .Hint = "Informe o período para impressão da ata",
                              .Dicionario = "DICDATAMESANO", .TipoControle = ntcMesAno, .TipoData = nTipoData::MesAno});
    dm.campo("SEQATASOCIO", {.Hint = "Informe o número da sequência para impressão da ata", .Dicionario = "SEQSMALLINT",
                             .Tamanho = 4, .MinValue = 1, .MaxValue = 9999});
    dm.campo("DESCRATASOCIO", {.DisplayLabel = "Descrição", .Hint = "Informe uma descrição para identificar a ata"});
}

// Without a form, or with the dataset closed, nothing is touched, so a module used without a
// window keeps its pending record.
void vEscAbrirNavegando(TnDMClientDataSet& dm, nIForm* form)
{
    if (!form || !dm.Active())
        return;
    // Only a pending insert or edit is cancelled; a dataset already browsing stays on its current
    // row.
    const nDataSetState st = dm.cds().State();
    if (st == nDataSetState::Insert || st == nDataSetState::Edit)
        dm.cds().Cancel();
}
