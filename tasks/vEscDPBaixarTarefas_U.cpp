/*
 * Marks many task movements as done or open in one go, listed either by task or by company and
 * branch. Montar queries the movements of the period and fills the check list, packing the
 * identity of each movement into the value of its line. Gravar unpacks those values and writes the
 * ticked and unticked lines in one transaction, asking for the extra fields where a task defines
 * them. Changing a filter empties the list, because its lines no longer match the parameters.
 * Without a window, ticks arrive before the list exists, so they are held back, applied after it
 * is built, and only the named lines are written.
 */
#include "vEscDPBaixarTarefas_U.h"
#include "TnDMClientDataSet.h"
#include "TnpqPowerParam.h"
#include "nDMConexao.h"
#include "nDialogs.h"
#include "nExceptions.h"
#include "nIForm.h"
#include "nAcaoDef.h"

#include <QSet>

namespace {
// One dialog callback shared by all instances, created on first use. While it is empty,
// valorDoDialogo works without asking the user.
TvEscDPBaixarTarefas::DialogoMovimento& dialogoMovimento()
{
    static TvEscDPBaixarTarefas::DialogoMovimento d;
    return d;
}

// Both option lists use the codes 1 to 3, so the chosen code stays valid when the mode swaps the
// captions. Montar gives code 2 the meaning of the name or description column of its mode.
const char* const kOrdemTarefa = "Código=1;Nome=2;Data=3";
const char* const kOrdemEstab = "Código=1;Descrição=2;Data=3";
const char* const kMontar = "Montar";
const char* const kGravar = "Gravar";

// Pads with zeros for alignment in the captions: 12 becomes 0012, while 12345 keeps its five
// digits.
QString quatroDigitos(int n)
{
    return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
}

// This text becomes part of the line value and gravar parses it back with the same pattern;
// changing one without the other would make the update search for an invalid date.
QString textoData(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}
} // namespace

TvEscDPBaixarTarefas::TvEscDPBaixarTarefas(QObject* parent) : TnDMPowerParam(parent)
{
    setCaption(QStringLiteral("Baixar Múltiplas Tarefas"));
}

TvEscDPBaixarTarefas::~TvEscDPBaixarTarefas() = default;

void TvEscDPBaixarTarefas::GerarPrincAction(TnActionList& actions, const nModulos& modulos)
{
    nAddAcao(actions, modulos, *this, {"02 Movimentos\\05 Tarefas", "Baixar Múltiplas Tarefas", 12, "Shift+Ctrl+F2", 166});
}

void TvEscDPBaixarTarefas::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    SetMsgTreeExibir(true);
    setMsgConcluidoAutomatico(false);
    TnpqPowerParam& p = npqPowerParam();
    p.AddParam("pListar", nParType::String, QStringLiteral("Baixar por"))
        .setCtrlType(nCtrlType::Combo)
        .setCtrlNameValues(QStringLiteral("Tarefa=0;Empresa/Filial=1"))
        .setRequerid(true)
        .SetValue(QStringLiteral("0"));
    p.AddParam("pCodigoTarefa", nParType::Integer, QStringLiteral("Tarefa")).setDicionario("CODIGOTAREFA");
    p.AddParam("pCodigoEmpresa", nParType::Integer, QStringLiteral("Empresa")).setDicionario("CODIGOEMPRESA");
    p.AddParam("pCodigoEstab", nParType::Integer, QStringLiteral("Filial")).setDicionario("CODIGOESTAB");
    p.AddParam("pData", nParType::Date, QStringLiteral("Data Inicial"))
        .setCtrlType(nCtrlType::Date)
        .setDicionario("DICDATA")
        .setRequerid(true);
    p.AddParam("pDataFim", nParType::Date, QStringLiteral("Data Final"))
        .setCtrlType(nCtrlType::Date)
        .setDicionario("DICDATA")
        .setRequerid(true);
    p.AddParam("pCodigoUsuario", nParType::Integer, QStringLiteral("Usuário Responsável")).setDicionario("CODIGOUSUARIO");
    p.AddParam("pAberta", nParType::Boolean, QStringLiteral("Listar somente as abertas?"))
        .setDicionario("DICSIMNAO")
        .setHint(QStringLiteral("Informe se deseja listar somentas as tarefas abertas"))
        .SetValue(true);
    p.AddParam("pOrdem", nParType::String, QStringLiteral("Ordenação"))
        .setCtrlType(nCtrlType::Combo)
        .setCtrlNameValues(QString::fromUtf8(kOrdemEstab));
    p.AddParam("pTarefa", nParType::String).setCtrlType(nCtrlType::CheckList);
    // Hidden switch that tells Executar what to do. It starts as save, so the window's execute
    // action and a run without a window both write.
    p.AddParam("pOperacao", nParType::String).setCtrlType(nCtrlType::None).setVisible(false).SetValue(QString::fromLatin1(kGravar));
    // Set only after all parameters exist. Until then the change handler ignores the events raised
    // by the initial values, which would otherwise reach parameters not yet defined.
    m_pronto = true;
    ajustarModo();
}

