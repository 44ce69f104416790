// Missing admission data: the admitting diagnosis and chief complaint (and,
// where it has moved here, the final diagnosis) entered, saved with the
// station log, copied into the header, and the side menu's reminder.

#include "workspace/WardOrdersFixture.h"
#include "support/SaveFaults.h"

#include "platform/ui/Convert.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStartErrors.h"
#include "workspace/frmCheckData.h"

#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// The newest admission of the ward: its chief complaint is not charted yet.
const QString kMissingDataPatient = QStringLiteral("2610594");
// The form already shows this diagnosis when it opens and no test types it, so finding it in the
// history, the log and the header shows that an untouched entry is carried along by the save.
const QString kDiagnosis = QStringLiteral("OSTEOARTHRITIS, LEFT KNEE, FOR TOTAL KNEE REPLACEMENT");

// Ties the tests to one admission: workspace() opens it, showForm() queues what the nurse does and
// then opens the form over it, and history() reads back what the save left in the database.
class MissingAdmissionDataTest : public WardOrdersTest
{
protected:
    // The trigger belongs to one test, which drops it itself on its way through; this catches a
    // run that ends before that point. IF EXISTS lets the statement pass after the tests that
    // never made it.
    ~MissingAdmissionDataTest() override
    {
        db.connection().runNative(QStringLiteral("DROP TRIGGER IF EXISTS refuse_final"));
    }

    // The diet passed here comes back in the expectations: its name in the form and the header,
    // its code D01 in the form, in DietID and in the log remark.
    frmFinal &workspace()
    {
        return workspaceOf(kMissingDataPatient, QStringLiteral("00315504"), QStringLiteral("REGULAR DIET"), QStringLiteral("D01"));
    }

    // The handler has to be queued before the form opens, because it runs while the form is up.
    // When showForm() returns, the visit is over and the test can check its outcome.
    void showForm(std::function<void(frmCheckData &)> inside)
    {
        // The cast is unchecked and holds only as long as the name given here is that of
        // frmCheckData. The handler keeps its own copy of the callback.
        script.onModal(QStringLiteral("frmCheckData"),
                       [inside](QDialog &form) { inside(static_cast<frmCheckData &>(form)); });
        // The side menu had the nurse sign before it opened the form.
        frmCheckData::open({QStringLiteral("10457"), {}, {}});
    }

    // Queries again at each call, so a call made while the form is still open shows what the
    // database holds at that moment.
    db::Recordset history()
    {
        return db.rows(QStringLiteral("PATIENT_DATA..tbPatientHistory"), QStringLiteral("IDNum = ?"), {kMissingDataPatient});
    }

    static QColor reminderColour(frmFinal &w) { return w.ctrMenu1->cmdMenu(8)->palette().color(QPalette::Button); }
};

