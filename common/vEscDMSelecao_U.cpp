/*
 * Keeps one date period in step across ten start and end pairs. DataModuleCreate fills the
 * selection; ShowSelecionar saves it whole in FParams, cuts it down to the first pair and runs the
 * base dialog. FormCloseQuery checks the order of the two dates, Atualizar spreads them over the
 * saved set and writes that back, and DepoisConfirmacao publishes the result. All of this rests on
 * positions: starts sit at even indexes, ends at odd ones.
 */
#include "vEscDMSelecao_U.h"
#include "Wqconsts.h"
#include "nExceptions.h"
#include "nIForm.h"
#include "nReportVars.h"

QStringList TvEscDMSelecao::NomesParametros()
{
    static const char* const campos[] = {"DATATAREFA",    "DATAEMISSAODOCTO", "DATASOLICDOCTO", "COMPETCONTROLE",
                                         "DATACUSTO",     "COMPETCUSTO",      "DATAIMPRESSAO",  "DATAENTRADANE",
                                         "DATAREQ",       "DATAUSO"};
    QStringList out;
    // Pair k takes positions 2k and 2k + 1: DATATAREFA gives 0 and 1, DATAUSO 18 and 19.
    // DATATAREFA must stay first, as the dialog keeps only the first two.
    for (const char* c : campos) {
        out << QString::fromLatin1(c) + QStringLiteral("_MAIORIGUAL");
        out << QString::fromLatin1(c) + QStringLiteral("_MENORIGUAL");
    }
    return out;
}

void TvEscDMSelecao::DataModuleCreate()
{
    TnDMSelecao::DataModuleCreate();
    // A selection that already holds parameters is left alone, so a repeated call adds no second
    // set.
    if (nSelecao().GetCount() > 0)
        return;
    const QStringList nomes = NomesParametros();
    for (int i = 0; i < nomes.size(); ++i)
        nSelecao()
            .AddParam(nomes[i], nParType::Date, i % 2 == 0 ? QStringLiteral("Data Inicial") : QStringLiteral("Data Final"))
            .setDicionario(QStringLiteral("DICDATA"));
}

bool TvEscDMSelecao::ShowSelecionar(const QStringList& nomes)
{
    FParams = std::make_unique<TnpqPowerParam>(nSelecao());
    // The working copy exists only during this run of the dialog.
    struct Liberar {
        std::unique_ptr<TnpqPowerParam>& p;
        // Runs on every way out, after the restoring Assign calls below, so Atualizar can tell a
        // dialog run by FParams being set.
        ~Liberar() { p.reset(); }
    } liberar{FParams};

    // Deleting from the end keeps the remaining indexes still: of twenty parameters, 19 down to 2
    // go.
    while (nSelecao().GetCount() > QuantidadeDeParametrosMostrar())
        nSelecao().DeleteParam(nSelecao().GetCount() - 1);
    QStringList mostrar;
    for (int i = 0; i < nSelecao().GetCount(); ++i)
        mostrar << nSelecao().GetParams(i).Alias();

    bool ok = false;
    try {
        ok = TnDMSelecao::ShowSelecionar(mostrar);
    } catch (...) {
        // A failure inside the dialog must not leave the selection cut down to the shown pair.
        nSelecao().Assign(*FParams);
        throw;
    }
    if (!ok)
        nSelecao().Assign(*FParams);
    return ok;
}

