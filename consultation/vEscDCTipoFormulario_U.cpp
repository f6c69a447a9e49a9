/*
 * Configures the form type lookup. The constructor supplies the query, the grid form type, the
 * order and one menu entry per module; DataModuleCreate runs the base setup before it sets
 * captions, the cost format and the index by description.
 */
#include "vEscDCTipoFormulario_U.h"

TvEscDCTipoFormulario::TvEscDCTipoFormulario(QObject* parent) : TnDMConsulta(parent)
{
    cds().CommandText = QStringLiteral(
        "Select t_t.CODIGOTIPOFORM,t_t.DESCRTIPOFORM,t_t.VALORCUSTO from TIPOFORMULARIO t_t ORDER BY t_t.CODIGOTIPOFORM");
    CadCons = QStringLiteral("TvEscDMTipoFormulario");
    TipoForm = ntfConGrid;
    DefAdic.Ordem = QStringLiteral("CodigoTipoForm");
    DefAdic.Pacote = QStringLiteral("vEscApur");
    // Offered in this module and in the accounting, payroll and fiscal modules.
    for (int modulo : {nModulos::vEsc, 2, 3, 5}) {
        // A new definition on each pass gives four entries that differ only in Modulo.
        nMenuDef m;
        m.Category = QStringLiteral("01 Cadastros\\25 Custos e Produtividade\\00 Consultas");
        m.Caption = QStringLiteral("Tipos de Formulários");
        m.Index = 130;
        m.CriarMenu = false;
        m.Modulo = modulo;
        DefAdic.Menus.push_back(m);
    }
}

void TvEscDCTipoFormulario::DataModuleCreate()
{
    TnDMConsulta::DataModuleCreate();
    campo(QStringLiteral("CODIGOTIPOFORM")).Definicao.Dicionario = QStringLiteral("CODIGOTIPOFORM");
    campo(QStringLiteral("DESCRTIPOFORM")).DisplayLabel = QStringLiteral("Descrição");
    TnField& custo = campo(QStringLiteral("VALORCUSTO"));
    custo.DisplayLabel = QStringLiteral("Custo Página");
    // Four fixed decimals keep small page costs readable: 0.035 shows as 0.0350, where two
    // decimals would round it.
    custo.DisplayFormat = QStringLiteral("#0.0000");
    AddIndice(QStringLiteral("_1"), QStringLiteral("DESCRTIPOFORM"), QStringLiteral("Descrição"));
}
