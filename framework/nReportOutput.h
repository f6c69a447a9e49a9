#pragma once
#include "nReportDef.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

// What a report run printed, already laid out in pages: each band instance at its place on its page
// with the final captions of its objects (lengths in millimetres from the page's top left corner).
// The PDF writer and the preview only paint this; nothing here needs a window system.

struct nReportPlacedObject {
    QString name;
    nObjectType type = nObjectType::Label;
    QString caption;
    double x = 0, y = 0, w = 0, h = 0;
    QString fontFamily;
    double fontSize = 9;
    bool bold = false;
    bool italic = false;
    nAlign align = nAlign::Left;
    bool visible = true;
    bool deferred = false;   // holds the page count: filled in when the run ends
};

struct nReportPlacedBand {
    QString name;
    nBandKind kind = nBandKind::Detail;
    int level = 0;
    int evento = 0;           // print event number (nReportEventNumber)
    double y = 0;             // top, from the page's top edge
    double height = 0;
    int row = -1;             // master row it was printed for (-1: none)
    QString empresa;          // company code of that row (companyField), empty when none
    QList<nReportPlacedObject> objects;

    const nReportPlacedObject* object(const QString& name) const;   // case-insensitive; null when absent
};

struct nReportOutputPage {
    int numero = 0;
    QList<nReportPlacedBand> bandas;
    QStringList empresas;     // companies printed on the page (the previous page's when none)
};

class nReportOutput {
public:
    QString nome;
    QString titulo;
    nReportPage page;
    QList<nReportOutputPage> pages;
    int linhas = 0;           // master rows printed

    int PageCount() const { return int(pages.size()); }
    // Bands of a kind in print order, over all pages.
    QList<const nReportPlacedBand*> Bandas(nBandKind kind) const;
    QList<const nReportPlacedBand*> Bandas() const;
    // Captions of every printed instance of an object, in print order.
    QStringList Captions(const QString& objectName) const;
    // Pages per company code within the page range (1-based, inclusive; last 0 = up to the end), in the
    // order the companies first appear; a page counts once for each company printed on it.
    QList<QPair<QString, int>> PaginasPorEmpresa(int primeira = 1, int ultima = 0) const;
    // All captions of a page as plain text lines, top to bottom (tests and plain-text output).
    QStringList TextoPagina(int index) const;
};
