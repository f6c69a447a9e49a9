/*
 * Builds an order and order-item dataset pair whose hooks leave a trace in one shared list, so a
 * test can check which hooks ran and in what order. declararPedidos supplies the schema and the
 * factories, so it runs before either class is created by name; inserirPedidos then fills tables
 * that must already exist on the connection. The hooks call the TnDMClientDataSet version first,
 * so an exception thrown there leaves no entry in the list.
 */
#include "PedidoFixture.h"
#include "nDMConexao.h"
#include "nExceptions.h"
#include "nRegistry.h"
#include "nSchema.h"

// The list lives as long as the process and is handed out by reference: entries pile up across
// tests until a caller clears it.
QStringList& pedidoLog()
{
    static QStringList log;
    return log;
}

TTstDMPedidoItem::TTstDMPedidoItem()
{
    cds().CommandText = QStringLiteral("Select t_t.NUMERO,t_t.SEQ,t_t.DESCR,t_t.QTDE from TSTMDITEM t_t ORDER BY t_t.NUMERO, t_t.SEQ");
    nMenuDef m;
    m.Category = QStringLiteral("02 Movimentos\\99 Teste");
    m.Caption = QStringLiteral("Itens do Pedido");
    m.CriarMenu = false;
    DefAdic.Menus.push_back(m);
}

void TTstDMPedidoItem::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    campo(QStringLiteral("SEQ")).Definicao.AutoIncrementar = true;
    campo(QStringLiteral("SEQ")).DisplayLabel = QStringLiteral("Seq");
    campo(QStringLiteral("DESCR")).DisplayLabel = QStringLiteral("Descrição");
    campo(QStringLiteral("QTDE")).DisplayLabel = QStringLiteral("Quantidade");
    cds().MsgDelete = QStringLiteral("Excluir este item?");
}

void TTstDMPedidoItem::ValidarDado()
{
    TnDMClientDataSet::ValidarDado();
    // Logged before the check, so a refused record still leaves "item ValidarDado proibido".
    pedidoLog() << QStringLiteral("item ValidarDado ") + cds()[QStringLiteral("DESCR")].asString();
    if (cds()[QStringLiteral("DESCR")].asString() == QLatin1String("proibido"))
        throw EnField(QStringLiteral("DESCR"), QStringLiteral("Descrição proibida"));
}

void TTstDMPedidoItem::nClientDataSetAfterPost()
{
    TnDMClientDataSet::nClientDataSetAfterPost();
    pedidoLog() << QStringLiteral("item AfterPost ") + cds()[QStringLiteral("SEQ")].asString();
}

void TTstDMPedidoItem::nClientDataSetBeforeDelete()
{
    TnDMClientDataSet::nClientDataSetBeforeDelete();
    // Logged before the check as well: a refused "fixo" item leaves a BeforeDelete entry and no
    // AfterDelete one.
    pedidoLog() << QStringLiteral("item BeforeDelete ") + cds()[QStringLiteral("SEQ")].asString();
    if (cds()[QStringLiteral("DESCR")].asString() == QLatin1String("fixo"))
        throw EnError(QStringLiteral("Item fixo não pode ser excluído"));
}

void TTstDMPedidoItem::nClientDataSetAfterDelete()
{
    TnDMClientDataSet::nClientDataSetAfterDelete();
    // The deleted row can no longer be read here, so the entry carries no SEQ.
    pedidoLog() << QStringLiteral("item AfterDelete");
}

TTstDMPedido::TTstDMPedido()
{
    cds().CommandText = QStringLiteral("Select t_t.NUMERO,t_t.CLIENTE,t_t.OBS from TSTMDPEDIDO t_t ORDER BY t_t.NUMERO");
    DefAdic.Ordem = QStringLiteral("NUMERO");
    Relatorios = {QStringLiteral("vEscRRTstPedidos")};
    nMenuDef m;
    m.Category = QStringLiteral("02 Movimentos\\99 Teste");
    m.Caption = QStringLiteral("Pedidos");
    DefAdic.Menus.push_back(m);
}

void TTstDMPedido::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    campo(QStringLiteral("NUMERO")).Definicao.AutoIncrementar = true;
    // The detail is given by class name, which has to match the name registered in
    // declararPedidos.
    AddInfoDetalhe(QStringLiteral("TTstDMPedidoItem"), QStringLiteral("Numero"), QStringLiteral("Numero"), {}, {}, {},
                   false, false, true);
}

void TTstDMPedido::ValidarDado()
{
    TnDMClientDataSet::ValidarDado();
    pedidoLog() << QStringLiteral("pedido ValidarDado");
}

void declararPedidos()
{
    static bool feito = false;
    // Later calls do nothing, so each test can call this without declaring the tables or classes
    // twice.
    if (feito)
        return;
    feito = true;
    using namespace ncol;
    // The items' key is the pair NUMERO, SEQ, so SEQ can start at 1 again in each order: (1,1),
    // (1,2), (2,1).
    nSchema::instance().addTables({
        {"TSTMDPEDIDO", {integer("NUMERO", true), varchar("CLIENTE", 30, true), memo("OBS")}, {"NUMERO"}, {}, "vEsc"},
        {"TSTMDITEM",
         {integer("NUMERO", true), smallint("SEQ", true), varchar("DESCR", 30, true), numeric("QTDE", 18, 3, true, "1")},
         {"NUMERO", "SEQ"}, {}, "vEsc"},
    });
    nRegisterClass(QStringLiteral("TTstDMPedido"), [] { return new TTstDMPedido; });
    nRegisterClass(QStringLiteral("TTstDMPedidoItem"), [] { return new TTstDMPedidoItem; });
}

void inserirPedidos(nDMConexao& con)
{
    // Orders go in before their items. Plain SQL bypasses the dataset classes, so none of these
    // rows adds an entry to pedidoLog().
    con.exec(QStringLiteral("insert into TSTMDPEDIDO (NUMERO, CLIENTE) values (1, 'Alfa')"));
    con.exec(QStringLiteral("insert into TSTMDPEDIDO (NUMERO, CLIENTE) values (2, 'Beta')"));
    con.exec(QStringLiteral("insert into TSTMDITEM (NUMERO, SEQ, DESCR, QTDE) values (1, 1, 'papel', 2)"));
    con.exec(QStringLiteral("insert into TSTMDITEM (NUMERO, SEQ, DESCR, QTDE) values (1, 2, 'toner', 1)"));
    con.exec(QStringLiteral("insert into TSTMDITEM (NUMERO, SEQ, DESCR, QTDE) values (2, 1, 'caneta', 10)"));
}
