// The administrator gate, the user-rights editor and the user picker: what
// the administrator sees and what lands in STATION..tbNurseUserRights.

#include "startup/modStartErrors.h"
#include "startup/ValidationFixture.h"

#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "startup/frmAccessCode.h"
#include "startup/frmUser.h"
#include "startup/frmUserRights.h"
#include "startup/modEncryption.h"
#include "startup/modRights.h"

#include "BuildInfo.h"

#include <QCheckBox>
#include <QFile>
#include <QFontInfo>
#include <QGroupBox>
#include "support/LeaveWays.h"
#include "support/SaveFaults.h"

#include <QTableView>
#include <QTest>

namespace {

// Works the rights windows as an administrator would, with typed keys, clicks and scripted
// dialogs, and compares the ticks on screen with the rights stored in the database. The gate
// checks the administrator code and, in mode 0, opens the editor; there a user is searched for,
// picked and given ticks, and Save asks for a sign-in before it writes. Modal windows hold up the
// call that shows them, so their handlers and answers are queued on the DialogScript beforehand.
// Rights are stored as codes with a bar before each, such as |3|9.
const QString wrongAdministratorCode =
    QStringLiteral("Sorry, either you entered an invalid access code or you don't have access right.");

// Helpers that act on the editor through its own controls, and others that read or set the stored
// rights directly, so a test can compare both sides.
class UserRightsTest : public ValidationTest
{
protected:
    // Shows the editor without a modal loop, so the test itself goes on and can work the controls
    // directly.
    frmUserRights &openEditor()
    {
        frmUserRights &editor = ui::form<frmUserRights>();
        editor.show();
        return editor;
    }

    static void search(frmUserRights &editor, const QString &text)
    {
        editor.txtEmployeeID->setText(text);
        QTest::keyClick(editor.txtEmployeeID, Qt::Key_Return);
    }

    /// Searches for the user and picks the first row found with Enter.
    static void pick(frmUserRights &editor, const QString &code)
    {
        // Row 0 is the heading, so the first user found is in row 1, with the code in column 1. A
        // failed ASSERT leaves only this helper; the test that called it carries on. With changed
        // ticks in the editor the Enter brings up a question, which the caller must have scripted.
        search(editor, code);
        ASSERT_EQ(editor.grdUsers->TextMatrix(1, 1), code);
        editor.grdUsers->setRow(1);
        QTest::keyClick(editor.grdUsers->view(), Qt::Key_Return);
    }

    // Flips a tick whatever its state, so two calls with the same code restore it.
    void toggle(frmUserRights &editor, const QString &code)
    {
        const int item = itemOf(editor, code);
        editor.lstRights->setSelected(item, !editor.lstRights->Selected(item));
    }

    // Gives the codes in list order, not in the order they were stored: rights kept as |9|3 come
    // back as 3, 9.
    static QStringList tickedCodes(const frmUserRights &editor)
    {
        QStringList codes;
        for (int i = 0; i < editor.lstRights->ListCount(); ++i) {
            if (editor.lstRights->Selected(i))
                codes << frmUserRights::rightCode(editor.lstRights->List(i));
        }
        return codes;
    }

    int itemOf(const frmUserRights &editor, const QString &code)
    {
        for (int i = 0; i < editor.lstRights->ListCount(); ++i) {
            if (frmUserRights::rightCode(editor.lstRights->List(i)) == code)
                return i;
        }
        // Fails the test but still returns, so the caller goes on with -1 as the item.
        ADD_FAILURE() << "no right " << code.toStdString();
        return -1;
    }

    // An invalid QVariant means the user has no row at all, which differs from a row whose rights
    // are empty text.
    QVariant storedRights(const QString &employee)
    {
        db::Recordset rows = db.rows(QStringLiteral("STATION..tbNurseUserRights"), QStringLiteral("EmployeeID = ?"),
                                     {employee});
        return rows.eof() ? QVariant() : rows.field(QStringLiteral("EmployeeRights"));
    }

