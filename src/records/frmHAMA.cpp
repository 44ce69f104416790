/*
 * Keeps one against-medical-advice record per admission in STATION..tbNurseHAMA, with IdNum as the
 * key of its read, save and delete. Loading fills the boxes from the stored row, or with the
 * server's date and time when there is none, and holds that row for the later save. Saving needs a
 * reason and a signed user, then swaps the old row for a new one. The leave guard compares the
 * boxes with their last clean state, so markClean has to follow each load, save or delete. Button
 * clicks reach these steps by index, in the order Save, Close, Delete.
 */
#include "records/frmHAMA.h"

#include "platform/db/Connection.h"
#include "platform/sys/Settings.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LeaveGuard.h"
#include "platform/ui/MsgBox.h"
#include "records/RecordBoxes.h"
#include "records/RecordSave.h"
#include "startup/modUserChecks.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartErrors.h"
#include "startup/modStartReports.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

namespace frmHAMA_detail {

// Decides two things that must agree: the caption of the Save button, and whether a save prints
// and stays open or tells the user and closes. Outer spaces and letter case in the client name
// don't matter, so " zq " counts too.
bool atZQ()
{
    return modStart::ClientName.trimmed().toUpper() == QLatin1String("ZQ");
}

} // namespace frmHAMA_detail

frmHAMA::frmHAMA(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmHAMA"));
    setWindowTitle(QStringLiteral("Leaving the Hospital Against Medical Advice"));
    txtPx = ui::make<QLineEdit>(this, QStringLiteral("txtPx"));
    txtPx->setReadOnly(true);
    // Tab passes over the patient's name, while a click can still put the cursor in it to select
    // the text.
    txtPx->setFocusPolicy(Qt::ClickFocus);
    txtReasonHAMA = ui::make<QLineEdit>(this, QStringLiteral("txtReasonHAMA"));
    txtReasonCantSign = ui::make<QLineEdit>(this, QStringLiteral("txtReasonCantSign"));
    txtRelative = ui::make<QLineEdit>(this, QStringLiteral("txtRelative"));
    txtRelation = ui::make<QLineEdit>(this, QStringLiteral("txtRelation"));
    txtWitness = ui::make<QLineEdit>(this, QStringLiteral("txtWitness"));
    // The two reason boxes are left out of this list.
    RecordBoxes::upperCaseKeys({txtRelative, txtRelation, txtWitness});
    txtReasonHAMA->setMinimumWidth(420);
    dtpDate = ui::make<ui::DatePicker>(this, QStringLiteral("dtpDate"));
    dtpDate->setCustomFormat(QStringLiteral("MM/dd/yyyy"));
    dtpTime = ui::make<ui::DatePicker>(this, QStringLiteral("dtpTime"));
    dtpTime->setCustomFormat(QStringLiteral("hh:mm:ss tt"));
    // The caption order fixes the indexes: cmdButton_Click hands its handlers over in the same
    // order, so a change here needs one there.
    ui::createButtonArray<3>(this, cmdButton, QStringLiteral("cmdButton"),
                             {QStringLiteral("Save"), QStringLiteral("Close"), QStringLiteral("Delete")},
                             [this](int index) { cmdButton_Click(index); });
    setCancelButton(cmdButton[1]);

    using namespace ui::layout;
    // Delete stands between Save and Close on screen although its index is 2; the layout order has
    // no bearing on the click handling.
    Column {
        Fields { "Patient:", txtPx, br,
                 "Reason for HAMA:", txtReasonHAMA, br,
                 "Reason patient can not sign:", txtReasonCantSign, br,
                 "Relative:", txtRelative, br,
                 "Relation to Patient:", txtRelation, br,
                 "Witness:", txtWitness, br,
                 "Date:", dtpDate, br,
                 "Time:", dtpTime },
        st,
        Row { st, cmdButton[0], cmdButton[2], cmdButton[1] },
    }.attachTo(this);
    ui::connect(this, &ui::Form::Load, this, &frmHAMA::Form_Load);
    // Refused over another station's change, Yes shows the record as stored.
    m_work.follow({.readAgain = [this] {
        // The read overwrites what was typed, so it comes before markClean, which then takes the
        // stored values as the new starting point.
        readRecord();
        markClean();
    }});
    // The record as typed, asked about before Close, Escape or the window's
    // X drop it unsaved.
    guardUnsavedWork({[this] {
                          return QVariant(ui::typedValues({txtReasonHAMA, txtReasonCantSign, txtRelative,
                                                                    txtRelation, txtWitness, dtpDate, dtpTime}));
                      },
                      ui::unsavedEntryQuestion()});
}

// The C locale keeps the text the same whatever the station's regional settings, in the very
// pattern readRecord parses: 1 March 2024 gives 03/01/2024.
QString frmHAMA::dateText() const
{
    return QLocale::c().toString(dtpDate->Value().date(), QStringLiteral("MM/dd/yyyy"));
}

// AP makes hh a 12-hour value, so 14:05:09 is stored as 02:05:09 PM; readRecord must parse with
// the same pattern to get the afternoon back.
QString frmHAMA::timeText() const
{
    return QLocale::c().toString(dtpTime->Value().time(), QStringLiteral("hh:mm:ss AP"));
}

void frmHAMA::Form_Load()
{
    RecordSave::loadOrUnload(this, [this] {
        readRecord();
        if (frmHAMA_detail::atZQ())
            cmdButton[0]->setText(QStringLiteral("Save/Print"));
    });
    // The boxes have just been filled by code; without this the guard could take the loaded values
    // for unsaved typing.
    markClean();
}

