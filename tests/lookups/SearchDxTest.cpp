// The doctor search by insurer role: which doctors it lists for a role and a
// name, the role's colour, the doctor it answers, and how the case-rate
// discharge order enters that doctor in its professional-fee list.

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

#include <functional>
#include <optional>

using namespace modStart;

namespace {

const QColor black = ui::colorFromNumber(0);
const QColor red = ui::colorFromNumber(255);
const QColor green = ui::colorFromNumber(32768);
const QColor blue = ui::colorFromNumber(16711680);

class SearchDxTest : public SearchTest
{
protected:
    using Chosen = std::optional<frmSearchDx::ChosenDoctor>;

    /// Asks the search on `role` and `searchKey`; `inside` works the dialog
    /// while it is shown.
    Chosen ask(const QString &role, const QString &searchKey, const std::function<void(frmSearchDx &)> &inside)
    {
        bool shown = false;
        script.onModal(QStringLiteral("frmSearchDx"), [&](QDialog &form) {
            shown = true;
            inside(static_cast<frmSearchDx &>(form));
        });
        Chosen chosen = frmSearchDx::ask(role, searchKey);
        EXPECT_TRUE(shown);
        EXPECT_FALSE(ui::isLoaded<frmSearchDx>());
        return chosen;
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
        EXPECT_EQ(lookups::colorValue(QString::fromLatin1(c.text)), c.number) << c.text;
}

TEST_F(SearchDxTest, OpensForEveryRoleWithTheSearchKeyNotShown)
{
    const Chosen chosen = ask(QString(), QStringLiteral("A"), [&](frmSearchDx &dialog) {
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
    });
    // Closed without a choice.
    EXPECT_FALSE(chosen);
}

TEST_F(SearchDxTest, RoleFilterListsTheRolesDoctorsInItsColour)
{
    ask(QStringLiteral("SURGEON"), QString(), [&](frmSearchDx &dialog) {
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
    });
}

TEST_F(SearchDxTest, RoleWithoutRowOrColourShowsInBlack)
{
    ask(QStringLiteral("MIDWIFE"), QString(), [&](frmSearchDx &dialog) {
        EXPECT_EQ(roleListColor(dialog), black);
        EXPECT_EQ(dialog.lblTotal->text(), QStringLiteral("0"));
        EXPECT_EQ(dialog.grdDispWindow->Rows(), 2);
    });

    db.exec(QStringLiteral("UPDATE STATION..tbPHICDxRole SET RoleColor = NULL WHERE Role = 'REFERRAL'"));
    // The failed colour is reported as the dialog opens.
    script.onModal(QStringLiteral("frmSearchDx"),
                   [](QDialog &form) { EXPECT_EQ(roleListColor(static_cast<frmSearchDx &>(form)), black); });
    script.answer(ui::vbOK);
    frmSearchDx::ask(QStringLiteral("REFERRAL"));
    ASSERT_EQ(script.messages().size(), 1);
    EXPECT_TRUE(script.messages()[0].startsWith(QStringLiteral("Invalid use of Null")));
}

TEST_F(SearchDxTest, MovingThroughTheGridCopiesNamesWithoutSearchingAgain)
{
    ask(QString(), QString(), [&](frmSearchDx &dialog) {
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
    });
}

TEST_F(SearchDxTest, SelectEnterAndDoubleClickAnswerTheRowsDoctorAndRole)
{
    const struct
    {
        const char *how;
        const char *role;
        const char *searchKey;
        int row;
        const char *code;
        const char *doctorRole;
    } cases[] = {
        {"select", "SURGEON", "", 2, "D0106", "SURGEON"},
        {"enter", "", "ASH", 1, "D0101", "PHYSICIAN"},
        {"double-click", "SURGEON", "", 3, "D0110", "SURGEON"},
    };
    for (const auto &c : cases) {
        const Chosen chosen =
            ask(QLatin1String(c.role), QLatin1String(c.searchKey), [&](frmSearchDx &dialog) {
                ui::FlexGrid &grid = *dialog.grdDispWindow;
                grid.setRow(c.row);
                if (QLatin1String(c.how) == QLatin1String("select"))
                    dialog.cmdSelect->click();
                else if (QLatin1String(c.how) == QLatin1String("enter"))
                    QTest::keyClick(grid.view(), Qt::Key_Return);
                else
                    doubleClick(grid, c.row, 1);
                EXPECT_FALSE(ui::isLoaded<frmSearchDx>()) << c.how;
            });
        ASSERT_TRUE(chosen) << c.how;
        EXPECT_EQ(chosen->code, QLatin1String(c.code)) << c.how;
        EXPECT_EQ(chosen->role, QLatin1String(c.doctorRole)) << c.how;
    }
}

TEST_F(SearchDxTest, TheDischargeOrderEntersTheChosenDoctorInTheRoleColourAndRefusesHimTwice)
{
    frmHBPSCaseRate &order = ui::form<frmHBPSCaseRate>();
    const ui::FlexGrid &fees = *order.mshflxPF;
    script.onModal(QStringLiteral("frmSearchDx"), [](QDialog &form) {
        auto &dialog = static_cast<frmSearchDx &>(form);
        dialog.grdDispWindow->setRow(2);
        dialog.cmdSelect->click();
    });
    order.SearchDoctorByRole(QStringLiteral("SURGEON"));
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

    // The same doctor again is refused by the order and not coloured.
    script.onModal(QStringLiteral("frmSearchDx"), [](QDialog &form) {
        auto &dialog = static_cast<frmSearchDx &>(form);
        dialog.grdDispWindow->setRow(2);
        dialog.cmdSelect->click();
    });
    script.answer(ui::vbOK);
    order.SearchDoctorByRole(QStringLiteral("SURGEON"));
    ASSERT_EQ(script.messages().size(), 1);
    EXPECT_EQ(script.messages()[0], QStringLiteral("Name of doctor already exists. Please double-check the list."));
    EXPECT_EQ(fees.TextMatrix(2, 0), QString());
    EXPECT_NE(fees.CellForeColor(2, 0), red);

    // A doctor of another role goes on the next row in his colour.
    script.onModal(QStringLiteral("frmSearchDx"), [](QDialog &form) {
        QTest::keyClick(static_cast<frmSearchDx &>(form).grdDispWindow->view(), Qt::Key_Return);
    });
    order.SearchDoctorByRole(QString(), QStringLiteral("ASH"));
    EXPECT_EQ(fees.TextMatrix(2, 0), QStringLiteral("D0101"));
    EXPECT_EQ(fees.TextMatrix(2, 3), QStringLiteral("PHYSICIAN"));
    EXPECT_EQ(rowColors(fees, 2), QList<QColor>(4, blue));
}

TEST_F(SearchDxTest, NoMatchCancelAndEscapeAnswerNoDoctor)
{
    frmHBPSCaseRate &order = ui::form<frmHBPSCaseRate>();
    const struct
    {
        const char *how;
        const char *searchKey;
    } cases[] = {
        {"select on no match", "ZZZ"},
        {"cancel", ""},
        {"escape", ""},
    };
    for (const auto &c : cases) {
        const Chosen chosen = ask(QString(), QLatin1String(c.searchKey), [&](frmSearchDx &dialog) {
            if (QLatin1String(c.how) == QLatin1String("select on no match")) {
                EXPECT_EQ(dialog.lblTotal->text(), QStringLiteral("0"));
                EXPECT_EQ(dialog.grdDispWindow->TextMatrix(1, 2), QString());
                dialog.cmdSelect->click();
            } else if (QLatin1String(c.how) == QLatin1String("cancel")) {
                dialog.grdDispWindow->setRow(1);
                dialog.cmdCancel->click();
            } else {
                dialog.grdDispWindow->setRow(1);
                QTest::keyClick(dialog.txtSearchStr, Qt::Key_Escape);
            }
            EXPECT_FALSE(ui::isLoaded<frmSearchDx>()) << c.how;
        });
        EXPECT_FALSE(chosen) << c.how;
    }
    // Handed nothing, the order's list stays empty.
    script.onModal(QStringLiteral("frmSearchDx"), [](QDialog &form) {
        static_cast<frmSearchDx &>(form).cmdCancel->click();
    });
    order.SearchDoctorByRole();
    EXPECT_EQ(order.mshflxPF->TextMatrix(1, 0), QString());
    EXPECT_TRUE(script.messages().isEmpty());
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
}

} // namespace
