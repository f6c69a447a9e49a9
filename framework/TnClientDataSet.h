#pragma once
#include "nDecimal.h"
#include "nSchema.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class nDMConexao;
class TnClientDataSet;

// How a field's editor looks in a registration window.
enum nTipoControle {
    ntcPadrao,            // chosen from the field type
    ntcEdit,
    ntcComboBox,          // NomesValores, one value
    ntcCheckListBox,      // NomesValores, ticked values joined by ";"
    ntcCheckBox,
    ntcMemo,
    ntcRichText,
    ntcData,
    ntcMesAno,
    ntcHoraMinuto,
    ntcHoraMinutoSegundo,
    ntcLookup,            // code with the looked-up description beside it
    ntcLink,              // code with a button that opens the consultation
    ntcMultiLink,         // list of codes in the interval syntax, picked from a consultation
    ntcPowerParam,        // parameter set (object text) edited in place
    ntcArquivoAbrir,      // file name to open
};

// How an integer is shown and typed.
enum nTipoDado {
    ntdNormal,
    ntdMinutoParaHoras,    // minutes shown and typed as H:MM ("1:30" = 90)
    ntdSegundoParaHoras,   // seconds shown and typed as HH:MM:SS
    ntdMinutoPara2Horas,   // minutes shown and typed as HH:MM (at least two hour digits)
};

// How a date is shown and typed.
enum class nTipoData { Data, MesAno };

// Definition attributes the windows, the dictionary and the framework's checks use.
struct nDefinicao {
    QString Hint;
    QStringList NomesValores;      // "Caption=Value", in display order
    nTipoControle TipoControle = ntcPadrao;
    nTipoData TipoData = nTipoData::Data;
    QString Dicionario;            // entry of the data dictionary (caption, size, lookup, value list)
    bool AutoIncrementar = false;  // next free code proposed on insert
    QString LinkKeyFields;         // ";"-separated fields of this dataset that point at the linked record
    QString LinkLookupKeyFields;   // the matching fields of the linked table (default: LinkKeyFields)
    QString Consulta;              // consultation class that lists the candidates
    QString LinkTabela;            // linked table (default: the consultation's table)
    QString LinkDescricao;         // column of the linked table shown beside the code
    bool LinkZeroNenhum = false;   // the code 0 means none: it passes without a look-up
    int Tamanho = 0;               // characters that may be typed (0: from the type)
    int Inteiros = 0;              // numeric editor: integer digits
    int Decimais = 0;              // numeric editor: decimal digits
    int DropDownCount = 0;         // combo lines shown (0: window default)
    QString Alinhamento;           // "left", "right", "center" (empty: from the type)
    QString Pagina;                // page of a page-form window the field sits on (empty: the first)
};

// One column of a TnClientDataSet. Definition attributes are plain members (set them while the module
// is created); values go through the methods and always act on the dataset's current record.
class TnField {
public:
    TnField(TnClientDataSet* ds, const QString& name, nColType type, int size = 0, int scale = 0);

    // ---- definition
    const QString& FieldName() const { return m_name; }
    nColType DataType() const { return m_type; }
    int Size() const { return m_size; }          // text length; numeric precision
    int Precision() const { return m_type == nColType::Numeric ? m_size : 0; }
    int Scale() const { return m_scale; }
    int Index() const { return m_index; }
    TnClientDataSet* DataSet() const { return m_ds; }
    bool isNumeric() const;      // integers and decimals
    bool isInteger() const;
    bool isText() const;         // varchar, char, memo, yes/no

    QString DisplayLabel;        // caption; FieldName when empty (see caption())
    bool Required = false;
    QVariant MinValue;           // int or nDecimal; null = no bound
    QVariant MaxValue;
    QString ConstraintErrorMessage;
    QString DefaultExpression;   // value as typed ("-1", "0", "'1'" is accepted too) put on new records
    QString DisplayFormat;       // "#,##0.00", "##0.00", "dd/mm/yyyy", "mm/yyyy"
    QString EditFormat;
    nTipoDado TipoDado = ntdNormal;
    QString ValidChars;          // characters that may be typed; empty = any
    // The characters typing may give: ValidChars, and ":" for hours (TipoDado); empty accepts all.
    QString CaracteresDigitaveis() const;
    bool UpperCase = false;
    bool Visible = true;
    bool Enabled = true;
    bool ReadOnly = false;
    bool InUpdate = true;        // written by ApplyUpdates
    bool Calculado = false;      // in memory only (not read from nor written to the database)
    nDefinicao Definicao;

