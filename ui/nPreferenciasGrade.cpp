#include "nPreferenciasGrade.h"
#include "TnClientDataSet.h"
#include "TnFrmBase.h"
#include "nAplicacao.h"
#include "nDMConexao.h"
#include "nDataSetModel.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QPointer>
#include <QTableView>

namespace {
constexpr auto kIndiceTitulo = "_titulo";

// The name a column's width is kept under: its field, or the code's field + "#nome" for a looked-up name.
QString nomeColuna(nDataSetModel* m, int c)
{
    if (const TnField* f = m->campo(c))
        return f->FieldName().toUpper();
    const TnField* codigo = m->colunaDeNome(c) ? m->campo(c - 1) : nullptr;
    return codigo ? codigo->FieldName().toUpper() + QStringLiteral("#NOME") : QString();
}

// Widths as "FIELD=width;..." so that a column added later keeps the others in place.
QString larguras(QTableView* g, nDataSetModel* m)
{
    QStringList out;
    for (int c = 0; c < m->columnCount(); ++c) {
        const QString nome = nomeColuna(m, c);
        if (!nome.isEmpty())
            out << QStringLiteral("%1=%2").arg(nome).arg(g->horizontalHeader()->sectionSize(c));
    }
    return out.join(';');
}

void aplicarLarguras(QTableView* g, nDataSetModel* m, const QString& texto)
{
    QHash<QString, int> w;
    for (const QString& par : texto.split(';', Qt::SkipEmptyParts)) {
        const int i = par.indexOf('=');
        if (i > 0)
            w.insert(par.left(i).toUpper(), par.mid(i + 1).toInt());
    }
    for (int c = 0; c < m->columnCount(); ++c) {
        const int largura = w.value(nomeColuna(m, c), 0);
        if (largura > 0)
            g->horizontalHeader()->resizeSection(c, largura);
    }
}

// Keeps a top-level window's size when it closes.
class GuardaTamanho : public QObject {
public:
    GuardaTamanho(QWidget* w, QString chave) : QObject(w), m_chave(std::move(chave)) {}
    bool eventFilter(QObject* o, QEvent* e) override
    {
        auto* w = static_cast<QWidget*>(o);
        if ((e->type() == QEvent::Close || e->type() == QEvent::Hide) && w->isWindow() && !w->isMaximized())
            nAplicacao::instance().gravarConfig(m_chave, w->size());
        return false;
    }

private:
    QString m_chave;
};
} // namespace

QString nChavePreferencia(const QString& janela, const QString& item)
{
    nDMConexao* con = nAplicacao::instance().conexao();
    const int usuario = con ? con->CodigoUsuario() : 0;
    return QStringLiteral("janelas/%1/%2/%3").arg(usuario).arg(janela, item);
}

void nPrepararGrade(QTableView* grade, nDataSetModel* modelo, TnClientDataSet& ds, TnFrmBase& dono)
{
    const QString janela = dono.dm() ? dono.dm()->ClassName() : dono.objectName();
    QHeaderView* h = grade->horizontalHeader();
    const QString chave = nChavePreferencia(janela, grade->objectName() + QStringLiteral("/colunas"));
    QPointer<QTableView> g(grade);
    // Column widths: given back whenever the columns are built again, kept when the user drags one.
    // Until the user gives widths, each column takes the width of its contents (the first rows', as the
    // view measures them), within bounds; again only when the columns change.
    auto colunasAjustadas = std::make_shared<int>(-1);
    auto restaurar = [g, modelo, chave, colunasAjustadas] {
        if (!g)
            return;
        const QString guardadas = nAplicacao::instance().config(chave).toString();
        if (guardadas.isEmpty()) {
            if (*colunasAjustadas == modelo->columnCount())
                return;
            *colunasAjustadas = modelo->columnCount();
            g->resizeColumnsToContents();
            for (int c = 0; c < modelo->columnCount(); ++c)
                g->horizontalHeader()->resizeSection(c, qBound(40, g->horizontalHeader()->sectionSize(c), 320));
            return;
        }
        aplicarLarguras(g, modelo, guardadas);
    };
    auto aplicando = std::make_shared<bool>(true);
    restaurar();
    *aplicando = false;
    QObject::connect(modelo, &QAbstractItemModel::modelReset, grade, [restaurar, aplicando] {
        *aplicando = true;
        restaurar();
        *aplicando = false;
    });
    QObject::connect(h, &QHeaderView::sectionResized, grade, [g, modelo, chave, aplicando] {
        if (g && !*aplicando && g->isVisible())
            nAplicacao::instance().gravarConfig(chave, larguras(g, modelo));
    });

    // Rows read from the middle of a large table on: scrolled to the top, the grid reads the page before,
    // keeping the row that was on top where it was.
    auto lendoAnteriores = std::make_shared<bool>(false);
    QObject::connect(grade->verticalScrollBar(), &QScrollBar::valueChanged, grade,
                     [g, modelo, dados = &ds, lendoAnteriores](int valor) {
        if (!g || *lendoAnteriores || valor != g->verticalScrollBar()->minimum() || !dados->TemLinhasAnteriores()
            || dados->State() != nDataSetState::Browse)
            return;
        const int antes = modelo->rowCount();
        *lendoAnteriores = true;
        try {
            dados->FetchPrior();
        } catch (const std::exception& e) {
            qWarning("Grade de %s: %s", qPrintable(dados->Name), e.what());
        }
        *lendoAnteriores = false;
        const int novas = modelo->rowCount() - antes;
        if (novas > 0)
            g->scrollTo(modelo->index(novas, 0), QAbstractItemView::PositionAtTop);
    });

    // Ordering by a title.
    h->setSectionsClickable(true);
    h->setSortIndicatorShown(false);
    TnClientDataSet* dados = &ds;
    TnFrmBase* frm = &dono;
    QObject::connect(h, &QHeaderView::sectionClicked, grade, [g, modelo, dados, frm](int coluna) {
        TnField* f = modelo->campo(coluna);
        if (!g || !f)
            return;
        bool desc = false;
        for (const nIndexDef& i : dados->Indexes())
            if (i.name == QLatin1String(kIndiceTitulo) && dados->IndexName() == QLatin1String(kIndiceTitulo)
                && i.fields.compare(f->FieldName(), Qt::CaseInsensitive) == 0)
                desc = !i.descending;
        const QString campo = f->FieldName();
        const QString titulo = f->caption();
        // A record being typed is posted first, as any move of the cursor does; a refusal is shown.
        if (!frm->Proteger([&] {
                if (dados->State() != nDataSetState::Browse)
                    dados->Post();
                dados->AddIndex({QString::fromLatin1(kIndiceTitulo), campo, titulo, desc});
                dados->setIndexName(QString::fromLatin1(kIndiceTitulo));
            }))
            return;
        // The model was rebuilt: the column of the field, found again.
        const int c = modelo->coluna(campo);
        g->horizontalHeader()->setSortIndicatorShown(true);
        g->horizontalHeader()->setSortIndicator(c, desc ? Qt::DescendingOrder : Qt::AscendingOrder);
    });
}

void nLembrarTamanho(QWidget* janela, const QString& nome)
{
    const QString chave = nChavePreferencia(nome, QStringLiteral("tamanho"));
    const QSize s = nAplicacao::instance().config(chave).toSize();
    if (s.isValid() && s.width() > 50 && s.height() > 50)
        janela->resize(s);
    janela->installEventFilter(new GuardaTamanho(janela, chave));
}
