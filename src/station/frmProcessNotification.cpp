#include "station/frmProcessNotification.h"

#include "platform/db/Connection.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Convert.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LeaveGuard.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartErrors.h"
#include "startup/modStartUser.h"
#include "startup/modUserChecks.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>

#include <exception>

namespace frmProcessNotification_detail {

// The grid's columns: seven shown, then the stations and the number hidden.
constexpr int kColumns = 12;
// The transfer's number: a notification's key.
constexpr int kTransNumColumn = 11;

} // namespace frmProcessNotification_detail

frmProcessNotification::frmProcessNotification(QWidget *parent) : ui::Form(parent)
{
    using namespace frmProcessNotification_detail;
    setObjectName(QStringLiteral("frmProcessNotification"));
    mshflexnotification = ui::make<ui::FlexGrid>(this, "mshflexnotification");
    mshflexnotification->setRowSelection(true);
    mshflexnotification->setMinimumHeight(ui::twipsToPixelsY(2500));
    cmdConfirm = ui::make<QPushButton>(this, "cmdConfirm", "Confirm the Room Transfer");
    cmdOption[0] = ui::make<QPushButton>(this, "cmdOption(0)", "Revoke Request");
    cmdOption[1] = ui::make<QPushButton>(this, "cmdOption(1)", "Close");

    pctDetails = ui::make<QGroupBox>(this, "pctDetails");
    lblDetails = ui::make<QLabel>(pctDetails, "lblDetails", "Details");
    QFont bold = lblDetails->font();
    bold.setBold(true);
    lblDetails->setFont(bold);
    const char *const captions[] = {"Patient Name", "Hospital No.", "Admission No.", "Old Room No.",
                                    "Old Station",  "New Room No.", "New Station",   "Time Transfered"};
    for (int i = 0; i < int(lblInfo.size()); ++i)
        lblInfo[i] = ui::make<QLabel>(pctDetails, QStringLiteral("lblInfo(%1)").arg(i), QString::fromLatin1(captions[i]));
    for (int i = 0; i < int(txtInfo.size()); ++i) {
        txtInfo[i] = ui::make<QLineEdit>(pctDetails, QStringLiteral("txtInfo(%1)").arg(i));
        txtInfo[i]->setReadOnly(true);
        txtInfo[i]->setMinimumWidth(ui::twipsToPixelsX(2000));
    }
    txtInfo[0]->setMinimumWidth(ui::twipsToPixelsX(4000));
    dtpTime = ui::make<ui::DatePicker>(pctDetails, "dtpTime");
    dtpTime->setCustomFormat(QStringLiteral("hh:mm:ss tt"));
    cmdSave[0] = ui::make<QPushButton>(pctDetails, "cmdSave(0)", "Save");
    cmdSave[1] = ui::make<QPushButton>(pctDetails, "cmdSave(1)", "Cancel");
    pctDetails->hide();

    using namespace ui::layout;
    Column {
        grow(mshflexnotification),
        Group(pctDetails, Column { lblDetails,
                                   Grid { lblInfo[0], span(3, txtInfo[0]), br,
                                          lblInfo[1], txtInfo[1], lblInfo[2], txtInfo[2], br,
                                          lblInfo[3], txtInfo[3], lblInfo[4], txtInfo[4], br,
                                          lblInfo[5], txtInfo[5], lblInfo[6], txtInfo[6], br,
                                          lblInfo[7], dtpTime },
                                   Row { st, cmdSave[0], cmdSave[1] } }),
        Row { cmdConfirm, cmdOption[0], st, cmdOption[1] },
    }.attachTo(this);
    setCancelButton(cmdOption[1]);
    resize(ui::twipsToPixelsX(11000), ui::twipsToPixelsY(5000));

    ui::connect(this, &ui::Form::Load, this, &frmProcessNotification::Form_Load);
    ui::connect(mshflexnotification, &ui::FlexGrid::Click, this, &frmProcessNotification::mshflexnotification_Click);
    // The buttons and the details follow the row she chose, by a click or
    // the arrows.
    ui::connect(mshflexnotification, &ui::FlexGrid::SelChange, this, &frmProcessNotification::mshflexnotification_Click);
    ui::connect(cmdConfirm, &QPushButton::clicked, this, &frmProcessNotification::cmdConfirm_Click);
    for (int i = 0; i < 2; ++i) {
        ui::connect(cmdOption[i], &QPushButton::clicked, this, [this, i] { cmdOption_Click(i); },
                    QStringLiteral("frmProcessNotification.cmdOption_Click"));
        ui::connect(cmdSave[i], &QPushButton::clicked, this, [this, i] { cmdSave_Click(i); },
                    QStringLiteral("frmProcessNotification.cmdSave_Click"));
    }
    // A transfer time picked in the open confirmation and not saved is asked
    // about before Close, Escape or the window's X drop it. The panel takes
    // its baseline as it opens; once closed it holds nothing.
    guardUnsavedWork({[this] { return pctDetails->isHidden() ? QVariant() : QVariant(ui::typedValues({dtpTime})); },
                      ui::unsavedEntryQuestion(), ui::kConfirmation});
}

