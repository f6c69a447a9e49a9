/*
 * Supplies the Portuguese texts shown to the user as shared QString constants, grouped by business
 * area. Being inline variables (C++17), they can be defined in a header that many sources include
 * and still be one object per name. The constants are plain data: nothing here tests a value, so a
 * limit written inside a text has to be kept in step by hand with the check that shows it. The
 * number, kind and order of the placeholders form a contract with the callers, which the compiler
 * cannot verify. Texts ending in a question mark expect an answer that the caller must act on,
 * while the others report a refusal, a warning, progress or a result.
 */
#pragma once
#include <QString>

// The system's vEscS... messages, in one place. Placeholders: %s (texts in order) or %0:s, %1:s
// (by position), filled with nFormat(message, {args}).
// To add a message: append one line in your area's block (or start a block), keeping the name vEscS + name.

// ---- framework: field checks and typed text
inline const QString vEscSCampoObrigatorio = QStringLiteral("O campo \"%s\" deve ser informado!");
// The field name comes first and the limit second: {"Valor", "10"} reads "O valor do campo "Valor"
// não pode ser menor que 10!". Swapped arguments would still give a sentence, but a wrong one.
inline const QString vEscSValorMinimo = QStringLiteral("O valor do campo \"%s\" não pode ser menor que %s!");
inline const QString vEscSValorMaximo = QStringLiteral("O valor do campo \"%s\" não pode ser maior que %s!");
// Takes three texts: field, lower limit, upper limit. With {"Mês", "1", "12"} it ends "deve estar
// entre 1 e 12!". Use it when both limits exist; the two messages above cover a single limit.
inline const QString vEscSValorForaLimite = QStringLiteral("O valor do campo \"%s\" deve estar entre %s e %s!");
// The single placeholder stands for the whole description of the duplicated key, so a key of
// several fields has to be joined into one text before the call.
inline const QString vEscSChaveDuplicada = QStringLiteral("Já existe um registro cadastrado com %s!");
inline const QString vEscSChaveNaoAlteravel = QStringLiteral("O campo \"%s\" faz parte da chave e não pode ser alterado!");
// Both placeholders stand side by side without quotes, what was looked up and then its value:
// {"Material", "15"} gives "Material 15 não cadastrado(a)!".
inline const QString vEscSRegistroNaoCadastrado = QStringLiteral("%s %s não cadastrado(a)!");
inline const QString vEscSCampoSomenteLeitura = QStringLiteral("O campo \"%s\" não pode ser alterado!");
// From here the offending input comes first and the field second, the reverse of the limit
// messages above. The length message that follows returns to field first, so check the order for
// each constant.
inline const QString vEscSCaractereInvalido = QStringLiteral("Caractere \"%s\" não permitido no campo \"%s\"!");
inline const QString vEscSTamanhoExcedido = QStringLiteral("O campo \"%s\" aceita no máximo %s caracteres!");
inline const QString vEscSNumeroInvalido = QStringLiteral("\"%s\" não é um número válido para o campo \"%s\"!");
inline const QString vEscSInteiroInvalido = QStringLiteral("\"%s\" não é um número inteiro válido para o campo \"%s\"!");
inline const QString vEscSDataInvalida = QStringLiteral("\"%s\" não é uma data válida para o campo \"%s\" (use dd/mm/aaaa)!");
inline const QString vEscSMesAnoInvalido = QStringLiteral("\"%s\" não é uma competência válida para o campo \"%s\" (use mm/aaaa)!");
// The third text is the expected format, because the accepted form of a time can differ between
// fields. The date and month messages above have their format fixed in the text and take two
// arguments.
inline const QString vEscSHoraInvalida = QStringLiteral("\"%s\" não é um tempo válido para o campo \"%s\" (use %s)!");
inline const QString vEscSValorNaoPermitido = QStringLiteral("\"%s\" não é um valor permitido para o campo \"%s\"!");
inline const QString vEscSCampoInexistente = QStringLiteral("Campo \"%s\" não existe em %s!");

