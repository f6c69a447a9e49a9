/*
 * Copies the old cash registers into FPRCAIXA and renames the old payables table, both in one
 * transaction. Each step runs only if its source table exists, and the message with the number of
 * copied registers is added after the commit.
 */
#include "nDPConversaoFinanceiro_U.h"

#include "nDMConexao.h"

TnDPConversaoFinanceiro::TnDPConversaoFinanceiro(QObject* parent) : TnDMPowerParam(parent)
{
    setCaption(QStringLiteral("Conversão do Financeiro"));
}

void TnDPConversaoFinanceiro::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    SetMsgExibir(true);
}

void TnDPConversaoFinanceiro::DepoisConfigurar(nIForm* form)
{
    TnDMPowerParam::DepoisConfigurar(form);
    CriarListaMensagem(form);
}

void TnDPConversaoFinanceiro::Executar()
{
    TnDMPowerParam::Executar();
    nDMConexao& con = conexao();
    nTransaction tr(con);
    int caixas = 0;
    if (con.tableExists(QStringLiteral("Caixa"))) {
        caixas = con.exec(QStringLiteral("insert into FPRCAIXA (CODIGOCAIXA, DESCRCAIXA) select CODIGOCAIXA, DESCRCAIXA "
                                         "from Caixa"));
    }
    // The second test keeps an existing ContaPagarAntigo from colliding with the rename.
    if (con.tableExists(QStringLiteral("CONTAPAGAR")) && !con.tableExists(QStringLiteral("ContaPagarAntigo")))
        con.exec(QStringLiteral("ALTER TABLE CONTAPAGAR RENAME TO ContaPagarAntigo"));
    tr.commit();
    AddMensagem(4, QStringLiteral("%1 caixa(s) convertido(s).").arg(caixas));
}
