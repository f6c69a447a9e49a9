#pragma once
#include <QDateTime>
#include <QString>

class nDMConexao;
class TnField;

// Stand-ins of the suite's financial functions that other modules call.

// The financial person of these data: the one already tied to the person code, else the one with the
// same inscription type and federal inscription, else a new one inserted with the next free code
// (name and trade name, the inactive flag, the registration time and the person code). Returns its code.
int suiteFinPessoaFinanceiro(nDMConexao& con, int tipoInscr, const QString& inscrFederal, const QString& nome,
                             const QString& nomeFantasia, bool inativa, const QDateTime& cadastro, int codigoPessoa);

// The shared person-code text handler: a person's code, or the CPF/CNPJ of a registered person (with or
// without punctuation), typed into a person-code field. Unknown inscription: EnField on the field.
void suiteCodigoPessoaSetText(nDMConexao& con, TnField& field, const QString& text);

// Whether the financial data must still be converted before the payables can be used: the cash table
// FPRCAIXA is empty while the old tables "Caixa" and CONTAPAGAR exist and CONTAPAGAR has rows.
bool suiteFinConversaoPendente(nDMConexao& con);
// After the conversion window closed: still not usable when FPRCAIXA is empty while the old payables
// table "ContaPagarAntigo" holds rows or does not exist.
bool suiteFinConversaoIncompleta(nDMConexao& con);