TEST_F(MissingAdmissionDataTest, CompletedEntriesAreSavedLoggedAndStopTheReminder)
{
    frmFinal &w = workspace();
    // Started by hand so that the check for a stopped timer at the end cannot pass merely because
    // the timer never ran.
    w.Timer2->start();
    showForm([](frmCheckData &form) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Please Enter Missing Information"));
        EXPECT_EQ(form.txtEntry[0]->toPlainText(), kDiagnosis);
        EXPECT_EQ(form.txtEntry[1]->toPlainText(), QString());
        // Without the setting that moves the final diagnosis here, its entry stays hidden. The
        // diet frame is hidden too, yet its fields are filled, and the D01 in the log remark
        // matches them.
        EXPECT_TRUE(form.fraEntry[2]->isHidden());
        EXPECT_TRUE(form.fraDiet->isHidden());
        EXPECT_EQ(form.txtDiet[0]->text(), QStringLiteral("REGULAR DIET"));
        EXPECT_EQ(form.txtDiet[1]->text(), QStringLiteral("D01"));
        // The apostrophe is deliberate: CAN'T is expected as CANT in the history, the log and the
        // header alike.
        QTest::keyClicks(form.txtEntry[1], QStringLiteral("KNEE PAIN, CAN'T WALK"));
        form.cmdOption[0]->click();
    });
    EXPECT_EQ(script.messages(), QStringList());
    EXPECT_FALSE(ui::isLoaded<frmCheckData>());

    const db::Recordset saved = history();
    EXPECT_EQ(saved.text(QStringLiteral("ADMDiagnosis")), kDiagnosis);
    EXPECT_EQ(saved.text(QStringLiteral("ChiefComplaint")), QStringLiteral("KNEE PAIN, CANT WALK"));
    EXPECT_EQ(db.rows(QStringLiteral("PATIENT_DATA..tbPatient2"), QStringLiteral("IDNum = ?"), {kMissingDataPatient})
                  .text(QStringLiteral("DietID")),
              QStringLiteral("D01"));
    const db::Recordset log =
        db.rows(QStringLiteral("STATION..tbStationLogs"), QStringLiteral("Idnum = ?"), {kMissingDataPatient});
    // The reads below take the first record, so they mean something only if the save wrote exactly
    // one log row.
    ASSERT_EQ(log.recordCount(), 1);
    // The remark is the form's name, the diet code and then the entries, joined by bars. The
    // hidden final diagnosis adds no third part.
    EXPECT_EQ(log.text(QStringLiteral("Remarks")),
              QStringLiteral("frmCheckData: D01|") + kDiagnosis + QStringLiteral("|KNEE PAIN, CANT WALK"));
    EXPECT_EQ(log.text(QStringLiteral("UserID")), QStringLiteral("10457"));
    EXPECT_EQ(log.text(QStringLiteral("StationID")), QStringLiteral("4SW"));

    // The workspace stayed open behind the form and nothing here loads the patient again, so these
    // fields can only have been filled by the save.
    EXPECT_EQ(w.profileTab->txtADMDiagnosis->text(), kDiagnosis);
    EXPECT_EQ(w.txtDiagnosis->text(), kDiagnosis);
    EXPECT_EQ(w.profileTab->txtChiefComplaints->text(), QStringLiteral("KNEE PAIN, CANT WALK"));
    EXPECT_EQ(w.txtAdiet->text(), QStringLiteral("REGULAR DIET"));
    // Stopping the timer is not enough: the button must also return to its plain colour, or it
    // could stay frozen in the middle of a blink.
    EXPECT_FALSE(w.Timer2->isActive());
    EXPECT_EQ(reminderColour(w), ui::colorFromNumber(ui::vbButtonFace));
}

TEST_F(MissingAdmissionDataTest, ComplaintLeftEmptyKeepsTheReminderBlinking)
{
    frmFinal &w = workspace();
    showForm([](frmCheckData &form) { form.cmdOption[0]->click(); });
    EXPECT_EQ(history().text(QStringLiteral("ChiefComplaint")), QString());
    // An empty complaint is accepted and keeps its place in the remark, which then ends in a bare
    // bar.
    EXPECT_EQ(stationLog(kMissingDataPatient), QStringList{QStringLiteral("frmCheckData: D01|") + kDiagnosis + u'|'});
    EXPECT_TRUE(w.Timer2->isActive());
    EXPECT_EQ(w.Timer2->interval(), 500);
}

