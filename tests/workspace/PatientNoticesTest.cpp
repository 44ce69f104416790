// What the workspace's patient load adjusts to the patient: a room transfer
// the admitting office records while the workspace is open, the precautions
// (the coded indicator and the blinking free text) and the departments
// billing has placed under cash basis.

#include "support/FaultAtStatement.h"
#include "workspace/WorkspaceFixture.h"

#include "platform/db/DbError.h"
#include "platform/db/StandIn.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Convert.h"
#include "platform/ui/MsgBox.h"
#include "records/frmPrecautions.h"
#include "startup/modStartErrors.h"
#include "station/PatientNotices.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>

using modOpenPatient::Outcome;

namespace {

const QString kNoticesPatient = QStringLiteral("2610439");
const QString kHospNum = QStringLiteral("00334801");

// Compared character for character, including the \n\r line ends, where kNotSaved has \r\n. The
// rooms are part of the text too, so it fits only a transfer from 409 to 410.
const QString kTransferQuestion = QStringLiteral(
    "Record(s) indicate that this patient was transfered from Room:409 To:410\n\r"
    "Please confirm first the transfer before doing any transactions.\n\r"
    "Do you want to confirm the Room Transfer?\n\r");
const QString kSure = QStringLiteral("Are you sure you want to confirm this transfer?");
const QString kConfirmed = QStringLiteral("Room Transfer successfully confirmed.");
// Shown when the signature for a confirmation is abandoned. kNotSave, its counterpart for a
// revocation, differs only in "save" for "saved", so the two tell the paths apart.
const QString kNotSaved = QStringLiteral("Transaction will not be saved. \r\nDo you want to save and confirm the room transfer?");
const QString kRevokeQuestion = QStringLiteral("Do you want to revoke the Room Transfer request?");
const QString kRevoked = QStringLiteral("Room transfer revoked.");
const QString kNotSave = QStringLiteral("Transaction will not be save. \r\nDo you want to save and confirm the room transfer?");

// Most of the transfer tests follow one path: inWorkspace() opens the patient, recordTransfer()
// adds the admitting office's row behind the open workspace, reload() loads the patient again and
// so raises the questions, and transferStates() reads how the row ended. Message boxes are
// answered from the script, signatures from the nurses queue.
class PatientNoticesTest : public WorkspaceTest
{
protected:
    // The demo's 410 has all four beds taken: a fifth lets the admitting
    // office's move into it be confirmed.
    PatientNoticesTest()
    {
        db.exec(QStringLiteral("UPDATE BUILD_FILE..tbCoRoom SET Capacity = 5 WHERE RoomID = '410'"));
    }

    ~PatientNoticesTest() override
    {
        db::unregisterStandInProcedure(QStringLiteral("STATION..sp_Nurse_Update_NotificationForRoomTransfer"));
    }

    // The callback is handed over before open(), which runs it and comes back once the workspace
    // has closed. A failed ASSERT_EQ leaves only this helper; the calling test goes on.
    void inWorkspace(const QString &idNum, const QString &hospNum, std::function<void(frmFinal &)> inside)
    {
        expectWorkspace(std::move(inside));
        ASSERT_EQ(open(idNum, hospNum), Outcome::Closed);
    }

    /// The admitting office moves the ward's patient from room 409 to `room`.
    void recordTransfer(const QString &room = QStringLiteral("410"))
    {
        // RecordStatus and ConfirmedBy are left out, which is why a transfer still waiting reads
        // as "/" in transferStates().
        db.insert(QStringLiteral("PATIENT_DATA..tbRoom_Transfer_Communication"),
                  QVariantMap{{QStringLiteral("IDNum"), kNoticesPatient},
                              {QStringLiteral("HospNum"), kHospNum},
                              {QStringLiteral("OriginalRoomID"), QStringLiteral("409")},
                              {QStringLiteral("DestinationRoomID"), room},
                              {QStringLiteral("TransDate"), QStringLiteral("2026-12-12 10:30:00")},
                              {QStringLiteral("UserID"), QStringLiteral("ADM0031")}});
    }

