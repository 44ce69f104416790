// The remarks dialog as the nurse meets it on every exam: the admission's
// transplant and dialysis categories stored at Enter, the moment to be
// tested checked before anything is stored, the heart station's reader
// doctor, the boxes that expand, the laboratory's STAT rule and what the
// keyboard lets through.

#include "support/AppFixture.h"

#include "components/clsCodeSearch.h"
#include "lookups/modStartPatientLookups.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/MsgBox.h"
#include "requests/frmRemarks.h"
#include "startup/clsParameters.h"
#include "startup/modStart.h"
#include "startup/modStartComponents.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartErrors.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"
#include "support/LeaveWays.h"
#include "support/SaveFaults.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextCursor>

#include <functional>

namespace {

const QString kRemarksPatient = QStringLiteral("2610452"); // stored: non-transplant, post-dialysis

class RemarksEntryTest : public testsupport::AppTest
{
protected:
    RemarksEntryTest() : AppTest(testsupport::StandInDatabase::Options{true, false})
    {
        modStart::CodeSearch = std::make_shared<clsCodeSearch>();
        modStart::CodeSearch->setConnection(&db.connection());
        patient.IdNum = kRemarksPatient;
    }

    ~RemarksEntryTest() override
    {
        ui::Forms::unloadAll();
        modStart::CodeSearch.reset();
        modStart::resetGlobalsForTests();
    }

    /// Asks the dialog for an exam; `work` drives it while it is open. The
    /// details entered, or none.
    std::optional<frmRemarks::Answer> open(const QString &dept, const QString &exam,
                                           std::function<void(frmRemarks &)> work)
    {
        script.onModal(QStringLiteral("frmRemarks"), [work](QDialog &form) {
            auto &dialog = static_cast<frmRemarks &>(form);
            dialog.activateWindow();
            QApplication::setActiveWindow(&dialog);
            work(dialog);
        });
        return frmRemarks::ask({.patient = patient, .deptId = dept, .examId = exam});
    }

    void setting(const char *key, bool on)
    {
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseSetup WHERE Field = ?"), {QLatin1String(key)});
        db.exec(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, value, status) VALUES (?, ?, '1')"),
                {QLatin1String(key), on ? QStringLiteral("1") : QStringLiteral("0")});
        modStart::Parameters().LoadParameters();
    }

    /// The categories chosen in the boxes ("" leaves a box as loaded), then
    /// Enter.
    static void choose(frmRemarks &dialog, const char *transplant, const char *dialysis)
    {
        if (*transplant)
            dialog.cboTransplant->setCurrentText(QLatin1String(transplant));
        if (*dialysis)
            dialog.cboDialysis->setCurrentText(QLatin1String(dialysis));
        dialog.cmdEnter->click();
    }

    /// The admission's stored transplant and dialysis categories, "T/D".
    QString storedCategories()
    {
        const db::Recordset row =
            db.rows(QStringLiteral("PATIENT_DATA..tbPatient2"), QStringLiteral("IDNum = ?"), {kRemarksPatient});
        return row.text(QStringLiteral("TransplantID")) + u'/' + row.text(QStringLiteral("DialysisID"));
    }

    PatientInWork patient;
    ui::DialogScript script;
};

