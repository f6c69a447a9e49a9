/*
 * Registers the time users spend per day, company and activity, on top of the base data set, whose
 * steps each override runs first. The constructor sets the query and menu entry, and
 * DataModuleCreate then describes the fields through a function shared with the consultation.
 * While a row is entered, the insert hook proposes the current user and ConfigurarAutoValor stamps
 * the origin of the data. Saving and deleting outside an import pass through checarOutroUsuario,
 * which stops work on another user's row when the right is denied. The hours check is reached
 * through a process-wide callback that has to be installed before the window is configured.
 */
#include "vEscDMTempoUso_U.h"
#include "Wqconsts.h"
#include "nDMConexao.h"
#include "nDireitos.h"
#include "nExceptions.h"
#include "nIForm.h"
#include "vEscDireitoUsuario.h"

namespace {
// Holds the one callback shared by all instances. Being a local static, it is built on first use,
// so setAbrirTotalHoras can be called from other start-up code without depending on initialization
// order.
TvEscDMTempoUso::AbrirTotalHoras& abrirTotalHoras()
{
    static TvEscDMTempoUso::AbrirTotalHoras f;
    return f;
}
} // namespace

void TvEscDMTempoUso::setAbrirTotalHoras(AbrirTotalHoras abrir) { abrirTotalHoras() = std::move(abrir); }

TvEscDMTempoUso::TvEscDMTempoUso(QObject* parent) : TnDMClientDataSet(parent)
{
    cds().CommandText = QStringLiteral(
        "Select t_t.DATAUSO,t_t.CODIGOEMPRESA,t_t.CODIGOUSUARIO,t_t.CODIGOATIVIDADE,t_t.ORIGEMDADO,t_t.TEMPOUSO,"
        "t_t.DESCRICAO from TEMPOUSO t_t ORDER BY t_t.DATAUSO,t_t.CODIGOUSUARIO,t_t.CODIGOEMPRESA,t_t.CODIGOATIVIDADE,"
        "t_t.ORIGEMDADO");
    CadCons = QStringLiteral("TvEscDCTempoUso");
    Relatorios = {QStringLiteral("vEscRRTempoUso")};
    // Same columns in the same order as the ORDER BY above and as ChavePrimaria; keep the three in
    // step when the key changes.
    DefAdic.Ordem = QStringLiteral("DATAUSO, CODIGOUSUARIO, CODIGOEMPRESA, CODIGOATIVIDADE, ORIGEMDADO");
    // A changed measured row becomes origin 4, which is part of the key; a row may also be moved to the
    // right company, activity or day.
    PodeAlterarChave = true;
    nMenuDef m;
    m.Category = QStringLiteral("02 Movimentos\\25 Custos e Produtividade");
    m.Caption = QStringLiteral("Tempo Uso");
    m.Index = 40;
    m.ShortCutStr = QStringLiteral("Shift+Ctrl+U");
    m.ImageIndex = 181;
    m.Separador = true;
    DefAdic.Menus.push_back(m);
}

// With no parameters set, the selection falls back to a lower and an upper limit on the date of
// use.
QString TvEscDMTempoUso::PegarVerificaSelecao() const
{
    return m_verificaSelecao.isEmpty() ? QStringLiteral("DataUso_MAIORIGUAL;DataUso_MENORIGUAL") : m_verificaSelecao;
}

// Takes the data set by reference so that the registration and its consultation get the same
// definitions. Rules that belong to the registration alone, such as accepting zero, stay in its
// DataModuleCreate.
void vEscConfigurarCamposTempoUso(TnDMClientDataSet& dm)
{
    TnField& data = dm.campo(QStringLiteral("DATAUSO"));
    data.Required = true;
    data.DisplayLabel = QStringLiteral("Data");
    data.Definicao.Hint = QStringLiteral("Informe a data");

    TnField& empresa = dm.campo(QStringLiteral("CODIGOEMPRESA"));
    empresa.Required = true;
    empresa.Definicao.Dicionario = QStringLiteral("CODIGOEMPRESA");
    empresa.Definicao.LinkKeyFields = QStringLiteral("CODIGOEMPRESA");

    TnField& usuario = dm.campo(QStringLiteral("CODIGOUSUARIO"));
    usuario.Required = true;
    usuario.Definicao.Dicionario = QStringLiteral("CODIGOUSUARIO");
    usuario.Definicao.LinkKeyFields = QStringLiteral("CODIGOUSUARIO");

    TnField& atividade = dm.campo(QStringLiteral("CODIGOATIVIDADE"));
    atividade.Required = true;
    atividade.Definicao.Dicionario = QStringLiteral("CODIGOATIVIDADE");
    atividade.Definicao.LinkKeyFields = QStringLiteral("CODIGOATIVIDADE");

    // Required, yet hidden and read-only: the user has no way to fill it, so the row depends on
    // ConfigurarAutoValor to supply the value.
    TnField& origem = dm.campo(QStringLiteral("ORIGEMDADO"));
    origem.Required = true;
    origem.Visible = false;
    origem.ReadOnly = true;
    origem.DisplayLabel = QStringLiteral("Origem Dado");
    origem.Definicao.Hint = QStringLiteral("Informe a origem dos dados");
    origem.Definicao.NomesValores = QStringList{QStringLiteral("Calculado=1"), QStringLiteral("Digitado=2"),
                                                QStringLiteral("Importado=3"), QStringLiteral("Alterado=4")};

    // The column holds seconds and the type converts them for display, so 3661 stands for
    // 01:01:01. Nine characters leave room for three hour digits, as in 100:00:00.
    TnField& tempo = dm.campo(QStringLiteral("TEMPOUSO"));
    tempo.Required = true;
    tempo.TipoDado = ntdSegundoParaHoras;
    tempo.ValidChars = QStringLiteral("0123456789:");
    tempo.Definicao.Tamanho = 9;
    tempo.DisplayLabel = QStringLiteral("Tempo (HH:MM:SS)");
    tempo.Definicao.Hint = QStringLiteral("Informe o tempo em HH:MM:SS");
}

