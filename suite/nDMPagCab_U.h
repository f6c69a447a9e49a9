#pragma once
#include "TnDMClientDataSet.h"

// Stand-in of the financial module's accounts-payable header: supplier (financial person), invoice
// number and series, dates and value.
class TnDMPagCab : public TnDMClientDataSet {
    Q_OBJECT
public:
    explicit TnDMPagCab(QObject* parent = nullptr);
    QString ClassName() const override { return QStringLiteral("TnDMPagCab"); }
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOPESSOAFIN;NUMERONF;SERIENF"); }
    nTipoObjeto PegarTipoObjeto() const override { return nTipoObjeto::Cadastro; }
    void DataModuleCreate() override;
};
