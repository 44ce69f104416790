/*
 * A small modal picker that lists the stock locations of the station in use and returns the one
 * chosen. Form_Load fills the combo box and m_locationIDs side by side, so that an entry's index
 * in the one finds its ID in the other. A button press stores the answer in m_chosen and closes
 * the window, and ask() then takes the answer from the picker it made.
 */
#include "patient_list/frmLocation.h"

#include "platform/db/Connection.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Convert.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/Layout.h"
#include "startup/modStartErrors.h"
#include "startup/modStartUser.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <exception>

namespace {

// The station's own locations, then the shared rooms that some wards draw
// their medicines (L1, M1) and supplies (L3, M3) from. Each shared room is
// listed only when the station in use is the ward named in its select.
const QString locationsOfTheStation = QStringLiteral(
    "SELECT isnull(R.locationid,'') AS LocationID, ISNULL(L.LOCATION,'') AS LocationName "
    "FROM BUILD_FILE..tbCoRevenueCode R "
    "LEFT OUTER JOIN INVENTORY..tbInvLocation L ON R.LocationID = L.LocationID "
    "WHERE R.StationID = ? and R.Recordstatus = 'A' and R.NurseActive = 'Y' and isnull(R.locationid,'') <> '' "
    "UNION ALL "
    "SELECT isnull(R.locationid,'') AS LocationID, ISNULL(L.LOCATION,'') AS LocationName "
    "FROM BUILD_FILE..TBCOREVENUECODE R LEFT OUTER JOIN INVENTORY..tbInvLocation L ON R.LocationID = L.LocationID "
    "WHERE ? = 'PVT' AND R.RevenueID IN ('L1','M1','L3','M3') "
    "UNION ALL "
    "SELECT isnull(R.locationid,'') AS LocationID, ISNULL(L.LOCATION,'') AS LocationName "
    "FROM BUILD_FILE..TBCOREVENUECODE R LEFT OUTER JOIN INVENTORY..tbInvLocation L ON R.LocationID = L.LocationID "
    "WHERE ? = 'ISO' AND R.RevenueID IN ('L3','M3') "
    "UNION ALL "
    "SELECT isnull(R.locationid,'') AS LocationID, ISNULL(L.LOCATION,'') AS LocationName "
    "FROM BUILD_FILE..TBCOREVENUECODE R LEFT OUTER JOIN INVENTORY..tbInvLocation L ON R.LocationID = L.LocationID "
    "WHERE ? = '3B' AND R.RevenueID IN ('L3','M3') "
    "UNION ALL "
    "SELECT isnull(R.locationid,'') AS LocationID, ISNULL(L.LOCATION,'') AS LocationName "
    "FROM BUILD_FILE..TBCOREVENUECODE R LEFT OUTER JOIN INVENTORY..tbInvLocation L ON R.LocationID = L.LocationID "
    "WHERE ? = '2B' AND R.RevenueID IN ('L1','M1') "
    "UNION ALL "
    "SELECT isnull(R.locationid,'') AS LocationID, ISNULL(L.LOCATION,'') AS LocationName "
    "FROM BUILD_FILE..TBCOREVENUECODE R LEFT OUTER JOIN INVENTORY..tbInvLocation L ON R.LocationID = L.LocationID "
    "WHERE ? = 'ORTH' AND R.RevenueID IN ('L3','M3')");

} // namespace

frmLocation::frmLocation(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmLocation"));
    setWindowTitle(QStringLiteral("Locations"));
    // No border or title bar: a small frame of its own in the middle of the
    // screen.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);

    auto *frame = ui::make<QFrame>(this, "fraLocation");
    frame->setFrameShape(QFrame::Box);
    frame->setLineWidth(2);
    lblSelect = ui::make<QLabel>(frame, "lblSelect", "Select Location");
    cboLocation = ui::make<QComboBox>(frame, "cboLocation");
    cboLocation->setEditable(false);
    cboLocation->setMinimumWidth(ui::twipsToPixelsX(3600));
    ui::createButtonArray(frame, cmdCommand, QStringLiteral("cmdCommand"), {QStringLiteral("Cancel"), QStringLiteral("Select")},
                          [this](int index) { cmdCommand_Click(index); });

    using namespace ui::layout;
    // On the screen Select stands before Cancel, the reverse of their indexes; the click handler
    // goes by the index, not by the place.
    Column { lblSelect, cboLocation, answerButtonRow(cmdCommand[1], cmdCommand[0]) }.attachTo(frame);
    Column { Margins{3, 3, 3, 3}, frame }.attachTo(this);

    ui::connect(this, &ui::Form::Load, this, &frmLocation::Form_Load);
}

void frmLocation::Form_Load()
{
    // Entries and IDs are emptied together, since a leftover in either would shift the pairing.
    cboLocation->clear();
    m_locationIDs.clear();
    try {
        const QString &station = modStart::StationID;
        // One value for each of the six placeholders, in order: the first picks the station's own
        // locations, the other five are compared with the ward names PVT, ISO, 3B, 2B and ORTH. A
        // new ward's select needs one more value here.
        db::Recordset rows =
            db::shared().query(locationsOfTheStation, {station, station, station, station, station, station});
        for (; !rows.eof(); rows.moveNext()) {
            cboLocation->addItem(rows.text(QStringLiteral("LocationName")));
            m_locationIDs << rows.text(QStringLiteral("LocationID"));
        }
    } catch (const std::exception &error) {
        // The picker opens with no location to choose.
        modStart::ShowError(error, QStringLiteral("frmLocation"), QString());
    }
    // A combo box selects its first entry by itself when it is filled; clearing that makes Select
    // without a choice answer none.
    cboLocation->setCurrentIndex(-1);
}

std::optional<frmLocation::Location> frmLocation::ask()
{
    // The picker lives on the stack, so its answer can still be read after the window has closed.
    // Closed without a button, it leaves m_chosen as it began, empty.
    frmLocation picker;
    ui::showModal(picker);
    return picker.m_chosen;
}

void frmLocation::cmdCommand_Click(int Index)
{
    m_chosen.reset();
    const int chosen = cboLocation->currentIndex();
    // With three IDs, Select on entry 2 returns the third location; Cancel, or Select at index -1,
    // returns none. The upper bound matters when the load failed between adding an entry and its
    // ID, which leaves one entry more than there are IDs. The window closes in each case.
    if (Index == 1 && chosen >= 0 && chosen < m_locationIDs.size())
        m_chosen = Location{m_locationIDs.at(chosen), cboLocation->currentText()};
    close();
}
