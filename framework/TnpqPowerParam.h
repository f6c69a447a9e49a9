#pragma once
#include "nDecimal.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class TnpqPowerParam;

// Kind of value a parameter holds. The value is kept typed (QVariant) and shown as the window shows it.
//   String     QString                    text as is
//   Integer    qlonglong                  "12", "-3"
//   Decimal    nDecimal                   "1234,56" (shown without grouping; typed "1.234,56" is accepted)
//   Date       QDate                      "dd/mm/yyyy"
//   MonthYear  QDate (first of the month) "mm/yyyy"
//   DateTime   QDateTime                  "dd/mm/yyyy hh:mm:ss"
//   Boolean    bool                       "1" / "0"
//   List       QString                    list/range of codes "1;3;5..9" (the syntax of FilterInterval)
enum class nParType { String, Integer, Decimal, Date, MonthYear, DateTime, Boolean, List };

// Control the window builds for a parameter.
enum class nCtrlType {
    Edit,        // one-line text
    Combo,       // one value out of CtrlNameValues
    CheckList,   // several values out of CtrlNameValues; Value = ticked values joined by ";"
    Date,
    MonthYear,
    Memo,        // multi-line text
    Consult,     // text with a lookup button opening the consultation `Consult`
    CheckBox,    // yes/no
    Radio,       // one value out of CtrlNameValues, as radio buttons
    File,        // file name with a browse button
    Html,        // display-only rich text
    None         // not shown (internal or output parameter)
};

QString nParTypeName(nParType t);          // "String", "Integer", ...
bool nParseParType(const QString& name, nParType* out);
QString nCtrlTypeName(nCtrlType t);        // "Edit", "Combo", ...
bool nParseCtrlType(const QString& name, nCtrlType* out);

// One parameter of a process (or one extra field of a task). Setters return the item so that
// definitions read as one statement:
//   set.AddParam("pDataInicial", nParType::Date, "Data Inicial").setHint("Informe a data inicial").setRequerid(true);
// Value changes made through the set's items call the set's change callback (npqPowerParamParamChange).
class TnpqParamItem {
public:
    explicit TnpqParamItem(const QString& alias = {}, nParType type = nParType::String);
    TnpqParamItem(const TnpqParamItem& o);              // copies everything but the owning set
    TnpqParamItem& operator=(const TnpqParamItem& o);   // same; does not fire the change callback

    // --- definition ---
    const QString& Alias() const { return m_alias; }
    // Whether the alias is `a`, without regard to case (hooks compare items this way).
    bool IsAlias(const QString& a) const { return m_alias.compare(a, Qt::CaseInsensitive) == 0; }
    TnpqParamItem& setAlias(const QString& a) { m_alias = a; return *this; }
    nParType ParType() const { return m_parType; }
    TnpqParamItem& setParType(nParType t);               // converts the current value, null when it does not fit
    const QString& Caption() const { return m_caption; }
    TnpqParamItem& setCaption(const QString& c) { m_caption = c; return *this; }
    // Caption, or the alias when the caption is empty (for messages).
    QString DisplayName() const { return m_caption.trimmed().isEmpty() ? m_alias : m_caption; }
    const QString& Hint() const { return m_hint; }
    TnpqParamItem& setHint(const QString& h) { m_hint = h; return *this; }
    int Position() const { return m_position; }
    TnpqParamItem& setPosition(int p) { m_position = p; return *this; }
    nCtrlType CtrlType() const { return m_ctrlType; }
    TnpqParamItem& setCtrlType(nCtrlType t) { m_ctrlType = t; return *this; }