TEST_F(RemarksEntryTest, AnAcceptedEnterStoresTheAdmissionsCategoriesAndReadsThemBack)
{
    struct Case
    {
        const char *name;
        const char *client;
        const char *dept;
        const char *exam;
        const char *transplantText; // what the box shows at loading
        const char *dialysisText;
        const char *transplantChosen; // "" leaves the box as loaded
        const char *dialysisChosen;
        const char *stored;
        const char *transplantAfter;
    } cases[] = {
        {"chosen at the laboratory's hospital", "ZORV", "LB", "L001", "Non_Transplant", "Post-Dialysis", "Transplant",
         "Pre-Dialysis", "1/1", "Transplant"},
        // "Non_Transplant" is no entry of the list: the category stays.
        {"hidden boxes keep what they received", "", "XR", "", "Non_Transplant", "None", "", "", "1/0", "Transplant"},
        {"back to none", "ZORV", "LB", "L001", "Transplant", "None", "Non-Transplant", "", "0/0", "Non_Transplant"},
    };
    modStart::RequestTransplant = QStringLiteral("0");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        modStart::ClientName = QLatin1String(c.client);
        modStart::LabFormTransplantText = QLatin1String(c.transplantText);
        modStart::LabFormDialysisText = QLatin1String(c.dialysisText);
        const auto details = open(QLatin1String(c.dept), QLatin1String(c.exam), [&](frmRemarks &dialog) {
            EXPECT_EQ(dialog.cboTransplant->isHidden(), QLatin1String(c.client) != QLatin1String("ZORV"));
            choose(dialog, c.transplantChosen, c.dialysisChosen);
        });
        ASSERT_TRUE(details.has_value());
        EXPECT_EQ(storedCategories(), QLatin1String(c.stored));
        EXPECT_EQ(modStart::RequestTransplant + u'/' + modStart::RequestDialysis, QLatin1String(c.stored));
        EXPECT_EQ(details->transplant + u'/' + details->dialysis, QLatin1String(c.stored));
        EXPECT_EQ(modStart::LabFormTransplantText, QLatin1String(c.transplantAfter));
    }
    EXPECT_TRUE(script.messages().isEmpty());

    // Left with Escape: nothing is stored.
    const auto left = open(QStringLiteral("LB"), QStringLiteral("L001"), [](frmRemarks &dialog) {
        dialog.cboTransplant->setCurrentText(QStringLiteral("Transplant"));
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    EXPECT_FALSE(left.has_value());
    EXPECT_EQ(storedCategories(), QStringLiteral("0/0"));
}

TEST_F(RemarksEntryTest, EveryEnterStoresTheCategoriesSoTheAdmissionAndTheRequestAgree)
{
    modStart::ClientName = QStringLiteral("ZORV");
    struct Case
    {
        const char *name;
        const char *readFirst;    // the admission whose banner the workspace read last; "" none
        const char *otherStation; // stored by another station after that read; "" none
        const char *transplantChosen; // "" leaves the box as loaded
        const char *dialysisChosen;
        const char *stored;
        const char *details; // RequestTransplant/RequestDialysis after Enter
        const char *transplantText; // what the next dialog's boxes show
        const char *dialysisText;
    } cases[] = {
        // Left as the dialog read them as it opened: another station's
        // store since the workspace read the patient is what the dialog
        // shows and stores back, so the admission carries what the request
        // carries.
        {"left as read", "2610452", "1/0", "", "", "1/0", "1/0", "Transplant", "None"},
        {"changed", "2610452", "", "Transplant", "Pre-Dialysis", "1/1", "1/1", "Transplant", "Pre-Dialysis"},
        // The read-back of the store above is what the next dialog shows.
        {"back to what the workspace read", "", "", "Transplant", "None", "1/0", "1/0", "Transplant", "None"},
        {"the workspace last read another admission", "2610439", "1/1", "Non-Transplant", "Post-Dialysis", "0/2",
         "0/2", "Non_Transplant", "Post-Dialysis"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (*c.readFirst)
            modStart::GetPatientBannerInfo(QLatin1String(c.readFirst));
        if (*c.otherStation) {
            const QStringList codes = QString::fromLatin1(c.otherStation).split(u'/');
            db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET TransplantID = ?, DialysisID = ? WHERE IDNum = ?"),
                    {codes[0], codes[1], kRemarksPatient});
        }
        const auto details = open(QStringLiteral("LB"), QStringLiteral("L001"),
                                  [&](frmRemarks &dialog) { choose(dialog, c.transplantChosen, c.dialysisChosen); });
        ASSERT_TRUE(details.has_value());
        EXPECT_EQ(storedCategories(), QLatin1String(c.stored));
        EXPECT_EQ(modStart::RequestTransplant + u'/' + modStart::RequestDialysis, QLatin1String(c.details));
        EXPECT_EQ(details->transplant + u'/' + details->dialysis, QLatin1String(c.details));
        open(QStringLiteral("LB"), QStringLiteral("L001"), [&](frmRemarks &dialog) {
            EXPECT_EQ(dialog.cboTransplant->currentText(), QLatin1String(c.transplantText));
            EXPECT_EQ(dialog.cboDialysis->currentText(), QLatin1String(c.dialysisText));
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });
    }
    EXPECT_TRUE(script.messages().isEmpty());
}

// Another station stores the admission's categories while her dialog is
// open: her Enter stores nothing over them, she is told, and the dialog
// stays as she filled it.
TEST_F(RemarksEntryTest, CategoriesChangedAtAnotherStationWhileTheDialogIsOpenAreNotStoredOver)
{
    modStart::ClientName = QStringLiteral("ZORV");
    QStringList shown;
    const auto details = open(QStringLiteral("LB"), QStringLiteral("L001"), [&](frmRemarks &dialog) {
        EXPECT_EQ(dialog.cboDialysis->currentText(), QStringLiteral("Post-Dialysis"));
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET TransplantID = '1', DialysisID = '1' WHERE IDNum = ?"),
                {kRemarksPatient});
        script.answer(ui::vbOK);
        choose(dialog, "Non-Transplant", "None");
        shown = script.messages();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.cboDialysis->currentText(), QStringLiteral("None"));
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    EXPECT_FALSE(details.has_value());
    EXPECT_EQ(storedCategories(), QStringLiteral("1/1"));
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("The patient's transplant and dialysis record was changed at another station")))
        << shown.first().toStdString();
}

