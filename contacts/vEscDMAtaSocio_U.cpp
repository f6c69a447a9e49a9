/*
 * Maintains the minutes and offers document formulas for insertion into their text. MenuFormulas
 * turns the static tables into menu items whose captions carry both the placeholder and a
 * description; DepoisConfigurar hangs that menu on a button and on the text editor. A chosen item
 * passes its caption to InserirFormula, which cuts it down with Placeholder and writes the result
 * through the editor, or straight into the dataset when there is no window. Mover is a separate
 * path that reorders saved minutes and then refreshes the consultation.
 */
#include "vEscDMAtaSocio_U.h"
#include "Wqconsts.h"
#include "nExceptions.h"
#include "nFuncoes.h"
#include "vEscContratoComum.h"

namespace {
const QString kTexto = QStringLiteral("DETALHEATASOCIO");

// A submenu of company variables: the caption heads it and each label becomes one formula item.
struct Grupo {
    const char* caption;
    std::vector<const char*> itens;
};

// The company variables of the document formulas, numbered from 1 in this order.
const Grupo kEmpresa[] = {
    {"Razão Social", {"Código Empresa", "Código Estabelecimento", "Nome Empresa", "Nome Estabelecimento", "Nome Fantasia"}},
    {"Endereço",
     {"Logradouro Endereço", "Endereço", "Número Endereço", "Complemento Endereço", "Bairro", "Data Alteração Endereço",
      "Estado", "Nome Estado", "Código Município", "Nome do Município ", "Cep", "DDD Telefone", "Telefone", "DDD Fax", "Fax",
      "Caixa Postal", "Estado Caixa Postal", "Cep Caixa Postal", "E-mail", "Página Internet"}},
    {"Inscrições e Atividades",
     {"CNPJ/CPF/CNO", "Inscrição Federal", "Inscrição Estadual", "Inscrição Municipal", "Tipo Registro", "Número Registro",
      "Data Registro", "Observação Registro", "Código Atividade Federal", "Atividade Federal", "Código Natureza Jurídica",
      "Natureza Jurídica", "Código Atividade Estadual", "Atividade Estadual", "Data Inicio Atividades",
      "Código Atividade Municipal", "Atividade Municipal"}},
    {"Contabilidade", {"Exercício Social Inicial", "Exercício Social Final"}},
    {"Contador Fiscal", {"Código Contador", "Nome Contador", "CNPJ/CPF", "Inscrição Federal", "CRC", "Título Profissional"}},
    {"Contador Responsável Federal",
     {"Código Contador", "Nome Contador", "CNPJ/CPF", "Inscrição Federal", "CRC", "Título Profissional", "Código Sócio"}},
    {"Sócio Responsável Federal", {"Nome Sócio", "CNPJ/CPF", "Inscrição Federal", "Cargo"}},
    {"Enquadramento", {"Enquadramento Junta Comercial"}},
    {"Sócios", {"Capital Social", "Valor Nominal das Cotas"}},
};

// Each entry is a whole caption, placeholder first and description after the hyphen; a lone "-"
// becomes a divider. Placeholder cuts at the first hyphen, so none may stand inside the
// parentheses.
const char* const kContabeis[] = {
    "@var(ctbSan;nConta;nMesRef;nFilial) - Valor Saldo Anterior",
    "@var(ctbDeb;nConta;nMesRef;nFilial) - Valor Débito",
    "@var(ctbCre;nConta;nMesRef;nFilial) - Valor Crédito",
    "@var(ctbMov;nConta;nMesRef;nFilial) - Valor Movimentação",
    "@var(ctbSat;nConta;nMesRef;nFilial) - Valor Saldo Atual",
    "-",
    "@var(ctbClas;nConta) - Classificação",
    "@var(ctbTipo;nConta) - Tipo Conta",
    "@var(ctbDesc;nConta) - Descrição",
    "@var(ctbDta;nMesRef) - Data entre Data Inicial e Data Final",
};

const char* const kOutras[] = {
    "@var(ctbSocios) - Sócios e Informações da Participação",
    "@var(ctbReplicacao;nClassif;nTipoValor;nMesRef;nFilial) - Replicar Contas Contábeis",
    "-",
    "@var(ctbDataExtenso;nDataRef) - Escrever Data por Extenso",
    "@var(ctbZerosEsquerda;nValor;nCasas) - Formatar Valor com Zeros a Esquerda",
};
} // namespace