    // "Name=Value" entries of combos, check lists and radios, in order.
    QStringList CtrlNameValues() const;
    // Accepts a QStringList of "Name=Value" or one text "A=1;B=2" (split at ";"); each entry splits at its
    // last "=" (an entry without "=" is both name and value).
    TnpqParamItem& setCtrlNameValues(const QStringList& entries);
    TnpqParamItem& setCtrlNameValues(const QString& text);
    TnpqParamItem& addNameValue(const QString& name, const QString& value);
    TnpqParamItem& clearNameValues();
    const QList<QPair<QString, QString>>& NameValuePairs() const { return m_nameValues; }
    QStringList Names() const;
    QStringList Values() const;
    QString NameOf(const QString& value) const;    // empty when the value is not listed
    QString ValueOf(const QString& name) const;    // case-insensitive; empty when not listed

    bool Visible() const { return m_visible; }
    TnpqParamItem& setVisible(bool on) { m_visible = on; return *this; }
    bool Requerid() const { return m_requerid; }
    TnpqParamItem& setRequerid(bool on) { m_requerid = on; return *this; }
    bool Enabled() const { return m_enabled; }
    TnpqParamItem& setEnabled(bool on) { m_enabled = on; return *this; }
    // Consultation class opened by the lookup button, the column(s) it returns (";"-separated) and
    // whether several rows may be chosen (the value then is a list).
    const QString& Consult() const { return m_consult; }
    TnpqParamItem& setConsult(const QString& c) { m_consult = c; return *this; }
    const QString& ConsultFields() const { return m_consultFields; }
    TnpqParamItem& setConsultFields(const QString& f) { m_consultFields = f; return *this; }
    bool ConsultMultSelect() const { return m_consultMultSelect; }
    TnpqParamItem& setConsultMultSelect(bool on) { m_consultMultSelect = on; return *this; }
    // Data dictionary entry the window takes caption, size and lookups from ("DICDATA", "CODIGOEMPRESA").
    const QString& Dicionario() const { return m_dicionario; }
    TnpqParamItem& setDicionario(const QString& d) { m_dicionario = d; return *this; }

    // --- value ---
    const QVariant& Value() const { return m_value; }
    bool IsNull() const;                        // no value, or blank text / empty check list
    // Typed value: QString parses as text typed in a window (SetAsString); a null QVariant clears;
    // other types convert to the item's type. Refused values raise EnParam(alias, message).
    TnpqParamItem& SetValue(const QVariant& v);
    TnpqParamItem& Clear() { return SetValue(QVariant()); }

    // The value as the window shows it (see nParType); empty when null.
    QString GetAsString() const;
    // Integer value; 0 when null. Texts and decimals that are not whole numbers raise EnParam.
    long long GetAsInteger() const;
    // Date value (Date, MonthYear, DateTime); null QDate when null. Other types parse their text as a date.
    QDate GetAsDate() const;
    QDateTime GetAsDateTime() const;
    nDecimal GetAsDecimal() const;              // 0 when null
    bool GetAsBoolean() const;                  // "1", "S", "Sim", "True" ... ; false when null

    // SetValue(QString) reads the text like SetAsString but does not check it against CtrlNameValues, so
    // programs may store values the lists do not show (initial values such as "0").
    //
    // Text as typed in a window: dates "dd/mm/yyyy" (also d/m/yy and yyyy-mm-dd), months "mm/yyyy"
    // (a full date is taken as its month), decimals with a comma ("1.234,56"; "1234.56" also reads),
    // integers, yes/no ("1"/"0", "S"/"N", "Sim"/"Não", "True"/"False"), check lists as the ticked values
    // joined by ";" (a ticked entry may also be given by its name), combos and radios by value or name,
    // lists in the interval syntax. Blank text (or a date mask without digits, "  /  /    ") clears the
    // value. Combos, radios and check lists with entries refuse texts that are neither a value nor a
    // name of an entry. Bad text raises EnParam(alias, message).
    TnpqParamItem& SetAsString(const QString& text);
    TnpqParamItem& SetAsInteger(long long v);
    TnpqParamItem& SetAsDate(const QDate& d);
    TnpqParamItem& SetAsDateTime(const QDateTime& d);
    TnpqParamItem& SetAsDecimal(const nDecimal& d);
    TnpqParamItem& SetAsBoolean(bool b);