void TvEscDPBaixarTarefas::DepoisConfigurar(nIForm* form)
{
    TnDMPowerParam::DepoisConfigurar(form);
    if (!form)
        return;
    // The click builds the list. The switch stands at the build operation meanwhile and goes back
    // to save, so that the next execute writes the ticks.
    form->CriarToolButton({.caption = QStringLiteral("Salvar"),
                           .hint = QStringLiteral("Atualizar Dados"),
                           .imageIndex = 11,
                           .shortCut = QStringLiteral("F5;F9"),
                           .onClick =
                               [this] {
                                   SetParam("pOperacao", QString::fromLatin1(kMontar));
                                   Montar();
                                   SetParam("pOperacao", QString::fromLatin1(kGravar));
                               }});
    if (nIControl* c = form->EdFindFieldControl(QStringLiteral("pTarefa")))
        c->setPopupMenu({{QStringLiteral("Marcar Todos"), [this] { MarcarTodos(true); }},
                         {QStringLiteral("Desmarcar Todos"), [this] { MarcarTodos(false); }},
                         {QStringLiteral("-"), {}},
                         {QStringLiteral("Executar"), [this] { Montar(); }},
                         {QStringLiteral("Salvar Alterações"), [this] { SalvarAlteracoes(); }}});
    // The window's execute action saves.
    if (nIAction* a = form->FindAction(QStringLiteral("actExecutar"))) {
        a->setHint(QStringLiteral("Gravar"));
        a->setShortCut(QStringLiteral("F4"));
        a->setImage(8);
    }
    // The execute action is available only while there are unsaved ticks.
    nHabilitarExecutar(form, m_salvar);
}

// Exactly "1" means by company and branch; any other text, including an empty one, falls back to
// listing by task.
int TvEscDPBaixarTarefas::modo() const
{
    return Param(QStringLiteral("pListar")) == QLatin1String("1") ? 1 : 0;
}

// Each mode requires its own key parameters and disables those of the other, so that Montar finds
// the values it binds.
void TvEscDPBaixarTarefas::ajustarModo()
{
    TnpqPowerParam& p = npqPowerParam();
    const bool porEstab = modo() == 1;
    for (const char* alias : {"pCodigoEmpresa", "pCodigoEstab"}) {
        p.EdEnabledField(alias, porEstab);
        p.EdRequiredField(alias, porEstab);
    }
    p.EdEnabledField("pCodigoTarefa", !porEstab);
    p.EdRequiredField("pCodigoTarefa", !porEstab);
    TnpqParamItem& ordem = p.Param("pOrdem");
    // The current order is read before the options are replaced and set again afterwards. An empty
    // one becomes "1", the code order.
    const QString atual = ordem.GetAsString();
    ordem.setCtrlNameValues(QString::fromUtf8(porEstab ? kOrdemEstab : kOrdemTarefa));
    ordem.SetValue(atual.isEmpty() ? QStringLiteral("1") : atual);
}

