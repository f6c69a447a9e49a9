/*
 * Runs the data side of registrations and consultations: it builds the select from the declared
 * schema, opens the dataset with the current selection, checks a record before it is saved and
 * keeps master, detail and consultation modules in step. Control arrives mostly through the
 * dataset's events, which installEvents wires to the nClientDataSet... hooks; posting goes through
 * automatic codes, the standard checks and then the module's own validation. Details are owned by
 * their master, take its connection and open after it. A shared list of live modules lets a saved
 * or deleted record be copied into the open consultation named by CadCons, with m_sincronizando
 * set so that the copy does not run the post and delete hooks again.
 */
#include "TnDMClientDataSet.h"
#include "Wqconsts.h"
#include "nDMConexao.h"
#include "nDicionario.h"
#include "nExceptions.h"
#include "nIForm.h"
#include "nRegistry.h"
#include "nSQL.h"
#include "nSelecaoParams.h"

#include <QMap>
#include <algorithm>

namespace {
// Modules enter this list in the constructor and leave it in the destructor, so a pointer found
// here is to a module that still exists. The static sits inside a function so that it is built on
// first use, whatever the order of static initialisation.
std::vector<TnDMClientDataSet*>& liveModules()
{
    static std::vector<TnDMClientDataSet*> v;
    return v;
}

// Commas count as semicolons and names are upper-cased, so "codigo,nome;uf" gives CODIGO, NOME and
// UF. Callers compare the results with upper-cased names.
QStringList splitNames(const QString& s)
{
    QStringList out;
    for (const QString& p : StrToStrArray(QString(s).replace(',', ';'), QStringLiteral(";")))
        out << p.toUpper();
    return out;
}

// Text made only of blanks counts as empty, while a number 0 does not; the required check depends
// on this difference.
bool emptyValue(const TnField& f)
{
    const QVariant v = f.value();
    if (!v.isValid() || v.isNull())
        return true;
    return f.isText() && v.toString().trimmed().isEmpty();
}

// Column types without a case of their own are treated as text when a key value is written into
// SQL.
nTipoCampo tipoCampo(const TnField& f)
{
    switch (f.DataType()) {
    case nColType::SmallInt:
    case nColType::Integer:
    case nColType::BigInt:
        return nTipoCampo::Inteiro;
    case nColType::Numeric:
        return nTipoCampo::Decimal;
    case nColType::Date:
        return nTipoCampo::Data;
    case nColType::Timestamp:
        return nTipoCampo::DataHora;
    default:
        return nTipoCampo::Texto;
    }
}

// Formats a limit for an error message in the way users read values: 5 March 2024 becomes
// "05/03/2024", or "03/2024" on a month/year field. Decimals use the field's own scale.
QString valueText(const TnField& f, const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (v.userType() == qMetaTypeId<nDecimal>())
        return v.value<nDecimal>().toBrazilian(f.Scale(), false);
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(f.Definicao.TipoData == nTipoData::MesAno ? QStringLiteral("MM/yyyy")
                                                                            : QStringLiteral("dd/MM/yyyy"));
    return v.toString();
}

// Scoped flag.
struct FlagGuard {
    bool& flag;
    // The earlier value is restored, not false, so a guard nested inside another leaves the flag
    // on until the outer one ends.
    bool prev;
    explicit FlagGuard(bool& f) : flag(f), prev(f) { flag = true; }
    ~FlagGuard() { flag = prev; }
};

// Maps an upper-cased consultation class name to its table for the life of the process, because
// finding it out means creating a module.
QMap<QString, QString>& linkTableCache()
{
    static QMap<QString, QString> m;
    return m;
}
} // namespace

// ---------------------------------------------------------------- nSender

QString nSender::name() const
{
    return m_field ? m_field->FieldName() : QString();
}

bool nSender::is(const QString& fieldName) const
{
    return m_field && m_field->FieldName().compare(fieldName.trimmed(), Qt::CaseInsensitive) == 0;
}

// A sender without a field stands for the whole record and matches any list, so one condition in a
// hook covers both the full pass and a change to one of the named fields.
bool nSender::isDataSetOr(const QString& fieldNames) const
{
    if (!m_field)
        return true;
    for (const QString& n : splitNames(fieldNames))
        if (is(n))
            return true;
    return false;
}

// ---------------------------------------------------------------- construction

TnDMClientDataSet::TnDMClientDataSet(QObject* parent) : TnDataModule(parent), m_cds(std::make_unique<TnClientDataSet>())
{
    // Sincronizar and the two Sincro methods that write rows switch this off while they work and
    // put the earlier value back.
    m_cds->ApplyOnPost = true;
    installEvents();
    liveModules().push_back(this);
}

TnDMClientDataSet::~TnDMClientDataSet()
{
    auto& v = liveModules();
    // The module leaves the list before anything is torn down, so a search of the live modules can
    // no longer reach it.
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    // Details go first: their datasets point at ours.
    for (auto& d : m_detalhes)
        m_cds->RemoveInfoDetalhe(&d->cds());
    // Destroying the details here, while m_cds still exists, matters: each one was linked to that
    // dataset and has just been detached from it.
    m_detalhes.clear();
}

// Returns a copy, so a caller can walk it while modules are being created and added to the live
// list.
std::vector<TnDMClientDataSet*> TnDMClientDataSet::instancias()
{
    return liveModules();
}

// Connects the dataset's events to the hooks of this module. The handlers capture this, which
// holds because the module owns the dataset.
void TnDMClientDataSet::installEvents()
{
    TnClientDataSet& c = *m_cds;
    c.BeforeOpen = [this](TnClientDataSet&) { nClientDataSetBeforeOpen(); };
    c.AfterOpen = [this](TnClientDataSet&) { nClientDataSetAfterOpen(); };
    c.AfterClose = [this](TnClientDataSet&) { nClientDataSetAfterClose(); };
    c.AfterRefresh = [this](TnClientDataSet&) { nClientDataSetAfterRefresh(); };
    c.BeforeInsert = [this](TnClientDataSet&) {
        // The master is made ready before the module's own hook; if it has no record, the
        // exception stops the insert here.
        prepararMestre();
        nClientDataSetBeforeInsert();
    };
    c.OnNewRecord = [this](TnClientDataSet&) { nClientDataSetNewRecord(); };
    c.AfterInsert = [this](TnClientDataSet&) { nClientDataSetAfterInsert(); };
    c.BeforeEdit = [this](TnClientDataSet&) { nClientDataSetBeforeEdit(); };
    c.AfterEdit = [this](TnClientDataSet&) { nClientDataSetAfterEdit(); };
    c.BeforePost = [this](TnClientDataSet&) {
        // While rows are being synchronised the post hooks stay silent: no automatic code, no
        // checks and no further propagation for a row that is only a copy.
        if (!m_sincronizando)
            nClientDataSetBeforePost();
    };
    c.AfterPost = [this](TnClientDataSet&) {
        if (!m_sincronizando)
            nClientDataSetAfterPost();
    };
    c.BeforeCancel = [this](TnClientDataSet&) { nClientDataSetBeforeCancel(); };
    c.AfterCancel = [this](TnClientDataSet&) { nClientDataSetAfterCancel(); };
    c.BeforeDelete = [this](TnClientDataSet& ds) {
        if (m_sincronizando)
            return;
        // The key must be read now, since the row is gone by the time AfterDelete passes it to the
        // consultations. Without key fields the list stays empty, and SincroExcluir then does
        // nothing.
        m_chaveExcluida = ds.keyFields().isEmpty() ? QVariantList() : ds.values(ds.keyFields());
        nClientDataSetBeforeDelete();
    };
    c.AfterDelete = [this](TnClientDataSet&) {
        if (!m_sincronizando)
            nClientDataSetAfterDelete();
    };
    c.AfterScroll = [this](TnClientDataSet&) { nClientDataSetAfterScroll(); };
    // Leaving a master record saves what its details were editing (a refusal keeps the master there).
    c.BeforeScroll = [this](TnClientDataSet&) { GravarDetalhes(); };
}

