#pragma once
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

// A usage error of a command (exit code 2).
struct nCliErroUso {
    QString msg;
};

// Options common to the program's commands: one name (class or report), --db URL, --user CODE and
// -p ALIAS=VALUE (also -pALIAS=VALUE, --param ALIAS=VALUE, --param=ALIAS=VALUE); options of the form
// --opt VALUE / --opt=VALUE named in `comValor` (repeatable, kept in order) and flags named in `flags`.
struct nCliOpcoes {
    QString nome;
    QString db;
    int usuario = 1;
    QList<QPair<QString, QString>> params;
    QMap<QString, QStringList> valores;   // option -> values given
    QStringList flags;                    // flags given
    QString valor(const QString& opt) const { return valores.value(opt).value(0); }
};

// `comando` is an optional leading word ("run"); `faltaNome` is the message when no name is given.
nCliOpcoes nCliParse(QStringList args, const QString& comando, const QStringList& comValor, const QStringList& flags,
                     const QString& faltaNome);