// ---- framework: datasets
inline const QString vEscSDataSetInativo = QStringLiteral("O conjunto de dados %s não está aberto!");
inline const QString vEscSDataSetNaoEditando = QStringLiteral("O registro de %s não está em edição!");
inline const QString vEscSDataSetSomenteLeitura = QStringLiteral("%s não pode ser alterado (somente consulta)!");
// The first text completes "para", so it must be an action such as "excluir"; the second names the
// dataset. {"excluir", "Materiais"} gives "Não há registro para excluir em Materiais!".
inline const QString vEscSDataSetVazio = QStringLiteral("Não há registro para %s em %s!");
// The text in parentheses identifies the record. The wording covers both a changed and a deleted
// row, so it suits a write that matched no row and cannot tell which of the two happened.
inline const QString vEscSRegistroAlterado = QStringLiteral("O registro (%s) não foi encontrado: foi alterado ou excluído por outro usuário!");
inline const QString vEscSSemChavePrimaria = QStringLiteral("A tabela %s não tem campos de chave definidos para gravar alterações!");
inline const QString vEscSFiltroInvalido = QStringLiteral("Filtro inválido: %s (%s)");
inline const QString vEscSBookmarkInvalido = QStringLiteral("O registro marcado não existe mais!");
// The placeholder is the name of the master, not of the items, since the user has to go there and
// save first.
inline const QString vEscSMestreSemRegistro = QStringLiteral("Grave um registro de \"%s\" antes de incluir os seus itens!");
// As worded, "1.02.003" is acceptable while "1.A" or "1-02" is not. The escaped quotes around the
// dot make the separator visible in the sentence.
inline const QString vEscSClassificacaoInvalida = QStringLiteral("Classificação \"%s\" inválida: use apenas dígitos separados por \".\"!");

// ---- office departments
inline const QString vEscSPercentualRateioInvalido =
    QStringLiteral("A soma dos percentuais de rateio não pode ultrapassar 100,00%!");

// ---- tasks: catalogue, tasks per branch, generation, completion and maintenance
inline const QString vEscSTarefaSemMascara =
    QStringLiteral("Máscara de classificação das tarefas não configurada! Informe-a nas opções do sistema.");
// Uses positions because the sentence names the field before the limit while the arguments arrive
// the other way round. With {"31", "Dia"}, %1:s takes "Dia" and %0:s takes "31": "O valor máximo
// do campo "Dia" é 31!".
inline const QString vEscSValorPeriodoDiaInvalido = QStringLiteral("O valor máximo do campo \"%1:s\" é %0:s!");
inline const QString vEscSMesOcorrenciaNulo = QStringLiteral("Informe ao menos um mês de ocorrência para a tarefa mensal!");
inline const QString vEscSAlteracaoTipoFiliais =
    QStringLiteral("A tarefa está relacionada a filiais e não pode ser alterada para sintética!");
inline const QString vEscSTipoNotSintetico = QStringLiteral("Tarefas sintéticas não podem ser relacionadas a filiais!");
// Equal dates are not refused by this wording, so a range of a single day is valid.
inline const QString vEscSDataInicialMaiorFinal = QStringLiteral("A data inicial não pode ser maior que a data final!");
inline const QString vEscSTarefaPeriodoNaoInformado = QStringLiteral("Informe ao menos um período!");
// The range 0 to 4 is part of the text, so adding a period means editing this line together with
// the check.
inline const QString vEscSTarefaPeriodoInvalido = QStringLiteral("Período \"%s\" inválido! Use 0 a 4.");
inline const QString vEscSTarefaDataIndefinidaNaoInformada = QStringLiteral("Informe a data para as tarefas indefinidas!");
inline const QString vEscSTarefaDataInicialNaoInformada = QStringLiteral("Informe a data inicial!");
inline const QString vEscSTarefaDataFinalNaoInformada = QStringLiteral("Informe a data final!");
// A question, not a refusal: a range over two years may go ahead if the user confirms. The two
// texts are the start and end of the range, in that order; the next message reports a negative
// answer.
inline const QString vEscSTarefaFaixaLonga =
    QStringLiteral("A faixa de %s a %s passa de dois anos e pode gerar muitos movimentos. Deseja gerar assim mesmo?");
