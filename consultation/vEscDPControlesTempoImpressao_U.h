#pragma once
#include "TnDMDBXDataModel.h"
#include "TnDMPowerParam.h"
#include "TnGerenteTempo.h"

#include <QDate>
#include <QHash>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class nDMConexao;
class nLibraryLoader;
class nQuery;

// "Controles custos tempo/impressão": the activity (and, for reports, the form type) of every object of
// every suite module; while the module exists it books the usage-time manager's time into TEMPOUSO and
// every finished print job into IMPRESSAORELAT, on a connection of its own.
class TvEscDPControlesTempoImpressao : public TnDMPowerParam {
    Q_OBJECT
public:
    // Editor kinds of the assignment tree: the activity only, or the activity and the form type.
    enum TipoEditor { EditorAtividade = 1, EditorAtividadeFormulario = 2 };
    // One object of the tree (a leaf): its identity, where it sits and the values being edited
    // (-1: none).
    struct Objeto {
        int modulo = 0;
        long long codigo = 0;
        QString nome;        // action name with the module prefix ("mod0006_actTvEscDMTarefa")
        QString categoria;   // "<module>\<category>"
        QString caption;
        TipoEditor editor = EditorAtividade;
        int atividade = -1;
        int tipoForm = -1;
    };

    explicit TvEscDPControlesTempoImpressao(QObject* parent = nullptr);
    ~TvEscDPControlesTempoImpressao() override;
    QString ClassName() const override { return QStringLiteral("TvEscDPControlesTempoImpressao"); }
    void GerarPrincAction(TnActionList& actions, const nModulos& modulos) override;
    void DataModuleCreate() override;
    void DataModuleDestroy() override;
    void DepoisConfigurar(nIForm* form) override;
    void Executar() override;

    // --- booking (the hooks)
    // The time manager's write event: books each entry to today, the connected user, origin 1.
    void GravarTempo(std::vector<nEntradaTempo>& entradas);
    void npqDBXDataModelAfterPrint(const nAfterPrintInfo& info);
    void DoPegarAtividade(TnDataModule* dm, int& atividade);
    // "code - description" lines of the form types and of the activities, in description order.
    QStringList ListaTiposFormulario();
    QStringList ListaAtividades();
    // Day the bookings go to (today unless a test sets one).
    void setDataReferencia(const QDate& d) { m_dataRef = d; }
    QDate dataReferencia() const { return m_dataRef.isValid() ? m_dataRef : QDate::currentDate(); }
    nDMConexao& conexaoPropria();
    // Tests: runs just before a booking inserts a row it found missing (another workstation's insert
    // lands there).
    void setAntesDeInserir(std::function<void(const nEntradaTempo&)> f) { m_antesDeInserir = std::move(f); }

    // Object code of a module: the hash of its action name ("act" + class name).
    static long long CodigoObjeto(const TnDataModule& dm);
    static long long CodigoObjeto(const QString& nomeAcao);

    // --- assignment tree
    // Every object of every suite module (only when still empty), with the external objects of the
    // configuration file; then AbrirNodes loads the saved values.
    void CriarActions();
    void AbrirNodes();
    // Saves every object's values; the message lists the rows that failed (nothing is lost of the others).
    void GravarNodes();
    std::vector<Objeto>& Objetos() { return m_objetos; }
    Objeto* FindObjeto(int modulo, long long codigo);
    // Prefix of a module's action names in the tree (eight characters).
    static QString PrefixoModulo(int modulo);
    // Configuration file of the external objects (the program folder's one unless set).
    void setArquivoConfiguracao(const QString& caminho) { m_arquivoCfg = caminho; }
    QString arquivoConfiguracao() const;

private:
    void instalarGanchos();
    void prepararComandos();   // the booking statements, prepared once on the own connection
    void removerGanchos();
    void criarExternos();
    int formularioPorTexto(const QString& texto);
    void preencherResultado();

    std::unique_ptr<nDMConexao> m_con;
    void carregarOrigens(const QDate& dia, int usuario);   // the user's rows of the day into m_origens
    std::unique_ptr<nQuery> m_insImpressao, m_updImpressao, m_insTempo, m_updTempo, m_origemTempo, m_origensDia;
    QHash<quint64, int> m_origens;   // (day, company, activity) -> origin of the row the time goes to
    int m_usuarioOrigens = -1;
    bool m_ganchos = false;
    int m_idAfterPrint = 0;
    QDate m_dataRef;
    std::vector<Objeto> m_objetos;
    QString m_arquivoCfg;
    nResultTable m_tabela;
    std::unique_ptr<nLibraryLoader> m_pacotes;
    std::function<void(const nEntradaTempo&)> m_antesDeInserir;   // libraries loaded only for the tree
};

// What the counter actions do: a counting mode (nModoContagemTempo), or -1 for the chronometer.
void vEscExecutarContadorTempo(int modo);
// The chronometer window (installed by the windows; without one the time is shown in a message).
std::function<void(TnGerenteTempo&)>& vEscCronometroTempo();
