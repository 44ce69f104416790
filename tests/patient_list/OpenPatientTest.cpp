// Opening a patient from the station's list: the room transfer the admitting
// office recorded is settled first, then the workspace opens on the patient.

#include "workspace/WorkspaceFixture.h"

#include "platform/db/DbError.h"
#include "platform/db/StandIn.h"
#include "platform/ui/MsgBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>

using modOpenPatient::Outcome;

namespace {

// The demo patient moved by the admitting office from room 311 (medical ward)
// to room 411 (surgical ward), transfer number 1, not yet confirmed.
const QString kMovedPatient = QStringLiteral("2610541");
const QString kMovedPatientHospNum = QStringLiteral("00174915");

// Messages are compared whole, so the line breaks and the room numbers belong to the expectation.
// A change to the demo patient's rooms has to be followed here.
const QString kTransferQuestion = QStringLiteral(
    "Record(s) indicate that this patient was transfered from Room:311 To:411\n\r"
    "Please confirm first the transfer before doing any transactions.\n\r"
    "Do you want to confirm the room transfer?");
const QString kSureQuestion = QStringLiteral("Are you sure you want to confirm this transfer?");
const QString kRevokeQuestion = QStringLiteral("Do you want to revoke the room transfer request?");
const QString kConfirmed = QStringLiteral("Room transfer successfully confirmed.");
const QString kRevoked = QStringLiteral("Room transfer revoked.");
const QString kUpdateProcedure = QStringLiteral("STATION..sp_Nurse_Update_NotificationForRoomTransfer");

// Adds to the workspace fixture what the room transfer needs: a recorder that can take the place
// of the settling procedure, and readers for the transfer's status and a patient's room. Tests
// that don't call recordSettlements() or register a procedure themselves run with the one already
// in place.
class OpenPatientTest : public WorkspaceTest
{
protected:
    // Takes away whatever a test registered under this name, so that it can't answer in a later
    // test. The recorder also captures this fixture, and must not be called once the fixture is
    // gone.
    ~OpenPatientTest() override { db::unregisterStandInProcedure(kUpdateProcedure); }

    /// Records the arguments of every settlement; the transfer is then
    /// settled as the admitting office's procedure settles it, so that the
    /// workspace finds nothing left to confirm.
    void recordSettlements()
    {
        db::registerStandInProcedure(
            kUpdateProcedure,
            [this](db::StandInSession &connection, const QVariantList &arguments) {
                settlements << arguments;
                // Argument 5 is the transfer number and argument 6 the decision: 1 writes "C" for
                // confirmed, another value "R" for revoked. Only the status is written, so the
                // patient's room stays as it was; the test of the room itself does without this
                // recorder.
                connection.execute(QStringLiteral("UPDATE PATIENT_DATA..tbRoom_Transfer_Communication "
                                                  "SET RecordStatus = ? WHERE TransNum = ?"),
                                   {arguments.value(6).toInt() == 1 ? QStringLiteral("C") : QStringLiteral("R"),
                                    arguments.value(5)});
                return db::Recordset();
            },
            7);
    }

    // Empty as long as the transfer is neither confirmed nor revoked, which is how the tests below
    // tell that it still waits.
    QString transferStatus()
    {
        return db.rows(QStringLiteral("PATIENT_DATA..tbRoom_Transfer_Communication"), QStringLiteral("IDNum = ?"),
                       {kMovedPatient})
            .text(QStringLiteral("RecordStatus"));
    }

    QString room(const QString &idNum)
    {
        return db.rows(QStringLiteral("PATIENT_DATA..tbPatient"), QStringLiteral("IDNum = ?"), {idNum})
            .text(QStringLiteral("RoomID"));
    }

