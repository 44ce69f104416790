/*
 * Sends a finished report to a printer, a PDF file or a spreadsheet, and counts the jobs waiting
 * in a print queue. Printing and PDF both lay the content out in a ReportDocument for the target
 * device and then paint it page by page, while the spreadsheet walks the content blocks directly
 * and has no pages. While a PrintRun is open, printOnDefaultPrinter adds its report to that run's
 * single job; otherwise each call is a job of its own. The open run, the tests' output file and
 * the queue probe live in function-local statics without locking. Failures reported here are
 * thrown as db::DbError.
 */
#include "platform/report/ReportOutput.h"

#include "platform/db/DbError.h"
#include "platform/report/ReportDocument.h"
#include "platform/ui/MsgBox.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <cups/cups.h>
#include <xlsxwriter.h>

namespace report {

namespace {

// Empty means the real printer. Once a path is set, the default printer becomes a PDF file and the
// print dialog is skipped.
QString &printFile()
{
    static QString path;
    return path;
}

std::function<int(const QString &)> &queueProbe()
{
    static std::function<int(const QString &)> probe;
    return probe;
}

// Lays the report out for a printer, which from here on prints whole pages
// in the report's orientation (a printer already printing takes a new
// orientation from its next page on).
std::unique_ptr<ReportDocument> layOutFor(Report &report, QPrinter &printer, std::shared_ptr<ShapedTexts> shared = {})
{
    const ReportContent &content = report.content();
    // Full page puts the painter's origin at the corner of the paper, where paintPage expects it;
    // the margins are the document's own.
    if (!printer.fullPage())
        printer.setFullPage(true);
    const QPageSize pageSize = printer.pageLayout().pageSize().isValid() ? printer.pageLayout().pageSize()
                                                                          : defaultPageSize();
    if (printer.pageLayout().orientation() != orientationOf(report.definition()))
        printer.setPageOrientation(orientationOf(report.definition()));
    // Built after the printer is set up, because the layout takes its pixel sizes from this
    // device.
    return std::make_unique<ReportDocument>(content, report.printDate(), &printer, pageSize,
                                            orientationOf(report.definition()), std::move(shared));
}

[[noreturn]] void refused(const QPrinter &printer)
{
    throw db::DbError(QStringLiteral("The report could not be sent to the printer %1.").arg(printer.printerName()));
}

// Paints every page (or the range the print dialog chose) on a printer.
void paintOnPrinter(Report &report, QPrinter &printer)
{
    const std::unique_ptr<ReportDocument> document = layOutFor(report, printer);
    int first = 0;
    int last = document->pageCount() - 1;
    // Dialog pages count from 1, ours from 0, and the range may go past the end of the report.
    // With 5 pages, a choice of 2 to 9999 gives first 1 and last 4; a choice of 8 to 9 gives 4 and
    // 4, the last page alone.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::clamp(printer.fromPage() - 1, 0, last);
        last = std::clamp(printer.toPage() - 1, first, last);
    }
    QPainter painter;
    if (!painter.begin(&printer))
        refused(printer);
    for (int page = first; page <= last; ++page) {
        // Starting the painter already opens the first page, so a new one is asked for only
        // between pages; otherwise a blank sheet would come out.
        if (page > first)
            printer.newPage();
        document->paintPage(painter, page);
    }
    if (!painter.end())
        refused(printer);
}

/// The printer of a print action: the default one, or the tests' file.
std::unique_ptr<QPrinter> defaultPrinter(const QString &docName)
{
    if (!printFile().isEmpty()) {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(printFile());
        printer->setPageSize(defaultPageSize());
        return printer;
    }
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        throw db::DbError(QStringLiteral("No default printer is installed on this computer."));
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    printer->setDocName(docName);
    return printer;
}

// The innermost open run, or null. Runs nest like a stack: each one remembers the run it covered
// and puts it back when it ends, so they must end in the reverse order of their making.
PrintRun *&openRun()
{
    static PrintRun *run = nullptr;
    return run;
}

} // namespace

void setPrintToFileForTests(const QString &pdfPath)
{
    printFile() = pdfPath;
}

QString printToFileForTests()
{
    return printFile();
}

void setPrintQueueProbeForTests(std::function<int(const QString &)> probe)
{
    queueProbe() = std::move(probe);
}

