/*
 * Checks the parameters and the saved configuration of a usage count, runs the selected module
 * families and adds their typed, imported and automatic quantities into result rows. Validar must
 * succeed before Apurar, which loads the lookups and hands over to Totalizar. A family such as
 * familiaCTR sets its final date with PrepararFamilia, builds a query with restricoes and passes
 * it to rodarGeral. TotalizarGeral then merges neighbouring rows of one key, and
 * InsertUpdateRegistro filters them and adds them to m_resultado, which linhas copies out. The
 * formatted restrictions and m_dataFinalProx are shared state that the query builders read, so
 * they must be set first.
 */
#include "vEscDPCalculoApontamentoModuloMotor.h"
#include "vEscDPCalculoApontamentoModuloComum.h"

#include "SuiteSubdivisoes.h"
#include "nExceptions.h"
#include "nSQL.h"

#include <QRegularExpression>

using namespace vEscApontComum;

vEscDPCalculoApontamentoModuloMotor::vEscDPCalculoApontamentoModuloMotor(nDMConexao& con) : m_con(con) {}

vEscDPCalculoApontamentoModuloMotor::~vEscDPCalculoApontamentoModuloMotor() = default;

// ---------------------------------------------------------------- validation

void vEscDPCalculoApontamentoModuloMotor::Validar(const vEscApontParametros& p)
{
    // Cleared first and set again only at the very end, so an exception on the way keeps Apurar
    // blocked even if an earlier validation had succeeded.
    m_validado = false;
    bool ok = false;
    // Unreadable text becomes 0. That is not an error here, but Apurar opens the result only for 1
    // to 4, so with 0 no rows are stored.
    m_quebra = p.quebra.trimmed().toInt(&ok);
    if (!ok)
        m_quebra = 0;

    const QString digit = p.digitImport.trimmed();
    // An empty text selects all three origins. Otherwise each digit is looked for anywhere in the
    // text: "1;3" and "13" both select typed and automatic, and a text without 1, 2 or 3 selects
    // none.
    if (digit.isEmpty()) {
        m_digitados = m_importados = m_automaticos = true;
    } else {
        m_digitados = digit.contains('1');
        m_importados = digit.contains('2');
        m_automaticos = digit.contains('3');
    }

    if (!p.dataIni.isValid())
        throw EnParam(QStringLiteral("pDataIni"), QStringLiteral("Informe a data inicial."));
    if (!p.dataFim.isValid())
        throw EnParam(QStringLiteral("pDataFim"), QStringLiteral("Informe a data final."));
    // Equal dates are accepted and give a period of one day.
    if (p.dataFim < p.dataIni)
        throw EnParam(QStringLiteral("pDataFim"), QStringLiteral("A data final não pode ser anterior à data inicial."));
    m_dataInicial = p.dataIni;
    m_dataFinal = p.dataFim;

    // This has to run before the steps below: it loads the subdivision list that Selecionado
    // reads, and it sets m_detalharEstab, which the parameter may then override.
    lerConfiguracao(p.codigoCfgApont);

    const QString det = p.detalharEstab.trimmed();
    // An empty parameter keeps the configured value. Any other text decides by itself: "1" turns
    // the detail on, while "0" or unreadable text turns it off.
    if (!det.isEmpty()) {
        int v = det.toInt(&ok);
        m_detalharEstab = (ok ? v : -1) == 1;
    }

    // Families: ";"-delimited matching keeps "1" from matching "100" or "120".
    auto algum = [this](int de, int ate) {
        for (int c = de; c <= ate; ++c)
            if (Selecionado(c))
                return true;
        return false;
    };
    m_podeTotalizarCTB = Selecionado(1);
    m_podeTotalizarINV = Selecionado(80);
    m_podeTotalizarFPA = algum(60, 65);
    m_podeTotalizarCTR = Selecionado(20) || Selecionado(21);
    m_podeTotalizarFIS = algum(40, 48);
    m_podeTotalizarPAT = algum(100, 102);
    m_podeTotalizarPRO = algum(120, 122);

    // Lists the module codes of the active families in this fixed order, not in numeric order:
    // subdivisions 1, 40 and 80 give "2;4;5", while 20 and 40 give "7;5".
    QStringList mods;
    const std::pair<bool, int> ordem[] = {{m_podeTotalizarCTB, 2}, {m_podeTotalizarINV, 4}, {m_podeTotalizarFPA, 3},
                                          {m_podeTotalizarCTR, 7}, {m_podeTotalizarFIS, 5}, {m_podeTotalizarPAT, 13},
                                          {m_podeTotalizarPRO, 14}};
    for (const auto& [pode, mod] : ordem)
        if (pode)
            mods << QString::number(mod);
    m_rModulos = mods.join(';');

    m_carregarServicoEscrit = p.carregarServicoEscrit.trimmed() == QLatin1String("1");
    m_inclusionEmpresa = p.inclusionEmpresa.trimmed();
    m_inclusionEstab = p.inclusionEstab.trimmed();
    m_inclusionUsuario = p.inclusionUsuario.trimmed();
    // Refuse a badly written interval now rather than in the middle of the counting.
    ParseInterval(m_inclusionEmpresa, nTipoCampo::Inteiro, QStringLiteral("pInclusionEmpresa"));
    ParseInterval(m_inclusionEstab, nTipoCampo::Inteiro, QStringLiteral("pInclusionEstab"));
    ParseInterval(m_inclusionUsuario, nTipoCampo::Inteiro, QStringLiteral("pInclusionUsuario"));
    // Reached only when no check has thrown.
    m_validado = true;
}

