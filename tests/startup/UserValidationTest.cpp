// Re-validation of the acting nurse (posting and cancelling with a reason),
// the credit-memo remark picker, and the supervisor's consent.

#include "startup/ValidationFixture.h"

#include "platform/db/StandIn.h"
#include "platform/ui/FlexGrid.h"
#include "startup/frmSupervisorAccessCode.h"
#include "startup/modUserChecks.h"
#include "startup/modValidation.h"
#include "support/Signature.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>

namespace {

// Drives the nurse's re-validation dialog, the remark picker and the supervisor's dialog with
// scripted input, and compares what comes back with the message boxes shown. Each test first
// queues its handlers and box answers on a DialogScript and only then opens the dialog, because
// the call that opens it is modal and the handler runs inside that call. The showing's result
// lands in the fixture's `answer`, which signedCode, signedName and signedReason read. The last
// two tests go through modUserChecks::sign, which adds the retry question and the check of a
// right. Settings in modStart are shared state, so a test that depends on one sets it first.
const QString unauthorizedAt3MW = QStringLiteral("Unauthorized user for this department(3MW-MEDICAL WARD - 3RD FLOOR)");

using UserValidationTest = ValidationTest;

// The fixture logs in 10231, but 10019 signs here: the signer is whoever types her codes into the
// dialog, not the nurse of the session. The blanks around the typed code must be gone from the
// result, so " 10019 " comes back as "10019".
TEST_F(UserValidationTest, PostingSignsTheNurseAtTheKeyboardAndAsksNoReason)
{
    ui::DialogScript script;
    // The handler passed last runs before the codes are typed and OK is clicked, so it sees the
    // dialog as it opens.
    scriptSignIn(script, QStringLiteral(" 10019 "), QStringLiteral("260418"), [](frmTransaction_UserValidation &form) {
        // A posting asks no reason.
        EXPECT_FALSE(form.fraRemarks->isVisible());
        EXPECT_FALSE(form.fraRemarks->isEnabled());
        EXPECT_EQ(form.txtAccessCode->echoMode(), QLineEdit::Password);
    });
    showValidation();

    EXPECT_EQ(signedCode(), QStringLiteral("10019"));
    EXPECT_EQ(signedName(), QStringLiteral("BENNETT, CLAIRE ANN"));
    EXPECT_EQ(signedReason(), QString());
    EXPECT_TRUE(script.messages().isEmpty());
}

// Runs one sign-in per row and expects either the signer's code and name with no box, or no signer
// and exactly one refusal. Access depends on the pair of nurse and station: 10457 is refused at
// 3MW, while 10562 and 10005 are accepted at 4SW. The row with the quote is filled by setText,
// which sends no key events, so it does not depend on what the field does with typed keys.
TEST_F(UserValidationTest, WhoMayActForTheStation)
{
    struct Case
    {
        const char *code;
        const char *accessCode;
        const char *station;
        bool accepted;
    } cases[] = {
        {"10231", "482913", "3MW", true},  // the ward's own nurse
        {"10231", "482914", "3MW", false}, // wrong access code
        {"10231", "", "3MW", false},       // no access code at all
        {"10457", "735140", "3MW", false}, // a nurse of the 4th floor
        {"10562", "918273", "4SW", true},  // granted the 4th floor besides her own
        {"10005", "604592", "4SW", true},  // a nurse of every station
        {"30120", "112358", "3MW", false}, // no nursing login
        {"10231' --", "482913", "3MW", false}, // a pasted quote is part of the code, never of the statement
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.code) + " at " + c.station);
        // Only the station's ID changes from row to row; StationName keeps the fixture's 3rd-floor
        // name. The expected refusal text names 3MW, so a new refused row must stay at 3MW or
        // bring its own message.
        modStart::StationID = QString::fromLatin1(c.station);
        ui::DialogScript script;
        scriptSignIn(script, QString::fromLatin1(c.code), QString::fromLatin1(c.accessCode));
        // The box's answer is queued for refused rows only; an accepted row expects the list of
        // messages to stay empty.
        if (!c.accepted)
            script.answer(ui::vbOK);
        showValidation();
        EXPECT_EQ(signedCode(), c.accepted ? QString::fromLatin1(c.code) : QString());
        EXPECT_EQ(signedName().isEmpty(), !c.accepted);
        // The fixture's station name ends in a blank, yet the expected text has none before the
        // closing bracket, so this also holds the message to the trimmed name.
        EXPECT_EQ(script.messages(), c.accepted ? QStringList() : QStringList{unauthorizedAt3MW});
    }
}