    // Only changes a row that is already there; for a user without one the UPDATE does nothing.
    void setRights(const QString &employee, const QString &rights)
    {
        db.exec(QStringLiteral("UPDATE STATION..tbNurseUserRights SET EmployeeRights = ? WHERE EmployeeID = ?"),
                {rights, employee});
    }

    /// Shows the gate in `mode`; the script types `codes` in turn, Enter after each.
    static void typeIntoGate(ui::DialogScript &script, const QStringList &codes)
    {
        // The handler runs later, when the gate is shown, so it holds its own copy of the codes.
        // The last code must be one the gate accepts, since the gate is expected to be gone after
        // it; each refused code before it needs an answer queued for its message.
        script.onModal(QStringLiteral("frmAccessCode"), [codes](QDialog &form) {
            auto &gate = static_cast<frmAccessCode &>(form);
            EXPECT_EQ(gate.txtAccessCode->echoMode(), QLineEdit::Password);
            for (const QString &code : codes) {
                gate.txtAccessCode->setText(code);
                QTest::keyClick(gate.txtAccessCode, Qt::Key_Return);
            }
            EXPECT_FALSE(gate.isVisible());
        });
    }

    static void showGate(qint16 mode) { frmAccessCode::open(mode); }
};

// ---- The administrator gate -----------------------------------------------------

TEST_F(UserRightsTest, GateRefusesAWrongCodeAsOftenAsTypedThenOpensTheEditor)
{
    ui::DialogScript script;
    // Two refusals, then the right code in small letters with blanks around it, which the gate
    // accepts. The second text would make a condition true if it were joined into SQL; here it is
    // just another wrong code.
    typeIntoGate(script, {QStringLiteral("GLIMWEB"), QStringLiteral("x' or 'a'='a"), QStringLiteral("  glimwep ")});
    script.answer(ui::vbOK).answer(ui::vbOK);
    script.onModal(QStringLiteral("frmUserRights"));
    showGate(0);

    EXPECT_EQ(script.messages(), (QStringList{wrongAdministratorCode, wrongAdministratorCode}));
    // Entry 0 is the gate itself, so entry 1 is the first refusal. messages() holds only the
    // message texts, which is why the two refusals stand alone there.
    EXPECT_EQ(script.shown()[1].icon, ui::vbInformation);
    EXPECT_EQ(script.shown()[1].title, QStringLiteral("Notification"));
    EXPECT_EQ(script.shown().last().formName, QStringLiteral("frmUserRights"));
}

// The right code closes the gate in any case, but the mode decides what follows: 0 opens the
// editor, 3 opens nothing.
TEST_F(UserRightsTest, GateOfAnotherModeOpensNothingAndCloses)
{
    ui::DialogScript script;
    typeIntoGate(script, {QStringLiteral("GLIMWEP")});
    showGate(3);
    // The gate itself was all that showed, and it went with the right code.
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].formName, QStringLiteral("frmAccessCode"));
    EXPECT_FALSE(ui::isLoaded<frmAccessCode>());
    EXPECT_FALSE(ui::isLoaded<frmUserRights>());
}

TEST_F(UserRightsTest, AnInstallationKeepsItsOwnAdministratorCodeEnciphered)
{
    EXPECT_TRUE(modStart::IsAdministratorAccessCode(QStringLiteral("GLIMWEP")));
    // The setting holds the enciphered form, so the test enciphers the new code with the program's
    // own key before saving it. From then on the standard code must be refused: the setting
    // replaces it and does not add a second one.
    sys::SaveSetting(QStringLiteral("AdministratorAccessCode"),
                     modEncryption::EncryptDecrypt(QStringLiteral("E"), modEncryption::AccessCodeKey(),
                                                   QStringLiteral("WARDADMIN")));
    EXPECT_FALSE(modStart::IsAdministratorAccessCode(QStringLiteral("GLIMWEP")));
    EXPECT_TRUE(modStart::IsAdministratorAccessCode(QStringLiteral(" wardadmin")));
}

