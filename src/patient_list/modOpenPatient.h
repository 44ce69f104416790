#pragma once

// Opening a patient from the station's patient list: an unconfirmed room
// transfer of the patient is settled first (confirmed or revoked by a
// re-validated nurse), then every lazily loaded tab of the workspace is
// marked for loading, the patient's numbers go into the workspace header
// and the workspace shows modally. The grid's double-click (and Enter on
// it) calls OpenPatient with what it reads of the clicked row.

#include "lookups/RoomTransfers.h"
#include "workspace/frmFinal.h"

#include <QString>

#include <functional>

class QTimer;
class QWidget;

namespace modOpenPatient {

/// True when the nurse left the station from inside the workspace (its
/// Exit Station); the workspace writes it, the patient list reads it when
/// the workspace returns. Each opening starts with it false.
inline bool &CLICKEDExit = modWorkspace::ExitStationClicked;

/// What the patient list does for an opening.
struct ListActions
{
    /// The list's Search button: reloads the grid with the current search
    /// text (after a revoked transfer).
    std::function<void()> reloadList;
    /// The list's room-transfer timer tick, which refreshes the notification
    /// button (CheckRoomTransferNotices).
    std::function<void()> roomTransferTimer;
};

enum class Outcome {
    /// Nothing opened: a press on the header, an unsettled transfer, a
    /// pending transfer request, or an error.
    NotOpened,
    /// The workspace was shown and has closed back to the list.
    Closed,
    /// The nurse chose Exit Station in the workspace: the list unloads.
    ExitStation,
};

/// The double-click on a patient row. `clickOnHeader` is true when the last
/// mouse press on the grid was on its header row; `idNum` and `hospNum` are
/// columns 1 and 11 of the current row, taken before any dialog opens.
/// `settle`: the list's save of an unsettled transfer (modStart::kSettleRoomTransfer).
Outcome OpenPatient(const ui::WindowWork::Save &settle, const QString &idNum, const QString &hospNum, bool clickOnHeader,
                    const ListActions &list);

/// Settles an unconfirmed room transfer of the admission. `cancel` is true
/// when the opening must not go on: a transfer was found and not confirmed,
/// or the check failed.
void ConfirmRoomTransfer(const ui::WindowWork::Save &settle, const QString &idNum, const QString &hospNum, bool &cancel,
                         const ListActions &list);

// The room transfer the opening settles first (lookups/RoomTransfers).
using modStart::SettleRoomTransfer;
using modStart::TransferAction;
using modStart::UnsettledRoomTransfer;

/// Shows the list's room-transfer notification button (and starts its
/// blink timer) while notifications from other stations wait at the
/// station; hides it otherwise. Read in the background for the list's owner `work`.
void CheckRoomTransferNotices(ui::WindowWork &work, QWidget *cmdRoomTransferNotification, QTimer *tmrButton);

} // namespace modOpenPatient