TEST_F(UserValidationTest, RefusalNamesTheStationAndEndsTheShowing)
{
    ui::DialogScript script;
    // Starts as true so that the check after the showing fails if the handler never ran, as well
    // as when the dialog stayed open after the refusal.
    bool stillOpen = true;
    script.onModal(QStringLiteral("frmTransaction_UserValidation"), [&](QDialog &form) {
        auto &validation = static_cast<frmTransaction_UserValidation &>(form);
        validation.txtUserID->setText(QStringLiteral("10231"));
        validation.txtAccessCode->setText(QStringLiteral("000000"));
        // Enter in the access code signs, as OK does.
        QTest::keyClick(validation.txtAccessCode, Qt::Key_Return);
        stillOpen = validation.isVisible();
    });
    script.answer(ui::vbOK);
    showValidation();

    ASSERT_EQ(script.messages(), QStringList{unauthorizedAt3MW});
    // The script records forms and boxes in one list: entry 0 is the validation dialog itself and
    // entry 1 the refusal box. messages() holds the boxes' texts alone, which is why its first
    // entry is the same box.
    EXPECT_EQ(script.shown()[1].icon, ui::vbInformation);
    EXPECT_EQ(script.shown()[1].title, QStringLiteral("Notification"));
    EXPECT_FALSE(stillOpen); // one attempt per showing
    EXPECT_EQ(answer, std::nullopt);
}

TEST_F(UserValidationTest, ApostropheIsNeverTypedAndEnterMovesToTheAccessCode)
{
    ui::DialogScript script;
    script.onModal(QStringLiteral("frmTransaction_UserValidation"), [](QDialog &form) {
        auto &validation = static_cast<frmTransaction_UserValidation &>(form);
        // Qt reports hasFocus() only inside the active window, so the window must be activated,
        // and the activation waited for, before the focus checks mean anything. A failing ASSERT
        // in here leaves the handler only, not the test.
        validation.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&validation));
        validation.txtUserID->setFocus();
        // Sends one key event per character, as a keyboard does; setText would bypass any handling
        // of single keys. The apostrophe is dropped and the other keys stay, so 10'231 arrives as
        // 10231.
        QTest::keyClicks(validation.txtUserID, QStringLiteral("10'231"));
        EXPECT_EQ(validation.txtUserID->text(), QStringLiteral("10231"));
        QTest::keyClick(validation.txtUserID, Qt::Key_Return);
        EXPECT_TRUE(validation.txtAccessCode->hasFocus());
        QTest::keyClicks(validation.txtRemarks, QStringLiteral("patient's"));
        EXPECT_EQ(validation.txtRemarks->toPlainText(), QStringLiteral("patients"));
        QTest::keyClick(validation.txtAccessCode, Qt::Key_Escape);
    });
    // Opened as a cancellation because the handler also types into the reason box, whose frame is
    // hidden for a posting. The handler's closing Escape abandons the showing, so there is no
    // answer although a code had been typed.
    showValidation(1);
    EXPECT_EQ(answer, std::nullopt);
}

