/*
 * Dialog that creates an appointment or edits an existing one, including its recurrence rule. The
 * constructor builds the controls for the product in use and fills them from a copy of the
 * appointment; lerRegra and regraRecorrencia translate between the rule text and the recurrence
 * controls. On OK, accept validates, splits the typed users into the first and the rest, and has
 * UpdateEventValuesFromControls write the fields, either on an appended row or through
 * GravarOcorrencia of the agenda module. The key of the stored row ends up in m_gravado. The
 * agenda timer is paused while the dialog is shown.
 */
#include "ncxSchedulerEventEditor_U.h"
#include "Wqconsts.h"
#include "nAplicacao.h"
#include "nDMConexao.h"
#include "nDireitos.h"
#include "nExceptions.h"
#include "nDialogs.h"
#include "nSQL.h"
#include "SuiteDireitos.h"
#include "vEscDMAgendaUsuario_U.h"
#include "vEscFMAgendaUsuario_U.h"
#include "vEscRecorrencia_U.h"
#include "vEscSFuncoesAgenda.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// Monday first. kDias, kNomesDias and the m_diasSemana check boxes share the same index, so a
// change of order must be made in all of them.
const char* const kDias[] = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};
const char* const kNomesDias[] = {"Seg", "Ter", "Qua", "Qui", "Sex", "Sáb", "Dom"};
// Indexed by the current item of m_frequencia; entry 0 is the item for no repetition and has no
// FREQ value.
const char* const kFreq[] = {"", "DAILY", "WEEKLY", "MONTHLY", "YEARLY"};

} // namespace

