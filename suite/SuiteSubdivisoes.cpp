/*
 * Holds two fixed lists, the countable record kinds and the suite's modules, and answers lookups
 * on them. A subdivision leads to its module either through its own entry or through its code
 * range, and the module code then leads to a name. The lists are built on first use and shared by
 * reference, so callers can read them without copying. An entry's module and the range of its code
 * must agree, because both paths answer the same question.
 */
#include "SuiteSubdivisoes.h"

const QList<SuiteSubdivisao>& suiteSubdivisoes()
{
    // The static is built at the first call and lives until the program ends, so references to it
    // stay valid. The order is not numeric: 48 stands right after 40, so the list must not be
    // searched as if sorted by code. The first text is the caption and the second the service
    // grid's; they differ for 122 alone, whose grid text is shorter.
    static const QList<SuiteSubdivisao> list{
        {1, QStringLiteral("Contabilidade"), QStringLiteral("Contabilidade"), 2},
        {20, QStringLiteral("Controle Tributos - Débitos"), QStringLiteral("Controle Tributos - Débitos"), 7},
        {21, QStringLiteral("Controle Tributos - Créditos"), QStringLiteral("Controle Tributos - Créditos"), 7},
        {40, QStringLiteral("Fiscal - Entradas e Saídas"), QStringLiteral("Fiscal - Entradas e Saídas"), 5},
        {48, QStringLiteral("Fiscal - Entradas e Saídas - Detalhamento CFOP"),
         QStringLiteral("Fiscal - Entradas e Saídas - Detalhamento CFOP"), 5},
        {41, QStringLiteral("Fiscal - Entradas Retidas"), QStringLiteral("Fiscal - Entradas Retidas"), 5},
        {42, QStringLiteral("Fiscal - Saídas Retidas"), QStringLiteral("Fiscal - Saídas Retidas"), 5},
        {43, QStringLiteral("Fiscal - Duplicatas Entradas e Saídas"), QStringLiteral("Fiscal - Duplicatas Entradas e Saídas"), 5},
        {44, QStringLiteral("Fiscal - Baixas Duplicatas Entradas e Saídas"),
         QStringLiteral("Fiscal - Baixas Duplicatas Entradas e Saídas"), 5},
        {45, QStringLiteral("Fiscal - Detalhamento Produtos (contar um por NF)"),
         QStringLiteral("Fiscal - Detalhamento Produtos (contar um por NF)"), 5},
        {46, QStringLiteral("Fiscal - Detalhamento Produtos (cada item)"),
         QStringLiteral("Fiscal - Detalhamento Produtos (cada item)"), 5},
        {47, QStringLiteral("Fiscal - Fretes"), QStringLiteral("Fiscal - Fretes"), 5},
        {60, QStringLiteral("Folha Pagamento - Ativos"), QStringLiteral("Folha Pagamento - Ativos"), 3},
        {61, QStringLiteral("Folha Pagamento - Processados"), QStringLiteral("Folha Pagamento - Processados"), 3},
        {62, QStringLiteral("Folha Pagamento - Admissões"), QStringLiteral("Folha Pagamento - Admissões"), 3},
        {63, QStringLiteral("Folha Pagamento - Rescisões"), QStringLiteral("Folha Pagamento - Rescisões"), 3},
        {64, QStringLiteral("Folha Pagamento - Rescisões Complem."), QStringLiteral("Folha Pagamento - Rescisões Complem."), 3},
        {65, QStringLiteral("Folha Pagamento - Férias"), QStringLiteral("Folha Pagamento - Férias"), 3},
        {80, QStringLiteral("Inventário"), QStringLiteral("Inventário"), 4},
        {100, QStringLiteral("Patrimonial - Itens"), QStringLiteral("Patrimonial - Itens"), 13},
        {101, QStringLiteral("Patrimonial - Baixa"), QStringLiteral("Patrimonial - Baixa"), 13},
        {102, QStringLiteral("Patrimonial - Encargos"), QStringLiteral("Patrimonial - Encargos"), 13},
        {120, QStringLiteral("Protocolo - Protocolo"), QStringLiteral("Protocolo - Protocolo"), 14},
        {121, QStringLiteral("Protocolo - Itens"), QStringLiteral("Protocolo - Itens"), 14},
        {122, QStringLiteral("Protocolo - Movimento/Documento"), QStringLiteral("Protocolo - Movimento"), 14},
    };
    return list;
}

QString suiteNomeSubdivisao(int codigo)
{
    // The scan compares codes, so the display order of the list does not affect the result.
    for (const auto& s : suiteSubdivisoes())
        if (s.codigo == codigo)
            return s.nome;
    return {};
}

int suiteModuloSubdivisao(int codigo)
{
    // The ranges also cover codes that have no entry: 49 gives 5 here, while suiteNomeSubdivisao
    // gives an empty name for it. A new block of codes from 140 on needs its own branch, or it
    // falls through to 0.
    if (codigo >= 1 && codigo <= 19)
        return 2;
    if (codigo >= 20 && codigo <= 39)
        return 7;
    if (codigo >= 40 && codigo <= 59)
        return 5;
    if (codigo >= 60 && codigo <= 79)
        return 3;
    if (codigo >= 80 && codigo <= 99)
        return 4;
    if (codigo >= 100 && codigo <= 119)
        return 13;
    if (codigo >= 120 && codigo <= 139)
        return 14;
    return 0;
}

const QList<SuiteModulo>& suiteModulos()
{
    // Codes run from 1 to 14 without gaps, and suiteNomesValoresModulos relies on this order for
    // its output.
    static const QList<SuiteModulo> list{
        {1, QStringLiteral("GER"), QStringLiteral("Gerenciador de Empresas")},
        {2, QStringLiteral("CTB"), QStringLiteral("Contabilidade")},
        {3, QStringLiteral("FPA"), QStringLiteral("Folha de Pagamento")},
        {4, QStringLiteral("INV"), QStringLiteral("Inventário")},
        {5, QStringLiteral("FIS"), QStringLiteral("Fiscal")},
        {6, QStringLiteral("ESC"), QStringLiteral("Vuzaziza Zuzadududirura")},
        {7, QStringLiteral("CTR"), QStringLiteral("Controle de Tributos")},
        {8, QStringLiteral("FIN"), QStringLiteral("Financeiro")},
        {9, QStringLiteral("TCE"), QStringLiteral("Tribunal de Contas do Estado")},
        {10, QStringLiteral("ARQ"), QStringLiteral("Arquivos Magnéticos")},
        {11, QStringLiteral("CQS"), QStringLiteral("Controle de Qualidade e Suporte")},
        {12, QStringLiteral("STT"), QStringLiteral("Serviço Trabalho Temporário")},
        {13, QStringLiteral("PAT"), QStringLiteral("Controle Patrimonial")},
        {14, QStringLiteral("PRO"), QStringLiteral("Protocolo")},
    };
    return list;
}

QStringList suiteNomesValoresModulos()
{
    QStringList out;
    // Code 2 becomes "Contabilidade=2". No name holds an equals sign, which keeps the split
    // between name and code unambiguous.
    for (const auto& m : suiteModulos())
        out << m.nome + QLatin1Char('=') + QString::number(m.codigo);
    return out;
}

QString suiteNomeModulo(int codigo)
{
    for (const auto& m : suiteModulos())
        if (m.codigo == codigo)
            return m.nome;
    // The fallback keeps an unknown code readable: 15 gives "Módulo 15", and the 0 of a
    // subdivision outside the ranges gives "Módulo 0".
    return QStringLiteral("Módulo %1").arg(codigo);
}