// ---------------------------------------------------------------- fields

TnField& TnDMClientDataSet::campo(const QString& name)
{
    // A field that already exists is returned as it is; only a missing one is built from the
    // schema. This makes repeated calls harmless and keeps changes made to the field earlier.
    if (TnField* f = m_cds->FindField(name))
        return *f;
    const QString table = m_cds->UpdateTableName();
    const nTable* decl = nSchema::instance().table(table);
    const nColumn* col = decl ? decl->column(name) : nullptr;
    // An undeclared column is refused here, with the class name in the message, so a mistyped name
    // shows up at the declaration rather than in a later query.
    if (!col)
        throw EnError(QStringLiteral("A coluna %1 não está declarada na tabela %2 (%3)").arg(name.toUpper(), table, ClassName()));
    TnField& f = m_cds->AddField(col->name, col->type, col->size, col->scale);
    f.Required = col->notNull;
    // A quoted SQL literal loses its outer quotes: 'A' becomes A. A default such as 0 has no
    // quotes and is kept unchanged.
    QString def = col->defaultSql.trimmed();
    if (def.size() >= 2 && def.startsWith('\'') && def.endsWith('\''))
        def = def.mid(1, def.size() - 2);
    f.DefaultExpression = def;
    return f;
}

// Takes the type from the caller instead of the schema, so it also serves columns the table does
// not declare. If the field already exists, the given type, size and scale are ignored.
TnField& TnDMClientDataSet::campo(const QString& name, nColType type, int size, int scale)
{
    if (TnField* f = m_cds->FindField(name))
        return *f;
    return m_cds->AddField(name, type, size, scale);
}

TnField& TnDMClientDataSet::campo(const QString& name, const nCampoDef& def)
{
    TnField& f = campo(name);
    definir(f, def);
    return f;
}

// Lays a definition over a field, changing only what the definition actually sets. Empty text, 0
// and the default enum values mean "not given", so they cannot be used to clear an earlier
// setting. The members that are tested and then dereferenced can carry false as a real value:
// Required set to false does remove the obligation.
void TnDMClientDataSet::definir(TnField& f, const nCampoDef& def)
{
    auto texto = [](QString& alvo, const QString& valor) {
        if (!valor.isEmpty())
            alvo = valor;
    };
    auto numero = [](int& alvo, int valor) {
        if (valor != 0)
            alvo = valor;
    };
    nDefinicao& d = f.Definicao;
    texto(f.DisplayLabel, def.DisplayLabel);
    texto(d.Hint, def.Hint);
    texto(d.Dicionario, def.Dicionario);
    if (def.TipoControle != ntcPadrao)
        d.TipoControle = def.TipoControle;
    if (!def.NomesValores.isEmpty())
        d.NomesValores = def.NomesValores;
    texto(d.Alinhamento, def.Alinhamento);
    numero(d.DropDownCount, def.DropDownCount);
    numero(d.Tamanho, def.Tamanho);
    numero(d.Inteiros, def.Inteiros);
    numero(d.Decimais, def.Decimais);
    texto(f.DisplayFormat, def.DisplayFormat);
    texto(f.EditFormat, def.EditFormat);
    if (def.TipoDado != ntdNormal)
        f.TipoDado = def.TipoDado;
    if (def.TipoData != nTipoData::Data)
        d.TipoData = def.TipoData;
    if (def.ValidChars)
        f.ValidChars = *def.ValidChars;
    if (def.UpperCase)
        f.UpperCase = *def.UpperCase;
    if (def.MinValue.isValid())
        f.MinValue = def.MinValue;
    if (def.MaxValue.isValid())
        f.MaxValue = def.MaxValue;
    texto(f.ConstraintErrorMessage, def.ConstraintErrorMessage);
    if (def.Required)
        f.Required = *def.Required;
    if (def.DefaultExpression)
        f.DefaultExpression = *def.DefaultExpression;
    if (def.AutoIncrementar)
        d.AutoIncrementar = true;
    if (def.Visible)
        f.Visible = *def.Visible;
    if (def.ReadOnly)
        f.ReadOnly = *def.ReadOnly;
    if (def.Enabled)
        f.Enabled = *def.Enabled;
    if (def.InUpdate)
        f.InUpdate = *def.InUpdate;
    texto(d.LinkKeyFields, def.LinkKeyFields);
    texto(d.LinkLookupKeyFields, def.LinkLookupKeyFields);
    texto(d.Consulta, def.Consulta);
    texto(d.LinkTabela, def.LinkTabela);
    texto(d.LinkDescricao, def.LinkDescricao);
    if (def.OnSetText)
        f.OnSetText = def.OnSetText;
    // One handler serves both wishes. The definition's own OnChange runs first, so the
    // configuration check that follows sees whatever values it has just changed. With neither
    // given, an existing OnChange stays in place.
    if (def.OnChange || def.ChecarAoMudar) {
        f.OnChange = [this, onChange = def.OnChange, checar = def.ChecarAoMudar](TnField& campo) {
            if (onChange)
                onChange(campo);
            if (checar)
                ChecarConfigurarCampo(nSender(campo));
        };
    }
}

// An empty column list means every declared column; completarComando expands it when it builds the
// select.
void TnDMClientDataSet::setTabela(const QString& tabela, const QStringList& colunas)
{
    m_cds->setUpdateTableName(tabela);
    m_colunas = colunas;
}

// Gives the declared key as one text, such as "EMPRESA;CODIGO", or an empty text when the table is
// not in the schema.
QString TnDMClientDataSet::ChavePrimaria() const
{
    const nTable* decl = nSchema::instance().table(m_cds->UpdateTableName());
    return decl ? decl->primaryKey.join(';') : QString();
}

