#pragma once
#include "TnpqPowerParam.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

// Definition of a report, read from a file "vEscRR<Name>.json" in one of the report folders. The format
// (JSON, UTF-8; lengths in millimetres) is told in full in reports/README.md. In short:
//
//   { "format": "vesc-report/1", "name": "vEscRRDepartamentoEscrit", "title": "Departamentos Escritório",
//     "page": { "size": "A4", "orientation": "portrait", "margins": [10, 10, 10, 10], "font": {"size": 9} },
//     "params": [ { "name": "PCODIGO", "type": "List", "caption": "Departamentos", "default": "" } ],
//     "process": "TvEscDPAlgumProcesso",           (optional: a process that fills result tables)
//     "datasets": [ { "name": "Dptos", "sql": "select ... where %FILTER(t.CODIGODPTOESCRIT, PCODIGO)%" },
//                   { "name": "Tab", "table": "cdsTabela" } ],
//     "master": "Dptos", "companyField": "CODIGOEMPRESA", "formType": "1",
//     "bands": [ { "kind": "title", "height": 12, "objects": [ { "name": "titulo", "type": "label",
//                  "caption": "Departamentos", "x": 0, "y": 0, "w": 190, "h": 8 } ] }, ... ] }
//
// Band kinds: title, pageHeader, groupHeader (with "field"), detail, groupFooter (with "field"),
// summary, pageFooter. Object types: label, field, sum, count, param, var, system, text, line.
// Loading is strict: an unknown key, a missing or wrong-typed value, a duplicate object name or an object
// outside its band raises EnError naming the file and the element ("bands[2].objects[1].w").

enum class nBandKind { Title, PageHeader, GroupHeader, Detail, SubDetail, GroupFooter, Summary, PageFooter };

QString nBandKindName(nBandKind k);   // "title", "pageHeader", ...

// Number of the print event of a band: title 1, page header 2, detail 4, summary 5, page footer 6,
// group header of level n (1 = outermost) 7 + n, group footer of level n 15 + n (n = 1..8), sub-detail 24.
int nReportEventNumber(nBandKind kind, int groupLevel);

enum class nObjectType { Label, Field, Sum, Count, Param, Var, System, Text, Line, Formula };
enum class nAlign { Left, Center, Right };

struct nReportFont {
    QString family;      // empty: the page's
    double size = 0;     // points; 0: the page's
    bool bold = false;
    bool italic = false;
};

// One piece of a text template: literal text or a value token ([FIELD], [FIELD:0000], [param.NAME],
// [var.NAME], [sum.FIELD:##0.00], [count], [page], [pages], [date], [time], [title]).
struct nTemplatePart {
    enum Kind { Literal, Field, Param, Var, Sum, Count, System } kind = Literal;
    QString text;     // literal text, field / parameter / variable name, or system value name
    QString format;
};

struct nReportObject {
    QString name;
    nObjectType type = nObjectType::Label;
    QString caption;                  // label
    QString field;                    // field, sum
    QString dataset;                  // field: another dataset's first row (empty: the master's current row)
    QString param;                    // param
    QString var;                      // var
    QString system;                   // system: page, pages, pageOfPages, date, time, datetime, title, name
    QList<nTemplatePart> parts;       // text
    QString formula;                  // formula: FMTNUM([VALORNE]; "#,##0.00"), evaluated by the formula repository
    QString format;                   // "##0.00", "#,##0.00", "0000", "dd/mm/yyyy"
    QList<QPair<QString, QString>> values;   // field: value -> caption shown ("-1" -> "Não Utiliza")
    // field, text: the whole text over as many lines of height h as it needs (memos); the band grows and
    // may go on over the next pages. Rich text (Qt rich text, RTF) is always printed as its plain text.
    bool stretch = false;
    double x = 0, y = 0, w = 0, h = 0;
    nReportFont font;
    nAlign align = nAlign::Left;
    bool visible = true;
};

struct nReportBand {
    QString name;                     // "detail", or its own name
    nBandKind kind = nBandKind::Detail;
    QString field;                    // group bands: the field whose change opens / closes the group
    int level = 0;                    // group bands: 1 = outermost
    // sub-detail bands: printed after the master row's detail once per row of `dataset` whose
    // `detailFields` equal the master row's `masterFields` (";"-separated); its objects read that row.
    QString dataset;
    QStringList masterFields, detailFields;
    double height = 0;
    QList<nReportObject> objects;
};

struct nReportDataset {
    QString name;
    QString sql;                      // portable SQL, named parameters ":PNAME", %FILTER(column, PARAM)%
    QString table;                    // or: a result table of the report's process
    // or (definitions built by the program): the rows themselves
    bool memoria = false;
    QStringList colunas;
    QList<QVariantList> linhas;
};

struct nReportParamDef {
    QString name;
    nParType type = nParType::String;
    QString caption;
    QString defaultText;              // as typed in a window
    QString fromVar;                  // default from a report variable (ExternalVar)
    bool required = false;
};

struct nReportPage {
    double width = 210, height = 297;  // after orientation
    double left = 10, top = 10, right = 10, bottom = 10;
    QString fontFamily = QStringLiteral("DejaVu Sans");
    double fontSize = 9;
    double contentWidth() const { return width - left - right; }
    double contentHeight() const { return height - top - bottom; }
};

struct nReportDef {
    QString name;
    QString title;
    QString file;                     // where it was read from
    nReportPage page;
    QList<nReportParamDef> params;
    QString process;
    QList<nReportDataset> datasets;
    QString master;
    QString companyField;
    QString formType;                 // form type printed on (number or description); empty: default
    bool characterMode = false;
    QList<nReportBand> bands;
    QStringList groupFields;          // outermost first

    const nReportObject* findObject(const QString& name) const;   // case-insensitive
    const nReportDataset* findDataset(const QString& name) const;
    QList<const nReportBand*> bandsOf(nBandKind kind, int level = 0) const;
};

// Reads and checks a definition (EnError naming the file and the element on any fault).
nReportDef nLoadReportDef(const QString& file);
nReportDef nParseReportDef(const QByteArray& json, const QString& fileLabel);

// Folders searched for definitions, in order: those set with nSetReportPaths, else the folders of the
// environment variable VESC_REPORTS (separated by ':'), then "reports" beside the program and
// "../share/vesc/reports" from the program's folder.
void nSetReportPaths(const QStringList& folders);   // empty: back to the default
QStringList nReportPaths();
// The file of a report name ("vEscRRDepartamentoEscrit" -> ".../vEscRRDepartamentoEscrit.json"); empty
// when none. A name that is not a plain identifier raises EnError.
QString nFindReportFile(const QString& name);
// Loads a report by name: EnError "Relatório ... não encontrado" when no folder has it.
nReportDef nLoadReportByName(const QString& name);
// Report names available in the folders (sorted).
QStringList nListReports();
// Whether a name is a valid object name (letters of any language, digits and _; "título").
bool nReportObjectNameValid(const QString& name);