void TvEscDMSelecao::FormCloseQuery(TnSelecaoForm& form, bool& canClose)
{
    TnDMSelecao::FormCloseQuery(form, canClose);
    if (!canClose || !form.ModalResultOk())
        return;
    // Reads a control's text as a date: null when empty, `padrao` when it cannot be read.
    auto ler = [](const QString& texto, const QDate& padrao, bool* vazio) {
        TnpqParamItem leitor(QStringLiteral("Data"), nParType::Date);
        try {
            leitor.SetAsString(texto);
        } catch (const EnParam&) {
            *vazio = false;
            return padrao;
        }
        *vazio = leitor.IsNull();
        return leitor.GetAsDate();
    };
    bool inicioVazio = true;
    bool fimVazio = true;
    // The fallbacks are one day apart the wrong way round, so two unreadable dates compare as
    // start after end and are refused.
    const QDate inicio = ler(form.Texto(0), QDate(1899, 12, 31), &inicioVazio);
    const QDate fim = ler(form.Texto(1), QDate(1899, 12, 30), &fimVazio);
    // An empty side leaves the period open, so there is no order to check. Equal dates also pass,
    // as a one-day period.
    if (inicioVazio || fimVazio)
        return;
    if (inicio > fim) {
        if (nIControlBase* c = form.Control(0); c && c->canFocus())
            c->setFocus();
        // Set before the throw, so the refusal stands even if the caller handles the exception.
        canClose = false;
        const QString alias = form.Params().GetCount() > 0 ? form.Params().GetParams(0).Alias() : QString();
        throw EnParam(alias, vEscSPeriodoSelecaoInvalido);
    }
}

bool TvEscDMSelecao::Atualizar(TnSelecaoForm& form, const QString& nomes)
{
    if (nomes.isEmpty())
        return false;
    // Outside a dialog run there is no working copy: work on a copy of the selection.
    std::unique_ptr<TnpqPowerParam> local;
    if (!FParams)
        local = std::make_unique<TnpqPowerParam>(nSelecao());
    TnpqPowerParam& copia = FParams ? *FParams : *local;

    const int n = copia.GetCount();
    QString estendidos = nomes;
    for (const QString& nome : nomes.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int i = copia.IndexOf(nome);
        // An unknown name stays in the list but brings no others with it. For index 0 of 20 the
        // loop below adds 2, 4 up to 18; for index 8 it adds 10 to 18.
        if (i < 0)
            continue;
        // Asking for a start (end) refreshes every other start (end) too; never past the last one.
        for (int k = 1; k <= n / 2 - 1 && i + 2 * k < n; ++k)
            estendidos += QLatin1Char(';') + copia.GetParams(i + 2 * k).Alias();
    }

    const TnpqPowerParam& dlg = form.Params();
    const QVariant inicio = dlg.GetCount() > 0 ? dlg.GetParams(0).Value() : QVariant();
    const QVariant fim = dlg.GetCount() > 1 ? dlg.GetParams(1).Value() : QVariant();
    for (int k = 0; k <= n / 2 - 1; ++k) {
        copia.GetParams(2 * k).SetValue(inicio);
        copia.GetParams(2 * k + 1).SetValue(fim);
    }
    // Must come before the base call: estendidos names parameters that the cut-down selection does
    // not hold.
    nSelecao().Assign(copia);
    return TnDMSelecao::Atualizar(form, estendidos);
}

void TvEscDMSelecao::DepoisConfirmacao(TnSelecaoForm& form)
{
    TnDMSelecao::DepoisConfirmacao(form);
    nReportVars& vars = nReportVars::instance();
    for (int i = 0; i < nSelecao().GetCount(); ++i) {
        const TnpqParamItem& p = nSelecao().GetParams(i);
        const QString nome = p.Alias();
        const QString v = p.GetAsString();
        vars.SetVar(QStringLiteral("g") + nome, v);
        vars.SetVar(QStringLiteral("p") + nome, v);
        vars.SetVar(QStringLiteral("p") + nome + QStringLiteral("_Pad"), v);
        vars.SetVar(QStringLiteral("g") + nome + QStringLiteral("Ativa"), v);
    }
    // Read after the loop, which sets this variable from the first parameter.
    CarregarDataPeridoAtivo(vars.ExternalVar(QStringLiteral("gDATATAREFA_MAIORIGUAL")));
    if (nTemMainWindow())
        nMainWindowConfigurarVisualMenu();
}