    QString caption() const { return DisplayLabel.isEmpty() ? m_name : DisplayLabel; }

    // ---- events
    std::function<void(TnField&)> OnChange;                        // after a value is set
    std::function<void(TnField&, const QVariant& novo)> OnValidate; // before; throw to refuse
    std::function<void(TnField&, const QString& text)> OnSetText;   // replaces the text parse
    std::function<void(TnField&, QString& text, bool displayText)> OnGetText;

    // ---- value of the current record (edit buffer while editing)
    QVariant value() const;
    QVariant oldValue() const;    // as loaded or last applied; the edit buffer's start for new rows: null
    bool isNull() const;
    bool isModified() const;      // differs from the value when the edit began
    void setValue(const QVariant& v);   // code path: no ValidChars/ReadOnly checks
    void clear() { setValue(QVariant()); }

    QString asString() const;     // plain text: storage form for numbers ("1234.5"), dd/mm/yyyy dates
    int asInteger() const;
    long long asLargeInt() const;
    nDecimal asDecimal() const;
    QDate asDate() const;
    QDateTime asDateTime() const;
    bool asBoolean() const;       // "1", non-zero numbers

    // Text as typed in a window (pt-BR: decimal comma, dd/mm/yyyy, mm/yyyy, H:MM, value-list captions).
    // Refuses bad text with EnField naming the field.
    void setText(const QString& text);
    QString text() const;         // edit text
    QString displayText() const;  // DisplayFormat, value-list caption, hours

    // Converts text as typed into a value of this field without storing it (EnField on bad text).
    QVariant parseText(const QString& text) const;
    // Converts any value into this field's storage type (int / qlonglong / nDecimal / QString / QDate / ...).
    QVariant normalize(const QVariant& v) const;
    // Caption of a value in NomesValores ("" when absent).
    QString nomeDoValor(const QString& valor) const;

private:
    friend class TnClientDataSet;
    TnClientDataSet* m_ds;
    QString m_name;
    nColType m_type;
    int m_size;
    int m_scale;
    int m_index = -1;
};

enum class nDataSetState { Inactive, Browse, Insert, Edit };
enum class nUpdateKind { Insert, Modify, Delete };

struct nReconcileError {
    nUpdateKind kind;
    QVariantList keyValues;     // key of the row (original key for updates and deletes)
    QString keyText;            // "CODIGODPTOESCRIT=5"
    QString message;            // engine's message
    long long bookmark = -1;    // row in the dataset (-1 for deletes)
};

// Notifications for views bound to the dataset (grids, editors). Suppressed while controls are
// disabled; EnableControls then sends one DataSetChanged.
struct nDataEvent {
    // RowsFetched: rows read from the next page were added at the end of the view, the others stay.
    enum Kind { Opened, Closed, Scrolled, RecordChanged, DataSetChanged, StateChanged, FieldDefinitionChanged, RowsFetched };
    Kind kind;
    TnField* field = nullptr;   // RecordChanged / FieldDefinitionChanged
};

struct nIndexDef {
    QString name;      // "_1"
    QString fields;    // "DESCRDPTOESCRIT" or "A;B"
    QString caption;   // shown in the consultation's index box
    bool descending = false;
};

enum nLocateOption { loCaseInsensitive = 1, loPartialKey = 2 };

using nBookmark = long long;

// An in-memory dataset with a change log: rows read from CommandText over a connection (or created
// empty), edited record by record, and written back by ApplyUpdates as INSERT/UPDATE/DELETE by the
// key fields, in one transaction. Several cursors may share the rows (CloneCursor).
class TnClientDataSet {
public:
    TnClientDataSet();
    ~TnClientDataSet();
    TnClientDataSet(const TnClientDataSet&) = delete;
    TnClientDataSet& operator=(const TnClientDataSet&) = delete;

