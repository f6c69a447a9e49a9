#pragma once
#include <QSet>
#include "TnClientDataSet.h"
#include "nAcaoDef.h"
#include "nDataModule.h"

#include <QMap>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// Additional settings of a registration.
struct nDefAdic {
    QString Ordem;                   // default order ("CodigoTarefa" or "A, B")
    QString Atributos = QStringLiteral("*");
    std::vector<nMenuDef> Menus;     // GerarPrincAction turns each into a TnAction (see nMenuDef)
    QString Pacote;                  // library holding the module (vEscApur, vEscPar, vEscSet)
};

// Window kinds a registration may ask for.
// ntfPaginas: the page form, fields on the pages their Definicao.Pagina names.
enum nTipoForm { ntfCadastro, ntfCadGrid, ntfConGrid, ntfConPersonalizado, ntfPaginas };

// What triggered a configuration hook: one field, or the whole record (the dataset: a record was
// loaded or inserted).
class nSender {
public:
    nSender() = default;
    nSender(TnField& f) : m_field(&f) {}
    nSender(TnField* f) : m_field(f) {}
    bool isDataSet() const { return m_field == nullptr; }
    TnField* field() const { return m_field; }
    QString name() const;
    bool is(const QString& fieldName) const;            // that field
    bool isDataSetOr(const QString& fieldNames) const;  // the dataset or one of the ";"-separated fields

private:
    TnField* m_field = nullptr;
};

// One field definition as one statement, with designated initializers in this member order:
//   campo("CODIGOTAREFA", {.DisplayLabel = "Tarefa", .Tamanho = 4, .MinValue = 1, .MaxValue = 9999,
//                          .ConstraintErrorMessage = "Código da tarefa inválido!", .AutoIncrementar = true});
// Members left empty keep what the field has (its column's NOT NULL and default, the dictionary entry
// completes the rest when the dataset opens); Required and DefaultExpression are given only where they
// differ from the column.
struct nCampoDef {
    QString DisplayLabel;
    QString Hint;
    QString Dicionario;
    nTipoControle TipoControle = ntcPadrao;
    QStringList NomesValores;
    QString Alinhamento;
    int DropDownCount = 0;
    int Tamanho = 0;
    int Inteiros = 0;
    int Decimais = 0;
    QString DisplayFormat;
    QString EditFormat;
    nTipoDado TipoDado = ntdNormal;
    nTipoData TipoData = nTipoData::Data;
    std::optional<QString> ValidChars;
    std::optional<bool> UpperCase;
    QVariant MinValue;
    QVariant MaxValue;
    QString ConstraintErrorMessage;
    std::optional<bool> Required;
    std::optional<QString> DefaultExpression;
    bool AutoIncrementar = false;
    std::optional<bool> Visible;
    std::optional<bool> ReadOnly;
    std::optional<bool> Enabled;
    std::optional<bool> InUpdate;
    QString LinkKeyFields;
    QString LinkLookupKeyFields;
    QString Consulta;
    QString LinkTabela;
    QString LinkDescricao;
    bool ChecarAoMudar = false;                    // a change re-runs the configuration hooks
    std::function<void(TnField&)> OnChange;        // before ChecarAoMudar's re-run
    std::function<void(TnField&, const QString& text)> OnSetText;
};

// A detail registration of a registration: its class, the link columns and how the window shows it.
// The detail reads only the rows of the master's current record (by a condition on the master's key in
// its select); its link columns take the master's values and cannot be typed.
struct nInfoDetalhe {
    QString Classe;                  // detail registration, by class name
    QString CamposMestre;            // ";"-separated columns of the master
    QString CamposDetalhe;           // the matching columns of the detail
    QString Titulo;                  // caption of its grid (empty: the detail's menu caption)
    QString Filtro;                  // further condition of the detail's rows (SQL, constant text)
    QString Ordem;                   // order of its grid (empty: the detail's own)
    bool SomenteLeitura = false;     // shown, not edited in the master's window
    bool Oculto = false;             // kept by the module, no grid in the window
    bool ExcluirComMestre = false;   // deleting the master deletes its detail rows first, through the detail's hooks
};

// Typed values for post(): field name and text as typed in a window, applied in order.
using nCamposDigitados = std::vector<std::pair<QString, QString>>;
enum class nModoPost { Automatico, Inserir, Alterar };