    /// Loads the open workspace's patient again, as the discharge and
    /// transfer forms do; answers whether the workspace is still open.
    static bool reload(frmFinal &workspace)
    {
        // The load may end with the workspace gone. QPointer turns null if the form is destroyed,
        // so the wait and the answer below never touch a dead object.
        QPointer<frmFinal> open(&workspace);
        workspace.Timer1->start();
        // The wait that follows lasts up to five seconds and ends at the first of three signs: the
        // workspace destroyed, no longer among the loaded forms, or its patient loaded.
        workspace.Form_Load();
        // Leaving parks the workspace kept for the station: it is no longer
        // among the loaded forms.
        if (!QTest::qWaitFor([&] { return !open || !ui::Forms::isLoaded(open) || open->PatientLoaded; }, 5000))
            ADD_FAILURE() << "the patient did not load again";
        return open && ui::Forms::isLoaded(open);
    }

    // One text per transfer, status before signer: "C/10457" is confirmed by that nurse, "R/10457"
    // revoked by her, and "/" untouched, since NULL turns into empty text.
    QStringList transferStates()
    {
        QStringList states;
        db::Recordset rows = db.rows(QStringLiteral("PATIENT_DATA..tbRoom_Transfer_Communication"), QStringLiteral("IDNum = ?"),
                                     {kNoticesPatient});
        for (int r = 0; r < rows.recordCount(); ++r)
            states << rows.value(r, QStringLiteral("RecordStatus")).toString() + u'/' +
                          rows.value(r, QStringLiteral("ConfirmedBy")).toString();
        return states;
    }

