#include "station/frmRevokedRequests.h"

#include "platform/db/Connection.h"
#include "platform/db/SaveRun.h"
#include "platform/ui/Convert.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "startup/clsParameters.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartErrors.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"

#include <QLabel>
#include <QPushButton>

#include <exception>

namespace frmRevokedRequests_detail {

constexpr int kColumns = 15;
constexpr int ColRequestNum = 1;
constexpr int ColMark = 13;

} // namespace frmRevokedRequests_detail

frmRevokedRequests::frmRevokedRequests(QWidget *parent)
    : AcknowledgementList(QStringLiteral("frmRevokedRequests"), QStringLiteral("Revoked Requests Monitoring"),
                          QStringLiteral("grdRevoked"),
                          {QStringLiteral("List of Revoked Requests"),
                           QStringLiteral("Note: This is a list of revoked requests for the last few hours. Acknowledge "
                                          "item to stop notification."),
                           QStringLiteral("&Acknowledge"), QStringLiteral("Acknowledged"), QColor(128, 255, 128), 14000},
                          parent)
{
    grdRevoked = grdList;
    // A line is its request and exam, acknowledged or not.
    setKeyColumns({frmRevokedRequests_detail::ColRequestNum, 5});
    grdRevoked->setRowNameColumns({2, 3});
    ui::connect(this, &ui::Form::Load, this, &frmRevokedRequests::Form_Load);
}

void frmRevokedRequests::Form_Load()
{
    // The list itself was read when the window loaded; the note is the
    // hospital's own, and none when the hospital sets none.
    lblNote->setText(modStart::Parameters().NurseNotifyRevokedNote());
}

void frmRevokedRequests::FormatGrid()
{
    // Captions stand over the columns they name: the request number
    // (column 1) and the acknowledgement mark (column 13) are hidden.
    layOutGrid(2, frmRevokedRequests_detail::kColumns,
               {QString(), QString(), QStringLiteral("Last Name"), QStringLiteral("First Name"),
                QStringLiteral("Middle Name"), QStringLiteral("Exam Name (Code)"), QStringLiteral("Date/Time Revoked"),
                QStringLiteral("Revoked By"), QStringLiteral("Remarks"), QStringLiteral("Adm. No."),
                QStringLiteral("Date/Time Acknowledged"), QStringLiteral("Acknowledged By")},
               {0, 0, 2000, 1500, 1500, 1000, 3000, 1800, 2500, 2500, 1000, 2500, 2000, 0, 2000});
}

int frmRevokedRequests::LoadList()
{
    FormatGrid();
    const int rows = readRows(QStringLiteral("STATION..LoadRevokedRequests"), {modStart::StationID, 0});
    ColorRows();
    return rows;
}

void frmRevokedRequests::ColorRows()
{
    for (int row = 1; row < grdRevoked->Rows(); ++row) {
        const std::optional<Revoked> revoked = revokedAt(row);
        if (revoked && revoked->Acknowledged)
            paintRow(row, legendColour());
    }
}

std::optional<frmRevokedRequests::Revoked> frmRevokedRequests::revokedAt(int gridRow) const
{
    using namespace frmRevokedRequests_detail;
    const int row = loadedRow(gridRow);
    if (row < 0)
        return std::nullopt;
    return Revoked{loadedValue(row, ColRequestNum).toString().trimmed(), loadedValue(row, ColMark).toString() == QLatin1String("A")};
}

void frmRevokedRequests::cmdAcknowledge_Click()
{
    const std::optional<Revoked> chosen = revokedAt(grdRevoked->chosenRow());
    if (!chosen || chosen->RequestNum.isEmpty()) {
        ui::tell(QStringLiteral("Please select revoked request to acknowledge."));
        return;
    }
    if (chosen->Acknowledged) {
        ui::tell(QStringLiteral("This revoked request was previously acknowledged."));
        return;
    }
    const auto signer = modUserChecks::sign();
    if (!signer)
        return;
    // Only lines not yet acknowledged are stamped: a request another nurse
    // acknowledged since the list was read (or this station's, kept while
    // its list could not be read again) keeps its first stamp.
    // The stamp re-checks its row as it writes it, in the save's one trip.
    db::Batch save(db::shared());
    save.addOrRefuse({QStringLiteral("UPDATE Station..tbNurseCommunicationfile "
                                     "SET RevAcknow_Date = getdate(), RevAcknow_UserID = ? "
                                     "WHERE Requestnum = ? AND RevAcknow_Date IS NULL"),
                      {signer->code, chosen->RequestNum}},
                     QStringLiteral("This revoked request was previously acknowledged."));
    const db::SaveAnswer stamped = m_acknowledge.run(db::shared(), save);
    ui::tell(stamped.refusal.value_or(QStringLiteral("You have successfully acknowledged the revoked request.")));
    LoadList();
}