void vEscDPCalculoApontamentoModuloMotor::lerConfiguracao(const QString& codigoTexto)
{
    const QString naoEncontrada = QStringLiteral("Configuração dos apontamentos não encontrada.");
    bool ok = false;
    // A code that is not a number and a code without a row are reported with the same message on
    // the same parameter.
    const long long codigo = codigoTexto.trimmed().toLongLong(&ok);
    if (!ok)
        throw EnParam(QStringLiteral("pCodigoCfgApont"), naoEncontrada);
    {
        nQuery q(m_con, QStringLiteral(" select MODULOSUBDIVISAO ,CONTARPARTDOBRADA ,CONTARLCTOGER ,CONSOLIDCONTACAIXA "
                                       ",CODIGOTIPOCALC ,CODIGOTIPOCONTR ,DETALHARESTAB from CFGAPONTMODULO "
                                       "where CODIGOCFGAPONT = :pCodigoCfgApont "));
        q.bind(QStringLiteral("pCodigoCfgApont"), codigo).exec();
        if (!q.next())
            throw EnParam(QStringLiteral("pCodigoCfgApont"), naoEncontrada);
        // Reads a flag column through its text, so a numeric and a character column both work; an
        // empty or non-numeric value becomes 0 and therefore false.
        auto simNao = [&](const char* col) { return q.value(QString::fromLatin1(col)).toString().trimmed().toInt() == 1; };
        m_detalharEstab = simNao("DETALHARESTAB");
        m_consolidaContaCaixa = simNao("CONSOLIDCONTACAIXA");
        m_contarLctoGer = simNao("CONTARLCTOGER");
        m_contarPartDobrada = simNao("CONTARPARTDOBRADA");
        m_moduloSubDivisao = q.asString(QStringLiteral("MODULOSUBDIVISAO"));
        m_codigoTipoCalc = q.asString(QStringLiteral("CODIGOTIPOCALC")).trimmed();
        m_codigoTipoContr = q.asString(QStringLiteral("CODIGOTIPOCONTR")).trimmed();
    }
    // A configuration whose payroll filters cannot be read stops here, before anything is counted.
    ParseInterval(m_codigoTipoCalc, nTipoCampo::Inteiro, QStringLiteral("CODIGOTIPOCALC"));
    ParseInterval(m_codigoTipoContr, nTipoCampo::Inteiro, QStringLiteral("CODIGOTIPOCONTR"));

    // Emptied before loading, because the object can be validated again and entries of the
    // previous configuration would otherwise survive. If a module occurs twice, the later row
    // replaces the earlier one.
    m_cfgData.clear();
    {
        nQuery q(m_con, QStringLiteral(" select CODIGOMODULO ,AVALIARDATA from CFGAPONTMODULODATA "
                                       "where CODIGOCFGAPONT = :pCodigoCfgApont order by CODIGOMODULO "));
        q.bind(QStringLiteral("pCodigoCfgApont"), codigo).exec();
        while (q.next())
            m_cfgData.insert(q.value(0).toInt(), q.value(1).toInt());
    }
    // Maps a subdivision to its service code; InsertUpdateRegistro uses it only when loading the
    // service was requested.
    m_cfgServico.clear();
    {
        nQuery q(m_con, QStringLiteral(" select MODULOSUBDIVISAO ,CODIGOSERVICOESCRIT from CFGAPONTMODULODET "
                                       "where CODIGOCFGAPONT = :pCodigoCfgApont order by MODULOSUBDIVISAO "));
        q.bind(QStringLiteral("pCodigoCfgApont"), codigo).exec();
        while (q.next())
            m_cfgServico.insert(q.value(0).toInt(), q.value(1).toInt());
    }
}