TEST_F(MissingAdmissionDataTest, FinalDiagnosisIsSavedWithTheHistoryOrNotAtAll)
{
    // A failing save reaches the nurse through the program's error boundary.
    modStart::InstallErrorReporter();
    setting(QStringLiteral("NurseMoveFinalDiagnosisMenu"), QStringLiteral("1"));
    workspace();
    // Written after the workspace was opened, so the form can show this text only by reading the
    // history itself.
    db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatientHistory SET FinalDiagnosis = 'PRIMARY OSTEOARTHRITIS' WHERE IDNum = ?"),
            {kMissingDataPatient});

    // The final diagnosis cannot be written: neither is the complaint.
    db.connection().runNative(QStringLiteral("CREATE TRIGGER refuse_final BEFORE UPDATE OF \"FinalDiagnosis\" "
                                             "ON \"PATIENT_DATA.tbPatientHistory\" "
                                             "BEGIN SELECT RAISE(ABORT, 'Final diagnosis is locked by billing.'); END"));
    showForm([this](frmCheckData &form) {
        EXPECT_FALSE(form.fraEntry[2]->isHidden());
        EXPECT_EQ(form.txtEntry[2]->toPlainText(), QStringLiteral("PRIMARY OSTEOARTHRITIS"));
        form.txtEntry[1]->setPlainText(QStringLiteral("KNEE PAIN"));
        form.txtEntry[2]->setPlainText(QStringLiteral("PRIMARY OSTEOARTHRITIS, LEFT KNEE"));
        // Queued before the click, because the refusal's message box comes up while the click is
        // still being handled.
        script.answer(ui::vbOK);
        form.cmdOption[0]->click();
        EXPECT_TRUE(ui::isLoaded<frmCheckData>());
        // Tested for NULL rather than for empty text, so a complaint written and then blanked
        // would not pass as never written.
        EXPECT_TRUE(history().field(QStringLiteral("ChiefComplaint")).isNull());
        EXPECT_EQ(stationLog(kMissingDataPatient), QStringList());

        db.connection().runNative(QStringLiteral("DROP TRIGGER refuse_final"));
        // Nothing is typed again: the second click must save what the form kept through the
        // refusal.
        form.cmdOption[0]->click();
    });
    ASSERT_EQ(script.messages().size(), 1);
    EXPECT_TRUE(script.messages()[0].startsWith(QStringLiteral("Final diagnosis is locked by billing.")));
    const db::Recordset saved = history();
    EXPECT_EQ(saved.text(QStringLiteral("ChiefComplaint")), QStringLiteral("KNEE PAIN"));
    EXPECT_EQ(saved.text(QStringLiteral("FinalDiagnosis")), QStringLiteral("PRIMARY OSTEOARTHRITIS, LEFT KNEE"));
    EXPECT_EQ(stationLog(kMissingDataPatient),
              QStringList{QStringLiteral("frmCheckData: D01|") + kDiagnosis +
                          QStringLiteral("|KNEE PAIN|PRIMARY OSTEOARTHRITIS, LEFT KNEE")});
}

// Whatever the nurse typed (the final diagnosis too, where it has moved
// here) is asked for at Close, Escape and the window's X: Yes stays to save,
// No leaves without saving; the history as loaded leaves without a word.
TEST_F(MissingAdmissionDataTest, EveryWayOutAsksBeforeTypedDataGoesYesStaying)
{
    setting(QStringLiteral("NurseMoveFinalDiagnosisMenu"), QStringLiteral("1"));
    workspace();
    struct Way
    {
        const char *name;
        std::function<void(frmCheckData &)> leave;
    };
    const Way ways[] = {
        {"Close", [](frmCheckData &form) { form.cmdOption[1]->click(); }},
        {"Escape", [](frmCheckData &form) { QTest::keyClick(form.txtEntry[1], Qt::Key_Escape); }},
        {"the window's X", [](frmCheckData &form) { form.close(); }},
    };
    // Either entry alone must be enough to raise the question, so each run changes just one of
    // them.
    const std::function<void(frmCheckData &)> typings[] = {
        [](frmCheckData &form) { form.txtEntry[1]->setPlainText(QStringLiteral("KNEE PAIN")); },
        [](frmCheckData &form) { form.txtEntry[2]->setPlainText(QStringLiteral("PRIMARY OSTEOARTHRITIS")); },
    };
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        for (const auto &type : typings) {
            script.clearShown();
            showForm([&](frmCheckData &form) {
                type(form);
                // Yes keeps the form open with its text, so the same form can be left a second
                // time, now with No.
                script.answer(ui::vbYes);
                way.leave(form);
                EXPECT_TRUE(form.isVisible());
                script.answer(ui::vbNo);
                way.leave(form);
                EXPECT_FALSE(form.isVisible());
            });
            ASSERT_EQ(script.shown().size(), 3); // the form and its two questions
            const ui::ShownDialog &question = script.shown()[1];
            EXPECT_EQ(question.text, QStringLiteral("Do you want to save the data entered?"));
            EXPECT_EQ(question.icon, ui::vbQuestion);
            EXPECT_EQ(question.buttons, ui::vbYesNo);
            EXPECT_EQ(question.title, QStringLiteral("Confirmation"));
            // A deleteLater() waits for an event loop, which this loop does not return to.
            // Delivering the deletions here keeps a closed form from lingering into the next
            // round.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        script.clearShown();
        // Nothing is typed and no answer is queued; a question would show up in messages().
        showForm([&](frmCheckData &form) {
            way.leave(form);
            EXPECT_FALSE(form.isVisible());
        });
        EXPECT_EQ(script.messages(), QStringList());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(history().field(QStringLiteral("ChiefComplaint")).isNull());
    EXPECT_TRUE(history().field(QStringLiteral("FinalDiagnosis")).isNull());
}

} // namespace

