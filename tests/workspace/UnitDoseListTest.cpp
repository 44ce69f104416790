// The unit-dose list: each line's continue mark, toggled by the nurse, and
// the save that writes the lines she changed, all or none.

#include "workspace/WardOrdersFixture.h"
#include "support/LeaveWays.h"
#include "support/SaveFaults.h"
#include "support/Signature.h"

#include "platform/ui/MsgBox.h"
#include "startup/modStartErrors.h"
#include "workspace/frmStopMeds.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

namespace {

// The pneumonia patient's lines, in their order: two continuing, one
// discontinued, one the pharmacy has not yet verified.
const QString kPatient = QStringLiteral("2610486");
// Compared character for character with the box shown when the signature is abandoned, including
// the space before the line break.
const QString kQuestion =
    QStringLiteral("Transaction data will not be saved. \r\nAre you sure you want to save this transaction?");

// Each test passes its clicks to showList, which runs them while the list is up, and then reads
// the table back through lines() to see what the save really stored.
class UnitDoseListTest : public WardOrdersTest
{
protected:
    UnitDoseListTest()
    {
        workspaceOf(kPatient, QStringLiteral("00316427"), QStringLiteral("REGULAR DIET"), QStringLiteral("D01"));
    }
    // A failed ASSERT in the trigger test leaves its body before the DROP there, so the trigger is
    // dropped here too; IF EXISTS lets the other tests pass through.
    ~UnitDoseListTest() override
    {
        db.connection().runNative(QStringLiteral("DROP TRIGGER IF EXISTS refuse_line"));
    }

    void showList(std::function<void(frmStopMeds &)> inside)
    {
        // Registered before the form is shown, because the step runs from within the modal
        // showing. The cast is unchecked and relies on the name matching the form's class.
        script.onModal(QStringLiteral("frmStopMeds"),
                       [inside](QDialog &form) { inside(static_cast<frmStopMeds &>(form)); });
        ui::showModal(ui::form<frmStopMeds>());
    }

    /// Each line of the patient as "status|updated by", in line order.
    QStringList lines(const QString &idNum = kPatient)
    {
        // The ordering rides along in the condition text. It puts entry 0 of the result beside
        // grid row 1, as row 0 holds the headings.
        const db::Recordset rows =
            db.rows(QStringLiteral("STATION..tbNurseUnitDose"), QStringLiteral("IDNum = ? ORDER BY UnitDoseID"), {idNum});
        QStringList states;
        for (int row = 0; row < rows.recordCount(); ++row)
            states << rows.value(row, QStringLiteral("Status")).toString() + u'|' +
                          rows.value(row, QStringLiteral("UpdatedBy")).toString();
        return states;
    }

