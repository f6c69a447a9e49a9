#include "nCsvImport.h"
#include "nEstatisticas.h"
#include "TnDMClientDataSet.h"
#include "nExceptions.h"
#include "nRegistry.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QStringDecoder>

namespace {

QString decodeUtf8(const QByteArray& dados)
{
    QByteArray b = dados;
    if (b.startsWith("\xEF\xBB\xBF"))
        b.remove(0, 3);
    QStringDecoder dec(QStringDecoder::Utf8);
    QString text = dec.decode(b);
    if (!dec.hasError())
        return text;
    const QList<QByteArray> lines = b.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        QStringDecoder d(QStringDecoder::Utf8);
        (void)d.decode(lines[i]).operator QString();
        if (d.hasError())
            throw EnError(QStringLiteral("O arquivo não está em UTF-8 (linha %1): salve-o como \"CSV UTF-8\"").arg(i + 1));
    }
    throw EnError(QStringLiteral("O arquivo não está em UTF-8: salve-o como \"CSV UTF-8\""));
}

// Separator of the header line: the first line that holds more than blanks (or separators alone: read
// with them it is blank, and the header after it is read with the same separator; the reader skips the
// blank lines before it). The one of ';' and ',' found more often there outside quotes wins (';' on a tie
// and when the header has a single column). As for the reader, a quote opens a quoted field only at the
// start of a field (after either separator, blanks aside); anywhere else it is text, so the line ends
// where the reader ends it and a header written back with the separator chosen is read with it again.
QChar detectSeparator(const QString& text)
{
    int semi = 0, comma = 0;
    bool conteudo = false;
    bool quoted = false;
    bool wasQuoted = false;   // the current field began with a quote
    bool campoVazio = true;   // nothing but blanks in the current field so far
    const int n = int(text.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                    conteudo = true;
                    ++i;
                } else {
                    quoted = false;
                }
            } else if (!c.isSpace()) {
                conteudo = true;
            }
            continue;
        }
        if (c == QLatin1Char('"') && campoVazio && !wasQuoted) {
            quoted = true;
            wasQuoted = true;
        } else if (c == QLatin1Char(';') || c == QLatin1Char(',')) {
            ++(c == QLatin1Char(';') ? semi : comma);
            campoVazio = true;
            wasQuoted = false;
        } else if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n')) {
            continue;
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            if (conteudo || semi > 0 || comma > 0)
                break;
            campoVazio = true;
            wasQuoted = false;
        } else if (!c.isSpace()) {
            conteudo = true;
            campoVazio = false;
        }
    }
    return comma > semi ? QLatin1Char(',') : QLatin1Char(';');
}

bool blank(const QStringList& values)
{
    for (const QString& v : values)
        if (!v.trimmed().isEmpty())
            return false;
    return true;
}

} // namespace

nCsvTabela nLerCsv(const QByteArray& dados)
{
    // The same limits as for a file read from disk.
    for (int inicio = 0, numero = 1; inicio < dados.size(); ++numero) {
        int fim = int(dados.indexOf('\n', inicio));
        if (fim < 0)
            fim = int(dados.size());
        nCsvVerificarLinha(dados.mid(inicio, fim - inicio), numero);
        inicio = fim + 1;
    }
    const QString text = decodeUtf8(dados);
    nCsvTabela t;
    t.separador = detectSeparator(text);
    const QChar sep = t.separador;

    std::vector<nCsvLinha> records;
    nCsvLinha cur;
    cur.linha = 1;
    QString field;
    bool quoted = false;       // inside a quoted field
    bool wasQuoted = false;    // the current field began with a quote
    int line = 1;
    int quoteLine = 0;
    auto endField = [&] {
        cur.valores << (wasQuoted ? field : field.trimmed());
        field.clear();
        wasQuoted = false;
    };
    auto endRecord = [&] {
        endField();
        records.push_back(std::move(cur));
        cur = nCsvLinha();
    };
    const int n = int(text.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (c == QLatin1Char('\n'))
                    ++line;
                field += c;
            }
            continue;
        }
        if (c == QLatin1Char('"') && field.trimmed().isEmpty() && !wasQuoted) {
            field.clear();
            quoted = true;
            wasQuoted = true;
            quoteLine = line;
        } else if (c == sep) {
            endField();
        } else if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n')) {
            continue;
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            endRecord();
            ++line;
            cur.linha = line;
        } else if (wasQuoted) {
            // Text after the closing quote: keep it, as a spreadsheet would show it.
            if (!c.isSpace())
                field += c;
        } else {
            field += c;
        }
    }
    if (quoted)
        throw EnError(QStringLiteral("Aspas abertas na linha %1 não foram fechadas").arg(quoteLine));
    if (!field.isEmpty() || wasQuoted || !cur.valores.isEmpty())
        endRecord();

    auto it = records.begin();
    while (it != records.end() && blank(it->valores))
        ++it;
    if (it == records.end())
        throw EnError(QStringLiteral("O arquivo está vazio: a primeira linha deve trazer os nomes das colunas"));
    QSet<QString> seen;
    for (const QString& raw : it->valores) {
        // A byte-order mark that is not at the start of the file (blank lines before it) is no part of a name.
        QString name = raw.trimmed();
        while (name.startsWith(QChar(0xFEFF)))
            name = name.mid(1).trimmed();
        if (name.isEmpty())
            throw EnError(QStringLiteral("Coluna sem nome no cabeçalho (linha %1)").arg(it->linha));
        if (seen.contains(name.toUpper()))
            throw EnError(QStringLiteral("Coluna %1 repetida no cabeçalho (linha %2)").arg(name).arg(it->linha));
        seen.insert(name.toUpper());
        t.cabecalho << name;
    }
    for (++it; it != records.end(); ++it)
        if (!blank(it->valores))
            t.linhas.push_back(std::move(*it));
    return t;
}

