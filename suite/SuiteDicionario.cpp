/*
 * Fills the shared nDicionario with entries that describe columns and kinds of value: caption,
 * size, control and, for codes that point at a record, where to look it up. Three file-local
 * helpers build most of them: lookup and lista both start from codigo and then add their own
 * fields. suiteRegisterDicionario hands each finished entry to the singleton's add, going from
 * generic kinds to the suite's records and then to this module's own.
 */
#include "SuiteClasses.h"
#include "nDicionario.h"
#include "SuiteSubdivisoes.h"

namespace {
nEntradaDicionario codigo(const char* nome, const char* caption, int tamanho)
{
    // Just the name, caption and size are set, so the other fields keep the defaults of
    // nEntradaDicionario. The caption is read as UTF-8 because it can carry accents, as in
    // "Sócio"; the name is read as Latin-1, so it has to stay plain ASCII.
    nEntradaDicionario e;
    e.Nome = QString::fromLatin1(nome);
    e.Caption = QString::fromUtf8(caption);
    e.Tamanho = tamanho;
    return e;
}

// A code that looks up a record of `tabela` through `consulta`; `chaves` are the table's key fields, the
// last one being the entry's own column.
nEntradaDicionario lookup(const char* nome, const char* caption, int tamanho, const char* consulta, const char* tabela,
                          const char* chaves, const char* descricao)
{
    nEntradaDicionario e = codigo(nome, caption, tamanho);
    e.TipoControle = ntcLookup;
    e.Consulta = QString::fromLatin1(consulta);
    e.Tabela = QString::fromLatin1(tabela);
    // Key fields are separated by ';' with the parent key first: CODIGOESTAB passes
    // "CODIGOEMPRESA;CODIGOESTAB", since a branch is identified within its company.
    e.ChavesLookup = QString::fromLatin1(chaves);
    e.Descricao = QString::fromLatin1(descricao);
    return e;
}

nEntradaDicionario lista(const char* nome, const char* caption, const QStringList& nomesValores)
{
    nEntradaDicionario e = codigo(nome, caption, 0);
    // Each item is a "label=value" pair: "Sim=1" pairs the label Sim with the value 1.
    e.NomesValores = nomesValores;
    e.TipoControle = ntcComboBox;
    return e;
}
} // namespace

