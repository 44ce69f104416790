// The specimen of a package's laboratory item: answered without a showing
// for one specimen or none, chosen by double-click from several, and empty
// when the nurse leaves without choosing.

#include "support/StandInDatabase.h"

#include "platform/ui/DialogScript.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "lookups/frmSpecimenEntry.h"
#include "platform/db/DbError.h"
#include "startup/modStart.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class SpecimenEntryTest : public ::testing::Test
{
protected:
    SpecimenEntryTest()
    {
        db.insert(QStringLiteral("BUILD_FILE..tbCoSpecimen"),
                  QList<QVariantMap>{
                      {{"SpecimenID", "S01"}, {"Specimen", "WHOLE BLOOD"}},
                      {{"SpecimenID", "S02"}, {"Specimen", "URINE"}},
                      {{"SpecimenID", "S03"}, {"Specimen", "SERUM"}},
                      {{"SpecimenID", "S04"}, {"Specimen", "PLASMA"}},
                  });
        db.insert(QStringLiteral("BUILD_FILE..tbCoLabExamSpecimen"),
                  QList<QVariantMap>{
                      {{"LabExamID", "L001"}, {"SpecimenID", "S01"}}, // blood typing: one specimen
                      {{"LabExamID", "L008"}, {"SpecimenID", "S03"}}, // electrolytes: three
                      {{"LabExamID", "L008"}, {"SpecimenID", "S04"}},
                      {{"LabExamID", "L008"}, {"SpecimenID", "S02"}},
                      {{"LabExamID", "L020"}, {"SpecimenID", "S99"}}, // a code the laboratory never named
                  });
    }

    ~SpecimenEntryTest() override
    {
        ui::Forms::unloadAll();
        modStart::resetGlobalsForTests();
    }

    static QStringList listed(const frmSpecimenEntry &entry)
    {
        QStringList names;
        for (int row = 1; row < entry.grdSpecimen->Rows(); ++row)
            names << entry.grdSpecimen->TextMatrix(row, 0) + QLatin1Char('=') + entry.grdSpecimen->TextMatrix(row, 1);
        return names;
    }

    static void doubleClick(frmSpecimenEntry &entry, int row)
    {
        entry.grdSpecimen->setRow(row);
        QTest::mouseDClick(entry.grdSpecimen->inputWidget(row), Qt::LeftButton, Qt::NoModifier,
                           entry.grdSpecimen->cellPoint(row, 1));
    }

    testsupport::StandInDatabase db;
};

TEST_F(SpecimenEntryTest, OneSpecimenOrNoneIsAnsweredWithoutShowing)
{
    struct Case
    {
        const char *item;
        const char *specimen;
        const char *name;
    } cases[] = {
        {"L001", "S01", "WHOLE BLOOD"},
        {"L020", "S99", "NONE"}, // a code without a name still answers its code
        {"L777", "", ""},        // an exam with no specimen row
    };
    ui::DialogScript script; // nothing may be shown
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(frmSpecimenEntry::ask(QString::fromLatin1(c.item)), QString::fromLatin1(c.specimen));
        const frmSpecimenEntry &entry = ui::form<frmSpecimenEntry>();
        EXPECT_FALSE(entry.Morethan1());
        EXPECT_EQ(entry.txtSpecimen->text(), QString::fromLatin1(c.name));
        EXPECT_TRUE(entry.grdSpecimen->isHidden());
        EXPECT_EQ(entry.SpecimenID(), QString());
    }
    EXPECT_TRUE(ui::form<frmSpecimenEntry>().txtSpecimen->isReadOnly()); // locked since the one-specimen item
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_F(SpecimenEntryTest, SeveralSpecimensAreListedByNameAndChosenByDoubleClick)
{
    ui::DialogScript script;
    script.onModal(QStringLiteral("frmSpecimenEntry"), [](QDialog &form) {
        auto &entry = static_cast<frmSpecimenEntry &>(form);
        EXPECT_TRUE(entry.Morethan1());
        EXPECT_TRUE(entry.grdSpecimen->isVisible());
        EXPECT_FALSE(entry.txtSpecimen->isReadOnly());
        EXPECT_EQ(listed(entry), (QStringList{"S04=PLASMA", "S03=SERUM", "S02=URINE"}));
        EXPECT_EQ(entry.grdSpecimen->ColWidth(0), 0);
        EXPECT_EQ(entry.grdSpecimen->ColWidth(1), 3975);
        EXPECT_EQ(entry.windowTitle(), QString());
        doubleClick(entry, 2);
        EXPECT_EQ(entry.txtSpecimen->text(), QStringLiteral("SERUM"));
        EXPECT_FALSE(entry.grdSpecimen->isVisible());
        entry.cmdEnter->click();
    });
    EXPECT_EQ(frmSpecimenEntry::ask(QStringLiteral("L008")), QStringLiteral("S03"));
    EXPECT_FALSE(ui::isLoaded<frmSpecimenEntry>()); // "&Enter" unloads it
}

