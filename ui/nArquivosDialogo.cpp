#include "nArquivosDialogo.h"

#include <QApplication>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIcon>
#include <QMimeDatabase>
#include <QWidget>

namespace {

// Icons and type names from the file name only: nothing is opened.
class nIconesSemLeitura : public QFileIconProvider {
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override
    {
        if (!info.isFile())
            return QFileIconProvider::icon(info.isDir() ? Folder : File);
        const QMimeType m = m_mime.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
        QIcon i = QIcon::fromTheme(m.iconName());
        if (i.isNull())
            i = QIcon::fromTheme(m.genericIconName());
        return i.isNull() ? QFileIconProvider::icon(File) : i;
    }
    QString type(const QFileInfo& info) const override
    {
        if (!info.isFile())
            return QFileIconProvider::type(info);
        const QMimeType m = m_mime.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
        return m.comment().isEmpty() ? m.name() : m.comment();
    }

private:
    QMimeDatabase m_mime;
};

nIconesSemLeitura& icones()
{
    static nIconesSemLeitura p;
    return p;
}

// A window about to be shown gets the provider on each of its file system models. The models list a
// folder in a thread but ask the provider when the listing reaches the window's event loop, which runs
// only after the window is shown.
class nFiltroDialogos : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow())
            for (QFileSystemModel* m : o->findChildren<QFileSystemModel*>())
                if (m->iconProvider() != &icones())
                    m->setIconProvider(&icones());
        return false;
    }
};

} // namespace

void nInstalarDialogosArquivoSemLeitura()
{
    static nFiltroDialogos* filtro = nullptr;
    if (filtro || !qApp)
        return;
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
    filtro = new nFiltroDialogos(qApp);
    qApp->installEventFilter(filtro);
}