// The program holds no administrator code of its own: the standard one comes
// with the shipped defaults, enciphered, and a blank setting lets none in.
TEST_F(UserRightsTest, TheStandardAdministratorCodeIsASettingNotPartOfTheProgram)
{
    // Reads the shipped defaults from the source tree rather than through the settings, so it is
    // the file's own text that is checked for the enciphered code and against the plain one.
    QFile defaults(QStringLiteral(STATION_SOURCE_DIR "/settings/defaults.ini"));
    ASSERT_TRUE(defaults.open(QIODevice::ReadOnly));
    const QString shipped = QString::fromUtf8(defaults.readAll());
    EXPECT_TRUE(shipped.contains(QStringLiteral("AdministratorAccessCode=")
                                 + modEncryption::EncryptDecrypt(QStringLiteral("E"), modEncryption::AccessCodeKey(),
                                                                 QStringLiteral("GLIMWEP"))));
    EXPECT_FALSE(shipped.contains(QStringLiteral("GLIMWEP"))) << "never in the clear";

    // With the setting blank, an empty entry must not pass by being equal to it, so it is tried
    // along with the standard code and a string of hex digits.
    sys::SaveSetting(QStringLiteral("AdministratorAccessCode"), QString());
    for (const QString &typed : {QStringLiteral("GLIMWEP"), QString(), QStringLiteral("5BF31517283335CA")})
        EXPECT_FALSE(modStart::IsAdministratorAccessCode(typed)) << typed.toStdString();
}

// ---- The rights editor ----------------------------------------------------------

TEST_F(UserRightsTest, EditorOffersTheActiveCatalogueInAFixedPitchListWithTheCodesOutOfSight)
{
    frmUserRights &editor = openEditor();

    EXPECT_EQ(editor.windowTitle(), QStringLiteral("Add / Edit User Rights "));
    ASSERT_EQ(editor.lstRights->ListCount(), 24); // the retired right 7 is not offered
    // An item is the right's name, 120 blanks and then the code. The blanks push the code beyond
    // the visible width, while rightCode can still read it from the text.
    EXPECT_EQ(editor.lstRights->List(0),
              QStringLiteral("Request exams, medicines and supplies") + QString(120, QLatin1Char(' ')) + QStringLiteral("1"));
    // Position and code are different things: item 18 carries code 29. Code that works with rights
    // has to go through rightCode and not through the index.
    EXPECT_EQ(frmUserRights::rightCode(editor.lstRights->List(18)), QStringLiteral("29"));
    EXPECT_TRUE(QFontInfo(editor.lstRights->font()).fixedPitch());
    // Until a user is picked there is nobody to save rights for, so the list's frame and Save stay
    // disabled.
    EXPECT_FALSE(editor.fraRights->isEnabled());
    EXPECT_FALSE(editor.cmdSave->isEnabled());
    EXPECT_FALSE(editor.fmeUsers->isVisible());
}

