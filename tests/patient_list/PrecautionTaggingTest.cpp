// Precaution tagging from the patient list's pop-up menu, in its two styles,
// and the colours of the list's first column.

#include "workspace/WorkspaceFixture.h"

#include "patient_list/modPrecautionTagging.h"
#include "platform/ui/Convert.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStartErrors.h"
#include "support/SaveFaults.h"

#include <QAction>
#include <QMenu>

using namespace modPrecautionTagging;

namespace {

constexpr qint32 kWhite = 16777215;
constexpr qint32 kTeal = 8421376;
constexpr qint32 kListColour = 0xC0C0C0; // what the list's own colour coding gave the cell

class PrecautionTaggingTest : public WorkspaceTest
{
protected:
    PrecautionTaggingTest()
    {
        // The patient list's grid: admission number and names in columns 1 to 4.
        grid.setCols(12);
        grid.setRows(int(patients.size()) + 1);
        for (int row = 1; row <= int(patients.size()); ++row) {
            const db::Recordset name = db.connection().query(
                QStringLiteral("SELECT M.LastName, M.FirstName, M.MiddleName FROM PATIENT_DATA..tbPatient P "
                               "JOIN PATIENT_DATA..tbMaster M ON M.HospNum = P.HospNum WHERE P.IDNum = ?"),
                {patients[row - 1]});
            grid.setTextMatrix(row, 1, patients[row - 1]);
            for (int col = 2; col <= 4; ++col)
                grid.setTextMatrix(row, col, name.field(col - 2).toString());
            grid.setCellBackColor(row, 0, kListColour);
        }
        setting(QStringLiteral("NurseEnableNewPrecaution"), QStringLiteral("1"));
    }

    /// The right-click on a row and the choice of a pop-up item; the boxes
    /// that follow get `answers`.
    void tagFromMenu(int row, const QString &item, const QList<int> &answers = {})
    {
        grid.setRow(row);
        script.chooseMenu(item);
        for (int answer : answers)
            script.answer(answer);
        ui::PopupMenu(mnuPerPatient);
    }

    QString precautionOf(const QString &table, const QString &idNum)
    {
        return db.rows(table, QStringLiteral("IDNum = ?"), {idNum}).text(QStringLiteral("PrecautionID"));
    }

    qint64 cellColour(int row) const { return ui::colorToNumber(grid.CellBackColor(row, 0)); }

    QStringList stationLog()
    {
        const db::Recordset rows = db.rows(QStringLiteral("STATION..tbStationLogs"));
        QStringList lines;
        for (int row = 0; row < rows.recordCount(); ++row)
            lines << rows.value(row, QStringLiteral("Idnum")).toString() + u'|' +
                         rows.value(row, QStringLiteral("Remarks")).toString() + u'|' +
                         rows.value(row, QStringLiteral("UserID")).toString() + u'|' +
                         rows.value(row, QStringLiteral("StationID")).toString();
        return lines;
    }

    // No code (counts as standard) and admitted through the emergency room;
    // contact; droplet; fall risk, a code of the hospital's own table.
    const QStringList patients{QStringLiteral("2610447"), QStringLiteral("2610424"), QStringLiteral("2610486"),
                               QStringLiteral("2610585")};
    ui::FlexGrid grid;
    QMenu mnuPerPatient{QStringLiteral("Report Per Patient (All Clients)")};
    // The patient list's owner, whose save the tag is.
    ui::WindowWork listWork{&grid};
    PrecautionMenus menus{&mnuPerPatient, &grid, listWork.declareSave(QStringLiteral("modPrecautionTagging.TagPrecaution"))};
};

TEST_F(PrecautionTaggingTest, FixedStyleTagsTheAdmissionAndRecoloursTheList)
{
    grid.setRow(2);
    menus.ApplyMenuStyle();
    EXPECT_TRUE(menus.mnuNewPrecaution->menuAction()->isVisible());
    EXPECT_FALSE(menus.mnuBuildFilePrecaution->menuAction()->isVisible());
    EXPECT_EQ(menus.mnuDropPrecaution->text(), QStringLiteral("Droplet Precaution (Blue)"));
    // White, green, blue; a code outside the five keeps the list's colour.
    EXPECT_EQ(cellColour(1), kWhite);
    EXPECT_EQ(cellColour(2), 65280);
    EXPECT_EQ(cellColour(3), 16711680);
    EXPECT_EQ(cellColour(4), kListColour);
    // Written by address: the current cell stays where the nurse left it.
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 1);

    tagFromMenu(1, QStringLiteral("mnuAirBornePrecaution"), {ui::vbOK});

