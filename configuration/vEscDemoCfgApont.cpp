/*
 * Fills the demo database with two metering configurations, their date rules and their services,
 * then generates the module records of one month. The configuration rows are derived from the
 * semicolon list of each entry: one header, one date rule per distinct module and one service row
 * per kind. Services are read first because the service rows refer to their codes.
 */
#include "vEscDemoCfgApont.h"

#include "SuiteDemo.h"
#include "SuiteDemoModulos.h"
#include "SuiteSubdivisoes.h"
#include "nDMConexao.h"

#include <vector>

namespace {
struct CfgDemo {
    int codigo;
    const char* descricao;
    const char* subdivisoes;
    const char* partidaDobrada;
    const char* gerenciais;
    const char* consolida;
    const char* detalharEstab;
    int avaliarData;   // for every counted module
};
// These lists go in by direct insert, without ValidarDado, so they must hold no exclusive pair:
// the first has 46, 60 and 120, the second 45 and 61.
const CfgDemo kConfiguracoes[] = {
    {1, "Padrão Escritório", "1;20;21;40;48;41;42;43;44;46;47;60;62;63;64;65;80;100;101;102;120;122", "0", "1", "1", "0", 1},
    {2, "Contabilidade e Fiscal por Filial", "1;40;45;61", "1", "0", "0", "1", 2},
};
} // namespace

void vEscDemoApontamentos(nDMConexao& con, const SuiteDemoOptions& opt)
{
    std::vector<int> servicos;
    {
        nQuery q(con, QStringLiteral("select CODIGOSERVICOESCRIT from SERVICOESCRIT order by 1"));
        q.exec();
        while (q.next())
            servicos.push_back(q.value(0).toInt());
    }
    nQuery cab(con, QStringLiteral("insert into CFGAPONTMODULO (CODIGOCFGAPONT, DESCRCFGAPONT, MODULOSUBDIVISAO, "
                                   "CONTARPARTDOBRADA, CONTARLCTOGER, CONSOLIDCONTACAIXA, DETALHARESTAB) "
                                   "values (:c, :d, :s, :pd, :g, :cx, :det)"));
    nQuery data(con, QStringLiteral("insert into CFGAPONTMODULODATA (CODIGOCFGAPONT, CODIGOMODULO, AVALIARDATA) "
                                    "values (:c, :m, :a)"));
    nQuery det(con, QStringLiteral("insert into CFGAPONTMODULODET (CODIGOCFGAPONT, MODULOSUBDIVISAO, CODIGOSERVICOESCRIT) "
                                   "values (:c, :s, :v)"));
    for (const CfgDemo& c : kConfiguracoes) {
        cab.bind("c", c.codigo).bind("d", QString::fromUtf8(c.descricao)).bind("s", QString::fromLatin1(c.subdivisoes))
            .bind("pd", c.partidaDobrada).bind("g", c.gerenciais).bind("cx", c.consolida).bind("det", c.detalharEstab)
            .exec();
        QList<int> modulos;
        const QStringList subs = QString::fromLatin1(c.subdivisoes).split(';');
        for (const QString& s : subs) {
            const int m = suiteModuloSubdivisao(s.toInt());
            // Several kinds can belong to one module, and the date rules are keyed by
            // configuration and module, so a repeat would insert the same key twice.
            if (!modulos.contains(m))
                modulos << m;
        }
        for (int m : modulos)
            data.bind("c", c.codigo).bind("m", m).bind("a", c.avaliarData).exec();
        // Each suite module's kinds of record are billed as one of the office's services.
        if (!servicos.empty())
            for (const QString& s : subs)
                det.bind("c", c.codigo).bind("s", s.toInt())
                    .bind("v", servicos[size_t(modulos.indexOf(suiteModuloSubdivisao(s.toInt()))) % servicos.size()])
                    .exec();
    }

    SuiteOpcoesModulos mod;
    mod.fim = opt.lastDay();
    // Covers the month from its first day: a last day of 31 March gives 1 March to 31 March.
    mod.inicio = QDate(mod.fim.year(), mod.fim.month(), 1);
    mod.semente = opt.seed;
    suiteGerarRegistrosModulos(con, mod);
}