    QString Name = QStringLiteral("nClientDataSet");
    QString CommandText;          // select of the rows; named params (":pX") are taken from Params
    QVariantMap Params;           // values of the CommandText parameters by name (without ':')
    bool LogChanges = true;       // false: posts change the rows without a change log (consultations)
    bool ReadOnly = false;        // refuses Insert/Edit/Delete
    bool AutoInsert = true;       // windows may start a record by typing into an empty dataset
    // With ApplyOnPost: each Post takes the table's write lock before its checks and keeps it until the
    // row is written, for checks that sum other rows of the table (they hold under concurrent writers).
    bool TravarTabelaAoGravar = false;
    bool ApplyOnPost = false;     // every Post/Delete is applied at once; a failure undoes it and throws
    QString MsgDelete;            // confirmation asked by windows before a delete (empty: framework's)

    void setConexao(nDMConexao* con) { m_con = con; }
    nDMConexao* conexao() const { return m_con; }
    // Table written by ApplyUpdates: set, or taken from the first "from TABLE" of CommandText.
    void setUpdateTableName(const QString& t) { m_updateTable = t.toUpper(); }
    QString UpdateTableName() const;
    QString tableAlias() const;   // alias of the update table in CommandText ("t_t"), may be empty
    // Key fields used by ApplyUpdates and the key checks ("A;B").
    void setKeyFields(const QString& fields);
    QStringList keyFields() const { return m_keyFields; }

    // ---- fields
    TnField& AddField(const QString& name, nColType type, int size = 0, int scale = 0);
    TnField* FindField(const QString& name) const;
    TnField& FieldByName(const QString& name) const;   // EnError when absent
    TnField& operator[](const QString& name) const { return FieldByName(name); }
    const std::vector<std::unique_ptr<TnField>>& Fields() const { return m_fields; }
    int FieldCount() const { return int(m_fields.size()); }
    void ClearFields();   // only while closed

    // ---- open / close
    // Runs CommandText (translated by the connection's dialect) and loads the rows. Columns without a
    // field get one from fieldFactory (when set and it returns one), else from the declaration in nSchema
    // (the update table first, then the other tables the select names), else from the engine's column
    // type. extraCondition (with its extraParams) is added to the select's where clause.
    void Open(const QString& extraCondition = {}, const QVariantMap& extraParams = {});
    void CreateDataSet();         // empty, from the defined fields, no database
    void Close();
    void Refresh();               // reloads keeping the cursor on the same key when it still exists
    // Reloads as Refresh, with `extraCondition` and `extraParams` in place of those of the last Open.
    void Refresh(const QString& extraCondition, const QVariantMap& extraParams);
    bool Active() const { return m_state != nDataSetState::Inactive; }
    nDataSetState State() const { return m_state; }
    void EmptyDataSet();          // removes every row without logging
    std::function<TnField*(TnClientDataSet&, const QString& column)> fieldFactory;

    // ---- reading in pages
    // With PacketRecords > 0 (set before Open) a dataset with key fields reads its rows in pages of that
    // many: Open and Refresh read the first ones in the view's order (its index fields, then the key, as
    // the database orders them), FetchMore the next ones after the last row read. While rows remain
    // unread the view keeps the database's order; Next, setRecNo and Locate read on when they reach the
    // end of what was read, Last reads every row; a change of order reads the first page again in the
    // new order (every row first when the order names a field the select lacks or changes are pending).
    // A dataset whose rows all fit in the first page behaves as one read whole. Details read by their
    // master's key and clones never read pages.
    int PacketRecords = 0;
    bool TemMaisLinhas() const;   // rows remain unread
    int FetchMore();              // reads the next page; the rows it added to the view
    void FetchAll();
    // A Locate of a row far beyond (or before) those read reads the rows from it on in their place;
    // the rows before the first read are then read a page at a time, backwards (Prior, FetchPrior).
    bool TemLinhasAnteriores() const;
    int FetchPrior();             // reads the page before the first row read; the rows it added

    // ---- navigation (over the filtered, ordered view)
    void First();
    void Last();
    void Next();
    void Prior();
    bool MoveBy(int n);
    bool Eof() const { return m_eof; }
    bool Bof() const { return m_bof; }
    bool IsEmpty() const { return RecordCount() == 0; }
    int RecordCount() const;
    int RecNo() const;            // 1-based; 0 when empty or inserting a row not yet posted
    void setRecNo(int n);

