/*
 * Sorts the lines of a text file by a computed key, through temporary files when the text fills
 * more than one part. The constructor does all the reading: it collects lines, hands full batches
 * to gravarParte, and either keeps a single sorted batch in memory or rewinds the written parts
 * for merging. proxima then gives one line at a time, from memory or through menorDasPartes, and
 * moves it out, so the result can be read once. The parts hold lines without keys; the key is
 * computed again on reading, so m_chave must answer the same for the same line.
 */
#include "nLinhasOrdenadas.h"
#include "nCsvImport.h"
#include "nExceptions.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>

bool nLerLinhaTexto(QFile& f, QStringDecoder& utf8, int numero, QString& linha)
{
    static thread_local QByteArray buffer;
    // Two bytes over the maximum leave room for \r\n: a line of exactly 1 MiB passes, and a longer
    // one is still over the maximum once its line break is removed.
    QByteArray b = nLerLinhaLimitada(f, buffer, qint64(nLinhasOrdenadas::kTamanhoMaximoLinha) + 2);
    if (b.isEmpty()) {
        if (f.error() != QFileDevice::NoError)
            throw EnError(QStringLiteral("Erro ao ler o arquivo %1: %2").arg(f.fileName(), f.errorString()));
        return false;
    }
    if (b.endsWith('\n'))
        b.chop(1);
    if (b.endsWith('\r'))
        b.chop(1);
    if (b.size() > nLinhasOrdenadas::kTamanhoMaximoLinha)
        throw EnError(QStringLiteral("O arquivo %1 não é um arquivo de texto: a linha %2 passa de 1 MiB").arg(f.fileName()).arg(numero));
    if (b.contains('\0'))
        throw EnError(QStringLiteral("O arquivo %1 não é um arquivo de texto").arg(f.fileName()));
    linha = utf8.decode(b);
    // The decoder keeps its error until it is reset; without resetState the lines after this one
    // would be taken for Latin-1 too.
    if (utf8.hasError()) {
        utf8.resetState();
        linha = QString::fromLatin1(b);   // files written by older tools
    }
    return true;
}

// One sorted run in a temporary file, with its current line in atual. The calls go abrir, gravar
// per line, concluirGravacao, then inicio and avancar. Lines are stored as UTF-8 whatever the
// source held, so reading them back needs no Latin-1 fallback.
struct nLinhasOrdenadas::Parte {
    QTemporaryFile arquivo;
    QStringDecoder utf8{QStringDecoder::Utf8, QStringConverter::Flag::Stateless};
    Item atual;
    bool fim = false;

    void abrir()
    {
        if (!arquivo.open())
            throw EnError(QStringLiteral("Não foi possível criar o arquivo temporário da ordenação: %1").arg(arquivo.errorString()));
    }
    void gravar(const QString& linha)
    {
        QByteArray b = linha.toUtf8();
        b += '\n';
        if (arquivo.write(b) != b.size())
            throw EnError(QStringLiteral("Não foi possível gravar o arquivo temporário da ordenação: %1").arg(arquivo.errorString()));
    }
    void concluirGravacao()
    {
        if (!arquivo.flush())
            throw EnError(QStringLiteral("Não foi possível gravar o arquivo temporário da ordenação: %1").arg(arquivo.errorString()));
    }
    void inicio(const Chave& chave)
    {
        if (!arquivo.seek(0))
            throw EnError(QStringLiteral("Erro ao ler o arquivo temporário da ordenação: %1").arg(arquivo.errorString()));
        fim = false;
        avancar(chave);
    }

    void avancar(const Chave& chave)
    {
        QByteArray b = arquivo.readLine();
        // An empty line is stored as a lone \n, so an empty result means the end of the part or an
        // error.
        if (b.isEmpty()) {
            if (arquivo.error() != QFileDevice::NoError)
                throw EnError(QStringLiteral("Erro ao ler o arquivo temporário da ordenação: %1").arg(arquivo.errorString()));
            fim = true;
            return;
        }
        b.chop(1);   // written with \n after every line
        atual.linha = utf8.decode(b);
        atual.chave = chave(atual.linha);
    }
};

nLinhasOrdenadas::nLinhasOrdenadas(const QString& caminho, Chave chave, qint64 bytesPorParte) : m_chave(std::move(chave))
{
    QFile f(caminho);
    if (!QFileInfo(caminho).isFile() || !f.open(QIODevice::ReadOnly))
        throw EnError(QStringLiteral("Não foi possível abrir o arquivo %1").arg(caminho));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    std::vector<Item> itens;
    qint64 bytes = 0;
    QString linha;
    while (nLerLinhaTexto(f, utf8, m_total + 1, linha)) {
        ++m_total;
        bytes += linha.size();
        itens.push_back({m_chave(linha), linha});
        if (bytes >= bytesPorParte) {
            gravarParte(itens);
            bytes = 0;
        }
    }
    if (m_partes.empty()) {
        std::stable_sort(itens.begin(), itens.end(), [](const Item& a, const Item& b) { return a.chave < b.chave; });
        m_memoria = std::move(itens);
        return;
    }
    // The last line may have just filled a part, leaving nothing to write.
    if (!itens.empty())
        gravarParte(itens);
    for (auto& p : m_partes)
        p->inicio(m_chave);
}

nLinhasOrdenadas::~nLinhasOrdenadas() = default;

void nLinhasOrdenadas::gravarParte(std::vector<Item>& itens)
{
    std::stable_sort(itens.begin(), itens.end(), [](const Item& a, const Item& b) { return a.chave < b.chave; });
    auto p = std::make_unique<Parte>();
    p->abrir();
    for (const Item& i : itens)
        p->gravar(i.linha);
    p->concluirGravacao();
    itens.clear();
    itens.shrink_to_fit();
    m_partes.push_back(std::move(p));
    // Few files open at once: the parts written so far are merged into one (they are the file's first
    // lines, so the merged part keeps their place in the order).
    if (m_partes.size() >= kPartesAbertas) {
        // With kPartesAbertas at 32, the 32nd part written sets off the first merge and the 63rd
        // the next, since the merged part stays in the list: 1 + 31 = 32.
        auto juntas = std::make_unique<Parte>();
        juntas->abrir();
        for (auto& q : m_partes)
            q->inicio(m_chave);
        QString linha;
        while (menorDasPartes(linha))
            juntas->gravar(linha);
        juntas->concluirGravacao();
        m_partes.clear();
        m_partes.push_back(std::move(juntas));
    }
}

bool nLinhasOrdenadas::menorDasPartes(QString& linha)
{
    // The smallest key of the parts' current lines; on a tie the earlier part (earlier in the file).
    Parte* menor = nullptr;
    for (auto& p : m_partes)
        if (!p->fim && (!menor || p->atual.chave < menor->atual.chave))
            menor = p.get();
    if (!menor)
        return false;
    // The line is moved out first because avancar overwrites atual.
    linha = std::move(menor->atual.linha);
    menor->avancar(m_chave);
    return true;
}

bool nLinhasOrdenadas::proxima(QString& linha)
{
    if (m_partes.empty()) {
        if (m_posMemoria >= m_memoria.size())
            return false;
        linha = std::move(m_memoria[m_posMemoria++].linha);
        return true;
    }
    return menorDasPartes(linha);
}