// Brings the list, the two maps keyed by line value and the flags back to the unbuilt state
// together. Leaving the maps filled would keep extra fields for lines that are gone.
void TvEscDPBaixarTarefas::esvaziarLista()
{
    // Keeps the change handler from taking the clearing of the ticks as an edit by the user.
    m_montando = true;
    TnpqParamItem& lista = npqPowerParam().Param("pTarefa");
    lista.clearNameValues();
    lista.Clear();
    m_montando = false;
    m_definicoes.clear();
    m_valores.clear();
    m_montada = false;
    m_salvar = false;
    nHabilitarExecutar(form(), false);
}

// Separates changes of ticks from changes of filters. A tick on a built list enables saving; a
// changed filter discards the list along with its unsaved ticks.
void TvEscDPBaixarTarefas::npqPowerParamParamChange(TnpqParamItem& item)
{
    TnDMPowerParam::npqPowerParamParamChange(item);
    if (m_montando || !m_pronto)
        return;
    const QString a = item.Alias().toLower();
    if (a == QLatin1String("ptarefa")) {
        if (m_montada) {
            m_salvar = true;
            nHabilitarExecutar(form(), true);
        } else {
            // Ticks given before the list exists (command line): applied once it is built.
            m_marcasPendentes = item.Value().toString();
        }
        return;
    }
    // Compared in lower case against the alias. The sort order is absent on purpose of its effect:
    // changing it does not invalidate the lines, and the new order applies at the next build.
    static const QStringList limpam{"pcodigotarefa", "pdata", "pdatafim", "pcodigoempresa", "pcodigoestab",
                                    "plistar", "paberta", "pcodigousuario"};
    if (!limpam.contains(a))
        return;
    // The list is emptied before the mode is adjusted, since the line values have a different
    // layout in each mode.
    esvaziarLista();
    if (a == QLatin1String("plistar"))
        ajustarModo();
}

// Takes a snapshot of the list with the state of each line. The pairs hold the caption first and
// the value second, so they are swapped here; the set avoids searching the ticked values again for
// each line.
std::vector<TvEscDPBaixarTarefas::Linha> TvEscDPBaixarTarefas::linhas() const
{
    std::vector<Linha> r;
    const TnpqParamItem& lista = npqPowerParam().Param("pTarefa");
    const QStringList checadas = lista.GetChecked();
    const QSet<QString> marcadas(checadas.cbegin(), checadas.cend());
    for (const auto& nv : lista.NameValuePairs())
        r.push_back({nv.second, nv.first, marcadas.contains(nv.second)});
    return r;
}

