// Laboratory profiles among the orders, on the workspace's own grids and
// laboratory list: loading a profile's members, refusing a member already
// covered, removing covered orders (the last one blanked, its list entry put
// back unticked) and forgetting a withdrawn profile.

#include "LookupsFixture.h"

#include "lookups/modStartLabProfiles.h"
#include "platform/db/DbError.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "workspace/frmFinal.h"

#include <stdexcept>

using namespace modStart;

namespace {

/// A laboratory list entry: the exam name, then its code at characters 56 to 59.
QString listEntry(const QString &name, const QString &code)
{
    // The name is padded to 55 characters, which puts the code at 56 to 59: CREATININE has 10
    // letters and gets 45 blanks. A longer name is not cut and would push the code out of its
    // place, so names here must stay within 55.
    return name.leftJustified(55) + code;
}

// Fills the catalogue with two profiles and drives the profile functions on the grids and the
// laboratory list of the workspace form. A test first puts orders in the grid, then loads a
// profile, and only then asks what is covered or has it removed, because the functions compare
// against the profile rows loaded so far. Orders ticked from the list carry the entry's text and
// index in the grid, which is how a removal finds its way back to the list.
class LabProfilesTest : public LookupsTest
{
protected:
    LabProfilesTest()
    {
        exam(QStringLiteral("L004"), QStringLiteral("FASTING BLOOD SUGAR"));
        exam(QStringLiteral("L008"), QStringLiteral("SERUM ELECTROLYTES"));
        exam(QStringLiteral("L009"), QStringLiteral("CHEMISTRY PANEL"));
        exam(QStringLiteral("L010"), QStringLiteral("CREATININE"));
        exam(QStringLiteral("L012"), QStringLiteral("LIPID PROFILE"));
        exam(QStringLiteral("L013"), QStringLiteral("TOTAL CHOLESTEROL"));
        // L009 has three members and L012 two. The two share none, so a test can tell from a
        // member's code which profile brought it in.
        member(QStringLiteral("L009"), QStringLiteral("L004"), 1);
        member(QStringLiteral("L009"), QStringLiteral("L008"), 2);
        member(QStringLiteral("L009"), QStringLiteral("L010"), 3);
        member(QStringLiteral("L012"), QStringLiteral("L013"), 1);
        // A member without a catalogue row: its name reads as empty.
        member(QStringLiteral("L012"), QStringLiteral("L099"), 2);
    }

    void exam(const QString &code, const QString &name)
    {
        db.insert(QStringLiteral("BUILD_FILE..tbCoLabExam"),
                  QVariantMap{{QStringLiteral("LabExamID"), code}, {QStringLiteral("Description"), name}});
    }

    // The order number fixes the sequence in which the tests expect the members to appear in the
    // profile grid.
    void member(const QString &profile, const QString &code, int order)
    {
        db.insert(QStringLiteral("BUILD_FILE..tbCoLabProfile"),
                  QVariantMap{{QStringLiteral("ProfileID"), profile}, {QStringLiteral("LabExamID"), code},
                              {QStringLiteral("SortOrder"), order}});
    }

    frmFinal &workspace() { return ui::form<frmFinal>(); }
    ui::FlexGrid &orders() { return *workspace().mshflexOrders; }
    ui::FlexGrid &profiles() { return *workspace().mshflexProfileList; }
    ui::CheckListBox &labList() { return *workspace().lstListLaboratory; }

    /// Ticks a laboratory list entry into the orders grid, as the request tab
    /// does: department, code and name, the entry's text and index.
    void tickFromList(const QString &code)
    {
        // An ASSERT in a helper ends only the helper and not the test that called it, so a code
        // missing from the list records a failure and the test goes on without that order.
        const int index = listIndexOf(code);
        ASSERT_GE(index, 0) << code.toStdString();
        labList().setSelected(index, true);
        // The index is stored as text beside the entry, as the position the tick came from. It
        // stays right only while the list keeps its order.
        addOrder(code, labList().List(index), QString::number(index));
    }

    int listIndexOf(const QString &code)
    {
        // Gives the first entry with the code, or -1 when there is none. Positions 56 and 59 are
        // counted from one and both belong to the code.
        for (int index = 0; index < labList().ListCount(); ++index) {
            if (ui::CheckListBox::field(labList().List(index), 56, 59) == code)
                return index;
        }
        return -1;
    }