// A registration (or consultation) module: one TnClientDataSet plus the hooks the windows and the
// framework's checks call. Lifecycle: created by class name (CriarDM: constructor, DataModuleCreate),
// Open(), then with a window AntesConfigurar(form) -> window built -> DepoisConfigurar(form).
// Set the table (setTabela) or CommandText, DefAdic, CadCons and Relatorios in the constructor (menus are
// built from modules created without DataModuleCreate); define fields in DataModuleCreate with campo().
// The class name comes from the meta-object, the key from the table's declared primary key, each field's
// required flag and default from its column.
//
// Post of a record runs, in order: nClientDataSetBeforePost (base: ConfigurarAutoValor(dataset),
// ChecarPadrao — required, bounds, unchanged key, duplicate key, links — and ValidarDado), the write
// to the database (ApplyOnPost: at once, in a transaction), nClientDataSetAfterPost (base: the open
// consultations named by CadCons take the record in). A refusal raises EnField and the record stays in edit.
class TnDMClientDataSet : public TnDataModule {
    Q_OBJECT
public:
    explicit TnDMClientDataSet(QObject* parent = nullptr);
    ~TnDMClientDataSet() override;

    TnClientDataSet& nClientDataSet() { return *m_cds; }
    const TnClientDataSet& nClientDataSet() const { return *m_cds; }
    TnClientDataSet& cds() { return *m_cds; }
    const TnClientDataSet& cds() const { return *m_cds; }

    // ---- settings
    QString CadCons;                 // paired module (registration <-> consultation)
    QStringList Relatorios;          // report names offered in the window
    nDefAdic DefAdic;
    bool PodeAlterarChave = false;
    nTipoForm TipoForm = ntfCadastro;
    QString FormClass;               // own window class (empty: the framework's)
    bool AplicarSelecao = true;      // Open() filters by the selection named by PegarVerificaSelecao
    bool importando() const { return m_importando; }
    void setImportando(bool on) { m_importando = on; }

    // The table the module reads and edits. Without a CommandText of its own the module reads `colunas`
    // of it (every declared column when empty), aliased t_t, ordered by the key, which is then also the
    // default order. A CommandText set by the module still wins.
    void setTabela(const QString& tabela, const QStringList& colunas = {});

    // ---- fields
    // The field of that column: existing, or created from the update table's declaration (EnError when
    // the table does not declare it).
    TnField& campo(const QString& name);
    TnField& campo(const QString& name, nColType type, int size = 0, int scale = 0);
    // The field of that column with the definition applied (see nCampoDef).
    TnField& campo(const QString& name, const nCampoDef& def);
    void definir(TnField& f, const nCampoDef& def);

    // ---- dataset
    // Opens the dataset over the module's connection: key fields from ChavePrimaria, order from
    // DefAdic.Ordem, rows restricted by the selection, field definitions completed from the data
    // dictionary. Registrations apply every post and delete at once.
    void Open();
    void Close();
    void Refresh();
    bool Active() const { return m_cds->Active(); }

    // Runs the window hooks around `build` (the window construction) with `f` as the module's window.
    void Configurar(nIForm* f, const std::function<void()>& build = {});

    // ---- TnDataModule
    nTipoObjeto PegarTipoObjeto() const override { return nTipoObjeto::Cadastro; }
    void GerarPrincAction(TnActionList& actions, const nModulos& modulos) override;
    void DataModuleCreate() override;
    void DataModuleDestroy() override;
    void AntesConfigurar(nIForm* f) override;
    void DepoisConfigurar(nIForm* f) override;

