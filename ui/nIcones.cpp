/*
 * Supplies icons by image number or by function name, from the Adwaita theme folder if there is
 * one, else as drawn badges. Both public lookups go through a table to montar, which tries doTema
 * and falls back to desenhado. Results are cached for the life of the program, so an icon is read
 * or drawn once. The caches have no lock, and QPixmap belongs to the GUI thread, so calls must
 * come from there.
 */
#include "nIcones.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// tema must be plain Latin-1, while letra is read as UTF-8, which the bullet needs. The index also
// seeds the badge colour and should occur once: nIcone does not stop at a match, so a later row
// would win.
struct Imagem {
    int index;
    const char* tema;    // freedesktop icon name
    const char* letra;   // badge text when drawn
};

// One table for the whole program: image index -> icon.
const Imagem kImagens[] = {
    {0, "document-properties", "•"},
    {8, "document-save", "G"},
    {11, "view-refresh", "S"},
    {14, "document-print", "P"},
    {76, "appointment-soon", "H"},
    {77, "x-office-address-book", "G"},
    {100, "x-office-spreadsheet", "$"},
    {125, "web-browser", "W"},
    {129, "document-page-setup", "D"},
    {166, "emblem-default", "B"},
    {167, "system-run", "G"},
    {168, "edit-delete", "L"},
    {169, "x-office-document", "M"},
    {170, "emblem-documents", "D"},
    {171, "document-open-recent", "S"},
    {172, "document-send", "E"},
    {173, "x-office-calendar", "A"},
    {174, "contact-new", "C"},
    {175, "x-office-address-book", "H"},
    {176, "package-x-generic", "M"},
    {177, "edit-paste", "R"},
    {178, "document-new", "N"},
    {179, "system-search", "C"},
    {180, "accessories-calculator", "$"},
    {181, "task-due", "T"},
    {182, "edit-find", "C"},
    {183, "view-sort-ascending", "T"},
    {184, "system-users", "U"},
    {217, "emblem-mail", "A"},
};

// The row's position seeds the badge colour, so inserting or moving rows changes the colours of
// drawn icons.
struct Funcao {
    const char* nome;
    const char* tema;
    const char* letra;
};

const Funcao kFuncoes[] = {
    {"primeiro", "go-first", "|<"},   {"anterior", "go-previous", "<"}, {"proximo", "go-next", ">"},
    {"ultimo", "go-last", ">|"},      {"inserir", "list-add", "+"},     {"editar", "accessories-text-editor", "E"},
    {"excluir", "list-remove", "-"},  {"gravar", "document-save", "G"}, {"cancelar", "edit-undo", "X"},
    {"atualizar", "view-refresh", "R"}, {"consultar", "edit-find", "?"}, {"imprimir", "document-print", "P"},
    {"periodo", "x-office-calendar", "P"}, {"sair", "application-exit", "S"}, {"executar", "system-run", ">"},
    {"erro", "dialog-error", "!"},    {"aviso", "dialog-warning", "!"}, {"informacao", "dialog-information", "i"},
    {"concluido", "emblem-default", "v"}, {"janelas", "window-new", "J"}, {"localizar", "system-search", "?"},
    {"pdf", "document-print-preview", "P"}, {"calendario", "x-office-calendar", "C"},
};

// Looked up once and then kept, so a theme installed while the program runs is not noticed. A
// folder counts only when it has a "legacy" subfolder at 24x24 or 48x48; an empty result switches
// to drawn icons.
QString temaDir()
{
    static const QString dir = [] {
        const QStringList bases{QStringLiteral("/usr/share/icons/Adwaita"), QStringLiteral("/usr/local/share/icons/Adwaita")};
        for (const QString& b : bases)
            if (QFileInfo::exists(b + QStringLiteral("/24x24/legacy")) || QFileInfo::exists(b + QStringLiteral("/48x48/legacy")))
                return b;
        return QString();
    }();
    return dir;
}