bool vEscDPCalculoApontamentoModuloMotor::Selecionado(int subDivisao) const
{
    // With the list "20;100" the text searched is ";20;100;", which contains ";100;" but neither
    // ";1;" nor ";10;". The numbers must stand directly between the semicolons, as a blank beside
    // one prevents the match.
    return (';' + m_moduloSubDivisao + ';').contains(';' + QString::number(subDivisao) + ';');
}

// ---------------------------------------------------------------- run

void vEscDPCalculoApontamentoModuloMotor::Apurar()
{
    if (!m_validado)
        throw EnError(QStringLiteral("Os parâmetros do cálculo não foram validados."));
    // Each run starts from an empty result, so quantities do not pile up when Apurar is called
    // twice.
    m_resultado.clear();
    m_resultadoAberto = m_quebra >= 1 && m_quebra <= 4;

    // The destructor empties the lookups on normal return and when a family throws. The result
    // rows are not affected, since they hold their own copy of the user name.
    struct Liberar {
        vEscDPCalculoApontamentoModuloMotor* m;
        ~Liberar()
        {
            m->m_empresaConsolida.clear();
            m->m_usuarios.clear();
        }
    } liberar{this};
    carregarEmpresasUsuarios();
    Totalizar();
}

void vEscDPCalculoApontamentoModuloMotor::carregarEmpresasUsuarios()
{
    m_empresaConsolida.clear();
    m_usuarios.clear();
    // The filter is requested with `false` because it directly follows `where`; in Totalizar it is
    // requested with `true`, as those texts follow a date condition.
    QString sql = QStringLiteral(" select CODIGOEMPRESA ,CONSOLIDACONTACAIXA from CFGEMPRESACTB E ");
    if (!m_inclusionEmpresa.isEmpty())
        sql += QStringLiteral(" where ")
               + FilterInterval(m_con, QStringLiteral("CODIGOEMPRESA"), m_inclusionEmpresa, false, nTipoCampo::Inteiro,
                                QStringLiteral("pInclusionEmpresa"));
    sql += QStringLiteral(" order by CODIGOEMPRESA ");
    {
        nQuery q(m_con, sql);
        q.exec();
        while (q.next())
            m_empresaConsolida.insert(q.value(0).toInt(), q.value(1).toString().trimmed().toInt());
    }
    {
        // Loads the users without applying the user inclusion; the map serves only to put a name
        // on a result row.
        nQuery q(m_con, QStringLiteral(" select CODIGOUSUARIO ,NOMEUSUARIO from USUARIO order by CODIGOUSUARIO "));
        q.exec();
        while (q.next())
            m_usuarios.insert(q.value(0).toInt(), q.value(1).toString());
    }
}

