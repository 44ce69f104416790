#pragma once

// What a report is: a short JSON file in the reports folder that names the
// report's parameters in the order callers pass their values, the queries
// it reads (T-SQL with the parameters bound), and how it lays the rows out.
// reports/README.md describes the format.

#include <QString>
#include <QStringList>
#include <QVector>

#include <utility>

namespace report {

enum class ParameterType { Text, Date, Number };

struct ParameterDef
{
    QString name;
    ParameterType type = ParameterType::Text;
};

/// One column of a table section.
struct ColumnDef
{
    QString field;
    QString caption;
    double width = 1;     ///< relative width
    QString format;       ///< "", "date", "datetime", "time", "money", "number"
    QString align;        ///< "", "left", "center", "right" ("" = right for numbers)
};

/// A grouping level of a table: rows are grouped while `field` keeps its value.
struct GroupDef
{
    QString field;
    QString caption; ///< template of the group's heading row, e.g. "Diet: {DietName}"
};

struct TableDef
{
    QString query;
    QString title;            ///< optional heading above the table
    QVector<ColumnDef> columns;
    QVector<GroupDef> groups;
    QStringList totals;       ///< fields summed per group and for the whole table
    QString countCaption;     ///< when set, the total row counts the rows: "Total patients: {count}"
    QString emptyText;        ///< shown instead of an empty table
    bool omitEmpty = false;   ///< an empty table (and its title) is left out of the page
};

struct FormFieldDef
{
    QString label;
    QString field;   ///< a field of the form's row, or {?param} / {@text} template
    QString format;
};

/// A form of labelled fields (consents, slips): reads the first row of its
/// query; one copy is printed per row when `perRow` is set.
struct FormDef
{
    QString query;
    QString title;
    QVector<FormFieldDef> fields;
    int columns = 2;
    QStringList paragraphs;   ///< templates
    QStringList signatures;   ///< captions under signature lines
    bool perRow = false;
};

struct SectionDef
{
    enum class Kind { Table, Form, Text };
    Kind kind = Kind::Text;
    TableDef table;
    FormDef form;
    QString text; ///< template of a Text section
};

/// The part shared by a report and its subreports.
struct BodyDef
{
    QString name;
    QString title;
    QVector<ParameterDef> parameters;
    QVector<std::pair<QString, QString>> queries; ///< name, T-SQL text with {?param}
    QStringList header;                           ///< heading lines (templates)
    QVector<SectionDef> sections;

    int parameterIndex(const QString &name) const;
    QString queryText(const QString &name) const;
};

struct ReportDefinition : BodyDef
{
    QString filePath;            ///< the definition file read
    bool landscape = false;
    QVector<BodyDef> subreports; ///< printed below the main body, in this order

    const BodyDef *subreport(const QString &name) const;
};

/// Where report definitions are looked for, in order: "reports" beside the
/// program, then the source tree's "reports" folder.
QStringList definitionFolders();
/// Tests look in these folders only (an empty list gives the usual ones back).
void useDefinitionFoldersForTests(const QStringList &folders);

/// Finds the definition for the path the program asks for ("...\Reports\KARDEX.rpt",
/// "\REPORTS\ResultECG.rpt"): only the file name counts, compared without
/// regard to case, with or without its .rpt ending. Answers "" when none.
QString locateDefinition(const QString &requestedPath);

/// Reads and checks a definition file; raises db::DbError with the file as
/// source when it is unreadable or inconsistent.
ReportDefinition loadDefinition(const QString &filePath);

} // namespace report
