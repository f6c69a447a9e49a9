/*
 * Decides whether a user may run an action and stores those decisions in DIREITOUSUARIO. The
 * PegarDireito overloads fill in the connection, then the user, and end in one query that answers
 * granted or denied. The nVerificar functions turn a denial into an EnError for the user, and
 * nDefinirDireito writes the rows the query reads. Nothing is cached here, so a changed right
 * counts at the next check.
 */
#include "nDireitos.h"
#include "nAplicacao.h"
#include "nDMConexao.h"
#include "nExceptions.h"
#include "nRegistry.h"
#include "nUsuarios.h"
#include "TnDMClientDataSet.h"

int PegarDireito(const QString& nomeAcao)
{
    return PegarDireito(nAplicacao::instance().con(), nomeAcao);
}

int PegarDireito(nDMConexao& con, const QString& nomeAcao)
{
    return PegarDireito(con, con.CodigoUsuario(), nomeAcao);
}

int PegarDireito(nDMConexao& con, int codigoUsuario, const QString& nomeAcao)
{
    // The administrator is answered before the query, so rows stored for that code have no effect.
    if (codigoUsuario == nCodigoAdministrador)
        return nDireitoConcedido;
    nQuery q(con, QStringLiteral("select DIREITO from DIREITOUSUARIO where CODIGOUSUARIO = :pCodigoUsuario and NOMEACAO = :pNomeAcao"));
    q.bind(QStringLiteral("pCodigoUsuario"), codigoUsuario).bind(QStringLiteral("pNomeAcao"), nomeAcao).exec();
    // Denied is the outcome for a missing row, a null DIREITO and any number other than
    // nDireitoConcedido.
    if (q.next() && !q.isNull(QStringLiteral("DIREITO")) && q.asInt(QStringLiteral("DIREITO")) == nDireitoConcedido)
        return nDireitoConcedido;
    return nDireitoNegado;
}

int PegarDireito(nDMConexao& con, const TnAction& action)
{
    // Actions outside rights control are answered without touching the database.
    if (!action.ControlaDireito)
        return nDireitoConcedido;
    return PegarDireito(con, action.Name);
}

void nVerificarDireito(const TnAction& action)
{
    nVerificarDireito(nAplicacao::instance().con(), action);
}

void nVerificarDireito(nDMConexao& con, const TnAction& action)
{
    if (PegarDireito(con, action) == nDireitoConcedido)
        return;
    QString usuario = nNomeUsuario(con, con.CodigoUsuario()).trimmed();
    // A user without a name is shown by code, so the message still tells who was refused.
    if (usuario.isEmpty())
        usuario = QString::number(con.CodigoUsuario());
    const QString oque = action.Caption.isEmpty() ? action.Name : action.Caption;
    throw EnError(QStringLiteral("O usuário %1 não tem permissão para \"%2\". Peça a liberação ao administrador.")
                      .arg(usuario, oque));
}

void nVerificarDireitoRelatorio(nDMConexao& con, const QString& relatorio)
{
    QStringList classes;
    // First pass: collects the registered classes whose Relatorios lists this report, ignoring
    // case.
    nParaCadaClasse([&](TnDataModule& dm, const QString&) {
        if (auto* cad = dynamic_cast<TnDMClientDataSet*>(&dm))
            if (cad->Relatorios.contains(relatorio.trimmed(), Qt::CaseInsensitive))
                classes << dm.ClassName();
    });
    if (classes.isEmpty())
        return;
    const TnAction* negada = nullptr;
    const TnActionList acoes = nGerarActions(nModulos());
    for (const auto& a : acoes) {
        // Only actions that create a menu entry count as a way to the report.
        if (!classes.contains(a->ClassName, Qt::CaseInsensitive) || !a->CriarMenu)
            continue;
        // One granted action is enough, whatever the others say.
        if (PegarDireito(con, *a) == nDireitoConcedido)
            return;
        negada = a.get();
    }
    // The check is repeated on the last denied action only to raise its message. `acoes` still
    // holds that action, which keeps `negada` valid. With no matching menu action `negada` is null
    // and the report is allowed.
    if (negada)
        nVerificarDireito(con, *negada);
}

// Revoking stores nDireitoNegado instead of deleting the row. The blank test trims the name, but
// the name is stored as given.
void nDefinirDireito(nDMConexao& con, int codigoUsuario, const QString& nomeAcao, bool concedido)
{
    if (nomeAcao.trimmed().isEmpty())
        throw EnError(QStringLiteral("Nome da ação não informado"));
    if (nomeAcao.size() > 100)
        throw EnError(QStringLiteral("Nome da ação longo demais: %1").arg(nomeAcao));
    const int valor = concedido ? nDireitoConcedido : nDireitoNegado;
    // The update and the possible insert share one transaction, committed only after both.
    nTransaction tx(con);
    nQuery up(con, QStringLiteral("update DIREITOUSUARIO set DIREITO = :pDireito where CODIGOUSUARIO = :pCodigoUsuario and NOMEACAO = :pNomeAcao"));
    up.bind(QStringLiteral("pDireito"), valor).bind(QStringLiteral("pCodigoUsuario"), codigoUsuario)
        .bind(QStringLiteral("pNomeAcao"), nomeAcao).exec();
    // No row touched means the user has no row for this action yet. Both engines count matched
    // rows even when the value stays the same, so repeating a grant does not lead to an insert.
    if (up.numRowsAffected() == 0) {
        nQuery ins(con, QStringLiteral("insert into DIREITOUSUARIO (CODIGOUSUARIO, NOMEACAO, DIREITO) values (:pCodigoUsuario, :pNomeAcao, :pDireito)"));
        ins.bind(QStringLiteral("pDireito"), valor).bind(QStringLiteral("pCodigoUsuario"), codigoUsuario)
            .bind(QStringLiteral("pNomeAcao"), nomeAcao).exec();
    }
    tx.commit();
}

// Lists stored grants only: the administrator's implicit rights have no rows and do not appear.
QStringList nDireitosConcedidos(nDMConexao& con, int codigoUsuario)
{
    nQuery q(con, QStringLiteral("select NOMEACAO from DIREITOUSUARIO where CODIGOUSUARIO = :pCodigoUsuario and DIREITO = :pDireito order by NOMEACAO"));
    q.bind(QStringLiteral("pCodigoUsuario"), codigoUsuario).bind(QStringLiteral("pDireito"), nDireitoConcedido).exec();
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

TnActionList nAcoesComDireito(const nModulos& modulos)
{
    TnActionList out;
    for (const auto& a : nGerarActions(modulos))
        if (a->ControlaDireito)
            out.push_back(a);
    return out;
}