TEST_F(SpecimenEntryTest, EnterWithoutADoubleClickAnswersNothingEvenWithAnEarlierNameShown)
{
    ui::DialogScript script;
    script.onModal(QStringLiteral("frmSpecimenEntry"), [](QDialog &form) {
        auto &entry = static_cast<frmSpecimenEntry &>(form);
        // The name of the earlier one-specimen item is still in the box.
        EXPECT_EQ(entry.txtSpecimen->text(), QStringLiteral("WHOLE BLOOD"));
        entry.cmdEnter->click();
    });
    ASSERT_EQ(frmSpecimenEntry::ask(QStringLiteral("L001")), QStringLiteral("S01"));
    EXPECT_EQ(frmSpecimenEntry::ask(QStringLiteral("L008")), QString());
}

TEST_F(SpecimenEntryTest, EmptyingTheNameAfterAChoiceListsTheSpecimensAgain)
{
    // The answer changes only with the next double-click: Enter on the list
    // offered again keeps the first choice.
    for (const bool chooseAgain : {false, true}) {
        SCOPED_TRACE(chooseAgain);
        ui::DialogScript script;
        script.onModal(QStringLiteral("frmSpecimenEntry"), [chooseAgain](QDialog &form) {
            auto &entry = static_cast<frmSpecimenEntry &>(form);
            doubleClick(entry, 1);
            ASSERT_FALSE(entry.grdSpecimen->isVisible());

            // "..." with a name in the box does nothing.
            entry.cmdSearch->click();
            EXPECT_FALSE(entry.grdSpecimen->isVisible());

            entry.txtSpecimen->selectAll();
            QTest::keyClick(entry.txtSpecimen, Qt::Key_Delete);
            EXPECT_TRUE(entry.grdSpecimen->isVisible());
            EXPECT_EQ(entry.grdSpecimen->Row(), 1);
            if (chooseAgain) {
                doubleClick(entry, 3);
                EXPECT_EQ(entry.txtSpecimen->text(), QStringLiteral("URINE"));
            }
            entry.cmdEnter->click();
        });
        EXPECT_EQ(frmSpecimenEntry::ask(QStringLiteral("L008")), chooseAgain ? QStringLiteral("S02") : QStringLiteral("S04"));
    }
}

// A specimen list that could not be read is never answered as "no
// specimen" for the line to go on without one: the failure goes to the
// caller, whose click ends where it is told.
TEST_F(SpecimenEntryTest, AFailedReadRaisesAndAnswersNothing)
{
    db.connection().runNative(QStringLiteral("DROP VIEW \"BUILD_FILE.tbcoLabSpecimenExam\""));
    ui::DialogScript script;
    EXPECT_THROW(frmSpecimenEntry::ask(QStringLiteral("L008")), db::DbError);
    EXPECT_TRUE(script.messages().isEmpty());
    EXPECT_FALSE(ui::form<frmSpecimenEntry>().Morethan1());
}

} // namespace
