#pragma once
#include "TnClientDataSet.h"

#include <QMap>
#include <QString>
#include <QStringList>

// One entry of the suite's data dictionary: what a field that names it takes where it gives none.
struct nEntradaDicionario {
    QString Nome;                  // "CODIGOEMPRESA"
    QString Caption;               // DisplayLabel
    QString Hint;
    int Tamanho = 0;               // characters/digits typed
    QStringList NomesValores;      // "Sim=1", "Não=0"
    nTipoControle TipoControle = ntcPadrao;
    nTipoData TipoData = nTipoData::Data;
    QString Consulta;              // consultation class of the lookup
    QString Tabela;                // table of the looked-up records
    QString ChavesLookup;          // key fields in that table ("CODIGOEMPRESA;CODIGOESTAB"); the last one
                                   // is the entry's own column
    QString Descricao;             // column of the table shown beside the code
    QString DisplayFormat;
    QString ValidChars;            // empty: the type's
    bool AlterarValidChars = false;
};

// The dictionary: entries by name (case-insensitive). The suite stand-in fills it (suiteRegisterClasses).
class nDicionario {
public:
    static nDicionario& instance();
    void add(const nEntradaDicionario& e);
    const nEntradaDicionario* find(const QString& nome) const;
    QStringList nomes() const;
    // Completes the field's definition from its entry: caption, hint, size, value list, control, lookup
    // (LinkKeyFields with the entry's last key replaced by the field's own name). Attributes the field
    // already has are kept. No-op when the field names no entry; an unknown entry is warned about and skipped.
    void aplicar(TnField& f) const;

private:
    QMap<QString, nEntradaDicionario> m_entradas;
};
