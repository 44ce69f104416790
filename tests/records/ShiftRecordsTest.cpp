// The records a nurse keeps by shift: the fluid balance of a shift, saved on
// its own beside the other shifts of the day, and filed under the day the
// shift began, the night shift's hours after midnight under the evening
// before.

#include "records/RecordsFixture.h"

#include "platform/ui/MsgBox.h"
#include "records/frmFluid.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

namespace {

class FluidBalanceTest : public RecordsTest
{
protected:
    FluidBalanceTest() { form.IdNum = patient.IdNum; }

    /// The Oral volume stored for each shift of a day: "shift=volume".
    QStringList oralOf(const QString &day)
    {
        const db::Recordset rows = db.rows(QStringLiteral("STATION..tbNurseFluid"),
                                           QStringLiteral("IDNum = ? AND DateEntered = ? ORDER BY Shift"), {patient.IdNum, day});
        QStringList stored;
        for (int r = 0; r < rows.recordCount(); ++r)
            stored << rows.value(r, QStringLiteral("Shift")).toString() + u'=' + rows.value(r, QStringLiteral("Oral")).toString();
        return stored;
    }

    frmFluid form;
};

// Each shift's column is saved on its own: another nurse's Save of another
// shift of the same day since the form was opened is no change to hers, and
// her next Save of her shift goes over what her own stored.
TEST_F(FluidBalanceTest, AnotherShiftSavedMeanwhileLeavesHerShiftToSave)
{
    form.Form_Load();
    form.txtOral[2]->setText(QStringLiteral("300"));
    db.insert(QStringLiteral("STATION..tbNurseFluid"),
              QVariantMap{{QStringLiteral("IDNum"), patient.IdNum}, {QStringLiteral("DateEntered"), QStringLiteral("12/12/2026")},
                          {QStringLiteral("Shift"), QStringLiteral("0")}, {QStringLiteral("Oral"), QStringLiteral("150")},
                          {QStringLiteral("NurseID"), QStringLiteral("10232")},
                          {QStringLiteral("Transdate"), QStringLiteral("2026-12-12 09:15:00")}});
    script.answer(ui::vbOK);
    form.cmdSave[2]->click();
    form.txtOral[2]->setText(QStringLiteral("350"));
    script.answer(ui::vbOK);
    form.cmdSave[2]->click();
    EXPECT_EQ(script.messages(), (QStringList{QStringLiteral("Record updated."), QStringLiteral("Record updated.")}));
    EXPECT_EQ(oralOf(QStringLiteral("12/12/2026")), (QStringList{QStringLiteral("0=150"), QStringLiteral("2=350")}));
    EXPECT_EQ(form.txtOral[2]->text(), QStringLiteral("350"));
}

// One night's balance is one day's column, whoever keeps it: the night
// nurse who opens the form at 23:49 and the one who opens it at 00:03 both
// fill the 10 PM - 6 AM column of 12/18; the next night's nurse, at 23:49 on
// 12/19, finds that column empty for tonight, and nothing of either night
// is written over or filed under another day.
TEST_F(FluidBalanceTest, OneNightIsOneDaysColumnBeforeAndAfterMidnight)
{
    setting(QStringLiteral("NurseShift6AMTime"), QStringLiteral("1"));
    struct Step
    {
        QDateTime opened;
        QDate shown;
        const char *oralBefore; // the night column as she finds it
        const char *oral;       // what she types
    };
    const Step steps[] = {
        {QDateTime(QDate(2026, 12, 18), QTime(23, 49)), QDate(2026, 12, 18), "", "200"},
        {QDateTime(QDate(2026, 12, 19), QTime(0, 3)), QDate(2026, 12, 18), "200", "450"},
        {QDateTime(QDate(2026, 12, 19), QTime(23, 49)), QDate(2026, 12, 19), "", "300"},
        {QDateTime(QDate(2026, 12, 20), QTime(5, 59)), QDate(2026, 12, 19), "300", "350"},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.opened.toString().toStdString());
        serverClock.set(step.opened);
        frmFluid night;
        night.IdNum = patient.IdNum;
        night.Form_Load();
        EXPECT_EQ(night.dtpDate->Value().date(), step.shown);
        EXPECT_EQ(night.lblShift[2]->text(), QStringLiteral("10 PM  -  6 AM"));
        EXPECT_EQ(night.txtOral[2]->text(), QLatin1String(step.oralBefore));
        night.txtOral[2]->setText(QLatin1String(step.oral));
        script.answer(ui::vbOK);
        night.cmdSave[2]->click();
        closeUnasked(night);
    }
    EXPECT_EQ(script.messages(), QStringList(4, QStringLiteral("Record updated.")));
    EXPECT_EQ(oralOf(QStringLiteral("12/18/2026")), QStringList{QStringLiteral("2=450")});
    EXPECT_EQ(oralOf(QStringLiteral("12/19/2026")), QStringList{QStringLiteral("2=350")});
    EXPECT_TRUE(oralOf(QStringLiteral("12/20/2026")).isEmpty());
}

// The day the form opens on is the day the shift under way began: with the
// 6 AM shifts the night runs to 6 AM, with the others to 7 AM.
TEST_F(FluidBalanceTest, TheFormOpensOnTheDayTheShiftUnderWayBegan)
{
    struct Case
    {
        bool sixAm;
        QTime opened;
        QDate shown;
    };
    const Case cases[] = {
        {true, QTime(5, 59), QDate(2026, 12, 19)},  {true, QTime(6, 0), QDate(2026, 12, 20)},
        {true, QTime(0, 0), QDate(2026, 12, 19)},   {true, QTime(23, 59), QDate(2026, 12, 20)},
        {false, QTime(6, 30), QDate(2026, 12, 19)}, {false, QTime(7, 0), QDate(2026, 12, 20)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.opened.toString().toStdString() + (c.sixAm ? " 6 AM shifts" : " 7 AM shifts"));
        setting(QStringLiteral("NurseShift6AMTime"), c.sixAm ? QStringLiteral("1") : QStringLiteral("0"));
        serverClock.set(QDateTime(QDate(2026, 12, 20), c.opened));
        frmFluid opened;
        opened.IdNum = patient.IdNum;
        opened.Form_Load();
        EXPECT_EQ(opened.dtpDate->Value().date(), c.shown);
    }
}

} // namespace