    // ---- editing
    void Append();
    void Insert();
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    bool Modified() const;        // any field changed since Edit/Insert
    // Puts the dataset in edit when browsing (no-op when already editing).
    void CheckEditing();

    // ---- change log
    int ChangeCount() const;
    // Writes the pending changes in one transaction. Returns the number of errors; with maxErrors 0 any
    // error rolls everything back and keeps every change pending; with maxErrors -1 the rows that could be
    // written are committed and the failed ones stay pending (savepoints per row).
    int ApplyUpdates(int maxErrors = 0);
    const std::vector<nReconcileError>& reconcileErrors() const { return m_reconcile; }
    void CancelUpdates();         // back to the rows as last loaded or applied
    void MergeChangeLog();        // accepts the changes as the new original
    std::function<void(const nReconcileError&)> OnReconcileError;
    // Last apply's statements (for tests and diagnostics).
    int lastApplyStatements() const { return m_lastApplyStatements; }

    // ---- filter and order
    QString Filter;               // "CODIGOMODULO = 2 and DESCRDPTOESCRIT <> 'X'" (see setFilter)
    bool Filtered = false;
    std::function<bool(TnClientDataSet&)> OnFilterRecord;   // accept the current row?
    // Applies Filter/Filtered/OnFilterRecord changes. Filter syntax: FIELD op literal with = <> < <= > >=
    // and "like 'ab%'", "is null", "is not null"; and / or / not; parentheses; literals 12, 1.5, 'text'.
    void setFilter(const QString& filter, bool filtered = true);
    void refreshFilter();
    // Order of the view: fields separated by ";" or ",", text compared without case. Empty: load order.
    void setIndexFieldNames(const QString& fields);
    QString IndexFieldNames() const { return m_indexFields; }
    void AddIndex(const nIndexDef& def);
    const std::vector<nIndexDef>& Indexes() const { return m_indexes; }
    void setIndexName(const QString& name);   // one of the AddIndex definitions; empty: IndexFieldNames
    QString IndexName() const { return m_indexName; }

    // ---- search
    bool Locate(const QString& fields, const QVariantList& values, int options = 0);
    bool Locate(const QString& field, const QVariant& value, int options = 0)
    {
        return Locate(field, QVariantList{value}, options);
    }
    // Value(s) of resultFields in the first row matching; null when none. Does not move the cursor.
    QVariant Lookup(const QString& keyFields, const QVariantList& values, const QString& resultFields) const;

    // ---- bookmarks and clones
    nBookmark GetBookmark() const;   // -1 when empty
    bool BookmarkValid(nBookmark b) const;
    void GotoBookmark(nBookmark b);  // EnError when the row is gone
    // Shares the rows of `source` with a cursor, filter and order of its own.
    void CloneCursor(TnClientDataSet& source, bool keepSettings = true);

    // ---- master-detail
    // Makes this dataset the master of `detail`: the detail shows only rows whose detailFields equal this
    // dataset's masterFields on its current record, and new detail rows get those values. With lerDoBanco
    // (a detail over the database) the detail reads only those rows, by a condition on the master's key
    // added to its select, again each time the master's key changes; otherwise it filters its rows in memory.
    void AddInfoDetalhe(TnClientDataSet* detail, const QString& masterFields, const QString& detailFields,
                        bool lerDoBanco = false);
    void RemoveInfoDetalhe(TnClientDataSet* detail);
    TnClientDataSet* master() const { return m_master; }
    bool leDoMestre() const { return m_master && m_masterSql; }
    QStringList masterFields() const { return m_masterFields; }
    QStringList detailFields() const { return m_detailFields; }
    // Reads the rows of the master's current key again on the next synchronisation.
    void invalidarMestre() { m_masterKeyLoaded.reset(); }

