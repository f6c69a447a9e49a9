/*
 * Registers the office's materials and, when a material's unit changes, rescales the quantities
 * already recorded in entry-note items and requisition items. ValidarDado compares the new unit
 * with the old one and leaves the conversion in m_reescala. The AfterUpdateRecord hook set in
 * DataModuleCreate takes it from there and has reescalar rewrite both tables.
 * nClientDataSetBeforePost empties m_reescala at the start of a save, so the value has to be set
 * after that point and before the row is written.
 */
#include "vEscDMMatlEscrit_U.h"
#include "vEscEstoqueComum_U.h"

#include "Wqconsts.h"
#include "nDialogs.h"
#include "nExceptions.h"
#include "nSQL.h"

const char* const TvEscDMMatlEscrit::kSelect =
    "Select t_t.CODIGOMATLESCRIT,t_t.DESCRMATLESCRIT,t_t.CODIGOUNIDMED,t_t.ESTOQUEMINIMO,t_t.ESTOQUEMAXIMO,"
        "t_t.CODIGOSERVICOESCRIT from MATLESCRIT t_t ORDER BY t_t.CodigoMatlEscrit";

TvEscDMMatlEscrit::TvEscDMMatlEscrit(QObject* parent) : TnDMClientDataSet(parent)
{
    cds().CommandText = QString::fromLatin1(kSelect);
    CadCons = QStringLiteral("TvEscDCMatlEscrit");
    Relatorios = {QStringLiteral("vEscRRMatlEscrit")};
    DefAdic.Ordem = QStringLiteral("CodigoMatlEscrit");
    DefAdic.Menus.push_back(vEscMenuEstoque("01 Cadastros\\20 Almoxarifado", "Materiais Escritório", 1, true, true, "", 176));
}

void vEscCamposMatlEscrit(TnDMClientDataSet& dm)
{
    TnField& codigo = dm.campo(QStringLiteral("CODIGOMATLESCRIT"));
    codigo.Required = true;
    codigo.Definicao.Dicionario = QStringLiteral("CODIGOMATLESCRIT");
    codigo.Definicao.Tamanho = 4;

    TnField& descr = dm.campo(QStringLiteral("DESCRMATLESCRIT"));
    descr.Required = true;
    descr.DisplayLabel = QStringLiteral("Descrição");
    descr.Definicao.Hint = QStringLiteral("Informe a descrição para o material do escritório");

    TnField& unid = dm.campo(QStringLiteral("CODIGOUNIDMED"));
    unid.Required = true;
    unid.Definicao.Dicionario = QStringLiteral("CODIGOUNIDMED");
    unid.Definicao.Tamanho = 4;

    TnField& minimo = dm.campo(QStringLiteral("ESTOQUEMINIMO"));
    minimo.Required = true;
    minimo.DefaultExpression = QStringLiteral("0");
    vEscCampoQuantidade(minimo, QStringLiteral("Estoque Mínimo"), QStringLiteral("Informe o estoqeu mínimo"));

    TnField& maximo = dm.campo(QStringLiteral("ESTOQUEMAXIMO"));
    maximo.Required = true;
    maximo.DefaultExpression = QStringLiteral("0");
    vEscCampoQuantidade(maximo, QStringLiteral("Estoque Máximo"), QStringLiteral("Informe o estoque máximo"));

    TnField& servico = dm.campo(QStringLiteral("CODIGOSERVICOESCRIT"));
    servico.Definicao.Dicionario = QStringLiteral("CODIGOSERVICOESCRIT");
    servico.Definicao.Tamanho = 4;
}

void TvEscDMMatlEscrit::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    vEscCamposMatlEscrit(*this);
    // Set here and not in vEscCamposMatlEscrit, because the consultation shares that function and
    // has no codes to generate.
    campo(QStringLiteral("CODIGOMATLESCRIT")).Definicao.AutoIncrementar = true;

    // The recorded quantities follow the new unit only once the material's row itself is written, in the
    // same transaction: a refused or failed save leaves them as they were.
    cds().AfterUpdateRecord = [this](TnClientDataSet&, nUpdateKind kind, const QVariantList& chave) {
        // An insert or delete has no earlier quantities to convert, and an edit that kept the unit
        // leaves m_reescala empty.
        if (kind != nUpdateKind::Modify || !m_reescala || chave.isEmpty())
            return;
        // Copied before the reset, which destroys the optional's content; emptying it first means
        // the conversion is applied once, even if reescalar throws.
        const nDecimal v = *m_reescala;
        m_reescala.reset();
        reescalar(chave.first(), v);
    };
}

void TvEscDMMatlEscrit::nClientDataSetBeforePost()
{
    // Must come before the base handler: a conversion left by an earlier save that was refused
    // would otherwise divide the quantities during an unrelated one.
    m_reescala.reset();
    TnDMClientDataSet::nClientDataSetBeforePost();
}