// A null appointment means a new one. Otherwise it is copied into m_a, so the caller's object is
// not needed after the constructor.
TncxSchedulerEventEditor::TncxSchedulerEventEditor(TvEscDMAgendaUsuario* agenda, const vEscCompromisso* a, QWidget* parent)
    : QDialog(parent), m_agenda(agenda), m_novo(a == nullptr)
{
    setObjectName(QStringLiteral("ncxSchedulerEventEditor"));
    setWindowTitle(m_novo ? QStringLiteral("Novo Compromisso") : QStringLiteral("Compromisso"));
    if (a)
        m_a = *a;
    auto* lay = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    lay->addLayout(form);
    m_titulo = new QLineEdit(this);
    m_titulo->setObjectName(QStringLiteral("edtTitulo"));
    m_titulo->setMaxLength(100);
    form->addRow(QStringLiteral("&Título:"), m_titulo);
    m_local = new QLineEdit(this);
    m_local->setMaxLength(100);
    form->addRow(QStringLiteral("&Local:"), m_local);

    // Destination user(s) and contact.
    auto* linhaUsuario = new QHBoxLayout;
    m_usuario = new QLineEdit(this);
    m_usuario->setObjectName(QStringLiteral("FFraUsuario"));
    m_usuario->setToolTip(QStringLiteral("Um usuário, ou uma lista (2;3;5 ou 2..5) para agendar a vários usuários"));
    m_nomeUsuario = new QLabel(this);
    m_nomeUsuario->setMinimumWidth(207);
    linhaUsuario->addWidget(m_usuario);
    linhaUsuario->addWidget(m_nomeUsuario, 1);
    form->addRow(QStringLiteral("Usuário &Destino: "), linhaUsuario);
    // Just one of the two sets of controls is created, which is why later code tests these
    // pointers before using them.
    if (PegarProduto() == 2) {
        // The person (its group type and code) and the property; the office code is not typed.
        m_tipoPessoa = new QComboBox(this);
        m_tipoPessoa->setObjectName(QStringLiteral("FFraTipoPessoa"));
        // The blank item carries a null value, so choosing it stores null. The other items come as
        // name=number texts, and the number is kept as an int for findData to match.
        m_tipoPessoa->addItem(QString(), QVariant());
        for (const QString& nv : GetNomesValoresTipoPessoa())
            m_tipoPessoa->addItem(nv.section(QLatin1Char('='), 0, 0), nv.section(QLatin1Char('='), 1).toInt());
        form->addRow(QStringLiteral("Tipo Pessoa"), m_tipoPessoa);
        m_pessoa = new QLineEdit(this);
        m_pessoa->setObjectName(QStringLiteral("FFraCODIGOPESSOAFIN"));
        m_pessoa->setMaxLength(9);
        form->addRow(QStringLiteral("Fornecedor/Cliente"), m_pessoa);
        m_escrit = new QLineEdit(this);
        m_escrit->setObjectName(QStringLiteral("FFraCodigoEscrit"));
        // Hidden but still filled and written back, so the code of an existing appointment is kept
        // when it is saved.
        m_escrit->setVisible(false);
        m_imovel = new QLineEdit(this);
        m_imovel->setObjectName(QStringLiteral("FFraCodigoImovel"));
        m_imovel->setMaxLength(9);
        form->addRow(QStringLiteral("Imóvel"), m_imovel);
    } else {
        auto* linhaContato = new QHBoxLayout;
        m_contato = new QLineEdit(this);
        m_contato->setObjectName(QStringLiteral("FFraContato"));
        m_contato->setMaxLength(6);
        m_nomeContato = new QLabel(this);
        m_nomeContato->setObjectName(QStringLiteral("lblNomeContato"));
        linhaContato->addWidget(m_contato);
        linhaContato->addWidget(m_nomeContato, 1);
        form->addRow(QStringLiteral("Con&tato: "), linhaContato);
        m_contatos = std::make_unique<vEscNomesContatos>(m_agenda->conexao());
    }

    auto* linhaHora = new QHBoxLayout;
    m_inicio = new QDateTimeEdit(this);
    m_inicio->setObjectName(QStringLiteral("dtInicio"));
    m_inicio->setDisplayFormat(QStringLiteral("dd/MM/yyyy HH:mm"));
    m_inicio->setCalendarPopup(true);
    m_fim = new QDateTimeEdit(this);
    m_fim->setObjectName(QStringLiteral("dtFim"));
    m_fim->setDisplayFormat(QStringLiteral("dd/MM/yyyy HH:mm"));
    m_fim->setCalendarPopup(true);
    m_diaInteiro = new QCheckBox(QStringLiteral("Dia &inteiro"), this);
    m_concluida = new QCheckBox(QStringLiteral("Co&ncluir"), this);
    m_concluida->setObjectName(QStringLiteral("cxCheckBoxConcluida"));
    linhaHora->addWidget(new QLabel(QStringLiteral("Data Início:"), this));
    linhaHora->addWidget(m_inicio);
    linhaHora->addWidget(new QLabel(QStringLiteral("Data Final:"), this));
    linhaHora->addWidget(m_fim);
    linhaHora->addWidget(m_diaInteiro);
    linhaHora->addWidget(m_concluida);
    lay->addLayout(linhaHora);

    m_btnRecorrencia = new QPushButton(QStringLiteral("&Recorrência..."), this);
    m_btnRecorrencia->setObjectName(QStringLiteral("btnRecorrencia"));
    m_btnRecorrencia->setCheckable(true);
    m_btnRecorrencia->setAutoDefault(false);
    lay->addWidget(m_btnRecorrencia, 0, Qt::AlignLeft);
    m_painelRecorrencia = new QWidget(this);
    auto* lr = new QHBoxLayout(m_painelRecorrencia);
    lr->setContentsMargins(0, 0, 0, 0);
    m_frequencia = new QComboBox(m_painelRecorrencia);
    m_frequencia->setObjectName(QStringLiteral("cbFrequencia"));
    // The order must follow kFreq: the index chosen here is the index of the FREQ value.
    m_frequencia->addItems({QStringLiteral("Não se repete"), QStringLiteral("Diária"), QStringLiteral("Semanal"),
                            QStringLiteral("Mensal"), QStringLiteral("Anual")});
    m_intervalo = new QSpinBox(m_painelRecorrencia);
    m_intervalo->setRange(1, 99);
    m_intervalo->setPrefix(QStringLiteral("a cada "));
    lr->addWidget(m_frequencia);
    lr->addWidget(m_intervalo);
    for (int d = 0; d < 7; ++d) {
        auto* c = new QCheckBox(QString::fromUtf8(kNomesDias[d]), m_painelRecorrencia);
        m_diasSemana << c;
        lr->addWidget(c);
    }
    m_temFim = new QCheckBox(QStringLiteral("até"), m_painelRecorrencia);
    m_ate = new QDateEdit(m_painelRecorrencia);
    m_ate->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    m_ate->setCalendarPopup(true);
    lr->addWidget(m_temFim);
    lr->addWidget(m_ate);
    lr->addStretch(1);
    m_painelRecorrencia->setVisible(false);
    lay->addWidget(m_painelRecorrencia);
    // Connected before the values are loaded, so that checking the button in lerRegra also opens
    // the panel.
    connect(m_btnRecorrencia, &QPushButton::toggled, m_painelRecorrencia, &QWidget::setVisible);

    m_mensagem = new QPlainTextEdit(this);
    m_mensagem->setObjectName(QStringLiteral("memMensagem"));
    lay->addWidget(new QLabel(QStringLiteral("Mensagem"), this));
    lay->addWidget(m_mensagem, 1);

    // OK is not the default button: Enter moves between the controls (Ctrl+Enter saves).
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("btnOk"));
    m_ok->setAutoDefault(false);
    m_ok->setDefault(false);
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cancelar->setAutoDefault(false);
    botoes->addWidget(m_ok);
    botoes->addWidget(cancelar);
    connect(m_ok, &QPushButton::clicked, this, &TncxSchedulerEventEditor::accept);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    lay->addLayout(botoes);

    // Values of the appointment.
    nDMConexao& con = m_agenda->conexao();
    if (!m_novo) {
        m_titulo->setText(m_a.titulo);
        m_local->setText(m_a.local);
        m_inicio->setDateTime(m_a.inicio);
        m_fim->setDateTime(m_a.fim);
        m_diaInteiro->setChecked(m_a.diaInteiro());
        m_concluida->setChecked(m_a.concluida);
        m_mensagem->setPlainText(m_a.mensagem);
        // Takes a null control, that of the other edition, and leaves the field blank for a null
        // value.
        auto mostrar = [](QLineEdit* e, const QVariant& v) {
            if (e && !v.isNull())
                e->setText(v.toString());
        };
        mostrar(m_contato, m_a.contato);
        mostrar(m_pessoa, m_a.pessoa);
        mostrar(m_escrit, m_a.escrit);
        mostrar(m_imovel, m_a.imovel);
        // findData gives -1 for a type that is not in the list; max turns that into item 0, the
        // blank one.
        if (m_tipoPessoa && !m_a.tipoPessoa.isNull())
            m_tipoPessoa->setCurrentIndex(std::max(0, m_tipoPessoa->findData(m_a.tipoPessoa.toInt())));
        // Must come after m_inicio is set, because lerRegra takes its proposed end date from it.
        lerRegra(m_a.padrao() ? m_a.regra : QString());
    }
    // The destination is the appointment's own user, else the one in the global
    // gCodigoUsuarioDest, else the connected user. A stored user 0 counts as none.
    QString dest = m_novo || m_a.usuarioDest == 0 ? QString() : QString::number(m_a.usuarioDest);
    if (dest.isEmpty())
        dest = nAplicacao::instance().global(QStringLiteral("gCodigoUsuarioDest")).trimmed();
    if (dest.isEmpty())
        dest = QString::number(con.CodigoUsuario());
    m_usuario->setText(dest);
    // setText does not emit editingFinished, so the name beside the code is looked up by hand this
    // first time.
    ControlExit();
    if (m_contato)
        m_nomeContato->setText(m_contatos->nome(m_contato->text()));
    // Booking for others needs the right; an occurrence or a changed occurrence keeps its series' rule.
    m_usuario->setEnabled(PegarDireito(con, actDireitoAgendaCompromisso()) == nDireitoConcedido);
    // With the button disabled, regraRecorrencia gives an empty text and the rule column is left
    // untouched on saving.
    if (!m_novo && (m_a.daSerie() || !m_a.armazenado))
        m_btnRecorrencia->setEnabled(false);
    // textEdited is emitted for typing and not for setText, so code that fills the field does not
    // change the recurrence button.
    connect(m_usuario, &QLineEdit::textEdited, this, [this] { ControlChange(); });
    connect(m_usuario, &QLineEdit::editingFinished, this, [this] { ControlExit(); });
    if (m_contato)
        connect(m_contato, &QLineEdit::editingFinished, this, [this] { m_nomeContato->setText(m_contatos->nome(m_contato->text())); });
    resize(620, 420);
}

