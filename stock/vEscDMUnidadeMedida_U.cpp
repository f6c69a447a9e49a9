/*
 * Maintains the units of measure and keeps their conversions consistent with them. The conversions
 * hang on the unit as a single detail, created when the window is configured or at the first call
 * of conversoes(). A deletion passes two stages: nClientDataSetBeforeDelete refuses it while a
 * material or a note item names the unit, and the AfterUpdateRecord hook then removes the
 * conversions once the deletion is applied.
 */
#include "vEscDMUnidadeMedida_U.h"
#include "vEscEstoqueComum_U.h"

#include "Wqconsts.h"
#include "nExceptions.h"
#include "nSQL.h"

const char* const TvEscDMUnidadeMedida::kSelect =
    "Select t_t.CODIGOUNIDMED,t_t.SIGLAUNIDMED,t_t.DESCRUNIDMED from UNIDADEMEDIDA t_t ORDER BY t_t.CodigoUnidMed";

TvEscDMUnidadeMedida::TvEscDMUnidadeMedida(QObject* parent) : TnDMClientDataSet(parent)
{
    cds().CommandText = QString::fromLatin1(kSelect);
    cds().MsgDelete = vEscSExclusaoUnidadeMedida;
    CadCons = QStringLiteral("TvEscDCUnidadeMedida");
    Relatorios = {QStringLiteral("vEscRRUnidadeMedida")};
    DefAdic.Ordem = QStringLiteral("CodigoUnidMed");
    DefAdic.Menus.push_back(vEscMenuEstoque("01 Cadastros\\20 Almoxarifado", "Unidades de Medida", 5));
}

void vEscCamposUnidadeMedida(TnDMClientDataSet& dm)
{
    TnField& codigo = dm.campo(QStringLiteral("CODIGOUNIDMED"));
    codigo.Required = true;
    codigo.Definicao.Dicionario = QStringLiteral("CODIGOUNIDMED");
    codigo.Definicao.Tamanho = 4;

    TnField& sigla = dm.campo(QStringLiteral("SIGLAUNIDMED"));
    sigla.Required = true;
    sigla.UpperCase = true;
    sigla.DisplayLabel = QStringLiteral("Sigla");
    sigla.Definicao.Hint = QStringLiteral("Informe a sigla da unidade de medida");

    TnField& descr = dm.campo(QStringLiteral("DESCRUNIDMED"));
    descr.Required = true;
    descr.DisplayLabel = QStringLiteral("Descrição");
    descr.Definicao.Hint = QStringLiteral("Informe a descrição da unidade de medida");
}

void TvEscDMUnidadeMedida::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    vEscCamposUnidadeMedida(*this);
    // Set here and not in the shared field function, so that only the registration numbers its
    // records by itself.
    campo(QStringLiteral("CODIGOUNIDMED")).Definicao.AutoIncrementar = true;

    // Deleting a unit takes its conversions (either side) with it, in the same transaction.
    cds().AfterUpdateRecord = [this](TnClientDataSet&, nUpdateKind kind, const QVariantList& chave) {
        // The hook runs for every kind of update, but only a deletion may touch the conversions.
        // The primary key has a single field, so the first key value is the unit code.
        if (kind != nUpdateKind::Delete || chave.isEmpty())
            return;
        nQuery q(conexao(), QStringLiteral("delete from UNIDMEDCONVERSAO where CODIGOUNIDMEDORIG = :pUnid or "
                                           "CODIGOUNIDMEDDEST = :pUnid"));
        q.bind(QStringLiteral("pUnid"), chave.first()).exec();
    };
}

void TvEscDMUnidadeMedida::AntesConfigurar(nIForm* form)
{
    TnDMClientDataSet::AntesConfigurar(form);
    conversoes();
}

TnDMClientDataSet& TvEscDMUnidadeMedida::conversoes()
{
    // The detail is added only while there is none, so calling this again, from the window or from
    // code, returns the same one. The unit's CodigoUnidMed feeds the origin column of the
    // conversions.
    if (detalhes().empty())
        AddInfoDetalhe(QStringLiteral("TvEscDMUnidMedConversao"), QStringLiteral("CodigoUnidMed"),
                       QStringLiteral("CodigoUnidMedOrig"));
    return *detalhes().front();
}

void TvEscDMUnidadeMedida::nClientDataSetBeforeDelete()
{
    TnDMClientDataSet::nClientDataSetBeforeDelete();
    // A unit still named by a material or an item would leave those records pointing at nothing.
    nDMConexao& con = conexao();
    const QVariant unid = cds().FieldByName(QStringLiteral("CODIGOUNIDMED")).value();
    const QString cond = QStringLiteral("CODIGOUNIDMED = ") + ValorParaSQL(con, unid, nTipoCampo::Inteiro);
    // The value fetched is the very column the condition compares, so anything but null means that
    // a record uses the unit. Raising here stops the deletion before any conversion is removed.
    for (const char* t : {"MATLESCRIT", "ITEMNEESCRIT"})
        if (!PegarValorCampo(con, QString::fromLatin1(t), QStringLiteral("CODIGOUNIDMED"), cond).isNull())
            throw EnError(nFormat(vEscSUnidadeMedidaEmUso, {vEscSiglaUnidade(con, unid)}));
}
