#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QLibrary;

// Loads the module's plug-in libraries (lib<Name>.so) from the program's folder. Before each one the
// PodeAbrirPacote callback is asked (the main window's; loads everything when none is set). Loading runs
// "<Name>_initialize", which registers the library's classes; unloading runs "<Name>_finalize" (which
// unregisters them) in the reverse order and releases the library. A library that is missing or lacks its
// entries gives a warning and the others still load.
class nLibraryLoader {
public:
    using PodeAbrirPacote = std::function<bool(const QString& name)>;

    nLibraryLoader();
    ~nLibraryLoader();   // unloads what is still loaded
    nLibraryLoader(const nLibraryLoader&) = delete;
    nLibraryLoader& operator=(const nLibraryLoader&) = delete;

    // The six libraries in load order: vEscSet, vEscPar, vEscPlan, vEscApur, vEscCad, vEscCal.
    static QStringList bibliotecasPadrao();

    // Folder searched: the program's folder (QCoreApplication::applicationDirPath()) unless set here or in
    // the environment variable VESC_LIB_DIR.
    void setPasta(const QString& folder) { m_pasta = folder; }
    QString pasta() const;
    void setPodeAbrirPacote(PodeAbrirPacote callback) { m_pode = std::move(callback); }

    // Loads the given libraries in order (the six by default); returns the warnings, also sent to qWarning.
    QStringList carregar(const QStringList& nomes = bibliotecasPadrao());
    // Loads one library; false (and `aviso` filled) when it is missing or broken, false without a warning
    // when PodeAbrirPacote declines it. Loading one that is already loaded does nothing and answers true.
    bool carregarBiblioteca(const QString& nome, QString* aviso = nullptr);
    // Unloads everything loaded, last loaded first.
    void descarregar();

    QStringList carregadas() const;   // in load order
    QStringList recusadas() const { return m_recusadas; }
    bool estaCarregada(const QString& nome) const;
    QString arquivo(const QString& nome) const;   // full path of lib<Name>.so in the folder

private:
    struct Loaded {
        QString nome;
        std::unique_ptr<QLibrary> lib;
        void (*finalize)() = nullptr;
    };
    QString m_pasta;
    PodeAbrirPacote m_pode;
    std::vector<Loaded> m_carregadas;
    QStringList m_recusadas;
};