void frmProcessNotification::Form_Load()
{
    // A list that cannot be read closes once the showing has begun, so the
    // caller's modal show returns.
    if (!LoadList())
        QTimer::singleShot(0, this, [this] { close(); });
}

void frmProcessNotification::clearDetails()
{
    for (QLineEdit *box : txtInfo)
        box->clear();
}

bool frmProcessNotification::LoadList()
{
    ui::FlexGrid &grid = *mshflexnotification;
    cmdOption[0]->setEnabled(false);
    cmdConfirm->setEnabled(false);
    clearDetails();
    pctDetails->hide();
    // A reload keeps the notification she chose by the transfer's number,
    // wherever it now stands, or chooses none when it went; nothing is
    // chosen until she chooses one.
    const ui::FlexGrid::RowKey key = ui::FlexGrid::keyColumns({frmProcessNotification_detail::kTransNumColumn});
    grid.setRowKey(key);
    if (grid.rowKey(grid.chosenRow()).isEmpty())
        grid.clearChoice();
    // A transfer list names its direction in its title, whether or not it
    // has rows (the form widens to show it whole).
    setWindowTitle(fromOtherStations()
                       ? QStringLiteral("List of Pending Request of Notifications for Room Transfer ( From Other Stations )")
                       : QStringLiteral("List of Notifications for Room Transfer to Other Stations"));
    {
        const QScopedValueRollback painting(m_painting, true);
        ui::KeptChoice kept(grid, key);
        m_rows = db::Recordset();
        roomTransferNotices::layOutGrid(grid, frmProcessNotification_detail::kColumns);
        try {
            modStart::GetServerDate();
            dtpTime->setValue(QDateTime(dtpTime->Value().date(), modStart::ServerDate.time()));
            m_rows = db::shared().callProcedure(QStringLiteral("STATION..sp_Nurse_Process_Pending_NotificationOfRoomTransfer"),
                                                {modStart::StationID, fromOtherStations() ? 1 : 2});
        } catch (const std::exception &error) {
            // Answers "not read": the caller closes the list.
            m_rows = db::Recordset();
            modStart::ShowError(error, QString(), QString());
            grid.setEnabled(false);
            return false;
        }
        if (!m_rows.eof())
            grid.setDataSource(m_rows);
        grid.setEnabled(!m_rows.eof());
    }
    mshflexnotification_Click();
    return true;
}

std::optional<roomTransferNotices::Notice> frmProcessNotification::chosen() const
{
    const int row = mshflexnotification->chosenRow();
    if (row < 1 || row > m_rows.recordCount())
        return std::nullopt;
    return roomTransferNotices::processedNotice(m_rows, row - 1);
}

void frmProcessNotification::mshflexnotification_Click()
{
    if (m_painting)
        return;
    const std::optional<roomTransferNotices::Notice> notice = chosen();
    cmdOption[0]->setEnabled(notice.has_value());
    cmdConfirm->setEnabled(notice && fromOtherStations());
    if (!fromOtherStations())
        return;
    if (!notice) {
        clearDetails();
        return;
    }
    const QString shown[] = {notice->Patient,     notice->HospNum, notice->IdNum,    notice->FromRoom,
                             notice->FromStation, notice->ToRoom,  notice->ToStation};
    for (int i = 0; i < int(txtInfo.size()); ++i)
        txtInfo[i]->setText(shown[i]);
}

