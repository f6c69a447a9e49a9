#pragma once
#include "DbTest.h"
#include "vEscDPCalculoApontamentoModuloMotor.h"

#include <QMap>
#include <QStringList>
#include <vector>

// A fresh schema per test, records of the suite modules written in a compact text form and the
// calculation's result lines as short texts.
//
// A record:   "LCTOCTB CONTACTBDEB=10 CONTACTBCRED=null DATALCTOCTB=2025-01-05"
//             (columns left out take the table's defaults below; key columns are numbered automatically;
//             a timestamp is written 2025-01-05T10:00:00)
// A configuration: "SUB=1;80 PD=1 GER=1 CAIXA=1 DET=1 TCALC=1..3 TCONTR=2 DATA=5:2,3:2 SERV=60:7"
// A result line:   "company/establishment subdivision uUser typed/imported/automatic[ oOrigin]",
//                  e.g. "1/1 60 u3 2/0/1"; layouts 2 and 4 print "-/-" for company and establishment.
class CalcTest : public DbTest {
protected:
    void SetUp() override;

    // Empties every table, for the next case of a table of cases.
    void limpar();
    // Writes records; each text is one row.
    void registros(const QStringList& linhas);
    void registro(const QString& linha);
    // Writes configuration `codigo` (header, date rules, services).
    void configuracao(const QString& texto, int codigo = 1);
    // Runs the calculation for January 2025 unless the parameters say otherwise
    // ("pDataIni=2025-01-01 pQuebra=3 pDetalharEstab=1 pDigitImport=2 ...").
    QStringList calcular(const QString& parametros = {});
    // The engine of the last run (rModulos, progress...).
    vEscDPCalculoApontamentoModuloMotor& motor() { return *m_motor; }
    static vEscApontParametros parametros(const QString& texto);
    static QString texto(const vEscApontLinha& l, int quebra);
    std::vector<int> progresso;

private:
    std::unique_ptr<vEscDPCalculoApontamentoModuloMotor> m_motor;
    QMap<QString, int> m_chaves;
};

// A table-driven case: records, configuration, parameters and the expected result lines (any order).
struct CasoCalc {
    const char* nome;
    QStringList registros;
    QString cfg;
    QStringList esperado;
    QString parametros = {};
};

// Runs every case in its own fresh schema on the current engine.
#define VESC_RODAR_CASOS(casos)                                                                                  \
    for (const CasoCalc& caso : casos) {                                                                         \
        SCOPED_TRACE(caso.nome);                                                                                 \
        limpar();                                                                                                \
        registros(caso.registros);                                                                               \
        configuracao(caso.cfg);                                                                                  \
        QStringList esperado = caso.esperado;                                                                    \
        esperado.sort();                                                                                         \
        QStringList obtido = calcular(caso.parametros);                                                          \
        obtido.sort();                                                                                           \
        EXPECT_EQ(obtido, esperado);                                                                             \
    }