    // ---- views
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return m_disableCount > 0; }
    int addListener(std::function<void(const nDataEvent&)> listener);
    void removeListener(int id);
    void notify(nDataEvent::Kind kind, TnField* field = nullptr);

    // ---- events (one handler each; registrations install theirs)
    std::function<void(TnClientDataSet&)> BeforeOpen, AfterOpen, BeforeClose, AfterClose, AfterRefresh,
        BeforeInsert, AfterInsert, BeforeEdit, AfterEdit, BeforePost, AfterPost, BeforeCancel, AfterCancel,
        BeforeDelete, AfterDelete, BeforeScroll, AfterScroll, OnNewRecord;
    // Called after each row is written by ApplyUpdates (inside the transaction).
    std::function<void(TnClientDataSet&, nUpdateKind, const QVariantList& keyValues)> AfterUpdateRecord;
    // Called before each row is written by ApplyUpdates (inside the transaction); EnError refuses the row.
    std::function<void(TnClientDataSet&, nUpdateKind, const QVariantList& keyValues)> BeforeUpdateRecord;

    // ---- value access for fields (current record)
    QVariant fieldValue(int index) const;
    QVariant fieldOldValue(int index) const;
    void setFieldValue(int index, const QVariant& v);   // no checks, no events
    QVariantList values(const QStringList& fields) const;

    // Whether a row other than the one being edited holds these values (over every row, filtered or not).
    bool ExisteOutraLinha(const QStringList& fields, const QVariantList& values) const;
    // Largest value of `field` among the rows (every row, posted or not) whose `fields` hold `values`.
    QVariant MaiorValor(const QString& field, const QStringList& fields = {}, const QVariantList& values = {}) const;

    // Equality and order of two values of a column type (nulls first, text without case for order).
    static bool valoresIguais(const QVariant& a, const QVariant& b, nColType type);
    static int compararValores(const QVariant& a, const QVariant& b, nColType type, bool caseInsensitive = false);

    // Copies matching fields of the source's current record into this one (which must be editing).
    void copyRecordFrom(const TnClientDataSet& source);

    // Internal bypass for framework synchronisation of read-only datasets.
    class nReadOnlyBypass {
    public:
        explicit nReadOnlyBypass(TnClientDataSet& ds) : m_ds(ds), m_prev(ds.ReadOnly) { ds.ReadOnly = false; }
        ~nReadOnlyBypass() { m_ds.ReadOnly = m_prev; }
    private:
        TnClientDataSet& m_ds;
        bool m_prev;
    };

