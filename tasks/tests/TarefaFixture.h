#pragma once
#include "DbTest.h"
#include "nDMConexao.h"
#include "nDataModule.h"

#include <QDate>
#include <memory>
#include <QString>
#include <QStringList>

// Rows for the task tests: companies, branches, holidays, tasks and links, written straight to the tables.
namespace tarefaFixture {

inline QDate dt(const char* ddmmyyyy)
{
    return QDate::fromString(QString::fromLatin1(ddmmyyyy), QStringLiteral("dd/MM/yyyy"));
}

void empresa(nDMConexao& con, int codigo, const QString& nome);
// A branch; tabFeriado 0 leaves it without a holiday table.
void estab(nDMConexao& con, int empresa, int estab, const QString& nome, int tabFeriado = 0);
void feriado(nDMConexao& con, int tabela, const QDate& data);
void usuario(nDMConexao& con, int codigo, const QString& nome);

struct Tarefa {
    int codigo;
    int tipo = 2;
    QString classif;
    QString descr;
    int periodo = 4;
    QString meses;
    int dia = 0;
    int vcto = 0;
    int usuarioResp = 0;       // 0: none
    QString campoTarefa;
};
void tarefa(nDMConexao& con, const Tarefa& t);
// A link of a task to a branch; dia -1 and usuarioResp 0 leave them empty.
void tarefaEstab(nDMConexao& con, int empresa, int estab, int tarefa, int usuarioResp = 0, int dia = -1);
// A movement written by hand, with the given origin and state.
void movimento(nDMConexao& con, int empresa, int estab, int tarefa, const QDate& data, int origem,
               const QString& situac = QStringLiteral("0"), const QString& valor = {}, int usuarioResp = 0);

// The movements as "E/S/T dd/mm/yyyy" lines in key order (optionally with origin and state).
QStringList movimentos(nDMConexao& con, const QString& cond = {}, bool detalhe = false);
int contar(nDMConexao& con, const QString& table, const QString& cond = {});

// Sets the task mask in the system options (one row).
void mascara(nDMConexao& con, const QString& mascara);

// A process module as the window creates it, without a window, on the test's connection.
template <typename T>
nDMPtr<T> processo(nDMConexao& con)
{
    nDMPtr<T> dm(new T());
    dm->setConexao(&con);
    dm->DataModuleCreate();
    dm->AntesConfigurar(nullptr);
    dm->DepoisConfigurar(nullptr);
    return dm;
}

} // namespace tarefaFixture