    // One entry for each call of the procedure, in the order of the calls, with the arguments as
    // they were passed.
    QList<QVariantList> settlements;
};

TEST_F(OpenPatientTest, ConfirmedTransferOpensTheWorkspaceOnThePatient)
{
    recordSettlements();
    // Answers are used up in the order of the boxes: yes to the transfer, yes to being sure, OK to
    // the notice of success.
    script.answer(ui::vbYes).answer(ui::vbYes).answer(ui::vbOK);
    QString shownId, shownHospNum;
    // The texts are copied while the workspace is open, because the checks run after open() has
    // returned.
    expectWorkspace([&](frmFinal &workspace) {
        shownId = workspace.txtId->text();
        shownHospNum = workspace.txtPno->text();
    });

    EXPECT_EQ(open(kMovedPatient, kMovedPatientHospNum), Outcome::Closed);

    // Three message boxes and the workspace make four: shown() lists forms too, while messages()
    // holds only the texts of message boxes.
    ASSERT_EQ(script.shown().size(), 4);
    const ui::ShownDialog &question = script.shown()[0];
    EXPECT_EQ(question.text, kTransferQuestion);
    EXPECT_EQ(question.icon, ui::vbCritical);
    EXPECT_EQ(question.buttons, ui::vbYesNo);
    EXPECT_EQ(question.title, QStringLiteral("Confirmation"));
    EXPECT_EQ(script.shown()[1].text, kSureQuestion);
    EXPECT_EQ(script.shown()[1].icon, ui::vbQuestion);
    EXPECT_EQ(script.shown()[1].title, QStringLiteral("Confirmation"));
    EXPECT_EQ(script.shown()[2].text, kConfirmed);
    EXPECT_EQ(script.shown()[2].icon, ui::vbInformation);
    EXPECT_EQ(script.shown()[2].title, QStringLiteral("Notification"));
    EXPECT_EQ(script.shown()[3].formName, QStringLiteral("frmFinal"));

    EXPECT_EQ(validations, 1);
    ASSERT_EQ(settlements.size(), 1);
    // The nurse 10457 is the one the validation answered with. The last two values are the
    // transfer number and the decision, here 1 for confirmed; the revoking test expects 2 in the
    // last place.
    EXPECT_EQ(settlements[0], (QVariantList{kMovedPatientHospNum, kMovedPatient, QStringLiteral("10457"),
                                            QStringLiteral("311"), QStringLiteral("411"), qlonglong(1), 1}));
    EXPECT_EQ(shownId, kMovedPatient);
    EXPECT_EQ(shownHospNum, kMovedPatientHospNum);
    EXPECT_EQ(transferTimerTicks, 1);
    EXPECT_EQ(listReloads, 0);
    // Opening the workspace marks these parts of the chart as still to be loaded. The tests in
    // which nothing opens look at one of the flags, NeedLoadXray, to see that the opening never
    // got this far.
    for (bool flag : {modStart::NeedLoadVitalSigns, modStart::NeedLoadXray, modStart::NeedLoadUltrasound,
                      modStart::NeedLoadCT, modStart::NeedLoadClinicalSummary, modStart::NeedLoadLab,
                      modStart::NeedLoadHeart, modStart::NeedLoadPT, modStart::NeedLoadNuclear, modStart::NeedLoadPulmo,
                      modStart::NeedLoadORSchedule, modStart::NeedLoadNeuro, modStart::NeedLoadMRI, modStart::NeedLoadWC,
                      modStart::NeedLoadCBG})
        EXPECT_TRUE(flag);
}

TEST_F(OpenPatientTest, RevokedTransferReloadsTheListAndOpensNothing)
{
    recordSettlements();
    // No to confirming leads on to the question about revoking, which is then answered with yes;
    // the OK closes the notice.
    script.answer(ui::vbNo).answer(ui::vbYes).answer(ui::vbOK);

    EXPECT_EQ(open(kMovedPatient, kMovedPatientHospNum), Outcome::NotOpened);

    EXPECT_EQ(script.messages(), (QStringList{kTransferQuestion, kRevokeQuestion, kRevoked}));
    EXPECT_EQ(script.shown()[1].icon, ui::vbCritical);
    EXPECT_EQ(script.shown()[1].title, QStringLiteral("Confirmation"));
    EXPECT_EQ(script.shown()[2].icon, ui::vbInformation);
    EXPECT_EQ(script.shown()[2].title, QStringLiteral("Notification"));
    ASSERT_EQ(settlements.size(), 1);
    EXPECT_EQ(settlements[0], (QVariantList{kMovedPatientHospNum, kMovedPatient, QStringLiteral("10457"),
                                            QStringLiteral("311"), QStringLiteral("411"), qlonglong(1), 2}));
    // A revoked transfer reloads the list, whereas a confirmed one goes on to the workspace
    // without a reload.
    EXPECT_EQ(listReloads, 1);
    EXPECT_EQ(transferTimerTicks, 1);
    EXPECT_FALSE(modStart::NeedLoadXray);
}

// Covers the ways to back out between the first question and the settlement. Each must leave the
// transfer waiting, with the list not reloaded and the patient not opened.
TEST_F(OpenPatientTest, TransferLeftUnsettledKeepsThePatientClosed)
{
    struct Case
    {
        const char *name;
        QList<int> answers;
        QString nurse; // who the validation answers with; empty: abandoned
        QStringList messages;
        int validations;
    };
    // The validation comes at different points on the two paths. For a confirmation it precedes
    // the "are you sure" question, so abandoning it leaves one message; for a revocation it
    // follows the revoke question, so abandoning it leaves two. Saying no twice never reaches it,
    // hence 0.
    const QList<Case> cases{
        {"neither confirmed nor revoked", {ui::vbNo, ui::vbNo}, QStringLiteral("10457"),
         {kTransferQuestion, kRevokeQuestion}, 0},
        {"confirmation abandoned at the validation", {ui::vbYes}, QString(), {kTransferQuestion}, 1},
        {"not sure after all", {ui::vbYes, ui::vbNo}, QStringLiteral("10457"), {kTransferQuestion, kSureQuestion}, 1},
        {"revocation abandoned at the validation", {ui::vbNo, ui::vbYes}, QString(),
         {kTransferQuestion, kRevokeQuestion}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one fixture, so what was shown and the count of validations start afresh
        // each time. The list's reloads are not reset, as they must stay at 0 throughout, and the
        // transfer must stay unsettled or the next case would not be asked.
        script.clearShown();
        validations = 0;
        validatingNurse = c.nurse;
        for (int answer : c.answers)
            script.answer(answer);

        EXPECT_EQ(open(kMovedPatient, kMovedPatientHospNum), Outcome::NotOpened);

        EXPECT_EQ(script.messages(), c.messages);
        EXPECT_EQ(validations, c.validations);
        EXPECT_EQ(listReloads, 0);
        EXPECT_EQ(transferStatus(), QString());
    }
    // The same question comes at the next double-click.
    script.clearShown();
    // The last case left the validation without a nurse, which doesn't matter here: two refusals
    // end before it.
    script.answer(ui::vbNo).answer(ui::vbNo);
    open(kMovedPatient, kMovedPatientHospNum);
    // value(0) gives an empty string when no message came, so the check fails plainly instead of
    // reading past the end of the list.
    EXPECT_EQ(script.messages().value(0), kTransferQuestion);
}

TEST_F(OpenPatientTest, ConfirmedTransferIsSettledForGood)
{
    // No recorder here: the settling procedure already in place does the work, so its effects on
    // the tables can be checked, the patient's room among them.
    script.answer(ui::vbYes).answer(ui::vbYes).answer(ui::vbOK);
    expectWorkspace();
    ASSERT_EQ(open(kMovedPatient, kMovedPatientHospNum), Outcome::Closed);

    const db::Recordset transfer = db.rows(QStringLiteral("PATIENT_DATA..tbRoom_Transfer_Communication"),
                                           QStringLiteral("IDNum = ?"), {kMovedPatient});
    EXPECT_EQ(transfer.text(QStringLiteral("RecordStatus")), QStringLiteral("C"));
    EXPECT_EQ(transfer.text(QStringLiteral("ConfirmedBy")), QStringLiteral("10457"));
    EXPECT_EQ(room(kMovedPatient), QStringLiteral("411"));

    // The next opening asks nothing.
    script.clearShown();
    // No answers are queued for this opening, since the settled transfer must not raise a
    // question.
    expectWorkspace();
    EXPECT_EQ(open(kMovedPatient, kMovedPatientHospNum), Outcome::Closed);
    EXPECT_TRUE(script.messages().isEmpty());
}

// Room 411 had a bed for KENDRICK when the admitting office moved him, and
// it was taken before the ward confirmed: the confirmation names the room
// and moves nobody, the patient stays closed, and the next double-click asks
// again, as the transfer still waits.
TEST_F(OpenPatientTest, ConfirmationIntoARoomFilledMeanwhileMovesNobody)
{
    // Counts the patients lying in the room now; those with a discharge date no longer take a bed.
    const auto patientsIn411 = [this] {
        return db.count(QStringLiteral("PATIENT_DATA..tbPatient"), QStringLiteral("RoomID = '411' AND DcrDate IS NULL"));
    };
    // Leaves exactly one bed free, whatever the demo data holds: with 3 patients in the room the
    // capacity becomes 4. The next statement brings in another patient, the fourth, and the room
    // is full.
    db.exec(QStringLiteral("UPDATE BUILD_FILE..tbCoRoom SET Capacity = ? WHERE RoomID = '411'"), {patientsIn411() + 1});
    db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET RoomID = '411' WHERE IDNum = '2610481'"));
    // Counted after that patient has moved in, so that an equal count later means that nobody was
    // added by the refused confirmation.
    const int in411 = patientsIn411();
    script.answer(ui::vbYes).answer(ui::vbYes).answer(ui::vbOK);

    EXPECT_EQ(open(kMovedPatient, kMovedPatientHospNum), Outcome::NotOpened);

    const QString refusal = QStringLiteral(
        "Room 411 has no vacant bed left. The room transfer was not confirmed: the patient stays in room 311 and the "
        "transfer stays pending.\r\n\r\nPlease call Admitting department.");
    // The refusal comes only after both questions: the nurse has confirmed in full before the
    // missing bed is reported.
    EXPECT_EQ(script.messages(), (QStringList{kTransferQuestion, kSureQuestion, refusal}));
    EXPECT_EQ(script.shown().last().icon, ui::vbExclamation);
    EXPECT_EQ(script.shown().last().title, QStringLiteral("Notification"));
    // Room, head count, status and transfer records are all checked, since a refusal that had
    // written just one of them would leave the tables at odds with each other.
    EXPECT_EQ(room(kMovedPatient), QStringLiteral("311"));
    EXPECT_EQ(patientsIn411(), in411);
    EXPECT_EQ(transferStatus(), QString());
    EXPECT_EQ(db.count(QStringLiteral("PATIENT_DATA..tbAdmRoomTransfer"), QStringLiteral("IDNum = ?"), {kMovedPatient}), 0);
    EXPECT_FALSE(modStart::NeedLoadXray);

    script.clearShown();
    script.answer(ui::vbNo).answer(ui::vbNo);
    EXPECT_EQ(open(kMovedPatient, kMovedPatientHospNum), Outcome::NotOpened);
    EXPECT_EQ(script.messages().value(0), kTransferQuestion);
}

// The update that settles the transfer fails after the nurse confirmed: the
// transfer stays unconfirmed, so the patient must not open as if it were.
TEST_F(OpenPatientTest, FailingConfirmationCancelsTheOpening)
{
    // Takes the place of the settling procedure and fails as the server would in a deadlock. The
    // fixture's destructor removes it again.
    db::registerStandInProcedure(
        kUpdateProcedure,
        [](db::StandInSession &, const QVariantList &) -> db::Recordset {
            throw db::DbError(QStringLiteral("Transaction (Process ID 61) was deadlocked"), QStringLiteral("EXEC"));
        },
        7);
    // The third answer closes the box that reports the error, which comes where the notice of
    // success would have been.
    script.answer(ui::vbYes).answer(ui::vbYes).answer(ui::vbOK);

    EXPECT_EQ(open(kMovedPatient, kMovedPatientHospNum), Outcome::NotOpened);

    ASSERT_EQ(script.shown().size(), 3);
    // Only the beginning and the end of the text are pinned; what stands between the server's
    // message and the advice is left open.
    EXPECT_TRUE(script.shown()[2].text.startsWith(QStringLiteral("Transaction (Process ID 61) was deadlocked")));
    EXPECT_TRUE(script.shown()[2].text.endsWith(QStringLiteral("\r\n\r\nPlease notify your IT department.")));
    EXPECT_EQ(script.shown()[2].title, QStringLiteral("Notification"));
    EXPECT_EQ(transferStatus(), QString());
    EXPECT_FALSE(modStart::NeedLoadXray);
}

TEST_F(OpenPatientTest, WithTheConfirmationSwitchedOffAPendingRequestBlocksTheOpening)
{
    // The switch drops the question about a transfer that waits for the ward, but a request still
    // waiting at the admitting office then stops the opening. Two patients are needed to see both:
    // this first one has such a request, the moved one has not.
    setting(QStringLiteral("DisableRoomTransferNotice"), QStringLiteral("1"));

    // A transfer request waits at the admitting office for this patient.
    script.answer(ui::vbOK);
    EXPECT_EQ(open(QStringLiteral("2610458"), QStringLiteral("00296003")), Outcome::NotOpened);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].text, QStringLiteral("Patient has a pending request for room transfer.\r\n\r\n"
                                                     "Please call Admitting department to process or cancel it."));
    EXPECT_EQ(script.shown()[0].icon, ui::vbInformation);
    EXPECT_EQ(script.shown()[0].title, QStringLiteral("Notification"));

