#pragma once
#include "TnDMClientDataSet.h"
#include "vEscAgendaComum.h"

#include <QDateTime>

// Appointments of one agenda: the logged-in user's, another user's (all of it, or only what the
// logged-in user booked there), booked for a group of users and kept equal, recurring series with their
// exception rows, conclusion of one occurrence, of a series up to an occurrence or of the whole series.
class TvEscDMAgendaUsuario : public TnDMClientDataSet {
    Q_OBJECT
public:
    explicit TvEscDMAgendaUsuario(QObject* parent = nullptr);
    ~TvEscDMAgendaUsuario() override;

    QString ClassName() const override { return QStringLiteral("TvEscDMAgendaUsuario"); }
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOUSUARIOORIG;SEQAGENDA"); }
    void DataModuleCreate() override;
    void DataModuleDestroy() override;
    void ValidarDado() override;
    void nClientDataSetBeforeOpen() override;
    void nClientDataSetAfterInsert() override;
    void nClientDataSetBeforePost() override;
    void nClientDataSetAfterPost() override;

    // Real-estate edition: the query reads the person and property columns instead of the contact, and
    // their fields are created (person type as a list, person and property by the dictionary, the
    // office code hidden).
    void PrepararCamposSql();
    void CriarFieldsSelvaneImobiliario();
    // The query's user parameters from the global values (see the class comment).
    void CfgParamSQL();
    // The user parameters, then the period restriction when the framework has a period selection.
    void PrepararSQL();
    // Period of the rows read (recurring patterns are read whatever it is); reloads an open dataset.
    void setPeriodo(const QDateTime& de, const QDateTime& ate);
    QDateTime periodoInicial() const { return m_periodoDe; }
    QDateTime periodoFinal() const { return m_periodoAte; }
    // Reads the rows again for the user chosen now (global values).
    void Recarregar();
    // The registration that answers the warning check (the open agenda), if any.
    static TvEscDMAgendaUsuario* Avisos();

    // The logged-in user has an open appointment that has started (by now / by `agora`).
    bool PodeAvisarAgenda();
    bool TemAviso(const QDateTime& agora);
    // Open appointments of the logged-in user that have started by `agora` (series expanded), the earliest
    // first; appointments that run over months included.
    std::vector<vEscCompromisso> CompromissosAvisar(const QDateTime& agora);

    // The appointments of the rows read that lie in [de, ate), series expanded.
    std::vector<vEscCompromisso> Compromissos(const QDateTime& de, const QDateTime& ate);
    // Moves the dataset to the stored row of an appointment; false when it is not among the rows read.
    bool LocalizarCompromisso(const vEscCompromisso& a);

    // Conclusion and reopening: CONCLUIDA and the label colour of one occurrence (a computed occurrence
    // becomes a changed occurrence of its pattern), of the series up to an occurrence, or of the whole
    // series (the pattern and every stored exception). A plain appointment is its own occurrence.
    enum class nAlcance { Ocorrencia, SerieAteOcorrencia, Serie };
    void Concluir(const vEscCompromisso& a, bool concluida, nAlcance alcance = nAlcance::Ocorrencia);
    // Stores a changed occurrence: a computed one becomes a row of its pattern (type 4), a stored one is
    // updated. `alterar` changes the values before the post. Returns the key of the stored row.
    QPair<int, int> GravarOcorrencia(const vEscCompromisso& a, const std::function<void(TnClientDataSet&)>& alterar);
    // Moves or resizes an appointment (the stored row, or the occurrence stored as a changed one); runs
    // the rights and the conflict check. false when the user refused the conflict question.
    bool Remarcar(const vEscCompromisso& a, const QDateTime& inicio, const QDateTime& fim);

    // Whether the logged-in user may change or delete the appointment: its creator or the agenda's owner.
    bool UsuarioPodeAlterarEvento(const vEscCompromisso& a) const;
    // Refuses a booking in another user's agenda without the right.
    void ValidaUsuario() const;
    // The destination users of the appointment's group, or its own destination.
    QList<int> UsuariosDoCompromisso(const vEscCompromisso& a);

private:
    void propagarGrupo(nUpdateKind kind, const QVariantList& chave);
    void criarCopias();
    QString m_sqlBase;
    QDateTime m_periodoDe;
    QDateTime m_periodoAte;
    nDataSetState m_estadoPost = nDataSetState::Browse;   // FStateDataSet
    bool m_copiar = false;               // the post makes copies for the users of the inclusion list
    bool m_multiplaNula = false;         // the edited row had no group before
    QString m_multiplaExcluida;          // group of the row being deleted
    bool m_verificarConflito = true;
};
