#pragma once
#include <QDate>
#include <QString>

class nDMConexao;
struct SuiteDemoOptions;

// The demo office's tasks: a classified catalogue (headings and analytic tasks of every period, some
// with extra fields), tasks per branch with responsible users, and the movements of the twelve demo
// months, those before the reference month mostly completed by their users.
void vEscDemoTarefas(nDMConexao& con, const SuiteDemoOptions& opt);

// Step of the demo's main job: generates the movements of the month and returns the counters.
QString vEscDemoJobTarefas(nDMConexao& con, QDate mes);
