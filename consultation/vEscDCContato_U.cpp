/*
 * Configures the contact lookup. The constructor supplies the query, the order by code and the
 * menu entry; DataModuleCreate runs the base setup first and then lays captions, dictionary names
 * and sizes over the fields of that query.
 */
#include "vEscDCContato_U.h"

const char* const TvEscDCContato::kSelect =
    "Select t_t.CodigoContato,t_t.NomeContato,t_t.Email,t_t.MsgInstantaneaEnd,t_t.VozIpEnd,t_t.CODIGOEMPRESA "
    "from CONTATO t_t ORDER BY t_t.CodigoContato";

TvEscDCContato::TvEscDCContato(QObject* parent) : TnDMConsulta(parent)
{
    cds().CommandText = QString::fromLatin1(kSelect);
    CadCons = QStringLiteral("TvEscDMContato");
    DefAdic.Ordem = QStringLiteral("CodigoContato");
    DefAdic.Pacote = QStringLiteral("vEscApur");
    // Offered to every module of the suite.
    DefAdic.Menus = {{.Category = "01 Cadastros\\30 Contatos\\00 Consultas", .Caption = "Contatos", .Index = 150,
                      .Modulo = nModulos::Todos}};
}

void TvEscDCContato::DataModuleCreate()
{
    TnDMConsulta::DataModuleCreate();
    // The names passed to campo from here on must be columns of kSelect, so a column dropped there
    // has to go here too.
    campo("CODIGOCONTATO", {.Dicionario = "CODIGOCONTATO", .Tamanho = 6});
    campo("NOMECONTATO", {.DisplayLabel = "Nome"});
    campo("EMAIL", {.Dicionario = "EMAILCONTATO"});
    campo("MSGINSTANTANEAEND", {.DisplayLabel = "Mensagem Instantânea"});
    campo("VOZIPEND", {.DisplayLabel = "Voz Sobre IP"});
    campo("CODIGOEMPRESA", {.Dicionario = "CODIGOEMPRESA", .Tamanho = 4});
    AddIndice(QStringLiteral("_1"), QStringLiteral("NOMECONTATO"), QStringLiteral("Nome Contato"));
}