    // The unconfirmed transfer is not offered, and nothing is checked for it.
    script.clearShown();
    expectWorkspace();
    EXPECT_EQ(open(kMovedPatient, kMovedPatientHospNum), Outcome::Closed);
    EXPECT_TRUE(script.messages().isEmpty());
    // The count runs over the whole test, so neither the blocked opening nor the successful one
    // has ticked.
    EXPECT_EQ(transferTimerTicks, 0);
}

TEST_F(OpenPatientTest, AtZorvNoTransferIsCheckedAndThePatientClassIsRead)
{
    struct Case
    {
        const char *client;
        const char *idNum;
        const char *hospNum;
        const char *classText;
    };
    // The first row is the moved patient with his transfer still unsettled, and he opens without a
    // question. The last two rows are the same patient under two clients, so the difference in the
    // class text can come only from the client's name.
    for (const Case &c : {Case{"ZORV", "2610541", "00174915", "PAY PATIENT"},
                          Case{"ZORV", "2610576", "00292342", "SERVICE PATIENT"},
                          Case{"DEMO", "2610576", "00292342", "UNTOUCHED"}}) {
        SCOPED_TRACE(c.idNum);
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET Clientname = ?"), {QLatin1String(c.client)});
        // Loaded after the table is changed, so that the settings take up this row's client before
        // the opening.
        modStart::LoadHospitalSettings();
        // A marker no patient class would give: if it is still there afterwards, the opening did
        // not write the class at all, which an empty text could not show.
        modStart::PatientClassText = QStringLiteral("UNTOUCHED");
        script.clearShown();
        expectWorkspace();
        EXPECT_EQ(open(QLatin1String(c.idNum), QLatin1String(c.hospNum)), Outcome::Closed);
        EXPECT_TRUE(script.messages().isEmpty());
        EXPECT_EQ(modStart::PatientClassText, QLatin1String(c.classText));
    }
}

