/*
 * Holds the message templates for parameter, page and process errors as shared constants. Being
 * inline, each is a single object across all the sources that include the header. The number,
 * order and type of the placeholders form a contract with the callers, so changing them means
 * changing every use.
 */
#pragma once
#include <QString>

// Messages of the parameter sets, processes, selection and command line (pt-BR), kept in one place.
// Placeholders are filled with nFormat.
namespace nMsgProc {
inline const QString ParametroObrigatorio = QStringLiteral("O parâmetro \"%s\" é obrigatório.");
inline const QString ParametroInexistente = QStringLiteral("Parâmetro \"%s\" não encontrado.");
inline const QString ParametroDuplicado = QStringLiteral("Parâmetro \"%s\" já existe.");
inline const QString ParametroSemNome = QStringLiteral("Informe o nome (alias) do parâmetro.");
inline const QString ParametroNomeInvalido = QStringLiteral("Nome de parâmetro inválido: \"%s\".");
inline const QString IndiceInvalido = QStringLiteral("Índice de parâmetro fora dos limites: %d.");
// In the conversion messages the rejected text comes first and the parameter second.
inline const QString DataInvalida = QStringLiteral("\"%s\" não é uma data válida em \"%s\" (use dd/mm/aaaa).");
inline const QString MesAnoInvalido = QStringLiteral("\"%s\" não é um mês válido em \"%s\" (use mm/aaaa).");
inline const QString DataHoraInvalida = QStringLiteral("\"%s\" não é uma data e hora válida em \"%s\" (use dd/mm/aaaa hh:mm:ss).");
inline const QString InteiroInvalido = QStringLiteral("\"%s\" não é um número inteiro válido em \"%s\".");
inline const QString DecimalInvalido = QStringLiteral("\"%s\" não é um número válido em \"%s\".");
inline const QString BooleanoInvalido = QStringLiteral("\"%s\" não é um valor Sim/Não válido em \"%s\" (use 1 ou 0).");
// The options fill a single placeholder, so the caller joins them into one text beforehand.
inline const QString OpcaoInvalida = QStringLiteral("\"%s\" não é uma opção de \"%s\" (opções: %s).");
inline const QString ValorInvalido = QStringLiteral("Valor inválido para \"%s\".");
inline const QString TextoObjetoInvalido = QStringLiteral("Texto de parâmetros inválido na linha %d: %s");
inline const QString PaginaDuplicada = QStringLiteral("Página \"%s\" já existe.");
inline const QString PaginaInvalida = QStringLiteral("Página fora dos limites: %d.");
// Here the parameter comes first, then value, minimum and maximum, all as text: "Mês", "13", "1"
// and "12" give "Mês": o valor 13 está fora da faixa aceita (1 a 12).
inline const QString ForaDaFaixa = QStringLiteral("\"%s\": o valor %s está fora da faixa aceita (%s a %s).");
inline const QString CodigoInexistente = QStringLiteral("\"%s\": o código %s não existe (%s).");
inline const QString NaoEProcesso = QStringLiteral("A classe %s não é um processo.");
}