TncxSchedulerEventEditor::~TncxSchedulerEventEditor()
{
    // Covers a dialog destroyed while shown, without passing through done; the flag keeps the
    // timer from being released twice.
    if (m_timerParado)
        vEscPararTimerAgenda(false);
}

// Proposes a period and, with it, an end of recurrence one month after the start. addMonths stays
// inside the month: 31/01/2026 gives 28/02/2026.
void TncxSchedulerEventEditor::setHorario(const QDateTime& inicio, const QDateTime& fim)
{
    m_inicio->setDateTime(inicio);
    m_fim->setDateTime(fim);
    m_ate->setDate(inicio.date().addMonths(1));
}

// Sets the recurrence controls from a stored rule, splitting it at the semicolons and each part at
// its equals sign. An empty rule leaves the panel closed, with no repetition and an end date one
// month after the start.
void TncxSchedulerEventEditor::lerRegra(const QString& regra)
{
    m_frequencia->setCurrentIndex(0);
    m_ate->setDate(m_inicio->date().addMonths(1));
    if (regra.isEmpty())
        return;
    m_btnRecorrencia->setChecked(true);
    for (const QString& parte : regra.split(QLatin1Char(';'))) {
        const QString chave = parte.section(QLatin1Char('='), 0, 0).trimmed().toUpper();
        const QString valor = parte.section(QLatin1Char('='), 1).trimmed().toUpper();
        if (chave == QLatin1String("FREQ")) {
            // Starts at 1 because entry 0 of kFreq is empty and stands for no repetition.
            for (int i = 1; i < 5; ++i)
                if (valor == QLatin1String(kFreq[i]))
                    m_frequencia->setCurrentIndex(i);
        } else if (chave == QLatin1String("INTERVAL")) {
            m_intervalo->setValue(valor.toInt());
        } else if (chave == QLatin1String("BYDAY")) {
            for (int d = 0; d < 7; ++d)
                m_diasSemana[d]->setChecked(valor.split(QLatin1Char(',')).contains(QLatin1String(kDias[d])));
        } else if (chave == QLatin1String("UNTIL")) {
            m_temFim->setChecked(true);
            // The first eight characters are the date: 20260630T235959 gives 30/06/2026.
            // regraRecorrencia puts the time back.
            m_ate->setDate(QDate::fromString(valor.left(8), QStringLiteral("yyyyMMdd")));
        }
    }
}