TvEscDMAtaSocio::TvEscDMAtaSocio(QObject* parent) : TnDMClientDataSet(parent)
{
    setTabela(QStringLiteral("ATASOCIO"));
    CadCons = QStringLiteral("TvEscDCAtaSocio");
    Relatorios = {QStringLiteral("vEscRRAtaSocio")};
    DefAdic.Ordem = QStringLiteral("CODIGOEMPRESA, DATAATASOCIO, SEQATASOCIO");
    DefAdic.Menus = {{.Category = "01 Cadastros\\100 Controle de Atas", .Caption = "Atas Reuniões dos Sócios", .Index = 1}};
}

void TvEscDMAtaSocio::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    vEscCamposAtaSocio(*this);
    campo("SEQATASOCIO", {.AutoIncrementar = true});
    campo(kTexto, {.Hint = "Texto da ata", .Dicionario = "DETALHNOTAEXPLICA", .TipoControle = ntcRichText});
}

// Cuts the caption at its first hyphen, then trims it and drops "&". "@var(ctbEMP;24) - E-mail"
// yields "@var(ctbEMP;24)", since the later hyphen is not reached; "-" yields an empty string; a
// caption without a hyphen is kept whole.
QString TvEscDMAtaSocio::Placeholder(const QString& caption)
{
    const int traco = caption.indexOf(QLatin1Char('-'));
    return (traco < 0 ? caption : caption.left(traco)).trimmed().remove(QLatin1Char('&'));
}

std::vector<nItemMenu> TvEscDMAtaSocio::MenuFormulas()
{
    // The caption is captured by value, as the handler runs after the string it was built from is
    // gone.
    auto item = [this](const QString& caption) {
        return nItemMenu{.caption = caption, .onClick = [this, caption] { InserirFormula(caption); }};
    };
    auto lista = [&](const auto& captions) {
        std::vector<nItemMenu> out;
        for (const char* c : captions)
            out.push_back(QString::fromUtf8(c) == QLatin1String("-") ? nItemMenu{.caption = QStringLiteral("-")}
                                                                     : item(QString::fromUtf8(c)));
        return out;
    };
    std::vector<nItemMenu> empresa;
    // The counter runs on across the groups instead of restarting: the first group takes 1 to 5,
    // the second 6 to 25, so "CNPJ/CPF/CNO" gets 26. Inserting or moving a label in kEmpresa
    // renumbers those after it, while texts already written keep the old numbers.
    int n = 0;
    for (const Grupo& g : kEmpresa) {
        std::vector<nItemMenu> itens;
        for (const char* label : g.itens)
            itens.push_back(item(QStringLiteral("@var(ctbEMP;%1) - %2").arg(++n).arg(QString::fromUtf8(label))));
        empresa.push_back({.caption = QString::fromUtf8(g.caption), .itens = std::move(itens)});
    }
    return {
        {.caption = QStringLiteral("Empresa"), .itens = std::move(empresa)},
        {.caption = QStringLiteral("Contábeis"), .itens = lista(kContabeis)},
        {.caption = QStringLiteral("Outras"), .itens = lista(kOutras)},
    };
}

