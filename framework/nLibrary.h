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
//
// A plug-in library's windows live in its window library, lib<Name>Ui.so (built from the ui/ folders of
// its subsystems). When the program runs with windows (setCarregarJanelas), each plug-in library loaded
// is followed by its window library when one is in the folder; a declined or missing plug-in library
// brings no window library, and a window library is unloaded before its plug-in library.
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
    void setCarregarJanelas(bool on) { m_janelas = on; }
    bool carregarJanelas() const { return m_janelas; }
    static QString nomeJanelas(const QString& nome) { return nome + QStringLiteral("Ui"); }

    // Loads the given libraries in order (the six by default); returns the warnings, also sent to qWarning.
    QStringList carregar(const QStringList& nomes = bibliotecasPadrao());
    // Loads one library (and its window library, see above); false (and `aviso` filled) when it is missing
    // or broken, false without a warning when PodeAbrirPacote declines it. Loading one that is already
    // loaded does nothing and answers true. A broken window library fills `aviso` and answers true.
    bool carregarBiblioteca(const QString& nome, QString* aviso = nullptr);
    // Unloads everything loaded, last loaded first.
    void descarregar();

    QStringList carregadas() const;   // in load order
    QStringList recusadas() const { return m_recusadas; }
    bool estaCarregada(const QString& nome) const;
    // Whether any loader of the process holds the library now.
    static bool carregadaNoProcesso(const QString& nome);
    QString arquivo(const QString& nome) const;   // full path of lib<Name>.so in the folder

private:
    bool carregarArquivo(const QString& nome, QString* aviso);
    static QStringList& noProcesso();
    struct Loaded {
        QString nome;
        std::unique_ptr<QLibrary> lib;
        void (*finalize)() = nullptr;
    };
    QString m_pasta;
    PodeAbrirPacote m_pode;
    bool m_janelas = false;
    std::vector<Loaded> m_carregadas;
    QStringList m_recusadas;
};