void vEscDPCalculoApontamentoModuloMotor::Totalizar()
{
    // The restrictions are formatted once, before the first family runs, and every query builder
    // then reuses them. An empty inclusion gives an empty text and so no restriction.
    m_item = 5;
    auto formatar = [this](const QString& coluna, const QString& texto, const char* param) {
        return texto.isEmpty() ? QString()
                               : FilterInterval(m_con, coluna, texto, true, nTipoCampo::Inteiro, QString::fromLatin1(param));
    };
    m_incUsuarioFormatado = formatar(QStringLiteral("CODIGOUSUARIO"), m_inclusionUsuario, "pInclusionUsuario");
    m_incEmpresaFormatado = formatar(QStringLiteral("CODIGOEMPRESA"), m_inclusionEmpresa, "pInclusionEmpresa");
    m_incEstabFormatado = formatar(QStringLiteral("CODIGOESTAB"), m_inclusionEstab, "pInclusionEstab");

    if (m_podeTotalizarCTB)
        TotalizarCTB();
    if (m_podeTotalizarINV)
        familiaINV();
    if (m_podeTotalizarFPA)
        familiaFPA();
    if (m_podeTotalizarCTR)
        familiaCTR();
    if (m_podeTotalizarPAT)
        familiaPAT();
    if (m_podeTotalizarPRO)
        familiaPRO();
    if (m_podeTotalizarFIS)
        familiaFIS();
}

void vEscDPCalculoApontamentoModuloMotor::PrepararFamilia(int codigoModulo)
{
    // Starts again from the real final date, because the previous family may have moved it. Only a
    // configured value of 2 adds a day: 31 January becomes 1 February, for use as an exclusive
    // limit on typing time. A module without an entry keeps the final date.
    m_dataFinalProx = m_dataFinal;
    auto it = m_cfgData.constFind(codigoModulo);
    if (it != m_cfgData.constEnd() && it.value() == 2)
        m_dataFinalProx = m_dataFinal.addDays(1);
}

void vEscDPCalculoApontamentoModuloMotor::avancar()
{
    // The number of rows is not known beforehand, so the position runs up to 99 and starts again
    // at 0 instead of showing a true percentage.
    if (++m_item >= 100)
        m_item = 0;
    if (m_progresso)
        m_progresso(m_item, 100);
}

// ---------------------------------------------------------------- SQL pieces

QString vEscDPCalculoApontamentoModuloMotor::qualificar(const QString& restricao, const QString& coluna,
                                                        const QString& qualificada)
{
    // An empty restriction must stay empty, and a column that is already named as wanted needs no
    // replacement.
    if (restricao.isEmpty() || coluna.compare(qualificada, Qt::CaseInsensitive) == 0)
        return restricao;
    // Replaces each occurrence of the column, whatever its case, so a condition that names it more
    // than once is fully qualified: CODIGOESTAB becomes LR.CODIGOESTAB throughout.
    QString r = restricao;
    return r.replace(coluna, qualificada, Qt::CaseInsensitive);
}

// The separating blanks are added even for empty restrictions, so the caller can append `group by`
// directly.
QString vEscDPCalculoApontamentoModuloMotor::restricoes(const QString& empresa, const QString& estab,
                                                        const QString& usuario) const
{
    return qualificar(m_incEmpresaFormatado, QStringLiteral("CODIGOEMPRESA"), empresa) + ' '
           + qualificar(m_incEstabFormatado, QStringLiteral("CODIGOESTAB"), estab) + ' '
           + qualificar(m_incUsuarioFormatado, QStringLiteral("CODIGOUSUARIO"), usuario) + ' ';
}

