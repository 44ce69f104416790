/*
 * Shows one doctor's order and lets a nurse write, or reopen and change, the compliance note
 * stored with it. The opener fills the public order fields first, because the load handler copies
 * them to the boxes and reads the note by TransNum. That read also ties the later save to the note
 * as it was found. Button clicks meet in one handler, which takes a copy of the typed text before
 * it branches to cancel, save or edit. Ownership of a stored note is checked against the database
 * twice, when editing starts and again after the signature, since the two nurses may differ.
 */
#include "records/frmDocCompliance.h"

#include "components/clscurrentuser.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SaveRun.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Convert.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LeaveGuard.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartUser.h"
#include "startup/modUserChecks.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

const QString kLeaveQuestion = QStringLiteral("Are you sure you want to leave Doc Orders?");

} // namespace

frmDocCompliance::frmDocCompliance(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmDocCompliance"));
    setWindowTitle(QStringLiteral("Doc Orders Compliance"));
    txtPatientName = ui::make<QLineEdit>(this, "txtPatientName");
    txtDoctor = ui::make<QLineEdit>(this, "txtDoctor");
    txtRoom = ui::make<QLineEdit>(this, "txtRoom");
    txtAdmNum = ui::make<QLineEdit>(this, "txtAdmNum");
    txtHospNum = ui::make<QLineEdit>(this, "txtHospNum");
    txtTransnum = ui::make<QLineEdit>(this, "txtTransnum");
    for (QLineEdit *box : {txtPatientName, txtDoctor, txtRoom, txtAdmNum, txtHospNum, txtTransnum})
        box->setReadOnly(true);
    txtDocOrder = ui::make<QPlainTextEdit>(this, "txtDocOrder");
    txtDocOrder->setReadOnly(true);
    txtNurseCompliance = ui::make<QPlainTextEdit>(this, "txtNurseCompliance");
    // Tab moves on to the next control instead of putting a tab character into the note.
    txtNurseCompliance->setTabChangesFocus(true);
    for (QPlainTextEdit *box : {txtDocOrder, txtNurseCompliance})
        box->setMinimumHeight(box->fontMetrics().height() * 5);
    // The position in this list is the index the click handler switches on, so reordering the
    // captions changes what each button does.
    ui::createButtonArray(this, cmdInput, QStringLiteral("cmdInput"),
                          {QStringLiteral("Cancel"), QStringLiteral("Save"), QStringLiteral("Edit")},
                          [this](int index) { cmdInput_Click(index); });
    setCancelButton(cmdInput[0]);

    using namespace ui::layout;
    Column { Fields { "Patient Name", txtPatientName, br, "Doctor Name", txtDoctor },
             Row { Fields { "Room", txtRoom, br, "Admission #", txtAdmNum },
                   Fields { "Hospital #", txtHospNum, br, "Transaction #", txtTransnum } },
             Group(ui::make<QGroupBox>(this, "fraDocOrder", "Doctor's Order"), Column { txtDocOrder }),
             Group(ui::make<QGroupBox>(this, "fraNurseCompliance", "Nurse Compliance"), Column { txtNurseCompliance }),
             Row { st, cmdInput[2], cmdInput[1], cmdInput[0] } }
        .attachTo(this);
    resize(620, 520);
    // The order fields are still empty while the constructor runs, so reading waits for Load.
    ui::connect(this, &ui::Form::Load, this, &frmDocCompliance::Form_Load);
    // Refused over another station's note, Yes shows the note as stored.
    m_work.follow({.readAgain = [this] {
        // Form_Load sets the text only when a note is stored. Without this clear, a refused entry
        // would stay in the box when the stored note is empty, and the lock would then treat it as
        // a stored note.
        txtNurseCompliance->clear();
        Form_Load();
        markClean();
    }});
    // A note typed and not saved is asked about, in the dialog's own words,
    // before the window's X drops it; the note as loaded is the baseline.
    guardUnsavedWork({[this] { return QVariant(ui::typedValues({txtNurseCompliance})); }, kLeaveQuestion,
                      ui::kConfirmation});
}

void frmDocCompliance::Form_Load()
{
    ShowOrderDetails();
    // Both buttons are switched on first because this also runs as a second read, when an earlier
    // pass may have disabled one of them.
    cmdInput[1]->setEnabled(true);
    cmdInput[2]->setEnabled(true);
    // Save writes the order's note: it goes only over the note read here.
    const db::Recordset order = m_work.readAsRead(
        m_save, db::AsRead(db::HeldRows{.subject = QStringLiteral("The nurse's note of this order"),
                                        .table = QStringLiteral("DOCTORS..DOC_ORDERS"),
                                        .columns = {QStringLiteral("NurseNote"), QStringLiteral("NurseID")},
                                        .where = QStringLiteral("TransNum = ?"),
                                        .values = {TransNum},
                                        .who = QStringLiteral("NurseID")}));
    if (!order.eof()) {
        const QString note = order.text(QStringLiteral("NurseNote"));
        if (!note.isEmpty()) {
            txtNurseCompliance->setPlainText(note);
            // Save stays off until Edit has passed the ownership check.
            cmdInput[1]->setEnabled(false);
        } else {
            cmdInput[2]->setEnabled(false);
        }
    }
    // This has to follow the filling of the box, as the lock is decided from the text in it.
    LockComplianceNote();
}