// Rebuilds the list from the database, so ticks not yet saved are lost. The text of the query and
// the bound parameters both depend on the mode and have to be changed together.
void TvEscDPBaixarTarefas::Montar()
{
    TnDMPowerParam::Executar();
    esvaziarLista();
    const bool porTarefa = modo() == 0;
    const QString usuario = Param(QStringLiteral("pCodigoUsuario"));
    const bool abertas = npqPowerParam().Param("pAberta").GetAsBoolean();
    const QString ordem = Param(QStringLiteral("pOrdem"));
    QString sql;
    if (porTarefa) {
        sql = QStringLiteral(
            "select T.CODIGOEMPRESA, E.NOMEEMPRESA, T.CODIGOESTAB, S.NOMEESTAB, T.SITUACTAREFA, T.DATATAREFA, TA.CAMPOTAREFA, T.VALORMOVIM "
            "from TAREFAMOVIM T join EMPRESA E on (T.CODIGOEMPRESA = E.CODIGOEMPRESA) join ESTAB S on (T.CODIGOESTAB = "
            "S.CODIGOESTAB) and (T.CODIGOEMPRESA = S.CODIGOEMPRESA) join TAREFA TA on(T.CODIGOTAREFA=TA.CODIGOTAREFA) where "
            "T.CODIGOTAREFA = :pCodigoTarefa and DATATAREFA between :pData and :pDataFim ");
    } else {
        sql = QStringLiteral(
            " select T.CODIGOEMPRESA ,T.CODIGOESTAB ,T.CODIGOTAREFA ,TA.DESCRTAREFA ,T.SITUACTAREFA ,T.DATATAREFA "
            ",TA.CAMPOTAREFA ,T.VALORMOVIM from TAREFAMOVIM T join TAREFA TA on (T.CODIGOTAREFA = TA.CODIGOTAREFA) where "
            "T.CODIGOEMPRESA = :pCodigoEmpresa and T.CODIGOESTAB = :pCodigoEstab and DATATAREFA between :pDataIni and "
            ":pDataFim ");
    }
    // An empty user does not mean all users: it lists the movements that have no responsible user.
    sql += usuario.isEmpty() ? QStringLiteral("and T.CODIGOUSUARIORESP is Null ")
                             : QStringLiteral(" and T.CODIGOUSUARIORESP = :pCodigoUsuario ");
    if (abertas)
        sql += QStringLiteral(" and SITUACTAREFA = '0' ");   // a text column: compared with text on every engine
    // An order code other than 1 or 2 sorts by date first.
    sql += QStringLiteral(" order by ");
    if (porTarefa)
        sql += ordem == QLatin1String("1")   ? QStringLiteral("T.CODIGOEMPRESA, T.CODIGOESTAB, T.DATATAREFA")
               : ordem == QLatin1String("2") ? QStringLiteral("E.NOMEEMPRESA, S.NOMEESTAB, T.DATATAREFA")
                                             : QStringLiteral("T.DATATAREFA, T.CODIGOEMPRESA, T.CODIGOESTAB");
    else
        sql += ordem == QLatin1String("1")   ? QStringLiteral("T.CODIGOTAREFA, T.DATATAREFA")
               : ordem == QLatin1String("2") ? QStringLiteral("TA.DESCRTAREFA, T.DATATAREFA")
                                             : QStringLiteral("T.DATATAREFA, T.CODIGOTAREFA");

    const TnpqPowerParam& p = npqPowerParam();
    nQuery q(conexao(), sql);
    // Only parameters present in the chosen text are bound. The start date has a different name in
    // each query, which the bind below takes into account.
    if (porTarefa) {
        q.bind("pCodigoTarefa", p.Param("pCodigoTarefa").GetAsInteger());
    } else {
        q.bind("pCodigoEmpresa", p.Param("pCodigoEmpresa").GetAsInteger());
        q.bind("pCodigoEstab", p.Param("pCodigoEstab").GetAsInteger());
    }
    q.bind(porTarefa ? "pData" : "pDataIni", p.Param("pData").GetAsDate()).bind("pDataFim", p.Param("pDataFim").GetAsDate());
    if (!usuario.isEmpty())
        q.bind("pCodigoUsuario", p.Param("pCodigoUsuario").GetAsInteger());
    q.exec();

    // Filling the list and setting its ticks must not count as changes by the user, so the handler
    // stays blocked until the list is complete.
    m_montando = true;
    TnpqParamItem& lista = npqPowerParam().Param("pTarefa");
    QStringList marcadas;
    while (q.next()) {
        // Trimmed because the value is compared with "1" here and later travels in the line value
        // as the filter of the update.
        const QString situac = q.asString("SITUACTAREFA").trimmed();
        const QString data = textoData(q.asDate("DATATAREFA"));
        QString valor, caption;
        if (porTarefa) {
            // By task the value is company, branch, situation and date: company 12, branch 3,
            // still open gives "12|3|0|" plus the date. The task is left out because it comes from
            // the parameter.
            valor = QStringLiteral("%1|%2|%3|%4").arg(q.asInt("CODIGOEMPRESA")).arg(q.asInt("CODIGOESTAB")).arg(situac, data);
            caption = data + QStringLiteral(" - ") + quatroDigitos(q.asInt("CODIGOEMPRESA")) + QStringLiteral(" - ") +
                      q.asString("NOMEEMPRESA") + QStringLiteral("  ") + quatroDigitos(q.asInt("CODIGOESTAB")) +
                      QStringLiteral(" - ") + q.asString("NOMEESTAB");
        } else {
            // By branch the value starts with the task, so open task 45 gives "45|0|" plus the
            // date. It has one part fewer than in the other mode, and gravar relies on these
            // positions.
            valor = QStringLiteral("%1|%2|%3").arg(q.asInt("CODIGOTAREFA")).arg(situac, data);
            caption = data + QStringLiteral(" - ") + quatroDigitos(q.asInt("CODIGOTAREFA")) + QStringLiteral(" - ") +
                      q.asString("DESCRTAREFA");
        }
        lista.addNameValue(caption, valor);
        // Movements already done start ticked, so a later save keeps them done unless the user
        // clears the tick.
        if (situac == QLatin1String("1"))
            marcadas << valor;
        const QString campos = q.asString("CAMPOTAREFA");
        // Only tasks with field definitions enter the map; gravarLinha uses the presence of the
        // key to decide whether extra fields are needed.
        if (!campos.trimmed().isEmpty()) {
            m_definicoes.insert(valor, campos);
            // What the movement holds: the extra-field dialog and a headless save start from it.
            const QString guardado = q.asString("VALORMOVIM");
            if (!guardado.isEmpty())
                m_valores.insert(valor, guardado);
        }
    }
    lista.SetValue(marcadas.join(QLatin1Char(';')));
    m_montando = false;
    m_montada = true;
    if (porTarefa) {
        m_salvar = false;
        nHabilitarExecutar(form(), false);
    }
}

