/*
 * Registers the office's entry notes with their items as a detail, and carries a newly saved note
 * on to accounts payable. AntesConfigurar checks the financial conversion and creates the item
 * detail, and DepoisConfigurar adds the items' total to the window. The dataset events then keep
 * that total in step with the current note. nClientDataSetBeforePost records in m_inserindo
 * whether the note is new, and nClientDataSetAfterPost uses that to open the payable, which
 * PreencherContaPagar fills. Deleting a note removes its items through the AfterUpdateRecord hook.
 */
#include "vEscDMNotaEntrEscrit_U.h"
#include "vEscDMItemNEEscrit_U.h"
#include "vEscEstoqueComum_U.h"

#include "SuiteFinanceiro.h"
#include "Wqconsts.h"
#include "nDialogs.h"
#include "nExceptions.h"
#include "nRegistry.h"
#include "nSQL.h"

const char* const TvEscDMNotaEntrEscrit::kSelect =
    "Select t_t.CODIGOPESSOA,t_t.NUMERONE,t_t.SERIENE,t_t.DATAEMISSAONE,t_t.DATAENTRADANE,t_t.VALORNE "
        "from NOTAENTRESCRIT t_t ORDER BY t_t.CodigoPessoa, t_t.NumeroNE, t_t.SerieNE";

TvEscDMNotaEntrEscrit::TvEscDMNotaEntrEscrit(QObject* parent) : TnDMClientDataSet(parent)
{
    cds().CommandText = QString::fromLatin1(kSelect);
    cds().MsgDelete = vEscSExclusaoNotaEntrEscrit;
    CadCons = QStringLiteral("TvEscDCNotaEntrEscrit");
    Relatorios = {QStringLiteral("vEscRRNotaEntrEscrit")};
    DefAdic.Ordem = QStringLiteral("CodigoPessoa, NumeroNE, SerieNE");
    DefAdic.Menus.push_back(
        vEscMenuEstoque("02 Movimentos\\20 Almoxarifado", "Notas Entrada Escritório", 1, true, true, "Shift+Ctrl+E", 178));
}

QString TvEscDMNotaEntrEscrit::PegarVerificaSelecao() const
{
    // Names the two ends of a range on the entry date, not the issue date, separated by a
    // semicolon.
    return QStringLiteral("DataEntradaNe_MAIORIGUAL;DataEntradaNe_MENORIGUAL");
}

void vEscCamposNotaEntrEscrit(TnDMClientDataSet& dm)
{
    TnField& pessoa = dm.campo(QStringLiteral("CODIGOPESSOA"));
    pessoa.Required = true;
    pessoa.Definicao.Dicionario = QStringLiteral("CODIGOPESSOA");
    pessoa.DisplayLabel = QStringLiteral("Fornecedor");
    pessoa.Definicao.Hint = QStringLiteral("Código do Fornecedor");
    // Wide enough for a punctuated CNPJ in the form 00.000.000/0000-00, which has 18 characters.
    pessoa.Definicao.Tamanho = 18;

    TnField& numero = dm.campo(QStringLiteral("NUMERONE"));
    numero.Required = true;
    numero.DisplayLabel = QStringLiteral("Número");
    numero.Definicao.Hint = QStringLiteral("Informe o número da nota");
    numero.Definicao.Tamanho = 9;

    TnField& serie = dm.campo(QStringLiteral("SERIENE"));
    serie.Required = true;
    // The series is part of the primary key; upper case keeps "a" and "A" from being typed as two
    // different series of one note.
    serie.UpperCase = true;
    serie.DisplayLabel = QStringLiteral("Série");
    serie.Definicao.Hint = QStringLiteral("Informe a série da nota");

    TnField& emissao = dm.campo(QStringLiteral("DATAEMISSAONE"));
    emissao.Required = true;
    emissao.DisplayLabel = QStringLiteral("Data Emissão");
    emissao.Definicao.Hint = QStringLiteral("Informe a data de emissão da nota");

    TnField& entrada = dm.campo(QStringLiteral("DATAENTRADANE"));
    entrada.Required = true;
    entrada.DisplayLabel = QStringLiteral("Data Entrada");
    entrada.Definicao.Hint = QStringLiteral("Informe a data de entrada da nota");

    TnField& valor = dm.campo(QStringLiteral("VALORNE"));
    valor.Required = true;
    valor.DefaultExpression = QStringLiteral("0");
    valor.DisplayLabel = QStringLiteral("Valor");
    valor.Definicao.Hint = QStringLiteral("Informe o valor da nota");
    valor.DisplayFormat = QStringLiteral("#,##0.00");
    valor.Definicao.Inteiros = 14;
    valor.Definicao.Decimais = 2;
    // 14 integer digits, the decimal separator and 2 decimals: 14 + 1 + 2 = 17.
    valor.Definicao.Tamanho = 17;
}

