#pragma once
#include "DbTest.h"
#include "SuiteClasses.h"
#include "TnDMPowerParam.h"
#include "TnFrmReport.h"
#include "nAplicacao.h"
#include "nDialogs.h"
#include "nRegistry.h"
#include "nSQL.h"

#include <QDate>

#include <memory>

void register_costs(const QString& package, bool load);

// A fresh schema with the suite's and this folder's classes registered, scripted dialogs, the report
// definitions of the source tree, and one process at a time created by class name.
class CustoProcessoTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped())
            return;
        createSchema();
        nAplicacao::instance().reset();
        nAplicacao::instance().setConexao(&con());
        nSetDialogs(&m_dialogs);
        nSetReportPaths({QStringLiteral(VESC_SOURCE_DIR "/reports")});
        suiteRegisterClasses();
        register_costs("vEscCad", true);
    }
    void TearDown() override
    {
        m_proc.reset();
        nSetDialogs(nullptr);
        nSetReportPaths({});
        register_costs("vEscCad", false);
        nAplicacao::instance().reset();
        DbTest::TearDown();
    }
    // The process of that class, answering the questions it asks with `respostas` in order.
    TnDMPowerParam& processo(const QString& classe, QStringList respostas = {})
    {
        m_dialogs = nScriptedDialogs(std::move(respostas));
        auto dm = CriarDM(classe);
        auto* p = dynamic_cast<TnDMPowerParam*>(dm.get());
        EXPECT_NE(p, nullptr);
        dm.release();
        m_proc.reset(p);
        return *p;
    }
    QStringList mensagens() const { return m_proc->FraListaMensagem().Textos(); }
    // TOTALCUSTOAPONT as "company mm/yyyy seconds fixed fixed+variable pages" lines (seconds "-" when
    // null), in month and company order.
    QStringList totaisApont()
    {
        QStringList out;
        nQuery q(con(), "select CODIGOEMPRESA, DATAUSO, TEMPOUSO, CUSTOFIXO, CUSTOFIXOVARIAVEL, QTDEIMPRESSAO from TOTALCUSTOAPONT "
                        "order by DATAUSO, CODIGOEMPRESA");
        q.exec();
        while (q.next())
            out << QStringLiteral("%1 %2 %3 %4 %5 %6")
                       .arg(q.value(0).toInt())
                       .arg(q.value(1).toDate().toString("MM/yyyy"))
                       .arg(q.value(2).isNull() ? QStringLiteral("-") : q.value(2).toString())
                       .arg(nDecimal::fromVariant(q.value(3)).toString(2), nDecimal::fromVariant(q.value(4)).toString(2))
                       .arg(q.value(5).toInt());
        return out;
    }

    nScriptedDialogs m_dialogs;
    nDMPtr<TnDMPowerParam> m_proc;
};