// Builds the rule from the controls. Weekly, every 2, on Monday and Wednesday until 30/06/2026
// gives FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE;UNTIL=20260630T235959. An interval of 1 is left out,
// being the default of the standard. The result is empty without a frequency or while the
// recurrence button is disabled.
QString TncxSchedulerEventEditor::regraRecorrencia() const
{
    const int f = m_frequencia->currentIndex();
    if (f <= 0 || !m_btnRecorrencia->isEnabled())
        return {};
    QStringList partes{QStringLiteral("FREQ=") + QLatin1String(kFreq[f])};
    if (m_intervalo->value() > 1)
        partes << QStringLiteral("INTERVAL=%1").arg(m_intervalo->value());
    // Index 2 is WEEKLY. With no day checked BYDAY is left out, and the series then repeats on the
    // weekday of its start.
    if (f == 2) {
        QStringList dias;
        for (int d = 0; d < 7; ++d)
            if (m_diasSemana[d]->isChecked())
                dias << QLatin1String(kDias[d]);
        if (!dias.isEmpty())
            partes << QStringLiteral("BYDAY=") + dias.join(QLatin1Char(','));
    }
    // UNTIL is inclusive, and the last second of the day keeps an occurrence at any hour of that
    // date in the series.
    if (m_temFim->isChecked())
        partes << QStringLiteral("UNTIL=") + m_ate->date().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("T235959");
    return partes.join(QLatin1Char(';'));
}

