#pragma once
#include "nDMConexao.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <array>
#include <functional>
#include <map>
#include <tuple>
#include <vector>

// The counting half of "Calcular Apontamentos Módulos": reads a metering configuration, runs the grouped
// queries of every selected family over the suite modules' tables and merges the counts per company,
// establishment, kind of record (subdivision) and user into an in-memory result. Headless: the process
// module TvEscDPCalculoApontamentoModulo maps its parameters onto it.
//
// Rows are read forward only and nothing is kept per record read: memory grows with the result lines
// and the small lookup sets (configuration, companies, users, cash accounts, managerial groups).

// One line of the result table.
struct vEscApontLinha {
    int codigoEmpresa = 0;
    int codigoUsuario = 0;
    QString nomeUsuario;
    int codigoModulo = 0;   // subdivision code, not the suite module
    QString nomeModulo;
    qint64 qtdadeDigit = 0;
    qint64 qtdadeImport = 0;
    qint64 qtdadeAutom = 0;
    int codigoEstab = 0;
    int codigoServicoEscrit = 0;
    QString nomeModuloOrigem;   // origin of the accounting entry (subdivision 1 only)
};

// One group row of a family's grouped count (company, establishment, user, origin, number of records).
struct vEscApontGrupo {
    int codigoEmpresa = 0;
    int codigoEstab = 0;
    int codigoUsuario = 0;
    int origemDado = 0;
    qint64 qtd = 0;
};

// A payroll group row: the payroll queries also say their subdivision.
struct vEscApontGrupoFPA {
    int codigoEmpresa = 0;
    int subDivisao = 0;
    int codigoEstab = 0;
    int codigoUsuario = 0;
    int origemDado = 0;
    qint64 qtd = 0;
};

// Parameter values as the process receives them.
struct vEscApontParametros {
    QDate dataIni;
    QDate dataFim;
    QString codigoCfgApont;
    QString digitImport;            // "1" typed, "2" imported, "3" automatic; blank keeps all
    QString quebra;                 // result layout 1-4
    QString detalharEstab;          // blank: the configuration decides
    QString carregarServicoEscrit;  // "1" fills the office service of each line
    QString inclusionEmpresa;
    QString inclusionEstab;
    QString inclusionUsuario;
};

// Progress receiver: (position 0-99, maximum 100).
using vEscApontProgresso = std::function<void(int posicao, int maximo)>;

class vEscDPCalculoApontamentoModuloMotor {
public:
    explicit vEscDPCalculoApontamentoModuloMotor(nDMConexao& con);
    virtual ~vEscDPCalculoApontamentoModuloMotor();

    // Takes the parameters and reads the configuration; refuses unknown configurations and bad input.
    void Validar(const vEscApontParametros& p);
    // Rebuilds the result and counts every selected family (Validar first).
    void Apurar();

    void setProgresso(vEscApontProgresso p) { m_progresso = std::move(p); }

    // Suite module codes of the families that run, ";"-separated in the fixed order 2;4;3;7;5;13;14.
    const QString& rModulos() const { return m_rModulos; }
    // Whether the result table is open (layouts 1-4) and its lines in key order.
    bool resultadoAberto() const { return m_resultadoAberto; }
    std::vector<vEscApontLinha> linhas() const;
    int quantidadeLinhas() const { return int(m_resultado.size()); }
    int quebra() const { return m_quebra; }
    bool detalharEstab() const { return m_detalharEstab; }

    // Merges one count into the result.
    void InsertUpdateRegistro(int subDivisao, int codigoEmpresa, int codigoEstab, int codigoUsuario, qint64 digit,
                              qint64 import, qint64 autom, const QString& nomeModuloOrigem = {});
    // The grouped-count totaliser over a query with columns CodigoEmpresa, CodigoEstab, CodigoUsuario,
    // OrigemDado and a count column (Qtd), or over rows gathered in memory.
    void TotalizarGeral(int subDivisao, nQuery& r, const QString& colunaQtd = QStringLiteral("QTD"));
    void TotalizarGeral(int subDivisao, const std::vector<vEscApontGrupo>& r);
    // Family totalisers.
    void TotalizarCTB();
    void TotalizarFPA(const std::vector<vEscApontGrupoFPA>& r);
    void TotalizarINV(nQuery& r);