// The rule counts letters and not the length of the text: "ab-12 cd-34 ef" has 2 + 2 + 2 = 6
// letters and passes, while "ab 1 c-d 2 e 345678" has only a, b, c, d and e and fails despite its
// 19 characters. The Thai row has seven code points but four letters, so a count of characters
// would wrongly let it through.
TEST_F(UserValidationTest, ReasonNeedsSixLettersOfAnyScript)
{
    struct Case
    {
        QString reason;
        bool longEnough;
    } cases[] = {
        {QStringLiteral("ab-12 cd-34 ef"), true},  // six letters among digits, blanks and hyphens
        {QStringLiteral("abcdef"), true},
        {QStringLiteral("ab 1 c-d 2 e 345678"), false}, // five letters, however much else
        {QStringLiteral("1234567890"), false},
        {QStringLiteral("\u00e9\u00e8\u00f1\u00fc\u00e7a"), true}, // accented letters count
        {QStringLiteral("\u043d\u0435\u0442 \u0432\u0440\u0430\u0447\u0430"), true}, // Cyrillic: "net vracha"
        {QStringLiteral("\u75c5\u4eba\u62d2\u7edd\u670d\u836f"), true},             // six Chinese characters
        {QStringLiteral("\u0e1c\u0e39\u0e49\u0e1b\u0e48\u0e27\u0e22"), false},     // Thai: four letters, three marks
        {QStringLiteral("\U00020000\U00020001\U00020002abc"), true}, // letters beyond the basic plane count once each
        {QStringLiteral("\U0001F600\U0001F600\U0001F600abcde"), false}, // emoji are no letters
        {QStringLiteral("      "), false},
        {QString(), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(modStart::IsReasonLongEnough(c.reason), c.longEnough) << c.reason.toStdString();
    // The hyphen, digit, blank and exclamation mark are dropped; the remaining letters keep their
    // order and case, and the accented one is not reduced to a plain letter.
    EXPECT_EQ(modStart::LettersOnly(QStringLiteral("Ab-1 \u00c9z!")), QStringLiteral("Ab\u00c9z"));
}

// Clicks OK twice within one showing. "x-ray 2" has four letters (x, r, a, y), so the first click
// brings the box and leaves the dialog open with its codes; the second reason has sixteen letters
// and closes it. Unlike a refused access code, a short reason does not end the showing.
TEST_F(UserValidationTest, CancellationWithTheReasonRequiredWaitsForALongEnoughReason)
{
    modStart::IsAllowEntryOfReasonForCancellation = true;
    ui::DialogScript script;
    script.onModal(QStringLiteral("frmTransaction_UserValidation"), [&](QDialog &form) {
        auto &validation = static_cast<frmTransaction_UserValidation &>(form);
        EXPECT_TRUE(validation.fraRemarks->isVisible());
        validation.txtUserID->setText(QStringLiteral("10231"));
        validation.txtAccessCode->setText(QStringLiteral("482913"));
        validation.txtRemarks->setPlainText(QStringLiteral("x-ray 2"));
        validation.cmdOK->click();
        // Signed, but the reason is short: the dialog waits.
        EXPECT_TRUE(validation.isVisible());
        validation.txtRemarks->setPlainText(QStringLiteral(" Wrong exam,\nre-order #2 "));
        validation.cmdOK->click();
        EXPECT_FALSE(validation.isVisible());
    });
    // One answer is enough, since only the first click on OK may show a box. It is queued before
    // the showing because that box opens while the handler is still inside click().
    script.answer(ui::vbOK);
    showValidation(1);

    ASSERT_EQ(script.messages(), QStringList{QStringLiteral("Please enter more than 5 letters.")});
    EXPECT_EQ(script.shown()[1].icon, ui::vbCritical);
    EXPECT_EQ(script.shown()[1].title, QStringLiteral("Notification"));
    EXPECT_EQ(signedCode(), QStringLiteral("10231"));
    // The line break is stored as two blanks; digits and punctuation stay.
    EXPECT_EQ(signedReason(), QStringLiteral("Wrong exam,  re-order #2"));
}

// Both reasons have well over six letters, so no box answer is queued and the messages must stay
// empty. They contain no line break and no outer blanks, the two things changed in a stored reason
// by the test before this one, so they must come back exactly as typed.
TEST_F(UserValidationTest, AReasonInAnotherScriptIsTakenAsTyped)
{
    modStart::IsAllowEntryOfReasonForCancellation = true;
    // "Patient refused" in Russian and Greek: letters, though none is A-Z.
    for (const QString &reason : {QStringLiteral("\u041f\u0430\u0446\u0438\u0435\u043d\u0442 "
                                                 "\u043e\u0442\u043a\u0430\u0437\u0430\u043b\u0441\u044f"),
                                  QStringLiteral("\u03bf \u03b1\u03c3\u03b8\u03b5\u03bd\u03ae\u03c2 "
                                                 "\u03b1\u03c1\u03bd\u03ae\u03b8\u03b7\u03ba\u03b5")}) {
        ui::DialogScript script;
        script.onModal(QStringLiteral("frmTransaction_UserValidation"), [&](QDialog &form) {
            auto &validation = static_cast<frmTransaction_UserValidation &>(form);
            validation.txtUserID->setText(QStringLiteral("10231"));
            validation.txtAccessCode->setText(QStringLiteral("482913"));
            validation.txtRemarks->setPlainText(reason);
            validation.cmdOK->click();
            EXPECT_FALSE(validation.isVisible());
        });
        showValidation(1);
        EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'|').toStdString();
        EXPECT_EQ(signedCode(), QStringLiteral("10231"));
        EXPECT_EQ(signedReason(), reason);
    }
}

// The codes are valid and the reason is empty, so OK gets as far as the box about the reason.
// Leaving after that must give no signer: correct codes alone do not sign a cancellation while the
// setting requires a reason. Both ways out are tried, each with its own script.
TEST_F(UserValidationTest, LeavingAfterAShortReasonIsAbandoning)
{
    modStart::IsAllowEntryOfReasonForCancellation = true;
    for (const bool byEscape : {true, false}) {
        ui::DialogScript script;
        script.onModal(QStringLiteral("frmTransaction_UserValidation"), [byEscape](QDialog &form) {
            auto &validation = static_cast<frmTransaction_UserValidation &>(form);
            validation.txtUserID->setText(QStringLiteral("10231"));
            validation.txtAccessCode->setText(QStringLiteral("482913"));
            validation.cmdOK->click();
            // The key goes to the reason box and not to the dialog, so this also shows that Escape
            // pressed inside the text box still closes the window.
            if (byEscape)
                QTest::keyClick(validation.txtRemarks, Qt::Key_Escape);
            else
                validation.close();
            EXPECT_FALSE(validation.isVisible());
        });
        script.answer(ui::vbOK);
        showValidation(1);
        EXPECT_EQ(answer, std::nullopt) << (byEscape ? "Escape" : "window closed");
        EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Please enter more than 5 letters.")});
    }
}

// With the setting off, an empty reason is accepted without a box. The signer comes back with an
// empty reason, which differs from an abandoned showing, where `answer` has no value at all; the
// check of the code tells the two apart.
TEST_F(UserValidationTest, CancellationWithoutTheReasonSettingTakesAnyReason)
{
    modStart::IsAllowEntryOfReasonForCancellation = false;
    ui::DialogScript script;
    scriptSignIn(script, QStringLiteral("10231"), QStringLiteral("482913"));
    showValidation(1);
    EXPECT_EQ(signedCode(), QStringLiteral("10231"));
    EXPECT_EQ(signedReason(), QString());
}

// Opens the picker four times from one validation dialog. Each click on Command1 uses up the next
// queued frmCMRemarks handler, so the order of the handlers below must match the order of the
// clicks: Enter on row 2, the same again, a double-click on row 5, and a close without a choice.
TEST_F(UserValidationTest, RemarkPickerAppendsEachRemarkOnce)
{
    ui::DialogScript script;
    QStringList remarksShown;
    script.onModal(QStringLiteral("frmTransaction_UserValidation"), [&](QDialog &form) {
        auto &validation = static_cast<frmTransaction_UserValidation &>(form);
        EXPECT_EQ(validation.Command1->toolTip(), QStringLiteral("Search CM Remarks"));
        validation.txtRemarks->setPlainText(QStringLiteral("Patient asked"));
        validation.Command1->click(); // DOUBLE ENTRY by Enter
        // A pick is added after a comma and a blank when there is already text. The second pick of
        // the same remark changes nothing, because the reason contains it already.
        EXPECT_EQ(validation.txtRemarks->toPlainText(), QStringLiteral("Patient asked, DOUBLE ENTRY"));
        validation.Command1->click(); // the same again
        EXPECT_EQ(validation.txtRemarks->toPlainText(), QStringLiteral("Patient asked, DOUBLE ENTRY"));
        // A reason of blanks counts as empty: the pick gets no comma before it, but the two blanks
        // already in the box are kept.
        validation.txtRemarks->setPlainText(QStringLiteral("  "));
        validation.Command1->click(); // ITEM NOT USED into a blank reason
        EXPECT_EQ(validation.txtRemarks->toPlainText(), QStringLiteral("  ITEM NOT USED"));
        validation.txtRemarks->setPlainText(QStringLiteral("Refused"));
        validation.Command1->click(); // closed without a choice: the last pick is not offered again
        EXPECT_EQ(validation.txtRemarks->toPlainText(), QStringLiteral("Refused"));
        QTest::keyClick(validation.txtUserID, Qt::Key_Escape);
    });
    auto pickByEnter = [&](int row) {
        // `row` is captured by value because the returned handler runs long after pickByEnter has
        // returned; a reference to that parameter would dangle. The other captures refer to locals
        // of the test, which are still alive during the showing.
        return [&, row](QDialog &form) {
            auto &picker = static_cast<frmCMRemarks &>(form);
            // The list is rebuilt at each pick by Enter, so the comparison at the end sees one
            // reading of the grid and not two joined together.
            remarksShown.clear();
            // Row 0 holds the captions, so the remarks run from row 1 to Rows() - 1. This makes
            // row 2 DOUBLE ENTRY and row 5 ITEM NOT USED.
            for (int r = 1; r < picker.mshFlexCMRemarks->Rows(); ++r)
                remarksShown << picker.mshFlexCMRemarks->TextMatrix(r, 2);
            picker.mshFlexCMRemarks->setRow(row);
            QTest::keyClick(picker.mshFlexCMRemarks->view(), Qt::Key_Return);
        };
    };
    script.onModal(QStringLiteral("frmCMRemarks"), pickByEnter(2));
    script.onModal(QStringLiteral("frmCMRemarks"), pickByEnter(2));
    script.onModal(QStringLiteral("frmCMRemarks"), [](QDialog &form) {
        auto &picker = static_cast<frmCMRemarks &>(form);
        picker.mshFlexCMRemarks->setRow(5);
        const QPoint point = picker.mshFlexCMRemarks->cellPoint(5, 2);
        QTest::mouseDClick(picker.mshFlexCMRemarks->inputWidget(5), Qt::LeftButton, Qt::NoModifier, point);
    });
    script.onModal(QStringLiteral("frmCMRemarks"), [](QDialog &form) {
        auto &picker = static_cast<frmCMRemarks &>(form);
        EXPECT_EQ(picker.lblHeading->text(), QStringLiteral("List of CM Remarks"));
        // Clicking imgLegend closes the picker with nothing chosen, which is the fourth opening's
        // case: the caller must leave "Refused" as it stands.
        QTest::mouseClick(picker.imgLegend, Qt::LeftButton);
        EXPECT_FALSE(picker.isVisible());
    });
    showValidation(1);

    // The nursing stations' active remarks, in their order.
    EXPECT_EQ(remarksShown, (QStringList{QStringLiteral("WRONG ENTRY"), QStringLiteral("DOUBLE ENTRY"),
                                         QStringLiteral("PATIENT REFUSED"),
                                         QStringLiteral("CANCELLED BY THE ATTENDING PHYSICIAN"),
                                         QStringLiteral("ITEM NOT USED"),
                                         QStringLiteral("PATIENT DISCHARGED BEFORE THE PROCEDURE")}));
}

// Opens the picker directly through ask() and checks its window and texts before choosing. The
// return value is the chosen row's remark, and it does not travel through CMRemarks or
// CMRemarksID.
TEST_F(UserValidationTest, RemarkPickerShowsNoCaptionButItsHeadingAndHowToChoose)
{
    ui::DialogScript script;
    script.onModal(QStringLiteral("frmCMRemarks"), [](QDialog &form) {
        auto &picker = static_cast<frmCMRemarks &>(form);
        EXPECT_TRUE(picker.windowTitle().isEmpty());
        EXPECT_TRUE(picker.windowFlags().testFlag(Qt::CustomizeWindowHint));
        EXPECT_FALSE(picker.windowFlags().testFlag(Qt::WindowTitleHint));
        EXPECT_EQ(picker.lblHeading->text(), QStringLiteral("List of CM Remarks"));
        EXPECT_EQ(picker.fraMessage->title(), QStringLiteral("Important Message"));
        EXPECT_TRUE(picker.lblMessage->isVisible());
        EXPECT_EQ(picker.lblMessage->text(),
                  QStringLiteral("Double-click the list to select the CM Remark(s) or use the arrow keys Up/Down to "
                                 "choose then press Enter Key."));
        EXPECT_EQ(picker.mshFlexCMRemarks->font().family(), QStringLiteral("Tahoma"));
        // The two stored values start empty and are the caller's.
        EXPECT_TRUE(picker.CMRemarks.isEmpty());
        EXPECT_TRUE(picker.CMRemarksID.isEmpty());
        // Both fields are set to the second remark while the first row is chosen. Had the picker
        // written its choice into them, the checks after Enter would find WRONG ENTRY instead of
        // the values set here.
        picker.CMRemarks = QStringLiteral("DOUBLE ENTRY");
        picker.CMRemarksID = QStringLiteral("2");
        picker.mshFlexCMRemarks->setRow(1);
        QTest::keyClick(picker.mshFlexCMRemarks->view(), Qt::Key_Return);
        EXPECT_EQ(picker.CMRemarks, QStringLiteral("DOUBLE ENTRY"));
        EXPECT_EQ(picker.CMRemarksID, QStringLiteral("2"));
    });
    EXPECT_EQ(frmCMRemarks::ask(), std::optional<QString>(QStringLiteral("WRONG ENTRY")));
}

// Replaces the department check with a procedure that throws, so the failure arises inside the
// click on OK. It must surface as one box and leave no signer, rather than pass as an accepted
// sign-in.
TEST_F(UserValidationTest, FailingCheckIsReportedAndSignsNobody)
{
    db::registerStandInProcedure(QStringLiteral("STATION..sp_Check_User_Department_Access"),
                                 [](db::StandInSession &, const QVariantList &) -> db::Recordset {
                                     throw db::DbError(QStringLiteral("Connection lost"));
                                 });
    ui::DialogScript script;
    scriptSignIn(script, QStringLiteral("10231"), QStringLiteral("482913"));
    script.answer(ui::vbOK);
    showValidation();
    // Taken off before the assertions on purpose: a failing ASSERT returns from the test at once
    // and would leave the throwing procedure registered.
    db::unregisterStandInProcedure(QStringLiteral("STATION..sp_Check_User_Department_Access"));

    ASSERT_EQ(script.messages().size(), 1);
    // Only the beginning is compared, so the box may carry more text after the database's own
    // words.
    EXPECT_TRUE(script.messages()[0].startsWith(QStringLiteral("Connection lost")));
    EXPECT_EQ(answer, std::nullopt);
}

// ---- Supervisor's consent ------------------------------------------------------

class SupervisorAccessTest : public ValidationTest
{
protected:
    // Queues one supervisor sign-in: cmdOption[0] submits the codes and cmdOption[1] is Close. The
    // codes are captured by copy because the handler runs only later, when the test calls ask().
    static void scriptSupervisor(ui::DialogScript &script, const QString &code, const QString &accessCode)
    {
        script.onModal(QStringLiteral("frmSupervisorAccessCode"), [=](QDialog &form) {
            auto &supervisor = static_cast<frmSupervisorAccessCode &>(form);
            EXPECT_EQ(supervisor.cmdOption[1]->text(), QStringLiteral("Close"));
            supervisor.txtUserID->setText(code);
            supervisor.txtAccessCode->setText(accessCode);
            supervisor.cmdOption[0]->click();
        });
    }
};

// Three outcomes: a supervisor approves, a nurse with valid codes but without the right is
// refused, and a wrong access code is refused with the department message. `message` is null when
// no box is expected, and `supervisorId` also decides whether an approval is expected; name and
// reason are compared only when there is one. With no reason typed, the approval carries "Allowed
// " including its trailing blank.
TEST_F(SupervisorAccessTest, OnlyAHolderOfTheSupervisoryRightApproves)
{
    struct Case
    {
        const char *code;
        const char *accessCode;
        const char *message;
        const char *supervisorId;
        const char *reason;
        const char *signedName;
    } cases[] = {
        {"10005", "604592", nullptr, "10005", "Allowed ", "PRESCOTT, HELEN MARIE"},
        {"10231", "482913", "Sorry, you don't have supervisory rights.", "", "", "HARPER, ELLEN GRACE"},
        {"10005", "000000", "Unauthorized user for this department(3MW-MEDICAL WARD - 3RD FLOOR)", "", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        ui::DialogScript script;
        scriptSupervisor(script, QString::fromLatin1(c.code), QString::fromLatin1(c.accessCode));
        if (c.message)
            script.answer(ui::vbOK);
        const auto approval = frmSupervisorAccessCode::ask();

        EXPECT_EQ(script.messages(), c.message ? QStringList{QString::fromLatin1(c.message)} : QStringList{});
        // An ASSERT, so that a mismatch stops here instead of going on with the remaining rows.
        ASSERT_EQ(approval.has_value(), *c.supervisorId != '\0');
        if (approval) {
            EXPECT_EQ(approval->code, QString::fromLatin1(c.supervisorId));
            EXPECT_EQ(approval->name, QString::fromLatin1(c.signedName));
            EXPECT_EQ(approval->reason, QString::fromLatin1(c.reason));
        }
    }
}

// The counterpart of the default reason: text typed by the supervisor replaces "Allowed "
// completely and is returned unchanged, comma included.
TEST_F(SupervisorAccessTest, TheReasonTheSupervisorGivesIsTheOneRecorded)
{
    ui::DialogScript script;
    script.onModal(QStringLiteral("frmSupervisorAccessCode"), [](QDialog &form) {
        auto &supervisor = static_cast<frmSupervisorAccessCode &>(form);
        supervisor.txtUserID->setText(QStringLiteral("10005"));
        supervisor.txtAccessCode->setText(QStringLiteral("604592"));
        supervisor.txtRemarks->setPlainText(QStringLiteral("EXPIRED, DAMAGED VIAL"));
        supervisor.cmdOption[0]->click();
    });
    const auto approval = frmSupervisorAccessCode::ask();
    ASSERT_TRUE(approval.has_value());
    EXPECT_EQ(approval->reason, QStringLiteral("EXPIRED, DAMAGED VIAL"));
    EXPECT_EQ(approval->code, QStringLiteral("10005"));
}

// The code is typed first, so leaving must discard input already made. ask() then returns no
// value, which is how a caller tells a closed dialog from an approval.
TEST_F(SupervisorAccessTest, CloseAndEscapeGiveNoApproval)
{
    for (const bool byEscape : {true, false}) {
        ui::DialogScript script;
        script.onModal(QStringLiteral("frmSupervisorAccessCode"), [byEscape](QDialog &form) {
            auto &supervisor = static_cast<frmSupervisorAccessCode &>(form);
            supervisor.txtUserID->setText(QStringLiteral("10005"));
            if (byEscape)
                QTest::keyClick(supervisor.txtUserID, Qt::Key_Escape);
            else
                supervisor.cmdOption[1]->click();
            EXPECT_FALSE(supervisor.isVisible());
        });
        EXPECT_FALSE(frmSupervisorAccessCode::ask().has_value());
    }
}

// The reason boxes of both sign-ins take no tab character: Tab moves on.
TEST_F(UserValidationTest, TabLeavesTheReasonBoxOfEitherSignIn)
{
    ui::DialogScript script;
    // Shared by both dialogs. By default a QPlainTextEdit inserts a tab character when Tab is
    // pressed, so the check needs both halves: the text is still "DAMAGED" and the focus has left
    // the box.
    const auto tabOut = [](QDialog &form, QLineEdit *accessCode, QPlainTextEdit *reason) {
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        // Tab goes from the access code to the reason, and on past it.
        accessCode->setFocus();
        QTest::keyClick(accessCode, Qt::Key_Tab);
        EXPECT_TRUE(reason->hasFocus());
        QTest::keyClicks(reason, QStringLiteral("DAMAGED"));
        QTest::keyClick(reason, Qt::Key_Tab);
        EXPECT_EQ(reason->toPlainText(), QStringLiteral("DAMAGED"));
        EXPECT_FALSE(reason->hasFocus());
        // Escape goes to whichever widget received the focus from Tab, so the helper need not know
        // the tab order behind the reason box. It also ends the modal showing, without which the
        // test could not continue.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    };
    script.onModal(QStringLiteral("frmTransaction_UserValidation"), [&](QDialog &form) {
        auto &validation = static_cast<frmTransaction_UserValidation &>(form);
        tabOut(form, validation.txtAccessCode, validation.txtRemarks);
    });
    showValidation(1);
    script.onModal(QStringLiteral("frmSupervisorAccessCode"), [&](QDialog &form) {
        auto &supervisor = static_cast<frmSupervisorAccessCode &>(form);
        tabOut(form, supervisor.txtAccessCode, supervisor.txtRemarks);
    });
    EXPECT_FALSE(frmSupervisorAccessCode::ask().has_value());
}

} // namespace

// First two runs that never sign, then one that signs at the second attempt. For the retry row the
// script plays: wrong code, OK on the refusal, Yes to the question, wrong code, OK, No. That makes
// two showings and two questions; without a retryQuestion, one refusal ends the call.
TEST_F(UserValidationTest, SignHandsBackTheSignerAndAsksAgainOnlyWhenTheStepSaysSo)
{
    using modUserChecks::SignRequest;
    const QString again = QStringLiteral("Requests were not saved. Try again?");
    struct Case
    {
        const char *name;
        SignRequest request;
        QList<int> answers;   // to the question, in order
        int showings;         // of the dialog
        bool signs;
    } cases[] = {
        {"no question: one showing", {}, {}, 1, false},
        {"asked again, then given up", {.retryQuestion = again}, {ui::vbYes, ui::vbNo}, 2, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ui::DialogScript script;
        for (int showing = 0; showing < c.showings; ++showing) {
            scriptSignIn(script, QStringLiteral("10231"), QStringLiteral("000000"));
            script.answer(ui::vbOK); // "Unauthorized user ..."
            // A question follows a refusal only if the row has an answer for it, so the row
            // without a question queues just the refusal's OK.
            if (showing < c.answers.size())
                script.answer(c.answers[showing]);
        }
        EXPECT_EQ(modUserChecks::sign(c.request).has_value(), c.signs);
        int questions = 0;
        // The refusal boxes and the dialogs are in the same list, so the questions are picked out
        // by their text before title and icon are checked.
        for (const ui::ShownDialog &shown : script.shown())
            if (shown.text == again) {
                ++questions;
                EXPECT_EQ(shown.title, QStringLiteral("Confirmation"));
                EXPECT_EQ(shown.icon, ui::vbQuestion);
            }
        EXPECT_EQ(questions, c.answers.size());
    }

    // Refused once, signed the second time: the signer comes back with her
    // name and the reason of the cancellation.
    modStart::IsAllowEntryOfReasonForCancellation = false;
    ui::DialogScript script;
    scriptSignIn(script, QStringLiteral("10231"), QStringLiteral("000000"));
    script.answer(ui::vbOK);
    script.answer(ui::vbYes);
    scriptSignIn(script, QStringLiteral(" 10231 "), QStringLiteral("482913"), [](frmTransaction_UserValidation &form) {
        EXPECT_TRUE(form.fraRemarks->isVisible());
        form.txtRemarks->setPlainText(QStringLiteral("Wrong patient"));
    });
    // The reason setting is off, yet a reason that was typed is still handed back. The signer must
    // come from the second showing alone, with the blanks around the code removed.
    const auto signer = modUserChecks::sign({.cancellation = true, .retryQuestion = again});
    ASSERT_TRUE(signer.has_value());
    EXPECT_EQ(signer->code, QStringLiteral("10231"));
    EXPECT_EQ(signer->name, QStringLiteral("HARPER, ELLEN GRACE"));
    EXPECT_EQ(signer->reason, QStringLiteral("Wrong patient"));
}

// Gives right "22" to employee 10019 only, so 10231 signs correctly and is still turned away with
// the step's own message. The right is checked against whoever signed.
TEST_F(UserValidationTest, SignRefusesASignerWithoutTheStepsRight)
{
    modUserChecks::setRightCheck([](const QString &right, const QString &employee) {
        return right == QStringLiteral("22") && employee == QStringLiteral("10019");
    });
    struct Case
    {
        const char *code;
        bool signs;
    } cases[] = {{"10019", true}, {"10231", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        // Answers the validation with a ready signer in place of the dialog, so no sign-in is
        // scripted here. It counts its showings, and the later check for 1 proves that a signer
        // without the right is not asked to sign again when no retryQuestion is given.
        testsupport::Signature signature{modUserChecks::Signer{QString::fromLatin1(c.code), {}, {}}};
        ui::DialogScript script;
        if (!c.signs)
            script.answer(ui::vbOK);
        const auto signer = modUserChecks::sign({.right = QStringLiteral("22"),
                                                 .noRightMessage = QStringLiteral("You have no right to revoke.")});
        EXPECT_EQ(signer.has_value(), c.signs);
        EXPECT_EQ(script.messages(), c.signs ? QStringList() : QStringList{QStringLiteral("You have no right to revoke.")});
        EXPECT_EQ(signature.showings(), 1);
    }
    // The check is set outside the fixture and would outlive this test, so it is cleared here. The
    // test uses EXPECT throughout, which does not return early, so a failed comparison still
    // reaches this line.
    modUserChecks::setRightCheck({});
}