QString defaultPrinterName()
{
    return QPrinterInfo::defaultPrinterName();
}

struct PrintRun::Job
{
    // Declared before the painter so that it is destroyed after it: a painter must not outlive the
    // device it is painting on.
    std::unique_ptr<QPrinter> printer;
    QPainter painter;
    int printouts = 0;
    /// The job's printouts share their shaped texts.
    std::shared_ptr<ShapedTexts> texts = newShapedTexts();

    // Adds one report to the job. The printer is chosen at the first report, so a run that prints
    // nothing needs no printer, and the job carries the first report's title.
    void add(Report &report)
    {
        if (!printer)
            printer = defaultPrinter(report.title());
        // Laid out before the new page is begun, so that this report's orientation already applies
        // to its first page.
        const std::unique_ptr<ReportDocument> document = layOutFor(report, *printer, texts);
        if (painter.isActive()) {
            // The next printout starts on a page of its own.
            printer->newPage();
            paint(*document);
            return;
        }
        if (!painter.begin(printer.get())) {
            // Taken out of the job but kept alive to name it in the error. The job is left without
            // a printer, so a later add starts again with a fresh one.
            const std::unique_ptr<QPrinter> refusing = std::move(printer);
            refused(*refusing);
        }
        paint(*document);
    }
    void paint(const ReportDocument &document)
    {
        for (int page = 0; page < document.pageCount(); ++page) {
            if (page > 0)
                printer->newPage();
            document.paintPage(painter, page);
        }
        // Counted after the last page, so a printout whose painting throws is not included.
        ++printouts;
    }
    // Does nothing when no painting has begun or the job has already ended, so the destructor can
    // call it again after finish().
    void end()
    {
        if (painter.isActive() && !painter.end())
            refused(*printer);
    }
};

PrintRun::PrintRun() : m_job(std::make_unique<Job>()), m_outer(openRun())
{
    openRun() = this;
}

// Closes a run that was left without finish(), for example by an exception. Errors are swallowed
// here because a destructor must not throw.
PrintRun::~PrintRun()
{
    if (openRun() == this)
        openRun() = m_outer;
    try {
        m_job->end();
    } catch (const std::exception &) {
        // Whoever left the run unfinished has its own error to tell.
    }
}

// Ends the job and reports a failure, which the destructor cannot do. The run is taken off the
// stack first, so that even if ending throws, later reports no longer go to it.
void PrintRun::finish()
{
    if (openRun() == this)
        openRun() = m_outer;
    m_job->end();
}

int PrintRun::printouts() const
{
    return m_job->printouts;
}

void printOnDefaultPrinter(Report &report)
{
    if (PrintRun *run = openRun())
        return run->m_job->add(report);
    const std::unique_ptr<QPrinter> printer = defaultPrinter(report.title());
    paintOnPrinter(report, *printer);
}

bool printWithDialog(Report &report, QWidget *parent)
{
    if (!printFile().isEmpty()) {
        paintOnPrinter(report, *defaultPrinter(report.title()));
        return true;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(report.title());
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("dlgPrint"));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    // The page count depends on the paper of the printer still to be chosen, so the dialog gets a
    // wide range and paintOnPrinter clamps the answer.
    dialog.setMinMax(1, 9999);
    if (ui::showModal(dialog) != QDialog::Accepted)
        return false;
    paintOnPrinter(report, printer);
    return true;
}

void writePdf(Report &report, const QString &filePath)
{
    const ReportContent &content = report.content();
    QPdfWriter writer(filePath);
    // Resolution and page layout are set before the document is built, since it measures its text
    // against this writer.
    writer.setResolution(300);
    writer.setTitle(report.title());
    writer.setCreator(QStringLiteral("STATION"));
    const QPageSize pageSize = defaultPageSize();
    writer.setPageLayout(QPageLayout(pageSize, orientationOf(report.definition()), QMarginsF()));
    ReportDocument document(content, report.printDate(), &writer, pageSize, orientationOf(report.definition()));
    QPainter painter;
    if (!painter.begin(&writer))
        throw db::DbError(QStringLiteral("The file %1 could not be written.").arg(filePath), filePath);
    for (int page = 0; page < document.pageCount(); ++page) {
        if (page > 0)
            writer.newPage();
        document.paintPage(painter, page);
    }
    painter.end();
    if (!QFile::exists(filePath))
        throw db::DbError(QStringLiteral("The file %1 could not be written.").arg(filePath), filePath);
}

