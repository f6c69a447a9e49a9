#include "vEscDCTarefa_U.h"

TvEscDCTarefa::TvEscDCTarefa(QObject* parent) : TnDMConsulta(parent)
{
    cds().CommandText = QStringLiteral(
        "select CodigoTarefa, TipoTarefa, CAST((ClassifTarefa || '  ' || case TipoTarefa WHEN 1 then ' ' WHEN 2 then '.' "
        "end || '  ' || DescrTarefa) AS VARCHAR(105)) DescrTarefa, PeriodoTarefa, ClassifTarefa from TAREFA ORDER BY "
        "CodigoTarefa");
    CadCons = QStringLiteral("TvEscDMTarefa");
    TipoForm = ntfConPersonalizado;
    FormClass = QStringLiteral("TvEscFCTarefa");
    DefAdic.Ordem = QStringLiteral("CodigoTarefa");
    nMenuDef m;
    m.Category = QStringLiteral("01 Cadastros\\05 Tarefas\\00 Consultas");
    m.Caption = QStringLiteral("Tarefas");
    m.Index = 20;
    m.ImageIndex = 0;
    m.CriarMenu = false;
    m.ControlaDireito = false;
    DefAdic.Menus.push_back(m);
}

QString TvEscDCTarefa::descricaoComposta(const QString& classif, int tipo, const QString& descr)
{
    return classif + QStringLiteral("  ") + (tipo == 2 ? QStringLiteral(".") : QStringLiteral(" ")) + QStringLiteral("  ") +
           descr;
}

void TvEscDCTarefa::DataModuleCreate()
{
    TnDMConsulta::DataModuleCreate();
    TnField& descr = campo("DESCRTAREFA", nColType::Varchar, 105);
    // Analytic rows carry "  .  " between classification and description; it is shown as blanks.
    descr.OnGetText = [](TnField& f, QString& texto, bool) {
        const TnField* tipo = f.DataSet()->FindField(QStringLiteral("TIPOTAREFA"));
        const int i = texto.indexOf(QLatin1String("  .  "));
        if (tipo && !tipo->isNull() && tipo->asInteger() == 2 && i >= 0)
            texto.replace(i, 5, QStringLiteral("     "));
    };
    AddIndice(QStringLiteral("_1"), QStringLiteral("DESCRTAREFA"), QStringLiteral("Classificação / Descrição"));
}

void TvEscDCTarefa::AntesConfigurar(nIForm* form)
{
    // Replaces the framework's step on purpose: the plan tree shows classification and description in one column.
    campo("CLASSIFTAREFA").Visible = false;
    campo("DESCRTAREFA").DisplayLabel = QStringLiteral("Classificação / Descrição");
    TnField& tipo = campo("TIPOTAREFA");
    tipo.DisplayLabel = QStringLiteral("S/A");
    tipo.Definicao.NomesValores = QStringList{QStringLiteral("S=1"), QStringLiteral(" =2")};
}

void TvEscDCTarefa::SincroCopiarDados(TnClientDataSet& origem)
{
    TnDMConsulta::SincroCopiarDados(origem);
    cds().FieldByName("DESCRTAREFA").setValue(descricaoComposta(origem.FieldByName("CLASSIFTAREFA").asString(),
                                                                origem.FieldByName("TIPOTAREFA").asInteger(),
                                                                origem.FieldByName("DESCRTAREFA").asString()));
}
