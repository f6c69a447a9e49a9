/*
 * Loads shared libraries by name, runs the entry function of each and keeps them in a list until
 * they are unloaded. carregar goes through the names and gathers warnings, carregarBiblioteca
 * decides whether a name may be loaded and adds its window library, and carregarArquivo does the
 * loading itself. The order of m_carregadas matters, since descarregar empties it from the back. A
 * second list, shared by the whole process, holds the names loaded by any loader. The folder, the
 * callback and the windows switch are read while loading, so they must be set before it.
 */
#include "nLibrary.h"
#include "nExceptions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QRegularExpression>
#include <QtDebug>

namespace {
QString mensagemDe(const std::exception& e)
{
    // EnError carries its text as a QString; the what() of other exceptions is taken as text in
    // the local 8-bit encoding.
    if (const auto* en = dynamic_cast<const EnError*>(&e))
        return en->message();
    return QString::fromLocal8Bit(e.what());
}
} // namespace

nLibraryLoader::nLibraryLoader() = default;

nLibraryLoader::~nLibraryLoader()
{
    descarregar();
}

QStringList nLibraryLoader::bibliotecasPadrao()
{
    return {QStringLiteral("vEscSet"), QStringLiteral("vEscPar"), QStringLiteral("vEscPlan"),
            QStringLiteral("vEscApur"), QStringLiteral("vEscCad"), QStringLiteral("vEscCal")};
}

QString nLibraryLoader::pasta() const
{
    if (!m_pasta.isEmpty())
        return m_pasta;
    const QString env = qEnvironmentVariable("VESC_LIB_DIR");
    if (!env.isEmpty())
        return env;
    return QCoreApplication::applicationDirPath();
}

QString nLibraryLoader::arquivo(const QString& nome) const
{
    return QDir(pasta()).filePath(QStringLiteral("lib%1.so").arg(nome));
}

bool nLibraryLoader::estaCarregada(const QString& nome) const
{
    for (const auto& l : m_carregadas)
        if (l.nome.compare(nome, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QStringList nLibraryLoader::carregadas() const
{
    QStringList out;
    for (const auto& l : m_carregadas)
        out << l.nome;
    return out;
}

QStringList& nLibraryLoader::noProcesso()
{
    static QStringList nomes;
    return nomes;
}

bool nLibraryLoader::carregadaNoProcesso(const QString& nome)
{
    return noProcesso().contains(nome, Qt::CaseInsensitive);
}

QStringList nLibraryLoader::carregar(const QStringList& nomes)
{
    QStringList avisos;
    for (const QString& n : nomes) {
        QString aviso;
        carregarBiblioteca(n, &aviso);
        if (!aviso.isEmpty()) {
            qWarning().noquote() << aviso;
            avisos << aviso;
        }
    }
    return avisos;
}

bool nLibraryLoader::carregarBiblioteca(const QString& nome, QString* aviso)
{
    static const QRegularExpression nomeValido(QStringLiteral("^[A-Za-z][A-Za-z0-9_]{0,63}$"));
    auto falha = [&](const QString& texto) {
        if (aviso)
            *aviso = texto;
        return false;
    };
    // The name becomes part of a file path and of two symbol names, so it must be a letter
    // followed by up to 63 letters, digits or underscores; a slash or a dot is refused.
    if (!nomeValido.match(nome).hasMatch())
        return falha(QStringLiteral("Nome de biblioteca inválido: %1").arg(nome));
    // Returns before the window library is looked at: switching windows on later does not bring it
    // in for a library already loaded.
    if (estaCarregada(nome))
        return true;
    if (m_pode && !m_pode(nome)) {
        if (!m_recusadas.contains(nome))
            m_recusadas << nome;
        // aviso is left as it was, so carregar reports nothing; the refusal is recorded only in
        // m_recusadas.
        return false;
    }
    if (!carregarArquivo(nome, aviso))
        return false;
    const QString janelas = nomeJanelas(nome);
    // A window library that is not in the folder is passed over in silence, whereas
    // carregarArquivo would warn about it.
    if (m_janelas && !estaCarregada(janelas) && QFileInfo::exists(arquivo(janelas)))
        carregarArquivo(janelas, aviso);
    return true;
}

bool nLibraryLoader::carregarArquivo(const QString& nome, QString* aviso)
{
    auto falha = [&](const QString& texto) {
        if (aviso)
            *aviso = texto;
        return false;
    };
    const QString path = arquivo(nome);
    if (!QFileInfo::exists(path))
        return falha(QStringLiteral("Biblioteca %1 não encontrada em %2: seus cadastros e processos não estarão disponíveis")
                         .arg(nome, QDir::toNativeSeparators(pasta())));
    auto lib = std::make_unique<QLibrary>(path);
    if (!lib->load())
        return falha(QStringLiteral("Não foi possível carregar a biblioteca %1: %2").arg(nome, lib->errorString()));
    auto init = reinterpret_cast<void (*)()>(lib->resolve((nome + QStringLiteral("_initialize")).toLatin1().constData()));
    auto fin = reinterpret_cast<void (*)()>(lib->resolve((nome + QStringLiteral("_finalize")).toLatin1().constData()));
    // Both entries are required before either runs, so no library gets started that could not be
    // finalized.
    if (!init || !fin) {
        lib->unload();
        return falha(QStringLiteral("A biblioteca %1 não tem as entradas %1_initialize e %1_finalize").arg(nome));
    }
    try {
        init();
    } catch (const std::exception& e) {
        // Undo what the entry registered before it failed.
        try {
            fin();
        } catch (...) {
        }
        lib->unload();
        return falha(QStringLiteral("Falha ao iniciar a biblioteca %1: %2").arg(nome, mensagemDe(e)));
    }
    m_carregadas.push_back(Loaded{nome, std::move(lib), fin});
    noProcesso().append(nome);
    return true;
}

void nLibraryLoader::descarregar()
{
    while (!m_carregadas.empty()) {
        Loaded l = std::move(m_carregadas.back());
        m_carregadas.pop_back();
        noProcesso().removeOne(l.nome);
        // finalize is code inside the library, so it has to run before unload. A std::exception
        // from it is logged and the remaining libraries are still unloaded.
        try {
            if (l.finalize)
                l.finalize();
        } catch (const std::exception& e) {
            qWarning().noquote() << QStringLiteral("Falha ao encerrar a biblioteca %1: %2").arg(l.nome, mensagemDe(e));
        }
        l.lib->unload();
    }
}
