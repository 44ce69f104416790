/*
 * Lists the station's pending room-transfer notifications and lets the chosen one be revoked.
 * Form_Load calls LoadList, which fills m_rows and paints the grid from it, so grid and records
 * must stay in step. chosen() turns the grid's chosen row back into a notice from m_rows, and both
 * the Revoke button's state and revoke() depend on it. After a revoke attempt the list is read
 * again, and a read that fails closes the form.
 */
#include "station/frmNotificationOfRoomTransfer.h"

#include "platform/db/Connection.h"
#include "platform/ui/Convert.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartErrors.h"
#include "startup/modStartUser.h"
#include "startup/modUserChecks.h"

#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>

#include <exception>

frmNotificationOfRoomTransfer::frmNotificationOfRoomTransfer(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmNotificationOfRoomTransfer"));
    setWindowTitle(QStringLiteral("List of Requests Entered of Notifications for Room Transfer"));
    mshflexnotification = ui::make<ui::FlexGrid>(this, "mshflexnotification");
    mshflexnotification->setRowSelection(true);
    cmdOption[0] = ui::make<QPushButton>(this, "cmdOption(0)", "Revoke Request");
    cmdOption[1] = ui::make<QPushButton>(this, "cmdOption(1)", "Exit");

    using namespace ui::layout;
    Column { grow(mshflexnotification), Row { cmdOption[0], st, cmdOption[1] } }.attachTo(this);
    setCancelButton(cmdOption[1]);
    resize(ui::twipsToPixelsX(11000), ui::twipsToPixelsY(5000));

    ui::connect(this, &ui::Form::Load, this, &frmNotificationOfRoomTransfer::Form_Load);
    ui::connect(mshflexnotification, &ui::FlexGrid::Click, this, &frmNotificationOfRoomTransfer::mshflexnotification_Click);
    // Revoke follows the row she chose, by a click or the arrows.
    ui::connect(mshflexnotification, &ui::FlexGrid::SelChange, this, &frmNotificationOfRoomTransfer::mshflexnotification_Click);
    for (int i = 0; i < 2; ++i)
        ui::connect(cmdOption[i], &QPushButton::clicked, this, [this, i] { cmdOption_Click(i); },
                    QStringLiteral("frmNotificationOfRoomTransfer.cmdOption_Click"));
}

void frmNotificationOfRoomTransfer::Form_Load()
{
    // The close is queued rather than called here, so it runs from the event loop after this
    // handler has returned.
    if (!LoadList())
        QTimer::singleShot(0, this, [this] { close(); });
}

bool frmNotificationOfRoomTransfer::LoadList()
{
    ui::FlexGrid &grid = *mshflexnotification;
    // A reload keeps the notification she chose (the admission, its time
    // and its rooms), or chooses none when it went; nothing is chosen
    // until she chooses one.
    const ui::FlexGrid::RowKey key = ui::FlexGrid::keyColumns({3, 4, 5, 6});
    grid.setRowKey(key);
    if (grid.rowKey(grid.chosenRow()).isEmpty())
        grid.clearChoice();
    bool read = true;
    {
        // Declared before kept, so destroyed after it: whatever kept does to the choice at the end
        // of the block still finds m_painting true, and the click handler ignores it.
        const QScopedValueRollback painting(m_painting, true);
        ui::KeptChoice kept(grid, key);
        // Emptied before the read, so that after a failed one chosen() finds no record behind any
        // row.
        m_rows = db::Recordset();
        roomTransferNotices::layOutGrid(grid, 9);
        try {
            m_rows = db::shared().callProcedure(QStringLiteral("STATION..sp_Nurse_Get_Pending_NotificationOfRoomTransfer"),
                                                {modStart::StationID});
        } catch (const std::exception &error) {
            // Answers "not read": the caller closes the list.
            modStart::ShowError(error, QString(), QString());
            read = false;
        }
        grid.setEnabled(!m_rows.eof());
        if (!m_rows.eof()) {
            const QStringList &fields = roomTransferNotices::kPendingFields;
            // One row more than the records, for the heading: 3 records need 4 rows, with record 0
            // in grid row 1. Fields likewise start at column 1.
            grid.setRows(m_rows.recordCount() + 1);
            grid.setRedraw(false);
            for (int r = 0; r < m_rows.recordCount(); ++r) {
                for (int c = 0; c < int(fields.size()); ++c)
                    grid.setTextMatrix(r + 1, c + 1, m_rows.value(r, fields[c]).toString());
            }
            grid.setRedraw(true);
        }
    }
    // Has to come after the block, since the handler does nothing while m_painting is set; this
    // one call settles the Revoke button for the new rows.
    mshflexnotification_Click();
    return read;
}

std::optional<roomTransferNotices::Notice> frmNotificationOfRoomTransfer::chosen() const
{
    const int row = mshflexnotification->chosenRow();
    // Row 0 is the heading, and an empty list may still show a blank row. With 3 records, rows 1
    // to 3 pass and become records 0 to 2.
    if (row < 1 || row > m_rows.recordCount())
        return std::nullopt;
    return roomTransferNotices::pendingNotice(m_rows, row - 1);
}

void frmNotificationOfRoomTransfer::mshflexnotification_Click()
{
    if (!m_painting)
        cmdOption[0]->setEnabled(chosen().has_value());
}

void frmNotificationOfRoomTransfer::cmdOption_Click(int index)
{
    if (index == 0)
        revoke();
    else
        close();
}

void frmNotificationOfRoomTransfer::revoke()
{
    // The notification highlighted as she pressed Revoke.
    const std::optional<roomTransferNotices::Notice> notice = chosen();
    if (!notice)
        return;
    if (ui::MsgBox(QStringLiteral("Are you sure you want to revoke this notification?"), ui::vbQuestion | ui::vbYesNo,
                   ui::kConfirmation) == ui::vbYes) {
        // Signing comes only after a Yes, and an abandoned sign-in skips the write. The notice was
        // taken before both dialogs, so it is the one she was asked about.
        if (const auto signer = modUserChecks::sign())
            roomTransferNotices::Revoke(m_revoke, m_settle, *notice, true, signer->code);
    }
    // Whatever the answers, the list shows what waits now.
    if (!LoadList())
        close();
}
