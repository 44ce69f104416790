// The station reports of the main window's Reports menu: one entry per row
// of STATION..tbNurse_ReportList, each carrying its report type; a chosen
// type prints the station report of that type (station/StationReport) about
// the grid's current patient.

#include "patient_list/frmPatientList.h"

#include "patient_list/frmStockMonitoring.h"
#include "platform/db/Connection.h"
#include "platform/sys/Settings.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStartErrors.h"
#include "startup/modStartSettings.h"
#include "station/StationReport.h"

#include <QAction>
#include <QMenu>

#include <exception>

void frmPatientList::LoadReportsMenu()
{
    // A second build replaces the entries of the first.
    qDeleteAll(mnuReports);
    mnuReports.clear();
    const bool newFormatIncome = modStart::Parameters().ShowNewFormatIncomeReport();
    try {
        db::Recordset rows = db::shared().query(QStringLiteral(
            "Select ReportType,ReportName [Report Name] From STATION..tbNurse_ReportList Where RecordStatus=1 Order By ReportName"));
        mnuMainReports->menuAction()->setVisible(false);
        // The station reports come before the fixed report items.
        QAction *firstFixedItem = mnuMainReports->actions().value(0);
        for (int index = 0; !rows.eof(); rows.moveNext(), ++index) {
            mnuMainReports->menuAction()->setVisible(true);
            const int type = rows.field(QStringLiteral("ReportType")).toInt();
            auto *entry = ui::make<QAction>(this, QStringLiteral("mnuReports(%1)").arg(index),
                                            rows.text(QStringLiteral("Report Name")));
            entry->setData(type);
            if (type == 4 || type == 5)
                entry->setVisible(false);
            // The new-format income items take the place of these two.
            if (type == 8 || type == 9)
                entry->setVisible(!newFormatIncome);
            mnuMainReports->insertAction(firstFixedItem, entry);
            mnuReports << entry;
            ui::connect(entry, &QAction::triggered, this, [this, index] { mnuReports_Click(index); },
                        QStringLiteral("frmPatientList.mnuReports"));
        }
    } catch (const std::exception &error) {
        // The entries built so far stay, and the window's set-up goes on.
        modStart::ShowError(error, QString(), QString());
    }
}

void frmPatientList::mnuReports_Click(int Index)
{
    QAction *entry = mnuReports.value(Index);
    if (!entry)
        return;
    const int type = entry->data().toInt();
    // The posted medicines and supplies are of the patient open in the
    // workspace: their entries here stay hidden and print nothing.
    if (type == 4 || type == 5)
        return;
    if (type == 33) {
        ui::showModal(ui::form<frmStockMonitoring>());
        return;
    }
    const stationReport::StationReport *report = stationReport::reportOfType(type);
    if (!report)
        return;
    try {
        // The patient she chose, taken before any dialog reloads the grid:
        // none when a reading of the list took hers from it.
        stationReport::Answer patient;
        const int row = mshPxList->chosenRow();
        patient.idNum = mshPxList->TextMatrix(row, 1);
        patient.patientName = mshPxList->TextMatrix(row, 2) + QStringLiteral(", ") + mshPxList->TextMatrix(row, 3) + u' '
                              + mshPxList->TextMatrix(row, 4);
        stationReport::print(*report, patient, m_reportStagings);
    } catch (const std::exception &error) {
        // Logged under the report's path, so the error log names the report
        // that failed rather than the menu.
        modStart::ShowError(error, sys::programFolder() + QStringLiteral("\\Reports\\") + QString::fromLatin1(report->file),
                            QString());
    }
}
