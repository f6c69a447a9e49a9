#pragma once
#include "nDMConexao.h"

#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>
#include <map>

#include "nExceptions.h"

// A size from /proc/<pid>/status in kB ("VmRSS" resident now, "VmHWM" its peak) of this process (pid 0)
// or another one on the machine (a database server's); 0 when it cannot be read.
inline long benchStatusKb(const char* campo, long pid = 0)
{
    QFile f(pid ? QStringLiteral("/proc/%1/status").arg(pid) : QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray chave = QByteArray(campo) + ':';
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith(chave))
            return l.mid(chave.size()).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Runs a benchmark's measure on the engines `motor` asks for ("sqlite", "pg" or "ambos"): SQLite in a file
// of its own under /tmp, removed afterwards; PostgreSQL in a throwaway schema of VESC_BENCH_PG_URL, dropped
// afterwards whatever happens (named after the benchmark and the process).
inline void benchEmCadaMotor(const QString& bench, const QString& motor,
                             const std::function<void(const QString& nome, const QString& url)>& medir)
{
    const qint64 pid = QCoreApplication::applicationPid();
    if (motor != QLatin1String("pg")) {
        const QString arquivo = QStringLiteral("/tmp/%1_%2.db").arg(bench).arg(pid);
        medir(QStringLiteral("SQLite"), QStringLiteral("sqlite:") + arquivo);
        for (const char* suf : {"", "-wal", "-shm"})
            QFile::remove(arquivo + QLatin1String(suf));
    }
    if (motor == QLatin1String("sqlite"))
        return;
    const QString pg = qEnvironmentVariable("VESC_BENCH_PG_URL");
    if (pg.isEmpty()) {
        QTextStream(stdout) << "\nPostgreSQL: defina VESC_BENCH_PG_URL para medir também nele.\n";
        return;
    }
    const QString esquema = QStringLiteral("%1_%2").arg(bench).arg(pid);
    const QString url = pg + (pg.contains('?') ? "&" : "?") + QStringLiteral("schema=") + esquema;
    const auto remover = [&] { nDMConexao::open(pg)->exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(esquema)); };
    try {
        medir(QStringLiteral("PostgreSQL"), url);
    } catch (...) {
        remover();
        throw;
    }
    remover();
}

// Reads a benchmark's "--name value" options into the integers and texts named; an unknown option or a
// value that is not a number stops with EnError.
inline void benchLerOpcoes(const QStringList& args, const std::map<QString, int*>& inteiros,
                           const std::map<QString, QString*>& textos = {})
{
    for (int i = 1; i + 1 < args.size(); i += 2) {
        const QString a = args[i], v = args[i + 1];
        if (const auto t = textos.find(a); t != textos.end()) {
            *t->second = v;
            continue;
        }
        const auto n = inteiros.find(a);
        if (n == inteiros.end())
            throw EnError(QStringLiteral("opção desconhecida: %1").arg(a));
        bool ok = false;
        *n->second = v.toInt(&ok);
        if (!ok)
            throw EnError(QStringLiteral("valor inválido para %1: %2").arg(a, v));
    }
}