    EXPECT_EQ(validations, 1);
    ASSERT_EQ(script.messages().size(), 1);
    const ui::ShownDialog &told = script.shown().last();
    EXPECT_EQ(told.text, QStringLiteral("Precaution successfully updated for patient ") + grid.TextMatrix(1, 2) +
                             QStringLiteral(", ") + grid.TextMatrix(1, 3) + u' ' + grid.TextMatrix(1, 4) + u'.');
    EXPECT_EQ(told.icon, ui::vbInformation);
    EXPECT_EQ(told.title, QStringLiteral("Notification"));
    EXPECT_EQ(precautionOf(QStringLiteral("PATIENT_DATA..tbPatient"), QStringLiteral("2610447")), QStringLiteral("4"));
    // The fixed style leaves the emergency-room visit alone.
    EXPECT_EQ(precautionOf(QStringLiteral("PATIENT_DATA..tbOutPatient"), QStringLiteral("2600878B")), QString());
    EXPECT_EQ(stationLog(), QStringList{QStringLiteral("2610447|UPDATE PRECAUTION: 4|10457|4SW")});
    EXPECT_EQ(cellColour(1), 255);
}

TEST_F(PrecautionTaggingTest, CodeTableStyleTagsTheAdmissionAndItsEmergencyRoomVisit)
{
    setting(QStringLiteral("UseBuildPrecaution"), QStringLiteral("1"));
    menus.ApplyMenuStyle();
    EXPECT_FALSE(menus.mnuNewPrecaution->menuAction()->isVisible());
    EXPECT_TRUE(menus.mnuBuildFilePrecaution->menuAction()->isVisible());
    EXPECT_TRUE(menus.mnuBuildFilePrecaution->menuAction()->isEnabled());
    // The active codes only, in code order, each item carrying its code.
    ASSERT_EQ(menus.mnuPrecautionItems.size(), 6);
    EXPECT_EQ(menus.mnuPrecautionItems[0]->text(), QStringLiteral("STANDARD PRECAUTION"));
    EXPECT_EQ(menus.mnuPrecautionItems[5]->text(), QStringLiteral("FALL RISK"));
    EXPECT_EQ(menus.mnuPrecautionItems[5]->data().toInt(), 6);
    // The table's colours: no code reads as standard.
    EXPECT_EQ(cellColour(1), 0xFFFFFF);
    EXPECT_EQ(cellColour(2), 0x00C000);
    EXPECT_EQ(cellColour(4), 0x0080FF);

    tagFromMenu(1, QStringLiteral("mnuPrecautionItems(5)"), {ui::vbOK});
    EXPECT_EQ(precautionOf(QStringLiteral("PATIENT_DATA..tbPatient"), QStringLiteral("2610447")), QStringLiteral("6"));
    EXPECT_EQ(precautionOf(QStringLiteral("PATIENT_DATA..tbOutPatient"), QStringLiteral("2600878B")), QStringLiteral("6"));
    EXPECT_EQ(stationLog(), QStringList{QStringLiteral("2610447|UPDATE PRECAUTION: 6|10457|4SW")});
    EXPECT_EQ(cellColour(1), 0x0080FF);

    // A code the table lacks shows teal; a second load keeps one item a code.
    db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET PrecautionID = '9' WHERE IDNum = '2610424'"));
    menus.ApplyMenuStyle();
    EXPECT_EQ(cellColour(2), kTeal);
    EXPECT_EQ(menus.mnuPrecautionItems.size(), 6);
}

// The list painted the patient's precaution as she saw it (contact,
// green); another station tags him airborne before she does: her tag is
// refused in words, before her signature, nothing is written or logged, and
// the list shows the precaution on file. Chosen again over what she now
// sees, it goes through.
TEST_F(PrecautionTaggingTest, ATagOverAPrecautionChangedAtAnotherStationIsRefused)
{
    menus.ApplyMenuStyle();
    ASSERT_EQ(cellColour(2), 65280);
    db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET PrecautionID = '4' WHERE IDNum = '2610424'"));
    tagFromMenu(2, QStringLiteral("mnuDropPrecaution"), {ui::vbOK});
    EXPECT_EQ(script.messages(),
              QStringList{QStringLiteral("The patient's precaution was changed at another station since the list was read. "
                                         "Nothing was saved; the list now shows the precaution on file.")});
    EXPECT_EQ(validations, 0);
    EXPECT_EQ(precautionOf(QStringLiteral("PATIENT_DATA..tbPatient"), QStringLiteral("2610424")), QStringLiteral("4"));
    EXPECT_TRUE(stationLog().isEmpty());
    EXPECT_EQ(cellColour(2), 255);

    script.clearShown();
    tagFromMenu(2, QStringLiteral("mnuDropPrecaution"), {ui::vbOK});
    EXPECT_EQ(validations, 1);
    EXPECT_EQ(precautionOf(QStringLiteral("PATIENT_DATA..tbPatient"), QStringLiteral("2610424")), QStringLiteral("2"));
    EXPECT_EQ(cellColour(2), 16711680);
}