    // In the grid a blank status shows as YES, R as NO and P as an empty mark. Tests compare with
    // this list to prove that nothing was written.
    const QStringList asLoaded{QStringLiteral(" |"), QStringLiteral(" |"), QStringLiteral("R|10231"), QStringLiteral("P|")};
};

TEST_F(UnitDoseListTest, OnlyTheLinesTheNurseChangedAreWritten)
{
    showList([](frmStopMeds &list) {
        ui::FlexGrid &grid = *list.mshflexMeds;
        EXPECT_EQ(list.windowTitle(), QStringLiteral("List of Medicines for Unit Dose"));
        EXPECT_EQ(column(grid, 0),
                  (QStringList{"CEFTRIAXONE 2 G VIAL", "PARACETAMOL 500 MG TABLET", "OMEPRAZOLE 40 MG VIAL",
                               "PIPERACILLIN + TAZOBACTAM 4.5 G VIAL"}));
        EXPECT_EQ(column(grid, frmStopMeds::ColKey), (QStringList{"1", "2", "3", "4"}));
        EXPECT_EQ(column(grid, frmStopMeds::ColContinue), (QStringList{"YES", "YES", "NO", ""}));
        EXPECT_EQ(grid.ColWidth(0), 3000);
        EXPECT_EQ(grid.ColWidth(3), 2000);
        EXPECT_TRUE(grid.isEnabled());
        EXPECT_TRUE(list.cmdOption[0]->isEnabled());

        doubleClick(grid, 3, 0);                  // discontinued -> continue
        // An unmarked line toggles to NO first, not to YES, so its stored P becomes R.
        doubleClick(grid, 4, 0);                  // no mark -> discontinue
        // A key press carries no position, so the current row decides which line Enter toggles.
        grid.setRow(1);
        QTest::keyClick(grid.view(), Qt::Key_Return); // Enter toggles as well ...
        EXPECT_EQ(grid.TextMatrix(1, frmStopMeds::ColContinue), QStringLiteral("NO"));
        QTest::keyClick(grid.view(), Qt::Key_Return); // ... and back: unchanged
        EXPECT_EQ(column(grid, frmStopMeds::ColContinue), (QStringList{"YES", "YES", "YES", "NO"}));
        list.cmdOption[0]->click();
    });
    // One validation covers the whole save, although two lines are written.
    EXPECT_EQ(validations, 1);
    EXPECT_EQ(script.messages(), QStringList());
    EXPECT_FALSE(ui::isLoaded<frmStopMeds>());
    EXPECT_EQ(lines(), (QStringList{" |", " |", " |10457", "R|10457"}));
}

TEST_F(UnitDoseListTest, ContinueAllThenOneLineDiscontinuesOnlyThatLine)
{
    showList([](frmStopMeds &list) {
        ui::FlexGrid &grid = *list.mshflexMeds;
        list.optOption[1]->click();
        EXPECT_EQ(column(grid, frmStopMeds::ColContinue), (QStringList{"NO", "NO", "NO", "NO"}));
        list.optOption[0]->click();
        EXPECT_EQ(column(grid, frmStopMeds::ColContinue), (QStringList{"YES", "YES", "YES", "YES"}));
        doubleClick(grid, 2, 0);
        list.cmdOption[0]->click();
    });
    EXPECT_EQ(lines(), (QStringList{" |", "R|10457", " |10457", " |10457"}));
}

// Marks changed and not saved go only when the nurse agrees, however she
// leaves; the list as loaded leaves without a word.
TEST_F(UnitDoseListTest, EveryWayOutAsksOnceBeforeChangedMarksGo)
{
    // Discontinue All stands in for typing: it leaves four NO marks, which cannot be mistaken for
    // the loaded YES, YES, NO and empty.
    const testsupport::LeaveCase<frmStopMeds> list{
        .open = [&](const std::function<void(frmStopMeds &)> &step) { showList(step); },
        .type = [](frmStopMeds &form) { form.optOption[1]->click(); },
        .typingKept =
            [](frmStopMeds &form) {
                return column(*form.mshflexMeds, frmStopMeds::ColContinue) == QStringList{"NO", "NO", "NO", "NO"};
            },
        .question = QStringLiteral("You have unsaved entry.  Do you wish to exit?"),
    };
    testsupport::expectEveryWayOutAsksOnlyForTypedWork<frmStopMeds>(
        script, list,
        {testsupport::closeButton<frmStopMeds>([](frmStopMeds &form) { return form.cmdOption[1]; }),
         testsupport::escapeIn<frmStopMeds>([](frmStopMeds &form) { return static_cast<QWidget *>(form.mshflexMeds); }),
         testsupport::windowX<frmStopMeds>()});
    EXPECT_EQ(lines(), asLoaded);
}

TEST_F(UnitDoseListTest, SaveFailingAtAnyLineWritesNoLine)
{
    // A failing save reaches the nurse through the program's error boundary.
    modStart::InstallErrorReporter();
    // "Discontinue All" changes lines 1, 2 and 4 (3 is discontinued already).
    for (const int refused : {1, 2, 4}) {
        SCOPED_TRACE(refused);
        // SQLite's RAISE(ABORT) undoes only the failing statement and keeps the transaction open.
        // Updates of other lines made earlier in the same save therefore disappear only if the
        // save itself rolls back, which is what the comparison with asLoaded checks.
        db.connection().runNative(QStringLiteral("CREATE TRIGGER refuse_line BEFORE UPDATE ON \"STATION.tbNurseUnitDose\" "
                                                 "WHEN OLD.\"UnitDoseID\" = %1 "
                                                 "BEGIN SELECT RAISE(ABORT, 'The line is locked by the pharmacy.'); END")
                                      .arg(refused));
        // Forgets the boxes of the previous pass, so that the indexes 0 and 1 below mean this
        // pass's error and its leave question.
        script.clearShown();
        showList([this](frmStopMeds &list) {
            list.optOption[1]->click();
            script.answer(ui::vbOK);
            list.cmdOption[0]->click();
            // The nurse's marks stay for another try.
            EXPECT_TRUE(ui::isLoaded<frmStopMeds>());
            EXPECT_EQ(column(*list.mshflexMeds, frmStopMeds::ColContinue), (QStringList{"NO", "NO", "NO", "NO"}));
            // Close asks before the marks go.
            script.answer(ui::vbYes);
            list.cmdOption[1]->click();
        });
        // An ASSERT, because the next lines index both messages and would read past the end of a
        // shorter list.
        ASSERT_EQ(script.messages().size(), 2);
        EXPECT_EQ(script.messages()[1], QStringLiteral("You have unsaved entry.  Do you wish to exit?"));
        // Only the beginning is compared, which leaves open what the error reporter puts after the
        // database's own text.
        EXPECT_TRUE(script.messages()[0].startsWith(QStringLiteral("The line is locked by the pharmacy.")))
            << script.messages()[0].toStdString();
        EXPECT_EQ(lines(), asLoaded);
        // The next pass creates a trigger of the same name, which would fail while this one
        // exists.
        db.connection().runNative(QStringLiteral("DROP TRIGGER refuse_line"));
        // Carries out pending deleteLater calls now, so that no closed list lingers into the next
        // pass.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(UnitDoseListTest, AbandonedValidationAsksAndWritesOnlyOnceValidated)
{
    // The signature's outcomes in order: abandoned twice, then signed by 10019. The first save
    // uses one and ends at No; the second uses the other two, as Yes asks for the signature again.
    // That makes the three showings expected below.
    testsupport::Signature signature{std::nullopt, std::nullopt, modUserChecks::Signer{QStringLiteral("10019"), {}, {}}};

    showList([this](frmStopMeds &list) {
        list.optOption[1]->click();
        // No: nothing is written, the list stays open.
        script.answer(ui::vbNo);
        list.cmdOption[0]->click();
        EXPECT_TRUE(ui::isLoaded<frmStopMeds>());
        EXPECT_EQ(lines(), asLoaded);
        // Yes: the validation again, which now passes.
        script.answer(ui::vbYes);
        list.cmdOption[0]->click();
    });
    EXPECT_EQ(signature.showings(), 3);
    EXPECT_EQ(script.messages(), (QStringList{kQuestion, kQuestion}));
    const ui::ShownDialog &question = script.shown()[1];
    EXPECT_EQ(question.icon, ui::vbQuestion);
    EXPECT_EQ(question.buttons, ui::vbYesNo);
    EXPECT_EQ(question.title, QStringLiteral("Confirmation"));
    EXPECT_EQ(lines(), (QStringList{"R|10019", "R|10019", "R|10231", "R|10019"}));
}

TEST_F(UnitDoseListTest, ListWithoutLinesOffersNothingToSave)
{
    // Replaces the workspace the constructor set up with that of a patient who has no unit-dose
    // lines.
    workspaceOf(QStringLiteral("2610439"), QStringLiteral("00334801"), QStringLiteral("REGULAR DIET"), QStringLiteral("D01"));
    showList([](frmStopMeds &list) {
        // An empty list still has the heading row and one blank row, the same count as a list with
        // one line. Only the enabled state of the grid and of the save button tells the two apart.
        EXPECT_EQ(list.mshflexMeds->Rows(), 2);
        EXPECT_EQ(list.mshflexMeds->TextMatrix(0, frmStopMeds::ColContinue), QStringLiteral("Continue"));
        EXPECT_FALSE(list.mshflexMeds->isEnabled());
        EXPECT_FALSE(list.cmdOption[0]->isEnabled());
        list.cmdOption[1]->click();
        EXPECT_FALSE(ui::isLoaded<frmStopMeds>());
    });
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // One line is a list.
    db.insert(QStringLiteral("STATION..tbNurseUnitDose"),
              QVariantMap{{QStringLiteral("IDNum"), QStringLiteral("2610439")},
                          {QStringLiteral("ItemID"), QStringLiteral("PH-PARA5")},
                          {QStringLiteral("Status"), QStringLiteral(" ")}});
    showList([](frmStopMeds &list) {
        EXPECT_EQ(list.mshflexMeds->Rows(), 2);
        EXPECT_TRUE(list.mshflexMeds->isEnabled());
        EXPECT_TRUE(list.cmdOption[0]->isEnabled());
    });
}

} // namespace

// "Discontinue All" saved while the database fails under it: each case
// opens the list as the side menu does, over the lines as loaded; the three
// changed lines are written together or not at all.
TEST_F(UnitDoseListTest, EachFaultAtEachStatementIsToldAsItEndedAndSavedOnce)
{
    modStart::InstallErrorReporter();
    // Taken once before the sweep, as the source from which every run restores status and signer.
    const db::Recordset loaded =
        db.rows(QStringLiteral("STATION..tbNurseUnitDose"), QStringLiteral("IDNum = ? ORDER BY UnitDoseID"), {kPatient});
    frmStopMeds *form = nullptr;
    const auto opens = testsupport::opensEachTime<frmStopMeds>(script, form, [](frmStopMeds &) {});
    testsupport::SaveSweepKind kind;
    kind.name = QStringLiteral("Unit-dose list");
    // The rows are put back before the list opens, since a run whose save went through leaves them
    // changed and the list would then load marks that Discontinue All no longer alters.
    kind.inWindow = [&](const std::function<void()> &step) {
        for (int row = 0; row < loaded.recordCount(); ++row)
            db.exec(QStringLiteral("UPDATE STATION..tbNurseUnitDose SET Status = ?, UpdatedBy = ? WHERE UnitDoseID = ?"),
                    {loaded.value(row, QStringLiteral("Status")), loaded.value(row, QStringLiteral("UpdatedBy")),
                     loaded.value(row, QStringLiteral("UnitDoseID"))});
        opens(step);
    };
    // Checked before each use of form, because a run may already have closed the list and the
    // pointer alone does not tell.
    const auto open = [&] { return form && ui::isLoaded<frmStopMeds>(); };
    const QStringList discontinued{"NO", "NO", "NO", "NO"};
    kind.fill = [&] {
        if (open())
            form->optOption[1]->click();
    };
    kind.clickSave = [&] {
        if (open())
            form->cmdOption[0]->click();
    };
    kind.written = [&] {
        return db.count(QStringLiteral("STATION..tbNurseUnitDose"), QStringLiteral("IDNum = ? AND UpdatedBy = '10457'"), {kPatient});
    };
    kind.typingKept = [&] { return open() && column(*form->mshflexMeds, frmStopMeds::ColContinue) == discontinued; };
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
}