inline const QString vEscSTarefaFaixaLongaCancelada =
    QStringLiteral("Geração cancelada: a faixa de datas passa de dois anos.");
// States the consequence without asking anything; the question is the separate message below, so
// the two can be shown together or one after the other.
inline const QString vEscSAtencaoLimpaMovimento =
    QStringLiteral("Atenção! Os movimentos de tarefas que atendem aos parâmetros serão excluídos.");
inline const QString vEscSDesejaExcluirMovimento = QStringLiteral("Deseja realmente excluir os movimentos?");
// Starts the set for changing the task mask: missing mask, input checks, warning, confirmation,
// progress, failures and result. The office cost block has a parallel set with the same name
// endings, so a change of rule or wording here usually belongs there too.
inline const QString vEscSAlterarEstrPTarefaInexistente =
    QStringLiteral("Máscara atual das tarefas não encontrada nas opções do sistema!");
inline const QString vEscSAlterarEstrPTarefaMascNaoInformada = QStringLiteral("Informe a nova máscara!");
// The limit of 30 characters is written out here and again in the office cost version; if it
// changes, both texts must follow.
inline const QString vEscSAlterarEstrPTarefaMascMaior = QStringLiteral("A nova máscara não pode ter mais de 30 caracteres!");
inline const QString vEscSAlterarEstrPTarefaMascFormatoIvalido = QStringLiteral("Formato da nova máscara inválido!");
// Says that the mask itself is not written again. It does not say that the rest of the operation
// stops, so callers should not read it as a cancellation.
inline const QString vEscSAlterarEstrPTarefaMascIgual =
    QStringLiteral("A nova máscara é igual à atual: a máscara não será gravada novamente.");
inline const QString vEscSAlterarEstrPTarefaAtencao =
    QStringLiteral("Atenção! A classificação de todas as tarefas será reformatada com a nova máscara.");
inline const QString vEscSAlterarEstrPTarefaConfirmacao = QStringLiteral("Deseja continuar?");
inline const QString vEscSAlterarEstrPTarefaExecutar = QStringLiteral("Alterando a estrutura das tarefas...");
// Two texts: the classification that fails, then the one shown in parentheses after "nova
// máscara". Naming the classification lets the user find the task concerned.
inline const QString vEscSAlterarEstrPTarefaErroFormato =
    QStringLiteral("A classificação \"%s\" mudaria de estrutura com a nova máscara (\"%s\")!");
inline const QString vEscSAlterarEstrPTarefaQuebraEstrutura =
    QStringLiteral("A nova classificação quebraria a estrutura das tarefas!");
// The placeholder is %d, not %s, so the argument is a whole number: 12 gives "12 tarefa(s)
// alterada(s).".
inline const QString vEscSAlterarEstrPTarefaResultado = QStringLiteral("%d tarefa(s) alterada(s).");
// Tells the user that everything was cancelled, which is true just when the changes have been
// undone. Show it after the rollback, not before.
inline const QString vEscSAlterarEstrPTarefaErroFinal =
    QStringLiteral("Erro ao alterar a estrutura das tarefas. Tudo cancelado.");

// ---- period selection
inline const QString vEscSPeriodoSelecaoInvalido =
    QStringLiteral("Período inválido: a data inicial não pode ser maior que a data final!");

// ---- module-usage records
inline const QString vEscSApontCompetExiste =
    QStringLiteral("Já existem apontamentos gerados para esta competência. Deseja excluí-los e gerar novamente?");
// Promises that existing records were kept, so the search for entries has to come before any
// deletion of the old records.
inline const QString vEscSCompetSemDados =
    QStringLiteral("Nenhum lançamento encontrado na competência: os apontamentos existentes foram mantidos.");
// Close in meaning to the office cost message about equal origin and destination months, but a
// separate constant, so editing one leaves the other unchanged.
inline const QString vEscSCompetDuplicarIgual =
    QStringLiteral("A competência destino deve ser diferente da competência origem.");
inline const QString vEscSInfoCadastroModuloDepart =
    QStringLiteral("Existem módulos sem relacionamento com departamento. Informe o módulo no cadastro de Departamentos Escritório.");