    // takeFirst() uses the queue up, so a test sets it anew before each signature or case; an ID
    // left over would sign for the next one.
    QStringList nurses;
    /// Each signature answers with the next nurse of the queue (none:
    /// abandoned).
    QString nextNurse()
    {
        // Counted before the queue is looked at, so an abandoned signature counts as well:
        // "confirmation given up" has no nurse and still expects 1.
        ++validations;
        // An empty text placed in the queue abandons one signature while leaving the next nurse
        // waiting, which an empty queue cannot do.
        return nurses.isEmpty() ? QString() : nurses.takeFirst();
    }
    // Declared after the queue it draws from, so it is destroyed first and its lambda does not
    // outlive nurses.
    testsupport::Signature queuedSignature{[this](bool) { return testsupport::Signature::signerOf(nextNurse()); }};
};

TEST_F(PatientNoticesTest, TransferRecordedWhileTheWorkspaceIsOpenIsConfirmedOrRevoked)
{
    struct Case
    {
        const char *name;
        // One answer for each expected message, in the order the boxes appear; signatures are not
        // answered here but from nurses.
        QList<int> answers;
        QStringList nurses;
        QStringList messages;
        QString state; // RecordStatus/ConfirmedBy of the transfer afterwards
        bool stays;
        int validations;
    };
    // The order of steps shows in the counts. A confirmation is signed before kSure, so "not sure
    // after all" has 1 validation; a revocation is asked before it is signed, so "neither" has 0.
    // In "confirmed at the second validation" the first signature is abandoned, Yes to kNotSaved
    // asks for another, 10457 signs, and kSure and kConfirmed follow. Even a completed revocation
    // closes the workspace.
    const QList<Case> cases{
        {"confirmed", {ui::vbYes, ui::vbYes, ui::vbOK}, {QStringLiteral("10457")},
         {kTransferQuestion, kSure, kConfirmed}, QStringLiteral("C/10457"), true, 1},
        {"confirmed at the second validation", {ui::vbYes, ui::vbYes, ui::vbYes, ui::vbOK},
         {QString(), QStringLiteral("10457")}, {kTransferQuestion, kNotSaved, kSure, kConfirmed}, QStringLiteral("C/10457"),
         true, 2},
        {"not sure after all", {ui::vbYes, ui::vbNo}, {QStringLiteral("10457")}, {kTransferQuestion, kSure},
         QStringLiteral("/"), false, 1},
        {"confirmation given up", {ui::vbYes, ui::vbNo}, {}, {kTransferQuestion, kNotSaved}, QStringLiteral("/"), false, 1},
        {"revoked", {ui::vbNo, ui::vbYes, ui::vbOK}, {QStringLiteral("10457")}, {kTransferQuestion, kRevokeQuestion, kRevoked},
         QStringLiteral("R/10457"), false, 1},
        {"neither", {ui::vbNo, ui::vbNo}, {}, {kTransferQuestion, kRevokeQuestion}, QStringLiteral("/"), false, 0},
        {"revocation given up", {ui::vbNo, ui::vbYes, ui::vbNo}, {}, {kTransferQuestion, kRevokeQuestion, kNotSave},
         QStringLiteral("/"), false, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Leaves the case with just the row it records itself; an earlier one would add to the
        // states compared below.
        db.exec(QStringLiteral("DELETE FROM PATIENT_DATA..tbRoom_Transfer_Communication WHERE IDNum = ?"), {kNoticesPatient});
        validations = 0;
        bool stays = false;
        bool loaded = false;
        QString roomShown;
        // The transfer is recorded only once the workspace is open, so the first load finds none
        // and the questions come from reload().
        inWorkspace(kNoticesPatient, kHospNum, [&](frmFinal &w) {
            recordTransfer();
            nurses = c.nurses;
            // Drops what was shown while opening, so messages() and shown() begin with the
            // transfer question.
            script.clearShown();
            for (int answer : c.answers)
                script.answer(answer);
            stays = reload(w);
            // After a refused load the workspace may be parked or gone, so its fields are read
            // only when it stayed. Otherwise loaded keeps its false.
            if (stays) {
                loaded = w.PatientLoaded;
                roomShown = w.txtRoom->text() + u'/' + w.patient().RoomID;
            }
        });
        EXPECT_EQ(script.messages(), c.messages);
        // value(0) yields a default entry when nothing was shown, so a missing question fails the
        // comparison instead of reading past the end.
        EXPECT_EQ(script.shown().value(0).icon, ui::vbCritical);
        EXPECT_EQ(validations, c.validations);
        EXPECT_EQ(stays, c.stays);
        EXPECT_EQ(loaded, c.stays) << "the patient loads only after a confirmation";
        // Confirmed, the header and the patient hold the room he moved into.
        if (c.stays)
            EXPECT_EQ(roomShown, QStringLiteral("410/410"));
        // Comparing the whole list also proves that the patient still has exactly one transfer
        // row.
        EXPECT_EQ(transferStates(), QStringList{c.state});
        if (!c.stays) {
            EXPECT_FALSE(modOpenPatient::CLICKEDExit) << "back to the patient list, not out of the station";
        }
    }
}

TEST_F(PatientNoticesTest, OnlyTheFirstUnsettledTransferIsAsked)
{
    inWorkspace(kNoticesPatient, kHospNum, [&](frmFinal &w) {
        recordTransfer(QStringLiteral("410"));
        recordTransfer(QStringLiteral("411"));
        nurses = {QStringLiteral("10457")};
        // Enough for a single confirmation: question, kSure and kConfirmed. Nothing is queued for
        // the transfer to 411.
        script.answer(ui::vbYes).answer(ui::vbYes).answer(ui::vbOK);
        EXPECT_TRUE(reload(w));
    });
    EXPECT_EQ(script.messages().value(0), kTransferQuestion);
    // The first row is confirmed and the second still waits, although the patient did load with it
    // pending.
    EXPECT_EQ(transferStates(), (QStringList{QStringLiteral("C/10457"), QStringLiteral("/")}));
}

TEST_F(PatientNoticesTest, NoNoticeAtZorvOrWhenSwitchedOff)
{
    for (const char *arrangement : {"ZORV", "DisableRoomTransferNotice"}) {
        SCOPED_TRACE(arrangement);
        if (QLatin1String(arrangement) == QLatin1String("ZORV")) {
            db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET Clientname = 'ZORV'"));
        } else {
            // Takes back the name set in the first round, so that only the setting can be what
            // keeps the notice away.
            db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET Clientname = 'DEMO'"));
            // This setting is not switched off again, so its round has to come last; before the
            // ZORV round it would hide whether the name alone works.
            setting(QStringLiteral("DisableRoomTransferNotice"), QStringLiteral("1"));
        }
        bool stays = false;
        inWorkspace(kNoticesPatient, kHospNum, [&](frmFinal &w) {
            recordTransfer();
            script.clearShown();
            stays = reload(w);
        });
        EXPECT_TRUE(stays);
        EXPECT_TRUE(script.messages().isEmpty());
        db.exec(QStringLiteral("DELETE FROM PATIENT_DATA..tbRoom_Transfer_Communication WHERE IDNum = ?"), {kNoticesPatient});
    }
}

// The confirmation's update fails: the transfer stays unconfirmed, so the
// nurse is not left working on the patient.
TEST_F(PatientNoticesTest, FailingConfirmationClosesTheWorkspace)
{
    // Takes the place of the update behind the confirmation and throws as a database would on a
    // lock timeout, so the failure comes after the nurse has signed and said yes.
    db::registerStandInProcedure(
        QStringLiteral("STATION..sp_Nurse_Update_NotificationForRoomTransfer"),
        [](db::StandInSession &, const QVariantList &) -> db::Recordset {
            throw db::DbError(QStringLiteral("Lock request time out period exceeded."), QStringLiteral("EXEC"));
        },
        7);
    // Starts as true so that the check below can pass only if reload() really ran and answered
    // false.
    bool stays = true;
    inWorkspace(kNoticesPatient, kHospNum, [&](frmFinal &w) {
        recordTransfer();
        nurses = {QStringLiteral("10457")};
        script.clearShown();
        // The last OK goes to the error message, which appears where kConfirmed would have been.
        script.answer(ui::vbYes).answer(ui::vbYes).answer(ui::vbOK);
        stays = reload(w);
    });
    EXPECT_FALSE(stays);
    // The question, kSure and the error, in that order; the error is therefore entry 2.
    ASSERT_EQ(script.shown().size(), 3);
    EXPECT_TRUE(script.shown()[2].text.startsWith(QStringLiteral("Lock request time out period exceeded.")));
    EXPECT_EQ(transferStates(), QStringList{QStringLiteral("/")});
}

// Room 410's last bed went to another patient after the admitting office
// moved this one: the workspace's confirmation names the room, moves nobody
// and closes the workspace with the transfer still waiting.
TEST_F(PatientNoticesTest, ConfirmationIntoARoomFilledMeanwhileClosesTheWorkspace)
{
    // Counts the patients of room 410 not yet discharged; a set DcrDate frees the bed.
    const auto patientsIn410 = [this] {
        return db.count(QStringLiteral("PATIENT_DATA..tbPatient"), QStringLiteral("RoomID = '410' AND DcrDate IS NULL"));
    };
    // Overrides the fifth bed given by the constructor: with the demo's four patients the capacity
    // becomes 4, and no bed is vacant.
    db.exec(QStringLiteral("UPDATE BUILD_FILE..tbCoRoom SET Capacity = ? WHERE RoomID = '410'"), {patientsIn410()});
    const int in410 = patientsIn410();
    bool stays = true;
    inWorkspace(kNoticesPatient, kHospNum, [&](frmFinal &w) {
        recordTransfer();
        nurses = {QStringLiteral("10457")};
        script.clearShown();
        // Here the last OK answers the refusal that names the full room.
        script.answer(ui::vbYes).answer(ui::vbYes).answer(ui::vbOK);
        stays = reload(w);
    });
    EXPECT_FALSE(stays);
    EXPECT_EQ(script.messages(),
              (QStringList{kTransferQuestion, kSure,
                           QStringLiteral("Room 410 has no vacant bed left. The room transfer was not confirmed: the patient "
                                          "stays in room 409 and the transfer stays pending.\r\n\r\n"
                                          "Please call Admitting department.")}));
    EXPECT_EQ(transferStates(), QStringList{QStringLiteral("/")});
    // The row staying unconfirmed is not enough: the patient himself must still be in 409, and the
    // count below shows that room 410 gained nobody.
    EXPECT_EQ(db.rows(QStringLiteral("PATIENT_DATA..tbPatient"), QStringLiteral("IDNum = ?"), {kNoticesPatient})
                  .text(QStringLiteral("RoomID")),
              QStringLiteral("409"));
    EXPECT_EQ(patientsIn410(), in410);
}

TEST_F(PatientNoticesTest, NewPrecautionIndicatorShowsTheCodedPrecaution)
{
    struct Case
    {
        // A QVariant so that NULL and empty text stay two cases: NULL shows "Standard Precaution",
        // empty text hides the button.
        QVariant code;
        bool fromCodeTable;
        const char *caption; // null: hidden
        qint64 color;
    };
    // Code 6 appears twice because its meaning depends on the source: hidden with the built-in
    // codes, "FALL RISK" from the code table. Code 9 separates an empty caption from none: its
    // button is visible, coloured and blank.
    const QList<Case> cases{
        {QVariant(), false, "Standard Precaution", 0xFFFFFF},
        {QStringLiteral("2"), false, "Droplet Precaution", 0xFF0000},
        {QStringLiteral("4"), false, "Airborne Precaution", 0x0000FF},
        {QStringLiteral("5"), false, "Protective Environment", 0x00FFFF},
        {QStringLiteral("6"), false, nullptr, 0},
        {QString(), false, nullptr, 0},
        {QStringLiteral("6"), true, "FALL RISK", 0x0080FF},
        {QStringLiteral("9"), true, "", 0x808000},
    };
    setting(QStringLiteral("NurseEnableNewPrecaution"), QStringLiteral("1"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code.toString().toStdString() + (c.fromCodeTable ? " from the code table" : ""));
        // Written in both directions, since the setting outlasts a case and the last two cases
        // turn it on.
        setting(QStringLiteral("UseBuildPrecaution"), c.fromCodeTable ? QStringLiteral("1") : QStringLiteral("0"));
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET PrecautionID = ? WHERE IDNum = ?"), {c.code, kNoticesPatient});
        inWorkspace(kNoticesPatient, kHospNum, [&](frmFinal &w) {
            // For a hidden button there is no caption or colour to compare, so the check ends
            // here.
            if (!c.caption) {
                EXPECT_TRUE(w.cmdNewPrecautions->isHidden());
                return;
            }
            EXPECT_FALSE(w.cmdNewPrecautions->isHidden());
            EXPECT_EQ(w.cmdNewPrecautions->text(), QLatin1String(c.caption));
            EXPECT_EQ(w.cmdNewPrecautions->palette().color(QPalette::Button), ui::colorFromNumber(c.color));
        });
    }
}

// The precaution buttons only show what is on file: a read of the code
// table that fails is told, and the patient still loads rather than showing
// a precaution nobody read.
TEST_F(PatientNoticesTest, APrecautionThatCannotBeReadIsToldAndThePatientStillLoads)
{
    modStart::InstallErrorReporter();
    setting(QStringLiteral("NurseEnableNewPrecaution"), QStringLiteral("1"));
    setting(QStringLiteral("UseBuildPrecaution"), QStringLiteral("1"));
    db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET PrecautionID = '6' WHERE IDNum = ?"), {kNoticesPatient});
    bool stays = false;
    inWorkspace(kNoticesPatient, kHospNum, [&](frmFinal &w) {
        script.clearShown();
        // Opening the workspace has already put "FALL RISK" on the button. Clearing it lets the
        // last check tell a caption set by the failing load from one that was merely left over.
        w.cmdNewPrecautions->setText(QString());
        // Created after the first load and gone at the end of the callback, so it strikes only the
        // reload's read of the code table.
        testsupport::FaultAtStatement fault(db.connection(), QStringLiteral("tbCoPrecautions"), db::FaultKind::LockTimeout);
        script.answer(ui::vbOK);
        stays = reload(w);
        // A count of 0 would mean the reload never read the table, and the rest of the test would
        // prove nothing.
        EXPECT_EQ(fault.met(), 1);
        EXPECT_TRUE(w.PatientLoaded);
        EXPECT_NE(w.cmdNewPrecautions->text(), QStringLiteral("FALL RISK"));
    });
    EXPECT_TRUE(stays);
    ASSERT_EQ(script.messages().size(), 1) << script.messages().join(u'|').toStdString();
    EXPECT_TRUE(script.messages()[0].startsWith(QStringLiteral("The database is busy"))) << script.messages()[0].toStdString();
}

TEST_F(PatientNoticesTest, PrecautionsButtonBlinksWhileThePatientHasPrecautions)
{
    // 2610424 has contact precautions written in the history; 2610439 none.
    const qint64 cycle[] = {0xC0FFFF, 0x80FFFF, 0x00FFFF, 0x00C0C0, 0x008080, 0x004040,
                            0x004040, 0x008080, 0x00C0C0, 0x00FFFF, 0x80FFFF, 0xC0FFFF};
    inWorkspace(QStringLiteral("2610424"), QStringLiteral("00383957"), [&](frmFinal &w) {
        EXPECT_FALSE(w.cmdPrecautions->isHidden());
        EXPECT_TRUE(w.tmrPrecautions->isActive());
        // Two timers with different paces: this one fires once a minute, while the blinking one
        // below steps every 50 ms, so its 12 colours take 0.6 seconds.
        EXPECT_EQ(w.tmrPrecautions->interval(), 60000);
        EXPECT_TRUE(w.tmrBlinkPrecautions->isActive());
        EXPECT_EQ(w.tmrBlinkPrecautions->interval(), 50);
        // From here on only the direct calls below advance the step; a tick in between would shift
        // the expected colour.
        w.tmrBlinkPrecautions->stop();
        // The step is static, so it does not start over with a workspace and may stand anywhere.
        // Starting at 10, the loop expects steps 10, 11, 0, 1 and so on up to 9.
        const int start = PrecautionButtons::PrecautionBlinkStep;
        for (int i = 0; i < 12; ++i) {
            const int step = (start + i) % 12;
            // Each call paints the colour of the current step and then moves on, which is why the
            // colour is compared with the step held before the call.
            w.precautions->tmrBlinkPrecautions_Timer();
            EXPECT_EQ(w.cmdPrecautions->palette().color(QPalette::Button), ui::colorFromNumber(cycle[step])) << step;
        }
        EXPECT_EQ(PrecautionButtons::PrecautionBlinkStep, start) << "a whole cycle comes back to its step";
    });

    // Both NULL and the text "OK" count as no precautions: no blinking, and the button in its
    // plain colour.
    for (const QVariant &text : {QVariant(), QVariant(QStringLiteral("OK"))}) {
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatientHistory SET Precautions = ? WHERE IDNum = ?"), {text, kNoticesPatient});
        inWorkspace(kNoticesPatient, kHospNum, [&](frmFinal &w) {
            EXPECT_FALSE(w.tmrBlinkPrecautions->isActive()) << text.toString().toStdString();
            EXPECT_EQ(w.cmdPrecautions->palette().color(QPalette::Button), ui::colorFromNumber(ui::vbButtonFace));
        });
    }
}

TEST_F(PatientNoticesTest, PrecautionsEditedFromTheWorkspaceSetTheBlinking)
{
    // The apostrophe must come through unchanged: the log is compared with this very text.
    const QString written = QStringLiteral("FALL RISK: KEEP THE PATIENT'S BED RAILS UP");
    // Only prepares an edit: it queues the handler for the form and the answers for the message
    // boxes. The click on cmdPrecautions afterwards sets it all going.
    const auto edit = [this](const QString &text) {
        script.onModal(QStringLiteral("frmPrecautions"), [text](QDialog &form) {
            auto &entry = static_cast<frmPrecautions &>(form);
            EXPECT_TRUE(entry.txtPrecautions->isReadOnly());
            // The same button serves twice: the first click opens the text for editing and turns
            // the button into Save, the second click saves.
            entry.cmdBtn[1]->click();
            EXPECT_EQ(entry.cmdBtn[1]->text(), QStringLiteral("Save"));
            entry.txtPrecautions->setPlainText(text);
            entry.cmdBtn[1]->click();
        });
        script.answer(ui::vbYes).answer(ui::vbOK);
    };
    inWorkspace(kNoticesPatient, kHospNum, [&](frmFinal &w) {
        EXPECT_FALSE(w.tmrBlinkPrecautions->isActive());
        nurses = {QStringLiteral("10457")};
        edit(written);
        w.cmdPrecautions->click();
        EXPECT_TRUE(w.tmrBlinkPrecautions->isActive());

        // The first edit used up the queued nurse, so the second needs its own signature.
        nurses = {QStringLiteral("10457")};
        // Saving an empty text takes the precautions away, and the blinking must stop without the
        // patient being loaded again.
        edit(QString());
        w.cmdPrecautions->click();
        EXPECT_FALSE(w.tmrBlinkPrecautions->isActive());
    });
    EXPECT_TRUE(script.messages().contains(QStringLiteral("Successfully updated precautions for the patient.")));
    // The order is passed along with the condition; sorted by LogID, the first record is the first
    // edit, whose remark is checked below.
    db::Recordset log = db.rows(QStringLiteral("STATION..tbStationLogs"), QStringLiteral("Idnum = ? ORDER BY LogID"), {kNoticesPatient});
    // Clearing the precautions is logged as well, hence two rows for the two edits.
    ASSERT_EQ(log.recordCount(), 2);
    EXPECT_EQ(log.text(QStringLiteral("Remarks")), QStringLiteral("UPDATE PRECAUTIONS: ") + written);
    EXPECT_EQ(log.text(QStringLiteral("UserID")), QStringLiteral("10457"));
    EXPECT_EQ(log.text(QStringLiteral("StationID")), QStringLiteral("4SW"));
}

// One department on cash basis is enough to open the clinical assessment, while the common lists
// close only for their own departments.
TEST_F(PatientNoticesTest, CashBasisClosesTheDepartmentsListsAndOpensTheClinicalAssessment)
{
    struct Case
    {
        const char *name;
        const char *idNum;
        const char *hospNum;
        // Runs after the flags have been reset, so it changes exactly one thing against the
        // patient's usual state.
        const char *arrange; // T-SQL run before the patient opens, or null
        const char *phCreditLimit; // UsePHCreditLimit
        const char *limit;         // PHCreditLimit (the patient's pharmacy total is 5,002.00)
        bool lab, xray, ultra; // the common lists enabled
        bool clinicalAssessment;
    };
    // An undecided NULL counts as cash basis, as the x-ray case shows. With the credit limit in
    // use, OkeyPH no longer matters: 5,002.00 is below 20000, so the assessment stays closed
    // despite OkeyPH = 0, but above 5000, so it opens despite OkeyPH = 1. An admission that does
    // not validate closes no list and opens no assessment.
    const QList<Case> cases{
        {"every department on account", "2610439", "00334801", nullptr, "0", "0", true, true, true, false},
        {"laboratory, imaging, pharmacy and supplies on cash basis", "2610462", "00405836", nullptr, "0", "0", false, false,
         false, true},
        {"only the heart station on cash basis", "2610439", "00334801",
         "UPDATE PATIENT_DATA..tbPatient2 SET OkeyHS = 0 WHERE IDNum = '2610439'", "0", "0", true, true, true, true},
        {"billing has not decided on the x-ray", "2610439", "00334801",
         "UPDATE PATIENT_DATA..tbPatient2 SET OkeyXray = NULL WHERE IDNum = '2610439'", "0", "0", true, false, true, true},
        {"pharmacy on cash basis", "2610439", "00334801",
         "UPDATE PATIENT_DATA..tbPatient2 SET OkeyPH = 0 WHERE IDNum = '2610439'", "0", "0", true, true, true, true},
        {"with the credit limit only the limit decides for pharmacy", "2610439", "00334801",
         "UPDATE PATIENT_DATA..tbPatient2 SET OkeyPH = 0 WHERE IDNum = '2610439'", "1", "20000", true, true, true, false},
        {"pharmacy credit limit exceeded", "2610439", "00334801", nullptr, "1", "5000", true, true, true, true},
        {"assessment allowed without validation", "2610462", "00405836",
         "UPDATE PATIENT_DATA..tbHospitalInfo SET IsAllowClinicalAssessmentWithoutValidation = 1", "0", "0", true, true, true,
         true},
        {"an admission that does not validate", "2619999", "00999999", nullptr, "0", "0", true, true, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the previous case's change. Only 2610439 is reset, because no case alters the
        // flags of 2610462.
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET OkeyHS = 1, OkeyXray = 1, OkeyPH = 1 "
                               "WHERE IDNum = '2610439'"));
        // This switch holds for the whole hospital, so left on it would change the cases that
        // follow, whoever their patient is.
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET IsAllowClinicalAssessmentWithoutValidation = 0"));
        if (c.arrange)
            db.exec(QLatin1String(c.arrange));
        setting(QStringLiteral("UsePHCreditLimit"), QLatin1String(c.phCreditLimit));
        setting(QStringLiteral("PHCreditLimit"), QLatin1String(c.limit));
        // isEnabledTo() looks only at the widgets between a list and the tab control, so the
        // result is the list's own state even while the tabs are disabled. The menu button is
        // checked with plain isEnabled().
        inWorkspace(QLatin1String(c.idNum), QLatin1String(c.hospNum), [&](frmFinal &w) {
            // (The tabs themselves wait while a patient does not load.)
            EXPECT_EQ(w.lstListLaboratory->isEnabledTo(w.tabSSTab1), c.lab);
            EXPECT_EQ(w.lstListXray->isEnabledTo(w.tabSSTab1), c.xray);
            EXPECT_EQ(w.lstListUltra->isEnabledTo(w.tabSSTab1), c.ultra);
            EXPECT_EQ(w.ctrMenu1->cmdMenu(10)->isEnabled(), c.clinicalAssessment);
            // Nothing here closes the search buttons or the pharmacy and
            // supplies requests: their own checks refuse at the request.
            for (QWidget *open : std::initializer_list<QWidget *>{w.cmdLabMore, w.cmdXrayMore, w.cmdUltraMore})
                EXPECT_TRUE(open->isEnabledTo(w.tabSSTab1)) << open->objectName().toStdString();
            EXPECT_TRUE(w.ctrMenu1->cmdMenu(2)->isEnabled());
            EXPECT_TRUE(w.ctrMenu1->cmdMenu(3)->isEnabled());
        });
    }
}

} // namespace