// The missing admission data saved while the database fails under it: each
// case opens the form as the side menu does, over a history without the
// complaint; the history is written once, or not and the form stays open
// with what she typed. A second pass with the final diagnosis moved here
// sweeps its write with the history's.
TEST_F(MissingAdmissionDataTest, EachFaultAtEachStatementIsToldAsItEndedAndSavedOnce)
{
    modStart::InstallErrorReporter();
    workspace();
    const QString complaint = QStringLiteral("KNEE PAIN");
    const QString finalDiagnosis = QStringLiteral("PRIMARY OSTEOARTHRITIS, LEFT KNEE");
    // Points at the form only while its handler runs. The helpers below go through open() first,
    // since a successful save unloads the form under them.
    frmCheckData *form = nullptr;
    testsupport::SaveSweepKind kind;
    kind.name = QStringLiteral("Missing admission data");
    // Both columns go back to NULL first, so a value left by an earlier run cannot be counted as
    // written by this one.
    kind.inWindow = [&](const std::function<void()> &step) {
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatientHistory SET ChiefComplaint = NULL, FinalDiagnosis = NULL "
                               "WHERE IDNum = ?"),
                {kMissingDataPatient});
        script.onModal(QStringLiteral("frmCheckData"), [&](QDialog &opened) {
            form = &static_cast<frmCheckData &>(opened);
            step();
            if (ui::isLoaded<frmCheckData>()) {
                // After a failed save the form still holds typed text, and closing it would ask
                // whether to save. The guard lives across close() to keep that question away.
                const ui::LeaveGuard::Unasked unasked;
                opened.close();
            }
        });
        frmCheckData::open({QStringLiteral("10457"), {}, {}});
        ui::unload<frmCheckData>();
        form = nullptr;
    };
    const auto open = [&] { return form && ui::isLoaded<frmCheckData>(); };
    // Read at each call, because extraChecksOn changes the setting during the sweep; a value
    // captured once would go stale.
    const auto withFinal = [] { return modStart::Parameters().NurseMoveFinalDiagnosisMenu(); };
    kind.fill = [&] {
        if (!open())
            return;
        form->txtEntry[1]->setPlainText(complaint);
        if (withFinal())
            form->txtEntry[2]->setPlainText(finalDiagnosis);
    };
    kind.clickSave = [&] {
        if (open())
            form->cmdOption[0]->click();
    };
    // Counts columns, not rows: 1 is a full save while the final diagnosis is not asked for, 2
    // once it is. A 1 in that second pass would mean half a save.
    kind.written = [&] {
        const db::Recordset saved = history();
        return (saved.text(QStringLiteral("ChiefComplaint")) == complaint ? 1 : 0)
               + (saved.text(QStringLiteral("FinalDiagnosis")) == finalDiagnosis ? 1 : 0);
    };
    kind.typingKept = [&] {
        return open() && form->txtEntry[1]->toPlainText() == complaint
               && (!withFinal() || form->txtEntry[2]->toPlainText() == finalDiagnosis);
    };
    kind.extraChecksOn = [&] { setting(QStringLiteral("NurseMoveFinalDiagnosisMenu"), QStringLiteral("1")); };
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
}