namespace {

class Workbook
{
public:
    explicit Workbook(const QString &path) : m_path(path.toUtf8())
    {
        m_book = workbook_new(m_path.constData());
        if (!m_book)
            throw db::DbError(QStringLiteral("The file %1 could not be written.").arg(path), path);
    }
    ~Workbook()
    {
        if (m_book)
            workbook_close(m_book);
    }
    Workbook(const Workbook &) = delete;
    Workbook &operator=(const Workbook &) = delete;

    lxw_workbook *get() const { return m_book; }
    // Writes the file and reports errors. workbook_close frees the workbook even when it fails, so
    // the pointer is cleared before the throw; otherwise the destructor would close it a second
    // time.
    void close(const QString &path)
    {
        const lxw_error error = workbook_close(m_book);
        m_book = nullptr;
        if (error != LXW_NO_ERROR)
            throw db::DbError(QStringLiteral("The file %1 could not be written: %2")
                                  .arg(path, QString::fromUtf8(lxw_strerror(error))),
                              path);
    }

private:
    QByteArray m_path;
    lxw_workbook *m_book = nullptr;
};

// A date alone becomes the start of its day. Any other type, including text that looks like a
// date, gives an invalid result, which the caller takes as not a date.
QDateTime spreadsheetDate(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().startOfDay();
    return {};
}

} // namespace