void TvEscDPBaixarTarefas::Marcar(const QString& valor, bool on)
{
    npqPowerParam().Param("pTarefa").SetChecked(valor, on);
}

void TvEscDPBaixarTarefas::MarcarTodos(bool on)
{
    npqPowerParam().Param("pTarefa").CheckAll(on);
}

void TvEscDPBaixarTarefas::setDialogoMovimento(DialogoMovimento d)
{
    dialogoMovimento() = std::move(d);
}

// Joins the values with a "|" after each one, including the last: "10", "" and "abc" give
// "10||abc|". When all are blank the result is empty, which gravar stores as null instead of a row
// of separators.
QString TvEscDPBaixarTarefas::valorMovimento(const QStringList& valores)
{
    bool todosBrancos = true;
    QString r;
    for (const QString& v : valores) {
        if (!v.trimmed().isEmpty())
            todosBrancos = false;
        r += v + QLatin1Char('|');
    }
    return todosBrancos ? QString() : r;
}

// Rebuilds the fields from their definition, loads the stored values into them and returns the
// text to save. An installed dialog supplies the new values; without one, the fields are read back
// as they stand, so a headless save keeps what was stored.
QString TvEscDPBaixarTarefas::valorDoDialogo(const QString& definicoes, const QString& guardado)
{
    TnpqPowerParam campos = TnpqPowerParam::FromObjectText(definicoes);
    if (!guardado.isEmpty()) {
        // The stored values, one per field in definition order, each followed by "|"; a value the field
        // no longer takes keeps the field's default.
        const QStringList valores = guardado.split(QLatin1Char('|'));
        const auto itens = campos.ByPosition();
        // Bounded by both sizes: "10||abc|" splits into four parts because of the final separator,
        // and with three fields the fourth is ignored. If fields were added to the definition
        // since, those beyond the stored values keep their defaults.
        for (int i = 0; i < int(itens.size()) && i < valores.size(); ++i) {
            try {
                itens[i]->SetAsString(valores[i]);
            } catch (const EnError&) {
            }
        }
    }
    std::optional<QStringList> valores;
    if (dialogoMovimento()) {
        valores = dialogoMovimento()(campos);
    } else {
        QStringList padrao;
        for (const TnpqParamItem* item : campos.ByPosition())
            padrao << item->GetAsString();
        valores = padrao;
    }
    return valores ? valorMovimento(*valores) : QString();
}

// A null pointer means no restriction, so all listed lines are written.
int TvEscDPBaixarTarefas::Gravar()
{
    return gravar(nullptr);
}

