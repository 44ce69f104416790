// A charge posted while the database fails under it: the fault sweep of
// support/SaveFaults.h through the real Post Charges window.

#include "ChargesFixture.h"

#include "platform/db/DbError.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/SaveOutcome.h"
#include "support/SaveFaults.h"

namespace charge_faults {

class ChargeFaultsTest : public ChargesTest
{
protected:
    ChargeFaultsTest()
    {
        hospitalInfo(QStringLiteral("IsShowAmount"), 1);
        hospitalInfo(QStringLiteral("IsPrintChargeSlip"), 0);
    }
    testsupport::SaveSweepKind postCharges(frmCharge &form);
};

/// The sweep's Post Charges: two lines, a medicine of the ward's stock and
/// a nebulisation, signed by the ward's nurse.
testsupport::SaveSweepKind ChargeFaultsTest::postCharges(frmCharge &form)
{
    static const QList<QStringList> lines = {{"PH", "PH-AMOX500", "AMOXICILLIN 500 MG CAPSULE", "2", "12", "24", "L01", "1150-PH", "12"},
                                             {"NS", "NS-NEB", "NEBULIZATION", "1", "160", "160", "", "1150-NS", "160"}};
    testsupport::SaveSweepKind kind;
    kind.name = QStringLiteral("Post Charges");
    kind.fill = [&form] {
        form.InitEntryGrid();
        form.mshflexEntry->setRows(int(lines.size()) + 2);
        for (int i = 0; i < lines.size(); ++i)
            fillRow(form, i + 1, lines[i]);
    };
    kind.clickSave = [&form] { form.Command1[0]->click(); };
    kind.answer = [](const ui::ShownDialog &box) {
        return box.text.startsWith(QLatin1String("Please verify")) ? int(ui::vbYes) : 0;
    };
    kind.form = testsupport::signsAs(QStringLiteral("10457"), QStringLiteral("735140"));
    kind.written = [this] {
        return db.count(QStringLiteral("BILLING..tbBillDailyBill"), QStringLiteral("IDNum = ?"), {kPatient})
               + db.count(QStringLiteral("INVENTORY..tbInvStockcard"), QStringLiteral("IDNum = ? AND Kind IS NOT NULL"), {kPatient})
               + db.count(QStringLiteral("STATION..tbNurseLogBook"), QStringLiteral("ReferenceNum IS NOT NULL AND IDNum = ?"), {kPatient});
    };
    kind.typingKept = [&form] {
        return form.mshflexEntry->TextMatrix(1, 2) == QLatin1String("PH-AMOX500") && form.mshflexEntry->TextMatrix(2, 2) == QLatin1String("NS-NEB");
    };
    // The slip number: taken once by a save that lands, given back by one refused.
    kind.counter = [this] {
        return db.connection().query(QStringLiteral("SELECT sum(ChargeSlip) FROM STATION..tbNurseChargeSlipTerminal")).value(0, 0).toLongLong();
    };
    return kind;
}

TEST_F(ChargeFaultsTest, EachFaultAtEachStatementIsToldAsItEndedAndSavedOnce)
{
    frmCharge &form = openCharges();
    testsupport::SaveSweepKind kind = postCharges(form);
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
}

// A save lost on its way back from the server may have been kept: the next
// Save of the same lines asks first, No (the default, Enter) keeps them from
// going twice, Yes posts them once.
TEST_F(ChargeFaultsTest, AfterASaveInDoubtTheNextSaveAsksBeforeTheLinesGoAgain)
{
    frmCharge &form = openCharges();
    testsupport::SaveSweepKind kind = postCharges(form);
    kind.fill();
    ui::noteSaveFailure(&form, db::DbError(QStringLiteral("The answer to the save was lost: the database may or may not have kept it."),
                                           QStringLiteral("CommitTrans"), 0, db::DbError::Fault::CommitInDoubt));
    const int before = kind.written();
    script.pressOnBox(Qt::Key_Return);
    form.Command1[0]->click();
    EXPECT_EQ(script.messages(), QStringList{ui::saveAgainAfterDoubtText()});
    EXPECT_EQ(kind.written(), before);
    EXPECT_TRUE(kind.typingKept());

    script.clearShown();
    script.answer(ui::vbYes);
    script.answer(ui::vbYes);
    validateAs(QStringLiteral("10457"));
    form.Command1[0]->click();
    EXPECT_EQ(script.messages().value(0), ui::saveAgainAfterDoubtText());
    EXPECT_GT(kind.written(), before);
    EXPECT_FALSE(kind.typingKept());
    EXPECT_FALSE(ui::saveInDoubt(&form));
}

} // namespace charge_faults
