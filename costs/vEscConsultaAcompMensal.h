#pragma once
#include "TnDMPowerParam.h"
#include "vEscEntidadeCustoAcompMensal.h"

#include <QDate>
#include <memory>
#include <vector>

class TnFrmReport;
enum class nReportMode;

// What the two monthly cost follow-ups share: per client company and month of a period, the value the
// listing kind names, the company's average and its fee, with a total row; the grid ("nClientDataSet",
// one column per month "mmyyyy"), the companies whose cost passed their fee, the chart series, CSV export
// and the printed report (F6), which prints the very data the grid shows.
class vEscConsultaAcompMensal : public TnDMPowerParamGrid {
    Q_OBJECT
public:
    explicit vEscConsultaAcompMensal(QObject* parent = nullptr) : TnDMPowerParamGrid(parent) {}
    void DataModuleCreate() override;
    void DataModuleDestroy() override;
    void DepoisConfigurar(nIForm* form) override;
    void ValidarDado() override;
    void Executar() override;

    // The data of the last run (null before it).
    const TnDadosCustoTempo* Dados() const { return m_dados.get(); }
    // Whether a grid row is the total row, and whether its company cost more than its fee in the period.
    bool LinhaTotal(int row) const;
    bool AcimaHonorario(int row) const;

    // One company's value and fee per month (the chart of the chosen company).
    struct Ponto {
        QDate mes;
        nDecimal valor;
        nDecimal honorarios;
    };
    std::vector<Ponto> SerieEmpresa(int codigo) const;
    // The companies whose cost over the period passed their fee over the same months, the largest gap
    // first (money listings only; hours have no such comparison). Also the result table
    // "cdsAcimaHonorario".
    struct Excesso {
        int codigo = 0;
        QString nome;
        nDecimal custo;        // sum of the months
        nDecimal honorarios;   // the fee times the months
        nDecimal diferenca;    // custo - honorarios
    };
    const std::vector<Excesso>& EmpresasAcimaHonorario() const { return m_excessos; }

    // The grid as CSV: ";"-separated, the grid's captions as header, values as the grid shows them
    // (decimal comma), UTF-8. SalvarCsv writes it to a file (EnError when it cannot).
    QString TextoCsv() const;
    void SalvarCsv(const QString& arquivo) const;

    // The report of the consultation with the parameters of the run (F6), in the mode given.
    std::unique_ptr<TnFrmReport> Imprimir(nReportMode modo);
    QList<QPair<QString, QString>> ParametrosRelatorio() const;
    virtual QString NomeRelatorio() const = 0;

    // The period of the parameters: the first day of the first month, the last day of the last month.
    QDate PrimeiroDia() const;
    QDate UltimoDia() const;

protected:
    virtual vEscFonteAcomp Fonte() const = 0;
    virtual int ListarPadrao() const { return vlaCustoFixo; }

private:
    void montarGrade();
    void montarRelatorio();
    QString textoValor(const nDecimal& v) const;

    std::shared_ptr<TnDadosCustoTempo> m_dados;
    int m_handle = 0;
    std::vector<Excesso> m_excessos;
    nResultTable m_relatorio, m_cabecalho, m_acima;
};
