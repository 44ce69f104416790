#include "patient_list/frmReportViewer.h"

#include "platform/db/Connection.h"
#include "platform/db/LogRowQueue.h"
#include "platform/report/ReportOutput.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/InBackground.h"
#include "platform/ui/Layout.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartErrors.h"
#include "startup/modStartPatient.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"
#include "startup/modStartReports.h"

#include <QTimer>

#include <exception>

frmReportViewer::frmReportViewer(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmReportViewer"));
    setWindowTitle(QStringLiteral("Form1"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setSizeGripEnabled(true);
    setWindowState(Qt::WindowMaximized);
    // The nurse leaves a report she has read with Escape.
    setEscapeCloses(true);

    CRViewer1 = ui::make<report::ReportViewer>(this, "CRViewer1");
    tmrWatchPrinting = ui::make<QTimer>(this, "tmrWatchPrinting");
    tmrWatchPrinting->setInterval(10);

    using namespace ui::layout;
    Column { noMargin, CRViewer1 }.attachTo(this);

    ui::connect(this, &ui::Form::Load, this, &frmReportViewer::Form_Load);
    ui::connect(CRViewer1, &report::ReportViewer::printButtonClicked, this,
                &frmReportViewer::CRViewer1_PrintButtonClicked);
    ui::connect(CRViewer1, &report::ReportViewer::printSubmitted, this, &frmReportViewer::CRViewer1_PrintSubmitted);
    ui::connect(CRViewer1, &report::ReportViewer::failed, this, &frmReportViewer::CRViewer1_Failed);
    ui::connect(tmrWatchPrinting, &QTimer::timeout, this, &frmReportViewer::tmrWatchPrinting_Timer);
}

frmReportViewer::~frmReportViewer()
{
    // A viewer that was loaded but never closed still gives its report back.
    Form_Unload();
}

void frmReportViewer::setCaption(const QString &caption)
{
    load();
    setWindowTitle(caption);
}

void frmReportViewer::done(int result)
{
    ui::Form::done(result);
    Form_Unload();
}

void frmReportViewer::Form_Load()
{
    m_unloaded = false;
    CRViewer1->setReportSource(modStart::Report);
    CRViewer1->setDisplayGroupTree(ShowGroupTree);
    CRViewer1->setEnableGroupTree(ShowGroupTree);
    CRViewer1->setEnablePrintButton(modStart::AllowReportPrint);
    if (DisablePrintExport) {
        CRViewer1->setEnableExportButton(false);
        CRViewer1->setEnablePrintButton(false);
    }
    if (DirectPrint) {
        CRViewer1->printReport();
    } else {
        CRViewer1->viewReport();
        CRViewer1->setZoom(CRViewer1->zoomFittingWidth(125));
    }
}

void frmReportViewer::Form_Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    modStart::Report.reset();
    modStart::AllowReportPrint = true;
    modStart::WatchReportPrinting = false;
}

void frmReportViewer::CRViewer1_PrintButtonClicked(bool &UseDefault)
{
    // The stamp records that the form was printed when print is pressed. A
    // stamp the database did not take holds the print back and is told by
    // the program's error boundary: a form printed unstamped would read as
    // never printed, and pressing Print again stamps and prints it.
    if (ABPrinting) {
        UseDefault = false;
        m_stampPrint.run([&] {
            db::shared().execute(QStringLiteral("UPDATE STATION..TBNURSELOGBOOK "
                                                "SET ABPrintDate = GETDATE(), ABPrintedBy = ? "
                                                "WHERE REQUESTNUM = ?"),
                                 {UserID, RequestNo});
        });
    }
    UseDefault = true;
}

void frmReportViewer::CRViewer1_Failed(const QString &description)
{
    modStart::ShowError(description);
}

void frmReportViewer::CRViewer1_PrintSubmitted()
{
    // The queue is asked once the job has been handed to the print system:
    // asked before, it would only show what other programs left waiting.
    if (modStart::WatchReportPrinting) {
        tmrWatchPrinting->start();
        tmrWatchPrinting_Timer();
    }
}

void frmReportViewer::tmrWatchPrinting_Timer()
{
    if (Printed(report::defaultPrinterName()))
        WritePrintLog();
    tmrWatchPrinting->stop();
}

bool frmReportViewer::Printed(const QString &PrinterName)
{
    try {
        return report::printQueueJobCount(PrinterName) > 0;
    } catch (const std::exception &error) {
        // Answers "nothing queued".
        modStart::ShowError(error);
        return false;
    }
}

void frmReportViewer::WritePrintLog()
{
    try {
        // Written after the print on the viewer's own timer, not at the
        // nurse's asking: a database that does not answer is not waited on
        // nor told; the row waits and is written when it answers again.
        const QString what = QStringLiteral("The print log's row");
        const auto write = [values = QVariantList{m_idNum, m_refNum, RequestNo, m_itemId, m_revenueId, UserID}] {
            db::shared().execute(QStringLiteral("INSERT INTO Station..tbNursePrintLog "
                                                "(IDNum, RefNum, RequestNum, ItemID, RevenueID, PrintDate, PrintedBy, Computer) "
                                                "VALUES (?, ?, ?, ?, ?, getdate(), ?, host_name())"),
                                 values);
        };
        db::writeWhenDatabaseAnswers(what, write,
                                     QStringLiteral("admission %1, reference %2, request %3, item %4, printed by %5")
                                         .arg(m_idNum, m_refNum, RequestNo, m_itemId, UserID));
    } catch (const std::exception &error) {
        // The print stands without its log row.
        modStart::ShowError(error);
    }
}
