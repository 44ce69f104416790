#include "records/RecordsFixture.h"

#include "platform/ui/MsgBox.h"
#include "records/frmHtWt.h"
#include "support/SaveAgainAfterDoubt.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

namespace {

class HeightWeightTest : public RecordsTest
{
protected:
    // The patient measured as the header the entry opens from shows him.
    HeightWeightTest()
    {
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatientHistory SET Height = 160, Weight = 55 WHERE IDNum = ?"),
                {patient.IdNum});
    }

    /// Opens the entry as the side menu does, lets `act` work on it, and
    /// answers whether it is still open afterwards.
    bool entry(const std::function<void(frmHtWt &)> &act, std::initializer_list<int> answers = {})
    {
        bool open = false;
        script.onModal(QStringLiteral("frmHtWt"), [&](QDialog &form) {
            auto &dialog = static_cast<frmHtWt &>(form);
            act(dialog);
            open = ui::isLoaded<frmHtWt>();
            closeUnasked(form);
        });
        for (int answer : answers)
            script.answer(answer);
        frmHtWt &dialog = ui::form<frmHtWt>();
        dialog.Patient = patient;
        dialog.HeaderHeight = QStringLiteral("160");
        dialog.HeaderWeight = QStringLiteral("55");
        ui::showModal(dialog);
        return open;
    }

    QVariantList stored()
    {
        const db::Recordset row = db.rows(QStringLiteral("PATIENT_DATA..tbPatientHistory"), QStringLiteral("IDNum = ?"), {patient.IdNum});
        return {row.field(QStringLiteral("Height")), row.field(QStringLiteral("Weight"))};
    }
};

TEST_F(HeightWeightTest, RefusalsWriteNothing)
{
    struct Case
    {
        const char *height, *weight;
        const char *message;
    };
    const char *const height = "Please enter the height as a number of cm from 20 to 272 with at most one decimal.";
    const char *const weight = "Please enter the weight as a number of kg from 0.3 to 500 with at most two decimals.";
    // Texts that reached the boxes other than by typing: each names its box.
    const Case cases[] = {
        {"", "54", height},   {"161", "", weight},  {"1/2", "54", height},   {"0", "54", height},
        {"161", "0.0", weight}, {"161", "1e5", weight}, {"-161", "54", height}, {"9999", "54", height},
        {"1", "54", height},
    };
    const QVariantList before = stored();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.height + std::string(" / ") + c.weight);
        script.clearShown();
        EXPECT_TRUE(entry(
            [&](frmHtWt &form) {
                form.txtHeight[1]->setText(QLatin1String(c.height));
                form.txtHeight[0]->setText(QLatin1String(c.weight));
                form.cmdOption[0]->click();
            },
            {ui::vbOK}));
        EXPECT_EQ(script.messages(), QStringList{QLatin1String(c.message)});
        ui::unload<frmHtWt>();
    }
    EXPECT_EQ(validations(), 0);
    EXPECT_EQ(stored(), before);
    EXPECT_TRUE(logLines().isEmpty());
}

// A height or weight is typed or pasted alike: a sign, a letter or an
// exponent is refused where it stands and the digits after it are never
// joined on; neither box is held to the hospital's billing limits.
TEST_F(HeightWeightTest, BoxesTakeOnlyAMeasureOfTheirKind)
{
    struct Case
    {
        bool pasted;
        const char *input, *height, *weight;
    };
    const Case cases[] = {
        {false, "1e5", "1", "1"},         {false, "-54", "", ""},        {false, "54.555", "54.5", "54.55"},
        {false, "1/2", "1", "1"},         {false, "12345", "123", "123"}, {false, "0.8", "", "0.8"},
        {true, "1e5", "", ""},            {true, "-5", "", ""},          {true, "54.5", "54.5", "54.5"},
        {true, "99999", "", ""},          {true, "abc", "", ""},         {true, "1.2.3", "", ""},
    };
    EXPECT_TRUE(entry([&](frmHtWt &form) {
        for (const Case &c : cases) {
            expectBoxTakes(form.txtHeight[1], {c.pasted, c.input, c.height});
            expectBoxTakes(form.txtHeight[0], {c.pasted, c.input, c.weight});
        }
    }));
}

TEST_F(HeightWeightTest, SaveStoresBothValuesWithTheirLogLine)
{
    bool saved = false;
    QString height, weight;
    EXPECT_FALSE(entry(
        [&](frmHtWt &form) {
            EXPECT_EQ(form.txtHeight[1]->text(), QStringLiteral("160"));
            form.txtHeight[1]->setText(QStringLiteral("161"));
            form.txtHeight[0]->setText(QStringLiteral("54.5 "));
            form.cmdOption[0]->click();
            saved = form.Saved;
            height = form.NewHeight;
            weight = form.NewWeight;
        },
        {ui::vbOK}));
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Height and Weight was succesfully updated.")});
    EXPECT_TRUE(saved);
    EXPECT_EQ(height, QStringLiteral("161"));
    EXPECT_EQ(weight, QStringLiteral("54.5"));
    EXPECT_EQ(stored(), (QVariantList{161.0, 54.5}));
    EXPECT_EQ(logLines(), QStringList{QStringLiteral("OLDH:160 OLDW:55 NEWH:161 NEWW:54.5")});
    EXPECT_EQ(db.rows(QStringLiteral("STATION..tbStationLogs"), QStringLiteral("Idnum = ?"), {patient.IdNum})
                  .text(QStringLiteral("UserID")),
              validatingNurse)
        << "the nurse who signed";

    // A log line that cannot be written takes the values back with it.
    failInsertsInto(QStringLiteral("STATION..tbStationLogs"));
    EXPECT_TRUE(entry(
        [&](frmHtWt &form) {
            form.txtHeight[1]->setText(QStringLiteral("170"));
            form.cmdOption[0]->click();
            saved = form.Saved;
        },
        {ui::vbOK}));
    EXPECT_FALSE(saved);
    EXPECT_EQ(stored(), (QVariantList{161.0, 54.5}));
}

