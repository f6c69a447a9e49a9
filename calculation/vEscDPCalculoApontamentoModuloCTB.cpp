// Accounting family of the module-usage calculation: entries are read one by one in key-and-date order,
// because double entry, cash-account consolidation and managerial entries change what one entry is worth.
#include "vEscDPCalculoApontamentoModuloComum.h"
#include "vEscDPCalculoApontamentoModuloMotor.h"

#include <set>

using namespace vEscApontComum;

QString vEscDPCalculoApontamentoModuloMotor::PegarSQLCTBContaCaixa() const
{
    return QStringLiteral(" select CODIGOEMPRESA ,CONTACTB from DEFPLANOESPEC where TIPOCONTA = 3 ") + m_incEmpresaFormatado
           + QStringLiteral(" ") + QStringLiteral("order by CODIGOEMPRESA ") + QStringLiteral(",CONTACTB ");
}

QString vEscDPCalculoApontamentoModuloMotor::PegarSQLCTBLctoGer() const
{
    const QString d1 = dataSQL(m_dataInicial);
    const QString d2 = dataSQL(m_dataFinalProx);
    const QString restr = restricoes(QStringLiteral("LC.CODIGOEMPRESA"), QStringLiteral("LC.CODIGOESTAB"),
                                     QStringLiteral("LC.CODIGOUSUARIO"));
    const QString juncao = QStringLiteral("from LCTOGER LG left join LCTOCTB LC on (LG.CODIGOEMPRESA = LC.CODIGOEMPRESA) "
                                          "and (LG.CHAVELCTOCTB = LC.CHAVELCTOCTB) ");
    if (FormaDataLancamento())
        return QStringLiteral(" select LG.CODIGOEMPRESA ,LC.CODIGOESTAB ,LC.CODIGOUSUARIO ,Count(*) TotalLcto "
                              ",LG.ORIGEMDADO ,LC.CODIGOORIGLCTOCTB ")
               + juncao + QStringLiteral("where LG.DATALCTOCTB between ") + d1 + QStringLiteral(" ") + QStringLiteral("and ")
               + d2 + QStringLiteral(" ") + restr
               + QStringLiteral("group by LG.CODIGOEMPRESA ,LC.CODIGOESTAB ,LC.CODIGOUSUARIO ,LG.ORIGEMDADO "
                                ",LC.CODIGOORIGLCTOCTB ")
               + QStringLiteral(" order by LG.CODIGOEMPRESA ,LC.CODIGOESTAB ,LC.CODIGOUSUARIO ,LG.ORIGEMDADO ");
    return QStringLiteral(" select LC.CODIGOEMPRESA ,LC.CODIGOESTAB ,LC.CODIGOUSUARIO ,Count(*) TotalLcto "
                          ",LG.ORIGEMDADO ,LC.CODIGOORIGLCTOCTB ")
           + juncao + QStringLiteral("where LC.DATAHORALCTOCTB >= ") + d1 + QStringLiteral(" ")
           + QStringLiteral("and LC.DATAHORALCTOCTB < ") + d2 + QStringLiteral(" ") + restr
           + QStringLiteral("group by LC.CODIGOUSUARIO ,LC.CODIGOESTAB ,LG.ORIGEMDADO ,LC.CODIGOEMPRESA "
                            ",LC.CODIGOORIGLCTOCTB ")
           + QStringLiteral(" order by LC.CODIGOEMPRESA ,LC.CODIGOESTAB ,LC.CODIGOUSUARIO ,LG.ORIGEMDADO ");
}

// The origin code comes right after the user in the order, so that the entries of one key (company,
// establishment, user, origin) are read together and a consolidated day is never split by entries of
// another origin; null origins come first on both engines.
QString vEscDPCalculoApontamentoModuloMotor::PegarSQLCTBLctoCtb() const
{
    const QString d1 = dataSQL(m_dataInicial);
    const QString d2 = dataSQL(m_dataFinalProx);
    QString sql = QStringLiteral(" select CODIGOEMPRESA ,CODIGOESTAB ,DATALCTOCTB ,CONTACTBDEB ,CONTACTBCRED ,ORIGEMDADO "
                                 ",CODIGOUSUARIO ,CODIGOORIGLCTOCTB from LCTOCTB where ");
    if (FormaDataLancamento())
        sql += QStringLiteral(" DATALCTOCTB between ") + d1 + QStringLiteral(" and ") + d2;
    else
        sql += QStringLiteral(" DATAHORALCTOCTB >= ") + d1 + QStringLiteral(" and DATAHORALCTOCTB < ") + d2;
    sql += m_incEmpresaFormatado + m_incEstabFormatado + m_incUsuarioFormatado;
    sql += QStringLiteral(" order by CODIGOEMPRESA ,CODIGOESTAB ,CODIGOUSUARIO ,CODIGOORIGLCTOCTB nulls first "
                          ",DATALCTOCTB ,ORIGEMDADO ");
    return sql;
}

namespace {
using Trio = std::tuple<int, int, int>;   // company, establishment, user

inline void unidade(Contadores& c, int origem, qint64 n = 1)
{
    c[indiceOrigem(origem)] += n;
}
} // namespace

