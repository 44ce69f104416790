/*
 * Lists the station's operating room schedule requests and revokes one of them on a signed
 * confirmation. LoadRequests formats, fills and colours the grid, and runs as the form loads and
 * again after a revoke attempt that reached the save. RevokeRequest checks the status twice: first
 * as the grid shows it, then as the database gives it inside the save. The column constants serve
 * both the grid and the recordset, whose fields are counted one lower.
 */
#include "requests/frmScheduleRequestStatus.h"
#include "lookups/LookupValues.h"

#include "platform/db/Connection.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStart.h"
#include "startup/modUserChecks.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

using ui::kNotification;
// These count grid columns, where column 0 is a narrow leading one. The recordset has no such
// column, so its field is one less: the number is in column 9 and in field 8.
constexpr int kIdNumCol = 6;
constexpr int kCodeCol = 7;
constexpr int kStatusCol = 8;
constexpr int kNumberCol = 9;

/// Whether the operating room's word for a request says it is settled: it
/// decides however it is written, a "CONFIRMED" request is as confirmed as
/// a "Confirmed" one.
bool isSettled(const QString &status)
{
    // Spaces and case are removed before comparing, so " Confirmed " counts as CONFIRMED.
    const QString word = status.trimmed().toUpper();
    return word == QLatin1String("REVOKED") || word == QLatin1String("CONFIRMED");
}

/// Tells why a request of that status cannot be revoked; false when it can.
bool refuseRevoking(const QString &status)
{
    const QString word = status.trimmed().toUpper();
    if (word == QLatin1String("REVOKED")) {
        ui::MsgBox(QStringLiteral("Can't revoke this request. It is already been REVOKED."), ui::vbExclamation, kNotification);
        return true;
    }
    if (word == QLatin1String("CONFIRMED")) {
        ui::MsgBox(QStringLiteral("Can't revoke this request. It is already been CONFIRMED."), ui::vbExclamation,
                   kNotification);
        return true;
    }
    // An empty status passes too. RevokeRequest relies on this: its save returns an empty text
    // when the revoke was sent.
    return false;
}

} // namespace

frmScheduleRequestStatus::frmScheduleRequestStatus(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmScheduleRequestStatus"));
    setWindowTitle(QStringLiteral("List of OR Schedule Requests"));
    fraPendingRequest = ui::make<QGroupBox>(this, "fraPendingRequest");
    mshflexPending = ui::make<ui::FlexGrid>(this, "mshflexPending");
    mshflexPending->setRowSelection(true);
    cmdPending[1] = ui::make<QPushButton>(this, "cmdPending(1)", "&Revoke");
    cmdPending[2] = ui::make<QPushButton>(this, "cmdPending(2)", "&Close");
    lbl1 = ui::make<QLabel>(this, "lbl1", "Rec. No.");
    lblRecNum = ui::make<QLabel>(this, "lblRecNum");
    lblInstructions = ui::make<QLabel>(this, "lblInstructions", "Click on the item to select request.");
    setCancelButton(cmdPending[2]);
    resize(1200, 520);
    using namespace ui::layout;
    Column {
        grow(Group(fraPendingRequest, Column { mshflexPending })),
        Row { lbl1, lblRecNum, Space{24}, lblInstructions, st, cmdPending[1], cmdPending[2] },
    }.attachTo(this);
    ui::connect(this, &ui::Form::Load, this, &frmScheduleRequestStatus::Form_Load);
    // The index is captured by value, so each button keeps its own number and one handler can
    // serve both.
    for (int index : {1, 2})
        ui::connect(cmdPending[index], &QPushButton::clicked, this, [this, index] { cmdPending_Click(index); },
                    QStringLiteral("frmScheduleRequestStatus.cmdPending_Click"));
    ui::connect(mshflexPending, &ui::FlexGrid::Click, this, &frmScheduleRequestStatus::mshflexPending_Click);
    ui::connect(mshflexPending, &ui::FlexGrid::EnterCell, this, &frmScheduleRequestStatus::mshflexPending_EnterCell);
}

void frmScheduleRequestStatus::Form_Load()
{
    LoadRequests();
}

void frmScheduleRequestStatus::FormatRequestGrid()
{
    // Leaves the heading and one blank row, which is what the list shows when no request is found.
    mshflexPending->Clear();
    mshflexPending->setCols(11);
    mshflexPending->setRows(2);
    mshflexPending->setFormatString(QStringLiteral(
        " | Patient name | Procedure | Surgeon | Anesthesiologist | Schedule Date/Time | Adm. # | Code | Status  "));
    // The eleven widths match the column count the loop runs to. Column 9, the request number, has
    // a width but no heading in the format, and column 10 is hidden.
    const int widths[] = {1, 2500, 2500, 2500, 2500, 1850, 1000, 1000, 1000, 500, 0};
    for (int col = 0; col < 11; ++col)
        mshflexPending->setColWidth(col, widths[col]);
}