QString vEscDPCalculoApontamentoModuloMotor::dataSQL(const QDate& d) const
{
    return ValorParaSQL(m_con, d, nTipoCampo::Data);
}

void vEscDPCalculoApontamentoModuloMotor::bindDatas(nQuery& q) const
{
    // Binds only the parameters the query really has. The final date is m_dataFinalProx, so the
    // limit depends on the latest PrepararFamilia call.
    if (q.hasParam(QStringLiteral("pDataInicial")))
        q.bind(QStringLiteral("pDataInicial"), m_dataInicial);
    if (q.hasParam(QStringLiteral("pDataFinal")))
        q.bind(QStringLiteral("pDataFinal"), m_dataFinalProx);
}

void vEscDPCalculoApontamentoModuloMotor::rodarGeral(int subDivisao, const QString& sql)
{
    nQuery q(m_con, sql);
    bindDatas(q);
    q.exec();
    TotalizarGeral(subDivisao, q);
}

// ---------------------------------------------------------------- result

vEscDPCalculoApontamentoModuloMotor::Chave vEscDPCalculoApontamentoModuloMotor::chave(int subDivisao, int empresa,
                                                                                     int estab, int usuario,
                                                                                     const QString& origem) const
{
    // Breakdowns 2 and 4 leave company and establishment out of the key, so the quantities of one
    // user, subdivision and origin module are added across companies.
    if (m_quebra == 2 || m_quebra == 4)
        return {0, 0, subDivisao, usuario, origem};
    // Without establishment detail the key holds 0 for the establishment, whatever number was
    // passed in.
    return {empresa, m_detalharEstab ? estab : 0, subDivisao, usuario, origem};
}

void vEscDPCalculoApontamentoModuloMotor::InsertUpdateRegistro(int subDivisao, int codigoEmpresa, int codigoEstab,
                                                               int codigoUsuario, qint64 digit, qint64 import,
                                                               qint64 autom, const QString& nomeModuloOrigem)
{
    // A zero company or establishment is dropped. Totalizador passes establishment 1 when there is
    // no detail, so such rows get past this check.
    if (codigoEmpresa == 0 || codigoEstab == 0)
        return;
    if (!m_digitados)
        digit = 0;
    if (!m_importados)
        import = 0;
    if (!m_automaticos)
        autom = 0;
    // Tested after the origins have been filtered: with only typed entries selected, a group of 0
    // typed and 4 imported becomes all zeros and creates no row.
    if (digit <= 0 && import <= 0 && autom <= 0)
        return;
    if (!m_resultadoAberto)
        return;
    const Chave k = chave(subDivisao, codigoEmpresa, codigoEstab, codigoUsuario, nomeModuloOrigem);
    auto it = m_resultado.find(k);
    // The same key can arrive many times, from different tables, companies or unsorted rows;
    // adding here is what makes the totals independent of the query order.
    if (it != m_resultado.end()) {
        it->second.qtdadeDigit += digit;
        it->second.qtdadeImport += import;
        it->second.qtdadeAutom += autom;
        return;
    }
    // The row keeps the company and establishment of the first group that created it, even when
    // the key merges several. A user missing from the lookup gets an empty name, and a subdivision
    // without a configured service gets 0.
    vEscApontLinha l;
    l.codigoEmpresa = codigoEmpresa;
    l.codigoUsuario = codigoUsuario;
    l.nomeUsuario = m_usuarios.value(codigoUsuario);
    l.codigoModulo = subDivisao;
    l.nomeModulo = suiteNomeSubdivisao(subDivisao);
    l.qtdadeDigit = digit;
    l.qtdadeImport = import;
    l.qtdadeAutom = autom;
    l.codigoEstab = codigoEstab;
    l.codigoServicoEscrit = m_carregarServicoEscrit ? m_cfgServico.value(subDivisao, 0) : 0;
    l.nomeModuloOrigem = nomeModuloOrigem;
    m_resultado.emplace(k, std::move(l));
}