    // ---- hooks, in slot order (overrides call the inherited step first)
    virtual void ConfigurarCampo(const nSender& sender);
    virtual void ConfigurarAutoValor(const nSender& sender);
    virtual void ConfigurarAutoRequerido(const nSender& sender);
    virtual void ValidarDado();
    // ";"-separated key fields; default: the primary key declared for the module's table.
    virtual QString ChavePrimaria() const;
    // PegarVerificaSelecao, PegarTipoObjeto: TnDataModule
    // Consultation: copies the saved record of `origem` into its own current record (editing).
    virtual void SincroCopiarDados(TnClientDataSet& origem);
    // Consultation: locates the saved record by key, edits it or appends it, runs SincroCopiarDados, posts
    // without log.
    virtual void SincroInserirOuAlterar(TnClientDataSet& origem);
    virtual void SincroExcluir(const QVariantList& chave);
    // Re-runs ConfigurarCampo and ConfigurarAutoRequerido for that sender.
    virtual void ChecarConfigurarCampo(const nSender& sender);
    // The rows a field's link button offers: a filter of the consultation it opens (the dataset filter
    // syntax, "CODIGOEMPRESA = 3"); empty lists every row.
    virtual QString FiltroConsultaLink(const TnField& field) const
    {
        Q_UNUSED(field);
        return {};
    }
    // Picking a record in the paired consultation (the window's consult action): columns of the row
    // chosen that the window hands to DepoisConsultar besides the key, and the hook run once the window
    // stands on the record picked, with those columns' values by name.
    virtual QStringList CamposConsulta() const { return {}; }
    virtual void DepoisConsultar(const QVariantMap& valores) {}
    virtual void LimparChaveConfig() { FChaveConfig.clear(); }
    virtual void EdEnabledField(TnField& field, bool on);
    virtual void EdRequiredField(TnField& field, bool on);
    void EdEnabledField(const QString& field, bool on) { EdEnabledField(m_cds->FieldByName(field), on); }
    void EdRequiredField(const QString& field, bool on) { EdRequiredField(m_cds->FieldByName(field), on); }
    // Tells the windows showing the dataset that a field's definition changed (caption, hint, value list,
    // read-only, required, enabled, visible); they show it again.
    void EdDefinicaoAlterada(TnField& field);

    // ---- dataset events (overrides call the inherited step first)
    virtual void nClientDataSetBeforeOpen() {}
    virtual void nClientDataSetAfterOpen();
    virtual void nClientDataSetAfterClose() {}
    virtual void nClientDataSetAfterRefresh() {}
    virtual void nClientDataSetBeforeInsert() {}
    virtual void nClientDataSetNewRecord();     // defaults, auto-increment proposals, master keys
    virtual void nClientDataSetAfterInsert();
    virtual void nClientDataSetBeforeEdit() {}
    virtual void nClientDataSetAfterEdit();
    virtual void nClientDataSetBeforePost();
    virtual void nClientDataSetAfterPost();
    virtual void nClientDataSetBeforeCancel() {}
    virtual void nClientDataSetAfterCancel();
    virtual void nClientDataSetBeforeDelete() {}
    virtual void nClientDataSetAfterDelete();
    virtual void nClientDataSetAfterScroll();

    // The framework's own checks of the record being posted, before ValidarDado.
    virtual void ChecarPadrao();

    // ---- services
    // Value of `column` in the record linked through `linkField`'s LinkKeyFields (null: no link, no row).
    QVariant EdFindValueDataSetLookup(const QString& column, const QString& linkField);
    // Linked table of a field with a link (definition, dictionary or consultation); empty when none.
    QString tabelaLink(const TnField& f) const;
    // Next free code for an auto-increment field within the other key fields' current values.
    long long proximoCodigo(const TnField& f);

    // Headless edit of one record from texts as typed, through every hook: locates the record by the key
    // fields given (Automatico: edit when found, insert otherwise), types each value (ValidChars,
    // upper case, OnSetText, OnChange -> ChecarConfigurarCampo) and posts. Read-only or disabled fields
    // may only be given their current value. On refusal the record is cancelled and the EnField
    // rethrown, unless keepOnError (then it stays in edit).
    void post(const nCamposDigitados& valores, nModoPost modo = nModoPost::Automatico, bool keepOnError = false);
    // The key of the record `valores` names, as post() locates it (a detail's link columns from its
    // master); false when a key field is missing or blank (`chave` then holds the fields before it).
    // EnField when a key text is no value of its field.
    bool chaveDigitada(const nCamposDigitados& valores, QVariantList& chave) const;

    // ---- importing many records (the dataset holds a batch's records, not the table)
    // Opens, or reads again, holding only the stored records with these keys (none: an empty dataset).
    void AbrirChaves(const std::vector<QVariantList>& chaves);
    // Which of these keys are stored in the table, as textoChave() of each (a statement per 200 keys).
    // With setLotesImportacao, it starts a batch of an import whose stored keys cannot change meanwhile
    // (the batch holds the table's write lock, or its keys were just deleted): the key check of a record
    // inserted then trusts the answer and the keys saved since (chaveGravadaNoLote) instead of asking the
    // table again, and a linked record found is not looked for again until the next batch.
    QSet<QString> ChavesGravadas(const std::vector<QVariantList>& chaves);
    void setLotesImportacao(bool on) { m_lotesImportacao = on; }
    // A key saved during the batch (ChavesGravadas told it unstored).
    void chaveGravadaNoLote(const QString& texto) { m_chavesGravadasLote.insert(texto); }
    // A key's values as one comparable text (the key fields' storage forms).
    QString textoChave(const QVariantList& chave) const;
    // False when a key field is read by a text handler of its own (its typed text is no stored value).
    bool chaveExata() const;