TEST_F(RemarksEntryTest, AMomentBeforeTheServersIsRefusedBeforeAnythingIsStored)
{
    setting("ShowSchedExamReq", true);
    const QDateTime now(QDate(2026, 12, 13), QTime(9, 30, 15, 400));
    modStart::ServerDate = now;
    modStart::blnRequireRadioReason = true;
    modStart::RequestSchedule.clear();
    const QString refusal = QStringLiteral("Invalid date or time. Must not be earlier than the current date or time.");
    const auto details = open(QStringLiteral("XR"), QString(), [&](frmRemarks &dialog) {
        // Preset to the server's moment.
        EXPECT_FALSE(dialog.fmaTestDateandTime->isHidden());
        EXPECT_EQ(dialog.dtpDateSched->date(), now.date());
        EXPECT_EQ(dialog.dtpTimeSched->time().toString(), QStringLiteral("09:30:15"));

        dialog.optStat[1]->setChecked(true);
        dialog.txtReason->setPlainText(QStringLiteral("COUGH"));
        dialog.dtpTimeSched->setTime(QTime(9, 30, 14));
        script.answer(ui::vbOK);
        dialog.cmdEnter->click();
        ASSERT_EQ(script.messages(), QStringList{refusal});
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(modStart::RequestSchedule.isEmpty()) << "nothing stored";
        EXPECT_EQ(storedCategories(), QStringLiteral("0/2"));

        // The second Enter still asks the department's reason.
        dialog.txtReason->clear();
        dialog.dtpTimeSched->setTime(QTime(9, 30, 15));
        script.answer(ui::vbOK);
        dialog.cmdEnter->click();
        EXPECT_EQ(script.messages().last(), QStringLiteral("Please enter reason of procedure."));
        EXPECT_TRUE(dialog.isVisible());

        // The server's own second is accepted.
        dialog.txtReason->setPlainText(QStringLiteral("COUGH"));
        dialog.cmdEnter->click();
    });
    ASSERT_TRUE(details.has_value());
    EXPECT_EQ(details->stat, QStringLiteral("Y"));
    EXPECT_EQ(details->reason, QStringLiteral("COUGH"));
    EXPECT_EQ(details->schedule, QStringLiteral("12/13/2026 09:30:15 AM"));
    EXPECT_EQ(modStart::RequestSchedule, details->schedule) << "kept for the send";
    for (const ui::ShownDialog &box : script.shown()) {
        if (box.text == refusal) {
            EXPECT_EQ(box.title, QString()) << "the program's title";
        }
    }

    // The next exam of the batch starts from the moment chosen.
    modStart::ServerDate = now.addSecs(-3600);
    open(QStringLiteral("XR"), QString(), [](frmRemarks &dialog) {
        EXPECT_EQ(dialog.dtpTimeSched->time().toString(), QStringLiteral("09:30:15"));
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
}

TEST_F(RemarksEntryTest, TheHeartStationsReaderIsADoctorOfTheList)
{
    modStart::ClientName = QStringLiteral("ZUB");
    modStart::RequestDeptCode = QStringLiteral("HS");
    const auto details = open(QStringLiteral("HS"), QString(), [&](frmRemarks &dialog) {
        QLineEdit &code = *dialog.txtRequestingDoctor[2];
        QLineEdit &name = *dialog.txtRequestingDoctor[3];
        ASSERT_FALSE(code.isHidden());
        EXPECT_FALSE(name.isEnabled());
        EXPECT_FALSE(dialog.txtOnCall->isHidden());

        // A code nobody has: the doctor search finds nothing, the focus
        // stays in the box and Enter does nothing.
        code.setFocus();
        QTest::keyClicks(&code, QStringLiteral("zz9"));
        EXPECT_EQ(code.text(), QStringLiteral("ZZ9"));
        script.onModal(QStringLiteral("frmCodeSearch"), ui::DialogScript::ModalHandler{});
        script.answer(ui::vbOK);
        dialog.cmdEnter->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Doctor code does not exist.")});
        dialog.cmdEnter->click();
        EXPECT_TRUE(dialog.isVisible());
        QApplication::processEvents();
        EXPECT_EQ(dialog.focusWidget(), &code);

        // A doctor of the list, by Enter in the box.
        code.clear();
        QTest::keyClicks(&code, QStringLiteral("d0103"));
        QTest::keyClick(&code, Qt::Key_Return);
        EXPECT_EQ(name.text(), QStringLiteral("CASTELLANO, RUTH"));
        QTest::keyClicks(dialog.txtOnCall, QString(120, u'x'));
        EXPECT_EQ(dialog.txtOnCall->toPlainText(), QString(100, u'x')) << "on-call keeps lower case, 100 at most";
        ASSERT_TRUE(dialog.isVisible()) << "Enter in the code box looks up, it does not accept";
        dialog.cmdEnter->click();
    });
    ASSERT_TRUE(details.has_value());
    EXPECT_EQ(details->requestingDoctor, QStringLiteral("D0103"));
    EXPECT_EQ(details->onCallDoctor, QString(100, u'x'));

    // Elsewhere the section stays out of sight.
    modStart::RequestDeptCode = QStringLiteral("XR");
    open(QStringLiteral("XR"), QString(), [](frmRemarks &dialog) {
        EXPECT_TRUE(dialog.txtRequestingDoctor[2]->isHidden());
        EXPECT_TRUE(dialog.txtOnCall->isHidden());
        dialog.cmdEnter->click();
    });
}

TEST_F(RemarksEntryTest, BoxesExpandTheKeyboardIsFilteredAndTheStatRuleHolds)
{
    // The laboratory's STAT rule makes L001 a STAT exam; the dialog keeps it.
    db.exec(QStringLiteral("UPDATE BUILD_FILE..tbCoLabExam SET Stat = 'Y' WHERE LabExamID = 'L001'"));
    const auto details = open(QStringLiteral("LB"), QStringLiteral("L001"), [](frmRemarks &dialog) {
        EXPECT_TRUE(dialog.optStat[1]->isChecked());
        EXPECT_EQ(dialog.txtRemarks->toPlainText(), QStringLiteral("STAT"));

        // Capitals in the remarks and the reason, no apostrophe anywhere.
        dialog.txtRemarks->clear();
        QTest::keyClicks(dialog.txtRemarks, QStringLiteral("pt's arm"));
        EXPECT_EQ(dialog.txtRemarks->toPlainText(), QStringLiteral("PTS ARM"));
        QTest::keyClicks(dialog.txtReason, QStringLiteral("o'k"));
        EXPECT_EQ(dialog.txtReason->toPlainText(), QStringLiteral("OK"));

        // A double-click gives one box the room of the other, and back.
        const int folded = dialog.txtRemarks->height();
        QTest::mouseDClick(dialog.txtRemarks->viewport(), Qt::LeftButton);
        EXPECT_TRUE(dialog.RemarksExpanded());
        EXPECT_TRUE(dialog.txtReason->isHidden());
        EXPECT_TRUE(dialog.lblRemarks[1]->isHidden());
        EXPECT_GT(dialog.txtRemarks->maximumHeight(), folded * 3);
        QTest::mouseDClick(dialog.txtRemarks->viewport(), Qt::LeftButton);
        EXPECT_FALSE(dialog.txtReason->isHidden());
        EXPECT_EQ(dialog.txtRemarks->maximumHeight(), folded);
        QTest::mouseDClick(dialog.txtReason->viewport(), Qt::LeftButton);
        EXPECT_TRUE(dialog.ReasonExpanded());
        EXPECT_TRUE(dialog.txtRemarks->isHidden());
        EXPECT_TRUE(dialog.lblRemarks[0]->isHidden());
        dialog.cmdEnter->click();
    });
    ASSERT_TRUE(details.has_value());
    EXPECT_EQ(details->stat, QStringLiteral("Y"));
    EXPECT_EQ(details->remarks, QStringLiteral("PTS ARM"));
}

} // namespace

namespace {

// Escape drops the exam with what was typed for it: over a typed reason it
// asks, Enter and No keep the dialog and the reason (which Enter then hands
// back with the exam), Yes drops the exam; untouched, Escape leaves unasked.
TEST_F(RemarksEntryTest, EscapeOverATypedReasonAsksBeforeTheExamIsDropped)
{
    const QString question = QStringLiteral("The remarks and reason typed for this exam will be lost and the exam "
                                            "will not be requested. Do you wish to exit?");
    const auto typeReason = [](frmRemarks &dialog) {
        dialog.txtReason->setFocus();
        QTest::keyClicks(dialog.txtReason, QStringLiteral("fall"));
    };
    bool keptAfterEnter = false, keptAfterNo = false;
    const auto kept = open(QStringLiteral("XR"), QString(), [&](frmRemarks &dialog) {
        typeReason(dialog);
        script.pressOnBox(Qt::Key_Return);
        QTest::keyClick(dialog.txtReason, Qt::Key_Escape);
        keptAfterEnter = dialog.isVisible() && dialog.txtReason->toPlainText() == QLatin1String("FALL");
        script.answer(ui::vbNo);
        QTest::keyClick(dialog.txtReason, Qt::Key_Escape);
        keptAfterNo = dialog.isVisible() && dialog.txtReason->toPlainText() == QLatin1String("FALL");
        dialog.cmdEnter->click();
    });
    EXPECT_TRUE(keptAfterEnter);
    EXPECT_TRUE(keptAfterNo);
    ASSERT_TRUE(kept.has_value()) << "Enter takes the exam without a question";
    EXPECT_EQ(kept->reason, QStringLiteral("FALL"));
    EXPECT_EQ(testsupport::keepingQuestionsAsked(script, question), 2);

    script.clearShown();
    const auto dropped = open(QStringLiteral("XR"), QString(), [&](frmRemarks &dialog) {
        typeReason(dialog);
        script.answer(ui::vbYes);
        QTest::keyClick(dialog.txtReason, Qt::Key_Escape);
    });
    EXPECT_FALSE(dropped.has_value()) << "Yes drops the exam";
    EXPECT_EQ(testsupport::keepingQuestionsAsked(script, question), 1);

    script.clearShown();
    const auto untouched = open(QStringLiteral("XR"), QString(),
                                [](frmRemarks &dialog) { QTest::keyClick(dialog.txtReason, Qt::Key_Escape); });
    EXPECT_FALSE(untouched.has_value());
    EXPECT_TRUE(script.messages().isEmpty());
}

// The admission's categories stored at Enter while the database fails under
// the store: the fault sweep of support/SaveFaults.h through the dialog as an
// exam opens it. Stored and the exam taken, or nothing stored, the nurse told
// so by the program's error boundary (never in the dialog's own words) and
// the dialog still open as she filled it. Each opening starts from the
// admission's categories as the workspace read them.
TEST_F(RemarksEntryTest, EachFaultAtEachStatementOfTheCategoriesIsToldAsItEndedAndStoredOnce)
{
    modStart::InstallErrorReporter();
    modStart::ClientName = QStringLiteral("ZORV");
    frmRemarks *shown = nullptr;
    testsupport::SaveSweepKind kind;
    kind.name = QStringLiteral("Admission categories at a remarks Enter");
    kind.inWindow = [&](const std::function<void()> &step) {
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET TransplantID = '0', DialysisID = '2' WHERE IDNum = ?"),
                {kRemarksPatient});
        modStart::GetPatientBannerInfo(kRemarksPatient);
        open(QStringLiteral("LB"), QStringLiteral("L001"), [&](frmRemarks &dialog) {
            shown = &dialog;
            step();
            if (dialog.isVisible())
                testsupport::closeUnasked(dialog);
        });
        shown = nullptr;
    };
    kind.fill = [&] { shown->cboTransplant->setCurrentText(QStringLiteral("Transplant")); };
    kind.clickSave = [&] { shown->cmdEnter->click(); };
    kind.written = [&] {
        return db.count(QStringLiteral("PATIENT_DATA..tbPatient2"), QStringLiteral("IDNum = ? AND TransplantID = '1'"),
                        {kRemarksPatient});
    };
    kind.typingKept = [&] {
        return shown && shown->isVisible() && shown->cboTransplant->currentText() == QLatin1String("Transplant");
    };
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
}

} // namespace