// ---- office costs: cost items, fixed and variable costs
inline const QString vEscSCustoEscritSemMascara =
    QStringLiteral("Máscara de classificação dos custos do escritório não configurada! Informe-a nas opções do sistema.");
inline const QString vEscSLctoSintetico =
    QStringLiteral("Custos título (sintéticos) não recebem lançamentos: escolha um custo analítico!");
inline const QString vEscSCompetOrigemIgualDestino =
    QStringLiteral("A competência destino deve ser diferente da competência origem!");
inline const QString vEscSCustoEscritComDados =
    QStringLiteral("O plano de custos do escritório já tem custos cadastrados: a importação só é feita num plano vazio!");
// One digit from 1 to 9 means that "3" fits, while "0", "10" and "3.1" do not.
inline const QString vEscSApenasClassifInicial =
    QStringLiteral("Informe apenas grupos do primeiro nível da classificação (um dígito de 1 a 9)!");
inline const QString vEscSContaCtbAnalitica =
    QStringLiteral("A conta do grupo informado é analítica: informe grupos de contas título!");
inline const QString vEscSGruposCtbMascaraDiferente =
    QStringLiteral("Os grupos informados têm máscaras de classificação diferentes no plano específico!");
inline const QString vEscSPlanoEspecSemMascara =
    QStringLiteral("A máscara de classificação do grupo %s não está configurada no plano específico da empresa!");
// The code range 1 to 9999 is fixed in the text; the placeholder is the account for which no free
// code was found.
inline const QString vEscSCustoEscritSemCodigoLivre =
    QStringLiteral("Não há código livre (de 1 a 9999) para a conta %s do plano específico!");
inline const QString vEscSAlterarEstrPCustoEscritInexistente =
    QStringLiteral("Máscara atual dos custos do escritório não encontrada nas opções do sistema!");
inline const QString vEscSAlterarEstrPCustoEscritMascNaoInformada = QStringLiteral("Informe a nova máscara!");
inline const QString vEscSAlterarEstrPCustoEscritMascMaior =
    QStringLiteral("A nova máscara não pode ter mais de 30 caracteres!");
inline const QString vEscSAlterarEstrPCustoEscritMascFormatoIvalido = QStringLiteral("Formato da nova máscara inválido!");
inline const QString vEscSAlterarEstrPCustoEscritMascIgual =
    QStringLiteral("A nova máscara é igual à atual: a máscara não será gravada novamente.");
inline const QString vEscSAlterarEstrPCustoEscritAtencao =
    QStringLiteral("Atenção! A classificação de todos os custos do escritório será reformatada com a nova máscara.");
inline const QString vEscSAlterarEstrPCustoEscritConfirmacao = QStringLiteral("Deseja continuar?");
inline const QString vEscSAlterarEstrPCustoEscritExecutar = QStringLiteral("Alterando a estrutura dos custos...");
inline const QString vEscSAlterarEstrPCustoEscritErroFormato =
    QStringLiteral("A classificação \"%s\" mudaria de estrutura com a nova máscara (\"%s\")!");
inline const QString vEscSAlterarEstrPCustoEscritQuebraEstrutura =
    QStringLiteral("A nova classificação quebraria a estrutura dos custos!");
// Counterpart of the task result message, also with %d, so it takes a whole number.
inline const QString vEscSAlterarEstrPCustoEscritResultado = QStringLiteral("%d custo(s) alterado(s).");
inline const QString vEscSAlterarEstrPCustoEscritErroFinal =
    QStringLiteral("Erro ao alterar a estrutura dos custos do escritório. Tudo cancelado.");

// ---- office costs: apportionment by time
inline const QString vEscSRateioHorasInvalido = QStringLiteral("Rateio de horas inválido: %s (informe 1, 2 ou 3)!");

// ---- office costs: monthly follow-up
inline const QString vEscSAcompDataInicialMaiorFinal =
    QStringLiteral("Data inicial não pode ser maior que a data final. Verifique!");
// The second text lists the accepted values, so the caller supplies them. The ordering message
// below has its values, 0 or 1, fixed in the text and takes one argument.
inline const QString vEscSAcompListarInvalido = QStringLiteral("Listar inválido: %s (informe %s)!");
inline const QString vEscSAcompOrdenarInvalido = QStringLiteral("Ordenar inválido: %s (informe 0 ou 1)!");

