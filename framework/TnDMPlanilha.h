#pragma once
#include "nDataModule.h"

#include <QVariantList>

// The framework's spreadsheet data module: the owner of a sheet (or of a report's formula cells) that
// knows the company the sheet is run for and the page being produced. The formula functions that
// name a company datum or the page ask it (EmpresaFuncao, PaginaFuncao).
class TnDMPlanilha : public TnDataModule {
    Q_OBJECT
public:
    explicit TnDMPlanilha(QObject* parent = nullptr) : TnDataModule(parent) {}
    QString ClassName() const override { return QStringLiteral("TnDMPlanilha"); }
    nTipoObjeto PegarTipoObjeto() const override { return nTipoObjeto::Processo; }

    // Company the sheet runs for; 0 takes the run's global value gCodigoEmpresa.
    int CodigoEmpresa = 0;
    // Page being produced (1 on a sheet that has no pages).
    int Pagina = 1;

    // A datum of a company: the first argument names the column of EMPRESA ("NOMEEMPRESA" when missing),
    // the second the company (the sheet's when missing). Null when the company is not registered;
    // EnError for a column EMPRESA does not have or when no company is known.
    virtual QVariant EmpresaFuncao(const QVariantList& args);
    // The page number.
    virtual QVariant PaginaFuncao();

    int empresaAtual() const;
};
