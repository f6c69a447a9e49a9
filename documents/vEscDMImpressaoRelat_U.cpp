/*
 * Registers the print log of IMPRESSAORELAT through an explicit query and describes its columns.
 * The descriptions sit in two free functions that accept any TnDMClientDataSet, so another module
 * over the same columns can apply them. DataModuleCreate runs the general one when the module is
 * built; nClientDataSetBeforeOpen runs the one for CODIGOTIPOFORM, so that column is described
 * anew at each opening.
 */
#include "vEscDMImpressaoRelat_U.h"

TvEscDMImpressaoRelat::TvEscDMImpressaoRelat(QObject* parent) : TnDMClientDataSet(parent)
{
    // The ORDER BY, DefAdic.Ordem and ChavePrimaria list the same five columns in the same order;
    // a change to the key concerns all three.
    cds().CommandText = QStringLiteral(
        "Select t_t.DATAIMPRESSAO,t_t.CODIGOEMPRESA,t_t.CODIGOUSUARIO,t_t.NOMERELAT,t_t.CODIGOTIPOFORM,t_t.DESCRRELAT,"
        "t_t.CODIGOATIVIDADE,t_t.QTDEPAGINA,t_t.NUMEROVEZIMPRESSO from IMPRESSAORELAT t_t ORDER BY t_t.DATAIMPRESSAO,"
        "t_t.CODIGOEMPRESA,t_t.CODIGOUSUARIO,t_t.NOMERELAT,t_t.CODIGOTIPOFORM");
    CadCons = QStringLiteral("TvEscDCImpressaoRelat");
    Relatorios = {QStringLiteral("vEscRRImpressaoRelat")};
    DefAdic.Ordem = QStringLiteral("DataImpressao, CodigoEmpresa, CodigoUsuario, NomeRelat, CodigoTipoForm");
    nMenuDef m;
    m.Category = QStringLiteral("02 Movimentos\\25 Custos e Produtividade");
    m.Caption = QStringLiteral("Impressões Relatórios");
    m.Index = 50;
    m.Separador = true;
    DefAdic.Menus.push_back(m);
}

// Only DESCRRELAT may stay empty; the other eight columns are required. Company, user and activity
// name a dictionary entry where the others get a label and a hint.
void vEscConfigurarCamposImpressaoRelat(TnDMClientDataSet& dm)
{
    TnField& data = dm.campo(QStringLiteral("DATAIMPRESSAO"));
    data.Required = true;
    data.DisplayLabel = QStringLiteral("Data");
    data.Definicao.Hint = QStringLiteral("Informe a data de impressão");
    TnField& empresa = dm.campo(QStringLiteral("CODIGOEMPRESA"));
    empresa.Required = true;
    empresa.Definicao.Dicionario = QStringLiteral("CODIGOEMPRESA");
    empresa.Definicao.LinkKeyFields = QStringLiteral("CODIGOEMPRESA");
    TnField& usuario = dm.campo(QStringLiteral("CODIGOUSUARIO"));
    usuario.Required = true;
    usuario.Definicao.Dicionario = QStringLiteral("CODIGOUSUARIO");
    usuario.Definicao.LinkKeyFields = QStringLiteral("CODIGOUSUARIO");
    TnField& nome = dm.campo(QStringLiteral("NOMERELAT"));
    nome.Required = true;
    nome.DisplayLabel = QStringLiteral("Nome Relatório");
    nome.Definicao.Hint = QStringLiteral("Informe o nome do relatório");
    // Only the required mark is set here. vEscTipoFormDoDicionario supplies the dictionary entry
    // later and leaves Required untouched.
    dm.campo(QStringLiteral("CODIGOTIPOFORM")).Required = true;
    TnField& descr = dm.campo(QStringLiteral("DESCRRELAT"));
    descr.DisplayLabel = QStringLiteral("Descrição Relatório");
    descr.Definicao.Hint = QStringLiteral("Informe a descrição do relatório");
    TnField& atividade = dm.campo(QStringLiteral("CODIGOATIVIDADE"));
    atividade.Required = true;
    atividade.Definicao.Dicionario = QStringLiteral("CODIGOATIVIDADE");
    TnField& paginas = dm.campo(QStringLiteral("QTDEPAGINA"));
    paginas.Required = true;
    paginas.DisplayLabel = QStringLiteral("Quantidade Páginas");
    paginas.Definicao.Hint = QStringLiteral("Informe a quantidade de páginas");
    TnField& vezes = dm.campo(QStringLiteral("NUMEROVEZIMPRESSO"));
    vezes.Required = true;
    vezes.DisplayLabel = QStringLiteral("Número Impressões");
    vezes.Definicao.Hint = QStringLiteral("Informe a número de impressões");
}

// Replaces the whole Definicao with a default one before naming the dictionary entry, so a hint or
// a link set earlier on the column does not survive.
void vEscTipoFormDoDicionario(TnDMClientDataSet& dm)
{
    TnField& tipo = dm.cds().FieldByName(QStringLiteral("CODIGOTIPOFORM"));
    tipo.DisplayLabel.clear();
    tipo.Definicao = nDefinicao();
    tipo.Definicao.Dicionario = QStringLiteral("CODIGOTIPOFORM");
}

void TvEscDMImpressaoRelat::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    vEscConfigurarCamposImpressaoRelat(*this);
}

void TvEscDMImpressaoRelat::nClientDataSetBeforeOpen()
{
    // Comes before the base handler, so that the handler already finds the column in its final
    // form.
    vEscTipoFormDoDicionario(*this);
    TnDMClientDataSet::nClientDataSetBeforeOpen();
}
