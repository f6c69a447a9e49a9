#pragma once
#include "DbTest.h"
#include "nAplicacao.h"
#include "vEscDMAgendaUsuario_U.h"

#include <QDateTime>
#include <memory>

void register_agenda(const QString& package, bool load);

// The demo office of that month with its agenda, on a database with the schema.
void gerarEscritorioDemoComAgenda(nDMConexao& con, int ano, int mes);

// A database with five users (1 the manager, 2 to 5 the staff) and helpers to store appointments and
// open the agenda registration as the logged-in user.
class AgendaFixture : public DbTest {
protected:
    void SetUp() override;
    void TearDown() override;

    static QDateTime dt(const char* texto);   // "dd/MM/yyyy hh:mm"
    // Stores a row directly; returns its sequence.
    int linha(int orig, int dest, const char* ini, const char* fim, const QString& titulo, bool concluida = false,
              const QString& regra = {}, const QString& multipla = {});
    nDMPtr<TvEscDMAgendaUsuario> abrir(int usuario = 1);
    // Titles of the rows read, in key order.
    static QStringList titulos(TvEscDMAgendaUsuario& dm);
    int contar(const QString& condicao);
    int m_seq = 100;
};