    // Check lists: ticked values (in the order of CtrlNameValues), unticked values, and helpers.
    QStringList GetChecked() const;
    QStringList GetUnchecked() const;
    QString GetUncheckedAsString() const { return GetUnchecked().join(QLatin1Char(';')); }
    bool IsChecked(const QString& value) const { return GetChecked().contains(value); }
    TnpqParamItem& SetChecked(const QString& value, bool on);
    TnpqParamItem& CheckAll(bool on);

    // Whether every attribute and the value are equal (the owning set is not compared).
    bool sameAs(const TnpqParamItem& o) const;

    TnpqPowerParam* owner() const { return m_owner; }

private:
    friend class TnpqPowerParam;
    void assignValue(QVariant v);   // stores and notifies when it changed
    QVariant convert(const QVariant& v) const;
    QVariant parseText(const QString& text) const;
    QVariant parseTextImpl(const QString& text, bool strict) const;

    TnpqPowerParam* m_owner = nullptr;
    QString m_alias;
    nParType m_parType = nParType::String;
    QString m_caption;
    QString m_hint;
    int m_position = 0;
    nCtrlType m_ctrlType = nCtrlType::Edit;
    QList<QPair<QString, QString>> m_nameValues;
    QVariant m_value;
    bool m_visible = true;
    bool m_requerid = false;
    bool m_enabled = true;
    QString m_consult;
    QString m_consultFields;
    bool m_consultMultSelect = false;
    QString m_dicionario;
    bool m_inChange = false;
};

// A process's parameter set (also the selection's and a task's extra fields). Items keep their address
// for the life of the set (until deleted). Aliases are matched without regard to case.
//
// Object text (ObjectText / SetObjectText), line based, UTF-8, two-space indentation optional:
//   object npqPowerParam
//     Caption = "Gerar Movimento de Tarefas"
//     item pPeriodo
//       ParType = String
//       CtrlType = CheckList
//       Caption = "Período"
//       Hint = "Informe o período da tarefa"
//       Position = 1
//       NameValue = "Indefinido" "0"
//       NameValue = "Semanal" "1"
//       Value = "1;4"
//       Visible = True
//       Requerid = True
//       Enabled = True
//       Consult = ""
//       ConsultFields = ""
//       ConsultMultSelect = False
//       Dicionario = ""
//     end
//   end
// Texts are in double quotes with the escapes \" \\ \n \r \t and \uXXXX for other control characters.
// Value is null (no value) or the canonical text of the type: dates "yyyy-mm-dd", date-times
// "yyyy-mm-ddThh:mm:ss.zzz", decimals "1234.5", integers, booleans "1"/"0". An item's alias after
// `item` is a bare identifier or a quoted text. Lines starting with "#" and blank lines are ignored.
// Reading is strict: unknown words, bad values or a missing "end" raise EnError naming the line; the
// set is left unchanged then.
class TnpqPowerParam {
public:
    using ChangeCallback = std::function<void(TnpqParamItem& item)>;

    explicit TnpqPowerParam(const QString& name = QStringLiteral("npqPowerParam"));
    TnpqPowerParam(const TnpqPowerParam& o);              // deep copy; the change callback is not copied
    TnpqPowerParam& operator=(const TnpqPowerParam& o);   // same as Assign
    ~TnpqPowerParam();

    const QString& Name() const { return m_name; }
    void setName(const QString& n) { m_name = n; }
    const QString& Caption() const { return m_caption; }
    void setCaption(const QString& c) { m_caption = c; }

    // Item by alias; EnError when there is none. FindParam answers null instead.
    TnpqParamItem& Param(const QString& alias);
    const TnpqParamItem& Param(const QString& alias) const;
    TnpqParamItem* FindParam(const QString& alias);
    const TnpqParamItem* FindParam(const QString& alias) const;
    bool HasParam(const QString& alias) const { return FindParam(alias) != nullptr; }
    int IndexOf(const QString& alias) const;   // -1 when absent

