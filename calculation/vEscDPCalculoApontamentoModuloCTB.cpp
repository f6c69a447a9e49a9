// Accounting family of the module-usage calculation: entries are read one by one in key-and-date order,
// because double entry, cash-account consolidation and managerial entries change what one entry is worth.
#include "vEscDPCalculoApontamentoModuloComum.h"
#include "vEscDPCalculoApontamentoModuloMotor.h"

#include <algorithm>
#include <set>
#include <unordered_set>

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

    // Cash accounts of each company (only when consolidating), searched by (company, account).
    std::unordered_set<quint64> caixas;
    auto chaveCaixa = [](int empresa, qint64 conta) { return (quint64(quint16(empresa)) << 48) ^ quint64(conta); };
    if (m_consolidaContaCaixa) {
        nQuery q(m_con, PegarSQLCTBContaCaixa());
        q.exec();
        while (q.next()) {
            bool ok = false;
            const qint64 conta = q.value(1).toLongLong(&ok);
            if (ok)
                caixas.insert(chaveCaixa(q.value(0).toInt(), conta));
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

    // Current key: company, establishment (own when detailed, else 1), user, origin (kept as read, and as
    // the origin name).
    bool temChave = false;
    int kEmp = 0, kEstab = 0, kUsu = 0;
    QVariant kOrigem;
    QString kOrig;
    bool consolidado = false;
    Contadores tot{0, 0, 0};
    // Consolidated day: its date and the cash accounts already counted on each side.
    bool diaAberto = false;
    QVariant diaData;
    std::vector<qint64> diaDeb, diaCred;

    auto fecharChave = [&] {
        InsertUpdateRegistro(1, kEmp, kEstab, kUsu, tot[kDigit], tot[kImport], tot[kAutom], kOrig);
        tot = {0, 0, 0};
    };
    // A side's account is a cash account when (company, account) is one; an account that is not a number
    // is an ordinary account.
    auto ehCaixa = [&](const QVariant& conta, qint64* numero) {
        if (conta.isNull() || caixas.empty())
            return false;
        bool ok = false;
        *numero = conta.toLongLong(&ok);
        return ok && caixas.count(chaveCaixa(kEmp, *numero)) > 0;
    };
    // One side of a consolidated day: a cash account counts once per side and day, any other every time.
    // Answers whether the side was counted; `caixa` tells whether its account is a cash account.
    auto lado = [&](const QVariant& conta, std::vector<qint64>& lista, int origem, bool* caixa) {
        qint64 n = 0;
        *caixa = ehCaixa(conta, &n);
        if (*caixa) {
            if (std::find(lista.begin(), lista.end(), n) != lista.end())
                return false;
            lista.push_back(n);
        }
        unidade(tot, origem);
        return true;
    };

    while (q.next()) {
        const int emp = q.value(0).toInt();
        const int estab = q.value(1).toInt();
        const int usu = q.value(6).toInt();
        const QVariant origemLcto = q.value(7);

        // Without detailing, an entry's own establishment is still compared with the key's 1: an entry of
        // another establishment forms a group (and a consolidated day) of its own.
        if (!temChave || emp != kEmp || estab != kEstab || usu != kUsu || origemLcto.isNull() != kOrigem.isNull()
            || origemLcto != kOrigem) {
            if (temChave)
                fecharChave();
            temChave = true;
            kEmp = emp;
            kEstab = m_detalharEstab ? estab : 1;
            kUsu = usu;
            kOrigem = origemLcto;
            kOrig = origemLcto.toString();
            consolidado = m_consolidaContaCaixa && m_empresaConsolida.value(emp, 0) == 1;
            diaAberto = false;

            // Managerial entries of this company, establishment and user: counted once, at its first entry
            // (entries come ordered by company, establishment and user, so that is a key change), under that
            // entry's origin, and merged at once (never again through the key's totals).
            if (!gerenciais.empty()) {
                const Trio t{emp, estab, usu};
                if (gerenciaisFeitos.insert(t).second) {
                    auto it = gerenciais.find(t);
                    if (it != gerenciais.end())
                        InsertUpdateRegistro(1, emp, kEstab, usu, it->second[kDigit], it->second[kImport],
                                             it->second[kAutom], kOrig);
                }
            }
        }

        const QVariant deb = q.value(3);
        const QVariant cred = q.value(4);
        const int origem = q.value(5).toInt();
        if (consolidado) {
            const QVariant data = q.value(2);
            if (!diaAberto || data != diaData) {
                diaAberto = true;
                diaData = data;
                diaDeb.clear();
                diaCred.clear();
            }
            bool caixaDeb = false, caixaCred = false;
            if (deb.isNull() || cred.isNull()) {
                if (deb.isNull())
                    lado(cred, diaCred, origem, &caixaCred);
                else
                    lado(deb, diaDeb, origem, &caixaDeb);
            } else {
                const bool d = lado(deb, diaDeb, origem, &caixaDeb);
                const bool c = lado(cred, diaCred, origem, &caixaCred);
                if (!m_contarPartDobrada && d && c && !caixaDeb && !caixaCred)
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
