/*
 * Copies the document types linked to one source branch to the destination branches that the user
 * picks. The module registers its menu action, declares four required parameters and, on
 * execution, turns them into two queries: one lists the source branch's type codes, the other the
 * destination branches found in ESTAB. Both lists go to vEscVincularDoctoEstab, which does the
 * inserting and returns the count reported in the message list.
 */
#include "vEscDPTransportarDoctoEstab_U.h"
#include "nAcaoDef.h"
#include "nSQL.h"
#include "vEscVinculoDoctoEstab.h"

TvEscDPTransportarDoctoEstab::TvEscDPTransportarDoctoEstab(QObject* parent) : TnDMPowerParam(parent)
{
    setCaption(QStringLiteral("Duplicar Documentos por Filial"));
}

void TvEscDPTransportarDoctoEstab::GerarPrincAction(TnActionList& actions, const nModulos& modulos)
{
    nAddAcao(actions, modulos, *this, {"01 Cadastros\\10 Documentos", "Duplicar Documentos por Filial", 40});
}

void TvEscDPTransportarDoctoEstab::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    SetMsgExibir(true);
    TnpqPowerParam& p = npqPowerParam();
    p.AddParam("pCodigoEmpresaOrigem", nParType::Integer, QStringLiteral("Empresa Origem"))
        .setDicionario("CODIGOEMPRESA")
        .setRequerid(true);
    p.AddParam("pCodigoEstabOrigem", nParType::Integer, QStringLiteral("Matriz / Filial Origem"))
        .setDicionario("CODIGOESTAB")
        .setRequerid(true);
    p.AddParam("pCodigoEmpresaDestino", nParType::List, QStringLiteral("Empresa Destino"))
        .setDicionario("CODIGOEMPRESA")
        .setConsultMultSelect(true)
        .setRequerid(true);
    p.AddParam("pCodigoEstabDestino", nParType::List, QStringLiteral("Matriz / Filial Destino"))
        .setCtrlType(nCtrlType::Consult)
        .setDicionario("CODIGOESTAB")
        .setConsultFields("CodigoEstab")
        .setConsultMultSelect(true)
        .setRequerid(true)
        .setHint(QStringLiteral("Informe o código da matriz ou filial"));
}

void TvEscDPTransportarDoctoEstab::DepoisConfigurar(nIForm* form)
{
    // The base class configures the form first; the message list that Executar writes to is added
    // afterwards.
    TnDMPowerParam::DepoisConfigurar(form);
    CriarListaMensagem(form, QStringLiteral("Mensagem"));
}

void TvEscDPTransportarDoctoEstab::Executar()
{
    TnDMPowerParam::Executar();
    nDMConexao& con = conexao();
    const TnpqPowerParam& p = npqPowerParam();
    // Company and branch are filtered separately and joined with "and", so the destinations are
    // the combinations that exist. Companies 1 and 2 with branches 1 and 3 select whichever of
    // 1/1, 1/3, 2/1 and 2/3 are in ESTAB.
    const QString condEmpresa = FilterInterval(con, QStringLiteral("E.CODIGOEMPRESA"), Param("pCodigoEmpresaDestino").trimmed(),
                                               false, nTipoCampo::Inteiro, QStringLiteral("pCodigoEmpresaDestino"));
    const QString condEstab = FilterInterval(con, QStringLiteral("E.CODIGOESTAB"), Param("pCodigoEstabDestino").trimmed(),
                                             false, nTipoCampo::Inteiro, QStringLiteral("pCodigoEstabDestino"));
    // The codes are read completely into memory before the first insert, so the new DOCTOESTAB
    // rows cannot change the list being copied.
    const std::vector<int> tipos = vEscLerCodigos(
        *this, QStringLiteral("select CODIGOTIPODOCTO from DOCTOESTAB where CODIGOEMPRESA = ") +
                   ValorParaSQL(con, p.Param("pCodigoEmpresaOrigem").GetAsInteger(), nTipoCampo::Inteiro) +
                   QStringLiteral(" and CODIGOESTAB = ") +
                   ValorParaSQL(con, p.Param("pCodigoEstabOrigem").GetAsInteger(), nTipoCampo::Inteiro) +
                   QStringLiteral(" order by CODIGOTIPODOCTO"));
    // vEscLerEstabs reads both columns by name, so the select must keep returning CODIGOEMPRESA
    // and CODIGOESTAB.
    const auto destinos = vEscLerEstabs(*this, QStringLiteral(" select E.CODIGOEMPRESA , E.CODIGOESTAB from ESTAB E where ") +
                                                   condEmpresa + QStringLiteral(" and ") + condEstab +
                                                   QStringLiteral(" order by E.CODIGOEMPRESA,E.CODIGOESTAB"));
    LimparMensagens();
    // Reset first: if the linking throws, duplicados() returns 0 and not the count of an earlier
    // run.
    m_duplicados = 0;
    m_duplicados =
        vEscVincularDoctoEstab(*this, destinos, tipos, QStringLiteral("Duplicando Documentos x Empresas/Filiais... "));
    AddMensagem(nTipoMsg::Informacao,
                nFormat(QStringLiteral("Foi(ram) atualizado(s) %d relacionamento(s)."), {QString::number(m_duplicados)}));
    AddMsgConcluido();
}
