#pragma once
#include "DbTest.h"
#include "SuiteClasses.h"
#include "TnDMPowerParam.h"
#include "TnFrmReport.h"
#include "nAplicacao.h"
#include "nDialogs.h"
#include "nRegistry.h"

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

    nScriptedDialogs m_dialogs;
    nDMPtr<TnDMPowerParam> m_proc;
};
