#pragma once
#include "TnDMClientDataSet.h"
#include "nDMConexao.h"
#include "nRegistry.h"

#include <QStringList>
#include <memory>

// Helpers of the registration tests: a registration opened as the framework does, the rows of a query
// as text, and the message of a refused post.

// Creates the registered class by name over `con` and opens it.
template <typename T>
nDMPtr<T> nAbrirRegistroTeste(nDMConexao& con, const QString& classe)
{
    nDMPtr<TnDataModule> dm = CriarDM(classe);
    nDMPtr<T> reg(static_cast<T*>(dm.release()));
    reg->setConexao(&con);
    reg->Open();
    return reg;
}

// Rows of a query, one line each, columns as text joined by " " (null as "-").
QStringList nLinhasTeste(nDMConexao& con, const QString& sql);
// The rows of an open dataset in its order, the given fields as text joined by " " (null as "-"); the
// cursor comes back to where it was.
QStringList nLinhasDataSetTeste(TnClientDataSet& ds, const QStringList& campos);
// "FIELD: message" of a post refused with EnField, the message of any other EnError, "" when it went
// through (a refused record is cancelled).
QString nRecusaPostTeste(TnDMClientDataSet& dm, const nCamposDigitados& valores, nModoPost modo = nModoPost::Automatico);
