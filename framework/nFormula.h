#pragma once
#include "nDecimal.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <optional>
#include <vector>

// Formula functions of the spreadsheet-style sheets and report cells: one global repository that
// libraries add their functions to when they load and remove them from when they unload, and an
// evaluator of one formula text.
//
// Formula text: an optional leading "=", then a function call NAME(arg; arg; ...), a number typed with
// the decimal comma (1234,5 or -3), a text in double quotes ("a""b" holds one quote), or a cell
// reference [NAME] that the context resolves (a report field). Arguments are separated by ";" and may be
// empty (missing). Function names are matched without regard to case.

// Values inside a formula: nDecimal numbers, QString texts, QDate / QDateTime values of references, and
// the invalid QVariant for a missing argument.

// A formula error: the cell shows `codigo` ("#VALUE!", "#NAME?"); `mensagem` says why.
struct nFormulaErro {
    QString codigo;
    QString mensagem;
};
// Thrown by functions to make the cell an error value (any EnError thrown by a function is a #VALUE!).
class EnFormulaErro : public std::exception {
public:
    explicit EnFormulaErro(nFormulaErro e) : m_erro(std::move(e)) {}
    const nFormulaErro& erro() const { return m_erro; }
    const char* what() const noexcept override { return "formula error"; }

private:
    nFormulaErro m_erro;
};
inline const QString nFormulaValorErro = QStringLiteral("#VALUE!");
inline const QString nFormulaNomeErro = QStringLiteral("#NAME?");

// Where a formula is evaluated: its cell references, and the sheet's owner (the data module running the
// sheet or the report; null when none).
class nFormulaContexto {
public:
    virtual ~nFormulaContexto() = default;
    // Value of a reference [NAME]; throw EnFormulaErro (#VALUE!) when it names nothing.
    virtual QVariant Referencia(const QString& nome) const;
    // The object that owns the sheet (a TnDMPlanilha when the framework's spreadsheet module runs it).
    virtual QObject* Dono() const { return nullptr; }
};

struct nFuncaoFormula {
    QString nome;        // as typed in formulas (matched without case)
    int token = 0;       // the function's own token number
    int minArgs = 0;
    int maxArgs = 0;
    std::function<QVariant(const QVariantList& args, const nFormulaContexto& ctx)> avaliar;
};

// The global function repository.
class nFormulaRepositorio {
public:
    static nFormulaRepositorio& instance();
    // Adds or replaces a function (by name).
    void Registrar(const nFuncaoFormula& f);
    void Remover(const QString& nome);
    const nFuncaoFormula* Procurar(const QString& nome) const;
    QStringList Nomes() const;

private:
    std::vector<nFuncaoFormula> m_funcoes;
};

// Result of one evaluation: a value, or an error.
struct nResultadoFormula {
    QVariant valor;
    bool erro = false;
    nFormulaErro detalhe;
    // The cell's text: the error code, or the value as text (numbers with the decimal comma, dates dd/mm/yyyy).
    QString texto() const;
};

// Evaluates a formula text. A text that is not a formula (bad syntax) is an EnError with the position;
// a failing function gives the error value in the result.
nResultadoFormula nAvaliarFormula(const QString& formula, const nFormulaContexto& ctx = nFormulaContexto());

// Conversions of argument values used by functions (EnFormulaErro #VALUE! when they fail).
// A number: numbers as they are, texts typed with the decimal comma, dates as day serials.
nDecimal nFormulaNumero(const QVariant& v);
// A text: texts as they are, numbers with the decimal comma, dates dd/mm/yyyy; missing: "".
QString nFormulaTexto(const QVariant& v);
// A date-time: a day serial (days since 30/12/1899, the fraction the time of day), or a date value.
QDateTime nFormulaDataHora(const QVariant& v);
// The day serial of a date-time.
nDecimal nFormulaSerial(const QDateTime& dt);