// Writes the lines and returns how many ticked ones were handled. A null set writes the whole
// list, while an empty set writes nothing. All updates share one transaction, committed after the
// last line.
int TvEscDPBaixarTarefas::gravar(const QSet<QString>* somente)
{
    nDMConexao& con = conexao();
    const bool porTarefa = modo() == 0;
    const TnpqPowerParam& p = npqPowerParam();
    // Taken before any update, so the loops below work on a fixed copy of the ticks.
    const std::vector<Linha> lista = linhas();
    int total = 0;
    {
        nTransaction tx(con);
        nQuery upd(con, QStringLiteral(
                            " update TAREFAMOVIM set SITUACTAREFA = :pSituacTarefa ,DATAMOVIM = :pDataMovim ,CODIGOUSUARIO = "
                            ":pCodigoUsuario ,ORIGEMDADO = 2 ,VALORMOVIM = :pValorMovimento where DATATAREFA = :pDataTarefa "
                            "and CODIGOEMPRESA = :pCodigoEmpresa and CODIGOESTAB = :pCodigoEstab and SITUACTAREFA = "
                            ":pSituacTarefaFiltro and CODIGOTAREFA = :pCodigoTarefa  "));
        // The parts a mode does not list come from the parameters.
        const int tarefaParam = porTarefa ? int(p.Param("pCodigoTarefa").GetAsInteger()) : 0;
        const int empresaParam = porTarefa ? 0 : int(p.Param("pCodigoEmpresa").GetAsInteger());
        const int estabParam = porTarefa ? 0 : int(p.Param("pCodigoEstab").GetAsInteger());
        const int usuario = con.CodigoUsuario();
        auto gravarLinha = [&](const Linha& l, bool marcada) {
            // Splits the value in the layout Montar gave it for the current mode. The mode must
            // still be the one the list was built with, which holds because changing it empties
            // the list.
            const QStringList partes = l.valor.split(QLatin1Char('|'));
            int empresa, estab, tarefa;
            QString situacao, data;
            if (porTarefa) {
                empresa = partes.value(0).toInt();
                estab = partes.value(1).toInt();
                tarefa = tarefaParam;
                situacao = partes.value(2);
                data = partes.value(3);
            } else {
                empresa = empresaParam;
                estab = estabParam;
                tarefa = partes.value(0).toInt();
                situacao = partes.value(1);
                data = partes.value(2);
            }
            QString valor;
            // Extra fields are asked for only on ticked lines. An unticked line keeps an empty
            // value, so reopening a movement also clears its stored fields.
            if (marcada && m_definicoes.contains(l.valor))
                valor = valorDoDialogo(m_definicoes.value(l.valor), m_valores.value(l.valor));
            upd.bind("pSituacTarefa", marcada ? QStringLiteral("1") : QStringLiteral("0"));
            upd.bind("pDataMovim", QDateTime::currentDateTime());
            upd.bind("pCodigoUsuario", usuario);
            if (valor.isEmpty())
                upd.bindNull("pValorMovimento");
            else
                upd.bind("pValorMovimento", valor);
            upd.bind("pDataTarefa", QDate::fromString(data, QStringLiteral("dd/MM/yyyy")));
            upd.bind("pCodigoEmpresa", empresa).bind("pCodigoEstab", estab).bind("pCodigoTarefa", tarefa);
            // The situation as it was listed is part of the filter. If the movement has changed
            // since the list was built, the update matches no row and leaves that change alone.
            upd.bind("pSituacTarefaFiltro", situacao);
            upd.exec();
        };
        // Restricts a run without a window to the lines it names; the others are not touched even
        // though they appear in the list.
        const auto escrever = [&](const Linha& l) { return !somente || somente->contains(l.valor); };
        // The ticked lines are counted, not the changed rows, so a movement that was already done
        // and stays ticked adds to the total.
        for (const Linha& l : lista)
            if (l.marcada && escrever(l)) {
                gravarLinha(l, true);
                ++total;
            }
        for (const Linha& l : lista)
            if (!l.marcada && escrever(l))
                gravarLinha(l, false);
        tx.commit();
    }
    if (total > 0)
        AddMensagem(5, QStringLiteral("Total de tarefas baixadas ") + QString::number(total));
    // The refreshes come after the commit so that the movement registration and its consultation
    // read the saved state.
    AtualizarDM(QStringLiteral("TvEscDMTarefaMovim"));
    AtualizarDM(QStringLiteral("TvEscDcTarefaMovim"));
    m_salvar = false;
    nHabilitarExecutar(form(), false);
    return total;
}