void TvEscDMMatlEscrit::ValidarDado()
{
    TnDMClientDataSet::ValidarDado();
    TnField& unid = cds().FieldByName(QStringLiteral("CODIGOUNIDMED"));
    // Nothing to convert for a new material, for one that had no unit before, or when the unit is
    // the same as the stored one.
    if (cds().State() != nDataSetState::Edit || unid.oldValue().isNull() ||
        TnClientDataSet::valoresIguais(unid.value(), unid.oldValue(), unid.DataType()))
        return;
    nDMConexao& con = conexao();
    const QVariant material = cds().FieldByName(QStringLiteral("CODIGOMATLESCRIT")).value();
    // The new unit goes first and the old one second; reescalar divides by the result, so swapping
    // them would scale the quantities the wrong way.
    const QVariant conversao = vEscValorConversao(con, unid.value(), unid.oldValue());
    if (conversao.isNull()) {
        // Without a conversion the change is refused only if one of the two tables already holds
        // the material. A material never used in them may change unit freely, with m_reescala left
        // empty.
        const QString cond = QStringLiteral("CODIGOMATLESCRIT = ") + ValorParaSQL(con, material, nTipoCampo::Inteiro);
        for (const char* t : {"ITEMNEESCRIT", "REQITEMESTALMOX"})
            if (!PegarValorCampo(con, QString::fromLatin1(t), QStringLiteral("CODIGOMATLESCRIT"), cond).isNull())
                throw EnField(unid.FieldName(), nFormat(vEscSSemUnidadeMedidaConversao,
                                                        {vEscSiglaUnidade(con, unid.value()),
                                                         vEscSiglaUnidade(con, unid.oldValue())}));
        return;
    }
    // Without a window the rescaling goes ahead with no message.
    if (form())
        nMessageDlg(vEscSAtualizarUnidadeMedida, nTipoDlg::Informacao, {nBotao::Ok});
    m_reescala = nDecimal::fromVariant(conversao);
}

void TvEscDMMatlEscrit::reescalar(const QVariant& material, const nDecimal& conversao)
{
    // Divided in exact decimals and rounded to the columns' nine places, so both engines store the same.
    struct Tabela { const char* nome; const char* coluna; const char* chave; };
    // Key columns here exclude CODIGOMATLESCRIT, which both statements below add themselves.
    // Another table with quantities in the material's unit needs a row here and its name in
    // ValidarDado's check.
    const Tabela tabelas[] = {
        {"ITEMNEESCRIT", "QTDEMATLCONV", "CODIGOPESSOA,NUMERONE,SERIENE"},
        {"REQITEMESTALMOX", "QTDEMATL", "NUMEROREQEST,SEQREQITEM"},
    };
    nDMConexao& con = conexao();
    for (const Tabela& t : tabelas) {
        const QStringList chave = QString::fromLatin1(t.chave).split(QLatin1Char(','));
        nQuery sel(con, QStringLiteral("select %1, %2 from %3 where CODIGOMATLESCRIT = :pMatl")
                            .arg(QString::fromLatin1(t.chave), QString::fromLatin1(t.coluna), QString::fromLatin1(t.nome)));
        sel.bind(QStringLiteral("pMatl"), material).exec();
        // The rows are read to the end before the first update, so no result is still being read
        // while its table changes.
        std::vector<std::pair<QVariantList, nDecimal>> linhas;
        while (sel.next()) {
            QVariantList k;
            for (const QString& c : chave)
                k << sel.value(c);
            // With a conversion of 12, a recorded 30 becomes 2.5; with 7, a recorded 10 becomes
            // 1.428571429.
            linhas.emplace_back(k, sel.asDecimal(QString::fromLatin1(t.coluna)).divide(conversao, 9));
        }
        QStringList where{QStringLiteral("CODIGOMATLESCRIT = :pMatl")};
        // Both %1 take the column name, so SEQREQITEM yields "SEQREQITEM = :pSEQREQITEM"; the loop
        // that binds the keys builds the same parameter names.
        for (const QString& c : chave)
            where << QStringLiteral("%1 = :p%1").arg(c);
        nQuery upd(con, QStringLiteral("update %1 set %2 = :pQtde where %3")
                            .arg(QString::fromLatin1(t.nome), QString::fromLatin1(t.coluna), where.join(QStringLiteral(" and "))));
        for (const auto& [k, qtde] : linhas) {
            upd.bind(QStringLiteral("pMatl"), material).bind(QStringLiteral("pQtde"), qtde);
            for (int i = 0; i < chave.size(); ++i)
                upd.bind(QStringLiteral("p") + chave[i], k[i]);
            upd.exec();
        }
    }
}
