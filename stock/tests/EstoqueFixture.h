#pragma once
#include "DbTest.h"
#include "TnDMClientDataSet.h"
#include "nDMConexao.h"
#include "nRegistry.h"

#include <QDate>
#include <QStringList>
#include <memory>

void register_stock(const QString& package, bool load);

// A database with units (UN 1, CX 2, RM 3), conversions CX->UN 12 and RM->UN 500, materials (1 paper in
// RM with the copies service 6, 2 toner in UN without service), a supplier person 10, a client 7 and
// the service 6 priced 0,50; plus helpers to open registrations and read rows back.
class EstoqueTest : public DbTest {
protected:
    void SetUp() override;
    void TearDown() override;

    template <typename T>
    nDMPtr<T> abrir(const QString& classe)
    {
        nDMPtr<TnDataModule> dm = CriarDM(classe);
        nDMPtr<T> reg(static_cast<T*>(dm.release()));
        reg->setConexao(&con());
        reg->Open();
        return reg;
    }
    // Rows of a query, one line each, fields joined by " " (decimals as their plain text).
    QStringList linhas(const QString& sql);
    int contar(const QString& tabela, const QString& cond = {});
    // EnField/EnError message of a refused post, "" when it went through (the record is cancelled).
    static QString recusa(TnDMClientDataSet& dm, const nCamposDigitados& valores, nModoPost modo = nModoPost::Automatico);

    static QDate dt(const char* ddmmyyyy) { return QDate::fromString(QString::fromLatin1(ddmmyyyy), QStringLiteral("dd/MM/yyyy")); }
};