// Uses only the values handed over by the opener, so reading the note again does not refresh these
// boxes.
void frmDocCompliance::ShowOrderDetails()
{
    txtPatientName->setText(PatientName);
    txtDoctor->setText(Doctor);
    txtRoom->setText(Room);
    txtAdmNum->setText(AdmNum);
    txtHospNum->setText(HospNum);
    txtTransnum->setText(TransNum);
    txtDocOrder->setPlainText(DocOrder);
}

void frmDocCompliance::LockComplianceNote()
{
    txtNurseCompliance->setEnabled(txtNurseCompliance->toPlainText().isEmpty());
}

void frmDocCompliance::cmdInput_Click(int Index)
{
    // Save works from this copy, so the text checked for blanks is also the text written after the
    // questions and the signature.
    m_note = txtNurseCompliance->toPlainText();
    switch (Index) {
    case 0:
        // Cancel (and Escape, which presses it) always asks, typed or not;
        // the one question is the window's own, and Yes leaves without a
        // second asking.
        if (hasUnsavedWork()) {
            leave();
        } else if (ui::MsgBox(kLeaveQuestion, ui::vbQuestion | ui::vbYesNo, ui::kConfirmation) == ui::vbYes) {
            ui::Forms::Unload(this);
        }
        return;
    case 1:
        Save();
        return;
    case 2:
        EditComplianceNote();
        return;
    default:
        return;
    }
}

bool frmDocCompliance::mayWriteNote(const QString &nurse)
{
    // Asks the database afresh instead of relying on the box, which may show an older state or
    // unsaved typing.
    const db::Recordset order = db::shared().query(
        QStringLiteral("SELECT NurseNote, NurseID FROM DOCTORS..DOC_ORDERS WHERE TransNum = ?"), {TransNum});
    // A note of spaces only counts as no note here, although Form_Load locks the box for it; any
    // nurse may then reopen it through Edit.
    if (order.eof() || order.text(QStringLiteral("NurseNote")).trimmed().isEmpty())
        return true;
    const QString owner = order.text(QStringLiteral("NurseID")).trimmed();
    // Padding and case are ignored: a stored "ab12 " matches a nurse code "AB12".
    if (owner.compare(nurse.trimmed(), Qt::CaseInsensitive) == 0)
        return true;
    ui::tell(QStringLiteral("Only User '") + owner + QStringLiteral("' can edit this text"));
    return false;
}

void frmDocCompliance::EditComplianceNote()
{
    // The note is the nurse's own who wrote it: the nurse at the keyboard,
    // not whoever the order list names, must be that nurse.
    const QString nurse = modStart::CurrentUser ? modStart::CurrentUser->EmployeeCode() : QString();
    if (!mayWriteNote(nurse))
        return;
    // Only the controls are opened here; nothing is reserved in the database.
    txtNurseCompliance->setEnabled(true);
    cmdInput[1]->setEnabled(true);
    txtNurseCompliance->setFocus();
}

void frmDocCompliance::Save()
{
    // Trimming serves this test alone, and the note is stored with its outer spaces. A stored note
    // therefore cannot be emptied through Save.
    if (m_note.trimmed().isEmpty()) {
        ui::tell(QStringLiteral("Can't save blank data. Please enter nurse compliance first"), ui::vbExclamation);
        return;
    }
    if (ui::MsgBox(QStringLiteral("Please verify that the text entered are true and correct. ") + u'\n' + u'\r'
                       + QStringLiteral("Do you want to proceed in saving these text?"),
                   ui::vbQuestion | ui::vbYesNo, ui::kConfirmation)
        != ui::vbYes)
        return;
    const std::optional<modUserChecks::Signer> signer = modUserChecks::sign(
        {.retryQuestion = QStringLiteral("Charges were not saved. ") + ui::kCrLf
                          + QStringLiteral("Are you sure you want to save these text?")});
    // Without a signer nothing is written, and the dialog stays open with the typed text.
    if (!signer)
        return;
    const QString nurse = signer->code;
    // The nurse who signed is the one recorded: a stored note stays its
    // owner's whoever opened it for editing.
    if (!mayWriteNote(nurse))
        return;
    m_savedBy = nurse;
    QString note = m_note;
    // Apostrophes are stored as backticks, so "Pt's" is written as "Pt`s" and is shown that way
    // when loaded again.
    note.replace(u'\'', u'`');
    // The one write is the whole save: one round trip.
    db::Batch save(db::shared());
    // The values follow the order of the placeholders. NurseID takes the signer's code, which
    // later ownership checks compare against.
    save.add(QStringLiteral("UPDATE DOCTORS..DOC_ORDERS SET NurseNote = ?, NurseID = ? WHERE TransNum = ?"), {note, nurse, TransNum});
    m_save.run(db::shared(), save);
    ui::tell(QStringLiteral("Nurse Notes Successfuly Saved!"));
    // The typed text becomes the baseline before the window unloads, so the saved note no longer
    // counts as unsaved work.
    markClean();
    ui::Forms::Unload(this);
}
