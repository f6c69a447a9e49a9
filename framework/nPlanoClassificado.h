#pragma once
#include "TnClassification.h"

#include <functional>

class TnClientDataSet;
class TnDMClientDataSet;
class TnField;

// Glue between a plan registration (tasks, cost items) and its classification checker: the checks
// before a post or a delete, re-raised on the classification field so that its editor takes the
// focus, and the checker's in-memory copy kept in step after them.
class nPlanoClassificado {
public:
    explicit nPlanoClassificado(TnClassification& checker) : m_checker(checker) {}

    // Before posting: CheckInsert on an insert, CheckUpdate with the record's key otherwise.
    void antesGravar(const TnClientDataSet& ds) const;
    // After posting: the saved record joins the checker's copy.
    void depoisGravar(const TnClientDataSet& ds) const;
    // Before deleting: CheckDelete of the current record; remembers its key for depoisExcluir.
    void antesExcluir(const TnClientDataSet& ds);
    void depoisExcluir();

    // Key-up typing help of the classification editor: the editor's new text for the key (virtual
    // key code); keys other than digits and separators leave the text as it is.
    static QString teclaClassificacao(int key, const QString& texto, const QString& mascara);

    // Plan consultations show classification, a marker and the description in one column, as their
    // query composes it: classification, two blanks, "." for an analytic entry (" " for a heading),
    // two blanks, description.
    static QString descricaoComposta(const QString& classif, int tipo, const QString& descr);
    // Shows the composed column with five blanks in place of the analytic marker ("  .  ") on rows
    // whose type column holds 2; headings are shown as stored.
    static void exibirDescricaoComposta(TnField& descr, const QString& tipoCampo);

    // The columns of a plan consultation: classification, composed description and type.
    struct Colunas {
        QString classificacao;
        QString descricao;
        QString tipo;
    };
    // Before the window is built: the classification hidden, the composed column captioned, the type
    // shown as "S" for a heading and a blank for an analytic entry.
    static void prepararConsulta(TnDMClientDataSet& dm, const Colunas& c);
    // A record saved in the registration, copied into the consultation: its composed column rebuilt as
    // the query builds it.
    static void copiarDescricao(TnClientDataSet& consulta, const TnClientDataSet& origem, const Colunas& c);

private:
    int tipo(const TnClientDataSet& ds) const;
    void checar(const std::function<void()>& check) const;

    TnClassification& m_checker;
    QString m_chaveExcluida;
};
