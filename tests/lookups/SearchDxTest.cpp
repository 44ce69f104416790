// The doctor search by insurer role: which doctors it lists for a role and a
// name, the role's colour, and the hand-over of the chosen doctor to the
// case-rate discharge order's professional-fee list.

#include "SearchFixture.h"

#include "discharge/frmHBPSCaseRate.h"
#include "lookups/DoctorRoles.h"
#include "lookups/LookupValues.h"
#include "lookups/frmSearchDx.h"
#include "platform/ui/Convert.h"
#include "platform/ui/MsgBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace modStart;

namespace {

const QColor black = ui::colorFromNumber(0);
const QColor red = ui::colorFromNumber(255);
const QColor green = ui::colorFromNumber(32768);
const QColor blue = ui::colorFromNumber(16711680);

class SearchDxTest : public SearchTest
{
protected:
    frmSearchDx &open(const QString &role, const QString &searchKey)
    {
        frmSearchDx::setRole(role);
        frmSearchDx::setSearchKey(searchKey);
        frmSearchDx &dialog = ui::form<frmSearchDx>();
        dialog.show();
        return dialog;
    }

    static QColor roleListColor(const frmSearchDx &dialog) { return dialog.cboRoles->palette().color(QPalette::Text); }

    static QStringList roles(const frmSearchDx &dialog)
    {
        QStringList items;
        for (int i = 0; i < dialog.cboRoles->count(); ++i)
            items << dialog.cboRoles->itemText(i);
        return items;
    }

    static void pickRole(frmSearchDx &dialog, const QString &role)
    {
        const int index = dialog.cboRoles->findText(role);
        dialog.cboRoles->setCurrentIndex(index);
        emit dialog.cboRoles->activated(index);
    }