    void addOrder(const QString &code, const QString &entryText = {}, const QString &entryIndex = {})
    {
        ui::FlexGrid &grid = orders();
        int row = 1;
        // Row 0 is the heading, and an empty grid still has a blank row 1. A blank department
        // there means that the first order fills this row; otherwise a new row is added at the
        // end.
        if (!grid.TextMatrix(1, 1).isEmpty()) {
            grid.setRows(grid.Rows() + 1);
            row = grid.Rows() - 1;
        }
        grid.setTextMatrix(row, 1, code.startsWith(u'X') ? QStringLiteral("XR") : QStringLiteral("LB"));
        grid.setTextMatrix(row, 2, code);
        grid.setTextMatrix(row, 3, QStringLiteral("NAME OF ") + code);
        // Both cells stay empty for an order that was not ticked in the list, and such an order
        // has no entry to untick when it is removed.
        grid.setTextMatrix(row, 10, entryText);
        grid.setTextMatrix(row, 11, entryIndex);
    }

    // Starts below the heading. A grid emptied down to its blank row gives one empty code, not an
    // empty list.
    QStringList orderCodes()
    {
        QStringList codes;
        for (int row = 1; row < orders().Rows(); ++row)
            codes << orders().TextMatrix(row, 2);
        return codes;
    }

    // Joins the member's code and name and the profile's code and name. A blank row therefore
    // reads as three bars.
    QStringList profileRows()
    {
        QStringList rows;
        for (int row = 1; row < profiles().Rows(); ++row) {
            QStringList cells;
            for (int col = 1; col <= 4; ++col)
                cells << profiles().TextMatrix(row, col);
            rows << cells.join(u'|');
        }
        return rows;
    }

