#pragma once
#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

class nDMConexao;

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

// Parses the file's bytes; EnError for text that is not UTF-8, an empty file, an empty or repeated column
// name, or a quote left open (each naming the line).
nCsvTabela nLerCsv(const QByteArray& dados);
nCsvTabela nLerCsvArquivo(const QString& caminho);

// One field of a CSV line, quoted when needed. With protegerFormula a value that a spreadsheet would run
// as a formula (starting with =, +, - or @) is written with an apostrophe in front.
QString nCsvCampo(const QString& valor, QChar separador, bool protegerFormula = false);
bool nCsvPareceFormula(const QString& valor);

// The longest line a CSV file may have (1 MiB, without the line break); a longer line, or a line with a
// NUL byte, means the file is not CSV text and is refused naming the line.
inline constexpr int nCsvTamanhoMaximoLinha = 1024 * 1024;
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
    std::vector<nCsvRejeicao> rejeicoes;
    QString arquivoRejeitados;   // empty when every row was accepted

    int rejeitadas() const { return int(rejeicoes.size()); }
    // "12 linhas lidas, 10 aceitas, 2 rejeitadas (gravadas em X)"
    QString resumo() const;
};

// Posts one row given as (column, text) pairs in the file's order; a refusal is an exception: EnField
// names the field, any other EnError is a refusal of the whole row.
using nCsvPostarLinha = std::function<void(const std::vector<std::pair<QString, QString>>& valores)>;

// Reads `caminho`, posts each row, writes the refused rows (with the line, field and message) to
// nCsvArquivoRejeitados(caminho) and returns the counts. A row with more or fewer values than the
// header is refused without being posted. Errors reading the file itself are EnError.
nResultadoImportacao nImportarCsv(const QString& caminho, const nCsvPostarLinha& postar);
// "dados.csv" -> "dados.rejeitados.csv"
QString nCsvArquivoRejeitados(const QString& caminho);

// Imports into the registration `className` (a TnDMClientDataSet) in the framework's importing mode:
// each row goes through the registration's hooks and is saved on its own.
nResultadoImportacao nImportarCsvCadastro(nDMConexao& con, const QString& className, const QString& caminho);