    static QList<QColor> rowColors(const ui::FlexGrid &grid, int row)
    {
        QList<QColor> colors;
        for (int c = 0; c < grid.Cols(); ++c)
            colors << grid.CellForeColor(row, c);
        return colors;
    }
};

TEST(RoleColourTest, ColourIsTheNumberTheTextBeginsWith)
{
    const struct
    {
        const char *text;
        double number;
    } cases[] = {
        {"255", 255},         {" 16 711 680 ", 16711680}, {"255 BLUE", 255}, {"&HFF0000", 16711680},
        {"&h00ff&", 255},     {"RED", 0},                 {"", 0},           {"1.5E3", 1500},
        {"-7.25x", -7.25},    {"+.5", 0.5},               {"2E", 2},
    };
    for (const auto &c : cases)
        EXPECT_EQ(lookups::leadingNumber(QString::fromLatin1(c.text)), c.number) << c.text;
}

TEST_F(SearchDxTest, OpensForEveryRoleWithTheSearchKeyNotShown)
{
    frmSearchDx &dialog = open(QString(), QStringLiteral("A"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral(" Search Window"));
    EXPECT_FALSE(dialog.cboRoles->isEnabled());
    EXPECT_FALSE(dialog.chkFilter->isChecked());
    EXPECT_TRUE(dialog.chkAutoSearch->isChecked());
    EXPECT_EQ(dialog.txtSearchStr->text(), QString());
    EXPECT_EQ(roles(dialog), (QStringList{QStringLiteral("ANESTHESIOLOGIST"), QStringLiteral("CARDIOLOGIST"),
                                          QStringLiteral("PHYSICIAN"), QStringLiteral("REFERRAL"),
                                          QStringLiteral("SURGEON")}));
    const ui::FlexGrid &grid = *dialog.grdDispWindow;
    EXPECT_EQ(grid.TextMatrix(0, 1), QStringLiteral("Doctor Name"));
    EXPECT_EQ(grid.TextMatrix(0, 2), QStringLiteral("Code"));
    EXPECT_EQ(grid.TextMatrix(0, 3), QStringLiteral("Role"));
    EXPECT_EQ(column(grid, 1), QStringList{QStringLiteral("ASHCROFT, MIRIAM LOUISE")});
    EXPECT_EQ(column(grid, 2), QStringList{QStringLiteral("D0101")});
    EXPECT_EQ(column(grid, 3), QStringList{QStringLiteral("PHYSICIAN")});
    EXPECT_EQ(dialog.lblTotal->text(), QStringLiteral("1"));
    EXPECT_EQ(roleListColor(dialog), black);
}

TEST_F(SearchDxTest, RoleFilterListsTheRolesDoctorsInItsColour)
{
    frmSearchDx &dialog = open(QStringLiteral("SURGEON"), QString());
    EXPECT_TRUE(dialog.chkFilter->isChecked());
    EXPECT_TRUE(dialog.cboRoles->isEnabled());
    EXPECT_EQ(dialog.cboRoles->currentText(), QStringLiteral("SURGEON"));
    EXPECT_EQ(roleListColor(dialog), red);
    EXPECT_EQ(column(*dialog.grdDispWindow, 2),
              (QStringList{QStringLiteral("D0102"), QStringLiteral("D0106"), QStringLiteral("D0110")}));
    EXPECT_EQ(dialog.lblTotal->text(), QStringLiteral("3"));

    // Picking another role empties the search box and lists that role's doctors.
    dialog.txtSearchStr->setText(QStringLiteral("IBARRA"));
    pickRole(dialog, QStringLiteral("ANESTHESIOLOGIST"));
    EXPECT_EQ(dialog.txtSearchStr->text(), QString());
    EXPECT_EQ(column(*dialog.grdDispWindow, 2), QStringList{QStringLiteral("D0109")});
    EXPECT_EQ(roleListColor(dialog), green);

    // Typed keys never reach the role list.
    QTest::keyClicks(dialog.cboRoles, QStringLiteral("XY"));
    EXPECT_EQ(dialog.cboRoles->currentText(), QStringLiteral("ANESTHESIOLOGIST"));

    // Switching the filter off lists the doctors of every role.
    dialog.chkFilter->click();
    EXPECT_FALSE(dialog.cboRoles->isEnabled());
    EXPECT_EQ(dialog.cboRoles->currentText(), QString());
    EXPECT_EQ(roleListColor(dialog), black);
    EXPECT_EQ(dialog.lblTotal->text(), QStringLiteral("12"));
}

TEST_F(SearchDxTest, RoleWithoutRowOrColourShowsInBlack)
{
    frmSearchDx &dialog = open(QStringLiteral("MIDWIFE"), QString());
    EXPECT_EQ(roleListColor(dialog), black);
    EXPECT_EQ(dialog.lblTotal->text(), QStringLiteral("0"));
    EXPECT_EQ(dialog.grdDispWindow->Rows(), 2);
    ui::unload<frmSearchDx>();

    db.exec(QStringLiteral("UPDATE STATION..tbPHICDxRole SET RoleColor = NULL WHERE Role = 'REFERRAL'"));
    script.answer(ui::vbOK);
    frmSearchDx &again = open(QStringLiteral("REFERRAL"), QString());
    EXPECT_EQ(roleListColor(again), black);
    ASSERT_EQ(script.messages().size(), 1);
    EXPECT_TRUE(script.messages()[0].startsWith(QStringLiteral("Invalid use of Null")));
}

TEST_F(SearchDxTest, MovingThroughTheGridCopiesNamesWithoutSearchingAgain)
{
    frmSearchDx &dialog = open(QString(), QString());
    ui::FlexGrid &grid = *dialog.grdDispWindow;
    ASSERT_EQ(dialog.lblTotal->text(), QStringLiteral("12"));

    QTest::keyClick(dialog.txtSearchStr, Qt::Key_Down);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(dialog.txtSearchStr->text(), QStringLiteral("ASHCROFT, MIRIAM LOUISE"));
    click(grid, 3, 2);
    EXPECT_EQ(dialog.txtSearchStr->text(), QStringLiteral("CASTELLANO, RUTH ELENA"));
    QTest::keyClick(grid.view(), Qt::Key_Down);
    EXPECT_EQ(dialog.txtSearchStr->text(), QStringLiteral("DELACROIX, SIMON PAUL"));
    EXPECT_EQ(dialog.lblTotal->text(), QStringLiteral("12"));

    // Typing in the box searches again.
    dialog.txtSearchStr->selectAll();
    QTest::keyClicks(dialog.txtSearchStr, QStringLiteral("KO"));
    EXPECT_EQ(column(grid, 2), QStringList{QStringLiteral("D0111")});

    // With AutoSearch off only Enter searches.
    dialog.chkAutoSearch->setChecked(false);
    dialog.txtSearchStr->selectAll();
    QTest::keyClicks(dialog.txtSearchStr, QStringLiteral("LIN"));
    EXPECT_EQ(column(grid, 2), QStringList{QStringLiteral("D0111")});
    QTest::keyClick(dialog.txtSearchStr, Qt::Key_Return);
    EXPECT_EQ(column(grid, 2), QStringList{QStringLiteral("D0112")});
}

TEST_F(SearchDxTest, SelectHandsTheDoctorToTheDischargeOrderInTheRoleColour)
{
    frmSearchDx &dialog = open(QStringLiteral("SURGEON"), QString());
    dialog.grdDispWindow->setRow(2);
    dialog.cmdSelect->click();
    EXPECT_FALSE(ui::isLoaded<frmSearchDx>());
    EXPECT_FALSE(DuplicateDoctor);

    frmHBPSCaseRate &order = ui::form<frmHBPSCaseRate>();
    const ui::FlexGrid &fees = *order.mshflxPF;
    EXPECT_EQ(fees.TextMatrix(1, 0), QStringLiteral("D0106"));
    EXPECT_EQ(fees.TextMatrix(1, 1), QStringLiteral("FONTAINE, GREGORY ALAN"));
    EXPECT_EQ(fees.TextMatrix(1, 3), QStringLiteral("SURGEON"));
    EXPECT_EQ(rowColors(fees, 1), QList<QColor>(4, red));
    // The entry goes on with the doctor's amount.
    EXPECT_EQ(fees.Col(), 2);
    order.txtEntry->setText(QStringLiteral("15000"));
    int key = Qt::Key_Return;
    order.txtEntry_KeyDown(key, 0);
    EXPECT_EQ(fees.TextMatrix(1, 2), QStringLiteral("15,000"));
    EXPECT_EQ(fees.Row(), 2);
    EXPECT_EQ(fees.Col(), 0);

    // The same doctor again is refused by the order and not coloured here.
    script.answer(ui::vbOK);
    frmSearchDx &again = open(QStringLiteral("SURGEON"), QString());
    again.grdDispWindow->setRow(2);
    doubleClick(*again.grdDispWindow, 2, 1);
    EXPECT_TRUE(DuplicateDoctor);
    ASSERT_EQ(script.messages().size(), 1);
    EXPECT_EQ(script.messages()[0], QStringLiteral("Name of doctor already exists. Please double-check the list."));
    EXPECT_EQ(fees.TextMatrix(2, 0), QString());
    EXPECT_NE(fees.CellForeColor(2, 0), red);
    EXPECT_FALSE(ui::isLoaded<frmSearchDx>());

    // Enter in the grid hands the row over, as the help line says.
    frmSearchDx &third = open(QString(), QStringLiteral("ASH"));
    QTest::keyClick(third.grdDispWindow->view(), Qt::Key_Return);
    EXPECT_FALSE(DuplicateDoctor);
    EXPECT_EQ(fees.TextMatrix(2, 0), QStringLiteral("D0101"));
    EXPECT_EQ(fees.TextMatrix(2, 3), QStringLiteral("PHYSICIAN"));
    EXPECT_EQ(rowColors(fees, 2), QList<QColor>(4, blue));
}

TEST_F(SearchDxTest, NoMatchHandsNothingOverAndEscapeLeaves)
{
    frmSearchDx &dialog = open(QString(), QStringLiteral("ZZZ"));
    EXPECT_EQ(dialog.lblTotal->text(), QStringLiteral("0"));
    EXPECT_EQ(dialog.grdDispWindow->TextMatrix(1, 2), QString());
    DuplicateDoctor = true;
    dialog.cmdSelect->click();
    EXPECT_FALSE(DuplicateDoctor);
    EXPECT_FALSE(ui::isLoaded<frmHBPSCaseRate>());
    EXPECT_FALSE(ui::isLoaded<frmSearchDx>());

    frmSearchDx &again = open(QString(), QString());
    QTest::keyClick(again.txtSearchStr, Qt::Key_Escape);
    EXPECT_FALSE(ui::isLoaded<frmSearchDx>());
    EXPECT_FALSE(ui::isLoaded<frmHBPSCaseRate>());
}

TEST_F(SearchDxTest, DischargeOrderRefusesAnUnknownDoctorCode)
{
    frmHBPSCaseRate &order = ui::form<frmHBPSCaseRate>();
    order.txtEntry->setText(QStringLiteral("D9999"));
    script.answer(ui::vbOK);
    int key = Qt::Key_Return;
    order.txtEntry_KeyDown(key, 0);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].text, QStringLiteral("You have entered an invalid doctor code."));
    EXPECT_EQ(script.shown()[0].icon, ui::vbInformation);
    EXPECT_EQ(order.mshflxPF->TextMatrix(1, 0), QString());
    EXPECT_FALSE(DuplicateDoctor);
}

} // namespace
