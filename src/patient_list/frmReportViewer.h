#pragma once

// The window in which every report is looked at before it is printed or
// exported. A caller creates a new one per report, sets its switches, then
// its caption (which loads it), and shows it modally; it shows the current
// modStart::Report and releases it when it closes.

#include "platform/ui/Forms.h"
#include "platform/ui/WindowWork.h"

#include <QString>

class QTimer;

namespace report {
class ReportViewer;
}

class frmReportViewer : public ui::Form
{
    Q_OBJECT
public:
    explicit frmReportViewer(QWidget *parent = nullptr);
    ~frmReportViewer() override;

    // Switches, read once when the form loads (set them before the caption).
    /// The report is an antimicrobial request form: print stamps the logbook.
    bool ABPrinting = false;
    /// The request that the stamp and the print log are written for.
    QString RequestNo;
    /// Who printed (callers pass the validated user).
    QString UserID;
    bool ShowGroupTree = false;
    /// Print at load instead of displaying.
    bool DirectPrint = false;
    /// Print and export off, whatever AllowReportPrint says.
    bool DisablePrintExport = false;

    /// Sets the window caption; the first call loads the form.
    void setCaption(const QString &caption);
    bool isLoaded() const { return isFormLoaded(); }

    /// True when the named printer's queue holds at least one job. A failure
    /// to ask is reported and counts as an empty queue.
    bool Printed(const QString &PrinterName);

    report::ReportViewer *CRViewer1 = nullptr;
    QTimer *tmrWatchPrinting = nullptr;

    void done(int result) override;

private:
    void Form_Load();
    void Form_Unload();
    void CRViewer1_PrintButtonClicked(bool &UseDefault);
    void CRViewer1_PrintSubmitted();
    void CRViewer1_Failed(const QString &description);
    void tmrWatchPrinting_Timer();
    void WritePrintLog();

    /// The report has been given back (or was never taken).
    bool m_unloaded = true;
    // The print log's columns that no caller sets; they are written empty.
    QString m_idNum;
    QString m_refNum;
    QString m_itemId;
    QString m_revenueId;
    ui::WindowWork m_work{this};
    const ui::WindowWork::Save m_stampPrint =
        m_work.declareSave(QStringLiteral("frmReportViewer.CRViewer1_PrintButtonClicked"));
};