// The shared definitions come first because the loop and the memo setting below only refine fields
// for this registration.
void TvEscDMTempoUso::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    vEscConfigurarCamposTempoUso(*this);
    // Company 0 and activity 0 mean none: they pass without a look-up.
    for (const char* nome : {"CODIGOEMPRESA", "CODIGOATIVIDADE"}) {
        TnField& f = campo(QLatin1String(nome));
        f.MinValue = 0;
        f.Definicao.LinkZeroNenhum = true;
    }
    TnField& descr = campo(QStringLiteral("DESCRICAO"));
    descr.DisplayLabel = QStringLiteral("Descrição Uso");
    descr.Definicao.TipoControle = ntcMemo;
}

// The button depends on the callback being present at this moment; installing it later does not
// add a button to a window already configured. The click looks the callback up again, so a
// replacement installed meanwhile is the one that runs.
void TvEscDMTempoUso::DepoisConfigurar(nIForm* form)
{
    TnDMClientDataSet::DepoisConfigurar(form);
    if (!form || !abrirTotalHoras())
        return;
    form->CriarToolButton({.caption = QStringLiteral("Total Horas"),
                           .hint = QStringLiteral("Verificar total horas"),
                           .imageIndex = 76,
                           .shortCut = QStringLiteral("F6"),
                           .onClick = [] { abrirTotalHoras()(); }});
}

void TvEscDMTempoUso::nClientDataSetAfterInsert()
{
    TnDMClientDataSet::nClientDataSetAfterInsert();
    cds().FieldByName(QStringLiteral("CODIGOUSUARIO")).setValue(conexao().CodigoUsuario());
}

// Chooses the origin from the state of the row. An insert gives 3 during an import and 2
// otherwise. An edit leaves 2 alone and turns the other origins into 4, so a row with origin 1
// becomes 4 while a typed one stays 2.
void TvEscDMTempoUso::ConfigurarAutoValor(const nSender& sender)
{
    TnDMClientDataSet::ConfigurarAutoValor(sender);
    // Set in code: the field stays read-only for typing.
    TnField& origem = cds().FieldByName(QStringLiteral("ORIGEMDADO"));
    // Calls raised for something other than the whole data set must not touch the origin.
    if (!sender.isDataSet())
        return;
    if (cds().State() == nDataSetState::Insert)
        origem.setValue(importando() ? 3 : 2);
    else if (cds().State() == nDataSetState::Edit && origem.asInteger() != 2)
        origem.setValue(4);
}

// A missing user and the current user pass without a look-up of the right. For another user only
// an explicit denial refuses, and the exception names CODIGOUSUARIO as the field at fault.
void TvEscDMTempoUso::checarOutroUsuario(const QVariant& usuario) const
{
    if (usuario.isNull() || !usuario.isValid() || usuario.toInt() == conexao().CodigoUsuario())
        return;
    if (PegarDireito(conexao(), vEscDireitoAlterarTempoUsoOutroUsuario) == nDireitoNegado)
        throw EnField(QStringLiteral("CODIGOUSUARIO"), vEscSUsuarioAlteracao);
}

// An import skips the ownership check, since its rows may belong to many users. In an edit both
// the new and the old user are checked: if user 7 takes over a row of user 9, the new value 7
// passes, but the old value 9 still needs the right.
void TvEscDMTempoUso::ValidarDado()
{
    TnDMClientDataSet::ValidarDado();
    if (importando())
        return;
    const TnField& usuario = cds().FieldByName(QStringLiteral("CODIGOUSUARIO"));
    checarOutroUsuario(usuario.value());
    // Changing or re-assigning a row that belonged to another user needs the right too.
    if (cds().State() == nDataSetState::Edit)
        checarOutroUsuario(usuario.oldValue());
}

// Deleting follows the same ownership rule as saving, and an import is exempt here too.
void TvEscDMTempoUso::nClientDataSetBeforeDelete()
{
    TnDMClientDataSet::nClientDataSetBeforeDelete();
    if (!importando())
        checarOutroUsuario(cds().FieldByName(QStringLiteral("CODIGOUSUARIO")).value());
}