// Splits the typed users into the first one and what remains to be booked. A single code has an
// empty rest, and "2;3;5" gives "2" and "3;5".
QPair<QString, QString> TncxSchedulerEventEditor::DividirUsuarios(const QString& texto)
{
    const QString t = texto.trimmed();
    const int a = int(t.indexOf(QLatin1Char(';')));
    const int b = int(t.indexOf(QLatin1String("..")));
    if (a < 0 && b < 0)
        return {t, QString()};
    // The separator that comes first decides: "2;4..6" gives "2" and "4..6", leaving the range
    // whole for a later split.
    if (a >= 0 && (b < 0 || a < b))
        return {t.left(a).trimmed(), t.mid(a + 1).trimmed()};
    bool ok = false;
    const int primeiro = t.left(b).trimmed().toInt(&ok);
    // A range that does not begin with a number is handed back as typed; accept then refuses it as
    // an invalid user.
    if (!ok)
        return {t.left(b).trimmed(), t.mid(b + 2).trimmed()};
    // The range loses its first user: t.mid(b) still holds the dots, so "2..5" gives "2" and
    // "3..5".
    return {QString::number(primeiro), QString::number(primeiro + 1) + t.mid(b)};
}

void TncxSchedulerEventEditor::ControlChange()
{
    // A list of users cannot be booked as a recurring appointment.
    const QString t = m_usuario->text();
    // A single dot is enough, so the button is already disabled while a range such as 2..5 is
    // being typed.
    const bool lista = t.contains(QLatin1Char(';')) || t.contains(QLatin1Char('.'));
    const bool daSerie = !m_novo && (m_a.daSerie() || !m_a.armazenado);
    m_btnRecorrencia->setEnabled(!lista && !daSerie);
    // Unchecking also hides the panel, through the toggled signal.
    if (lista)
        m_btnRecorrencia->setChecked(false);
}

void TncxSchedulerEventEditor::ControlExit()
{
    const QString t = m_usuario->text().trimmed();
    bool ok = false;
    const int u = t.toInt(&ok);
    // Text that is not one whole number is shown as several users; accept does the real check.
    if (!ok) {
        m_nomeUsuario->setText(t.isEmpty() ? QString() : QStringLiteral("Vários usuários"));
        return;
    }
    const QString nome = PegarValorCampo(m_agenda->conexao(), QStringLiteral("USUARIO"), QStringLiteral("NOMEUSUARIO"),
                                         QStringLiteral("CODIGOUSUARIO = ") + ValorParaSQL(m_agenda->conexao(), u, nTipoCampo::Inteiro))
                             .toString();
    // User 0 is shown as the administrator when the table has no name for it; other codes without
    // a name are shown as not registered.
    m_nomeUsuario->setText(!nome.isEmpty() ? nome : (u == 0 ? QStringLiteral("ADMINISTRADOR") : QStringLiteral("Valor não cadastrado")));
}

// Reports a problem by throwing EnError, with the focus already on the control at fault where
// there is one, and returns true otherwise. accept relies on the exception and ignores the result.
bool TncxSchedulerEventEditor::IsValid()
{
    if (m_usuario->text().trimmed().isEmpty()) {
        m_usuario->setFocus();
        throw EnError(vEscSUsuarioInvalido);
    }
    // Equal start and end are accepted, so an appointment may have no length.
    if (m_fim->dateTime() < m_inicio->dateTime()) {
        m_fim->setFocus();
        throw EnError(QStringLiteral("A data final não pode ser anterior à data inicial!"));
    }
    const QString regra = regraRecorrencia();
    // An empty rule means no repetition and must skip Validar, which refuses an empty text.
    if (!regra.isEmpty()) {
        const QString erro = TvEscRecorrencia::Validar(regra);
        if (!erro.isEmpty())
            throw EnError(erro);
    }
    return true;
}