// For each size the first subfolder holding the picture wins, for example
// "/usr/share/icons/Adwaita/24x24/legacy/document-save.png". Sizes without a file are left out and
// Qt scales from the others. Only existing files are added, so a name found nowhere gives a null
// icon, which is what montar tests.
QIcon doTema(const QString& nome)
{
    const QString base = temaDir();
    if (base.isEmpty() || nome.isEmpty())
        return {};
    static const char* kSub[] = {"legacy", "mimetypes", "places", "devices", "status", "apps", "actions"};
    QIcon icon;
    for (int s : {16, 22, 24, 32, 48}) {
        for (const char* sub : kSub) {
            const QString path = QStringLiteral("%1/%2x%2/%3/%4.png").arg(base).arg(s).arg(QString::fromLatin1(sub), nome);
            if (QFileInfo::exists(path)) {
                icon.addFile(path, QSize(s, s));
                break;
            }
        }
    }
    return icon;
}

QIcon desenhado(const QString& letra, int semente)
{
    QIcon icon;
    // Steps of 47 degrees keep neighbouring numbers apart in hue: seed 8 gives 376 % 360 = 16,
    // seed 9 gives 63. The seed must not be negative, as a hue below zero is not valid here.
    const QColor cor = QColor::fromHsv((semente * 47) % 360, 150, 175);
    for (int s : {16, 24, 32, 48}) {
        QPixmap pm(s, s);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // The half-pixel inset puts the one-pixel outline on whole pixels and keeps it inside the
        // pixmap.
        path.addRoundedRect(QRectF(0.5, 0.5, s - 1, s - 1), s / 5.0, s / 5.0);
        p.fillPath(path, cor);
        p.setPen(cor.darker(140));
        p.drawPath(path);
        QFont f;
        f.setBold(true);
        // Two characters such as "|<" need a smaller font to fit: at size 32 they get 12 pixels, a
        // single one 19.
        f.setPixelSize(letra.size() > 1 ? s * 4 / 10 : s * 6 / 10);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRect(0, 0, s, s), Qt::AlignCenter, letra);
        // Painting has to be finished before the pixmap is handed to the icon.
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

QIcon montar(const char* tema, const char* letra, int semente)
{
    QIcon icon = doTema(QString::fromLatin1(tema));
    if (icon.isNull())
        icon = desenhado(QString::fromUtf8(letra), semente);
    return icon;
}

} // namespace

// Tells the table's name only. An index outside the table gives an empty text, although nIcone
// still finds a generic icon for it.
QString nIconeNomeTema(int imageIndex)
{
    for (const Imagem& i : kImagens)
        if (i.index == imageIndex)
            return QString::fromLatin1(i.tema);
    return {};
}

bool nIconesDoTema()
{
    return !temaDir().isEmpty();
}

QIcon nIcone(int imageIndex)
{
    static QHash<int, QIcon> cache;
    // A negative index means no icon. Returning here also keeps the remainder below from becoming
    // a negative array index.
    if (imageIndex < 0)
        return {};
    auto it = cache.constFind(imageIndex);
    if (it != cache.cend())
        return it.value();
    QIcon icon;
    for (const Imagem& i : kImagens)
        if (i.index == imageIndex)
            icon = montar(i.tema, i.letra, imageIndex);
    if (icon.isNull()) {
        // Indexes outside the table still get a steady icon of the same theme.
        static const char* kGenericos[] = {"x-office-document", "folder", "emblem-documents", "x-office-spreadsheet",
                                           "document-properties", "x-office-address-book", "folder-documents",
                                           "text-x-generic", "package-x-generic", "x-office-calendar"};
        const int n = int(sizeof(kGenericos) / sizeof(kGenericos[0]));
        // The remainder picks the same picture for an index each time: 205 % 10 = 5 gives
        // "x-office-address-book". The full index still seeds the colour, so badges sharing the
        // bullet can differ.
        icon = montar(kGenericos[imageIndex % n], "•", imageIndex);
    }
    cache.insert(imageIndex, icon);
    return icon;
}

// The name must match a table entry exactly, in lower case. An unknown one yields a null icon,
// which is cached as well.
QIcon nIconeFuncao(const QString& funcao)
{
    static QHash<QString, QIcon> cache;
    auto it = cache.constFind(funcao);
    if (it != cache.cend())
        return it.value();
    QIcon icon;
    int n = 0;
    for (const Funcao& f : kFuncoes) {
        ++n;
        if (funcao == QLatin1String(f.nome))
            icon = montar(f.tema, f.letra, n * 7);
    }
    cache.insert(funcao, icon);
    return icon;
}
