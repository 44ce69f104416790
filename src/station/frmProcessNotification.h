#pragma once

// The notifications of room transfer between the station and the others.
// ShowType 1 lists those other stations sent to the station in use, which it
// confirms (with the time of the move at hospital ZORV) or revokes; any other
// ShowType lists those the station sent, which it revokes. The caller sets
// ShowType before the modal show.

#include "platform/db/Recordset.h"
#include "platform/ui/Forms.h"
#include "station/RoomTransferNotices.h"

#include <array>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace ui {
class DatePicker;
class FlexGrid;
}

class frmProcessNotification : public ui::Form
{
    Q_OBJECT

public:
    explicit frmProcessNotification(QWidget *parent = nullptr);

    /// 1: from other stations; anything else: to other stations. 0 until a
    /// caller sets it; kept between showings of the same form.
    qint16 ShowType() const { return m_showType; }
    void setShowType(qint16 type) { m_showType = type; }

    /// The list: patient, hospital and admission numbers, request time,
    /// rooms left and entered, rate, and hidden (8 to 11) the stations and
    /// the transfer's number.
    ui::FlexGrid *mshflexnotification = nullptr;
    QPushButton *cmdConfirm = nullptr;
    /// 0 "Revoke Request", 1 "Close".
    std::array<QPushButton *, 2> cmdOption{};

    /// The chosen notification's details, shown by Confirm.
    QGroupBox *pctDetails = nullptr;
    QLabel *lblDetails = nullptr;
    /// Patient name, hospital no., admission no., old room, old station,
    /// new room, new station.
    std::array<QLineEdit *, 7> txtInfo{};
    std::array<QLabel *, 8> lblInfo{};
    /// The time of the move (the server's date is taken at the save).
    ui::DatePicker *dtpTime = nullptr;
    /// 0 "Save", 1 "Cancel".
    std::array<QPushButton *, 2> cmdSave{};

    void Form_Load();
    /// Reads the list again; answers false (after telling) when it could not.
    bool LoadList();
    void mshflexnotification_Click();
    void cmdConfirm_Click();
    void cmdOption_Click(int index);
    void cmdSave_Click(int index);

private:
    bool fromOtherStations() const { return m_showType == 1; }
    void clearDetails();
    /// Closes the confirmation panel: nothing chosen, nothing to lose.
    void closeDetails();
    void revoke();
    void save();

    qint16 m_showType = 0;
    /// The rows the grid shows, as loaded (grid row r is row r - 1).
    db::Recordset m_rows;
    /// The notification of the row she chose; none while nothing is chosen.
    std::optional<roomTransferNotices::Notice> chosen() const;
    /// The list is being painted: the buttons and details wait for its end.
    bool m_painting = false;

    ui::WindowWork m_work{this};
    const ui::WindowWork::Save m_confirm = m_work.declareSave(QStringLiteral("RoomTransferNotices.Confirm"));
    const ui::WindowWork::Save m_revoke = m_work.declareSave(roomTransferNotices::kRevoke);
    const ui::WindowWork::Save m_settle = m_work.declareSave(modStart::kSettleRoomTransfer);
};