// Builds the window's buttons and the editor's pop-up menu. The handlers hold a pointer to this
// module, so they must not run after it is destroyed.
void TvEscDMAtaSocio::DepoisConfigurar(nIForm* form)
{
    TnDMClientDataSet::DepoisConfigurar(form);
    // Cleared before the null check, so that a call without a form does not leave a pointer to an
    // earlier window's button.
    m_formulas = nullptr;
    if (!form)
        return;
    form->CriarToolButton({.caption = QStringLiteral("MoverAcima"), .hint = QStringLiteral("Reordenar sequência, mover ata para cima"),
                           .imageIndex = 153, .shortCut = QStringLiteral("Ctrl+Up"),
                           .onClick = [this] { Mover(QStringLiteral("acima")); }});
    form->CriarToolButton({.caption = QStringLiteral("MoverAbaixo"),
                           .hint = QStringLiteral("Reordenar sequência, mover ata para baixo"), .imageIndex = 154,
                           .shortCut = QStringLiteral("Ctrl+Down"), .onClick = [this] { Mover(QStringLiteral("abaixo")); }});
    m_formulas = form->CriarToolButton({.caption = QStringLiteral("Formulas"), .hint = QStringLiteral("Adicionar fórmulas"),
                                        .imageIndex = 7, .shortCut = QStringLiteral("F6"), .menu = MenuFormulas()});
    if (nIControl* editor = form->EdFindFieldControl(kTexto)) {
        // A second, separate menu is built, since the editing commands are appended to this one
        // and it is then moved into the editor.
        std::vector<nItemMenu> menu = MenuFormulas();
        menu.push_back({.caption = QStringLiteral("-")});
        menu.push_back({.caption = QStringLiteral("Desfazer"), .comando = nComandoEdicao::Desfazer, .atalho = QStringLiteral("Ctrl+Z")});
        menu.push_back({.caption = QStringLiteral("-")});
        menu.push_back({.caption = QStringLiteral("Recortar"), .comando = nComandoEdicao::Recortar, .atalho = QStringLiteral("Ctrl+X")});
        menu.push_back({.caption = QStringLiteral("Copiar"), .comando = nComandoEdicao::Copiar, .atalho = QStringLiteral("Ctrl+C")});
        menu.push_back({.caption = QStringLiteral("Colar"), .comando = nComandoEdicao::Colar, .atalho = QStringLiteral("Ctrl+V")});
        menu.push_back({.caption = QStringLiteral("-")});
        menu.push_back({.caption = QStringLiteral("Selecionar tudo"), .comando = nComandoEdicao::SelecionarTudo,
                        .atalho = QStringLiteral("Ctrl+A")});
        editor->setPopupMenu(std::move(menu));
    }
}

bool TvEscDMAtaSocio::Mover(const QString& direcao)
{
    // A pending insert or edit must be saved first, so that the reordering works on stored
    // records.
    const nDataSetState st = cds().State();
    if (st == nDataSetState::Insert || st == nDataSetState::Edit)
        throw EnError(vEscSGravarRegistroAntes);
    // The consultation is refreshed only when something moved; otherwise its order is still valid.
    const bool movido = MoverRegistro(direcao, cds(), QStringLiteral("DATAATASOCIO"));
    if (movido)
        AtualizarDM(QStringLiteral("TvEscDCAtaSocio"));
    return movido;
}

void TvEscDMAtaSocio::InserirFormula(const QString& caption)
{
    const QString placeholder = Placeholder(caption);
    if (placeholder.isEmpty())
        return;
    // In the window the editor types it at its caret and hands its text over, which starts the edit.
    if (nIControl* editor = form() ? form()->EdFindFieldControl(kTexto) : nullptr) {
        editor->InserirTexto(placeholder);
        return;
    }
    // Without a window the placeholder goes at the end of the text.
    TnClientDataSet& ds = cds();
    // Insert and Edit are left as they are, so the placeholder joins the changes in progress. From
    // Browse, an empty dataset needs a new record and a filled one goes into edit, because the
    // field can be written only then. Nothing is posted here: saving is left to the caller.
    if (ds.State() == nDataSetState::Browse) {
        if (ds.IsEmpty())
            ds.Append();
        else
            ds.Edit();
    }
    TnField& texto = ds.FieldByName(kTexto);
    texto.setValue(texto.asString() + placeholder);
}