// ---- office stock: materials, units, entry notes, requisitions
inline const QString vEscSValorConversaoInvalido = QStringLiteral("O valor da conversão deve ser maior que zero!");
// The order gives the direction of the conversion: {"CX", "UN"} says there is none from CX to UN.
inline const QString vEscSSemUnidadeMedidaConversao =
    QStringLiteral("Não existe conversão da unidade de medida %s para a unidade de medida %s!");
// The two adjacent literals are joined by the compiler into one string. The space at the end of
// the first piece keeps "convertidas" and "para" apart, so preserve it when rewrapping the line.
inline const QString vEscSAtualizarUnidadeMedida =
    QStringLiteral("As quantidades já lançadas deste material nas notas de entrada e nas requisições serão convertidas "
                   "para a nova unidade de medida.");
inline const QString vEscSExclusaoUnidadeMedida =
    QStringLiteral("Excluir a unidade de medida exclui também as suas conversões. Deseja continuar?");
inline const QString vEscSUnidadeMedidaEmUso =
    QStringLiteral("A unidade de medida %s está em uso por materiais ou itens e não pode ser excluída!");
inline const QString vEscSMaterialSemUnidadeMedida = QStringLiteral("O material %s não tem unidade de medida informada!");
// An entry on the issue date itself is allowed by this wording; an earlier day is refused.
inline const QString vEscSDataEntradaMenorDataEmissao =
    QStringLiteral("A data de entrada não pode ser anterior à data de emissão da nota!");
inline const QString vEscSExclusaoNotaEntrEscrit =
    QStringLiteral("Excluir a nota de entrada exclui também os seus itens. Deseja continuar?");
inline const QString vEscSExclusaoReqEstAlmox =
    QStringLiteral("Excluir a requisição exclui também os seus itens. Deseja continuar?");
inline const QString vEscSExclusaoReqItemEstAlmox = QStringLiteral("Deseja excluir o item da requisição?");
// The \r separates the explanation from the question inside one string. A negative answer leads to
// a dead end for the option, as the next message tells the user.
inline const QString vEscSConversaoFinanceiroPergunta =
    QStringLiteral("Para acessar esta opção, é necessário executar o processo de conversão do financeiro.\r"
                   "Deseja efetuar a conversão agora?");
inline const QString vEscSConversaoFinanceiroAbortada =
    QStringLiteral("O processo de conversão foi abortado. Não é possível prosseguir.");
// Takes the service note number and then its series. The text locks quantity, value, service data
// and deletion, so it applies to both the editing and the deleting of an invoiced item.
inline const QString vEscSReqItemFaturado =
    QStringLiteral("O serviço deste item já foi faturado na nota de serviço %s série %s: a quantidade, o valor e os "
                   "dados do serviço não podem mais ser alterados, nem o item excluído!");
// The count goes into %s here, unlike the result messages that use %d, so pass it as text.
inline const QString vEscSEstoqueAbaixoMinimo = QStringLiteral("%s material(is) abaixo do estoque mínimo.");

// ---- billing side (stand-in messages of the suite's billing module)
inline const QString vEscSClientePossuiServico =
    QStringLiteral("O cliente %s já possui o serviço %s no seu contrato: não pode ser lançado como serviço variável!");

// ---- time usage and the hours check
inline const QString vEscSUsuarioAlteracao =
    QStringLiteral("Sem permissão para alterar o tempo de uso de outro usuário!");

// ---- agenda
inline const QString vEscSUsuarioInvalido = QStringLiteral("Usuário inválido!");
inline const QString vEscSRecorrenciaInvalida = QStringLiteral("A regra de recorrência \"%s\" não é válida!");
inline const QString vEscSRecorrenciaFrequencia =
    QStringLiteral("A regra de recorrência \"%s\" deve repetir por dia, semana, mês ou ano!");
// The current length comes first and the maximum second: {"300", "255"} reads "tem 300 caracteres:
// o máximo é 255!".
inline const QString vEscSRecorrenciaTamanho =
    QStringLiteral("A regra de recorrência tem %s caracteres: o máximo é %s!");
