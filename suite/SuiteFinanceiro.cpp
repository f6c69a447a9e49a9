/*
 * Resolves persons for the financial side and answers whether its data still awaits conversion. A
 * person is looked up by code, then by inscription, and inserted when neither finds one; typed
 * text becomes a person code on a field. The two conversion checks share one row-count helper.
 * Nothing is kept between calls, so the answers follow the database as it stands.
 */
#include "SuiteFinanceiro.h"

#include "TnClientDataSet.h"
#include "Wqconsts.h"
#include "nDMConexao.h"
#include "nExceptions.h"
#include "nSQL.h"

int suiteFinPessoaFinanceiro(nDMConexao& con, int tipoInscr, const QString& inscrFederal, const QString& nome,
                             const QString& nomeFantasia, bool inativa, const QDateTime& cadastro, int codigoPessoa)
{
    {
        // If several rows carry the person code, the ordering returns the lowest one, so repeated
        // calls agree.
        nQuery q(con, QStringLiteral("select CODIGOPESSOAFIN from PESSOAFINANCEIRO where CODIGOPESSOA = :pPessoa "
                                     "order by CODIGOPESSOAFIN"));
        q.bind(QStringLiteral("pPessoa"), codigoPessoa).exec();
        if (q.next())
            return q.asInt(QStringLiteral("CODIGOPESSOAFIN"));
    }
    // A blank inscription skips this search, since it could match an unrelated row of the same
    // type stored blank. The insert below trims the value too, so a later call finds it.
    if (!inscrFederal.trimmed().isEmpty()) {
        nQuery q(con, QStringLiteral("select CODIGOPESSOAFIN from PESSOAFINANCEIRO where TIPOINSCR = :pTipo and "
                                     "INSCRFEDERAL = :pInscr order by CODIGOPESSOAFIN"));
        q.bind(QStringLiteral("pTipo"), tipoInscr).bind(QStringLiteral("pInscr"), inscrFederal.trimmed()).exec();
        if (q.next())
            return q.asInt(QStringLiteral("CODIGOPESSOAFIN"));
    }
    const int codigo = int(PegarProximoCodigo(con, QStringLiteral("PESSOAFINANCEIRO"), QStringLiteral("CODIGOPESSOAFIN")));
    nQuery ins(con, QStringLiteral("insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, CODIGOPESSOA, TIPOINSCR, INSCRFEDERAL, "
                                   "NOMEPESSOAFIN, NOMEFANTASIAPESSOAFIN, INATIVAPESSOAFIN, DATAHORACADASTRO) values "
                                   "(:pCodigo, :pPessoa, :pTipo, :pInscr, :pNome, :pFantasia, :pInativa, :pCadastro)"));
    ins.bind(QStringLiteral("pCodigo"), codigo)
        .bind(QStringLiteral("pPessoa"), codigoPessoa)
        .bind(QStringLiteral("pTipo"), tipoInscr)
        .bind(QStringLiteral("pInscr"), inscrFederal.trimmed())
        .bind(QStringLiteral("pNome"), nome)
        .bind(QStringLiteral("pFantasia"), nomeFantasia)
        .bind(QStringLiteral("pInativa"), inativa ? QStringLiteral("1") : QStringLiteral("0"))
        .bind(QStringLiteral("pCadastro"), cadastro)
        .exec();
    return codigo;
}

void suiteCodigoPessoaSetText(nDMConexao& con, TnField& field, const QString& text)
{
    QString digitos;
    // Separators and spaces are dropped, so "12.3" gives 123; a letter raises the error before the
    // field changes.
    for (const QChar c : text)
        if (c.isDigit())
            digitos += c;
        else if (c != QLatin1Char('.') && c != QLatin1Char('-') && c != QLatin1Char('/') && !c.isSpace())
            throw EnField(field.FieldName(), nFormat(vEscSInteiroInvalido, {text, field.caption()}));
    // Text of separators alone, such as "./-", also clears the field.
    if (digitos.isEmpty()) {
        field.clear();
        return;
    }
    // Up to nine digits is a code; a CPF (11) or CNPJ (14) names the person by its inscription.
    if (digitos.size() <= 9) {
        // Nine digits reach 999999999 at most, which an int holds.
        field.setValue(digitos.toInt());
        return;
    }
    // The bare digits are compared, so a match needs INSCRFEDERAL stored without punctuation.
    nQuery q(con, QStringLiteral("select CODIGOPESSOA from PESSOA where INSCRFEDERAL = :pInscr order by CODIGOPESSOA"));
    q.bind(QStringLiteral("pInscr"), digitos).exec();
    if (!q.next())
        throw EnField(field.FieldName(), nFormat(vEscSRegistroNaoCadastrado, {field.caption(), text}));
    field.setValue(q.asInt(QStringLiteral("CODIGOPESSOA")));
}

namespace {
bool temLinhas(nDMConexao& con, const QString& tabela)
{
    // A table name cannot be bound as a parameter and goes into the SQL text, hence the check
    // first.
    CheckIdentifier(tabela);
    nQuery q(con, QStringLiteral("select count(*) N from %1").arg(tabela));
    q.exec();
    return q.next() && q.asInt(QStringLiteral("N")) > 0;
}
} // namespace

bool suiteFinConversaoPendente(nDMConexao& con)
{
    if (temLinhas(con, QStringLiteral("FPRCAIXA")))
        return false;
    // The existence tests come first, because counting the rows of an absent table would fail.
    return con.tableExists(QStringLiteral("Caixa")) && con.tableExists(QStringLiteral("CONTAPAGAR")) &&
           temLinhas(con, QStringLiteral("CONTAPAGAR"));
}

bool suiteFinConversaoIncompleta(nDMConexao& con)
{
    if (temLinhas(con, QStringLiteral("FPRCAIXA")))
        return false;
    // An absent table answers true here without being counted.
    return !con.tableExists(QStringLiteral("ContaPagarAntigo")) || temLinhas(con, QStringLiteral("ContaPagarAntigo"));
}
