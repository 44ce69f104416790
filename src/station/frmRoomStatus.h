#pragma once

// "ROOM STATUS": the rooms of the station in use with their capacity, free
// beds and status. A double-click or Enter on a room opens it in
// frmUpdateRoom; the list reloads when that dialog closes. At hospital ZORV
// the list shows the housekeeping status and who last changed it.

#include "platform/db/Recordset.h"
#include "platform/ui/Forms.h"
#include "station/frmUpdateRoom.h"

#include <optional>

class QLabel;
class QPushButton;
namespace ui {
class FlexGrid;
}

class frmRoomStatus : public ui::Form
{
    Q_OBJECT

public:
    explicit frmRoomStatus(QWidget *parent = nullptr);

    QLabel *imgPatient = nullptr;
    QLabel *lblPatient = nullptr;
    QLabel *lblMsg = nullptr;
    ui::FlexGrid *mshFlexRooms = nullptr;
    QPushButton *cmdClose = nullptr;

    void Form_Load();
    /// Reads the rooms again; answers false (after telling) when it could not.
    bool LoadRooms();
    /// The room of the list's current row as loaded; none on an empty list.
    std::optional<RoomToUpdate> chosenRoom() const;
    /// Opens the current row's room; the list reloads afterwards.
    void OpenRoom();

private:
    db::Recordset m_rooms;
    bool m_zorv = false;
};
