// The station report list of the activity tab: a double-click prints the
// chosen station report (station/StationReport) for the nurse's station, or
// for the patient open in the workspace where the report is about one
// patient.

#include "requests/ActivityTab.h"

#include "platform/ui/FlexGrid.h"
#include "startup/modAutoLock.h"
#include "station/StationReport.h"

namespace {

/// The type of a list row: its number as the list writes it ("7", never
/// "07"); -1 for anything else.
int reportType(const QString &cell)
{
    const QString text = cell.trimmed();
    bool number = false;
    const int type = text.toInt(&number);
    return number && QString::number(type) == text ? type : -1;
}

} // namespace

void ActivityTab::mshflexReports_DblClick()
{
    const ui::FlexGrid &grid = *mshflexReports;
    const stationReport::StationReport *report = stationReport::reportOfType(reportType(grid.TextMatrix(grid.Row(), 1)));
    if (!report)
        return;
    stationReport::Answer patient;
    patient.idNum = m_patient.IdNum;
    patient.patientName = m_patient.LastName.isEmpty() && m_patient.FirstName.isEmpty() ? QString()
                                                                                        : m_patient.DisplayName();
    stationReport::print(*report, patient, m_reportStagings);
}

void ActivityTab::mshflexReports_MouseMove()
{
    modStart::TouchAutoLock();
}