namespace {

// A choice of the dialog that writes the remarks (Stat, Routine, "In AM Pick
// UP" and its untick, "Today") over remarks the nurse typed asks first: Enter
// or No keeps her remarks (the choice stands), Yes puts the choice's words in.
// The choice's own words go without a question.
TEST_F(RemarksEntryTest, AChoiceAsksBeforeItReplacesOrClearsTypedRemarks)
{
    const QString toStat =
        QStringLiteral("The remarks typed will be replaced by \"STAT\". Do you want to replace them?");
    const QString toPickUp =
        QStringLiteral("The remarks typed will be replaced by \"In AM PICK UP\". Do you want to replace them?");
    const QString cleared = QStringLiteral("The remarks typed will be cleared. Do you want to clear them?");
    QString afterEnter, afterNo, afterPickUpNo, afterUntickNo, afterYes, afterRoutine;
    bool statStood = false;
    const auto details = open(QStringLiteral("XR"), QString(), [&](frmRemarks &dialog) {
        dialog.txtRemarks->setFocus();
        QTest::keyClicks(dialog.txtRemarks, QStringLiteral("portable only"));
        script.pressOnBox(Qt::Key_Return);
        QTest::mouseClick(dialog.optStat[1], Qt::LeftButton);
        afterEnter = dialog.txtRemarks->toPlainText();
        statStood = dialog.optStat[1]->isChecked();
        script.answer(ui::vbNo);
        QTest::mouseClick(dialog.optStat[0], Qt::LeftButton);
        afterNo = dialog.txtRemarks->toPlainText();
        // The tick and its untick, each kept by No (one question each).
        script.answer(ui::vbNo);
        dialog.chkAMPickUp->click();
        afterPickUpNo = dialog.txtRemarks->toPlainText();
        script.answer(ui::vbNo);
        dialog.chkAMPickUp->click();
        afterUntickNo = dialog.txtRemarks->toPlainText();
        // Yes lets the choice's words in; they go again without a word.
        script.answer(ui::vbYes);
        QTest::mouseClick(dialog.optStat[1], Qt::LeftButton);
        afterYes = dialog.txtRemarks->toPlainText();
        QTest::mouseClick(dialog.optStat[0], Qt::LeftButton);
        afterRoutine = dialog.txtRemarks->toPlainText();
        dialog.txtRemarks->setFocus();
        QTest::keyClicks(dialog.txtRemarks, QStringLiteral("fasting sample please"));
        dialog.cmdEnter->click();
    });
    EXPECT_EQ(afterEnter, QStringLiteral("PORTABLE ONLY"));
    EXPECT_TRUE(statStood);
    EXPECT_EQ(afterNo, QStringLiteral("PORTABLE ONLY"));
    EXPECT_EQ(afterPickUpNo, QStringLiteral("PORTABLE ONLY"));
    EXPECT_EQ(afterUntickNo, QStringLiteral("PORTABLE ONLY"));
    EXPECT_EQ(afterYes, QStringLiteral("STAT"));
    EXPECT_EQ(afterRoutine, QString());
    EXPECT_EQ(testsupport::keepingQuestionsAsked(script, toStat), 2);
    EXPECT_EQ(testsupport::keepingQuestionsAsked(script, toPickUp), 1);
    EXPECT_EQ(testsupport::keepingQuestionsAsked(script, cleared), 2);
    EXPECT_EQ(script.messages().size(), 5) << script.messages().join(u'|').toStdString();
    ASSERT_TRUE(details.has_value());
    EXPECT_EQ(details->remarks, QStringLiteral("FASTING SAMPLE PLEASE"));
    EXPECT_EQ(details->stat, QStringLiteral("N"));
}

} // namespace