void frmHAMA::readRecord()
{
    // A new record starts at the server's date and time.
    modStart::GetServerDate();
    // GetServerDate has to run first, as ServerDate is a shared value that would otherwise still
    // hold an earlier reading.
    dtpDate->setValue(modStart::ServerDate);
    dtpTime->setValue(modStart::ServerDate);
    // Save replaces the record whole: it goes only over the record read here.
    const db::Recordset row = RecordSave::readHeld(
        m_replace, QStringLiteral("The record of leaving against medical advice"), QStringLiteral("STATION..tbNurseHAMA"),
        QStringLiteral("Reason, Relative, Relation, Witness, [Date], [Time], ReasonHAMA"), QStringLiteral("IDNum = ?"), {IdNum});
    // With no row the boxes are emptied rather than left alone, since this also runs over a form
    // already typed in. Column names need care: Reason is why the patient can't sign, ReasonHAMA
    // why the patient leaves.
    txtRelative->setText(row.eof() ? QString() : row.text(QStringLiteral("Relative")));
    txtRelation->setText(row.eof() ? QString() : row.text(QStringLiteral("Relation")));
    txtReasonCantSign->setText(row.eof() ? QString() : row.text(QStringLiteral("Reason")));
    txtReasonHAMA->setText(row.eof() ? QString() : row.text(QStringLiteral("ReasonHAMA")));
    txtWitness->setText(row.eof() ? QString() : row.text(QStringLiteral("Witness")));
    // Without a stored row the pickers keep the server's date and time set above.
    if (row.eof())
        return;
    // Only the first ten characters are parsed, so 03/01/2024 followed by a time still reads as
    // that date. Text that is no date leaves the server's date standing.
    const QDate date = QDate::fromString(row.text(QStringLiteral("Date")).left(10), QStringLiteral("MM/dd/yyyy"));
    if (date.isValid())
        dtpDate->setValue(date);
    const QTime time = QTime::fromString(row.text(QStringLiteral("Time")), QStringLiteral("hh:mm:ss AP"));
    // Only the time of day is replaced; the picker's date part stays and timeText never uses it.
    if (time.isValid())
        dtpTime->setValue(QDateTime(dtpTime->Value().date(), time));
}

void frmHAMA::cmdButton_Click(int Index)
{
    RecordSave::command(Index, {[this] { save(); }, [this] { leave(); }, [this] { deleteRecord(); }});
}

void frmHAMA::save()
{
    // The reason for leaving is the one required box, and spaces alone don't count. The other
    // boxes may be saved empty.
    if (txtReasonHAMA->text().trimmed().isEmpty()) {
        ui::tell(QStringLiteral("Please provide reason for HAMA."));
        return;
    }
    // Signing comes after the check, so an incomplete record asks for no signature. Without a
    // signer nothing is written and the form stays open with its text.
    const std::optional<modUserChecks::Signer> signer =
        modUserChecks::sign({.retryQuestion = QStringLiteral("Invalid user information. \r\nDo you really want to save this transaction?")});
    if (!signer)
        return;
    RecordSave::replace(m_replace,
                        QStringLiteral("DELETE STATION..tbNurseHAMA WHERE IDNum = ?"), {IdNum},
                        QStringLiteral("INSERT INTO STATION..tbNurseHAMA (IDNum, Reason, Relative, Relation, Witness, "
                                       "[Date], [Time], Transdate, UserID, Hostname, ReasonHAMA) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, getdate(), ?, host_name(), ?)"),
                        {IdNum, txtReasonCantSign->text(), txtRelative->text(), txtRelation->text(), txtWitness->text(),
                         dateText(), timeText(), signer->code, txtReasonHAMA->text()});
    // Reached only once replace has returned. It must precede Unload, or the guard could ask about
    // text already stored; at ZQ it is the baseline for further edits.
    markClean();
    if (!frmHAMA_detail::atZQ()) {
        ui::tell(QStringLiteral("HAMA details successfully recorded."));
        ui::Forms::Unload(this);
        return;
    }
    // At ZQ the record is printed at once and the form stays open. The
    // admission comes last, so the paper reads the record as saved: the
    // reason for leaving and the nurse who signed.
    modStart::OpenReport(sys::programFolder() + QStringLiteral("\\Reports\\HAMA.RPT"),
                         {txtPx->text(), txtRelative->text(), txtRelation->text(), txtWitness->text(), dateText(),
                          timeText(), txtReasonCantSign->text(), IdNum});
    modStart::ShowReport(false, QStringLiteral("Leaving the Hospital Against Medical Advice"), false, false);
}

void frmHAMA::deleteRecord()
{
    // The log text is taken from the boxes as they stand, edits included, before the form goes. It
    // reads like DELETE HAMA: cost:too weak: and so on, with empty boxes leaving adjacent colons.
    const QString shown = QStringList{txtReasonHAMA->text(), txtReasonCantSign->text(), txtRelative->text(),
                                      txtRelation->text(), txtWitness->text(), dateText(), timeText()}
                              .join(u':');
    // Every outcome but Deleted ends here, with the form open and its boxes unchanged.
    if (RecordSave::deleteLogged(
            m_delete,
            QStringLiteral("Are you sure you want to delete Leaving Hospital Against Medical Advice record for this patient?"),
            QStringLiteral("DELETE STATION..tbNurseHAMA WHERE IDNum = ?"), {IdNum}, IdNum, QStringLiteral("DELETE HAMA: ") + shown)
        != RecordSave::DeleteOutcome::Deleted)
        return;
    ui::tell(QStringLiteral("Leaving Hospital Against Medical Advice record deleted."));
    // The record is gone: what the boxes still show is not to be kept.
    markClean();
    ui::Forms::Unload(this);
}
