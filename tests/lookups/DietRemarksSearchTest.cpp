// The search-as-you-type dialog: its diet-remarks mode, which appends the
// chosen remark to the diet order, and its normal mode with a query template.

#include "SearchFixture.h"

#include "lookups/frmSearch.h"
#include "platform/ui/MsgBox.h"
#include "workspace/frmPostDiet.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

class DietRemarksSearchTest : public SearchTest
{
protected:
    static frmSearch &search(QDialog &form) { return static_cast<frmSearch &>(form); }
};

TEST_F(DietRemarksSearchTest, ChosenRemarkIsAppendedToTheDietOrder)
{
    frmPostDiet &diet = ui::form<frmPostDiet>();
    diet.txtRemarks->setPlainText(QStringLiteral("LOW FAT"));
    script.onModal(QStringLiteral("frmSearch"), [](QDialog &form) {
        frmSearch &dialog = search(form);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Search Diet Remarks"));
        EXPECT_EQ(dialog.lblTitle->text(), QStringLiteral("DIET REMARKS"));
        EXPECT_EQ(dialog.lblSTitle->text(), QStringLiteral("DIET REMARKS"));
        // Every remark at first, the code hidden behind the remark.
        EXPECT_EQ(dialog.lblTotal->text(), QStringLiteral("8"));
        EXPECT_EQ(dialog.grdDispWindow->TextMatrix(1, 2), QStringLiteral("LOW SALT"));
        EXPECT_EQ(dialog.grdDispWindow->ColWidth(1), 800);
        EXPECT_EQ(dialog.grdDispWindow->ColWidth(2), 4500);

        // Typing narrows the list as the nurse types, in capitals.
        QTest::keyClicks(dialog.txtSearchStr, QStringLiteral("low p"));
        EXPECT_EQ(dialog.txtSearchStr->text(), QStringLiteral("LOW P"));
        EXPECT_EQ(column(*dialog.grdDispWindow, 2), QStringList{QStringLiteral("LOW PURINE")});
        EXPECT_EQ(dialog.lblTotal->text(), QStringLiteral("1"));
        doubleClick(*dialog.grdDispWindow, 1, 2);
    });
    frmSearch::setCriteria(QStringLiteral("NO"));
    diet.cmdAddRemarks->click();
    EXPECT_EQ(diet.txtRemarks->toPlainText(), QStringLiteral("LOW FAT; LOW PURINE"));
    EXPECT_FALSE(frmSearch::blnSearchRemarks());

    // A remark with an apostrophe is searched as typed; Enter takes the top row.
    script.onModal(QStringLiteral("frmSearch"), [](QDialog &form) {
        frmSearch &dialog = search(form);
        QTest::keyClicks(dialog.txtSearchStr, QStringLiteral("patient's"));
        EXPECT_EQ(dialog.lblTotal->text(), QStringLiteral("1"));
        QTest::keyClick(dialog.txtSearchStr, Qt::Key_Return);
    });
    diet.cmdAddRemarks->click();
    EXPECT_EQ(diet.txtRemarks->toPlainText(), QStringLiteral("LOW FAT; LOW PURINE; PATIENT'S OWN FOOD ALLOWED"));

    // Cancel leaves the remarks as they are and the normal mode behind.
    script.onModal(QStringLiteral("frmSearch"), [](QDialog &form) { search(form).cmdCancel->click(); });
    diet.cmdAddRemarks->click();
    EXPECT_EQ(diet.txtRemarks->toPlainText(), QStringLiteral("LOW FAT; LOW PURINE; PATIENT'S OWN FOOD ALLOWED"));
    EXPECT_FALSE(frmSearch::blnSearchRemarks());
    EXPECT_FALSE(frmSearch::Valid());
}

TEST_F(DietRemarksSearchTest, NormalModeRunsItsTemplateWithTheSearchText)
{
    frmSearch::setSearchCaption(QStringLiteral("Hospitals"));
    frmSearch::setQuery(QStringLiteral("SELECT HospitalName,HospitalID FROM BUILD_FILE..tbcoHospital "
                                       "WHERE HospitalName like '##' + '%' ORDER BY HospitalName"));
    frmSearch::setCriteria(QStringLiteral("NORTHFIELD"));
    script.onModal(QStringLiteral("frmSearch"), [](QDialog &form) {
        frmSearch &dialog = search(form);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Hospitals"));
        EXPECT_EQ(dialog.lblTotal->text(), QStringLiteral("2"));
        EXPECT_EQ(dialog.txtSearchStr->text(), QStringLiteral("NORTHFIELD CHILDREN'S HOSPITAL"));
        // Typing over the copied name searches again.
        dialog.txtSearchStr->clear();
        QTest::keyClicks(dialog.txtSearchStr, QStringLiteral("northfield r"));
        EXPECT_EQ(column(*dialog.grdDispWindow, 2), QStringList{QStringLiteral("H001")});
        QTest::keyClick(dialog.txtSearchStr, Qt::Key_Return);
    });
    ui::showModal(ui::form<frmSearch>());
    EXPECT_TRUE(frmSearch::Valid());
    EXPECT_EQ(frmSearch::ResultCode(), QStringLiteral("H001"));
}

} // namespace
