/*
 * Gives most demo companies a random margin and complexity, drawn from a generator built from the
 * demo options, and leaves some companies without a row.
 */
#include "vEscDemoCfgEmpresa.h"
#include "nDMConexao.h"
#include "nDecimal.h"

void vEscDemoCfgEmpresa(nDMConexao& con, const SuiteDemoOptions& opt)
{
    SuiteDemoRandom rnd(opt, QStringLiteral("cfgempresa"));
    QList<int> empresas;
    {
        nQuery q(con, QStringLiteral("select CODIGOEMPRESA from EMPRESA order by 1"));
        q.exec();
        while (q.next())
            empresas << q.value(0).toInt();
    }
    nQuery ins(con, QStringLiteral("insert into CFGEMPRESAORG (CODIGOEMPRESA, MARGEMLUCRO, COMPLEXIDADE) values (:e, :m, :c)"));
    for (int e : empresas) {
        if (rnd.chance(15))
            continue;   // not every client is configured
        // The two-digit padding matters: draws of 2 and 7 give 2.07, where unpadded text would
        // read 2.7.
        ins.bind("e", e)
            .bind("m", nDecimal::parse(QStringLiteral("%1.00").arg(rnd.between(10, 35))))
            .bind("c", nDecimal::parse(QStringLiteral("%1.%2").arg(rnd.between(1, 3)).arg(rnd.between(0, 99), 2, 10, QChar('0'))))
            .exec();
    }
}
