/*
 * Lists the rooms of the station in use and hands the chosen one to frmUpdateRoom. LoadRooms reads
 * the rooms into m_rooms and binds the grid to that recordset; chosenRoom then takes its answer
 * from m_rooms by row position, not from the grid's text. OpenRoom ties the two together: it
 * copies the room, shows the dialog modally, reads the list again and finds the same room by its
 * number. m_zorv, set at each load, selects the grid's layout as well as the fields chosenRoom
 * reads, so a change to one needs the other.
 */
#include "station/frmRoomStatus.h"

#include "platform/db/Connection.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Convert.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStartErrors.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"
#include "lookups/RoomStatusStandIn.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

#include <exception>
#include <iterator>

namespace frmRoomStatus_detail {

using RoomColumn = ui::FlexGrid::Column;

// Column 0 is the fixed column; the last column of the first layout holds the
// status number.
const RoomColumn kRoomColumns[] = {{"", 0},          {"", 500},       {"Room #", 3000},        {"Station", 2000},
                                   {"Capacity", 750}, {"Beds Left", 800}, {"Rm. Rate", 800},    {"Status", 3000},
                                   {"Accomodation", 2000}, {"Amenities", 3400}, {"", 0}};
// chosenRoom reads grid column c as field c - 1, so the order here has to follow the procedure's
// fields: column 1, "Room #", is field 0.
const RoomColumn kZorvColumns[] = {{"", 0},           {"Room #", 1000},       {"Status", 2000},
                                   {"Bed Capacity", 1000}, {"Beds Left", 1000}, {"Accomodation", 2000},
                                   {"Date/Time Updated", 2500}, {"Updated By", 2500}};

} // namespace frmRoomStatus_detail

frmRoomStatus::frmRoomStatus(QWidget *parent) : ui::Form(parent)
{
    roomStatus::registerStandInProcedures();
    setObjectName(QStringLiteral("frmRoomStatus"));
    setWindowTitle(QStringLiteral("Room Status"));
    setEscapeCloses(true);
    imgPatient = ui::make<QLabel>(this, "imgPatient");
    imgPatient->setPixmap(ui::standardPicture(QStyle::SP_DirHomeIcon, 32));
    lblPatient = ui::make<QLabel>(this, "lblPatient", "ROOM STATUS");
    QFont bold = lblPatient->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.4);
    lblPatient->setFont(bold);
    lblMsg = ui::make<QLabel>(this, "lblMsg",
                              "Double click the list to select the room to update or use the arrow keys Up/Down then "
                              "press the Enter Key.");
    lblMsg->setWordWrap(true);
    mshFlexRooms = ui::make<ui::FlexGrid>(this, "mshFlexRooms");
    mshFlexRooms->setRowSelection(true);
    // The board shows its nine columns whole on a laptop's screen.
    mshFlexRooms->setMinimumSize(ui::twipsToPixelsX(17000), ui::twipsToPixelsY(4500));
    cmdClose = ui::make<QPushButton>(this, "cmdClose", "Close");

    using namespace ui::layout;
    Column {
        Row { imgPatient, lblPatient, st },
        lblMsg,
        grow(mshFlexRooms),
        Row { st, cmdClose },
    }.attachTo(this);
    setCancelButton(cmdClose);

    ui::connect(this, &ui::Form::Load, this, &frmRoomStatus::Form_Load);
    ui::connect(mshFlexRooms, &ui::FlexGrid::DblClick, this, &frmRoomStatus::OpenRoom);
    // 13 is the character code of Enter. Other keys are left as they came.
    ui::connect(mshFlexRooms, &ui::FlexGrid::KeyPress, this, [this](int &keyAscii) {
        if (keyAscii == 13)
            OpenRoom();
    }, QStringLiteral("frmRoomStatus.mshFlexRooms_KeyPress"));
    ui::connect(cmdClose, &QPushButton::clicked, this, [this] { close(); }, QStringLiteral("frmRoomStatus.cmdClose"));
}