void TvEscDMNotaEntrEscrit::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    vEscCamposNotaEntrEscrit(*this);
    // The supplier is typed by code or by CPF/CNPJ, as everywhere in the suite.
    TnField& pessoa = campo(QStringLiteral("CODIGOPESSOA"));
    // Besides digits, the punctuation of a formatted CPF or CNPJ and the space must be accepted,
    // or the text would be cut before OnSetText can turn it into a person code.
    pessoa.ValidChars = QStringLiteral("0123456789./- ");
    pessoa.OnSetText = [this](TnField& f, const QString& text) {
        suiteCodigoPessoaSetText(conexao(), f, text);
    };
    // Deleting a note takes its items with it, in the same transaction.
    cds().AfterUpdateRecord = [this](TnClientDataSet&, nUpdateKind kind, const QVariantList& chave) {
        // The key arrives in the order of ChavePrimaria: person, number, series. The indexes used
        // in the bind below depend on that order.
        if (kind != nUpdateKind::Delete || chave.size() != 3)
            return;
        nQuery q(conexao(), QStringLiteral("delete from ITEMNEESCRIT where CODIGOPESSOA = :pPessoa and NUMERONE = :pNumero "
                                           "and SERIENE = :pSerie"));
        q.bind(QStringLiteral("pPessoa"), chave[0]).bind(QStringLiteral("pNumero"), chave[1]).bind(QStringLiteral("pSerie"), chave[2]).exec();
    };
}

TvEscDMItemNEEscrit& TvEscDMNotaEntrEscrit::itens()
{
    // The first call creates the detail, linked on the three key columns, and later calls return
    // the same one. Callers that must not create it test detalhes().empty() beforehand.
    if (detalhes().empty())
        AddInfoDetalhe(QStringLiteral("TvEscDMItemNEEscrit"), QStringLiteral("CodigoPessoa;NumeroNE;SerieNE"),
                       QStringLiteral("CodigoPessoa;NumeroNE;SerieNE"));
    // The cast is unchecked and takes the first detail, so the items must stay the first one added
    // to this module.
    return static_cast<TvEscDMItemNEEscrit&>(*detalhes().front());
}

void TvEscDMNotaEntrEscrit::AntesConfigurar(nIForm* form)
{
    // Runs before the base configuration, so a refused conversion stops the opening before
    // anything is set up. Headless use skips it, since the check asks a question.
    if (form)
        ChecarConversaoFinanceiro();
    TnDMClientDataSet::AntesConfigurar(form);
    // Created after the base step and before DepoisConfigurar, which needs the detail in order to
    // place its total.
    itens();
}

void TvEscDMNotaEntrEscrit::DepoisConfigurar(nIForm* form)
{
    TnDMClientDataSet::DepoisConfigurar(form);
    itens().CriarTotalItens(form);
}

void TvEscDMNotaEntrEscrit::ChecarConversaoFinanceiro()
{
    nDMConexao& con = conexao();
    if (!suiteFinConversaoPendente(con))
        return;
    // Any answer other than Sim, including closing the question, aborts with EnError.
    if (nMessageDlg(vEscSConversaoFinanceiroPergunta, nTipoDlg::Confirmacao, {nBotao::Sim, nBotao::Nao}) != nBotao::Sim)
        throw EnError(vEscSConversaoFinanceiroAbortada);
    CriarFormModal(QStringLiteral("TnDPConversaoFinanceiro"));
    // Tested again after the conversion window returns, because it may have been closed before the
    // conversion finished.
    if (suiteFinConversaoIncompleta(con))
        throw EnError(vEscSConversaoFinanceiroAbortada);
}

void TvEscDMNotaEntrEscrit::ValidarDado()
{
    TnDMClientDataSet::ValidarDado();
    const TnField& emissao = cds().FieldByName(QStringLiteral("DATAEMISSAONE"));
    const TnField& entrada = cds().FieldByName(QStringLiteral("DATAENTRADANE"));
    // The same day is accepted: issued on the 10th, a note may enter on the 10th or the 11th, but
    // not on the 9th. If either date is empty the comparison is skipped.
    if (!emissao.isNull() && !entrada.isNull() && emissao.asDate() > entrada.asDate())
        throw EnField(entrada.FieldName(), vEscSDataEntradaMenorDataEmissao);
}

void TvEscDMNotaEntrEscrit::nClientDataSetBeforePost()
{
    // Remembered now because the dataset has left the Insert state by the time
    // nClientDataSetAfterPost runs.
    m_inserindo = cds().State() == nDataSetState::Insert;
    TnDMClientDataSet::nClientDataSetBeforePost();
}