void frmScheduleRequestStatus::LoadRequests()
{
    // Read again after a revoke, the list keeps the request she chose by its
    // number, wherever it now stands, or none when it is gone.
    const ui::KeptChoice kept(*mshflexPending, ui::FlexGrid::keyColumns({kNumberCol}));
    // Comes after `kept` is made, because formatting clears the rows the choice is taken from.
    FormatRequestGrid();
    const db::Recordset requests =
        db::shared().callProcedure(QStringLiteral("SCHEDULE..sp_ListORSchedule_Request"), {modStart::StationID});
    if (!requests.isEmpty())
        mshflexPending->setDataSource(requests);
    // An empty patient name in row 1, with no further row, means there are no requests; the grid
    // is then disabled so that nothing can be clicked.
    const bool empty = mshflexPending->TextMatrix(1, 1).isEmpty();
    if (empty && mshflexPending->Rows() <= 2) {
        mshflexPending->setRows(2);
        mshflexPending->setEnabled(false);
    } else {
        mshflexPending->setEnabled(true);
    }
    if (!empty && mshflexPending->Rows() >= 2) {
        // Called directly so that the record counter is right without waiting for the user to move
        // in the grid.
        mshflexPending_EnterCell();
        ColorRequestRows();
    }
    // Revoke goes off after each reading, even when the choice was kept, and only a click on the
    // grid turns it on again.
    cmdPending[1]->setEnabled(false);
}

void frmScheduleRequestStatus::ColorRequestRows()
{
    for (int row = 1; row < mshflexPending->Rows(); ++row) {
        const QString status = lookups::codeKey(mshflexPending->TextMatrix(row, kStatusCol));
        // A value of -1 stands for no colour of its own, so a row that is neither revoked nor
        // confirmed keeps the grid's normal text. The two colours hold red in the lowest byte: 255
        // is pure red, and 12582912 is 0xC00000, a dark blue.
        qint64 color = -1;
        if (status == QLatin1String("REVOKED"))
            color = kRevokedColor;
        else if (status == QLatin1String("CONFIRMED"))
            color = kConfirmedColor;
        if (color < 0)
            continue;
        for (int col = 0; col < mshflexPending->Cols(); ++col)
            mshflexPending->setCellForeColor(row, col, color);
    }
}

void frmScheduleRequestStatus::mshflexPending_EnterCell()
{
    // The heading row is not counted, and a missing choice shows as 0: six grid rows with nothing
    // chosen give "0  out of  5".
    lblRecNum->setText(QString::number(std::max(mshflexPending->chosenRow(), 0)) + QStringLiteral("  out of  ") +
                       QString::number(mshflexPending->Rows() - 1));
}

void frmScheduleRequestStatus::mshflexPending_Click()
{
    cmdPending[1]->setEnabled(true);
}

void frmScheduleRequestStatus::cmdPending_Click(int index)
{
    if (index == 1)
        RevokeRequest();
    else if (index == 2)
        ui::Forms::Unload(this);
}

void frmScheduleRequestStatus::RevokeRequest()
{
    // Her request as she chose it; none when a reread took it from the list.
    const int row = mshflexPending->chosenRow();
    if (row < 1 || mshflexPending->rowKey(row).isEmpty())
        return;
    // Checked first on the status in the grid, so a request already shown as settled is refused
    // before any question or signature.
    if (refuseRevoking(mshflexPending->TextMatrix(row, kStatusCol)))
        return;
    // The second button, No, is the default, so pressing Enter by habit does not revoke.
    if (ui::MsgBox(QStringLiteral("Are you sure to revoke  this request?"), ui::vbQuestion | ui::vbYesNo | ui::vbDefaultButton2,
                   QStringLiteral("Confirmation")) != ui::vbYes)
        return;
    // Without a signature the method ends here, before anything is sent to the database.
    const auto signer = modUserChecks::sign();
    if (!signer)
        return;
    // The row's values are taken before the save, so the revoke and the status check inside it
    // work on the same request.
    const qint64 number = mshflexPending->TextMatrix(row, kNumberCol).trimmed().toLongLong();
    const QString idNum = mshflexPending->TextMatrix(row, kIdNumCol);
    const QString code = mshflexPending->TextMatrix(row, kCodeCol);
    // The request's status read again inside the save: the operating room
    // may have confirmed it since the list was read, or a revocation kept
    // while the list could not be read again leaves it showing as waiting.
    db::Connection &connection = db::shared();
    // The save answers with the settled status it found, or with an empty text once the revoke has
    // been sent.
    const QString statusNow = m_revoke.run(connection, [&] {
        QString status;
        db::Recordset requests =
            connection.callProcedure(QStringLiteral("SCHEDULE..sp_ListORSchedule_Request"), {modStart::StationID});
        // The list procedure returns the whole station's requests, so the request is picked out by
        // its number.
        for (; !requests.eof(); requests.moveNext()) {
            if (requests.field(kNumberCol - 1).toLongLong() == number)
                status = requests.field(kStatusCol - 1).toString();
        }
        // Returning here skips the revoke, so a request the operating room has settled in the
        // meantime stays as it is.
        if (isSettled(status))
            return status;
        connection.callProcedure(QStringLiteral("SCHEDULE..sp_Revoke_ORSchedule_Request"),
                                 {idNum, code, signer->code, number});
        return QString();
    });
    // The user learns which status got in the way, and the list is read again so that the grid
    // shows it too.
    if (refuseRevoking(statusNow)) {
        LoadRequests();
        return;
    }
    ui::MsgBox(QStringLiteral("OR Schedule request successfully revoked."), ui::vbExclamation, kNotification);
    LoadRequests();
}