nCsvTabela nLerCsvArquivo(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw EnError(QStringLiteral("Não foi possível abrir o arquivo %1: %2").arg(caminho, f.errorString()));
    // Read line by line, so that a file that is not text (a device, a binary) stops at its first bad line
    // instead of filling the memory.
    QByteArray dados;
    int linha = 0;
    for (;;) {
        // Devices tell no end in advance: read until nothing comes.
        const QByteArray l = f.readLine(qint64(nCsvTamanhoMaximoLinha) + 2);
        if (l.isEmpty()) {
            if (f.error() != QFileDevice::NoError)
                throw EnError(QStringLiteral("Erro ao ler o arquivo %1: %2").arg(caminho, f.errorString()));
            break;
        }
        ++linha;
        nCsvVerificarLinha(l, linha);
        dados += l;
    }
    return nLerCsv(dados);
}

void nCsvVerificarLinha(const QByteArray& linha, int numero)
{
    QByteArray conteudo = linha;
    while (conteudo.endsWith('\n') || conteudo.endsWith('\r'))
        conteudo.chop(1);
    if (conteudo.size() > nCsvTamanhoMaximoLinha)
        throw EnError(QStringLiteral("A linha %1 passa de 1 MiB: o arquivo não é um CSV de texto").arg(numero));
    if (conteudo.contains('\0'))
        throw EnError(QStringLiteral("A linha %1 tem um caractere nulo: o arquivo não é um CSV de texto").arg(numero));
}

QString nCsvCampo(const QString& valor, QChar separador, bool protegerFormula)
{
    if (protegerFormula && nCsvPareceFormula(valor)) {
        // A spreadsheet would run it: an apostrophe in front makes it text (the importer takes it off again).
        QString v = QLatin1Char('\'') + valor;
        v.replace(QLatin1String("\""), QLatin1String("\"\""));
        return QLatin1Char('"') + v + QLatin1Char('"');
    }
    // Either separator is quoted: a header written with the other one unquoted could be read with it.
    if (!valor.contains(separador) && !valor.contains(QLatin1Char(';')) && !valor.contains(QLatin1Char(','))
        && !valor.contains(QLatin1Char('"')) && !valor.contains(QLatin1Char('\n'))
        && !valor.contains(QLatin1Char('\r')) && valor.trimmed() == valor)
        return valor;
    QString v = valor;
    v.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + v + QLatin1Char('"');
}

bool nCsvPareceFormula(const QString& valor)
{
    return !valor.isEmpty() && QStringLiteral("=+-@").contains(valor.at(0));
}

QStringList nCsvColunasRejeicao()
{
    return {QStringLiteral("IMPORTACAO_LINHA"), QStringLiteral("IMPORTACAO_CAMPO"), QStringLiteral("IMPORTACAO_ERRO")};
}