// Writes the controls to the current row of ds, which must already be in insertion or edition. It
// does not post: accept does so for a new appointment, and for an existing one this runs inside
// GravarOcorrencia.
void TncxSchedulerEventEditor::UpdateEventValuesFromControls(TnClientDataSet& ds, const QString& destino)
{
    auto texto = [](const QString& s) { return s.trimmed().isEmpty() ? QVariant() : QVariant(s.trimmed()); };
    ds.FieldByName("TITULOTAREFA").setValue(texto(m_titulo->text()));
    ds.FieldByName("LOCALIZACAOTAREFA").setValue(texto(m_local->text()));
    ds.FieldByName("MENSAGEMTAREFA").setValue(texto(m_mensagem->toPlainText()));
    QDateTime ini = m_inicio->dateTime(), fim = m_fim->dateTime();
    // Clears just the whole-day bit; the other options of the row are kept.
    int opcao = ds.FieldByName("OPCAOTAREFA").asInteger() & ~vEscOpcaoDiaInteiro;
    if (m_diaInteiro->isChecked()) {
        ini = QDateTime(ini.date(), QTime(0, 0));
        // A whole-day appointment ends at the midnight after its last day. From 02/03 14:00 to
        // 02/03 15:00 it becomes 02/03 00:00 to 03/03 00:00. An end already at midnight of a later
        // day stays as it is, so saving again does not add a day.
        fim = QDateTime(std::max(fim.date(), ini.date()).addDays(fim.time() == QTime(0, 0) && fim.date() > ini.date() ? 0 : 1), QTime(0, 0));
        opcao |= vEscOpcaoDiaInteiro;
    }
    ds.FieldByName("OPCAOTAREFA").setValue(opcao);
    ds.FieldByName("DATAHORAINICIO").setValue(ini);
    ds.FieldByName("DATAHORAFIM").setValue(fim);
    // The link columns of the edition: the trimmed text of their controls, null when blank.
    auto codigo = [&](const char* coluna, QLineEdit* e) {
        // The column may be absent from the data set and the control from this edition; either way
        // there is nothing to write.
        TnField* f = ds.FindField(QLatin1String(coluna));
        if (!f || !e)
            return;
        if (e->text().trimmed().isEmpty())
            f->clear();
        else
            f->setText(e->text().trimmed());   // a code that is not a number is refused on its field
    };
    codigo("CODIGOCONTATO", m_contato);
    codigo("CODIGOPESSOAFIN", m_pessoa);
    codigo("CODIGOESCRIT", m_escrit);
    codigo("CODIGOIMOVEL", m_imovel);
    if (TnField* f = ds.FindField(QStringLiteral("TIPOGRUPOPESSOA")); f && m_tipoPessoa)
        f->setValue(m_tipoPessoa->currentData());
    ds.FieldByName("CODIGOUSUARIODEST").setValue(destino.toInt());
    // For an occurrence, a changed occurrence or a list of users the button is disabled, and the
    // column keeps the value it has.
    if (m_btnRecorrencia->isEnabled()) {
        const QString regra = regraRecorrencia();
        ds.FieldByName("INFORECORRENCIATAREFA").setValue(regra.isEmpty() ? QVariant() : QVariant(regra));
    }
    // The colour is set together with the flag, so the two agree on each save.
    if (m_concluida->isChecked()) {
        ds.FieldByName("CONCLUIDA").setValue(QStringLiteral("1"));
        ds.FieldByName("LABELCOR").setValue(vEscCorConcluido);
    } else {
        ds.FieldByName("CONCLUIDA").setValue(QStringLiteral("0"));
        ds.FieldByName("LABELCOR").setValue(vEscCorPadrao);
    }
}

