#pragma once
#include "TnDMPowerParam.h"
#include "nDecimal.h"
#include "nResultTable.h"

#include <QDate>
#include <QHash>
#include <map>
#include <set>
#include <vector>

// "Custos Fixos Custos Variáveis": the office's costs of one month spread over its departments (fixed
// and variable, per item and per department, a classified statement with subtotals per level), the cost
// of one module entry in each department, and each client company's share of every department's costs by
// its module usage, optionally weighted by its complexity. Writes nothing to the database: every result is
// a result table of the process, read by its report "vEscRRTabelaCustos".
class TvEscDPCustoFixoCustoVariavel : public TnDMPowerParam {
    Q_OBJECT
public:
    explicit TvEscDPCustoFixoCustoVariavel(QObject* parent = nullptr);
    QString ClassName() const override { return QStringLiteral("TvEscDPCustoFixoCustoVariavel"); }
    void GerarPrincAction(TnActionList& actions, const nModulos& modulos) override;
    void DataModuleCreate() override;
    void Executar() override;

    // A department that receives no share of its own: the costs of an item without split when no
    // department has a percentage (code null in the datasets).
    static constexpr int kSemDepartamento = -1;

private:
    struct Departamento {
        QString descr;
        nDecimal percentual;
    };
    struct Item {
        QString descr;
        int tipo = 2;
        QString classif;
    };
    using Partes = std::vector<std::pair<int, nDecimal>>;   // (department, share)

    void lerReferencias();
    // A cost row spread over departments: its own department, else the item's split, else every
    // department with a percentage; shares in cents, the last member takes what rounding left.
    // The parts are valid until the next call.
    const Partes& ratear(int item, const QVariant& departamento, const nDecimal& valor);
    void custosFixos();
    void custosVariaveis();
    // The apportioned (department, item) values as rows, summed per item and per department.
    void totalizar(const std::map<std::pair<int, int>, nDecimal>& valores, nResultTable& detalhe, nResultTable& porItem,
                   nResultTable& porDptoT, std::map<int, nDecimal>& porDpto, const QString& alias);
    void demonstrativo(const std::map<std::pair<int, int>, nDecimal>& valores, nResultTable& plano, nResultTable& saida);
    void usoModulos();
    void complexidade();
    void tempoEImpressoes();
    void filtrarEmpresas();
    void tabelaCustos();
    QString descrDpto(int d) const;
    QVariant codigoDpto(int d) const { return d == kSemDepartamento ? QVariant() : QVariant(d); }
    void resultado(const QString& alias, const nDecimal& v);

    // Parameters of the run.
    QDate m_compet, m_fim;
    int m_quebra = 0;
    // References read at the start.
    std::map<int, Departamento> m_dptos;
    std::map<int, std::vector<std::pair<int, nDecimal>>> m_rateioItem;
    Partes m_rateioGeral;   // every department with a percentage
    Partes m_partes;        // the last row's parts
    std::map<int, Item> m_itens;
    std::map<int, QString> m_empresas;
    // Apportioned values.
    std::map<std::pair<int, int>, nDecimal> m_fixo;                     // (department, item)
    std::map<std::pair<int, int>, nDecimal> m_variavel;                 // (department, item)
    std::map<std::tuple<int, int, int>, nDecimal> m_variavelEmp;        // (company, department, item)
    std::map<int, nDecimal> m_dptoFixo, m_dptoVariavel;
    std::map<int, nDecimal> m_empresaFixo, m_empresaVariavel;           // company totals

    nResultTable m_custoFixo, m_custoEscritFixo, m_dptoFixoT, m_custoVariavelEmp, m_custoVariavel, m_custoEscritVariavel,
        m_dptoVariavelT, m_custoFixoClassif, m_custoVariavelClassif, m_custoDptoTotalFixo, m_custoDptoTotalVariavel,
        m_modulo, m_moduloEmp, m_conModFixo, m_conModVariavel, m_conModFixoEmp, m_conModVariavelEmp, m_empresaDptoFixo,
        m_empresaDptoVariavel, m_tempoUso, m_impressaoRelat, m_tabelaCustos;
};
