#pragma once
#include "DbTest.h"
#include "RegistroTeste.h"

void register_contacts(const QString& package, bool load);

// A database with company 1 "Contábil Modelo" (establishments 1 and 2), contact types 1 "Consulta" (cost
// entry) and 2 "Cortesia" (none), contact form 1 "Telefone", user 1, and the contacts 1 "Ana Souza"
// (company 1, telephones (11) 3333-1000 and (11) 98888-2000 ext. 0) and 2 "Bruno Lima" (no company, no
// telephone).
class ContatoTest : public DbTest {
protected:
    void SetUp() override;
    void TearDown() override;

    template <typename T>
    nDMPtr<T> abrir(const QString& classe)
    {
        return nAbrirRegistroTeste<T>(con(), classe);
    }
    QStringList linhas(const QString& sql) { return nLinhasTeste(con(), sql); }
    static QStringList linhasDe(TnClientDataSet& ds, const QStringList& campos) { return nLinhasDataSetTeste(ds, campos); }
    static QString recusa(TnDMClientDataSet& dm, const nCamposDigitados& valores, nModoPost modo = nModoPost::Automatico)
    {
        return nRecusaPostTeste(dm, valores, modo);
    }
};