TEST_F(OpenPatientTest, PressOnTheHeaderOpensNothing)
{
    // The statement count shows that the press is turned away before the database is asked
    // anything, not merely that nothing opens.
    const quint64 before = db.connection().statementCount();
    // OpenPatient is called directly, not through the fixture's open(), to pass true for the press
    // on the header. The patient's numbers are valid ones, so they can't be the reason for the
    // refusal.
    EXPECT_EQ(modOpenPatient::OpenPatient(settle, kMovedPatient, kMovedPatientHospNum, true, {}), Outcome::NotOpened);
    EXPECT_EQ(db.connection().statementCount(), before);
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_F(OpenPatientTest, ExitStationInTheWorkspaceEndsTheList)
{
    // Exit Station: the list unloads when the workspace returns.
    expectWorkspace([this](frmFinal &workspace) {
        // The answer has to be queued before the click, because the question is asked while the
        // click is being handled.
        script.answer(ui::vbYes);
        workspace.ctrMenu1->cmdMenu(13)->click();
    });
    // The outcome is how the list learns whether to unload: ExitStation ends it, and Closed, as in
    // the second half, lets it stay.
    EXPECT_EQ(open(QStringLiteral("2610439"), QStringLiteral("00334801")), Outcome::ExitStation);
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Do you want to exit the station?")});
    // The wheel hook must be gone whichever way the workspace is left, so it is checked after
    // both.
    EXPECT_FALSE(modWorkspace::WheelHookInstalled);

    // "Patient List": back to the list, which stays.
    expectWorkspace([](frmFinal &workspace) { workspace.ctrMenu1->cmdMenu(12)->click(); });
    EXPECT_EQ(open(QStringLiteral("2610439"), QStringLiteral("00334801")), Outcome::Closed);
    EXPECT_FALSE(modWorkspace::WheelHookInstalled);
}

TEST_F(OpenPatientTest, LatestPatientProblemShowsInTheWorkspace)
{
    setting(QStringLiteral("NURSEShowCovidPatients"), QStringLiteral("1"));
    QString problem;
    bool shown = false;
    expectWorkspace([&](frmFinal &workspace) {
        // Read while the workspace is open: once its window is closed, isVisible() is false for
        // the label too.
        problem = workspace.Label2->text();
        shown = workspace.Label2->isVisible();
    });
    ASSERT_EQ(open(QStringLiteral("2610424"), QStringLiteral("00383957")), Outcome::Closed);
    // The expected text is looked up by the problem's code, PP01, rather than written out, so it
    // follows the wording in the demo data.
    const db::Recordset latest = db.connection().query(QStringLiteral(
        "SELECT B.Description FROM STATION..tbPatientProblem A JOIN BUILD_FILE..tbPatientProblem B ON A.PPCODE = B.PPCODE "
        "WHERE A.IDNum = '2610424' AND A.PPCODE = 'PP01'"));
    EXPECT_EQ(problem, latest.text(QStringLiteral("Description")));
    // Were the lookup to find no row, both texts would be empty and the comparison above would
    // pass; this check rules that out.
    EXPECT_FALSE(problem.isEmpty());
    EXPECT_TRUE(shown);
}

TEST_F(OpenPatientTest, NotificationButtonShowsWhileTransfersWaitAtTheStation)
{
    QWidget button;
    QTimer blink;
    button.setVisible(false);
    // The button serves as the window of the list as well, so the check can run without a patient
    // list.
    ui::WindowWork list(&button);
    // The moved patient comes to the surgical ward from the medical ward.
    modOpenPatient::CheckRoomTransferNotices(list, &button, &blink);
    // isHidden() tells whether the widget itself was hidden, independent of whether a parent is on
    // the screen.
    EXPECT_FALSE(button.isHidden());
    EXPECT_TRUE(blink.isActive());

    // Stopped by hand, so that the last check shows that a call with nothing waiting doesn't start
    // the blinking. The button is still visible from the first call, so it is the second call that
    // has to hide it.
    blink.stop();
    // Nothing comes to the pediatric ward (the medical ward has VANCE coming).
    modStart::StationID = QStringLiteral("5PW");
    modOpenPatient::CheckRoomTransferNotices(list, &button, &blink);
    EXPECT_TRUE(button.isHidden());
    EXPECT_FALSE(blink.isActive());
}

} // namespace