TEST_F(UserRightsTest, PickShowsTheStoredRightsAndSavingUnchangedWritesThemInListOrder)
{
    // Stored out of order on purpose: the ticks show 3 and 9, and the save then writes |3|9
    // because it walks the list and not the old text.
    setRights(QStringLiteral("10231"), QStringLiteral("|9|3"));
    frmUserRights &editor = openEditor();

    // Part of a name is enough to find the user; the later pick searches by code. Two rows in the
    // grid mean the heading and one match.
    search(editor, QStringLiteral("harp"));
    EXPECT_TRUE(editor.fmeUsers->isVisible());
    EXPECT_TRUE(editor.grdUsers->isEnabled());
    EXPECT_EQ(editor.grdUsers->FormatString(), QStringLiteral(" | Employee Code | Employee Name | Position "));
    EXPECT_EQ(editor.grdUsers->Rows(), 2);
    EXPECT_EQ(editor.grdUsers->TextMatrix(1, 2), QStringLiteral("HARPER, ELLEN GRACE"));
    EXPECT_EQ(editor.grdUsers->TextMatrix(1, 3), QStringLiteral("STAFF NURSE"));

    pick(editor, QStringLiteral("10231"));
    EXPECT_EQ(editor.txtEmployeeID->text(), QStringLiteral("10231"));
    EXPECT_EQ(editor.txtEmployee->text(), QStringLiteral("HARPER, ELLEN GRACE"));
    EXPECT_FALSE(editor.fmeUsers->isVisible());
    EXPECT_TRUE(editor.fraRights->isEnabled());
    EXPECT_TRUE(editor.cmdSave->isEnabled());
    EXPECT_EQ(tickedCodes(editor), (QStringList{QStringLiteral("3"), QStringLiteral("9")}));

    ui::DialogScript script;
    // Save opens the sign-in and then a message, so both are queued before the click.
    scriptSignIn(script, QStringLiteral("10019"), QStringLiteral("260418"));
    script.answer(ui::vbOK);
    editor.cmdSave->click();

    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("User rights updated.")});
    EXPECT_EQ(storedRights(QStringLiteral("10231")), QVariant(QStringLiteral("|3|9")));
    // The row names the administrator who signed, 10019, and not 10231, whose rights were changed.
    EXPECT_EQ(db.rows(QStringLiteral("STATION..tbNurseUserRights"), QStringLiteral("EmployeeID = '10231'"))
                  .text(QStringLiteral("UpdatedBy")),
              QStringLiteral("10019"));
    EXPECT_TRUE(editor.isVisible()); // ready for the next user
}

TEST_F(UserRightsTest, TicksChangedByHandAndBySelectAllAreWhatIsSaved)
{
    frmUserRights &editor = openEditor();
    pick(editor, QStringLiteral("10562"));
    ASSERT_EQ(tickedCodes(editor).join(QLatin1Char('|')), QStringLiteral("1|2|3|6|8|9|10|11|12|16|17"));

    // One right taken away, one given by a click on its item.
    editor.lstRights->setSelected(itemOf(editor, QStringLiteral("2")), false);
    const int supervisory = itemOf(editor, QStringLiteral("29"));
    // The click goes to a point in the viewport, so the item must be scrolled into view before its
    // rectangle is worked out. The click must also leave the other ticks alone: taking 2 away and
    // adding 29 is the whole difference in the stored text.
    editor.lstRights->scrollToItem(editor.lstRights->item(supervisory));
    QTest::mouseClick(editor.lstRights->viewport(), Qt::LeftButton, Qt::NoModifier,
                      editor.lstRights->visualItemRect(editor.lstRights->item(supervisory)).center());
    ui::DialogScript script;
    scriptSignIn(script, QStringLiteral("10019"), QStringLiteral("260418"));
    script.answer(ui::vbOK);
    editor.cmdSave->click();
    EXPECT_EQ(storedRights(QStringLiteral("10562")), QVariant(QStringLiteral("|1|3|6|8|9|10|11|12|16|17|29")));

    // Select All sets every tick and, when cleared, removes every tick; it does not bring back the
    // ticks from before. Saving then leaves the row in place with empty rights. The user was not
    // picked again, so the editor must still hold 10562 after the first save.
    editor.chkSelectAll->setChecked(true);
    EXPECT_EQ(editor.lstRights->SelCount(), editor.lstRights->ListCount());
    editor.chkSelectAll->setChecked(false);
    EXPECT_EQ(editor.lstRights->SelCount(), 0);
    scriptSignIn(script, QStringLiteral("10019"), QStringLiteral("260418"));
    script.answer(ui::vbOK);
    editor.cmdSave->click();
    EXPECT_EQ(storedRights(QStringLiteral("10562")), QVariant(QString()));
}

