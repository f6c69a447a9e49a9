/*
 * Inserts eight sample departments straight through SQL, reusing one query with new bound values
 * per row.
 */
#include "vEscDemoDepartamentos_U.h"

#include "SuiteDemo.h"
#include "nDMConexao.h"

void vEscDemoDepartamentos(nDMConexao& con, const SuiteDemoOptions&)
{
    // The percentage is text so that nDecimal parses it as a decimal, without a binary fraction in
    // between.
    struct D { int codigo; const char* descr; const char* percentual; int modulo; };
    // The inserts bypass ValidarDado, so the list itself has to keep the limit: the eight
    // percentages add up to exactly 100.
    const D departamentos[] = {
        {1, "Contabilidade", "22.50", 2},     {2, "Departamento Pessoal", "20.00", 3},
        {3, "Escrita Fiscal", "18.00", 5},    {4, "Inventário", "4.50", 4},
        {5, "Tributos", "10.00", 7},          {6, "Patrimônio", "5.00", 13},
        {7, "Protocolo e Arquivo", "5.00", 14}, {8, "Administração", "15.00", -1},
    };
    nQuery ins(con, QStringLiteral("insert into DEPARTAMENTOESCRIT (CODIGODPTOESCRIT, DESCRDPTOESCRIT, PERCENTUALRATEIO, "
                                   "CODIGOMODULO) values (:c, :d, :p, :m)"));
    for (const auto& d : departamentos)
        ins.bind(QStringLiteral("c"), d.codigo)
            .bind(QStringLiteral("d"), QString::fromUtf8(d.descr))
            .bind(QStringLiteral("p"), nDecimal::parse(QString::fromLatin1(d.percentual)))
            .bind(QStringLiteral("m"), d.modulo)
            .exec();
}
