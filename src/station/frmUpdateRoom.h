#pragma once

// "Update Room Status": one room of the station's room list, whose status a
// re-validated nurse changes. At hospital ZORV the status is the
// housekeeping's (for cleaning, closed, defective, cleaned) and any room may
// change; elsewhere it is a number of the room-status code table and a room
// without free beds keeps its status. The room list hands the room over as
// it loaded it.

#include "platform/ui/Forms.h"
#include "platform/ui/WindowWork.h"

#include <QVariant>

#include <array>

class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;

/// The room the dialog shows, as the room list read it.
struct RoomToUpdate
{
    QString RoomID;
    /// ZORV: found from the room.
    QString Station;
    QString Capacity;
    QString BedsLeft;
    QString Accomodation;
    /// ZORV: the housekeeping status in words.
    QString Status;
    /// Elsewhere: the room's status number (0 or empty: none).
    QVariant StatusID;
};

class frmUpdateRoom : public ui::Form
{
    Q_OBJECT

public:
    explicit frmUpdateRoom(QWidget *parent = nullptr);

    /// The room to show; set before the modal show.
    void setRoom(const RoomToUpdate &room) { m_room = room; }

    QLabel *Label1 = nullptr;
    /// "Room ID", "Station", "Capacity", "Beds Left", "Accomodation", "Status".
    std::array<QLabel *, 6> lblHeading{};
    /// The values beside headings 0 to 4.
    std::array<QLabel *, 5> lblDescription{};
    QComboBox *cboStatus = nullptr;
    QPushButton *cmdOption = nullptr;
    QPushButton *cmdClose = nullptr;
    /// The red cross that closes the dialog as Close does.
    QToolButton *imgLegend1 = nullptr;

    void Form_Load();
    /// Fills the status list: the code table's statuses at their numbers'
    /// positions, or the four housekeeping statuses at ZORV.
    void LoadStatusList();
    void cmdOption_Click();

    /// The housekeeping statuses at ZORV, in list order, with what is stored.
    static const std::array<std::pair<const char *, const char *>, 4> kHouseKeeping;

private:
    void showRoom();

    RoomToUpdate m_room;
    bool m_zorv = false;
    /// The place in the list of the status shown as the window opened; -1
    /// when the room's status is none of the list.
    int m_seenStatus = -1;
    ui::WindowWork m_work{this};
    const ui::WindowWork::Save m_save = m_work.declareSave(QStringLiteral("frmUpdateRoom.Save"));
};