void frmProcessNotification::cmdConfirm_Click()
{
    pctDetails->show();
    cmdConfirm->setEnabled(false);
    cmdOption[0]->setEnabled(false);
    dtpTime->setFocus();
    markClean();
}

void frmProcessNotification::cmdOption_Click(int index)
{
    if (index == 0)
        revoke();
    else
        close();
}

void frmProcessNotification::cmdSave_Click(int index)
{
    if (index == 0) {
        save();
        return;
    }
    // A transfer time picked and not saved goes only when the nurse agrees,
    // as at Close and Escape.
    if (mayLeave())
        closeDetails();
}

void frmProcessNotification::closeDetails()
{
    // Nothing chosen and nothing highlighted: she chooses again.
    mshflexnotification->clearChoice();
    clearDetails();
    pctDetails->hide();
    cmdConfirm->setEnabled(false);
    cmdOption[0]->setEnabled(false);
    markClean();
}

void frmProcessNotification::save()
{
    // The notification whose details the panel shows: the one chosen.
    const std::optional<roomTransferNotices::Notice> chosenNotice = chosen();
    if (!chosenNotice)
        return;
    // Every way out before the write leaves the panel open, so the nurse
    // can correct the time and save again.
    const auto signer = modUserChecks::sign();
    if (!signer)
        return;
    const bool zorv = roomTransferNotices::atZorv();
    if (zorv)
        ui::MsgBox(QStringLiteral("Please verify that the transfer time entered is correct. This is required for "
                                  "accurate patient's billing."),
                   ui::vbInformation, QStringLiteral("MESSAGE"));
    if (ui::MsgBox(QStringLiteral("Are you sure you want to confirm this transfer?"), ui::vbQuestion | ui::vbYesNo,
                   ui::kConfirmation) != ui::vbYes)
        return;
    const roomTransferNotices::Notice notice = *chosenNotice;
    // Only the ZORV lists date the move by the time picked, on the server's
    // day; elsewhere the hospital's procedure dates it itself.
    QDateTime transferTime;
    if (zorv) {
        modStart::GetServerDate();
        const QTime picked = dtpTime->Value().time();
        transferTime = QDateTime(modStart::ServerDate.date(), QTime(picked.hour(), picked.minute(), picked.second()));
        // The admission's stays are billed in the order of their
        // transfers: a move is never dated before the last one.
        const QDateTime last = roomTransferNotices::LastRoomTransfer(notice.IdNum);
        if (last.isValid() && transferTime <= last) {
            ui::MsgBox(QStringLiteral("Invalid transfer time. Records indicate that this patient has previous room "
                                      "transfer at ") +
                           QLocale::c().toString(last, QStringLiteral("MM/dd/yyyy hh:mm:ss AP")),
                       ui::vbCritical, ui::kNotification);
            return;
        }
    }
    if (!roomTransferNotices::Confirm(m_confirm, m_settle, notice, transferTime, signer->code)) {
        // Refused (the room entered has no bed left): the notification
        // stays listed, waiting; the panel closes, the refusal told.
        closeDetails();
        return;
    }
    ui::tell(QStringLiteral("Patient successfully transfered to ") + notice.ToRoom);
    pctDetails->hide();
    cmdConfirm->setEnabled(false);
    cmdOption[0]->setEnabled(false);
    markClean();
    close();
}

void frmProcessNotification::revoke()
{
    // The notification highlighted as she pressed Revoke.
    const std::optional<roomTransferNotices::Notice> chosenNotice = chosen();
    if (!chosenNotice)
        return;
    const auto signer = modUserChecks::sign();
    if (!signer)
        return;
    if (ui::MsgBox(QStringLiteral("Are you sure you want to revoke this notification?"), ui::vbQuestion | ui::vbYesNo,
                   ui::kConfirmation) == ui::vbYes) {
        const roomTransferNotices::Notice notice = *chosenNotice;
        if (roomTransferNotices::Revoke(m_revoke, m_settle, notice, roomTransferNotices::atZorv(), signer->code))
            ui::tell(QStringLiteral("Successfully revoked the room transfer of ") + notice.Patient);
    }
    if (!LoadList()) {
        close();
        return;
    }
    if (mshflexnotification->isEnabled())
        mshflexnotification->setFocus();
}