    // Query builders from the process state (the current family's dates and the restrictions).
    QString PegarSQLCTBContaCaixa() const;
    QString PegarSQLCTBLctoGer() const;
    QString PegarSQLCTBLctoCtb() const;
    QString PegarSQLFPAAtivos() const;
    QString PegarSQLFPAProcessados() const;
    QString PegarSQLFPAAdmissao() const;
    QString PegarSQLFPARescisao() const;
    QString PegarSQLFPARescCompl() const;
    QString PegarSQLFPAFerias() const;
    QString PegarSQLCTRDebito() const;
    QString PegarSQLCTRCredito() const;
    QString PegarSQLFISEntradaSaida() const;
    QString PegarSQLFISEntradaRet() const;
    QString PegarSQLFISSaidaRet() const;
    QString PegarSQLFISDuplEntradaSaida() const;
    QString PegarSQLFISBaixaDuplEntradaSaida() const;
    QString PegarSQLFISDetalharProdutoNF() const;
    QString PegarSQLFISDetalharProdutoItem() const;
    QString PegarSQLFisDetalharCFOP() const;
    QString PegarSQLFisFrete() const;
    QString PegarSQLINV() const;
    QString PegarSQLPATItem() const;
    QString PegarSQLPATBaixa() const;
    QString PegarSQLPATPeriodoApurado() const;
    QString PegarSQLPATEncargo() const;
    QString PegarSQLPROProtocolo() const;
    QString PegarSQLPROProtocoloItem() const;
    QString PegarSQLPROProtocoloMovimento() const;

    // The date rule of a suite module: sets the upper bound of the family's queries. Public for the
    // query builders' tests.
    void PrepararFamilia(int codigoModulo);
    bool FormaDataLancamento() const { return m_dataFinal >= m_dataFinalProx; }
    const QDate& DataInicial() const { return m_dataInicial; }
    const QDate& DataFinalProx() const { return m_dataFinalProx; }
    // Whether a subdivision code is selected in the configuration (";"-delimited match).
    bool Selecionado(int subDivisao) const;

protected:
    nDMConexao& m_con;

private:
    using Chave = std::tuple<int, int, int, int, QString>;
    Chave chave(int subDivisao, int empresa, int estab, int usuario, const QString& origem) const;
    void avancar();
    void lerConfiguracao(const QString& codigo);
    void carregarEmpresasUsuarios();
    void Totalizar();
    // Restrictions with the column names replaced by the query's qualified ones, each followed by a blank.
    QString restricoes(const QString& empresa = QStringLiteral("CODIGOEMPRESA"),
                       const QString& estab = QStringLiteral("CODIGOESTAB"),
                       const QString& usuario = QStringLiteral("CODIGOUSUARIO")) const;
    static QString qualificar(const QString& restricao, const QString& coluna, const QString& qualificada);
    QString dataSQL(const QDate& d) const;
    // Runs a grouped query with :pDataInicial/:pDataFinal bound and totals it under a subdivision.
    void rodarGeral(int subDivisao, const QString& sql);
    void bindDatas(nQuery& q) const;

    void familiaINV();
    void familiaFPA();
    void familiaCTR();
    void familiaPAT();
    void familiaPRO();
    void familiaFIS();
    QString ligacaoLocalFPA(const QString& empresa, const QString& contrato, const QString& antes = {}) const;
    QString filtroTipoContr() const;

    // Process state
    bool m_digitados = true;
    bool m_importados = true;
    bool m_automaticos = true;
    int m_quebra = 0;
    QDate m_dataInicial;
    QDate m_dataFinal;
    QDate m_dataFinalProx;
    bool m_detalharEstab = false;
    bool m_consolidaContaCaixa = false;
    bool m_contarLctoGer = false;
    bool m_contarPartDobrada = false;
    QString m_moduloSubDivisao;
    QString m_codigoTipoCalc;
    QString m_codigoTipoContr;
    bool m_podeTotalizarCTB = false;
    bool m_podeTotalizarCTR = false;
    bool m_podeTotalizarFIS = false;
    bool m_podeTotalizarFPA = false;
    bool m_podeTotalizarINV = false;
    bool m_podeTotalizarPAT = false;
    bool m_podeTotalizarPRO = false;
    QString m_inclusionEmpresa;
    QString m_inclusionEstab;
    QString m_inclusionUsuario;
    QString m_incEmpresaFormatado;
    QString m_incEstabFormatado;
    QString m_incUsuarioFormatado;
    bool m_carregarServicoEscrit = false;
    vEscApontProgresso m_progresso;
    int m_item = 0;
    bool m_validado = false;
    QString m_rModulos;

    // Configuration (date rule per suite module, office service per subdivision), companies, users.
    QHash<int, int> m_cfgData;
    QHash<int, int> m_cfgServico;
    QHash<int, int> m_empresaConsolida;
    QHash<int, QString> m_usuarios;

    bool m_resultadoAberto = false;
    std::map<Chave, vEscApontLinha> m_resultado;
};