TEST_F(PrecautionTaggingTest, NothingIsTaggedWithoutAPatientOrAValidatedNurse)
{
    // The row of an empty list.
    grid.setRows(2);
    for (int col = 1; col <= 4; ++col)
        grid.setTextMatrix(1, col, QString());
    menus.ApplyMenuStyle();
    tagFromMenu(1, QStringLiteral("mnuStdPrecaution"), {ui::vbOK});
    EXPECT_EQ(validations, 0);
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Please select patient.")});
    EXPECT_EQ(script.shown().last().icon, ui::vbInformation);
    EXPECT_EQ(script.shown().last().title, QStringLiteral("Notification"));

    // A patient, but the validation abandoned: nothing written, nothing said.
    grid.setTextMatrix(1, 1, QStringLiteral("2610447"));
    validatingNurse.clear();
    script.clearShown();
    tagFromMenu(1, QStringLiteral("mnuStdPrecaution"));
    EXPECT_EQ(validations, 1);
    EXPECT_EQ(script.messages(), QStringList());
    EXPECT_EQ(precautionOf(QStringLiteral("PATIENT_DATA..tbPatient"), QStringLiteral("2610447")), QString());
    EXPECT_EQ(stationLog(), QStringList());
}

TEST_F(PrecautionTaggingTest, EmptyCodeTableOffersNoItem)
{
    setting(QStringLiteral("UseBuildPrecaution"), QStringLiteral("1"));
    db.exec(QStringLiteral("UPDATE BUILD_FILE..tbCoPrecautions SET Status = 'I'"));
    menus.ApplyMenuStyle();
    ASSERT_EQ(menus.mnuPrecautionItems.size(), 1);
    EXPECT_FALSE(menus.mnuPrecautionItems[0]->isVisible());
}

TEST_F(PrecautionTaggingTest, SwitchedOffTheFixedItemsHideAndTheTableMenuStaysGreyed)
{
    setting(QStringLiteral("NurseEnableNewPrecaution"), QStringLiteral("0"));
    modStart::ClientName = QStringLiteral("QEL");
    menus.ApplyMenuStyle();
    EXPECT_FALSE(menus.mnuNewPrecaution->menuAction()->isVisible());
    EXPECT_TRUE(menus.mnuBuildFilePrecaution->menuAction()->isVisible());
    EXPECT_FALSE(menus.mnuBuildFilePrecaution->menuAction()->isEnabled());
    EXPECT_EQ(cellColour(1), kListColour);
    EXPECT_EQ(menus.mnuDropPrecaution->text(), QStringLiteral("Droplet Precaution(Yellow)"));
    EXPECT_EQ(menus.mnuProtectivePrecaution->text(), QStringLiteral("Protective Environment(Pink)"));
}

} // namespace

// A tag chosen from the pop-up menu while the database fails under it: the
// code lands once (on the admission, and in the code table's style on its
// emergency-room visit too), or nowhere and the nurse is told so; she then
// chooses it again from the same row.
TEST_F(PrecautionTaggingTest, EachFaultAtEachStatementIsToldAsItEndedAndTaggedOnce)
{
    modStart::InstallErrorReporter();
    const QString admission = QStringLiteral("2610447");
    const QString erVisit = QStringLiteral("2600878B");
    const auto codeTable = [] { return modStart::Parameters().UseBuildPrecaution(); };
    const auto code = [&] { return codeTable() ? QStringLiteral("6") : QStringLiteral("4"); };
    menus.ApplyMenuStyle();
    // What the nurse was last told of the tag: until it says updated, the
    // tag is still hers to choose again.
    QString told;
    testsupport::SaveSweepKind kind;
    kind.name = QStringLiteral("Precaution tag");
    kind.inWindow = [&](const std::function<void()> &step) {
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET PrecautionID = NULL WHERE IDNum = ?"), {admission});
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET PrecautionID = NULL WHERE IDNum = ?"), {erVisit});
        // The list as read after the reset: a tag goes over what it shows.
        CheckCurrentPrecaution(grid);
        step();
    };
    kind.fill = [] {};
    kind.clickSave = [&] {
        told.clear();
        grid.setRow(1);
        // The nurse's script of the sweep is the one in force: the item is
        // chosen through it.
        ui::DialogScript::active()->chooseMenu(codeTable() ? QStringLiteral("mnuPrecautionItems(5)")
                                                           : QStringLiteral("mnuAirBornePrecaution"));
        ui::PopupMenu(mnuPerPatient);
    };
    kind.answer = [&](const ui::ShownDialog &box) {
        told = box.text;
        return 0;
    };
    kind.written = [&] {
        return (precautionOf(QStringLiteral("PATIENT_DATA..tbPatient"), admission) == code() ? 1 : 0)
               + (codeTable() && precautionOf(QStringLiteral("PATIENT_DATA..tbOutPatient"), erVisit) == code() ? 1 : 0);
    };
    kind.typingKept = [&] { return !told.startsWith(QLatin1String("Precaution successfully updated")); };
    kind.extraChecksOn = [&] {
        setting(QStringLiteral("UseBuildPrecaution"), QStringLiteral("1"));
        menus.ApplyMenuStyle();
    };
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
}