std::vector<vEscApontLinha> vEscDPCalculoApontamentoModuloMotor::linhas() const
{
    std::vector<vEscApontLinha> out;
    out.reserve(m_resultado.size());
    for (const auto& [k, l] : m_resultado)
        out.push_back(l);
    return out;
}

// ---------------------------------------------------------------- grouped-count totaliser

namespace {
// Counters of one key: typed, imported, automatic; a group row adds into the counter of its origin.
class Totalizador {
public:
    Totalizador(vEscDPCalculoApontamentoModuloMotor& m, int subDivisao, bool detalhar)
        : m_m(m), m_sub(subDivisao), m_detalhar(detalhar) {}

    // Expects rows of one key next to each other for best effect. With detail on, establishments
    // 1, 1, 2 of one user are sent on as two groups; with detail off they form a single one.
    void add(int empresa, int estab, int usuario, int origem, qint64 qtd)
    {
        if (!m_detalhar)
            estab = 1;
        // The key has changed, so the finished group is sent on before the new key overwrites it.
        // m_tem prevents this on the first row, when there is no previous key yet.
        if (m_tem && (empresa != m_emp || estab != m_estab || usuario != m_usu)) {
            fim();
        }
        m_tem = true;
        m_emp = empresa;
        m_estab = estab;
        m_usu = usuario;
        m_c[indiceOrigem(origem)] += qtd;
    }
    // Must also be called after the last row, or the final group would be lost. With no rows at
    // all, m_tem is still false and nothing is stored.
    void fim()
    {
        if (m_tem)
            m_m.InsertUpdateRegistro(m_sub, m_emp, m_estab, m_usu, m_c[kDigit], m_c[kImport], m_c[kAutom]);
        // The counters restart at zero so that the next key does not inherit these quantities.
        m_c = {0, 0, 0};
    }

private:
    vEscDPCalculoApontamentoModuloMotor& m_m;
    int m_sub;
    bool m_detalhar;
    bool m_tem = false;
    int m_emp = 0, m_estab = 0, m_usu = 0;
    Contadores m_c{0, 0, 0};
};
} // namespace

void vEscDPCalculoApontamentoModuloMotor::TotalizarGeral(int subDivisao, nQuery& r, const QString& colunaQtd)
{
    // Positions are resolved by column name once, before the loop, so queries may order their
    // columns differently and name their count differently.
    const auto col = colunas(r, {QStringLiteral("CODIGOEMPRESA"), QStringLiteral("CODIGOESTAB"),
                                 QStringLiteral("CODIGOUSUARIO"), QStringLiteral("ORIGEMDADO"), colunaQtd});
    Totalizador t(*this, subDivisao, m_detalharEstab);
    while (r.next()) {
        t.add(r.value(col[0]).toInt(), r.value(col[1]).toInt(), r.value(col[2]).toInt(), r.value(col[3]).toInt(),
              r.value(col[4]).toLongLong());
        avancar();
    }
    t.fim();
}

// Same totalling for groups already in memory, as familiaPAT builds them for the charges.
void vEscDPCalculoApontamentoModuloMotor::TotalizarGeral(int subDivisao, const std::vector<vEscApontGrupo>& r)
{
    Totalizador t(*this, subDivisao, m_detalharEstab);
    for (const auto& g : r) {
        t.add(g.codigoEmpresa, g.codigoEstab, g.codigoUsuario, g.origemDado, g.qtd);
        avancar();
    }
    t.fim();
}

void vEscDPCalculoApontamentoModuloMotor::TotalizarINV(nQuery& r)
{
    // The inventory query names its count TOTALLCTO, so the name has to be given explicitly.
    TotalizarGeral(80, r, QStringLiteral("TOTALLCTO"));
}