namespace {

// "Today" over the remarks: the tick asks before it replaces remarks she
// typed (No keeps them); the untick takes back only the word its tick put
// at the head of the remarks, never a word she typed, and asks nothing.
// Enter stores the remarks as they then read.
TEST_F(RemarksEntryTest, TodaysUntickTakesBackOnlyTheWordItsTickPutThere)
{
    setting("NurseShowTodayOnRemarks", true);
    const QString toToday =
        QStringLiteral("The remarks typed will be replaced by \"TODAY\". Do you want to replace them?");
    struct Case
    {
        const char *name;
        /// Typed before the tick, and the answer to the tick's question.
        const char *before;
        int answer;
        /// Typed after the tick: appended, or over the whole remarks.
        const char *after;
        bool over;
        const char *ticked;
        const char *unticked;
    };
    const Case cases[] = {
        {"nothing typed", "", 0, "", false, "TODAY", ""},
        {"words typed after the tick", "", 0, " FASTING SAMPLE", false, "TODAY FASTING SAMPLE", "FASTING SAMPLE"},
        {"her own TODAY after the tick's", "", 0, " OR TOMORROW, NOT LATER THAN TODAY", false,
         "TODAY OR TOMORROW, NOT LATER THAN TODAY", "OR TOMORROW, NOT LATER THAN TODAY"},
        {"remarks kept when the tick asked", "TODAY IS FINE", ui::vbNo, "", false, "TODAY IS FINE", "TODAY IS FINE"},
        {"remarks replaced when the tick asked", "PORTABLE ONLY", ui::vbYes, "", false, "TODAY", ""},
        {"the tick's word typed over", "", 0, "TODAYS SAMPLE", true, "TODAYS SAMPLE", "TODAYS SAMPLE"},
        {"her own TODAY typed before the tick", "TODAY", 0, "", false, "TODAY", "TODAY"},
        {"the tick's word typed over by her own TODAY", "", 0, "TODAY STAT PLEASE", true, "TODAY STAT PLEASE",
         "TODAY STAT PLEASE"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        script.clearShown();
        QString ticked, unticked;
        const auto details = open(QStringLiteral("XR"), QString(), [&](frmRemarks &dialog) {
            ASSERT_TRUE(dialog.Check1->isVisible());
            dialog.txtRemarks->setFocus();
            QTest::keyClicks(dialog.txtRemarks, QLatin1String(c.before));
            if (c.answer)
                script.answer(c.answer);
            QTest::mouseClick(dialog.Check1, Qt::LeftButton);
            ASSERT_TRUE(dialog.Check1->isChecked());
            dialog.txtRemarks->setFocus();
            if (c.over)
                dialog.txtRemarks->selectAll();
            else
                dialog.txtRemarks->moveCursor(QTextCursor::End);
            QTest::keyClicks(dialog.txtRemarks, QLatin1String(c.after));
            ticked = dialog.txtRemarks->toPlainText();
            QTest::mouseClick(dialog.Check1, Qt::LeftButton);
            ASSERT_FALSE(dialog.Check1->isChecked());
            unticked = dialog.txtRemarks->toPlainText();
            dialog.cmdEnter->click();
        });
        EXPECT_EQ(ticked, QLatin1String(c.ticked));
        EXPECT_EQ(unticked, QLatin1String(c.unticked));
        EXPECT_EQ(testsupport::keepingQuestionsAsked(script, toToday), c.answer ? 1 : 0);
        EXPECT_EQ(script.messages().size(), c.answer ? 1 : 0) << script.messages().join(u'|').toStdString();
        ASSERT_TRUE(details.has_value());
        EXPECT_EQ(details->remarks, QLatin1String(c.unticked));
    }
}

} // namespace
