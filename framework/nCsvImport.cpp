#include "nCsvImport.h"
#include "nEstatisticas.h"
#include "TnDMClientDataSet.h"
#include "nDMConexao.h"
#include "nExceptions.h"
#include "nRegistry.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <memory>
#include <optional>
#include <QStringDecoder>

namespace {

// Separator of the header line: the first line that holds more than blanks (or separators alone: read
// with them it is blank, and the header after it is read with the same separator; the reader skips the
// blank lines before it). The one of ';' and ',' found more often there outside quotes wins (';' on a tie
// and when the header has a single column). As for the reader, a quote opens a quoted field only at the
// start of a field (after either separator, blanks aside); anywhere else it is text, so the line ends
// where the reader ends it and a header written back with the separator chosen is read with it again.
// `decidido` tells whether that line ended within `text` (otherwise more of the file may change the answer).
QChar detectSeparator(const QString& text, bool* decidido)
{
    *decidido = false;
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
            if (conteudo || semi > 0 || comma > 0) {
                *decidido = true;
                break;
            }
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

// ---------------------------------------------------------------- reader

nCsvLeitor::nCsvLeitor(QIODevice& origem)
    : m_origem(origem), m_utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom)
{
    // The separator is told by the text up to the header line: only those lines are read ahead.
    bool decidido = false;
    while (lerLinhaFisica()) {
        m_sep = detectSeparator(m_texto, &decidido);
        if (decidido || m_texto.size() > nCsvTamanhoMaximoRegistro)
            break;
    }
    nCsvLinha h;
    bool achou = false;
    while (registro(h))
        if (!blank(h.valores)) {
            achou = true;
            break;
        }
    if (!achou)
        throw EnError(QStringLiteral("O arquivo está vazio: a primeira linha deve trazer os nomes das colunas"));
    QSet<QString> seen;
    for (const QString& raw : h.valores) {
        // A byte-order mark that is not at the start of the file (blank lines before it) is no part of a name.
        QString name = raw.trimmed();
        while (name.startsWith(QChar(0xFEFF)))
            name = name.mid(1).trimmed();
        if (name.isEmpty())
            throw EnError(QStringLiteral("Coluna sem nome no cabeçalho (linha %1)").arg(h.linha));
        if (seen.contains(name.toUpper()))
            throw EnError(QStringLiteral("Coluna %1 repetida no cabeçalho (linha %2)").arg(name).arg(h.linha));
        seen.insert(name.toUpper());
        m_cabecalho << name;
    }
}

bool nCsvLeitor::lerLinhaFisica()
{
    if (m_fimOrigem)
        return false;
    // Devices tell no end in advance: read until nothing comes. A line is read up to just past the
    // limit, so that a file that is not text (a device, a binary) stops at its first bad line.
    QByteArray l = nLerLinhaLimitada(m_origem, m_buffer, qint64(nCsvTamanhoMaximoLinha) + 2);
    if (l.isEmpty()) {
        if (auto* f = qobject_cast<QFileDevice*>(&m_origem); f && f->error() != QFileDevice::NoError)
            throw EnError(QStringLiteral("Erro ao ler o arquivo %1: %2").arg(f->fileName(), f->errorString()));
        m_fimOrigem = true;
        return false;
    }
    ++m_linhaFisica;
    nCsvVerificarLinha(l, m_linhaFisica);
    if (m_linhaFisica == 1 && l.startsWith("\xEF\xBB\xBF"))
        l.remove(0, 3);
    QString t = m_utf8.decode(l);
    if (m_utf8.hasError())
        throw EnError(QStringLiteral("O arquivo não está em UTF-8 (linha %1): salve-o como \"CSV UTF-8\"").arg(m_linhaFisica));
    // Text already parsed is dropped: memory holds the record being read.
    if (m_pos >= m_texto.size()) {
        m_texto = std::move(t);
        m_pos = 0;
    } else {
        m_texto += t;
    }
    return true;
}

bool nCsvLeitor::registro(nCsvLinha& out)
{
    nCsvLinha cur;
    cur.linha = m_linha;
    QString field;
    bool quoted = false;       // inside a quoted field
    bool wasQuoted = false;    // the current field began with a quote
    int quoteLine = 0;
    qsizetype tamanho = 0;
    auto endField = [&] {
        cur.valores << (wasQuoted ? field : field.trimmed());
        field.clear();
        wasQuoted = false;
    };
    // The character after the one just read (a line is read ahead when needed); null at the end.
    auto seguinte = [&]() -> QChar {
        if (m_pos >= m_texto.size() && !lerLinhaFisica())
            return QChar();
        return m_texto.at(m_pos);
    };
    for (;;) {
        if (m_pos >= m_texto.size() && !lerLinhaFisica())
            break;
        const QChar c = m_texto.at(m_pos++);
        if (++tamanho > nCsvTamanhoMaximoRegistro)
            throw EnError(QStringLiteral("O registro iniciado na linha %1 passa de 16 MiB: verifique as aspas").arg(cur.linha));
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (seguinte() == QLatin1Char('"')) {
                    field += c;
                    ++m_pos;
                } else {
                    quoted = false;
                }
            } else {
                if (c == QLatin1Char('\n'))
                    ++m_linha;
                field += c;
            }
            continue;
        }
        if (c == QLatin1Char('"') && field.trimmed().isEmpty() && !wasQuoted) {
            field.clear();
            quoted = true;
            wasQuoted = true;
            quoteLine = m_linha;
        } else if (c == m_sep) {
            endField();
        } else if (c == QLatin1Char('\r') && seguinte() == QLatin1Char('\n')) {
            continue;
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            endField();
            ++m_linha;
            out = std::move(cur);
            return true;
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
    if (!field.isEmpty() || wasQuoted || !cur.valores.isEmpty()) {
        endField();
        out = std::move(cur);
        return true;
    }
    return false;
}

bool nCsvLeitor::proxima(nCsvLinha& linha)
{
    while (registro(linha))
        if (!blank(linha.valores))
            return true;
    return false;
}

namespace {

nCsvTabela lerTudo(QIODevice& origem)
{
    nCsvLeitor leitor(origem);
    nCsvTabela t;
    t.separador = leitor.separador();
    t.cabecalho = leitor.cabecalho();
    nCsvLinha l;
    while (leitor.proxima(l))
        t.linhas.push_back(std::move(l));
    return t;
}

void abrirLeitura(QFile& f)
{
    if (!f.open(QIODevice::ReadOnly))
        throw EnError(QStringLiteral("Não foi possível abrir o arquivo %1: %2").arg(f.fileName(), f.errorString()));
}

} // namespace

QByteArray nLerLinhaLimitada(QIODevice& origem, QByteArray& buffer, qint64 maximo)
{
    if (buffer.size() < maximo + 1)
        buffer.resize(maximo + 1);
    // Reads at most maximo bytes (the last byte of the buffer takes the terminating NUL).
    const qint64 n = origem.readLine(buffer.data(), maximo + 1);
    return n > 0 ? QByteArray(buffer.constData(), n) : QByteArray();
}

nCsvTabela nLerCsv(const QByteArray& dados)
{
    QBuffer b;
    b.setData(dados);
    b.open(QIODevice::ReadOnly);
    return lerTudo(b);
}

nCsvTabela nLerCsvArquivo(const QString& caminho)
{
    QFile f(caminho);
    abrirLeitura(f);
    return lerTudo(f);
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

// The rejects file, written as rows are refused: created at the first one (a previous run's file is
// replaced only when this run is done).
class EscritorRejeitados {
public:
    EscritorRejeitados(const QString& caminho, QChar sep, QStringList cabecalho)
        : m_caminho(nCsvArquivoRejeitados(caminho)), m_sep(sep), m_cabecalho(std::move(cabecalho)) {}

    void escrever(const QStringList& campos)
    {
        if (!m_out) {
            m_out = std::make_unique<QSaveFile>(m_caminho);
            if (!m_out->open(QIODevice::WriteOnly))
                throw EnError(QStringLiteral("Não foi possível gravar o arquivo de rejeitados %1: %2").arg(m_caminho, m_out->errorString()));
            linha(m_cabecalho + nCsvColunasRejeicao());
        }
        linha(campos);
    }

    // The file's name, or empty when nothing was refused (then a previous run's file is removed).
    QString concluir()
    {
        if (!m_out) {
            QFile::remove(m_caminho);   // a previous run's rejects no longer apply
            return {};
        }
        if (!m_out->commit())
            throw EnError(QStringLiteral("Não foi possível gravar o arquivo de rejeitados %1: %2").arg(m_caminho, m_out->errorString()));
        return m_caminho;
    }

private:
    void linha(const QStringList& campos)
    {
        QByteArray b;
        for (int i = 0; i < campos.size(); ++i) {
            if (i > 0)
                b += QString(m_sep).toUtf8();
            b += nCsvCampo(campos[i], m_sep, true).toUtf8();
        }
        b += '\n';
        m_out->write(b);
    }
    QString m_caminho;
    QChar m_sep;
    QStringList m_cabecalho;
    std::unique_ptr<QSaveFile> m_out;
};

// How a file is imported: rows go to `postar` in batches; `antesDoLote` sees the rows of a batch (those
// with the header's number of values) before any of them is posted, `depoisDoLote` ends it.
struct Etapas {
    int porLote = 1;
    std::function<void(const std::vector<nCamposDigitados>&)> antesDoLote;
    nCsvPostarLinha postar;
    std::function<void()> depoisDoLote;
};

// The last line of the file saved by a finished batch, in the message of a failure that stops an import.
[[noreturn]] void interromper(const EnError& e, const nCsvLinha* linha, int ultimaGravada)
{
    QString msg = e.message();
    if (linha)
        msg = QStringLiteral("Importação interrompida na linha %1: %2").arg(linha->linha).arg(msg);
    msg += ultimaGravada > 0 ? QStringLiteral(" As linhas até a linha %1 foram gravadas; as seguintes, não.").arg(ultimaGravada)
                             : QStringLiteral(" Nenhuma linha foi gravada.");
    if (const auto* db = dynamic_cast<const EnDatabaseError*>(&e))
        throw EnDatabaseError(msg, db->tipo(), db->codigoBanco(), db->textoBanco(), db->sql());
    throw EnError(msg);
}

nResultadoImportacao importar(const QString& caminho, const Etapas& etapas, const nCsvAoRejeitar& aoRejeitar)
{
    QFile f(caminho);
    abrirLeitura(f);
    // A regular file is read through first: a file that is not CSV text imports nothing. Other sources
    // (a pipe) cannot be read twice: they are checked as they are imported.
    if (!f.isSequential()) {
        nCsvLeitor verificacao(f);
        nCsvLinha l;
        while (verificacao.proxima(l)) {
        }
        if (!f.seek(0))
            throw EnError(QStringLiteral("Erro ao ler o arquivo %1: %2").arg(caminho, f.errorString()));
    }
    nCsvLeitor leitor(f);
    const QStringList& cab = leitor.cabecalho();
    const QStringList ignoradas = nCsvColunasRejeicao();
    QList<int> colunas;   // indexes of the columns handed to the registration
    QStringList cabecalhoRejeitados;
    for (int i = 0; i < cab.size(); ++i)
        if (!ignoradas.contains(cab[i], Qt::CaseInsensitive)) {
            colunas << i;
            cabecalhoRejeitados << cab[i];
        }
    EscritorRejeitados rejeitados(caminho, leitor.separador(), cabecalhoRejeitados);

    nResultadoImportacao r;
    auto rejeitar = [&](const nCsvLinha& l, nCsvRejeicao rej) {
        // One reason per row, on one line and of bounded length.
        rej.mensagem = rej.mensagem.simplified();
        if (rej.mensagem.size() > 500)
            rej.mensagem = rej.mensagem.left(497) + QStringLiteral("...");
        QStringList campos;
        for (int i : colunas)
            campos << l.valores.value(i);
        rejeitados.escrever(campos + QStringList{QString::number(rej.linha), rej.campo, rej.mensagem});
        ++r.recusadas;
        if (aoRejeitar)
            aoRejeitar(rej);
        if (int(r.rejeicoes.size()) < nResultadoImportacao::kRejeicoesGuardadas)
            r.rejeicoes.push_back(std::move(rej));
    };

    std::vector<nCsvLinha> lote;
    std::vector<nCamposDigitados> valoresLote;   // of the rows with the header's number of values
    int ultimaGravada = 0;
    const nCsvLinha* atual = nullptr;
    try {
        bool fim = false;
        while (!fim) {
            lote.clear();
            valoresLote.clear();
            nCsvLinha l;
            while (int(lote.size()) < etapas.porLote && leitor.proxima(l))
                lote.push_back(std::move(l));
            fim = int(lote.size()) < etapas.porLote;
            if (lote.empty())
                break;
            for (const nCsvLinha& linha : lote) {
                if (linha.valores.size() != cab.size())
                    continue;
                nCamposDigitados valores;
                for (int i : colunas) {
                    const QString& v = linha.valores[i];
                    // A value protected in a rejects file ("'=...") is imported as it was typed.
                    if (v.size() > 1 && v.at(0) == QLatin1Char('\'') && nCsvPareceFormula(v.mid(1)))
                        valores.emplace_back(cab[i], v.mid(1));
                    else
                        valores.emplace_back(cab[i], v);
                }
                valoresLote.push_back(std::move(valores));
            }
            atual = &lote.front();
            if (etapas.antesDoLote)
                etapas.antesDoLote(valoresLote);
            size_t k = 0;
            for (const nCsvLinha& linha : lote) {
                atual = &linha;
                ++r.lidas;
                nCsvRejeicao rej{linha.linha, {}, {}};
                if (linha.valores.size() != cab.size()) {
                    rej.mensagem = QStringLiteral("A linha tem %1 valores e o cabeçalho tem %2 colunas")
                                       .arg(linha.valores.size()).arg(cab.size());
                    // Values beyond the header go into the message, so that nothing typed is lost.
                    if (linha.valores.size() > cab.size())
                        rej.mensagem += QStringLiteral("; valores a mais: %1")
                                            .arg(linha.valores.mid(cab.size()).join(QStringLiteral(" | ")));
                    rejeitar(linha, rej);
                    continue;
                }
                try {
                    etapas.postar(valoresLote[k++]);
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
                rejeitar(linha, rej);
            }
            atual = nullptr;
            if (etapas.depoisDoLote)
                etapas.depoisDoLote();
            ultimaGravada = lote.back().linha;
        }
    } catch (const EnError& e) {
        // Batches are undone whole; rows posted one by one are saved up to the one that failed.
        interromper(e, atual, etapas.porLote > 1 || !atual ? ultimaGravada : atual->linha - 1);
    }
    r.arquivoRejeitados = rejeitados.concluir();
    return r;
}

} // namespace

nResultadoImportacao nImportarCsv(const QString& caminho, const nCsvPostarLinha& postar, const nCsvAoRejeitar& aoRejeitar)
{
    Etapas e;
    e.postar = postar;
    return importar(caminho, e, aoRejeitar);
}

nResultadoImportacao nImportarCsvCadastro(nDMConexao& con, const QString& className, const QString& caminho,
                                          const nCsvAoRejeitar& aoRejeitar)
{
    nDMPtr<TnDataModule> dm = CriarDM(className);
    auto* cadastro = dynamic_cast<TnDMClientDataSet*>(dm.get());
    if (!cadastro)
        throw EnError(QStringLiteral("%1 não é um cadastro: só cadastros recebem importação").arg(className));
    cadastro->setConexao(&con);
    cadastro->setImportando(true);
    cadastro->AplicarSelecao = false;   // an import is not limited to the selected period
    cadastro->setLotesImportacao(true);
    // The dataset holds at most the record being imported: each row reads its stored record, when the
    // batch's look-up of its keys says there is one.
    cadastro->AbrirChaves({});
    const QString tabela = cadastro->cds().UpdateTableName();
    std::optional<nTransaction> transacao;
    QSet<QString> gravadas;   // keys of the batch's rows that are stored
    Etapas e;
    e.porLote = kLinhasPorLote;
    e.antesDoLote = [&](const std::vector<nCamposDigitados>& linhas) {
        // The table's write lock first: what the batch reads of the table stays so until it ends.
        if (tabela.isEmpty())
            transacao.emplace(con);
        else
            transacao.emplace(con, tabela);
        std::vector<QVariantList> chaves;
        for (const nCamposDigitados& l : linhas) {
            QVariantList k;
            try {
                if (cadastro->chaveDigitada(l, k))
                    chaves.push_back(std::move(k));
            } catch (const EnError&) {
                // A key that is no value of its field: the row is refused when posted.
            }
        }
        gravadas = cadastro->ChavesGravadas(chaves);
    };
    e.postar = [&](const nCamposDigitados& valores) {
        // Each row under a savepoint of the batch: a refused row undoes only its own work (a nested
        // transaction of a hook that it rolled back would otherwise cancel the whole batch).
        nSavepoint linha(con);
        QVariantList k;
        const bool temChave = cadastro->chaveDigitada(valores, k);
        // A key field read by its own text handler has no value to compare before it is typed.
        if (temChave && (!cadastro->chaveExata() || gravadas.contains(cadastro->textoChave(k))))
            cadastro->AbrirChaves({k});
        else if (!cadastro->cds().IsEmpty())
            cadastro->cds().EmptyDataSet();
        cadastro->post(valores);
        if (temChave) {
            const QString gravada = cadastro->textoChave(cadastro->cds().values(cadastro->cds().keyFields()));
            gravadas.insert(gravada);
            cadastro->chaveGravadaNoLote(gravada);
        }
        linha.release();
    };
    e.depoisDoLote = [&] {
        transacao->commit();
        transacao.reset();
    };
    const nResultadoImportacao r = importar(caminho, e, aoRejeitar);
    if (!tabela.isEmpty())
        AtualizarEstatisticas(con, tabela);
    return r;
}