// Ticks changed and not saved go only when the nurse agrees: at Close, the
// window's X, and when another nurse's rights would take their place; the
// rights as stored, or just saved, leave nothing to lose.
TEST_F(UserRightsTest, ChangedTicksAreAskedForBeforeTheyGo)
{
    // Declared before the case because the save step below captures it by reference and queues its
    // sign-in on it.
    ui::DialogScript script;
    // Describes the editor to the shared check: how to open it on a user, make a change, tell
    // whether the change is still there, and save. The open step unloads the windows afterwards,
    // so each way out starts with a fresh editor.
    const testsupport::LeaveCase<frmUserRights> rights{
        .open =
            [&](const std::function<void(frmUserRights &)> &step) {
                frmUserRights &editor = openEditor();
                pick(editor, QStringLiteral("10562"));
                step(editor);
                ui::Forms::unloadAll();
            },
        .type = [&](frmUserRights &editor) { toggle(editor, QStringLiteral("2")); },
        .typingKept = [](const frmUserRights &editor) { return editor.hasUnsavedWork(); },
        .question = QStringLiteral("You have unsaved entry.  Do you wish to exit?"),
        .save =
            [&](frmUserRights &editor) {
                scriptSignIn(script, QStringLiteral("10019"), QStringLiteral("260418"));
                script.answer(ui::vbOK);
                editor.cmdSave->click();
            },
    };
    // Runs the case once through the Close button and once through the window's X. Picking another
    // user is not a way of closing, so it is checked by hand below.
    testsupport::expectEveryWayOutAsksOnlyForTypedWork<frmUserRights>(
        script, rights,
        {testsupport::closeButton<frmUserRights>([](frmUserRights &editor) { return editor.cmdClose; }),
         testsupport::windowX<frmUserRights>()});

    frmUserRights &editor = openEditor();
    pick(editor, QStringLiteral("10562"));
    toggle(editor, QStringLiteral("2"));
    const QStringList typed = tickedCodes(editor);
    // Drops what the runs above have shown, so the last check counts just the two questions asked
    // here.
    script.clearShown();
    script.answer(ui::vbNo);
    // Answered No, the pick is dropped and the changed ticks stay. Answered Yes, the same pick
    // reads the stored rights again, and nothing is left unsaved. Picking the same user is enough,
    // since the question depends on the changed ticks and not on who is picked.
    pick(editor, QStringLiteral("10562"));
    EXPECT_EQ(tickedCodes(editor), typed);
    script.answer(ui::vbYes);
    pick(editor, QStringLiteral("10562"));
    EXPECT_FALSE(editor.hasUnsavedWork());
    EXPECT_EQ(script.messages(), (QStringList{rights.question, rights.question}));
}

TEST_F(UserRightsTest, SaveWithoutASuccessfulRevalidationWritesNothing)
{
    frmUserRights &editor = openEditor();
    pick(editor, QStringLiteral("10231"));
    // Ticking everything makes the editor differ from the stored rights; otherwise a write that
    // should not happen would leave the same text and go unnoticed.
    editor.chkSelectAll->setChecked(true);

    ui::DialogScript script;
    // First the sign-in is left with Escape, which shows no message, then it is tried with a code
    // that is refused. That is why two clicks on Save end in a single message.
    script.onModal(QStringLiteral("frmTransaction_UserValidation"), [](QDialog &form) {
        QTest::keyClick(static_cast<frmTransaction_UserValidation &>(form).txtUserID, Qt::Key_Escape);
    });
    editor.cmdSave->click();
    scriptSignIn(script, QStringLiteral("10019"), QStringLiteral("000000"));
    script.answer(ui::vbOK);
    editor.cmdSave->click();

    EXPECT_EQ(script.messages(),
              QStringList{QStringLiteral("Unauthorized user for this department(3MW-MEDICAL WARD - 3RD FLOOR)")});
    EXPECT_EQ(storedRights(QStringLiteral("10231")),
              QVariant(QStringLiteral("|1|2|3|4|5|6|8|9|10|11|12|16|17|30|33")));
}