    // Value as text (GetAsString) / set from text as typed (SetAsString).
    QString GetValues(const QString& alias) const;
    void SetValues(const QString& alias, const QString& text);

    TnpqParamItem& GetParams(int index);       // insertion order; EnError out of range
    const TnpqParamItem& GetParams(int index) const;
    int GetCount() const { return int(m_items.size()); }
    // Items ordered by Position (stable for equal positions): the order the window shows them.
    std::vector<TnpqParamItem*> ByPosition() const;

    void EdEnabledField(const QString& alias, bool on) { Param(alias).setEnabled(on); }
    void EdEnabledField(TnpqParamItem& item, bool on) { item.setEnabled(on); }
    void EdRequiredField(const QString& alias, bool on) { Param(alias).setRequerid(on); }
    void EdRequiredField(TnpqParamItem& item, bool on) { item.setRequerid(on); }

    // Appends an item; EnError when the alias is blank or already present. Position defaults to the
    // item's number (1-based) when not set.
    TnpqParamItem& AddParam(const QString& alias, nParType type = nParType::String, const QString& caption = {});
    TnpqParamItem& AddParam(const TnpqParamItem& item);
    void DeleteParams();                        // all items
    void DeleteParam(int index);
    void DeleteParam(const QString& alias);     // nothing when absent

    // Copies items (definitions and values) of `o`, replacing this set's. No change callbacks fire.
    void Assign(const TnpqPowerParam& o);
    // Copies values of same-named items of `o` (through SetValue: callbacks fire on changes).
    void AssignValues(const TnpqPowerParam& o);
    bool sameAs(const TnpqPowerParam& o) const;   // every item equal in order, name and caption

    // First item that is required, enabled and has no value (by position), or null.
    const TnpqParamItem* FirstMissingRequired() const;
    // Raises EnParam(alias, "...") naming the first missing required item by its caption.
    void CheckRequired() const;

    // Called after an item's value changed (not while loading object text or assigning).
    void setOnChange(ChangeCallback cb) { m_onChange = std::move(cb); }

    QString ObjectText() const;
    void SetObjectText(const QString& text);    // EnError on bad text; blank text gives an empty set
    static TnpqPowerParam FromObjectText(const QString& text);
    // The values alone, by position, each followed by "|" ("5|abc|"): how a task movement keeps the
    // values of its task's extra fields.
    QString ValuesText() const;
    // Takes values by position from such a text; the object text of a set with the same aliases is read
    // too. Blank text leaves the values; a value an item refuses leaves it empty.
    void SetValuesText(const QString& text);

private:
    friend class TnpqParamItem;
    void notifyChange(TnpqParamItem& item);
    QString m_name;
    QString m_caption;
    std::vector<std::unique_ptr<TnpqParamItem>> m_items;
    ChangeCallback m_onChange;
    int m_silent = 0;
};

// Headless part of the parameter-configuration dialog: an editable list of item definitions loaded
// from a set and saved back into one (the task's extra fields). The window edits the rows.
class TnpqFormCfgParam {
public:
    void LoadFromParam(const TnpqPowerParam& set);
    // Checks the rows (aliases not blank, unique, valid identifiers) and appends them to `set` in row
    // order, each with Position = its place in `set`. EnParam(alias, ...) on a bad row; `set` unchanged then.
    void SaveToParam(TnpqPowerParam& set) const;

    int Count() const { return int(m_rows.size()); }
    TnpqParamItem& Item(int row);
    const TnpqParamItem& Item(int row) const;
    TnpqParamItem& AddItem(const QString& alias, nParType type = nParType::String);
    void DeleteItem(int row);
    void MoveItem(int from, int to);
    void Clear() { m_rows.clear(); }
    // Raises EnParam on the first bad row (see SaveToParam).
    void Validate() const;

private:
    std::vector<TnpqParamItem> m_rows;
};
