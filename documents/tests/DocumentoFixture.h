#pragma once
#include "DbTest.h"
#include "TnDMClientDataSet.h"
#include "nDMConexao.h"
#include "nRegistry.h"

#include <QDate>
#include <QStringList>
#include <memory>

void register_documents(const QString& package, bool load);

// Companies 1 Alfa (branches 1 and 2) and 2 Beta (branch 1); document types 1 "CND Federal" (30 days to
// obtain, valid 365 days, page www.cnd.gov.br), 2 "FGTS" (3 days, valid 30, https://crf.caixa.gov.br/consulta)
// and 3 "Alvará" (no page, no validity); branch 1/1 holds the three types, 1/2 the first.
class DocumentoTest : public DbTest {
protected:
    void SetUp() override;
    void TearDown() override;

    template <typename T>
    nDMPtr<T> abrir()
    {
        nDMPtr<TnDataModule> dm = CriarDM(QString::fromLatin1(T::staticMetaObject.className()));
        nDMPtr<T> reg(static_cast<T*>(dm.release()));
        reg->setConexao(&con());
        reg->Open();
        return reg;
    }
    // A process module as the window creates it, without a window.
    template <typename T>
    nDMPtr<T> processo()
    {
        nDMPtr<T> dm(new T());
        dm->setConexao(&con());
        dm->DataModuleCreate();
        dm->AntesConfigurar(nullptr);
        dm->DepoisConfigurar(nullptr);
        return dm;
    }
    // Rows of a query, one line each, values joined by " " (null as "-", dates dd/mm/yyyy).
    QStringList linhas(const QString& sql);
    void solicitacao(int empresa, int estab, int tipo, const char* data, const char* solicitado = "1");
    // EnField/EnError message of a refused post, "" when it went through (the record is cancelled).
    static QString recusa(TnDMClientDataSet& dm, const nCamposDigitados& valores, nModoPost modo = nModoPost::Inserir);
    static QDate dt(const char* ddmmyyyy) { return QDate::fromString(QString::fromLatin1(ddmmyyyy), QStringLiteral("dd/MM/yyyy")); }
};