TEST_F(UserRightsTest, SearchTextIsAValueNeverSql)
{
    frmUserRights &editor = openEditor();
    // Fills row 1 first, so that the next search has something to clear away.
    search(editor, QStringLiteral("harp"));
    // Pasted, so the key filter never saw the quote.
    search(editor, QStringLiteral("x' OR '1'='1"));
    // A search without a match still leaves the heading and one blank row, so the row count cannot
    // tell one match from none. The empty code cell and the disabled grid can.
    EXPECT_EQ(editor.grdUsers->Rows(), 2);
    EXPECT_EQ(editor.grdUsers->TextMatrix(1, 1), QString()); // no rows left from the search before
    EXPECT_FALSE(editor.grdUsers->isEnabled());
    EXPECT_FALSE(editor.fmeUsers->isEnabled());
    EXPECT_TRUE(editor.fmeUsers->isVisible());

    // The station's nurses: its own, those of every station and those granted it.
    search(editor, QString());
    QStringList codes;
    for (int row = 1; row < editor.grdUsers->Rows(); ++row)
        codes << editor.grdUsers->TextMatrix(row, 1);
    // Sorted so that the check rests on which nurses are found and not on the order the grid lists
    // them in.
    codes.sort();
    EXPECT_EQ(codes, (QStringList{QStringLiteral("10005"), QStringLiteral("10019"), QStringLiteral("10231"),
                                  QStringLiteral("10562"), QStringLiteral("20011")}));
}

TEST_F(UserRightsTest, UnreadableCatalogueIsReportedAndClosesTheEditor)
{
    // The catalogue of rights is read from this table, so dropping it makes the editor's loading
    // fail. The quotes make the whole name, dot included, one identifier.
    db.connection().runNative(QStringLiteral("DROP TABLE \"STATION.tbNurseUserSettings\""));
    ui::DialogScript script;
    script.onModal(QStringLiteral("frmUserRights"), [](QDialog &form) {
        // Waiting events are run first, so that a close still in the queue has taken effect before
        // the window is checked.
        QCoreApplication::processEvents();
        EXPECT_FALSE(form.isVisible());
    });
    script.answer(ui::vbOK);
    ui::showModal(ui::form<frmUserRights>());
    ASSERT_EQ(script.messages().size(), 1);
    EXPECT_TRUE(script.messages()[0].endsWith(QStringLiteral("Please notify your IT department.")));
}

// ---- The user picker ------------------------------------------------------------

TEST_F(UserRightsTest, PickerHandsBackTheUserDoubleClicked)
{
    // The handler works the picker while ask() waits in its modal loop; ask() returns once the
    // double-click has closed the window.
    ui::DialogScript script;
    script.onModal(QStringLiteral("frmUser"), [](QDialog &form) {
        auto &picker = static_cast<frmUser &>(form);
        picker.txtEmployeeID->setText(QStringLiteral("BENN"));
        picker.cmdSearch->click();
        ASSERT_TRUE(picker.fmeUsers->isVisible());
        ASSERT_EQ(picker.grdUsers->TextMatrix(1, 1), QStringLiteral("10019"));
        // Enter does not pick here.
        QTest::keyClick(picker.grdUsers->view(), Qt::Key_Return);
        ASSERT_TRUE(picker.isVisible());
        // Column 2 is the name, yet the pick returns the code as well, so a double-click on any
        // other cell than the code still stands for its row. The point is sent to the widget that
        // takes the input for that row.
        const QPoint point = picker.grdUsers->cellPoint(1, 2);
        QTest::mouseDClick(picker.grdUsers->inputWidget(1), Qt::LeftButton, Qt::NoModifier, point);
        EXPECT_FALSE(picker.isVisible());
    });
    const auto user = frmUser::ask();
    ASSERT_TRUE(user.has_value());
    EXPECT_EQ(user->code, QStringLiteral("10019"));
    EXPECT_EQ(user->name, QStringLiteral("BENNETT, CLAIRE ANN"));
}

