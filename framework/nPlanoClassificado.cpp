/*
 * Runs a classification checker around the posts and deletes of a plan's dataset, and builds and
 * displays the column that joins classification, marker and description. A post goes through
 * antesGravar, the write itself and then depoisGravar. A delete goes through antesExcluir, the
 * delete and then depoisExcluir, with the key carried between the two in m_chaveExcluida. The
 * static methods use neither the checker nor that key.
 */
#include "nPlanoClassificado.h"
#include "TnClientDataSet.h"
#include "TnDMClientDataSet.h"
#include "nExceptions.h"

#include <functional>

int nPlanoClassificado::tipo(const TnClientDataSet& ds) const
{
    // The checker counts 0 heading, 1 analytic; the tables store 1 and 2.
    return ds.FieldByName(m_checker.TipoConta).asInteger() - 1;
}

void nPlanoClassificado::checar(const std::function<void()>& check) const
{
    // EnField has its own handler so that an error which already names a field keeps it. Other
    // EnError exceptions keep their message but move to the classification field.
    try {
        check();
    } catch (const EnField&) {
        throw;
    } catch (const EnError& e) {
        throw EnField(m_checker.Classificacao, e.message());
    }
}

void nPlanoClassificado::antesGravar(const TnClientDataSet& ds) const
{
    const QString classif = ds.FieldByName(m_checker.Classificacao).asString();
    const int t = tipo(ds);
    if (ds.State() == nDataSetState::Insert)
        checar([&] { m_checker.CheckInsert(classif, t); });
    else
        checar([&] { m_checker.CheckUpdate(classif, t, ds.FieldByName(m_checker.ChaveLocal).asString()); });
}

void nPlanoClassificado::depoisGravar(const TnClientDataSet& ds) const
{
    // The dataset must still stand on the saved record, because classification, key and type are
    // read from it again here.
    m_checker.Append(ds.FieldByName(m_checker.Classificacao).asString(), ds.FieldByName(m_checker.ChaveLocal).asString(),
                     tipo(ds));
}

void nPlanoClassificado::antesExcluir(const TnClientDataSet& ds)
{
    const QString chave = ds.FieldByName(m_checker.ChaveLocal).asString();
    checar([&] { m_checker.CheckDelete(chave); });
    // Stored only after CheckDelete has let the record go, since a refusal leaves by exception.
    // depoisExcluir has no dataset to read the key from.
    m_chaveExcluida = chave;
}

void nPlanoClassificado::depoisExcluir()
{
    m_checker.SincroDeletar(m_chaveExcluida);
    m_chaveExcluida.clear();
}

QString nPlanoClassificado::teclaClassificacao(int key, const QString& texto, const QString& mascara)
{
    // Virtual key codes: 48 to 57 are the digits of the main row and 96 to 105 those of the
    // numeric keypad.
    const bool digito = (key >= 48 && key <= 57) || (key >= 96 && key <= 105);
    const bool separador = key == 110 || key == 188 || key == 190 || key == 194;
    if (!digito && !separador)
        return texto;
    return ControlarDigitoClassificacao(key, texto, mascara);
}

QString nPlanoClassificado::descricaoComposta(const QString& classif, int tipo, const QString& descr)
{
    // The type is the stored 1 or 2, not the value tipo() returns. With "1.02", 2 and "Areia" the
    // result is "1.02  .  Areia".
    return classif + QStringLiteral("  ") + (tipo == 2 ? QStringLiteral(".") : QStringLiteral(" ")) + QStringLiteral("  ") +
           descr;
}

void nPlanoClassificado::exibirDescricaoComposta(TnField& descr, const QString& tipoCampo)
{
    // The field name is captured by value because the handler runs long after this call has
    // returned.
    descr.OnGetText = [tipoCampo](TnField& f, QString& texto, bool) {
        const TnField* tipo = f.DataSet()->FindField(tipoCampo);
        // The first match is the marker as long as the classification holds no such sequence. Five
        // characters replace five, so the description keeps its place.
        const int i = texto.indexOf(QLatin1String("  .  "));
        if (tipo && !tipo->isNull() && tipo->asInteger() == 2 && i >= 0)
            texto.replace(i, 5, QStringLiteral("     "));
    };
}

void nPlanoClassificado::prepararConsulta(TnDMClientDataSet& dm, const Colunas& c)
{
    dm.campo(c.classificacao).Visible = false;
    dm.campo(c.descricao).DisplayLabel = QStringLiteral("Classificação / Descrição");
    TnField& tipo = dm.campo(c.tipo);
    tipo.DisplayLabel = QStringLiteral("S/A");
    tipo.Definicao.NomesValores = QStringList{QStringLiteral("S=1"), QStringLiteral(" =2")};
}

void nPlanoClassificado::copiarDescricao(TnClientDataSet& consulta, const TnClientDataSet& origem, const Colunas& c)
{
    consulta.FieldByName(c.descricao)
        .setValue(descricaoComposta(origem.FieldByName(c.classificacao).asString(), origem.FieldByName(c.tipo).asInteger(),
                                    origem.FieldByName(c.descricao).asString()));
}