// Validates and stores, and closes the dialog when that worked. An EnError is shown and leaves the
// dialog open with what was typed, so the user can correct it and press OK again.
void TncxSchedulerEventEditor::accept()
{
    try {
        IsValid();
        const auto [destino, resto] = DividirUsuarios(m_usuario->text());
        bool ok = false;
        destino.toInt(&ok);
        if (!ok) {
            m_usuario->setFocus();
            throw EnError(vEscSUsuarioInvalido);
        }
        // The user field is enabled when the right was held at opening, so this asks again at the
        // moment of saving. Booking for oneself needs no right.
        if (destino != QString::number(m_agenda->conexao().CodigoUsuario()) &&
            PegarDireito(m_agenda->conexao(), actDireitoAgendaCompromisso()) != nDireitoConcedido && m_usuario->isEnabled())
            throw EnError(vEscSSemDireitoAgendar);
        // The first user goes into the row itself and the rest into this global, set before the
        // row is stored. A failure below empties it, so that the list does not linger for a later
        // inclusion.
        nAplicacao::instance().setGlobal(QStringLiteral("gInclusionCodigoUsuarioDest"), resto);
        TnClientDataSet& ds = m_agenda->cds();
        try {
            if (m_novo) {
                ds.Append();
                UpdateEventValuesFromControls(ds, destino);
                // The key is read before Post and put over the values read afterwards, so
                // m_gravado names this row even if the data set stands elsewhere after posting.
                const int orig = ds.FieldByName("CODIGOUSUARIOORIG").asInteger();
                const int seq = ds.FieldByName("SEQAGENDA").asInteger();
                ds.Post();
                m_gravado = vEscLerCompromisso(ds);
                m_gravado.usuarioOrig = orig;
                m_gravado.seq = seq;
            } else {
                // The callback fills whichever row GravarOcorrencia opens. Its result is the key
                // of the stored row, originating user and sequence, which may differ from that of
                // m_a when the occurrence had no row of its own.
                const auto chave = m_agenda->GravarOcorrencia(m_a, [&](TnClientDataSet& d) { UpdateEventValuesFromControls(d, destino); });
                m_gravado = m_a;
                m_gravado.usuarioOrig = chave.first;
                m_gravado.seq = chave.second;
                m_gravado.armazenado = true;
            }
        } catch (...) {
            // Leaves no half-made insertion or edition behind, since the next attempt uses the
            // same data set. The exception then goes on to the handlers below.
            if (ds.State() != nDataSetState::Browse)
                ds.Cancel();
            nAplicacao::instance().setGlobal(QStringLiteral("gInclusionCodigoUsuarioDest"), QString());
            throw;
        }
    } catch (const EnAbort&) {
        // The conflict question was refused: nothing is stored.
        QDialog::reject();
        return;
    } catch (const EnError& e) {
        nMessageDlg(e.message(), nTipoDlg::Erro, {nBotao::Ok});
        return;
    }
    QDialog::accept();
}

void TncxSchedulerEventEditor::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A dialog can receive several show events; the flag keeps one pause matched with one release,
    // in done or in the destructor.
    if (!m_timerParado) {
        vEscPararTimerAgenda(true);
        m_timerParado = true;
    }
    m_titulo->setFocus();
}

// accept, reject and closing the window pass through here, so the timer runs again whichever way
// the dialog ends.
void TncxSchedulerEventEditor::done(int r)
{
    if (m_timerParado) {
        vEscPararTimerAgenda(false);
        m_timerParado = false;
    }
    QDialog::done(r);
}

// Enter goes to the next control and Shift+Enter to the previous one, while Ctrl+Enter saves.
// Other keys go to QDialog, which closes on Esc.
void TncxSchedulerEventEditor::keyPressEvent(QKeyEvent* e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        if (e->modifiers() & Qt::ControlModifier) {
            accept();
            return;
        }
        // In the message box Enter belongs to the text, so the focus is not moved from there.
        if (!qobject_cast<QPlainTextEdit*>(focusWidget())) {
            focusNextPrevChild(!(e->modifiers() & Qt::ShiftModifier));
            return;
        }
    }
    QDialog::keyPressEvent(e);
}
