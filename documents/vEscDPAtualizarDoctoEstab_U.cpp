/*
 * Asks for companies, branches and document types, turns each choice into an SQL condition and
 * hands the branches and types found to vEscVincularDoctoEstab, which returns the number of links
 * made. DataModuleCreate declares the three parameters and Executar reads them back. The result
 * goes to the message list that DepoisConfigurar adds to the window, and gerados returns the count
 * after the run.
 */
#include "vEscDPAtualizarDoctoEstab_U.h"
#include "nAcaoDef.h"
#include "nSQL.h"
#include "vEscVinculoDoctoEstab.h"

TvEscDPAtualizarDoctoEstab::TvEscDPAtualizarDoctoEstab(QObject* parent) : TnDMPowerParam(parent)
{
    setCaption(QStringLiteral("Gerar Documentos por Filial"));
}

void TvEscDPAtualizarDoctoEstab::GerarPrincAction(TnActionList& actions, const nModulos& modulos)
{
    nAddAcao(actions, modulos, *this, {"01 Cadastros\\10 Documentos", "Gerar Documentos por Filial", 30});
}

void TvEscDPAtualizarDoctoEstab::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    SetMsgExibir(true);
    TnpqPowerParam& p = npqPowerParam();
    // Executar looks the parameters up by these names, so both places change together. All three
    // are required because each condition follows a "where" directly or through another one, and
    // an empty one would break the statement.
    p.AddParam("pCodigoEmpresa", nParType::List, QStringLiteral("Empresa"))
        .setDicionario("CODIGOEMPRESA")
        .setConsultMultSelect(true)
        .setRequerid(true);
    p.AddParam("pCodigoEstab1", nParType::List, QStringLiteral("Matriz / Filial"))
        .setCtrlType(nCtrlType::Consult)
        .setDicionario("CODIGOESTAB")
        .setConsultFields("CodigoEstab")
        .setConsultMultSelect(true)
        .setRequerid(true)
        .setHint(QStringLiteral("Informe o código da matriz ou filial"));
    p.AddParam("pCodigoTipoDocto", nParType::List, QStringLiteral("Tipo Documento"))
        .setDicionario("CODIGOTIPODOCTO")
        .setConsultMultSelect(true)
        .setRequerid(true);
}

void TvEscDPAtualizarDoctoEstab::DepoisConfigurar(nIForm* form)
{
    TnDMPowerParam::DepoisConfigurar(form);
    CriarListaMensagem(form, QStringLiteral("Mensagem"));
}

void TvEscDPAtualizarDoctoEstab::Executar()
{
    TnDMPowerParam::Executar();
    nDMConexao& con = conexao();
    // The fourth argument is true only for the branch condition, which is joined straight after
    // the company condition in the same "where". The prefixes E and T must match the table aliases
    // of the two queries below.
    const QString condEmpresa = FilterInterval(con, QStringLiteral("E.CODIGOEMPRESA"), Param("pCodigoEmpresa"), false,
                                               nTipoCampo::Inteiro, QStringLiteral("pCodigoEmpresa"));
    const QString condEstab = FilterInterval(con, QStringLiteral("E.CODIGOESTAB"), Param("pCodigoEstab1"), true,
                                             nTipoCampo::Inteiro, QStringLiteral("pCodigoEstab1"));
    const QString condTipo = FilterInterval(con, QStringLiteral("T.CODIGOTIPODOCTO"), Param("pCodigoTipoDocto"), false,
                                            nTipoCampo::Inteiro, QStringLiteral("pCodigoTipoDocto"));
    const std::vector<int> tipos =
        vEscLerCodigos(*this, QStringLiteral(" select T.CODIGOTIPODOCTO from TIPODOCTO T where ") + condTipo +
                                  QStringLiteral(" order by T.CODIGOTIPODOCTO"));
    // Branch codes are matched in every chosen company: companies 1 and 2 with branch 1 give 1/1
    // and 2/1 where both exist. The join leaves out branches whose company has no row in EMPRESA.
    const auto estabs = vEscLerEstabs(*this, QStringLiteral(" select E.CODIGOEMPRESA , E.CODIGOESTAB from ESTAB E join "
                                                            "EMPRESA M on(M.CODIGOEMPRESA = E.CODIGOEMPRESA)where ") +
                                                 condEmpresa + condEstab +
                                                 QStringLiteral(" order by E.CODIGOEMPRESA,E.CODIGOESTAB"));
    LimparMensagens();
    // Zeroed before the work, so that gerados does not return the count of an earlier run if the
    // linking throws.
    m_gerados = 0;
    m_gerados = vEscVincularDoctoEstab(*this, estabs, tipos,
                                       QStringLiteral("Gerando relacionamento Documentos x Empresas/Filiais... "));
    AddMensagem(nTipoMsg::Informacao, nFormat(QStringLiteral("Foi(ram) gerado(s) %d relacionamento(s)."), {QString::number(m_gerados)}));
    AddMsgConcluido();
}
