#include "records/RecordsFixture.h"

#include "platform/ui/MsgBox.h"
#include "records/frmHtWt.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

class HeightWeightTest : public RecordsTest
{
protected:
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
        const char *message; // the start of the message shown
    };
    const Case cases[] = {
        {"", "54", "Type mismatch"},
        {"161", "", "Type mismatch"},
        {"1/2", "54", "Type mismatch"},
        {"0", "54", "Height or Weight cannot be zero(0)."},
        {"161", "0.0", "Height or Weight cannot be zero(0)."},
        {"00", "54", "Height or Weight cannot be zero(0)."},
        // Numbers that got past the box.
        {"161", "1e5", "Please enter the weight in kg. as a number from 0 to 9,999 with at most two decimals."},
        {"-161", "54", "Please enter the height in cm. as a number from 0 to 9,999 with at most two decimals."},
        {"99999", "54", "Please enter the height in cm. as a number from 0 to 9,999 with at most two decimals."},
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
        ASSERT_EQ(script.messages().size(), 1);
        EXPECT_TRUE(script.messages()[0].startsWith(QLatin1String(c.message))) << script.messages()[0].toStdString();
        ui::unload<frmHtWt>();
    }
    EXPECT_EQ(validations(), 0);
    EXPECT_EQ(stored(), before);
    EXPECT_TRUE(logLines().isEmpty());
}

// A height or weight is a number of up to four whole digits and two
// decimals, typed or pasted alike: a sign, a letter or an exponent stops the
// typing where it stands, and the digits after it are never joined on (one
// that got there by code is refused at the save, above).
TEST_F(HeightWeightTest, BoxesTakeOnlyABoundedNumber)
{
    const BoxEntry cases[] = {
        {false, "1e5", "1"},    {false, "-54", ""},      {false, "54.555", "54.55"}, {false, "1/2", "1"},
        {false, "12345", "1234"}, {false, "0.8", "0.8"}, {true, "1e5", "1"},         {true, "-5", ""},
        {true, "54.5", "54.5"}, {true, "99999", "9999"}, {true, "abc", ""},          {true, "1.2.3", "1.2"},
    };
    EXPECT_TRUE(entry([&](frmHtWt &form) {
        for (const BoxEntry &c : cases)
            for (QLineEdit *box : form.txtHeight)
                expectBoxTakes(box, c);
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
    EXPECT_EQ(weight, QStringLiteral("54.5 "));
    EXPECT_EQ(stored(), (QVariantList{161.0, 54.5}));
    EXPECT_EQ(logLines(), QStringList{QStringLiteral("OLDH:160 OLDW:55 NEWH:161 NEWW:54.5 ")});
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

} // namespace