QString nCsvArquivoRejeitados(const QString& caminho)
{
    QString base = caminho;
    if (base.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
        base.chop(4);
    return base + QStringLiteral(".rejeitados.csv");
}

QString nResultadoImportacao::resumo() const
{
    QString s = QStringLiteral("%1 linhas lidas, %2 aceitas, %3 rejeitadas").arg(lidas).arg(aceitas).arg(rejeitadas());
    if (!arquivoRejeitados.isEmpty())
        s += QStringLiteral(" (gravadas em %1)").arg(arquivoRejeitados);
    return s;
}

namespace {

nResultadoImportacao importarTabela(const nCsvTabela& t, const QString& caminho, const nCsvPostarLinha& postar)
{
    const QStringList ignoradas = nCsvColunasRejeicao();
    QList<int> colunas;   // indexes of the columns handed to the registration
    for (int i = 0; i < t.cabecalho.size(); ++i)
        if (!ignoradas.contains(t.cabecalho[i], Qt::CaseInsensitive))
            colunas << i;

    nResultadoImportacao r;
    std::vector<const nCsvLinha*> recusadas;
    for (const nCsvLinha& l : t.linhas) {
        ++r.lidas;
        nCsvRejeicao rej{l.linha, {}, {}};
        if (l.valores.size() != t.cabecalho.size()) {
            rej.mensagem = QStringLiteral("A linha tem %1 valores e o cabeçalho tem %2 colunas")
                               .arg(l.valores.size()).arg(t.cabecalho.size());
            // Values beyond the header go into the message, so that nothing typed is lost.
            if (l.valores.size() > t.cabecalho.size())
                rej.mensagem += QStringLiteral("; valores a mais: %1")
                                    .arg(l.valores.mid(t.cabecalho.size()).join(QStringLiteral(" | ")));
        } else {
            std::vector<std::pair<QString, QString>> valores;
            for (int i : colunas) {
                const QString& v = l.valores[i];
                // A value protected in a rejects file ("'=...") is imported as it was typed.
                if (v.size() > 1 && v.at(0) == QLatin1Char('\'') && nCsvPareceFormula(v.mid(1)))
                    valores.emplace_back(t.cabecalho[i], v.mid(1));
                else
                    valores.emplace_back(t.cabecalho[i], v);
            }
            try {
                postar(valores);
                ++r.aceitas;
                continue;
            } catch (const EnField& e) {
                rej.campo = e.fieldName();
                rej.mensagem = e.message();
            } catch (const EnParam& e) {
                rej.campo = e.alias();
                rej.mensagem = e.message();
            } catch (const EnDatabaseError& e) {
                if (!nErroDaLinha(e))
                    throw;   // the database itself failed: no later row would be written either
                // The engine's reason, without the statement (the same for every row).
                rej.mensagem = e.textoBanco().isEmpty() ? e.message() : e.textoBanco();
            } catch (const EnError& e) {
                rej.mensagem = e.message();
            }
        }
        // One reason per row, on one line and of bounded length.
        rej.mensagem = rej.mensagem.simplified();
        if (rej.mensagem.size() > 500)
            rej.mensagem = rej.mensagem.left(497) + QStringLiteral("...");
        r.rejeicoes.push_back(rej);
        recusadas.push_back(&l);
    }

    const QString rejPath = nCsvArquivoRejeitados(caminho);
    if (recusadas.empty()) {
        QFile::remove(rejPath);   // a previous run's rejects no longer apply
        return r;
    }
    const QChar sep = t.separador;
    QSaveFile out(rejPath);
    if (!out.open(QIODevice::WriteOnly))
        throw EnError(QStringLiteral("Não foi possível gravar o arquivo de rejeitados %1: %2").arg(rejPath, out.errorString()));
    auto writeLine = [&](const QStringList& fields) {
        QStringList q;
        for (const QString& f : fields)
            q << nCsvCampo(f, sep, true);
        out.write(q.join(sep).toUtf8() + "\n");
    };
    QStringList header;
    for (int i : colunas)
        header << t.cabecalho[i];
    writeLine(header + ignoradas);
    for (size_t k = 0; k < recusadas.size(); ++k) {
        const nCsvLinha& l = *recusadas[k];
        QStringList fields;
        for (int i : colunas)
            fields << l.valores.value(i);
        const nCsvRejeicao& rej = r.rejeicoes[k];
        writeLine(fields + QStringList{QString::number(rej.linha), rej.campo, rej.mensagem});
    }
    if (!out.commit())
        throw EnError(QStringLiteral("Não foi possível gravar o arquivo de rejeitados %1: %2").arg(rejPath, out.errorString()));
    r.arquivoRejeitados = rejPath;
    return r;
}

} // namespace

nResultadoImportacao nImportarCsv(const QString& caminho, const nCsvPostarLinha& postar)
{
    return importarTabela(nLerCsvArquivo(caminho), caminho, postar);
}

nResultadoImportacao nImportarCsvCadastro(nDMConexao& con, const QString& className, const QString& caminho)
{
    // Read the file first: a bad file stops before anything is created.
    const nCsvTabela t = nLerCsvArquivo(caminho);
    nDMPtr<TnDataModule> dm = CriarDM(className);
    auto* cadastro = dynamic_cast<TnDMClientDataSet*>(dm.get());
    if (!cadastro)
        throw EnError(QStringLiteral("%1 não é um cadastro: só cadastros recebem importação").arg(className));
    cadastro->setConexao(&con);
    cadastro->setImportando(true);
    cadastro->AplicarSelecao = false;   // an import is not limited to the selected period
    cadastro->Open();
    const nResultadoImportacao r =
        importarTabela(t, caminho, [&](const nCamposDigitados& valores) { cadastro->post(valores); });
    if (const QString tabela = cadastro->cds().UpdateTableName(); !tabela.isEmpty())
        AtualizarEstatisticas(con, tabela);
    return r;
}
