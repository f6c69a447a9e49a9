#pragma once
// Shared pieces of the fuzz targets: a Qt application for the SQL drivers, the input as text, and the
// check that turns a broken property into a crash (a find of libFuzzer, a failed corpus case).
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// Creates the QCoreApplication once (SQL drivers need it).
void nFuzzIniciar();

inline QByteArray nFuzzBytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

[[noreturn]] inline void nFuzzFalha(const char* alvo, const QString& oque)
{
    std::fprintf(stderr, "%s: %s\n", alvo, oque.toLocal8Bit().constData());
    std::abort();
}

#define N_FUZZ_CHECK(alvo, cond, oque)                                                                                 \
    do {                                                                                                               \
        if (!(cond))                                                                                                   \
            nFuzzFalha(alvo, oque);                                                                                    \
    } while (0)
