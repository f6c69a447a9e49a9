#pragma once
#include "TnDMClientDataSet.h"

#include <QStringList>

// A small master-detail pair for the tests of detail registrations: orders (TSTMDPEDIDO, with a memo OBS;
// it offers the report "vEscRRTstPedidos", which has no definition file) and their
// items (TSTMDITEM, key NUMERO;SEQ), declared as the order's detail with its rows deleted with the order.
// The item refuses the description "proibido" (on DESCR) and the delete of an item described "fixo";
// every hook it goes through is appended to pedidoLog().
QStringList& pedidoLog();

class TTstDMPedidoItem : public TnDMClientDataSet {
public:
    TTstDMPedidoItem();
    QString ClassName() const override { return QStringLiteral("TTstDMPedidoItem"); }
    QString ChavePrimaria() const override { return QStringLiteral("NUMERO;SEQ"); }
    void DataModuleCreate() override;
    void ValidarDado() override;
    void nClientDataSetAfterPost() override;
    void nClientDataSetBeforeDelete() override;
    void nClientDataSetAfterDelete() override;
};

class TTstDMPedido : public TnDMClientDataSet {
public:
    TTstDMPedido();
    QString ClassName() const override { return QStringLiteral("TTstDMPedido"); }
    QString ChavePrimaria() const override { return QStringLiteral("NUMERO"); }
    void DataModuleCreate() override;
    void ValidarDado() override;
};

// Declares the two tables and registers the two classes (once per test program).
void declararPedidos();
// Orders 1 "Alfa" (items 1 papel 2, 2 toner 1) and 2 "Beta" (item 1 caneta 10).
void inserirPedidos(nDMConexao& con);
