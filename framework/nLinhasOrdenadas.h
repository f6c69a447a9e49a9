#pragma once
#include <QString>
#include <QStringDecoder>
#include <functional>
#include <memory>
#include <vector>

class QFile;
class QTemporaryFile;

// The lines of a text file in the order of a key (stable: lines of equal keys keep the file's order),
// with memory bounded whatever the file's size: the file is read once in parts of up to `bytesPorParte`
// of text, each part sorted in memory and, when the file has more than one, written to a temporary file;
// the parts are then merged (every 32 parts into one as they come, so that few files are open). Lines end with \n or \r\n; a line that is not UTF-8 is read as Latin-1
// (files written by older tools). EnError when the file cannot be read or is not text (a NUL byte, a
// line longer than 1 MiB), naming it.
class nLinhasOrdenadas {
public:
    using Chave = std::function<QString(const QString& linha)>;
    static constexpr qint64 kBytesPorParte = 4 * 1024 * 1024;
    static constexpr int kTamanhoMaximoLinha = 1024 * 1024;

    nLinhasOrdenadas(const QString& caminho, Chave chave, qint64 bytesPorParte = kBytesPorParte);
    ~nLinhasOrdenadas();
    nLinhasOrdenadas(const nLinhasOrdenadas&) = delete;
    nLinhasOrdenadas& operator=(const nLinhasOrdenadas&) = delete;

    int total() const { return m_total; }      // lines of the file
    int partes() const { return int(m_partes.size()); }   // temporary files merged at the end (0: sorted in memory)
    // The next line in order; false after the last.
    bool proxima(QString& linha);

private:
    struct Parte;
    struct Item {
        QString chave;
        QString linha;
    };
    void gravarParte(std::vector<Item>& itens);
    bool menorDasPartes(QString& linha);
    static constexpr size_t kPartesAbertas = 32;
    Chave m_chave;
    int m_total = 0;
    std::vector<Item> m_memoria;   // the only part, when the file fits in one
    size_t m_posMemoria = 0;
    std::vector<std::unique_ptr<Parte>> m_partes;
};

// One line of a text file as read by nLinhasOrdenadas (without its line break); false at the end.
bool nLerLinhaTexto(QFile& f, QStringDecoder& utf8, int numero, QString& linha);