TEST_F(UserRightsTest, PickerClosedWithoutAPickAnswersNobody)
{
    ui::DialogScript script;
    // A search that finds nobody leaves the grid disabled, and closing then gives an empty
    // optional, which a caller must check before reading the code or the name.
    script.onModal(QStringLiteral("frmUser"), [](QDialog &form) {
        auto &picker = static_cast<frmUser &>(form);
        picker.txtEmployeeID->setText(QStringLiteral("NOBODY"));
        QTest::keyClick(picker.txtEmployeeID, Qt::Key_Return);
        EXPECT_FALSE(picker.grdUsers->isEnabled());
        picker.cmdClose->click();
    });
    EXPECT_FALSE(frmUser::ask().has_value());
}

// Rights saved while the database fails under them, in the editor the gate
// opens: stored once in the name of the administrator who signed, or the
// changed ticks still in the editor for Save. Each step starts with the
// rights as the demo stores them.
TEST_F(UserRightsTest, RightsAreToldAsTheirSaveEndedAndStoredOnce)
{
    // A failing save reaches the nurse through the program's error boundary.
    modStart::InstallErrorReporter();
    const QString employee = QStringLiteral("10562");
    // Read before the gate opens, as this is the text each step of the sweep puts back.
    const QVariant demoRights = storedRights(employee);
    ui::DialogScript script;
    typeIntoGate(script, {QStringLiteral("GLIMWEP")});
    // The whole sweep runs inside this handler, while the editor is open under the gate. Capturing
    // by reference works because showGate does not return until the handler is done.
    script.onModal(QStringLiteral("frmUserRights"), [&](QDialog &form) {
        auto &editor = static_cast<frmUserRights &>(form);
        pick(editor, employee);
        testsupport::SaveSweepKind kind;
        kind.name = QStringLiteral("User rights");
        kind.inWindow = [&](const std::function<void()> &step) {
            // Clearing UpdatedBy along with the rights matters for the count below: a signature
            // left by an earlier step would look like a write of this one.
            db.exec(QStringLiteral("UPDATE STATION..tbNurseUserRights SET EmployeeRights = ?, UpdatedBy = NULL WHERE EmployeeID = ?"),
                    {demoRights, employee});
            // The rights put back are read again, as the administrator
            // would pick the nurse anew: a Save over rights changed since
            // the editor read them is refused.
            editor.markClean();
            // The editor has been marked clean just before, because ticks left over from a failed
            // save would bring up the unsaved-entry question in place of the pick.
            pick(editor, employee);
            step();
        };
        // Right 2 is among the rights put back, so each step takes it away and always has a real
        // change to save.
        kind.fill = [&] { toggle(editor, QStringLiteral("2")); };
        kind.clickSave = [&] { editor.cmdSave->click(); };
        kind.form = testsupport::signsAs(QStringLiteral("10019"), QStringLiteral("260418"));
        // Counts the row only when it bears the signer's ID, so it gives 0 after the reset and 1
        // once this step's save has been stored.
        kind.written = [&] {
            return db.count(QStringLiteral("STATION..tbNurseUserRights"), QStringLiteral("EmployeeID = ? AND UpdatedBy = '10019'"),
                            {employee});
        };
        // After a save that failed, the changed ticks must still count as unsaved, so the
        // administrator can press Save again.
        kind.typingKept = [&] { return editor.hasUnsavedWork(); };
        for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
            EXPECT_TRUE(counts.clean());
        // The editor has to be closed here, or its modal loop, and with it showGate, would not
        // end.
        testsupport::closeUnasked(editor);
    });
    showGate(0);
}

} // namespace