void vEscDPCalculoApontamentoModuloMotor::TotalizarCTB()
{
    PrepararFamilia(2);

    // Cash accounts of each company (only when consolidating).
    std::set<std::pair<int, qint64>> caixas;
    if (m_consolidaContaCaixa) {
        nQuery q(m_con, PegarSQLCTBContaCaixa());
        q.exec();
        while (q.next()) {
            bool ok = false;
            const qint64 conta = q.value(1).toLongLong(&ok);
            if (ok)
                caixas.insert({q.value(0).toInt(), conta});
        }
    }

    // Managerial entries per (company, establishment, user) of their accounting entry.
    std::map<Trio, Contadores> gerenciais;
    if (m_contarLctoGer) {
        nQuery q(m_con, PegarSQLCTBLctoGer());
        q.exec();
        const auto col = colunas(q, {QStringLiteral("CODIGOEMPRESA"), QStringLiteral("CODIGOESTAB"),
                                     QStringLiteral("CODIGOUSUARIO"), QStringLiteral("TOTALLCTO"),
                                     QStringLiteral("ORIGEMDADO")});
        while (q.next()) {
            // Without its accounting entry a managerial entry has no establishment or user to go to.
            if (q.value(col[1]).isNull() || q.value(col[2]).isNull())
                continue;
            auto& c = gerenciais[{q.value(col[0]).toInt(), q.value(col[1]).toInt(), q.value(col[2]).toInt()}];
            unidade(c, q.value(col[4]).toInt(), q.value(col[3]).toLongLong());
        }
    }
    std::set<Trio> gerenciaisFeitos;

    nQuery q(m_con, PegarSQLCTBLctoCtb());
    q.exec();

    // Current key: company, establishment (own when detailed, else 1), user, origin name.
    bool temChave = false;
    int kEmp = 0, kEstab = 0, kUsu = 0;
    QString kOrig;
    bool consolidado = false;
    Contadores tot{0, 0, 0};
    // Consolidated day: its date and the cash accounts already counted on each side.
    bool diaAberto = false;
    QVariant diaData;
    std::set<qint64> diaDeb, diaCred;

    auto fecharChave = [&] {
        InsertUpdateRegistro(1, kEmp, kEstab, kUsu, tot[kDigit], tot[kImport], tot[kAutom], kOrig);
        tot = {0, 0, 0};
    };
    auto ehCaixa = [&](const QVariant& conta) {
        if (conta.isNull() || caixas.empty())
            return false;
        bool ok = false;
        const qint64 n = conta.toLongLong(&ok);
        return ok && caixas.count({kEmp, n}) > 0;
    };
    // One side of a consolidated day: a cash account counts once per side and day, any other every time.
    auto lado = [&](const QVariant& conta, std::set<qint64>& lista, int origem) {
        const bool caixa = ehCaixa(conta);
        const qint64 n = caixa ? conta.toLongLong() : 0;
        if (caixa && lista.count(n))
            return false;
        unidade(tot, origem);
        if (caixa)
            lista.insert(n);
        return true;
    };

    while (q.next()) {
        const int emp = q.value(0).toInt();
        const int estab = q.value(1).toInt();
        const QVariant data = q.value(2);
        const QVariant deb = q.value(3);
        const QVariant cred = q.value(4);
        const int origem = q.value(5).toInt();
        const int usu = q.value(6).toInt();
        const QString orig = q.value(7).toString();

        // Without detailing, an entry's own establishment is still compared with the key's 1: an entry of
        // another establishment forms a group (and a consolidated day) of its own.
        if (!temChave || emp != kEmp || estab != kEstab || usu != kUsu || orig != kOrig) {
            if (temChave)
                fecharChave();
            temChave = true;
            kEmp = emp;
            kEstab = m_detalharEstab ? estab : 1;
            kUsu = usu;
            kOrig = orig;
            consolidado = m_consolidaContaCaixa && m_empresaConsolida.value(emp, 0) == 1;
            diaAberto = false;
        }

        // Managerial entries of this company, establishment and user: counted once, at its first entry,
        // under that entry's origin, and merged at once (never again through the key's totals).
        if (m_contarLctoGer && !gerenciais.empty()) {
            const Trio t{emp, estab, usu};
            if (gerenciaisFeitos.insert(t).second) {
                auto it = gerenciais.find(t);
                if (it != gerenciais.end())
                    InsertUpdateRegistro(1, emp, kEstab, usu, it->second[kDigit], it->second[kImport],
                                         it->second[kAutom], orig);
            }
        }

        if (consolidado) {
            if (!diaAberto || data != diaData) {
                diaAberto = true;
                diaData = data;
                diaDeb.clear();
                diaCred.clear();
            }
            if (deb.isNull() || cred.isNull()) {
                if (deb.isNull())
                    lado(cred, diaCred, origem);
                else
                    lado(deb, diaDeb, origem);
            } else {
                const bool d = lado(deb, diaDeb, origem);
                const bool c = lado(cred, diaCred, origem);
                if (!m_contarPartDobrada && d && c && !ehCaixa(deb) && !ehCaixa(cred))
                    unidade(tot, origem, -1);
            }
        } else {
            unidade(tot, origem, m_contarPartDobrada && !deb.isNull() && !cred.isNull() ? 2 : 1);
        }
        avancar();
    }
    if (temChave)
        fecharChave();
}
