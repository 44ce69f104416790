// The records a nurse keeps by shift: the fluid balance of a shift, saved on
// its own beside the other shifts of the day.

#include "records/RecordsFixture.h"

#include "platform/ui/MsgBox.h"
#include "records/frmFluid.h"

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

} // namespace
