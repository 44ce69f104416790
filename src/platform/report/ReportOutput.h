#pragma once

// Where a report goes: the printer (with or without the print dialog), a PDF
// file, a spreadsheet file, or page images for the viewer. Failures raise
// db::DbError so that callers report them through their usual handler.

#include "platform/report/Report.h"

#include <QImage>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace report {

/// Prints on the system's default printer without asking anything. While a
/// PrintRun is open the report's pages join the run's one print job.
void printOnDefaultPrinter(Report &report);

/// A batch of printouts for the default printer sent as one print job: each
/// printout keeps its own pages, footer and page count, in the order printed.
/// Each print job carries the letters of its fonts once, which costs more
/// than laying out and painting a short printout, so a batch of twenty
/// results printed as twenty jobs made the nurse wait for twenty of them.
/// Nothing of the run is on paper until finish() returns.
class PrintRun
{
public:
    PrintRun();
    /// Ends a run that was not finished (an error left it) and prints what
    /// was added, reporting nothing.
    ~PrintRun();
    PrintRun(const PrintRun &) = delete;
    PrintRun &operator=(const PrintRun &) = delete;

    /// Sends the job. Raises db::DbError when the printer refuses it: none
    /// of the run's printouts may then count as printed.
    void finish();
    /// Printouts added to the run so far.
    int printouts() const;

    struct Job;

private:
    friend void printOnDefaultPrinter(Report &report);
    std::unique_ptr<Job> m_job;
    PrintRun *m_outer = nullptr;
};
/// Shows the print dialog (printer, copies, pages) and prints. Answers
/// false when the nurse cancels the dialog.
bool printWithDialog(Report &report, QWidget *parent);
/// The name of the default printer ("" when none is installed).
QString defaultPrinterName();

/// Writes the report as a PDF file on the default page size.
void writePdf(Report &report, const QString &filePath);
/// Writes the report's tables as a spreadsheet (.xlsx): one worksheet with
/// the headings, the column captions and the rows as the report shows them,
/// numbers and dates kept as such.
void writeSpreadsheet(Report &report, const QString &filePath);

/// Jobs waiting in the print system's queue of a printer. Raises db::DbError
/// when the print system cannot be asked.
int printQueueJobCount(const QString &printerName);

// Test seams: printing goes to a PDF file that the test reads, and the print
// queue answers what the test says. Empty / null restores the real ones.
void setPrintToFileForTests(const QString &pdfPath);
QString printToFileForTests();
void setPrintQueueProbeForTests(std::function<int(const QString &printerName)> probe);

} // namespace report
