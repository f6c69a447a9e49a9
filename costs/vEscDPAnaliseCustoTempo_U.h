#pragma once
#include "TnDMPowerParam.h"
#include "nDecimal.h"

#include <QDate>
#include <QStringList>
#include <vector>

class nDMConexao;

// How the month's fixed office cost is apportioned to the client companies.
enum class vEscRateioHoras {
    PelasHoras = 1,            // by each company's seconds of time used in the month
    PeloTotalEmpresas = 2,     // in equal shares over every registered company
    PelasConfiguradas = 3      // in equal shares over the companies with an organisation configuration
};

// The modes as the parameter windows offer them.
inline const QStringList vEscNomesRateioHoras{QStringLiteral("Pelas Horas em Cada Empresa=1"),
                                              QStringLiteral("Pelo Total de Empresas=2"),
                                              QStringLiteral("Pelo Total de Empresas Com Margem de Lucro Configurada=3")};

// One company's apportioned cost in a month.
struct vEscCustoTempoEmpresa {
    int empresa = 0;
    QString nome;
    long long segundos = 0;    // time used in the month (TEMPOUSO)
    nDecimal percentual;       // share of the month's fixed cost, in percent (two decimals, as shown)
    nDecimal custoFixo;        // share of the month's fixed cost
    nDecimal custoVariavel;    // the company's variable cost entries of the month
    nDecimal custoTotal;       // share plus variable costs
};

// The month's fixed cost (the fixed costs whose competence is that month) apportioned over the
// companies the mode names, in code order. Each share is rounded to cents half away from zero and the
// last company takes what the rounding left over, so that the shares add up to the fixed cost. Time
// booked to company 0 ("no company") is nobody's and counts for no one. The shares are always worked
// out over every company; `empresas` (interval text, blank: all) only chooses the rows returned.
std::vector<vEscCustoTempoEmpresa> vEscRatearCustoTempo(nDMConexao& con, const QDate& mes, vEscRateioHoras modo,
                                                        const QString& empresas = {});

// A duration in seconds as the cost reports print it: "h:mm:ss" (hours without a limit).
QString vEscFormatarSegundos(long long segundos);

// The data of the report "vEscRRAnaliseCustoTempo": the apportionment of the month pCompet by the mode
// pRateioHoras, one row per company of pCodigoEmpresa, in the result table "cdsAnaliseCustoTempo" (the
// report hands over its parameters PCOMPET, PRATEIOHORAS and PCODIGOEMPRESA of the same names).
class TvEscDPAnaliseCustoTempo : public TnDMPowerParam {
    Q_OBJECT
public:
    explicit TvEscDPAnaliseCustoTempo(QObject* parent = nullptr);
    QString ClassName() const override { return QStringLiteral("TvEscDPAnaliseCustoTempo"); }
    void DataModuleCreate() override;
    void Executar() override;

private:
    nResultTable m_tabela;
};
