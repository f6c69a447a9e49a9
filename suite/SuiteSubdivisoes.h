#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// Kinds of counted records of the suite's modules (subdivisions) and the suite's module codes, shared
// by the metering configuration, the module-usage calculation and the module-usage records.

struct SuiteSubdivisao {
    int codigo;
    QString nome;         // caption in the configuration's check list and in the calculation's results
    QString nomeServico;  // caption in the per-subdivision office service grid
    int modulo;           // suite module whose date rule governs it and under which its counts are filed
};

// Every subdivision, in the order the configuration offers them.
const QList<SuiteSubdivisao>& suiteSubdivisoes();
// Caption of a subdivision; empty for an unknown code.
QString suiteNomeSubdivisao(int codigo);
// Suite module of a subdivision code by its range (1-19 accounting 2, 20-39 tax control 7, 40-59 fiscal 5,
// 60-79 payroll 3, 80-99 inventory 4, 100-119 assets 13, 120-139 protocol 14); 0 outside them.
int suiteModuloSubdivisao(int codigo);

// Suite module codes: company manager 1, accounting 2, payroll 3, inventory 4, fiscal 5, this module 6,
// tax control 7, financial 8, assets 13, protocol 14.
struct SuiteModulo {
    int codigo;
    QString sigla;
    QString nome;
};
const QList<SuiteModulo>& suiteModulos();
// "Name=code" of every suite module, in code order (combo boxes and the data dictionary).
QStringList suiteNomesValoresModulos();
// Name of a suite module; "Módulo N" for a code without a name.
QString suiteNomeModulo(int codigo);