void suiteRegisterDicionario()
{
    nDicionario& d = nDicionario::instance();

    // Kinds of value.
    d.add(lista("DICSIMNAO", "", {QStringLiteral("Sim=1"), QStringLiteral("Não=0")}));
    {
        nEntradaDicionario e = codigo("DICDATA", "Data", 10);
        e.TipoControle = ntcData;
        e.DisplayFormat = QStringLiteral("dd/mm/yyyy");
        d.add(e);
    }
    {
        // TipoData is set along with the control here, because the value is a month and year and
        // not a full date. The size of 7 matches the length of "mm/yyyy".
        nEntradaDicionario e = codigo("DICDATAMESANO", "Competência", 7);
        e.TipoControle = ntcMesAno;
        e.TipoData = nTipoData::MesAno;
        e.DisplayFormat = QStringLiteral("mm/yyyy");
        d.add(e);
    }
    {
        // Shares the control of DICDATA but sets no DisplayFormat, so the format stays at the
        // entry's default.
        nEntradaDicionario e = codigo("DICDATAHORA", "Data/Hora", 19);
        e.TipoControle = ntcData;
        d.add(e);
    }
    {
        nEntradaDicionario e = codigo("DICARQUIVOABRIR", "Arquivo", 255);
        e.TipoControle = ntcArquivoAbrir;
        d.add(e);
    }
    d.add(codigo("DICSTR", "", 0));
    d.add(codigo("SEQSMALLINT", "Sequência", 4));
    d.add(codigo("RAMAL", "Ramal", 5));
    d.add(codigo("DDDFONEESTAB", "DDD", 4));
    d.add(codigo("NUMEROFONEESTAB", "Telefone", 9));
    d.add(codigo("EMAILCONTATO", "E-mail", 100));
    d.add(codigo("PAGINAINTERESTAB", "Página na Internet", 100));

    // The suite's records.
    d.add(lookup("CODIGOEMPRESA", "Empresa", 4, "TnDCEmpresa", "EMPRESA", "CODIGOEMPRESA", "NOMEEMPRESA"));
    d.add(lookup("CODIGOESTAB", "Filial", 4, "TnDCEstab", "ESTAB", "CODIGOEMPRESA;CODIGOESTAB", "NOMEESTAB"));
    d.add(lookup("CODIGOUSUARIO", "Usuário", 4, "TnDCUsuario", "USUARIO", "CODIGOUSUARIO", "NOMEUSUARIO"));
    d.add(lookup("CODIGOSOCIO", "Sócio", 4, "TnDCSocio", "SOCIO", "CODIGOEMPRESA;CODIGOSOCIO", "NOMESOCIO"));
    d.add(lookup("CODIGOCLIENTE", "Cliente", 9, "TnDCCliente", "CLIENTE", "CODIGOCLIENTE", "RAZAOSOCIALCLIENTE"));
    d.add(lookup("CODIGOPESSOA", "Pessoa", 9, "TnDCPessoa", "PESSOA", "CODIGOPESSOA", "NOMEPESSOA"));
    d.add(lookup("CODIGOPESSOAFIN", "Fornecedor/Cliente", 9, "", "PESSOAFINANCEIRO", "CODIGOPESSOAFIN", "NOMEPESSOAFIN"));
    d.add(lookup("CODIGOSERVICOESCRIT", "Serviço Escritório", 4, "", "SERVICOESCRIT", "CODIGOSERVICOESCRIT",
                 "DESCRSERVICOESCRIT"));
    d.add(codigo("CODIGOCENTROCUSTO", "Centro de Custo", 9));
    d.add(codigo("CONTACTB", "Conta Contábil", 9));
    d.add(codigo("CODIGOESCRIT", "Escritório", 4));
    d.add(codigo("CODIGOIMOVEL", "Imóvel", 9));
    // The module options come from a function call made while registration runs, so this list has
    // no copy to maintain here.
    d.add(lista("CODIGOMODULO", "Módulo", suiteNomesValoresModulos()));
    // Events and reasons of a company's status history.
    d.add(lista("DICTIPOEVENTOHISTORICO", "Tipo Evento",
                QStringLiteral("Abertura=1;Alteração=2;Suspensão=3;Reativação=4;Encerramento=5").split(QLatin1Char(';'))));
    // The adjacent literals join into one string before the split, so each fragment but the last
    // must end in ';'. Without the one after "temporária=3", that item would fuse with "Retomada
    // de atividades=4" and the list would have five items instead of six.
    d.add(lista("DICMOTIVOHISTORICO", "Motivo",
                QStringLiteral("Início de atividades=1;Alteração contratual=2;Paralisação temporária=3;"
                               "Retomada de atividades=4;Baixa=5;Outros=6")
                    .split(QLatin1Char(';'))));

    // This module's records (the suite's dictionary knows them too).
    d.add(lookup("CODIGODPTOESCRIT", "Departamento", 4, "TvEscDCDepartamentoEscrit", "DEPARTAMENTOESCRIT",
                 "CODIGODPTOESCRIT", "DESCRDPTOESCRIT"));
    d.add(lookup("CODIGOTAREFA", "Tarefa", 4, "TvEscDCTarefa", "TAREFA", "CODIGOTAREFA", "DESCRTAREFA"));
    d.add(codigo("PERIODOTAREFADIA", "Dia Tarefa", 4));
    // Choices for a due date that falls on a Saturday, Sunday or holiday: 0 keeps the date, 1
    // moves it earlier and 2 moves it later.
    d.add(lista("VCTOSABDOMFER", "Vencimento em Sábado, Domingo ou Feriado",
                {QStringLiteral("Manter=0"), QStringLiteral("Antecipar=1"), QStringLiteral("Postergar=2")}));
    d.add(lookup("CODIGOCUSTOESCRIT", "Custo", 4, "TvEscDCCustoEscrit", "CUSTOESCRIT", "CODIGOCUSTOESCRIT",
                 "DESCRCUSTOESCRIT"));
    d.add(lookup("CODIGOCFGAPONT", "Configuração", 9, "TvEscDCCfgApontModulo", "CFGAPONTMODULO", "CODIGOCFGAPONT",
                 "DESCRCFGAPONT"));
    d.add(lookup("CODIGOCONTATO", "Contato", 9, "TvEscDCContato", "CONTATO", "CODIGOCONTATO", "NOMECONTATO"));
    d.add(lookup("CODIGOTIPOCONTATO", "Tipo Contato", 4, "TvEscDCContatoTipo", "CONTATOTIPO", "CODIGOTIPOCONTATO",
                 "DESCRTIPOCONTATO"));
    d.add(lookup("CODIGOFORMACONTATO", "Forma Contato", 4, "TvEscDCContatoForma", "CONTATOFORMA", "CODIGOFORMACONTATO",
                 "DESCRFORMACONTATO"));
    d.add(lookup("CODIGOTIPODOCTO", "Tipo Documento", 4, "TvEscDCTipoDocto", "TIPODOCTO", "CODIGOTIPODOCTO",
                 "DESCRTIPODOCTO"));
    d.add(lookup("CODIGOTIPOFORM", "Tipo Formulário", 4, "TvEscDCTipoFormulario", "TIPOFORMULARIO", "CODIGOTIPOFORM",
                 "DESCRTIPOFORM"));
    d.add(lookup("CODIGOMATLESCRIT", "Material", 4, "TvEscDCMatlEscrit", "MATLESCRIT", "CODIGOMATLESCRIT",
                 "DESCRMATLESCRIT"));
    d.add(lookup("CODIGOUNIDMED", "Unidade", 4, "TvEscDCUnidadeMedida", "UNIDADEMEDIDA", "CODIGOUNIDMED",
                 "DESCRUNIDMED"));
    d.add(lookup("CODIGOATIVIDADE", "Atividade", 4, "TvEscDCAtividade", "ATIVIDADE", "CODIGOATIVIDADE", "DESCRATIVIDADE"));
    d.add(codigo("COMPLEXIDADE", "Complexidade", 7));
}