void TvEscDMNotaEntrEscrit::nClientDataSetAfterPost()
{
    TnDMClientDataSet::nClientDataSetAfterPost();
    // Copied and cleared before the payable opens, so a later event does not take the same note
    // for a new one.
    const bool novo = m_inserindo;
    m_inserindo = false;
    // The guard keeps a headless save from creating the detail through itens() just to total it.
    if (!detalhes().empty())
        itens().CalcularTotalItens();
    // Only an interactive window goes on to the payable; imports and headless runs do not.
    if (novo && form() && !importando())
        CriarFormModal(QStringLiteral("TnDMPagCab"), [this](TnDataModule& dm) {
            // Called with the payable's module so that the note's values can be put in; a module
            // that is not a TnDMClientDataSet is left unfilled.
            if (auto* pagar = dynamic_cast<TnDMClientDataSet*>(&dm))
                PreencherContaPagar(*pagar);
        });
}

void TvEscDMNotaEntrEscrit::nClientDataSetAfterInsert()
{
    TnDMClientDataSet::nClientDataSetAfterInsert();
    // A note being typed has no items yet, so the total of the note shown before must go.
    if (!detalhes().empty())
        itens().LimparTotalItens();
}

void TvEscDMNotaEntrEscrit::nClientDataSetAfterScroll()
{
    TnDMClientDataSet::nClientDataSetAfterScroll();
    // Limited to Browse so that a scroll event during an insert or edit does not walk the items or
    // bring back the total that was just emptied.
    if (!detalhes().empty() && cds().State() == nDataSetState::Browse)
        itens().CalcularTotalItens();
}

int TvEscDMNotaEntrEscrit::PessoaFinanceiraFornecedor(const QVariant& codigoPessoa)
{
    nDMConexao& con = conexao();
    nQuery q(con, QStringLiteral("select TIPOINSCR, INSCRFEDERAL, NOMEPESSOA from PESSOA where CODIGOPESSOA = :pPessoa"));
    q.bind(QStringLiteral("pPessoa"), codigoPessoa).exec();
    // A supplier code missing from PESSOA is reported on the CODIGOPESSOA field, with the code in
    // the message.
    if (!q.next())
        throw EnField(QStringLiteral("CODIGOPESSOA"),
                      nFormat(vEscSRegistroNaoCadastrado, {QStringLiteral("Fornecedor"), codigoPessoa.toString()}));
    const QString nome = q.asString(QStringLiteral("NOMEPESSOA"));
    // The person is identified by registration type and number; the name read above is passed for
    // both name arguments.
    return suiteFinPessoaFinanceiro(con, q.asInt(QStringLiteral("TIPOINSCR")), q.asString(QStringLiteral("INSCRFEDERAL")),
                                    nome, nome, false, con.dataHoraServidor(), codigoPessoa.toInt());
}

void TvEscDMNotaEntrEscrit::PreencherContaPagar(TnDMClientDataSet& pagar)
{
    const TnClientDataSet& nota = cds();
    TnClientDataSet& p = pagar.cds();
    // The payable may arrive closed or already open. Append is called only from Browse, so a
    // record already being inserted is filled as it stands and not followed by a second one.
    if (!p.Active())
        pagar.Open();
    if (p.State() == nDataSetState::Browse)
        p.Append();
    p.FieldByName(QStringLiteral("NUMERONF")).setValue(nota.FieldByName(QStringLiteral("NUMERONE")).asString());
    p.FieldByName(QStringLiteral("SERIENF")).setValue(nota.FieldByName(QStringLiteral("SERIENE")).value());
    // The payable's posting date is the note's issue date; the entry date goes to its own field
    // below.
    p.FieldByName(QStringLiteral("DATALANCAMENTOPAGCAB")).setValue(nota.FieldByName(QStringLiteral("DATAEMISSAONE")).value());
    p.FieldByName(QStringLiteral("DATAENTRADAPAGCAB")).setValue(nota.FieldByName(QStringLiteral("DATAENTRADANE")).value());
    p.FieldByName(QStringLiteral("VALORPAGCAB")).setValue(nota.FieldByName(QStringLiteral("VALORNE")).value());
    // The supplier's code cannot be copied as it is: the payable refers to a financial person, so
    // the code is translated first. A supplier that is not found throws here, after the other
    // fields have been set.
    p.FieldByName(QStringLiteral("CODIGOPESSOAFIN"))
        .setValue(PessoaFinanceiraFornecedor(nota.FieldByName(QStringLiteral("CODIGOPESSOA")).value()));
}
