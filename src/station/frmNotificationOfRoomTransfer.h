#pragma once

// The notifications of room transfer that the station entered and that still
// wait for the receiving station, at hospital ZORV (where the room-transfer
// menu records a notification instead of moving the patient). A chosen one
// can be revoked. Shown modally with nothing set.

#include "platform/db/Recordset.h"
#include "platform/ui/Forms.h"
#include "station/RoomTransferNotices.h"

#include <array>
#include <optional>

class QPushButton;
namespace ui {
class FlexGrid;
}

class frmNotificationOfRoomTransfer : public ui::Form
{
    Q_OBJECT

public:
    explicit frmNotificationOfRoomTransfer(QWidget *parent = nullptr);

    /// Patient, hospital and admission numbers, request time, rooms left and
    /// entered, rate and (hidden) whether the chart goes along.
    ui::FlexGrid *mshflexnotification = nullptr;
    /// 0 "Revoke Request", 1 "Exit".
    std::array<QPushButton *, 2> cmdOption{};

    void Form_Load();
    /// Reads the list again; answers false (after telling) when it could not.
    bool LoadList();
    void mshflexnotification_Click();
    void cmdOption_Click(int index);

private:
    void revoke();

    /// The rows the grid shows, as loaded (grid row r is row r - 1).
    db::Recordset m_rows;
    /// The notification of the row she chose; none while nothing is chosen.
    std::optional<roomTransferNotices::Notice> chosen() const;
    /// The list is being painted: Revoke waits for the paint's end.
    bool m_painting = false;

    ui::WindowWork m_work{this};
    const ui::WindowWork::Save m_revoke = m_work.declareSave(roomTransferNotices::kRevoke);
    const ui::WindowWork::Save m_settle = m_work.declareSave(modStart::kSettleRoomTransfer);
};
