/*
 * Takes a patient from a row of the list to the modal workspace, stopping on the way if a room
 * transfer stands open. OpenPatient runs the steps in order: settle or refuse the transfer, mark
 * the tabs, hand the numbers to the workspace, show it, then turn the exit flag into an Outcome.
 * Much of the state passed along is global in modStart, so it has to be reset before each showing.
 * The notification button is refreshed separately, by a background read.
 */
#include "patient_list/modOpenPatient.h"

#include "lookups/modStartPatientLookups.h"
#include "platform/db/Connection.h"
#include "platform/ui/InBackground.h"
#include "platform/ui/SaveOutcome.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartErrors.h"
#include "startup/modStartPatient.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"
#include "workspace/frmFinal.h"
#include "startup/modUserChecks.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

namespace modOpenPatient {

namespace {

using ui::kConfirmation;
using ui::kNotification;

// These flags are globals that outlast one opening. Raising them for each patient keeps a tab from
// counting as loaded because of the patient opened before; a new lazily loaded tab needs its flag
// added here.
void setTabReloadFlags()
{
    modStart::NeedLoadVitalSigns = true;
    modStart::NeedLoadXray = true;
    modStart::NeedLoadUltrasound = true;
    modStart::NeedLoadCT = true;
    modStart::NeedLoadClinicalSummary = true;
    modStart::NeedLoadLab = true;
    modStart::NeedLoadHeart = true;
    modStart::NeedLoadPT = true;
    modStart::NeedLoadNuclear = true;
    modStart::NeedLoadPulmo = true;
    modStart::NeedLoadORSchedule = true;
    modStart::NeedLoadNeuro = true;
    modStart::NeedLoadMRI = true;
    modStart::NeedLoadWC = true;
    modStart::NeedLoadCBG = true;
}

// At hospital ZORV the charge slips print the patient's class in words.
void readPatientClassText(const QString &idNum)
{
    // Cleared before the query so that an admission without a row, or with a class other than P or
    // S, leaves the text empty instead of keeping the previous patient's.
    modStart::PatientClassText.clear();
    const db::Recordset rows = db::shared().query(
        QStringLiteral("Select PatientClass from PATIENT_DATA..tbPatient2 where idnum = ?"), {idNum});
    if (rows.eof())
        return;
    const QString patientClass = rows.text(QStringLiteral("PatientClass"));
    if (patientClass == QLatin1String("P"))
        modStart::PatientClassText = QStringLiteral("PAY PATIENT");
    else if (patientClass == QLatin1String("S"))
        modStart::PatientClassText = QStringLiteral("SERVICE PATIENT");
}

// ZORV skips both room transfer checks and is the only client whose patient class text is read.
bool isZorv()
{
    return modStart::ClientName == QLatin1String("ZORV");
}

} // namespace

Outcome OpenPatient(const ui::WindowWork::Save &settle, const QString &idNum, const QString &hospNum, bool clickOnHeader,
                    const ListActions &list)
{
    if (clickOnHeader)
        return Outcome::NotOpened;
    try {
        bool cancel = false;
        // Runs before anything global is touched, so a cancelled opening leaves the reload flags
        // and the exit flag as they were.
        ConfirmRoomTransfer(settle, idNum, hospNum, cancel, list);
        if (cancel)
            return Outcome::NotOpened;

        // Complements ConfirmRoomTransfer, which returns at once when DisableRoomTransferNotice is
        // on. With the setting on, a pending request blocks the opening here and can't be settled
        // from the list; with it off, the short circuit skips this lookup because the transfer was
        // already dealt with above.
        if (!isZorv() && modStart::Parameters().DisableRoomTransferNotice() && modStart::HasPendingRoomTransfer(idNum)) {
            ui::MsgBox(QStringLiteral("Patient has a pending request for room transfer.\r\n\r\n"
                                      "Please call Admitting department to process or cancel it."),
                       ui::vbInformation, kNotification);
            return Outcome::NotOpened;
        }

        setTabReloadFlags();
        if (isZorv())
            readPatientClassText(idNum);

        frmFinal &workspace = ui::form<frmFinal>();
        workspace.OpenPatient(idNum, hospNum);
        // The transfer was asked about (and settled) just above.
        workspace.RoomTransferChecked = !isZorv() && !modStart::Parameters().DisableRoomTransferNotice();

        // Must be lowered before the modal call: the workspace raises it while it is shown, and
        // the next line reads it after the return. A value left from an earlier exit would
        // otherwise report ExitStation for a plain close.
        CLICKEDExit = false;
        ui::showModal(workspace);
        return CLICKEDExit ? Outcome::ExitStation : Outcome::Closed;
    } catch (const std::exception &error) {
        // Logged as "Double-click patient"; answers "not opened".
        modStart::ShowError(error, QStringLiteral("Double-click patient"), QString());
        return Outcome::NotOpened;
    }
}

// Lets the opening go on in two cases: no unsettled transfer is found, or one is confirmed, signed
// for and saved. Confirming takes a Yes, a validated signer, a second Yes and a successful save; a
// stop at any of these sets cancel.
void ConfirmRoomTransfer(const ui::WindowWork::Save &settle, const QString &idNum, const QString &hospNum, bool &cancel,
                         const ListActions &list)
{
    cancel = false;
    if (isZorv() || modStart::Parameters().DisableRoomTransferNotice())
        return;
    try {
        // An empty result means nothing is waiting, and the opening goes on without a question.
        // Otherwise the same recordset supplies the room numbers for the prompt and is handed to
        // SettleRoomTransfer.
        const db::Recordset transfer = UnsettledRoomTransfer(idNum);
        if (!transfer.eof()) {
            const int answer = ui::MsgBox(
                QStringLiteral("Record(s) indicate that this patient was transfered from Room:") +
                    transfer.text(QStringLiteral("OldRoomID")).trimmed() + QStringLiteral(" To:") +
                    transfer.text(QStringLiteral("NewRoomID")).trimmed() +
                    QStringLiteral("\n\rPlease confirm first the transfer before doing any transactions.\n\r"
                                   "Do you want to confirm the room transfer?"),
                ui::vbCritical | ui::vbYesNo, kConfirmation);
            if (answer == ui::vbYes) {
                const auto signer = modUserChecks::sign();
                if (!signer) {
                    cancel = true;
                } else if (ui::MsgBox(QStringLiteral("Are you sure you want to confirm this transfer?"),
                                      ui::vbQuestion | ui::vbYesNo, kConfirmation) == ui::vbNo) {
                    cancel = true;
                } else if (SettleRoomTransfer(settle, hospNum, idNum, transfer, TransferAction::Confirm, signer->code)) {
                    // A failing update leaves the transfer unconfirmed: the
                    // error below cancels the opening.
                    ui::MsgBox(QStringLiteral("Room transfer successfully confirmed."), ui::vbInformation, kNotification);
                } else {
                    // Refused (the room entered has no bed left): the
                    // transfer still waits, so the patient stays closed.
                    cancel = true;
                }
            } else {
                // Set before the revoke question, so answering No to the confirmation keeps the
                // patient closed even when the revoke succeeds; the nurse opens the row again from
                // the list.
                cancel = true;
                if (ui::MsgBox(QStringLiteral("Do you want to revoke the room transfer request?"),
                               ui::vbCritical | ui::vbYesNo, kConfirmation) == ui::vbYes) {
                    // An abandoned validation or a refused save skips the message and the reload,
                    // and the request stays as it was.
                    const auto signer = modUserChecks::sign();
                    if (signer
                        && SettleRoomTransfer(settle, hospNum, idNum, transfer, TransferAction::Revoke, signer->code)) {
                        ui::MsgBox(QStringLiteral("Room transfer revoked."), ui::vbInformation, kNotification);
                        // Both list actions are optional: an empty std::function throws when
                        // called, hence the tests.
                        if (list.reloadList)
                            list.reloadList();
                    }
                }
            }
        }
        // Runs whether or not a transfer was found and whatever was answered, so the notification
        // button reflects what was just settled. An exception jumps past it.
        if (list.roomTransferTimer)
            list.roomTransferTimer();
    } catch (const std::exception &error) {
        // The transfer is unsettled (or its state unknown): the patient is
        // not opened; the nurse double-clicks again once the fault is mended.
        cancel = true;
        modStart::ShowError(error, QString(), QString());
    }
}

void CheckRoomTransferNotices(ui::WindowWork &work, QWidget *cmdRoomTransferNotification, QTimer *tmrButton)
{
    // Read off the window's thread; the button shows what it read, unless
    // the list closed meanwhile. A database that does not answer leaves it.
    const QString procedure = QStringLiteral("STATION..sp_Nurse_Process_Pending_NotificationOfRoomTransfer");
    // Copied here on the window's thread, so that the background read uses its own value and does
    // not touch the global while it runs.
    const QString station = modStart::StationID;
    // The read yields true when the procedure returns at least one row for the station, and the
    // next function applies that to the button and its timer. Database faults are passed over
    // silently, while other errors are shown.
    work.readInBackground<bool>(
        procedure, [] { return QVariant(modStart::StationID); },
        [procedure, station] { return !db::shared().callProcedure(procedure, {station}).eof(); },
        [cmdRoomTransferNotification, tmrButton](const bool &pending) {
            cmdRoomTransferNotification->setVisible(pending);
            if (pending)
                tmrButton->start();
        },
        [](const std::exception &error) {
            // The notice button keeps its state; the list still opens.
            if (!ui::isDatabaseFault(error))
                modStart::ShowError(error, QString(), QString());
        });
}

} // namespace modOpenPatient