void frmRoomStatus::Form_Load()
{
    // The close is posted to the event loop, so it runs after Load has returned and not in the
    // middle of it. With this as the timer's context, the call is dropped if the form is gone by
    // then.
    if (!LoadRooms())
        QTimer::singleShot(0, this, [this] { close(); });
}

// An empty list counts as read and answers true; only an exception answers false, which makes both
// callers close the window.
bool frmRoomStatus::LoadRooms()
{
    using namespace frmRoomStatus_detail;
    m_zorv = modStart::ClientName == QLatin1String("ZORV");
    ui::FlexGrid &grid = *mshFlexRooms;
    // Painting stays off while the grid is rebuilt. An early return before setRedraw(true) would
    // leave it off, so the failure path runs through to the end as well.
    grid.setRedraw(false);
    grid.Clear();
    grid.setRows(2);
    // A generic lambda, because the two layouts are arrays of different length (11 and 8 columns)
    // and std::size needs the array itself.
    const auto layOut = [&grid](const auto &columns) {
        grid.setCols(int(std::size(columns)));
        grid.setColumns(columns);
    };
    if (m_zorv)
        layOut(kZorvColumns);
    else
        layOut(kRoomColumns);
    // The old rows go before the read, so a failed read leaves none of them for chosenRoom to hand
    // out.
    m_rooms = db::Recordset();
    bool read = true;
    try {
        m_rooms = db::shared().callProcedure(QStringLiteral("STATION..sp_Nurse_LoadRooms"), {modStart::StationID});
        if (!m_rooms.eof())
            grid.setDataSource(m_rooms);
    } catch (const std::exception &error) {
        // Answers "not read", with the grid painted again below.
        modStart::ShowError(error, QString(), QString());
        read = false;
    }
    // Without rows the grid shows just its header and a blank line, which should not take a
    // double-click or Enter.
    grid.setEnabled(!m_rooms.eof());
    grid.setRedraw(true);
    return read;
}

std::optional<RoomToUpdate> frmRoomStatus::chosenRoom() const
{
    // Grid row 0 is the header, so grid row 3 is record 2. On an empty list the blank row 1 gives
    // record 0, which is not below a count of 0, and nothing is chosen.
    const int row = mshFlexRooms->Row() - 1;
    if (row < 0 || row >= m_rooms.recordCount())
        return std::nullopt;
    const auto text = [&](int column) { return m_rooms.value(row, column - 1).toString(); };
    RoomToUpdate room;
    if (m_zorv) {
        room.RoomID = text(1);
        room.Status = text(2);
        room.Capacity = text(3);
        room.BedsLeft = text(4);
        room.Accomodation = text(5);
    } else {
        // Column numbers are those of kRoomColumns: text(8), the accommodation, is field 7. The
        // status number is taken from the last field, however many there are.
        room.RoomID = text(2);
        room.Station = text(3);
        room.Capacity = text(4);
        room.BedsLeft = text(5);
        room.Accomodation = text(8);
        room.StatusID = m_rooms.value(row, m_rooms.fieldCount() - 1);
    }
    return room;
}

void frmRoomStatus::OpenRoom()
{
    const std::optional<RoomToUpdate> room = chosenRoom();
    if (!room)
        return;
    frmUpdateRoom &dialog = ui::form<frmUpdateRoom>();
    // Set before the show, since the dialog reads its room when it loads.
    dialog.setRoom(*room);
    ui::showModal(dialog);
    if (!LoadRooms()) {
        close();
        return;
    }
    // The nurse goes on from the room she updated, not from the first.
    const int roomColumn = m_zorv ? 1 : 2;
    // The reload may have moved the room to another row, so it is sought by number. If it is no
    // longer listed, the current row stays where the reload left it.
    for (int row = 1; row < mshFlexRooms->Rows(); ++row) {
        if (mshFlexRooms->TextMatrix(row, roomColumn).trimmed() == room->RoomID.trimmed()) {
            mshFlexRooms->setRow(row);
            mshFlexRooms->ensureVisible(row, roomColumn);
            break;
        }
    }
}