void writeSpreadsheet(Report &report, const QString &filePath)
{
    const ReportContent &content = report.content();
    Workbook book(filePath);
    // Excel allows sheet names of at most 31 characters and none of the signs below: "Results:
    // A/B" becomes "Results  A B". If nothing is left, the null name lets the library choose its
    // default.
    QString sheetName = report.title().left(31);
    for (QChar bad : {u'[', u']', u':', u'*', u'?', u'/', u'\\'})
        sheetName.replace(bad, u' ');
    lxw_worksheet *sheet = workbook_add_worksheet(book.get(), sheetName.trimmed().isEmpty()
                                                                  ? nullptr
                                                                  : sheetName.trimmed().toUtf8().constData());
    lxw_format *bold = workbook_add_format(book.get());
    format_set_bold(bold);
    lxw_format *heading = workbook_add_format(book.get());
    format_set_bold(heading);
    format_set_font_size(heading, 13);
    lxw_format *money = workbook_add_format(book.get());
    format_set_num_format(money, "#,##0.00");
    lxw_format *moneyBold = workbook_add_format(book.get());
    format_set_num_format(moneyBold, "#,##0.00");
    format_set_bold(moneyBold);
    lxw_format *date = workbook_add_format(book.get());
    format_set_num_format(date, "mm/dd/yyyy");
    lxw_format *dateTime = workbook_add_format(book.get());
    format_set_num_format(dateTime, "mm/dd/yyyy hh:mm AM/PM");

    lxw_row_t row = 0;
    // Writes at the current row, which the lambda sees by reference; the block code moves on to
    // the next row itself.
    const auto text = [&](lxw_col_t column, const QString &value, lxw_format *format = nullptr) {
        worksheet_write_string(sheet, row, column, value.toUtf8().constData(), format);
    };
    QVector<double> widths;
    // Column widths in characters, with 2 to spare, between 8 and 60: a length of 3 gives 8, 10
    // gives 12 and 70 gives 60. Titles and paragraphs are left out, so that long text does not
    // stretch the first column for the tables.
    const auto widen = [&](int column, qsizetype length) {
        if (widths.size() <= column)
            widths.resize(column + 1, 8);
        widths[column] = std::min<double>(60, std::max<double>(widths[column], double(length) + 2));
    };

    for (const ContentBlock &block : content.blocks) {
        switch (block.kind) {
        case ContentBlock::Kind::Heading:
        case ContentBlock::Kind::Title:
            for (int i = 0; i < block.lines.size(); ++i) {
                text(0, block.lines[i], i == 0 || block.kind == ContentBlock::Kind::Title ? heading : nullptr);
                ++row;
            }
            ++row;
            break;
        case ContentBlock::Kind::Text:
            for (const QString &line : block.lines) {
                text(0, line);
                ++row;
            }
            break;
        case ContentBlock::Kind::Form:
            if (!block.form.title.isEmpty()) {
                text(0, block.form.title, heading);
                ++row;
            }
            for (const auto &[label, value] : block.form.fields) {
                text(0, label, bold);
                text(1, value);
                widen(0, label.size());
                widen(1, value.size());
                ++row;
            }
            for (const QString &paragraph : block.form.paragraphs) {
                text(0, paragraph);
                ++row;
            }
            ++row;
            break;
        case ContentBlock::Kind::Table: {
            const TableBlock &table = block.table;
            if (!table.title.isEmpty()) {
                text(0, table.title, bold);
                ++row;
            }
            for (int c = 0; c < table.columns.size(); ++c) {
                text(lxw_col_t(c), table.columns[c].caption, bold);
                widen(c, table.columns[c].caption.size());
            }
            ++row;
            for (const TableRow &line : table.rows) {
                if (line.kind == TableRow::Kind::Group) {
                    text(0, line.caption, bold);
                    ++row;
                    continue;
                }
                const bool totals = line.kind != TableRow::Kind::Data;
                // A row may have fewer cells than there are columns; the rest stay blank. A
                // missing value reads as a null variant and falls through to the cell's text.
                for (int c = 0; c < table.columns.size() && c < line.cells.size(); ++c) {
                    const QVariant value = line.values.value(c);
                    const QString format = table.columns[c].format.toLower();
                    const QDateTime when = spreadsheetDate(value);
                    bool numeric = false;
                    const double number = value.toDouble(&numeric);
                    // The column's format decides, not the look of the value: the text "00123" in
                    // a plain column converts to 123 but stays text and keeps its zeros. Rows
                    // other than data rows also write a double as a number in a column without a
                    // number format.
                    const bool isNumberColumn = format == u"money" || format == u"number" ||
                                                (totals && !value.isNull() && value.typeId() == QMetaType::Double);
                    if (when.isValid()) {
                        lxw_datetime stamp{when.date().year(), when.date().month(), when.date().day(),
                                           when.time().hour(), when.time().minute(), double(when.time().second())};
                        worksheet_write_datetime(sheet, row, lxw_col_t(c), &stamp,
                                                 format == u"date" ? date : dateTime);
                    } else if (isNumberColumn && numeric && !value.isNull()) {
                        // A total in a column without a number format also gets two decimals here,
                        // as only "number" columns go without them.
                        worksheet_write_number(sheet, row, lxw_col_t(c), number,
                                               format == u"number" ? (totals ? bold : nullptr) : (totals ? moneyBold : money));
                    } else if (!line.cells[c].isEmpty()) {
                        // Text as the report shows it (dates read as text, codes).
                        text(lxw_col_t(c), line.cells[c], totals ? bold : nullptr);
                    }
                    // Measured on the text the report shows, even when the cell holds a date or a
                    // number.
                    widen(c, line.cells[c].size());
                }
                ++row;
            }
            if (table.rows.isEmpty() && !table.emptyText.isEmpty()) {
                text(0, table.emptyText);
                ++row;
            }
            ++row;
            break;
        }
        }
    }
    for (int c = 0; c < widths.size(); ++c)
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), widths[c], nullptr);
    // The file is written at this point, so closing explicitly turns a write error into an
    // exception; the destructor would ignore it.
    book.close(filePath);
}

int printQueueJobCount(const QString &printerName)
{
    if (queueProbe())
        return queueProbe()(printerName);
    if (printerName.isEmpty())
        return 0;
    cups_job_t *jobs = nullptr;
    // The 0 asks for the jobs of all users, not just our own. A negative count means failure, so
    // it is raised to 0 for freeing the list, and the list is freed before the throw.
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, printerName.toUtf8().constData(), 0,
                                   CUPS_WHICHJOBS_ACTIVE);
    cupsFreeJobs(std::max(count, 0), jobs);
    if (count < 0)
        throw db::DbError(QStringLiteral("The print queue of %1 could not be read: %2")
                              .arg(printerName, QString::fromUtf8(cupsLastErrorString())));
    return count;
}

} // namespace report
