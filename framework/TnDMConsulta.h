#pragma once
#include "TnDMClientDataSet.h"

// A consultation: a read-only registration (PegarTipoObjeto 2) listing the candidates of lookups and
// the records of its registration, ordered by its indexes ("_1", "_2", ...) with an incremental search
// on the active index's first field. It keeps no change log; the registration's saved records are
// copied in by SincroInserirOuAlterar.
class TnDMConsulta : public TnDMClientDataSet {
    Q_OBJECT
public:
    explicit TnDMConsulta(QObject* parent = nullptr);

    nTipoObjeto PegarTipoObjeto() const override { return nTipoObjeto::Consulta; }
    void DataModuleCreate() override;

    // Declares an index the window offers for ordering and search (setIndexName activates it).
    void AddIndice(const QString& name, const QString& fields, const QString& caption = {});
    // Moves to the first row whose active index's first field starts with `texto` (no case).
    bool LocalizarIncremental(const QString& texto);
};