    // The indexes that result are 0 for L010, 1 for L004, 2 for L001 and 3 for L005. The first two
    // are members of L009, the others belong to no profile.
    void fillLabList()
    {
        labList().AddItem(listEntry(QStringLiteral("CREATININE"), QStringLiteral("L010")));
        labList().AddItem(listEntry(QStringLiteral("FASTING BLOOD SUGAR"), QStringLiteral("L004")));
        labList().AddItem(listEntry(QStringLiteral("COMPLETE BLOOD COUNT"), QStringLiteral("L001")));
        labList().AddItem(listEntry(QStringLiteral("URINALYSIS"), QStringLiteral("L005")));
    }
};

TEST_F(LabProfilesTest, ProfileMembersFillTheEmptyRowThenFollowTheExistingOnes)
{
    // The grid starts with a heading and one blank row; column 0 is followed by the four columns
    // that a member fills.
    EXPECT_EQ(profiles().Rows(), 2);
    EXPECT_EQ(profiles().Cols(), 5);

    EXPECT_FALSE(LoadProfileExams(QStringLiteral("L004"), profiles())); // an ordinary exam
    EXPECT_EQ(profileRows(), QStringList{QStringLiteral("|||")});

    // The blanks around the code are dropped. The first member takes the blank row and the second
    // gets a new one.
    EXPECT_TRUE(LoadProfileExams(QStringLiteral(" L012 "), profiles()));
    EXPECT_EQ(profileRows(), (QStringList{QStringLiteral("L013|TOTAL CHOLESTEROL|L012|LIPID PROFILE"),
                                          QStringLiteral("L099||L012|LIPID PROFILE")}));

    // A second profile is added below the first: two members and three more, with the heading,
    // make the 6 rows checked further down.
    EXPECT_TRUE(LoadProfileExams(QStringLiteral("L009"), profiles()));
    EXPECT_EQ(profileRows(), (QStringList{QStringLiteral("L013|TOTAL CHOLESTEROL|L012|LIPID PROFILE"),
                                          QStringLiteral("L099||L012|LIPID PROFILE"),
                                          QStringLiteral("L004|FASTING BLOOD SUGAR|L009|CHEMISTRY PANEL"),
                                          QStringLiteral("L008|SERUM ELECTROLYTES|L009|CHEMISTRY PANEL"),
                                          QStringLiteral("L010|CREATININE|L009|CHEMISTRY PANEL")}));

    // An unknown code answers like an ordinary exam and leaves the rows alone.
    EXPECT_FALSE(LoadProfileExams(QStringLiteral("L777"), profiles()));
    EXPECT_EQ(profiles().Rows(), 6);
    EXPECT_TRUE(script.shown().isEmpty());

    breakTable(QStringLiteral("BUILD_FILE.tbCoLabProfile"));
    EXPECT_THROW(LoadProfileExams(QStringLiteral("L009"), profiles()), db::DbError);
}

TEST_F(LabProfilesTest, AnOrderOrAnExamCoveredByAProfileIsNamedInAWarning)
{
    ASSERT_TRUE(LoadProfileExams(QStringLiteral("L009"), profiles()));
    addOrder(QStringLiteral("X001"));
    EXPECT_FALSE(IsOrderInProfile(profiles(), orders(), 2));
    // The blanks around this code must not keep the order from matching the member L008, in
    // contrast to the single-exam check below.
    addOrder(QStringLiteral(" L008 "));

    script.answer(ui::vbOK);
    EXPECT_TRUE(IsOrderInProfile(profiles(), orders(), 2));
    // Column 1 holds departments, which no profile covers.
    EXPECT_FALSE(IsOrderInProfile(profiles(), orders(), 1));

    script.answer(ui::vbOK);
    EXPECT_TRUE(IsExamInProfile(QStringLiteral("L010"), profiles()));
    // The code is compared as passed.
    EXPECT_FALSE(IsExamInProfile(QStringLiteral("L010 "), profiles()));
    // L012 is itself a profile, but it is not loaded here and is no member of L009.
    EXPECT_FALSE(IsExamInProfile(QStringLiteral("L012"), profiles()));

    // Six checks ran and only the two that found a covered exam may have shown a box.
    ASSERT_EQ(script.shown().size(), 2);
    EXPECT_EQ(script.shown()[0].text,
              QStringLiteral("The Exam SERUM ELECTROLYTES in the ORDER LIST is included in this Profile(CHEMISTRY PANEL)"));
    EXPECT_EQ(script.shown()[1].text, QStringLiteral("This Exam CREATININE is included in this Profile(CHEMISTRY PANEL)"));
    for (const ui::ShownDialog &box : script.shown()) {
        EXPECT_EQ(box.icon, ui::vbExclamation);
        EXPECT_EQ(box.buttons, ui::vbOKOnly);
        EXPECT_EQ(box.title, QStringLiteral("Notification"));
    }
}

TEST_F(LabProfilesTest, CoveredOrdersLeaveTheGridAndTheirListEntriesComeBackUnticked)
{
    fillLabList();
    tickFromList(QStringLiteral("L004"));
    addOrder(QStringLiteral("X001"));
    tickFromList(QStringLiteral("L010"));
    tickFromList(QStringLiteral("L001"));
    addOrder(QStringLiteral("L008")); // typed, not ticked in the list
    // Copied after the ticks and before the removal, to prove that the entries return with the
    // same text at the same places.
    const QStringList listBefore{labList().List(0), labList().List(1), labList().List(2), labList().List(3)};

    ASSERT_TRUE(LoadProfileExams(QStringLiteral("L009"), profiles()));
    // The 2 is the orders column that holds the exam code.
    RemoveOrdersInProfile(profiles(), orders(), 2, &labList());

    // L004, L010 and L008 go, from the first, a middle and the last row, so removing a row must
    // not make the search skip the next one. L008 goes too although it never came from the list.
    EXPECT_EQ(orderCodes(), (QStringList{QStringLiteral("X001"), QStringLiteral("L001")}));
    // The same entries in the list's own order; only the covered ones lost their tick.
    ASSERT_EQ(labList().ListCount(), 4);
    for (int index = 0; index < 4; ++index) {
        EXPECT_EQ(labList().List(index), listBefore.at(index));
        const QString code = ui::CheckListBox::field(labList().List(index), 56, 59);
        // L001 was ticked and is not covered, so its tick must survive. L005 was never ticked.
        EXPECT_EQ(labList().Selected(index), code == QLatin1String("L001")) << code.toStdString();
    }
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_F(LabProfilesTest, TheOnlyCoveredOrderIsBlankedInEveryColumn)
{
    fillLabList();
    tickFromList(QStringLiteral("L004"));
    // Ticking filled only some of the columns. The rest get a marker such as c5, so a column that
    // the removal forgot to blank would be seen.
    for (int col = 0; col < orders().Cols(); ++col) {
        if (orders().TextMatrix(1, col).isEmpty())
            orders().setTextMatrix(1, col, QStringLiteral("c%1").arg(col));
    }
    ASSERT_TRUE(LoadProfileExams(QStringLiteral("L009"), profiles()));

    RemoveOrdersInProfile(profiles(), orders(), 2, &labList());

    // The row is blanked and not removed, which keeps the heading and one blank row for the next
    // order.
    ASSERT_EQ(orders().Rows(), 2);
    for (int col = 0; col < orders().Cols(); ++col)
        EXPECT_TRUE(orders().TextMatrix(1, col).isEmpty()) << "column " << col;
    EXPECT_FALSE(labList().Selected(listIndexOf(QStringLiteral("L004"))));

    // Nothing left to remove: the empty grid and the list stay as they are.
    labList().setSelected(0, true);
    // Entry 0 is L010, a member of the loaded profile, yet it keeps its tick: the removal works
    // from the orders in the grid and not from the list.
    RemoveOrdersInProfile(profiles(), orders(), 2, &labList());
    EXPECT_EQ(orders().Rows(), 2);
    EXPECT_TRUE(labList().Selected(0));
    EXPECT_EQ(labList().ListCount(), 4);
}

TEST_F(LabProfilesTest, EntryGridOfTheRequestFormKeepsTheListAlone)
{
    // The department entry form keeps the exam code in column 1 and has no
    // laboratory list of its own.
    fillLabList();
    // Eight columns end at index 7, so this grid has no room for the entry text and index that the
    // orders grid keeps in columns 10 and 11.
    ui::FlexGrid entry;
    entry.setCols(8);
    entry.setRows(3);
    entry.setTextMatrix(1, 1, QStringLiteral("L013"));
    entry.setTextMatrix(2, 1, QStringLiteral("L001"));
    entry.setTextMatrix(1, 7, QStringLiteral("kept"));
    ASSERT_TRUE(LoadProfileExams(QStringLiteral("L012"), profiles()));

    // The exam code is in column 1 here, and no list is passed, so only the grid may change. L013
    // is a member of L012 and leaves; L001 moves up to row 1.
    RemoveOrdersInProfile(profiles(), entry, 1);
    EXPECT_EQ(entry.Rows(), 2);
    EXPECT_EQ(entry.TextMatrix(1, 1), QStringLiteral("L001"));

    entry.setTextMatrix(1, 1, QStringLiteral("L013"));
    RemoveOrdersInProfile(profiles(), entry, 1);
    // L013 was now the only order, so its row is blanked and the grid keeps its two rows.
    EXPECT_EQ(entry.Rows(), 2);
    EXPECT_EQ(entry.TextMatrix(1, 1), QString());
    EXPECT_EQ(labList().ListCount(), 4);
}

TEST_F(LabProfilesTest, AStaleListIndexReachesTheCallerWithTheGridAsFarAsItGot)
{
    fillLabList();
    addOrder(QStringLiteral("X001"));
    // The list has 4 entries, 0 to 3, so index 9 points past its end, while the order itself is
    // covered by L009.
    addOrder(QStringLiteral("L004"), listEntry(QStringLiteral("FASTING BLOOD SUGAR"), QStringLiteral("L004")),
             QStringLiteral("9"));
    ASSERT_TRUE(LoadProfileExams(QStringLiteral("L009"), profiles()));
    EXPECT_THROW(RemoveOrdersInProfile(profiles(), orders(), 2, &labList()), std::out_of_range);
    // The error comes before the covered row is taken out, so L004 is still in the grid when the
    // caller gets control.
    EXPECT_EQ(orderCodes(), (QStringList{QStringLiteral("X001"), QStringLiteral("L004")}));

    // An index that is not a number fails in another way than one out of range: the caller gets a
    // DbError, so it has to be ready for both types.
    orders().setTextMatrix(2, 11, QStringLiteral("first"));
    EXPECT_THROW(RemoveOrdersInProfile(profiles(), orders(), 2, &labList()), db::DbError);
}

TEST_F(LabProfilesTest, AWithdrawnProfileTakesItsMembersAlong)
{
    ASSERT_TRUE(LoadProfileExams(QStringLiteral("L012"), profiles()));
    ASSERT_TRUE(LoadProfileExams(QStringLiteral("L009"), profiles()));

    // Only the three rows that name L009 as their profile leave; the code is matched without its
    // blanks.
    RemoveProfileExams(QStringLiteral(" L009 "), profiles());
    EXPECT_EQ(profileRows(), (QStringList{QStringLiteral("L013|TOTAL CHOLESTEROL|L012|LIPID PROFILE"),
                                          QStringLiteral("L099||L012|LIPID PROFILE")}));
    // L001 is no profile, so the heading and the two members of L012 stay.
    RemoveProfileExams(QStringLiteral("L001"), profiles());
    EXPECT_EQ(profiles().Rows(), 3);

    // The last profile leaves one blank row, which the next profile fills.
    RemoveProfileExams(QStringLiteral("L012"), profiles());
    EXPECT_EQ(profileRows(), QStringList{QStringLiteral("|||")});
    // Withdrawing the same profile again finds only the blank row and must leave it in place.
    RemoveProfileExams(QStringLiteral("L012"), profiles());
    EXPECT_EQ(profileRows(), QStringList{QStringLiteral("|||")});
    ASSERT_TRUE(LoadProfileExams(QStringLiteral("L012"), profiles()));
    EXPECT_EQ(profileRows().value(0), QStringLiteral("L013|TOTAL CHOLESTEROL|L012|LIPID PROFILE"));
    // Two members and the heading. A fourth row would mean that the blank one was left standing
    // and not filled.
    EXPECT_EQ(profiles().Rows(), 3);
    EXPECT_TRUE(script.shown().isEmpty());
}

} // namespace
