/*
 * Registers the profit margin and complexity of each company and attaches the metering
 * configurations as a second page. The menu and field functions are shared with the consultation,
 * which passes false to get its own category. After opening, the cursor goes to the company
 * selected in the suite. When a window is configured, the metering registration is embedded in a
 * page if possible, and otherwise created and opened here; paginaApontamentos returns whichever
 * one exists.
 */
#include "vEscDMCfgEmpresaZiv_U.h"
#include "nAplicacao.h"
#include "nDicionario.h"
#include "nIPaginas.h"
#include "nRegistry.h"

namespace {
// Suite module whose menu also offers the company configuration (the company manager).
constexpr int kModuloOutro = 1;
} // namespace

// Appends two entries: the first depends on registro, while the second is the same for both
// callers.
void vEscMenusCfgEmpresaZiv(nDefAdic& def, bool registro)
{
    nMenuDef proprio;
    proprio.Category = registro ? QStringLiteral("10 Configurações") : QStringLiteral("10 Configurações\\00 Consultas");
    proprio.Caption = QStringLiteral("Configuração da Empresa");
    if (registro) {
        proprio.Index = 10;
        proprio.ShortCutStr = QStringLiteral("Ctrl+Shift+F12");
        proprio.ImageIndex = 101;
    } else {
        proprio.CriarMenu = false;
    }
    def.Menus.push_back(proprio);

    nMenuDef outro;
    outro.Category = QStringLiteral("10 Configurações\\40 Organizacional");
    outro.Caption = QStringLiteral("Empresa");
    outro.Index = 10;
    outro.ImageIndex = 101;
    outro.CriarMenu = false;
    outro.ControlaDireito = false;
    outro.Modulo = kModuloOutro;
    def.Menus.push_back(outro);
}

void vEscCamposCfgEmpresaZiv(TnDMClientDataSet& dm)
{
    TnField& empresa = dm.campo(QStringLiteral("CODIGOEMPRESA"));
    empresa.Required = true;
    empresa.Definicao.Dicionario = QStringLiteral("CODIGOEMPRESA");
    empresa.Definicao.LinkKeyFields = QStringLiteral("CODIGOEMPRESA");
    empresa.Definicao.Tamanho = 4;
    struct { const char* nome; const char* caption; const char* hint; } valores[] = {
        {"MARGEMLUCRO", "Margem Lucro", "Informe a margem de lucro"},
        {"COMPLEXIDADE", "", "Informe a complexidade da empresa"},
    };
    for (const auto& v : valores) {
        TnField& f = dm.campo(QLatin1String(v.nome));
        f.Required = true;
        if (*v.caption)
            f.DisplayLabel = QString::fromUtf8(v.caption);
        f.Definicao.Hint = QString::fromUtf8(v.hint);
        f.DisplayFormat = QStringLiteral("##0.00");
        f.Definicao.Inteiros = 5;
        f.Definicao.Decimais = 2;
        // Five integer digits plus two decimals make the size of 7, so 12345.67 is the widest
        // value that fits.
        f.Definicao.Tamanho = 7;
    }
    // The complexity's caption is the data dictionary's.
    if (const nEntradaDicionario* e = nDicionario::instance().find(QStringLiteral("COMPLEXIDADE")))
        dm.campo(QStringLiteral("COMPLEXIDADE")).DisplayLabel = e->Caption;
    else
        dm.campo(QStringLiteral("COMPLEXIDADE")).DisplayLabel = QStringLiteral("Complexidade");
}

TvEscDMCfgEmpresaZiv::TvEscDMCfgEmpresaZiv(QObject* parent) : TnDMClientDataSet(parent)
{
    cds().CommandText = QStringLiteral(
        "Select t_t.CODIGOEMPRESA,t_t.MARGEMLUCRO,t_t.COMPLEXIDADE from CFGEMPRESAORG t_t ORDER BY t_t.CODIGOEMPRESA");
    CadCons = QStringLiteral("TvEscDCCfgEmpresaZiv");
    DefAdic.Ordem = QStringLiteral("CODIGOEMPRESA");
    DefAdic.Pacote = QStringLiteral("vEscPar");
    vEscMenusCfgEmpresaZiv(DefAdic, true);
}

TvEscDMCfgEmpresaZiv::~TvEscDMCfgEmpresaZiv() = default;

void TvEscDMCfgEmpresaZiv::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    vEscCamposCfgEmpresaZiv(*this);
    // The company column is shown (and the page window used) only when a current module is reported.
    m_empresaVisivel = nAplicacao::instance().moduloAtual() != 0;
    // Has to follow the assignment above, which replaces the initial true of the member.
    campo(QStringLiteral("CODIGOEMPRESA")).Visible = m_empresaVisivel;
}

void TvEscDMCfgEmpresaZiv::nClientDataSetAfterOpen()
{
    TnDMClientDataSet::nClientDataSetAfterOpen();
    // The company selected in the suite, when there is one and nothing is being edited.
    const int empresa = nAplicacao::instance().global(QStringLiteral("gCodigoEmpresa")).toInt();
    const nDataSetState st = cds().State();
    // Moving the cursor during an edit or insert would leave the record being worked on, hence the
    // state test.
    if (empresa != 0 && st != nDataSetState::Edit && st != nDataSetState::Insert)
        cds().Locate(QStringLiteral("CODIGOEMPRESA"), empresa);
}

void TvEscDMCfgEmpresaZiv::DepoisConfigurar(nIForm* form)
{
    TnDMClientDataSet::DepoisConfigurar(form);
    // An existing page object ends the method here, so configuring again does not build a second
    // one. If the metering class is not registered, the window simply has no second page.
    if (!form || paginaApontamentos() || !nIsClassRegistered(QStringLiteral("TvEscDMCfgApontModulo")))
        return;
    // Second page: the metering configurations, the same for every company (not linked), in their own
    // registration window.
    if (nIPaginas* paginas = nPaginasDe(form))
        if (nIPagina* p = paginas->CriarTab(CaptionPaginaApontamentos())) {
            // The window on the page owns this object and the member just observes it, turning
            // null when it is destroyed. A result of another type also gives null and leads to the
            // fallback below.
            m_apontamentosEmbutido = dynamic_cast<TnDMClientDataSet*>(p->EmbutirJanela(QStringLiteral("TvEscDMCfgApontModulo")));
            if (m_apontamentosEmbutido)
                return;
        }
    nDMPtr<TnDataModule> dm = CriarDM(QStringLiteral("TvEscDMCfgApontModulo"));
    // Ownership moves from the generic pointer to the member. The cast relies on the class created
    // by this name deriving from TnDMClientDataSet.
    m_apontamentos.reset(static_cast<TnDMClientDataSet*>(dm.release()));
    // Set before Open, so that the rows are read through the same connection as the company
    // registration.
    m_apontamentos->setConexao(&conexao());
    m_apontamentos->Open();
}
