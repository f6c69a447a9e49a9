#pragma once
#include <QDate>
#include <QString>
#include <QStringList>

// One line of the module-usage import file (fixed width, 31 or 41 characters):
//   1 not read | 2-11 competence dd/mm/yyyy | 12-16 company | 17-21 module | 22-31 typed | 32-41 imported
struct vEscLinhaControleModulo {
    enum class Situacao {
        Valida,
        LeiauteIncompativel,   // length neither 31 nor 41
        ModuloInexistente,     // module code not numeric or 193 and above
        DataInvalida,          // competence is not a date: skipped without a message
        ValorInvalido,         // company or a quantity is not a whole number
    };
    Situacao situacao = Situacao::Valida;
    QString competenciaTexto;  // columns 2-11 as in the file
    QString moduloTexto;       // columns 17-21 as in the file
    QDate competencia;         // first day of the competence's month
    int codigoEmpresa = 0;
    int codigoModulo = -1;
    long long qtdadeDigit = 0;
    long long qtdadeImport = 0;
    QString campoInvalido;     // which column was not a number (ValorInvalido)

    static vEscLinhaControleModulo ler(const QString& linha);
    // Sort key of the file: competence, module, company, typed quantity (codes by value, texts without case).
    static QString chaveOrdenacao(const QString& linha);
};

// Sorts the file's lines by their key (stable), so that each competence and module form one group.
QStringList vEscOrdenarLinhasControleModulo(QStringList linhas);