private:
    // Applies the change log at once (ApplyOnPost); false with the first failure's text.
    bool aplicarAgora(QString* message);
    struct Store;
    struct Row;
    struct ParsedFilter;
    friend class TnField;

    void checkActive() const;
    void ensureView() const;
    void rebuildView() const;
    // The view kept in step with one row's change instead of rebuilt: valid while the view is current.
    bool vistaEmDia() const;
    bool precede(const Row* a, const Row* b) const;     // order of the view (ties: store order)
    int posicaoNaVista(const Row* r) const;             // -1 when not shown
    void colocarNaVista(Row* r);                        // shown where the order puts it, when accepted
    void cursorNaVista() const;                         // cursor on m_curId, else clamped
    std::vector<int> colunasChave(const QStringList& fields, std::vector<nColType>* tipos) const;
    Row* currentRow() const;
    void setCursor(int pos, bool fireScroll = true);
    void afterScrollChanged(bool fireScroll);
    void beginInsert(bool append);
    void applyDefaults();
    void fieldChanged(TnField& f);
    bool fieldModified(int index) const;
    bool rowAccepted(Row* r) const;
    int compareRows(const Row* a, const Row* b, const std::vector<int>& cols, bool desc) const;
    std::vector<int> columnsOf(const QString& fields) const;
    void syncDetails();
    void syncFromMaster();
    // Condition of the rows of the master's current key (false: the master has no saved key).
    bool masterCondition(QString* cond, QVariantMap* params, QVariantList* key) const;
    void loadMasterRows();
    void loadRows(nDMConexao& con, const QString& sql, const QVariantMap& params);
    struct Paginas;
    QString ordemDaVista(QString* fields = nullptr, bool* desc = nullptr) const;
    bool vistaNaOrdemDasPaginas() const;
    bool lerPrimeiraPagina(int limite);
    int lerPagina(int limite);
    int lerPaginaAnterior();
    void saltarPara(const QVariantList& vals);
    QString ordemSql(const Paginas& p, bool inversa) const;
    QString condicaoRelativa(const Paginas& p, const QVariantList& vals, bool antes, bool incluirIgual,
                             QVariantMap& params) const;
    QVariantList valoresDaOrdem(const Paginas& p, const Row& r) const;
    std::vector<std::unique_ptr<Row>> lerLinhasDaPagina(const QString& where, const QVariantMap& params, bool inversa,
                                                        int limite, int* lidas);
    std::optional<QVariantList> primeiraNaoLida(const std::vector<const TnField*>& fs, const QVariantList& wanted,
                                                int options, bool antes) const;
    int localizarNaoLidas(const std::vector<const TnField*>& fs, const QVariantList& wanted, int options,
                          const std::function<int(size_t)>& procurar);
    void seguirOrdemNasPaginas();
    void irParaPrimeiraLida();
    QString textoChave(const QVariantList& v) const;
    void guardarChavesAlteradas(const QVariantList& novo, const QVariantList* antigo);
    QVariant dbToValue(const TnField& f, const QVariant& v) const;
    // A change of the rows; `indicesEmDia`: the store's indexes were kept in step with it.
    void bumpVersion(bool indicesEmDia = false);
    bool applyRow(Row* r, nUpdateKind kind, const QVariantList& origValues, QString* err);
    QString keyTextOf(const QVariantList& vals) const;
    void emitEvent(const std::function<void(TnClientDataSet&)>& ev) { if (ev) ev(*this); }

    nDMConexao* m_con = nullptr;
    QString m_updateTable;
    QStringList m_keyFields;
    std::vector<std::unique_ptr<TnField>> m_fields;
    QHash<QString, int> m_fieldIndex;
    std::shared_ptr<Store> m_store;
    nDataSetState m_state = nDataSetState::Inactive;

    // view
    mutable std::vector<Row*> m_view;
    mutable unsigned long long m_viewVersion = ~0ull;
    mutable bool m_viewDirty = true;
    mutable std::vector<int> m_viewCols;   // order of the current view
    mutable bool m_viewDesc = false;
    mutable int m_pos = -1;
    mutable long long m_curId = -1;
    mutable const Row* m_filterRow = nullptr;   // row under test by OnFilterRecord
    bool m_clone = false;                        // shares another dataset's rows: reads no pages
    bool m_bof = true;
    bool m_eof = true;
    QString m_lastOpenCondition;
    QVariantMap m_lastOpenParams;

    // edit buffer
    QVariantList m_buffer;
    QVariantList m_bufferStart;   // values when Edit/Insert began
    long long m_editId = -1;      // row being edited
    long long m_insertBeforeId = -1;
    long long m_beforeInsertId = -1;

    std::shared_ptr<ParsedFilter> m_parsedFilter;
    QString m_indexFields;
    QString m_indexName;
    std::vector<nIndexDef> m_indexes;

    std::vector<nReconcileError> m_reconcile;
    int m_lastApplyStatements = 0;

    // master-detail
    struct DetailLink {
        TnClientDataSet* detail;
        QStringList masterFields;
        QStringList detailFields;
    };
    std::vector<DetailLink> m_details;
    TnClientDataSet* m_master = nullptr;
    QStringList m_masterFields, m_detailFields;
    bool m_masterSql = false;                    // rows read by the master's key
    std::optional<QVariantList> m_masterKeyLoaded;   // master key whose rows are loaded
    QString m_baseCondition;                     // the detail's own condition of Open
    QVariantMap m_baseParams;

    int m_disableCount = 0;
    bool m_pendingNotify = false;
    bool m_pendingDetailSync = false;
    std::vector<std::pair<int, std::function<void(const nDataEvent&)>>> m_listeners;
    int m_nextListener = 1;
};

// Hours text of the data kinds: 90 minutes -> "1:30" (ntdMinutoParaHoras) or "01:30" (ntdMinutoPara2Horas),
// 5400 seconds -> "01:30:00" (ntdSegundoParaHoras).
QString nFormatarTipoDado(nTipoDado tipo, long long value);
// Reverse; false when the text is not a time of that kind.
bool nParseTipoDado(nTipoDado tipo, const QString& text, long long* out);
// Number typed in pt-BR ("1.234,56", "0,5", "12.5" when the dot cannot be a thousands separator).
bool nParseNumeroDigitado(const QString& text, nDecimal* out);
// Date typed as dd/mm/yyyy (also d/m/yy, ddmmyyyy) or mm/yyyy for month-year dates.
QDate nParseDataDigitada(const QString& text, bool mesAno = false);