    // Detail registration created by class name and kept by this module; its dataset follows this one
    // (see nInfoDetalhe). The positional form takes the settings in the order of nInfoDetalhe.
    TnDMClientDataSet* AddInfoDetalhe(const nInfoDetalhe& info);
    TnDMClientDataSet* AddInfoDetalhe(const QString& detailClass, const QString& masterFields,
                                      const QString& detailFields, const QString& titulo = {},
                                      const QString& filtro = {}, const QString& ordem = {},
                                      bool somenteLeitura = false, bool oculto = false, bool excluirComMestre = false);
    const std::vector<nDMPtr<TnDMClientDataSet>>& detalhes() const { return m_detalhes; }
    // The detail of that class (with or without the leading "T"); null when absent.
    TnDMClientDataSet* Detalhe(const QString& className) const;
    // How this module is a detail (null when it is none) and its master.
    const nInfoDetalhe* infoDetalhe() const { return m_mestre ? &m_info : nullptr; }
    TnDMClientDataSet* mestre() const { return m_mestre; }
    // Posts the details being edited (a refused one stops with its EnField); a detail started and
    // left untouched is dropped.
    void GravarDetalhes();
    // Caption of the registration (its first menu entry; the class name without one).
    QString tituloCadastro() const;

    // Every live registration module (for AtualizarDM and the consultation synchronisation).
    static std::vector<TnDMClientDataSet*> instancias();

protected:
    QString FChaveConfig;            // the framework's configuration key (LimparChaveConfig clears it)
    // Runs `f` as the framework's own synchronisation of a consultation's rows does: no hooks, no change
    // log, nothing written, read-only lifted; the settings come back, and a row left in edit is cancelled,
    // also when `f` fails.
    void Sincronizar(const std::function<void()>& f);

private:
    void installEvents();
    void prepararAbertura();
    // "(K1 = :pCh0_0 and K2 = :pCh0_1) or (...)" over the key fields for these keys; "1 = 0" when none.
    QString condicaoChaves(const std::vector<QVariantList>& chaves, const QString& alias, QVariantMap& params) const;
    void completarComando();
    void aplicarDicionario();
    void atualizarChavesSomenteLeitura();
    QString condicaoSelecao(QVariantMap& params) const;
    // The condition Open and Refresh read with: the selection in force now and a detail's own filter.
    QString condicaoAbertura(QVariantMap& params) const;
    void checarRequeridos();
    void checarLimites();
    void checarChave();
    void checarLinks();
    void propagarSincronizacao();

    std::unique_ptr<TnClientDataSet> m_cds;
    QStringList m_colunas;                   // columns of the default CommandText (empty: every declared one)
    std::vector<nDMPtr<TnDMClientDataSet>> m_detalhes;
    TnDMClientDataSet* m_mestre = nullptr;   // when this module is a detail
    nInfoDetalhe m_info;
    QStringList m_camposLigacao;             // link columns, when this module is a detail
    bool m_cascata = false;                  // the master's delete takes its details' rows with it
    void excluirDetalhes();
    void aplicarLigacao();
    void prepararMestre();
    bool m_importando = false;
    bool m_lotesImportacao = false;
    QSet<QString> m_chavesGravadasLote;      // stored keys of the import batch under way
    QSet<QString> m_linksEncontrados;        // linked records found in the import batch under way
    QSet<QString> lerChavesGravadas(const std::vector<QVariantList>& chaves);
    bool m_sincronizando = false;            // copying a record in from the registration: no hooks
    QVariantList m_chaveExcluida;            // key of the record being deleted
    QHash<QString, long long> m_propostas;   // auto-increment values proposed on insert, by field
};

// The dataset of a module (null when it has none).
TnClientDataSet* PegarCDS(TnDataModule* dm);
// Refreshes every open module of that class.
void AtualizarDM(const QString& className);
// The table a field's link points at: its own LinkTabela, else the table of its consultation (empty when
// neither is known).
QString nTabelaDoLink(const nDefinicao& d);