// The list has to be rebuilt after saving because the line values contain the old situation. A
// line saved from "12|3|0|" would still search for situation 0 on the next save and no longer find
// its row.
void TvEscDPBaixarTarefas::SalvarAlteracoes()
{
    SetParam("pOperacao", QString::fromLatin1(kGravar));
    Gravar();
    SetParam("pOperacao", QString::fromLatin1(kMontar));
    Montar();
}

// Applies the ticks received before the list existed and returns the values of the lines they
// name. The list must be built first. The pending text is cleared at the start, so it is used only
// once, and an empty one returns an empty set.
QSet<QString> TvEscDPBaixarTarefas::aplicarMarcasPendentes()
{
    const QString marcas = m_marcasPendentes.trimmed();
    m_marcasPendentes.clear();
    QSet<QString> nomeadas;
    if (marcas.isEmpty())
        return nomeadas;
    // An asterisk stands for the whole list: each line is ticked and counts as named.
    if (marcas == QLatin1String("*")) {
        MarcarTodos(true);
        for (const Linha& l : linhas())
            nomeadas.insert(l.valor);
        return nomeadas;
    }
    // The names are checked against the list before any tick is set, so one unknown line raises
    // the error while nothing has been ticked or written.
    QSet<QString> existentes;
    for (const Linha& l : linhas())
        existentes.insert(l.valor);
    for (const QString& v : marcas.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (!existentes.contains(v.trimmed()))
            throw EnParam(QStringLiteral("pTarefa"), QStringLiteral("Linha \"%1\" não está na lista!").arg(v.trimmed()));
        nomeadas.insert(v.trimmed());
    }
    // The named lines are ticked; the others keep their state (and are not written).
    TnpqParamItem& lista = npqPowerParam().Param("pTarefa");
    // SetValue replaces the whole selection. The lines already ticked are therefore collected
    // first and the named ones added without repeating any.
    QStringList ticadas = lista.GetChecked();
    const QSet<QString> jaTicadas(ticadas.cbegin(), ticadas.cend());
    for (const QString& v : nomeadas)
        if (!jaTicadas.contains(v))
            ticadas << v;
    lista.SetValue(ticadas.join(QLatin1Char(';')));
    return nomeadas;
}

// Either builds the list or saves it, depending on the hidden switch. A save without a built list
// is treated as a run without a window: build, apply the ticks received, then write.
void TvEscDPBaixarTarefas::Executar()
{
    if (Param(QStringLiteral("pOperacao")) == QLatin1String(kMontar)) {
        Montar();
        return;
    }
    TnDMPowerParam::Executar();
    if (!m_montada) {
        // A run without the window (command line): only the lines it names change.
        const QString pendentes = m_marcasPendentes;
        // The ticks received are set aside during the build and put back afterwards, so that
        // nothing done to the list meanwhile can alter them.
        Montar();
        m_marcasPendentes = pendentes;
        const QSet<QString> nomeadas = aplicarMarcasPendentes();
        // Passes the set even when it is empty, so a run that names no line writes nothing. A null
        // pointer here would write the whole list.
        gravar(&nomeadas);
    } else {
        Gravar();
    }
    // Brings the list in line with the situations just written, which are part of the line values.
    Montar();
}

// Closing is free while nothing is unsaved. Otherwise yes saves and closes, no closes and drops
// the ticks, and cancel keeps the window open.
bool TvEscDPBaixarTarefas::PodeFechar()
{
    if (!m_salvar)
        return true;
    const nBotao b = nMessageDlg(QStringLiteral("Atualizações não foram gravadas. Deseja Gravar?"), nTipoDlg::Confirmacao,
                                 {nBotao::Sim, nBotao::Nao, nBotao::Cancelar});
    if (b == nBotao::Sim) {
        SalvarAlteracoes();
        return true;
    }
    return b == nBotao::Nao;
}
