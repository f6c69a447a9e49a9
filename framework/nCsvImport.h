#pragma once
#include <QByteArray>
#include <QChar>
#include <QStringDecoder>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

class nDMConexao;
class QIODevice;

// A CSV file in UTF-8 with a header row of column names. The separator is ";" (as spreadsheets in
// Brazilian Portuguese save it) or ",", told by the header line. Fields may be quoted with '"' (a doubled
// quote inside stands for one) and then may hold separators and line breaks.
struct nCsvLinha {
    int linha = 0;          // line number in the file where the row starts (the header is line 1)
    QStringList valores;
};

struct nCsvTabela {
    QChar separador = QLatin1Char(';');
    QStringList cabecalho;  // column names, trimmed
    std::vector<nCsvLinha> linhas;   // blank lines left out
};

// Reads a CSV file record by record from a device, a line at a time, so that only the record being read
// is held in memory, whatever the file's size. The header is read on construction. EnError (naming the
// line) for text that is not UTF-8, a line longer than nCsvTamanhoMaximoLinha or holding a NUL byte, a
// record longer than nCsvTamanhoMaximoRegistro, an empty file, an empty or repeated column name, or a
// quote left open.
class nCsvLeitor {
public:
    explicit nCsvLeitor(QIODevice& origem);
    QChar separador() const { return m_sep; }
    const QStringList& cabecalho() const { return m_cabecalho; }
    // The next record that is not blank; false at the end of the file.
    bool proxima(nCsvLinha& linha);

private:
    bool lerLinhaFisica();          // appends the next line of the device to m_texto; false at the end
    bool registro(nCsvLinha& linha);   // the next record, blank or not; false at the end
    QIODevice& m_origem;
    QByteArray m_buffer;            // reused for every line read
    QStringDecoder m_utf8{QStringDecoder::Utf8};
    int m_linhaFisica = 0;          // lines read from the device (by line feed)
    bool m_fimOrigem = false;
    QString m_texto;                // decoded text not yet parsed, from m_pos
    qsizetype m_pos = 0;
    QChar m_sep = QLatin1Char(';');
    QStringList m_cabecalho;
    // parser state
    int m_linha = 1;                // line where the text at m_pos lies (line feeds and lone returns)
    bool m_entreAspas = false;
    int m_linhaAspas = 0;
    qsizetype m_tamanhoRegistro = 0;
};

// The next line of `origem` (with its line break), at most `maximo` bytes, read through `buffer` (kept
// between calls, so that no line allocates the longest size); empty at the end.
QByteArray nLerLinhaLimitada(QIODevice& origem, QByteArray& buffer, qint64 maximo);

// Parses the file's bytes (the same reader over a buffer, for tests and fuzzing).
nCsvTabela nLerCsv(const QByteArray& dados);
nCsvTabela nLerCsvArquivo(const QString& caminho);

// One field of a CSV line, quoted when needed. With protegerFormula a value that a spreadsheet would run
// as a formula (starting with =, +, - or @) is written with an apostrophe in front.
QString nCsvCampo(const QString& valor, QChar separador, bool protegerFormula = false);
bool nCsvPareceFormula(const QString& valor);

// The longest line a CSV file may have (1 MiB, without the line break); a longer line, or a line with a
// NUL byte, means the file is not CSV text and is refused naming the line.
inline constexpr int nCsvTamanhoMaximoLinha = 1024 * 1024;
// The longest record (a quoted field may span lines): 16 MiB; a longer one is refused naming its line.
inline constexpr int nCsvTamanhoMaximoRegistro = 16 * 1024 * 1024;
void nCsvVerificarLinha(const QByteArray& linha, int numero);

// Columns written by the importer to the rejects file; the importer skips them, so a corrected rejects
// file can be imported as it stands.
QStringList nCsvColunasRejeicao();   // IMPORTACAO_LINHA, IMPORTACAO_CAMPO, IMPORTACAO_ERRO

struct nCsvRejeicao {
    int linha = 0;
    QString campo;          // empty when the failure is not about one field
    QString mensagem;
};

struct nResultadoImportacao {
    int lidas = 0;
    int aceitas = 0;
    int recusadas = 0;
    // The first kRejeicoesGuardadas refusals (every one is in the rejects file and handed to aoRejeitar).
    std::vector<nCsvRejeicao> rejeicoes;
    static constexpr int kRejeicoesGuardadas = 1000;
    QString arquivoRejeitados;   // empty when every row was accepted

    int rejeitadas() const { return recusadas; }
    // "12 linhas lidas, 10 aceitas, 2 rejeitadas (gravadas em X)"
    QString resumo() const;
};

// Posts one row given as (column, text) pairs in the file's order; a refusal is an exception: EnField
// names the field, any other EnError is a refusal of the whole row.
using nCsvPostarLinha = std::function<void(const std::vector<std::pair<QString, QString>>& valores)>;
// Told of each refused row as it is refused.
using nCsvAoRejeitar = std::function<void(const nCsvRejeicao&)>;

// Reads `caminho` as a stream, posts each row, writes the refused rows (with the line, field and message)
// to nCsvArquivoRejeitados(caminho) as they come and returns the counts. A row with more or fewer values
// than the header is refused without being posted. A regular file is read through once before anything
// is posted, so that a file that is not CSV text posts nothing; errors reading it are EnError.
nResultadoImportacao nImportarCsv(const QString& caminho, const nCsvPostarLinha& postar, const nCsvAoRejeitar& aoRejeitar = {});
// "dados.csv" -> "dados.rejeitados.csv"
QString nCsvArquivoRejeitados(const QString& caminho);

// Imports into the registration `className` (a TnDMClientDataSet) in the framework's importing mode:
// each row goes through the registration's hooks and is saved at once. The rows go in batches of
// kLinhasPorLote: each batch reads the stored records of its keys (the dataset holds no more than one
// batch) and runs in one transaction holding the table's write lock. A row refused by a check or by a
// rule of the table is a rejected row; any other database failure stops the import with its message: the
// batch under way is undone, the batches before it stay saved (the message names the last line saved).
inline constexpr int kLinhasPorLote = 1000;
nResultadoImportacao nImportarCsvCadastro(nDMConexao& con, const QString& className, const QString& caminho,
                                          const nCsvAoRejeitar& aoRejeitar = {});