inline const QString vEscSCompromissoGrupoRecorrente =
    QStringLiteral("Um compromisso agendado para vários usuários não pode ser recorrente!");
inline const QString vEscSSemDireitoAgendar = QStringLiteral("Não tem direito de agendar um compromisso para outro usuário");
inline const QString vEscSAlterarCompromissoOutro =
    QStringLiteral("Não é permitido alterar um compromisso agendado por outro usuário");
inline const QString vEscSExcluirCompromissoOutro =
    QStringLiteral("Não é permitido excluir um compromisso agendado por outro usuário");
// An overlap is a warning the user may accept, not a refusal, so the caller must go on saving when
// the answer is yes.
inline const QString vEscSConflitoCompromisso =
    QStringLiteral("O usuário %s já tem compromissos agendados neste mesmo período! Confirma o compromisso?");
// Begins in lower case because it is the end of a sentence: the caller has to put the
// appointment's description in front of it. The answer chooses between the whole series and one
// occurrence, so a plain yes or no needs clear button labels. The restart message below works the
// same way.
inline const QString vEscSConcluirRecorrente =
    QStringLiteral("é um compromisso recorrente. Deseja concluir a série de compromisso ou só esta ocorrência?");
inline const QString vEscSReiniciarRecorrente =
    QStringLiteral("é um compromisso recorrente. Deseja reinicar a série de compromisso ou só esta ocorrência?");
inline const QString vEscSRemarcarInvalido = QStringLiteral("Valor '%s' é inválido para remarcar compromisso(s).");
// Whole-day appointments have no time of day to shift, so minutes are refused here and hours by
// the next message.
inline const QString vEscSRemarcarDiaInteiroMinutos =
    QStringLiteral("Compromisso de dia inteiro não pode ser remarcado em minutos.");
inline const QString vEscSRemarcarDiaInteiroHoras = QStringLiteral("Compromisso de dia inteiro não pode ser remarcado em horas.");

// ---- contacts, their telephones and the conversation history
inline const QString vEscSExclusaoContato =
    QStringLiteral("Excluir o contato exclui também os seus telefones. Deseja continuar?");
inline const QString vEscSGerarContatoGerados = QStringLiteral("Foi(ram) gerado(s) %d contatos(s).");
inline const QString vEscSGerarContatoAtualizados = QStringLiteral("Foi(ram) atualizado(s) %d contato(s).");

// ---- documents per branch: requests and issued documents
inline const QString vEscSPaginaInternet =
    QStringLiteral("Informe o tipo do documento para abrir a sua página na internet!");
// As worded, issue on the request date is accepted: with a request on 10/03, an issue date of
// 10/03 passes and 09/03 does not.
inline const QString vEscSDataEmissaoInvalida =
    QStringLiteral("A data de emissão não pode ser anterior à data de solicitação do documento!");
// Stricter than the neighbouring messages: expiry must come after the request, so with a request
// on 10/03 an expiry of 10/03 is refused and 11/03 accepted. Against the issue date, the next
// message allows the same day.
inline const QString vEscSDataVencimentoMenorSolic =
    QStringLiteral("A data de vencimento deve ser posterior à data de solicitação do documento!");
inline const QString vEscSDataVencimentoMenorEmissao =
    QStringLiteral("A data de vencimento não pode ser anterior à data de emissão do documento!");
inline const QString vEscSCampoDataNovaSolicNulo =
    QStringLiteral("Informe a data da nova solicitação do documento ou escolha não gerar nova solicitação!");
// Reports a partial success: the document is already saved and just the follow-up request was
// skipped because one exists. Show it after the save, and do not treat it as a reason to undo the
// document.
inline const QString vEscSNovaSolicitacaoExistente =
    QStringLiteral("O documento foi gravado, mas a nova solicitação não foi gerada: já existe uma solicitação "
                   "deste documento em %s para a filial.");

// ---- corporate records: contracts, partners and minutes
inline const QString vEscSGravarRegistroAntes = QStringLiteral("É necessário gravar o registro antes.");
