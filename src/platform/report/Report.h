#pragma once

// An opened report: its definition, the parameter values the caller gave
// in order, the two header texts, and (once asked for) the rows its queries
// read on the program's shared connection, laid out as ReportContent.

#include "platform/db/Recordset.h"
#include "platform/db/Connection.h"
#include "platform/report/ReportDefinition.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>

#include <memory>
#include <optional>
#include <vector>

namespace db {
class Batch;
}

namespace report {

/// One row of a laid-out table.
struct TableRow
{
    enum class Kind { Data, Group, Subtotal, Total };
    Kind kind = Kind::Data;
    int level = 0;           ///< grouping level of Group and Subtotal rows
    QString caption;         ///< text of a Group row
    QStringList cells;       ///< texts of Data, Subtotal and Total rows
    QVariantList values;     ///< the values behind the cells (for spreadsheets)
};

struct TableBlock
{
    QString title;
    QVector<ColumnDef> columns;
    QVector<TableRow> rows;
    QString emptyText;
};

struct FormBlock
{
    QString title;
    QVector<std::pair<QString, QString>> fields; ///< label, text
    int columns = 2;
    QStringList paragraphs;
    QStringList signatures;
};

/// The report as it prints: headings, tables, forms and text, in order.
struct ContentBlock
{
    enum class Kind { Heading, Title, Table, Form, Text };
    Kind kind = Kind::Text;
    QStringList lines; ///< Heading lines, a Title or a Text paragraph
    TableBlock table;
    FormBlock form;
};

struct ReportContent
{
    QVector<ContentBlock> blocks;
};

class Report
{
public:
    explicit Report(ReportDefinition definition);

    /// Finds and reads the definition for the path the program builds
    /// (program folder + "\Reports\" + file name). A missing definition
    /// raises db::DbError with the requested path as source.
    static std::shared_ptr<Report> open(const QString &requestedPath);

    const ReportDefinition &definition() const { return m_definition; }
    QString requestedPath() const { return m_requestedPath; }
    QString title() const;

    /// The hospital's name and address, printed in report headings.
    void setHeaderTexts(const QString &companyName, const QString &companyAddress);
    QString companyName() const { return m_companyName; }
    QString companyAddress() const { return m_companyAddress; }

    /// Value i goes to parameter i in the definition's order. Extra values
    /// are ignored; parameters beyond the values stay unset (null). A value
    /// that does not fit its parameter's type raises db::DbError.
    void setParameterValues(const QVariantList &values);
    /// The same for a named subreport; an unknown name raises db::DbError.
    /// A subreport parameter left unset takes the main report's parameter
    /// of the same name.
    void setSubreportParameterValues(const QString &name, const QVariantList &values);

    /// The value of a main-report parameter (null when unset).
    QVariant parameterValue(const QString &name) const;
    /// The values a named subreport was given, in its parameters' order
    /// (null where unset); empty for an unknown name.
    QVariantList subreportParameterValues(const QString &name) const;

    /// Runs the queries on the shared connection the first time it is
    /// asked, and lays the rows out. Raises db::DbError when a query fails.
    const ReportContent &content();
    /// Forgets the rows, so that the next content() reads them again.
    void refresh() { m_content.reset(); }

    /// When the report was first laid out (the printed date on its pages).
    QDateTime printDate() const { return m_printDate; }

private:
    friend void readTogether(const std::vector<Report *> &reports);
    friend class ReadAlong;
    /// Reads the queries of `reports` not read yet in one round trip and
    /// keeps their rows for the next content(). Raises db::DbError when the
    /// batch fails, keeping nothing.
    static void readAhead(const std::vector<Report *> &reports);

    struct Values
    {
        QVector<QVariant> values;
    };
    /// A query content() runs: of the main body (-1) or a subreport.
    struct QueryRef
    {
        int body = -1;
        QString name;
    };
    static QString readKey(int body, const QString &queryName);
    const BodyDef &bodyAt(int body) const;
    Values valuesOf(int body) const;
    static db::Sql bound(const BodyDef &body, const Values &values, const QString &queryName);
    /// The queries content() would run and has not read yet, in order.
    QVector<QueryRef> unreadQueries() const;

    static QVariant convert(const ParameterDef &parameter, const QVariant &value);
    void assign(const BodyDef &body, Values &target, const QVariantList &values);
    ReportContent build();
    void buildBody(const BodyDef &body, const Values &values, ReportContent &content, bool isMain);

    ReportDefinition m_definition;
    QString m_requestedPath;
    QString m_companyName;
    QString m_companyAddress;
    Values m_main;
    QVector<Values> m_subreports;
    std::optional<ReportContent> m_content;
    QDateTime m_printDate;
    QHash<QString, db::Recordset> m_read; ///< rows read beforehand for the next content(), by readKey
};

/// Reads the rows of several reports in one round trip to the server, so
/// that a batch of printouts does not wait for one trip per printout; each
/// report's content() then lays out the rows read here. When the batch
/// fails, nothing is kept: each report reads (and tells of a failure) on its
/// own as it would have.
void readTogether(const std::vector<Report *> &reports);

/// A printout's queries asked in a window's own batch of reads, so that
/// the slip printed after a save and what the window reads again after it
/// (its settings, its list) come in one round trip to the server. The
/// report's next content() lays out the rows kept here; a report whose
/// rows were not kept (the batch failed) reads them itself, and tells its
/// own failure, as it would have.
///
///     db::Batch reads(db::shared());
///     reads.call(listProcedure, {idNum});
///     report::ReadAlong slip;
///     slip.ask(reads, *modStart::Report);
///     const QList<db::Recordset> answers = reads.answerEach(asked);
///     slip.keep(answers, 1);
class ReadAlong
{
public:
    /// Adds the queries `report` has not read yet to `batch`, after what
    /// it holds, each answering one result.
    void ask(db::Batch &batch, Report &report);
    /// How many results the queries asked take in the batch's answers.
    qsizetype answers() const { return qsizetype(m_asked.size()); }
    /// Keeps the rows of the queries asked for their reports' next
    /// content(), from `results`, which hold them in order from `first` on.
    /// Rows that cannot be told to their queries are not kept.
    void keep(const QList<db::Recordset> &results, qsizetype first);

private:
    struct Asked
    {
        Report *report;
        int body;
        QString name;
    };
    std::vector<Asked> m_asked;
};

/// Formats a field value for a report ("date", "datetime", "time", "money",
/// "number" or "" for the value's own form).
QString formatValue(const QVariant &value, const QString &format);

} // namespace report