// Tab into the stored height selects it: 165 typed replaces 160, never
// joins it (1601 cm).
TEST_F(HeightWeightTest, AHeightTypedOverTheStoredOneReplacesIt)
{
    EXPECT_FALSE(entry(
        [&](frmHtWt &form) {
            // The dialog opens on the stored height, ready to be replaced.
            EXPECT_EQ(form.txtHeight[1]->selectedText(), QStringLiteral("160"));
            form.activateWindow();
            QApplication::setActiveWindow(&form);
            form.txtHeight[0]->setFocus();
            form.txtHeight[1]->setFocus(Qt::TabFocusReason);
            EXPECT_EQ(form.txtHeight[1]->selectedText(), QStringLiteral("160"));
            QTest::keyClicks(form.txtHeight[1], QStringLiteral("165"));
            EXPECT_EQ(form.txtHeight[1]->text(), QStringLiteral("165"));
            form.cmdOption[0]->click();
        },
        {ui::vbOK}));
    EXPECT_EQ(stored(), (QVariantList{165.0, 55.0}));
}

// A height stored with more decimals than the box takes (another program's)
// stands: the unchanged record still saves, as stored.
TEST_F(HeightWeightTest, AStoredValueOfAnotherKindDoesNotBlockTheSave)
{
    db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatientHistory SET Height = 160.25 WHERE IDNum = ?"), {patient.IdNum});
    bool saved = false;
    script.onModal(QStringLiteral("frmHtWt"), [&](QDialog &form) {
        auto &dialog = static_cast<frmHtWt &>(form);
        EXPECT_EQ(dialog.txtHeight[1]->text(), QStringLiteral("160.25"));
        dialog.txtHeight[0]->selectAll();
        QTest::keyClicks(dialog.txtHeight[0], QStringLiteral("56"));
        dialog.cmdOption[0]->click();
        saved = dialog.Saved;
    });
    script.answer(ui::vbOK);
    frmHtWt &dialog = ui::form<frmHtWt>();
    dialog.Patient = patient;
    dialog.HeaderHeight = QStringLiteral("160.25");
    dialog.HeaderWeight = QStringLiteral("55");
    ui::showModal(dialog);
    EXPECT_TRUE(saved);
    EXPECT_EQ(stored(), (QVariantList{160.25, 56.0}));
    EXPECT_EQ(logLines(), QStringList{QStringLiteral("OLDH:160.25 OLDW:55 NEWH:160.25 NEWW:56")});
}

TEST_F(HeightWeightTest, EnterInABoxSaves)
{
    bool saved = false;
    EXPECT_FALSE(entry(
        [&](frmHtWt &form) {
            form.txtHeight[0]->setFocus();
            form.txtHeight[0]->selectAll();
            QTest::keyClicks(form.txtHeight[0], QStringLiteral("56"));
            QTest::keyClick(form.txtHeight[0], Qt::Key_Return);
            saved = form.Saved;
        },
        {ui::vbOK}));
    EXPECT_TRUE(saved);
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Height and Weight was succesfully updated.")});
    EXPECT_EQ(stored(), (QVariantList{160.0, 56.0}));
}

// A measure whose save was in doubt stays in its box: Enter saves again
// only after the nurse is asked.
TEST_F(HeightWeightTest, SaveAgainAfterASaveInDoubtAsksFirst)
{
    frmHtWt *form = nullptr;
    testsupport::SaveSweepKind kind;
    kind.name = QStringLiteral("Height and weight");
    kind.inWindow = [&](const std::function<void()> &step) {
        entry([&](frmHtWt &opened) {
            form = &opened;
            step();
        });
        form = nullptr;
    };
    kind.fill = [&] {
        form->txtHeight[1]->setText(QStringLiteral("161"));
        form->txtHeight[0]->setText(QStringLiteral("54.5"));
    };
    // Enter in the weight box, as the nurse saves.
    kind.clickSave = [&] {
        form->txtHeight[0]->setFocus();
        QTest::keyClick(form->txtHeight[0], Qt::Key_Return);
    };
    kind.written = [&] { return int(logLines().size()); };
    kind.typingKept = [&] { return ui::isLoaded<frmHtWt>() && form->txtHeight[0]->text() == QLatin1String("54.5"); };
    testsupport::expectSaveAgainAfterDoubtAsks(db.connection(), kind);
}

// A long shift: the header read the height and weight hours ago, and
// another computer measured him since. The entry shows what is on file, and
// her save of the weight keeps that height, its log line naming it.
TEST_F(HeightWeightTest, TheEntryShowsWhatIsOnFileNotTheHeadersOldValues)
{
    db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatientHistory SET Height = 154, Weight = 91.3 WHERE IDNum = ?"),
            {patient.IdNum});
    EXPECT_FALSE(entry(
        [&](frmHtWt &form) {
            EXPECT_EQ(form.txtHeight[1]->text(), QStringLiteral("154"));
            EXPECT_EQ(form.txtHeight[0]->text(), QStringLiteral("91.3"));
            form.txtHeight[0]->setText(QStringLiteral("90"));
            form.cmdOption[0]->click();
        },
        {ui::vbOK}));
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Height and Weight was succesfully updated.")});
    EXPECT_EQ(stored(), (QVariantList{154.0, 90.0}));
    EXPECT_EQ(logLines(), QStringList{QStringLiteral("OLDH:154 OLDW:91.3 NEWH:154 NEWW:90")});
}

} // namespace
