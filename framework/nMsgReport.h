/*
 * Holds the report engine's message templates, covering the finding, reading and checking of
 * definitions, their data, and printing. Most open with the report's name, but a few put the
 * object or the page first, so the argument order must be checked for each constant.
 */
#pragma once
#include <QString>

// Messages of the report engine (pt-BR), kept in one place. Placeholders are filled with nFormat.
namespace nMsgReport {
inline const QString NaoEncontrado = QStringLiteral("Relatório \"%s\" não encontrado (pastas de relatórios: %s).");
inline const QString NomeInvalido = QStringLiteral("Nome de relatório inválido: \"%s\".");
inline const QString ArquivoIlegivel = QStringLiteral("Não foi possível ler o relatório %s: %s");
inline const QString JsonInvalido = QStringLiteral("Relatório %s, linha %d, coluna %d: %s");
inline const QString DefinicaoInvalida = QStringLiteral("Relatório %s, %s: %s");
// The object comes before the report, the reverse of CampoInexistente.
inline const QString ObjetoInexistente = QStringLiteral("Objeto \"%s\" não existe no relatório %s.");
inline const QString ObjetoForaDaBanda = QStringLiteral("Objeto \"%s\" não está na banda \"%s\" em impressão no relatório %s.");
inline const QString CampoInexistente = QStringLiteral("Relatório %s, objeto \"%s\": o campo \"%s\" não existe em \"%s\".");
inline const QString CampoGrupoInexistente = QStringLiteral("Relatório %s: o campo de grupo \"%s\" não existe em \"%s\".");
// The colon is part of the template, so the parameter's name is passed without it.
inline const QString ParametroSql = QStringLiteral("Relatório %s, conjunto \"%s\": o parâmetro :%s não foi declarado.");
inline const QString TabelaInexistente = QStringLiteral("Relatório %s, conjunto \"%s\": o processo %s não oferece a tabela \"%s\".");
// nMsgProc has a constant of the same name that takes only the class; keep the namespace
// qualified, since this one needs the report first.
inline const QString NaoEProcesso = QStringLiteral("Relatório %s: a classe %s não é um processo.");
inline const QString SemDados = QStringLiteral("Não há dados para imprimir.");
inline const QString NenhumRegistro = QStringLiteral("Nenhum registro.");
inline const QString ListagemSemTabela = QStringLiteral("Listagem %s: tabela sem conjunto de dados.");
// The height is a text placeholder, so the number is formatted before it is passed.
inline const QString BandaNaoCabe = QStringLiteral("Relatório %s: a banda \"%s\" (%s mm) não cabe na página.");
inline const QString PaginaInexistente = QStringLiteral("Página %d não existe (o relatório tem %d).");
inline const QString SemImpressora = QStringLiteral("Nenhuma saída de impressão instalada para o relatório %s.");
inline const QString NaoExecutado = QStringLiteral("O relatório %s ainda não foi executado.");
}