// Writes the select when the module gave only a table. CLIENTES with CODIGO and NOME, keyed by
// CODIGO, becomes "Select t_t.CODIGO,t_t.NOME from CLIENTES t_t ORDER BY t_t.CODIGO". A command
// already present is left alone, which is why both DataModuleCreate and Open can call this.
void TnDMClientDataSet::completarComando()
{
    if (!m_cds->CommandText.trimmed().isEmpty() || m_cds->UpdateTableName().isEmpty())
        return;
    const QString tabela = m_cds->UpdateTableName();
    const nTable* decl = nSchema::instance().table(tabela);
    if (!decl)
        throw EnError(QStringLiteral("A tabela %1 não está declarada (%2)").arg(tabela, ClassName()));
    QStringList colunas = m_colunas;
    if (colunas.isEmpty())
        for (const nColumn& c : decl->columns)
            colunas << c.name;
    QStringList lista, ordem;
    for (const QString& c : colunas) {
        // Each listed column must be declared, so a wrong name fails here and not inside the
        // database.
        if (!decl->column(c))
            throw EnError(QStringLiteral("A coluna %1 não está declarada na tabela %2 (%3)").arg(c.toUpper(), tabela, ClassName()));
        lista << QStringLiteral("t_t.") + c.toUpper();
    }
    for (const QString& k : StrToStrArray(ChavePrimaria(), QStringLiteral(";")))
        ordem << QStringLiteral("t_t.") + k.trimmed().toUpper();
    QString sql = QStringLiteral("Select %1 from %2 t_t").arg(lista.join(','), tabela);
    if (!ordem.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + ordem.join(',');
    m_cds->CommandText = sql;
    // The key becomes the screen order only for a generated select with no order of its own; a
    // hand-written command never gets here.
    if (DefAdic.Ordem.trimmed().isEmpty())
        DefAdic.Ordem = ChavePrimaria();
}

// ---------------------------------------------------------------- open

void TnDMClientDataSet::DataModuleCreate()
{
    TnDataModule::DataModuleCreate();
    completarComando();
    if (DefAdic.Pacote.isEmpty())
        DefAdic.Pacote = nClassPackage(ClassName());
}

void TnDMClientDataSet::DataModuleDestroy()
{
    TnDataModule::DataModuleDestroy();
}

// Turns the current selection into a condition for the query. Values travel as named parameters in
// params; only the column name, after CheckIdentifier, and the operator enter the text. No
// selection text, or no selection in force, gives an empty condition, which means no restriction.
QString TnDMClientDataSet::condicaoSelecao(QVariantMap& params) const
{
    const QString sel = PegarVerificaSelecao();
    const nSelecaoParams* s = nSelecaoAtual();
    if (sel.trimmed().isEmpty() || !s)
        return {};
    const QString alias = m_cds->tableAlias();
    const nTable* decl = nSchema::instance().table(m_cds->UpdateTableName());
    QStringList conds;
    for (const QString& p : StrToStrArray(sel, QStringLiteral(";"))) {
        QString col, op;
        if (!nColunaSelecao(p, &col, &op))
            continue;
        CheckIdentifier(col);
        // A selection field left blank sets no limit, so a period with only its start filled in is
        // open at the end.
        const QVariant v = s->valorParametro(p);
        if (!v.isValid() || v.isNull() || v.toString().trimmed().isEmpty())
            continue;
        const nColumn* c = decl ? decl->column(col) : nullptr;
        // The suffix keeps the two ends of a period apart: limits on DATA with >= and <= use
        // pSel_DATA_I and pSel_DATA_F. With one shared name the second value would replace the
        // first in params.
        const QString lado = op == QLatin1String(">=") ? QStringLiteral("I") : op == QLatin1String("<=") ? QStringLiteral("F") : QStringLiteral("E");
        const QString pname = QStringLiteral("pSel_%1_%2").arg(col, lado);
        const QString ref = alias.isEmpty() ? col : alias + '.' + col;
        QVariant bound = v;
        if (c && (c->type == nColType::Date || c->type == nColType::Timestamp)) {
            const QDate d = nToDate(v);
            if (!d.isValid())
                throw EnError(QStringLiteral("Valor inválido na seleção %1: %2").arg(p, v.toString()));
            if (c->type == nColType::Timestamp) {
                // Timestamps: the whole last day is inside the selection.
                if (op == QLatin1String("<=")) {
                    // An end date of 31/01 becomes "< 01/02 00:00", so a row stamped 31/01 at
                    // 18:30 is still included. Comparing with <= against midnight would lose it.
                    conds << QStringLiteral("%1 < :%2").arg(ref, pname);
                    params.insert(pname, QDateTime(d.addDays(1), QTime(0, 0)));
                } else {
                    conds << QStringLiteral("%1 >= :%2").arg(ref, pname);
                    params.insert(pname, QDateTime(d, QTime(0, 0)));
                }
                continue;
            }
            // A plain date column is bound as a date, without a time part.
            bound = d;
        }
        conds << QStringLiteral("%1 %2 :%3").arg(ref, op, pname);
        params.insert(pname, bound);
    }
    return conds.join(QStringLiteral(" and "));
}

// Opening has a fixed order: command, connection, key fields, field factory, index, then the read.
// The connection must reach the details before the read, because AfterOpen opens them. A module
// that is already open is left untouched; Refresh is the way to read again.
void TnDMClientDataSet::Open()
{
    if (m_cds->Active())
        return;
    completarComando();
    m_cds->setConexao(&conexao());
    for (auto& d : m_detalhes)
        d->setConexao(&conexao());
    m_cds->setKeyFields(ChavePrimaria());
    if (!m_cds->fieldFactory) {
        // Result columns the table declares get their field through campo, with the schema's size,
        // default and obligation. For others nullptr is returned. A factory set earlier by the
        // module is kept.
        m_cds->fieldFactory = [this](TnClientDataSet& ds, const QString& column) -> TnField* {
            const nTable* decl = nSchema::instance().table(ds.UpdateTableName());
            return decl && decl->column(column) ? &campo(column) : nullptr;
        };
    }
    // Read in pages, the first page comes in the registration's order at once.
    if (m_cds->PacketRecords > 0 && m_cds->IndexFieldNames().isEmpty() && m_cds->IndexName().isEmpty()) {
        // The order is set before reading only if every column in it already has a field; one
        // missing name leaves it to AfterOpen, which tries again once the fields are there.
        bool temCampos = !DefAdic.Ordem.trimmed().isEmpty();
        for (const QString& c : StrToStrArray(QString(DefAdic.Ordem).replace(',', ';')))
            temCampos = temCampos && m_cds->FindField(c);
        if (temCampos)
            m_cds->setIndexFieldNames(DefAdic.Ordem);
    }
    QVariantMap params;
    const QString cond = condicaoAbertura(params);
    m_cds->Open(cond, params);
}

// Joins the user's selection with the filter of the detail link, which counts only when there is a
// master. The brackets matter: with "A or B" and "C", the result "(A or B) and (C)" keeps the or
// from escaping the filter.
QString TnDMClientDataSet::condicaoAbertura(QVariantMap& params) const
{
    QString cond = AplicarSelecao ? condicaoSelecao(params) : QString();
    if (m_mestre && !m_info.Filtro.trimmed().isEmpty())
        cond = cond.isEmpty() ? m_info.Filtro : QStringLiteral("(%1) and (%2)").arg(cond, m_info.Filtro);
    return cond;
}

void TnDMClientDataSet::Close()
{
    m_cds->Close();
}

void TnDMClientDataSet::Refresh()
{
    if (!m_cds->Active())
        return;
    // The period may have changed since Open: read with the selection in force now.
    QVariantMap params;
    const QString cond = condicaoAbertura(params);
    m_cds->Refresh(cond, params);
    // The details read their rows again too (the master's key may be the same).
    for (auto& d : m_detalhes)
        if (d->Active() && d->cds().State() == nDataSetState::Browse)
            d->Refresh();
}

void TnDMClientDataSet::aplicarDicionario()
{
    const bool consulta = PegarTipoObjeto() == nTipoObjeto::Consulta;
    for (const auto& f : m_cds->Fields()) {
        // A consultation's column named after a dictionary entry (CODIGOEMPRESA) is shown as the entry
        // says (its caption, the looked-up name), when the columns its look-up needs are selected too.
        if (consulta && f->Definicao.Dicionario.isEmpty() && f->Definicao.LinkKeyFields.isEmpty()) {
            // An entry that names no look-up keys is adopted on the column name alone, since
            // temChaves then stays true. A field with its own dictionary name or link is not
            // touched by this rule.
            if (const nEntradaDicionario* e = nDicionario::instance().find(f->FieldName())) {
                bool temChaves = true;
                for (const QString& k : e->ChavesLookup.split(QLatin1Char(';'), Qt::SkipEmptyParts))
                    temChaves = temChaves && m_cds->FindField(k.trimmed());
                if (temChaves)
                    f->Definicao.Dicionario = f->FieldName();
            }
        }
        nDicionario::instance().aplicar(*f);
    }
}

// Key fields can be typed only during an insert, or at any time when PodeAlterarChave is on; link
// columns stay locked in both cases. This method decides ReadOnly for key fields, so a value set
// elsewhere on one of them is overwritten at the next call. It has to run after every change of
// state, which is why the insert, edit, post, cancel and scroll hooks all call it.
void TnDMClientDataSet::atualizarChavesSomenteLeitura()
{
    const bool travarChave = m_cds->State() != nDataSetState::Insert && !PodeAlterarChave;
    for (const QString& k : m_cds->keyFields()) {
        TnField* f = m_cds->FindField(k);
        // A detail's link columns come from the master: never typed.
        const bool travar = travarChave || m_camposLigacao.contains(k.toUpper());
        // Listeners are told only when the lock really changes, which avoids redrawing controls on
        // every scroll.
        if (f && f->ReadOnly != travar) {
            f->ReadOnly = travar;
            EdDefinicaoAlterada(*f);
        }
    }
}

// The form is stored first so that definition changes made inside build can already reach it
// through EdDefinicaoAlterada. The key locks are worked out last, in DepoisConfigurar.
void TnDMClientDataSet::Configurar(nIForm* f, const std::function<void()>& build)
{
    setForm(f);
    AntesConfigurar(f);
    if (build)
        build();
    DepoisConfigurar(f);
}

// ---------------------------------------------------------------- TnDataModule

void TnDMClientDataSet::GerarPrincAction(TnActionList& actions, const nModulos& modulos)
{
    // The loop variable is a copy, so switching CriarMenu off for a consultation does not alter
    // DefAdic.Menus. The action itself is still added.
    for (nMenuDef m : DefAdic.Menus) {
        m.CriarMenu = m.CriarMenu && PegarTipoObjeto() != nTipoObjeto::Consulta;
        nAddAcao(actions, modulos, *this, m);
    }
}

void TnDMClientDataSet::AntesConfigurar(nIForm* f)
{
    TnDataModule::AntesConfigurar(f);
}

void TnDMClientDataSet::DepoisConfigurar(nIForm* f)
{
    TnDataModule::DepoisConfigurar(f);
    atualizarChavesSomenteLeitura();
}

// ---------------------------------------------------------------- hooks

void TnDMClientDataSet::ConfigurarCampo(const nSender&) {}

void TnDMClientDataSet::ConfigurarAutoValor(const nSender& sender)
{
    // Codes are filled only in the pass over the whole record, and only while it is being inserted
    // or edited.
    if (!sender.isDataSet())
        return;
    const nDataSetState st = m_cds->State();
    if (st != nDataSetState::Insert && st != nDataSetState::Edit)
        return;
    // Auto-increment codes still empty, or still the proposal made when the record was started (taken
    // again now, so that a code used meanwhile by someone else is not repeated).
    for (const auto& f : m_cds->Fields()) {
        if (!f->Definicao.AutoIncrementar)
            continue;
        // A record started with proposal 15 takes a new code when it is posted: if someone else
        // has saved 15 meanwhile, it gets 16. A code of 20 typed by the user differs from the
        // proposal and is kept. In an edit only empty codes are filled.
        const bool proposed = st == nDataSetState::Insert && m_propostas.contains(f->FieldName()) &&
                              !f->isNull() && f->asLargeInt() == m_propostas.value(f->FieldName());
        if (f->isNull() || proposed) {
            const long long v = proximoCodigo(*f);
            f->setValue(QVariant(qlonglong(v)));
            // The new proposal is remembered because checarChave, which runs later in the same
            // post, compares the code with it.
            m_propostas.insert(f->FieldName(), v);
        }
    }
}

void TnDMClientDataSet::ConfigurarAutoRequerido(const nSender&) {}

// Called last before a post, after the standard checks have passed. A module refuses the record by
// throwing from here.
void TnDMClientDataSet::ValidarDado() {}

// Called with an empty sender for the whole record, after insert, cancel and scroll, and with a
// field's sender when a field declared with ChecarAoMudar changes.
void TnDMClientDataSet::ChecarConfigurarCampo(const nSender& sender)
{
    ConfigurarCampo(sender);
    ConfigurarAutoRequerido(sender);
}

// Changing the field through this method, rather than setting Enabled directly, is what lets the
// controls follow.
void TnDMClientDataSet::EdEnabledField(TnField& field, bool on)
{
    field.Enabled = on;
    EdDefinicaoAlterada(field);
}

void TnDMClientDataSet::EdRequiredField(TnField& field, bool on)
{
    field.Required = on;
    EdDefinicaoAlterada(field);
}

// Tells the dataset's listeners first and then the form, if there is one; a module used without a
// form works the same way.
void TnDMClientDataSet::EdDefinicaoAlterada(TnField& field)
{
    m_cds->notify(nDataEvent::FieldDefinitionChanged, &field);
    if (form())
        form()->DefinicaoAlterada(field.FieldName());
}

// ---------------------------------------------------------------- consultation synchronisation

void TnDMClientDataSet::SincroCopiarDados(TnClientDataSet& origem)
{
    m_cds->copyRecordFrom(origem);
}

// Brings one saved record into this open dataset without writing it to the database. It gives up
// quietly if the dataset is closed or busy with an edit, or if a key column is missing on either
// side, since the row could not then be matched.
void TnDMClientDataSet::SincroInserirOuAlterar(TnClientDataSet& origem)
{
    TnClientDataSet& c = *m_cds;
    if (!c.Active() || c.State() != nDataSetState::Browse)
        return;
    QStringList keys = c.keyFields();
    // A consultation without a key of its own is matched by the key of the record's source.
    if (keys.isEmpty())
        keys = origem.keyFields();
    if (keys.isEmpty())
        return;
    for (const QString& k : keys)
        if (!c.FindField(k) || !origem.FindField(k))
            return;
    const QVariantList vals = origem.values(keys);
    FlagGuard g(m_sincronizando);
    // The bypass lets the copy write into a dataset or fields that are read-only to the user; it
    // ends with this scope.
    TnClientDataSet::nReadOnlyBypass bypass(c);
    const bool log = c.LogChanges, apply = c.ApplyOnPost;
    // Both switches are off so that the row changes in memory only: the registration has already
    // saved it. They must be restored on every way out, or later edits by the user would be left
    // out too.
    c.LogChanges = false;
    c.ApplyOnPost = false;
    try {
        // A row already shown is updated in place, and one not yet shown is appended.
        if (c.Locate(keys.join(';'), vals))
            c.Edit();
        else
            c.Append();
        SincroCopiarDados(origem);
        c.Post();
    } catch (...) {
        // The half-copied record is dropped while the switches are still off, and only then are
        // they restored.
        c.Cancel();
        c.LogChanges = log;
        c.ApplyOnPost = apply;
        throw;
    }
    c.LogChanges = log;
    c.ApplyOnPost = apply;
}

// Removes from this dataset the row deleted elsewhere. The values in chave must follow the order
// of keyFields. A row that is not loaded here, perhaps because the selection leaves it out, is
// simply ignored.
void TnDMClientDataSet::SincroExcluir(const QVariantList& chave)
{
    TnClientDataSet& c = *m_cds;
    if (!c.Active() || c.State() != nDataSetState::Browse || c.keyFields().isEmpty() || chave.isEmpty())
        return;
    if (!c.Locate(c.keyFields().join(';'), chave))
        return;
    FlagGuard g(m_sincronizando);
    TnClientDataSet::nReadOnlyBypass bypass(c);
    const bool log = c.LogChanges, apply = c.ApplyOnPost;
    c.LogChanges = false;
    c.ApplyOnPost = false;
    try {
        c.Delete();
    } catch (...) {
        c.LogChanges = log;
        c.ApplyOnPost = apply;
        throw;
    }
    c.LogChanges = log;
    c.ApplyOnPost = apply;
}

// Runs the caller's own changes under the same conditions as the copy methods: memory only,
// read-only lifted, post and delete hooks silent.
void TnDMClientDataSet::Sincronizar(const std::function<void()>& f)
{
    TnClientDataSet& c = *m_cds;
    FlagGuard g(m_sincronizando);
    TnClientDataSet::nReadOnlyBypass bypass(c);
    const bool log = c.LogChanges, apply = c.ApplyOnPost;
    c.LogChanges = false;
    c.ApplyOnPost = false;
    auto restaurar = [&] {
        // A record that f left open is cancelled, not posted, so f must call Post itself for its
        // changes to stay. This runs on success as well as on failure.
        if (c.State() == nDataSetState::Insert || c.State() == nDataSetState::Edit)
            c.Cancel();
        c.LogChanges = log;
        c.ApplyOnPost = apply;
    };
    try {
        f();
    } catch (...) {
        restaurar();
        throw;
    }
    restaurar();
}

// Sends the saved record to the other open modules whose class is CadCons. A consultation does not
// propagate, and the receiver's AfterPost hook is silent, so a copy cannot set off another round.
void TnDMClientDataSet::propagarSincronizacao()
{
    if (CadCons.isEmpty() || PegarTipoObjeto() == nTipoObjeto::Consulta)
        return;
    for (TnDMClientDataSet* m : liveModules())
        if (m != this && m->ClassName().compare(CadCons, Qt::CaseInsensitive) == 0 && m->Active())
            m->SincroInserirOuAlterar(*m_cds);
}

// ---------------------------------------------------------------- dataset events

void TnDMClientDataSet::nClientDataSetAfterOpen()
{
    // The link is applied after the dictionary, so link columns end up read-only and hidden
    // whatever their entry set.
    aplicarDicionario();
    aplicarLigacao();
    // An index chosen before opening, or set by Open for paged reading, wins over the default
    // order.
    if (!DefAdic.Ordem.trimmed().isEmpty() && m_cds->IndexFieldNames().isEmpty() && m_cds->IndexName().isEmpty()) {
        try {
            m_cds->setIndexFieldNames(DefAdic.Ordem);
        } catch (const EnError&) {
            // an order over columns the select lacks keeps the select's own order
        }
    }
    LimparChaveConfig();
    // Details open only once the master has its rows, because they show the rows of its current
    // record.
    for (auto& d : m_detalhes) {
        if (!d->Active())
            d->Open();
    }
    atualizarChavesSomenteLeitura();
}

// Proposes the automatic codes as soon as a record starts, so the user sees a number at once.
// Earlier proposals are dropped first; each new one is remembered so that ConfigurarAutoValor can
// tell it from a typed code and renew it at post.
void TnDMClientDataSet::nClientDataSetNewRecord()
{
    m_propostas.clear();
    for (const auto& f : m_cds->Fields()) {
        if (!f->Definicao.AutoIncrementar || !f->isNull())
            continue;
        const long long v = proximoCodigo(*f);
        m_cds->setFieldValue(f->Index(), f->normalize(QVariant(qlonglong(v))));
        m_propostas.insert(f->FieldName(), v);
    }
}

void TnDMClientDataSet::nClientDataSetAfterInsert()
{
    atualizarChavesSomenteLeitura();
    ChecarConfigurarCampo(nSender());
}

void TnDMClientDataSet::nClientDataSetAfterEdit()
{
    atualizarChavesSomenteLeitura();
}

// The order counts: codes are filled first, or an empty one would be refused as a required key.
// ValidarDado comes last and can rely on required fields, limits, key and links having been
// checked.
void TnDMClientDataSet::nClientDataSetBeforePost()
{
    ConfigurarAutoValor(nSender());
    ChecarPadrao();
    ValidarDado();
}

void TnDMClientDataSet::nClientDataSetAfterPost()
{
    // The code now belongs to a saved record, so it must no longer be treated as a proposal that
    // may be replaced.
    m_propostas.clear();
    atualizarChavesSomenteLeitura();
    propagarSincronizacao();
}

void TnDMClientDataSet::nClientDataSetAfterCancel()
{
    m_propostas.clear();
    atualizarChavesSomenteLeitura();
    if (!m_cds->ControlsDisabled())
        ChecarConfigurarCampo(nSender());
}

void TnDMClientDataSet::nClientDataSetAfterDelete()
{
    if (CadCons.isEmpty() || PegarTipoObjeto() == nTipoObjeto::Consulta)
        return;
    // Follows the same rules as propagarSincronizacao, using the key kept by the BeforeDelete
    // handler because the row no longer exists.
    for (TnDMClientDataSet* m : liveModules())
        if (m != this && m->ClassName().compare(CadCons, Qt::CaseInsensitive) == 0 && m->Active())
            m->SincroExcluir(m_chaveExcluida);
}

void TnDMClientDataSet::nClientDataSetAfterScroll()
{
    // Scrolling during an insert or edit, or with controls disabled, needs no update of the
    // screen; the hooks of those states do their own.
    if (m_cds->ControlsDisabled() || m_cds->State() != nDataSetState::Browse)
        return;
    atualizarChavesSomenteLeitura();
    ChecarConfigurarCampo(nSender());
}

// ---------------------------------------------------------------- the framework's checks

void TnDMClientDataSet::ChecarPadrao()
{
    // The two checks that look only at the record run first; those that may query the database
    // follow. Each throws at its first failure, so the user gets one message at a time, tied to a
    // field.
    checarRequeridos();
    checarLimites();
    checarChave();
    checarLinks();
}

void TnDMClientDataSet::checarRequeridos()
{
    QStringList keys = m_cds->keyFields();
    for (const auto& f : m_cds->Fields()) {
        if (f->Calculado)
            continue;
        // Key fields are obligatory even when not marked Required. Calculated fields are skipped,
        // since the user cannot fill them.
        if ((f->Required || keys.contains(f->FieldName())) && emptyValue(*f))
            throw EnField(f->FieldName(), nFormat(vEscSCampoObrigatorio, {f->caption()}));
    }
}

void TnDMClientDataSet::checarLimites()
{
    for (const auto& f : m_cds->Fields()) {
        if (f->isNull())
            continue;
        // A size of 0 means no limit. The length is counted in QString units, not in the bytes the
        // database may use.
        if ((f->DataType() == nColType::Varchar || f->DataType() == nColType::Char) && f->Size() > 0 &&
            f->asString().size() > f->Size())
            throw EnField(f->FieldName(), nFormat(vEscSTamanhoExcedido, {f->caption(), QString::number(f->Size())}));
        const bool hasMin = f->MinValue.isValid() && !f->MinValue.isNull();
        const bool hasMax = f->MaxValue.isValid() && !f->MaxValue.isNull();
        if (!hasMin && !hasMax)
            continue;
        bool below = false, above = false;
        // Values are compared by type: as decimals 9 is below 10, whereas as text "9" comes after
        // "10". Both limits are inclusive, so a value equal to the minimum or maximum passes.
        if (f->isNumeric()) {
            const nDecimal v = f->asDecimal();
            below = hasMin && v < nDecimal::fromVariant(f->MinValue);
            above = hasMax && v > nDecimal::fromVariant(f->MaxValue);
        } else if (f->DataType() == nColType::Date || f->DataType() == nColType::Timestamp) {
            const QDateTime v = f->asDateTime();
            below = hasMin && v < nToDateTime(f->MinValue);
            above = hasMax && v > nToDateTime(f->MaxValue);
        } else {
            const QString v = f->asString();
            below = hasMin && v < f->MinValue.toString();
            above = hasMax && v > f->MaxValue.toString();
        }
        if (!below && !above)
            continue;
        // A message written for the field replaces all the standard ones below.
        if (!f->ConstraintErrorMessage.isEmpty())
            throw EnField(f->FieldName(), f->ConstraintErrorMessage);
        auto txt = [&](const QVariant& v) {
            return f->isNumeric() ? nDecimal::fromVariant(v).toBrazilian(f->Scale(), false) : valueText(*f, v);
        };
        // With both limits set the message shows the whole range, even though only one end was
        // broken.
        if (hasMin && hasMax)
            throw EnField(f->FieldName(), nFormat(vEscSValorForaLimite, {f->caption(), txt(f->MinValue), txt(f->MaxValue)}));
        if (below)
            throw EnField(f->FieldName(), nFormat(vEscSValorMinimo, {f->caption(), txt(f->MinValue)}));
        throw EnField(f->FieldName(), nFormat(vEscSValorMaximo, {f->caption(), txt(f->MaxValue)}));
    }
}

// Refuses a repeated key, looking first at the rows in memory and then at the table. The work is
// done only for a new record or one whose key was changed; an ordinary edit returns without a
// query.
void TnDMClientDataSet::checarChave()
{
    const QStringList keys = m_cds->keyFields();
    if (keys.isEmpty())
        return;
    const nDataSetState st = m_cds->State();
    bool changed = st == nDataSetState::Insert;
    for (const QString& k : keys) {
        TnField& f = m_cds->FieldByName(k);
        if (st == nDataSetState::Edit && f.isModified()) {
            // The lock on the key controls does not cover a change made from code, so the rule is
            // enforced again here.
            if (!PodeAlterarChave)
                throw EnField(f.FieldName(), nFormat(vEscSChaveNaoAlteravel, {f.caption()}));
            changed = true;
        }
    }
    if (!changed)
        return;
    QStringList shown;
    QVariantList vals;
    for (const QString& k : keys) {
        TnField& f = m_cds->FieldByName(k);
        vals << f.value();
        shown << QStringLiteral("%1 = %2").arg(f.caption(), f.displayText());
    }
    const QString msg = nFormat(vEscSChaveDuplicada, {shown.join(QStringLiteral(", "))});
    if (m_cds->ExisteOutraLinha(keys, vals))
        throw EnField(keys.first(), msg);
    const QString table = m_cds->UpdateTableName();
    if (table.isEmpty() || !m_cds->conexao())
        return;
    // A new record whose auto-increment code is the proposal just taken (the next free code within the
    // other key fields) has a key the table does not hold: no need to ask it.
    if (st == nDataSetState::Insert) {
        bool proposta = false;
        for (const QString& k : keys) {
            const TnField& f = m_cds->FieldByName(k);
            if (f.Definicao.AutoIncrementar && m_propostas.contains(f.FieldName()) && !f.isNull() &&
                f.asLargeInt() == m_propostas.value(f.FieldName()))
                proposta = true;
        }
        if (proposta)
            return;
    }
    // Table and column names cannot be bound as parameters, so they are checked before entering
    // the text. A key of EMPRESA and CODIGO gives "EMPRESA = :pK0 and CODIGO = :pK1", and the loop
    // below binds by the same positions.
    CheckIdentifier(table);
    QStringList where;
    for (int i = 0; i < keys.size(); ++i) {
        CheckIdentifier(keys[i]);
        where << QStringLiteral("%1 = :pK%2").arg(keys[i]).arg(i);
    }
    nQuery q(*m_cds->conexao(), QStringLiteral("select count(*) N from %1 where %2").arg(table, where.join(QStringLiteral(" and "))));
    for (int i = 0; i < keys.size(); ++i) {
        const TnField& f = m_cds->FieldByName(keys[i]);
        if (f.DataType() == nColType::Numeric)
            q.bind(QStringLiteral("pK%1").arg(i), f.asDecimal());
        else
            q.bind(QStringLiteral("pK%1").arg(i), vals[i]);
    }
    q.exec();
    if (q.next() && q.asInt(QStringLiteral("N")) > 0)
        throw EnField(keys.first(), msg);
}

// Finds the table behind a link: an explicit LinkTabela wins; otherwise the consultation's module
// is asked. An empty result means the table is unknown, and callers then skip the link.
QString nTabelaDoLink(const nDefinicao& d)
{
    if (!d.LinkTabela.isEmpty())
        return d.LinkTabela.toUpper();
    const QString cls = d.Consulta;
    if (cls.isEmpty())
        return {};
    auto& cache = linkTableCache();
    const QString key = cls.toUpper();
    if (cache.contains(key))
        return cache.value(key);
    QString table;
    if (nIsClassRegistered(cls)) {
        // A temporary module is created just to read its table name and is destroyed at the end of
        // this block. The cache above spares repeating that for each field and each post.
        nDMPtr<TnDataModule> dm = CriarDM(cls);
        if (auto* reg = dynamic_cast<TnDMClientDataSet*>(dm.get()))
            table = reg->cds().UpdateTableName();
    }
    // Only a table found is kept: a consultation registered later is asked again.
    if (!table.isEmpty())
        cache.insert(key, table);
    return table;
}

QString TnDMClientDataSet::tabelaLink(const TnField& f) const
{
    return nTabelaDoLink(f.Definicao);
}

namespace {
// The two lists pair up by position: local[i] in this record matches lookup[i] in the linked
// table.
struct LinkSpec {
    QStringList local, lookup;
};
LinkSpec linkSpec(const TnField& f)
{
    LinkSpec s;
    s.local = splitNames(f.Definicao.LinkKeyFields);
    // Without look-up names the linked table is taken to use the same column names as this record.
    s.lookup = f.Definicao.LinkLookupKeyFields.isEmpty() ? s.local : splitNames(f.Definicao.LinkLookupKeyFields);
    return s;
}
} // namespace

// Confirms that each link typed into the record points at an existing row. Links whose lists do
// not pair up, or whose table is unknown, are passed over.
void TnDMClientDataSet::checarLinks()
{
    const nDataSetState st = m_cds->State();
    for (const auto& f : m_cds->Fields()) {
        if (f->Definicao.LinkKeyFields.isEmpty())
            continue;
        const LinkSpec s = linkSpec(*f);
        if (s.local.isEmpty() || s.local.size() != s.lookup.size())
            continue;
        const QString table = tabelaLink(*f);
        // A registration's own code named after its dictionary entry points at itself: no link to check.
        if (table.isEmpty() || table.compare(m_cds->UpdateTableName(), Qt::CaseInsensitive) == 0)
            continue;
        // An edit checks a link only if one of its fields was changed, so an old record whose
        // linked row has since gone can still be corrected elsewhere. A link with any part null
        // counts as not filled in; whether it may be empty is for checarRequeridos to decide.
        bool anyNull = false, anyChanged = st == nDataSetState::Insert;
        QVariantList vals;
        QStringList shown;
        for (const QString& l : s.local) {
            TnField* lf = m_cds->FindField(l);
            if (!lf || lf->isNull()) {
                anyNull = true;
                break;
            }
            vals << lf->value();
            shown << lf->displayText();
            if (lf->isModified())
                anyChanged = true;
        }
        if (anyNull || !anyChanged)
            continue;
        // On fields marked this way a single code of 0 means "none", so no row is looked for. A
        // link made of several fields gets no such exception.
        if (f->Definicao.LinkZeroNenhum && vals.size() == 1 && vals.first().toLongLong() == 0)
            continue;
        CheckIdentifier(table);
        QStringList where;
        for (int i = 0; i < s.lookup.size(); ++i) {
            CheckIdentifier(s.lookup[i]);
            where << QStringLiteral("%1 = :pL%2").arg(s.lookup[i]).arg(i);
        }
        nQuery q(conexao(), QStringLiteral("select count(*) N from %1 where %2").arg(table, where.join(QStringLiteral(" and "))));
        for (int i = 0; i < vals.size(); ++i)
            q.bind(QStringLiteral("pL%1").arg(i), vals[i]);
        q.exec();
        // The error names the field that carries the link definition and shows the typed codes
        // joined by "/", such as "2/15".
        if (!q.next() || q.asInt(QStringLiteral("N")) == 0)
            throw EnField(f->FieldName(), nFormat(vEscSRegistroNaoCadastrado, {f->caption(), shown.join('/')}));
    }
}

// ---------------------------------------------------------------- services

QVariant TnDMClientDataSet::EdFindValueDataSetLookup(const QString& column, const QString& linkField)
{
    // Fetches one column of the linked row, using the values now in the record, saved or not. An
    // invalid QVariant comes back when the link cannot be resolved, when one of its fields is null
    // or when no row matches.
    const TnField& f = m_cds->FieldByName(linkField);
    const LinkSpec s = linkSpec(f);
    const QString table = tabelaLink(f);
    if (s.local.isEmpty() || s.local.size() != s.lookup.size() || table.isEmpty())
        return {};
    CheckIdentifier(table);
    CheckIdentifier(column);
    QStringList where;
    QVariantList vals;
    for (int i = 0; i < s.local.size(); ++i) {
        const TnField& lf = m_cds->FieldByName(s.local[i]);
        if (lf.isNull())
            return {};
        CheckIdentifier(s.lookup[i]);
        where << QStringLiteral("%1 = :pL%2").arg(s.lookup[i]).arg(i);
        vals << lf.value();
    }
    nQuery q(conexao(), QStringLiteral("select %1 from %2 where %3").arg(column, table, where.join(QStringLiteral(" and "))));
    for (int i = 0; i < vals.size(); ++i)
        q.bind(QStringLiteral("pL%1").arg(i), vals[i]);
    q.exec();
    return q.next() ? q.value(0) : QVariant();
}

// Numbers run within the other key fields. With key EMPRESA and CODIGO and EMPRESA at 2, if the
// table proposes 8 but a row in memory already has 9, the result is the larger of 8 and 10, which
// is 10.
long long TnDMClientDataSet::proximoCodigo(const TnField& f)
{
    QStringList others;
    QVariantList vals;
    QStringList conds;
    for (const QString& k : m_cds->keyFields()) {
        if (k == f.FieldName())
            continue;
        const TnField& kf = m_cds->FieldByName(k);
        // A key part not yet filled is left out of the condition, so the number is then taken
        // across all its values. The renewal at post narrows it once that part is known.
        if (kf.isNull())
            continue;
        others << k;
        vals << kf.value();
        conds << QStringLiteral("%1 = %2").arg(k, ValorParaSQL(conexao(), kf.value(), tipoCampo(kf)));
    }
    long long next = 1;
    const QString table = m_cds->UpdateTableName();
    if (!table.isEmpty() && m_cds->conexao())
        next = PegarProximoCodigo(*m_cds->conexao(), table, f.FieldName(), conds.join(QStringLiteral(" and ")));
    // The dataset may hold rows the table does not, so its highest code counts as well. With no
    // table or connection, numbering starts at 1 and rests on these rows alone.
    const QVariant mem = m_cds->MaiorValor(f.FieldName(), others, vals);
    if (mem.isValid() && !mem.isNull())
        next = std::max(next, mem.toLongLong() + 1);
    return next;
}

// Saves a list of typed texts as one record. Inserir always appends and Alterar demands an
// existing row; any other mode edits the row if its key is found and appends otherwise. A record
// still open from before is cancelled first.
void TnDMClientDataSet::post(const nCamposDigitados& valores, nModoPost modo, bool keepOnError)
{
    TnClientDataSet& c = *m_cds;
    if (!c.Active())
        Open();
    if (c.State() != nDataSetState::Browse)
        c.Cancel();
    // Names match without regard to case or outer blanks, and if a name is repeated the first pair
    // is the one used for the key.
    auto find = [&](const QString& name) -> const QString* {
        for (const auto& v : valores)
            if (v.first.trimmed().compare(name, Qt::CaseInsensitive) == 0)
                return &v.second;
        return nullptr;
    };
    const QStringList keys = c.keyFields();
    QVariantList keyVals;
    bool allKeys = !keys.isEmpty();
    for (const QString& k : keys) {
        const QString* t = find(k);
        if ((!t || t->trimmed().isEmpty()) && m_mestre && m_camposLigacao.contains(k.toUpper())) {
            // A detail's link column: the master's value.
            const int i = m_camposLigacao.indexOf(k.toUpper());
            const QStringList mf = m_cds->masterFields();
            if (const TnField* f = i < mf.size() ? m_mestre->cds().FindField(mf[i]) : nullptr) {
                // The value is normalised to the detail field's type so that Locate compares like
                // with like.
                keyVals << c.FieldByName(k).normalize(f->value());
                continue;
            }
        }
        if (!t || t->trimmed().isEmpty()) {
            // One missing key part is enough to make the search impossible; the record is then
            // appended, or refused in Alterar mode.
            allKeys = false;
            break;
        }
        TnField& f = c.FieldByName(k);
        // A field with its own OnSetText may accept text that the standard parser would refuse, so
        // its raw text is used.
        keyVals << (f.OnSetText ? QVariant(t->trimmed()) : f.parseText(*t));
    }
    const bool found = modo != nModoPost::Inserir && allKeys && c.Locate(keys.join(';'), keyVals);
    if (modo == nModoPost::Alterar && !found) {
        QStringList shown;
        for (int i = 0; i < keys.size() && i < keyVals.size(); ++i)
            shown << QStringLiteral("%1 = %2").arg(keys[i], keyVals[i].toString());
        throw EnError(QStringLiteral("Registro não encontrado para alteração (%1)").arg(shown.join(QStringLiteral(", "))));
    }
    if (found)
        c.Edit();
    else
        c.Append();
    try {
        for (const auto& [name, text] : valores) {
            TnField* f = c.FindField(name);
            if (!f)
                throw EnError(nFormat(vEscSCampoInexistente, {name, ClassName()}));
            // A locked field may be sent as long as its value does not change. When record 7 is
            // altered, CODIGO "7" is accepted and skipped, while "8" is refused.
            if (f->ReadOnly || !f->Enabled) {
                const QVariant typed = f->OnSetText ? QVariant(text.trimmed()) : f->parseText(text);
                const QVariant cur = f->OnSetText ? QVariant(f->text().trimmed()) : f->value();
                const bool same = (typed.isNull() && cur.isNull()) ||
                                  (!typed.isNull() && !cur.isNull() && TnClientDataSet::valoresIguais(f->normalize(typed), f->normalize(cur), f->DataType())) ||
                                  (f->OnSetText && typed.toString() == cur.toString());
                if (!same)
                    throw EnField(f->FieldName(), nFormat(vEscSCampoSomenteLeitura, {f->caption()}));
                continue;
            }
            // Values are set in the order of the list, so a field whose OnChange fills others
            // should come before any typed value meant to replace them.
            f->setText(text);
        }
        c.Post();
    } catch (...) {
        // With keepOnError the record stays open with what was typed, so the caller can have it
        // corrected; otherwise nothing is left pending.
        if (!keepOnError && c.State() != nDataSetState::Browse)
            c.Cancel();
        throw;
    }
}

TnDMClientDataSet* TnDMClientDataSet::AddInfoDetalhe(const QString& detailClass, const QString& masterFields,
                                                     const QString& detailFields, const QString& titulo,
                                                     const QString& filtro, const QString& ordem, bool somenteLeitura,
                                                     bool oculto, bool excluirComMestre)
{
    nInfoDetalhe i;
    i.Classe = detailClass;
    i.CamposMestre = masterFields;
    i.CamposDetalhe = detailFields;
    i.Titulo = titulo;
    i.Filtro = filtro;
    i.Ordem = ordem;
    i.SomenteLeitura = somenteLeitura;
    i.Oculto = oculto;
    i.ExcluirComMestre = excluirComMestre;
    return AddInfoDetalhe(i);
}

TnDMClientDataSet* TnDMClientDataSet::AddInfoDetalhe(const nInfoDetalhe& info)
{
    const QStringList mf = splitNames(info.CamposMestre), df = splitNames(info.CamposDetalhe);
    // Link fields pair up by position, so both lists need the same length and at least one name.
    if (mf.isEmpty() || mf.size() != df.size())
        throw EnError(QStringLiteral("Campos de ligação mestre/detalhe de %1 não conferem").arg(ClassName()));
    for (const QString& c : mf + df)
        CheckIdentifier(c);
    nDMPtr<TnDataModule> dm = CriarDM(info.Classe);
    auto* reg = dynamic_cast<TnDMClientDataSet*>(dm.get());
    if (!reg)
        throw EnError(QStringLiteral("%1 não é um cadastro e não pode ser detalhe de %2").arg(info.Classe, ClassName()));
    // Ownership passes to m_detalhes only after the cast has succeeded; before that, dm still
    // destroys a module of the wrong kind when the exception leaves.
    dm.release();
    m_detalhes.emplace_back(reg);
    // These must be set before the detail opens: its condition reads m_mestre and m_info, and its
    // key locks read m_camposLigacao.
    reg->m_mestre = this;
    reg->m_info = info;
    reg->m_camposLigacao = df;
    if (m_cds->conexao())
        reg->setConexao(m_cds->conexao());   // otherwise given when this module opens
    TnClientDataSet& d = reg->cds();
    if (info.SomenteLeitura)
        d.ReadOnly = true;
    if (!info.Ordem.trimmed().isEmpty())
        reg->DefAdic.Ordem = info.Ordem;
    reg->aplicarLigacao();
    m_cds->AddInfoDetalhe(&d, mf.join(';'), df.join(';'), true);
    // A detail added after the master was opened has missed AfterOpen, so it is opened here.
    if (m_cds->Active() && !reg->Active())
        reg->Open();
    // The handler is installed once however many details ask for it, as excluirDetalhes goes
    // through all of them and picks those marked. The earlier handler is kept and runs first. Code
    // that later assigns BeforeUpdateRecord without chaining in the same way would end the
    // cascade.
    if (info.ExcluirComMestre && !m_cascata) {
        m_cascata = true;
        auto anterior = m_cds->BeforeUpdateRecord;
        m_cds->BeforeUpdateRecord = [this, anterior](TnClientDataSet& ds, nUpdateKind kind, const QVariantList& chave) {
            if (anterior)
                anterior(ds, kind, chave);
            if (kind == nUpdateKind::Delete)
                excluirDetalhes();
        };
    }
    return reg;
}

void TnDMClientDataSet::aplicarLigacao()
{
    // The link columns hold the master's values: not typed, not shown in the detail's grid.
    for (const QString& c : m_camposLigacao) {
        // The fields may not exist yet when the detail is attached; AfterOpen calls this again
        // once they do.
        if (TnField* f = m_cds->FindField(c)) {
            f->ReadOnly = true;
            f->Visible = false;
        }
    }
}

// The class name may be given without its first letter: "nDMItens" finds TnDMItens. The first
// match wins, and nullptr means there is none.
TnDMClientDataSet* TnDMClientDataSet::Detalhe(const QString& className) const
{
    QString n = className.trimmed();
    for (const auto& d : m_detalhes) {
        const QString c = d->ClassName();
        if (c.compare(n, Qt::CaseInsensitive) == 0 || c.mid(1).compare(n, Qt::CaseInsensitive) == 0)
            return d.get();
    }
    return nullptr;
}

// A detail row belongs to a saved master record: a master being typed is saved first (through its own
// hooks); without a master record there is nothing to add to.
void TnDMClientDataSet::prepararMestre()
{
    // A module without a master has nothing to prepare, and rows copied by synchronisation must
    // not cause the master to be posted.
    if (!m_mestre || m_sincronizando)
        return;
    TnClientDataSet& m = m_mestre->cds();
    if (!m.Active())
        throw EnError(nFormat(vEscSMestreSemRegistro, {m_mestre->tituloCadastro()}));
    // Emptiness is tested after this post, because the post may have just saved the master's first
    // record. If the master's checks refuse it, the exception also stops the detail's insert.
    if (m.State() == nDataSetState::Insert || m.State() == nDataSetState::Edit)
        m.Post();
    if (m.IsEmpty())
        throw EnError(nFormat(vEscSMestreSemRegistro, {m_mestre->tituloCadastro()}));
}

QString TnDMClientDataSet::tituloCadastro() const
{
    return DefAdic.Menus.empty() ? ClassName() : DefAdic.Menus.front().Caption;
}

void TnDMClientDataSet::GravarDetalhes()
{
    for (auto& d : m_detalhes) {
        TnClientDataSet& c = d->cds();
        if (c.State() == nDataSetState::Browse || !c.Active())
            continue;
        // A row that was started but never typed in is dropped; posting it would run the checks on
        // a blank record and could hold the user on the master.
        if (c.State() == nDataSetState::Insert && !c.Modified())
            c.Cancel();
        else
            c.Post();
    }
}

// The master's row is being deleted (inside its transaction): its detail rows go first, each through
// the detail's own hooks. The detail holds exactly the rows of the master's current record.
void TnDMClientDataSet::excluirDetalhes()
{
    for (auto& d : m_detalhes) {
        if (!d->m_info.ExcluirComMestre)
            continue;
        TnClientDataSet& c = d->cds();
        if (!c.Active())
            d->Open();
        // A pending edit is abandoned, since its row is about to be deleted anyway.
        if (c.State() != nDataSetState::Browse)
            c.Cancel();
        // A detail shown without some of its rows (a filter of its own) still takes all of them.
        TnClientDataSet::nReadOnlyBypass livre(c);
        while (!c.IsEmpty()) {
            // Each deletion shortens the set, so the first row is taken until none is left. An
            // exception from a detail's hook leaves the loop and reaches the master's own
            // deletion.
            c.First();
            c.Delete();
        }
    }
}

// ---------------------------------------------------------------- free services

TnClientDataSet* PegarCDS(TnDataModule* dm)
{
    // Gives nullptr for a null pointer or a module of another kind. The dataset still belongs to
    // the module, so the pointer must not outlive it.
    auto* reg = dynamic_cast<TnDMClientDataSet*>(dm);
    return reg ? &reg->cds() : nullptr;
}

void AtualizarDM(const QString& className)
{
    // Modules in the middle of an insert or edit are passed over, so a refresh does not disturb
    // what is being typed.
    for (TnDMClientDataSet* m : TnDMClientDataSet::instancias())
        if (m->ClassName().compare(className, Qt::CaseInsensitive) == 0 && m->Active() &&
            m->cds().State() == nDataSetState::Browse)
            m->Refresh();
}
