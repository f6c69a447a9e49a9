#pragma once
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariant>
#include <vector>

#include "nDataModule.h"

class TnClientDataSet;
class nDMConexao;
class nQuery;

// What the agenda's registration, windows and commands share: one appointment as read from a row or
// computed from a recurring pattern, the expansion of a period, the colours and the conflict check.

// Event types of AGENDAUSUARIO.TIPOTAREFA.
enum class nTipoTarefa { Simples = 0, Padrao = 1, Ocorrencia = 2, Excecao = 3, OcorrenciaPersonalizada = 4 };

// Label colours: a concluded appointment is yellow, a reopened one takes the default colour back.
constexpr int vEscCorConcluido = 0x0000FFFF;
constexpr int vEscCorPadrao = 0x20000000;
// Option bit of OPCAOTAREFA: the appointment takes whole days.
constexpr int vEscOpcaoDiaInteiro = 1;

struct vEscCompromisso {
    int usuarioOrig = 0;
    int seq = 0;
    int usuarioDest = 0;
    int seqPai = 0;             // pattern of an exception (0: none)
    nTipoTarefa tipo = nTipoTarefa::Simples;
    QDateTime inicio;
    QDateTime fim;
    int opcao = 0;
    QString titulo;
    int indice = 0;             // position of an exception's occurrence in its series
    QString regra;              // recurrence rule of a pattern
    QString local;
    QString mensagem;
    QVariant relembrar;
    int estado = 0;
    QVariant labelCor;
    bool concluida = false;
    QVariant contato;
    // Real-estate edition: the person (its group type and code) and the property (office and code).
    QVariant tipoPessoa;
    QVariant pessoa;
    QVariant escrit;
    QVariant imovel;
    QString multipla;
    // false: an occurrence computed from its pattern (not a row of its own)
    bool armazenado = true;

    bool padrao() const { return tipo == nTipoTarefa::Padrao && !regra.isEmpty(); }
    // An occurrence of a series: computed, or stored as a changed occurrence.
    bool daSerie() const { return tipo == nTipoTarefa::Ocorrencia || tipo == nTipoTarefa::OcorrenciaPersonalizada; }
    bool diaInteiro() const { return (opcao & vEscOpcaoDiaInteiro) != 0; }
    // Identity on screen: the stored row's key, or the pattern's key and the occurrence's position.
    bool mesmo(const vEscCompromisso& o) const
    {
        return usuarioOrig == o.usuarioOrig && seq == o.seq && armazenado == o.armazenado &&
               (armazenado || indice == o.indice);
    }
};

// The appointment of the dataset's current record / of the query's current row.
vEscCompromisso vEscLerCompromisso(const TnClientDataSet& ds);
vEscCompromisso vEscLerCompromisso(const nQuery& q);

// Appointments read from the records of one dataset, its fields looked up once.
class vEscLeitorCamposCompromisso {
public:
    explicit vEscLeitorCamposCompromisso(const TnClientDataSet& ds) : m_ds(ds) {}
    // The dataset's current record.
    vEscCompromisso ler();

private:
    const TnClientDataSet& m_ds;
    QHash<const char*, const class TnField*> m_campos;
};

// Appointments read from the rows of one query, its columns looked up once (the PostgreSQL driver
// describes the result anew each time it is asked).
class vEscLeitorCompromissos {
public:
    explicit vEscLeitorCompromissos(const nQuery& q) : m_q(q) {}
    // The query's current row.
    vEscCompromisso ler();

private:
    const nQuery& m_q;
    QHash<QString, int> m_colunas;
};

// The appointments shown in [de, ate): plain rows and changed occurrences that overlap it, and the
// occurrences of each recurring pattern (computed) except those its exception rows replace or remove.
// Ordered by start, then by key. Patterns whose rule is refused show only their first occurrence.
std::vector<vEscCompromisso> vEscExpandirCompromissos(const std::vector<vEscCompromisso>& linhas, const QDateTime& de,
                                                      const QDateTime& ate);

// The appointment being checked, left out of its own conflict check: its stored row (origin and sequence)
// and, for a changed occurrence of a series, the occurrence it replaces (pattern and position).
struct vEscProprioCompromisso {
    int orig = -1;
    int seq = -1;
    int seqPai = -1;
    int indice = -1;
};

// Open appointments of the user that overlap (inicio, fim) by more than their ends, other than the
// appointment itself: stored rows, and every occurrence of the user's open recurring series that falls in
// the period (removed and changed occurrences left to their exception rows). Answers the user's full name
// when something overlaps (the code when the user has no name), a null QString when nothing does.
QString vEscProcurarConflito(nDMConexao& con, int usuario, const QDateTime& inicio, const QDateTime& fim,
                             const vEscProprioCompromisso& proprio = {}, bool* haConflito = nullptr);

// The conflict check: true when nothing overlaps or the user confirms ("OK") the question that names
// the user; false when the user cancels.
bool vEscVerificaEventos(nDMConexao& con, int usuario, const QDateTime& inicio, const QDateTime& fim,
                         const vEscProprioCompromisso& proprio = {});

// Group key of an appointment booked for several users: origin user in five digits and the origin row's
// sequence in ten.
QString vEscChaveMultipla(int usuarioOrig, int seq);

// Name of a user for lists ("ADMINISTRADOR" when the user is not registered).
QString vEscNomeUsuario(nDMConexao& con, int usuario);

// Contact names looked up in the contacts consultation (TvEscDCContato, of another library, created by
// class name on first use and kept while this object lives). Empty when that library is not loaded or
// the contact is not registered.
class vEscNomesContatos {
public:
    explicit vEscNomesContatos(nDMConexao& con) : m_con(con) {}
    QString nome(const QVariant& codigo);

private:
    nDMConexao& m_con;
    nDMPtr<TnDataModule> m_consulta;
    bool m_criada = false;
};
