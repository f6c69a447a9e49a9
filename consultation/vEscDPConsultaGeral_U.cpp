/*
 * Shows a client company in one window by embedding other modules' windows as tabs. MostrarGeral
 * puts up the company page alone; MostrarAdmFin reads the company from that page, frees the tabs
 * and embeds the pages of PaginasAdmFin, each set to that company and run. Both go through embutir
 * and liberar, and the company code outlives the freed page in the hidden parameter
 * pCodigoEmpresa.
 */
#include "vEscDPConsultaGeral_U.h"
#include "nAcaoDef.h"
#include "nExceptions.h"
#include "nIPaginas.h"
#include "vEscConsultaGeralComum.h"

namespace {
const QString kSufixo = QStringLiteral("DPConsultaGeral");
const QString kEmpresa = QStringLiteral("TvEscDPConsultaGeralEmpresa");

// The tab caption of a page: its window caption after the first ":".
QString captionDaAba(const QString& caption)
{
    // "Grupo: Custos" gives "Custos"; a caption without a colon is returned whole, trimmed.
    const int i = caption.indexOf(QLatin1Char(':'));
    return (i >= 0 ? caption.mid(i + 1) : caption).trimmed();
}
} // namespace

TvEscDPConsultaGeral::TvEscDPConsultaGeral(QObject* parent) : TnDMPowerParamTab(parent)
{
    setCaption(QStringLiteral("Consulta Geral"));
}

void TvEscDPConsultaGeral::GerarPrincAction(TnActionList& actions, const nModulos& modulos)
{
    TnDMPowerParamTab::GerarPrincAction(actions, modulos);
    const int modulo = vEscModuloConsultaGeral(modulos);
    // -1 still adds the action and is passed on as its module; only a value below -1 means there
    // is none to add.
    if (modulo < -1)
        return;
    nAddAcao(actions, modulos, *this,
             {.Category = QStringLiteral("03 Consultas"), .Caption = QStringLiteral("Consulta Geral"),
              .ShortCutStr = QStringLiteral("Shift+Ctrl+F11"), .ImageIndex = 182, .Modulo = modulo});
}

void TvEscDPConsultaGeral::DataModuleCreate()
{
    TnDMPowerParamTab::DataModuleCreate();
    npqPowerParam().AddParam(QStringLiteral("pCodigoEmpresa"), nParType::Integer, QStringLiteral("Empresa")).setVisible(false);
}

void TvEscDPConsultaGeral::DepoisConfigurar(nIForm* form)
{
    TnDMPowerParamTab::DepoisConfigurar(form);
    if (form)
        MostrarGeral();
}

QStringList TvEscDPConsultaGeral::PaginasAdmFin()
{
    return {QStringLiteral("TvEscDPConsultaGeralFaturamento"), QStringLiteral("TvEscDPConsultaGeralFinanceiro"),
            QStringLiteral("TvEscDPConsultaGeralCustos"), QStringLiteral("TvEscDPConsultaGeralHistCont")};
}

void TvEscDPConsultaGeral::liberar()
{
    if (nIPaginas* p = nPaginasDe(form()))
        p->LiberarTabs();
}

TnDMPowerParam* TvEscDPConsultaGeral::embutir(const QString& classe)
{
    nIPaginas* paginas = nPaginasDe(form());
    if (!paginas)
        return nullptr;
    // mid(1) drops the leading "T": TvEscDPConsultaGeralCustos gives the tab name
    // "tabvEscDPConsultaGeralCustos".
    nIPagina* aba = paginas->CriarTab(classe.mid(1), QStringLiteral("tab") + classe.mid(1));
    if (!aba)
        return nullptr;
    auto* dm = qobject_cast<TnDMPowerParam*>(aba->EmbutirJanela(classe, kSufixo));
    if (nIForm* janela = aba->JanelaEmbutida())
        aba->SetCaption(captionDaAba(janela->Caption()));
    // The tab just made is taken to be the last one, index PaginaCount() - 1.
    paginas->SetPaginaAtiva(paginas->PaginaCount() - 1);
    return dm;
}

void TvEscDPConsultaGeral::MostrarGeral()
{
    liberar();
    m_geral = embutir(kEmpresa);
    if (m_geral && m_geral->form())
        if (nIControl* c = m_geral->form()->EdFindFieldControl(QStringLiteral("pCodigoEmpresa")))
            if (c->canFocus())
                c->setFocus();
}

void TvEscDPConsultaGeral::MostrarAdmFin()
{
    // The company typed on the company page is the one every page shows.
    // What is typed in its edit counts even before the edit is left.
    if (m_geral) {
        nIControl* c = m_geral->form() ? m_geral->form()->EdFindFieldControl(QStringLiteral("pCodigoEmpresa")) : nullptr;
        if (c)
            m_geral->SetParam(QStringLiteral("pCodigoEmpresa"), c->text().trimmed());
        ParamItem(QStringLiteral("pCodigoEmpresa")).SetValue(m_geral->ParamItem(QStringLiteral("pCodigoEmpresa")).Value());
    }
    const QString empresa = Param(QStringLiteral("pCodigoEmpresa"));
    // The code is already copied into empresa, because the company page and its edit go with the
    // tabs here.
    liberar();
    // Paired by index with PaginasAdmFin, so both lists must keep the same order and length.
    QPointer<TnDMPowerParam>* campos[] = {&m_faturamento, &m_financeiro, &m_custos, &m_histCont};
    const QStringList classes = PaginasAdmFin();
    for (int i = 0; i < classes.size(); ++i) {
        // Declared outside the try: a page that was embedded but failed to run still has its
        // module recorded, while one that failed to embed is recorded as null.
        TnDMPowerParam* dm = nullptr;
        try {
            dm = embutir(classes[i]);
            if (dm) {
                dm->SetParam(QStringLiteral("pCodigoEmpresa"), empresa);
                // With no company the pages are shown but not run.
                if (!empresa.isEmpty())
                    dm->ExecutarProcesso();
            }
        } catch (const EnError& e) {
            // A page that cannot show its company stays with its message; the others still come.
            qWarning("%s", qPrintable(classes[i] + QStringLiteral(": ") + e.message()));
        }
        *campos[i] = dm;
    }
    if (nIPaginas* p = nPaginasDe(form()); p && p->PaginaCount() > 0)
        p->SetPaginaAtiva(0);
}

void TvEscDPConsultaGeral::Executar()
{
    TnDMPowerParamTab::Executar();
    liberar();
}
