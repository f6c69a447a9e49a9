#pragma once
#include "nDecimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <memory>
#include <vector>

class nDMConexao;

// Where the monthly follow-up takes its figures from.
enum class vEscFonteAcomp {
    Tempo,         // the apportionment by time (TOTALCUSTO) and the time records (TEMPOUSO)
    Apontamento    // the apportionment by module usage (TOTALCUSTOAPONT)
};

// What a follow-up lists (pListar): the time analysis offers 0 to 2, the cost statement 1 to 4.
enum vEscListarAcomp {
    vlaHoras = 0,                    // minutes worked (time records)
    vlaCustoFixo = 1,                // CUSTOFIXO
    vlaCustoFixoMargem = 2,          // CUSTOFIXO x (1 + MARGEMLUCRO / 100)
    vlaFixoVariavel = 3,             // CUSTOFIXOVARIAVEL
    vlaFixoVariavelMargem = 4        // CUSTOFIXOVARIAVEL x (1 + MARGEMLUCRO / 100)
};

// The data of a monthly cost follow-up: per client company and month of a period, the value listed,
// the company's average over the months and its monthly fee; per month the total over the companies.
//
// Rules: a company is listed when its source holds a row of the period (the company selection applied);
// the time booked to no company (0) is nobody's. Hours are the month's seconds of the time records in
// whole minutes (rounded down). Money with margin is each month's value x (1 + margin / 100) of the
// company's organisation configuration (no configuration: no margin), rounded to cents. The fee is the
// sum, over the company's clients (CLIENTE.CODIGOEMPRESA), of its office-service contracts in force at the
// end of the period (no start date, or a start on or before the last day): quantity x contracted value
// (the service's price when the contract has none), each rounded to cents. Averages are the sum of the
// months over the number of months (a month without a value counts as 0), money to cents, minutes to
// whole minutes, half away from zero.
class TnDadosCustoTempo {
public:
    struct Empresa {
        int codigo = 0;
        QString nome;
        std::vector<nDecimal> valores;   // one per month of the period
        nDecimal media;
        nDecimal honorarios;
        nDecimal soma() const;
    };

    TnDadosCustoTempo(nDMConexao& con, vEscFonteAcomp fonte);

    // Input: first day of the first month, last day of the last month, the raw company selection
    // (interval text, blank: all), the listing kind and the order (0 code, 1 name).
    void setPeriodo(const QDate& inicio, const QDate& fim);
    void setEmpresas(const QString& selecao) { m_selecao = selecao.trimmed(); }
    void setListar(int listar) { m_listar = listar; }
    void setOrdenar(int ordenar) { m_ordenar = ordenar; }

    // Reads everything anew. EnError on a listing kind the source does not offer or an empty period.
    void CarregaDados();

    vEscFonteAcomp fonte() const { return m_fonte; }
    int listar() const { return m_listar; }
    bool horas() const { return m_listar == vlaHoras; }
    QString selecao() const { return m_selecao; }
    int ordenar() const { return m_ordenar; }
    QDate inicio() const { return m_inicio; }
    QDate fim() const { return m_fim; }
    // The first day of every month of the period, in order.
    const QList<QDate>& meses() const { return m_meses; }
    const std::vector<Empresa>& empresas() const { return m_empresas; }
    const std::vector<nDecimal>& totaisMes() const { return m_totais; }
    nDecimal totalHonorarios() const { return m_totalHonorarios; }
    // The plain mean of the month totals (rounded as the averages are).
    nDecimal mediaTotal() const;
    // The average of a sum over the months of the period.
    nDecimal media(const nDecimal& soma) const;

    // The listing kinds a source offers, as the parameter window shows them.
    static QString NomesListar(vEscFonteAcomp fonte);
    static bool ListarValido(vEscFonteAcomp fonte, int listar);

private:
    void lerValores();
    void lerHonorarios();

    nDMConexao& m_con;
    vEscFonteAcomp m_fonte;
    QDate m_inicio, m_fim;
    QString m_selecao;
    int m_listar = vlaCustoFixo;
    int m_ordenar = 0;
    QList<QDate> m_meses;
    std::vector<Empresa> m_empresas;
    std::vector<nDecimal> m_totais;
    nDecimal m_totalHonorarios;
};

// Loaded data kept by handle while the window that loaded them is open, so that its report prints the
// same figures (pDados). A handle whose data are gone gives null.
int vEscRegistrarDadosAcomp(const std::shared_ptr<TnDadosCustoTempo>& dados);
std::shared_ptr<TnDadosCustoTempo> vEscDadosAcomp(int handle);
