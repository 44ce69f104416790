// A charge posted while the database fails under it: the fault table of
// support/SaveFaults.h through the real Post Charges window.

#include "ChargesFixture.h"

#include "platform/ui/MsgBox.h"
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
};

TEST_F(ChargeFaultsTest, EachFaultLeavesNothingHalfWrittenAndTheLinesInTheGrid)
{
    frmCharge &form = openCharges();
    const QList<QStringList> lines = {{"PH", "PH-AMOX500", "AMOXICILLIN 500 MG CAPSULE", "2", "12", "24", "L01", "1150-PH", "12"},
                                      {"NS", "NS-NEB", "NEBULIZATION", "1", "160", "160", "", "1150-NS", "160"}};
    const auto save = [&](bool refused) {
        script.answer(ui::vbYes);
        validateAs(QStringLiteral("10457"));
        if (refused)
            script.answer(ui::vbOK);
        form.Command1[0]->click();
    };
    testsupport::SaveUnderFaults kind;
    kind.fillAndSave = [&](bool refused) {
        form.mshflexEntry->setRows(int(lines.size()) + 2);
        for (int i = 0; i < lines.size(); ++i)
            fillRow(form, i + 1, lines[i]);
        save(refused);
    };
    kind.saveAgain = [&] { save(false); };
    kind.written = [&] {
        return db.count(QStringLiteral("BILLING..tbBillDailyBill"), QStringLiteral("IDNum = ?"), {kPatient})
               + db.count(QStringLiteral("INVENTORY..tbInvStockcard"), QStringLiteral("IDNum = ? AND Kind IS NOT NULL"), {kPatient})
               + db.count(QStringLiteral("STATION..tbNurseLogBook"), QStringLiteral("ReferenceNum IS NOT NULL AND IDNum = ?"), {kPatient});
    };
    kind.typingKept = [&] {
        return form.mshflexEntry->TextMatrix(1, 2) == QLatin1String("PH-AMOX500") && form.mshflexEntry->TextMatrix(2, 2) == QLatin1String("NS-NEB");
    };
    kind.messages = [&] { return script.messages(); };
    // The slip number: taken once by a save that lands, given back by one refused.
    kind.counter = [&] {
        return db.connection().query(QStringLiteral("SELECT sum(ChargeSlip) FROM STATION..tbNurseChargeSlipTerminal")).value(0, 0).toLongLong();
    };
    testsupport::runFaultTable(db.connection(), kind);
}

} // namespace charge_faults
