// A charge posted while the database fails under it: the fault sweep of
// support/SaveFaults.h through the real Post Charges window.

#include "ChargesFixture.h"

#include "platform/db/DbError.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/SaveOutcome.h"
#include "support/FaultAtStatement.h"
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
    // The medicine with its dosage, where the hospital asks for one: the
    // nebulisation without one has its department asked of the pharmacy.
    static const QString dosage = QStringLiteral("BID");
    testsupport::SaveSweepKind kind;
    kind.name = QStringLiteral("Post Charges");
    kind.fill = [&form] {
        form.InitEntryGrid();
        form.mshflexEntry->setRows(int(lines.size()) + 2);
        for (int i = 0; i < lines.size(); ++i)
            fillRow(form, i + 1, lines[i]);
        if (modStart::Parameters().ShowDosagePostMedicines())
            form.lines().set(1, &charges::ChargeLine::dosage, dosage);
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
    // The medicines' dosage rule and the patient's credit line: each reads
    // before the save writes.
    kind.extraChecksOn = [this] {
        setting(QStringLiteral("NSShowDosagePostMedicines"), 1);
        setting(QStringLiteral("CheckCredLim"), 1);
        modStart::Parameters().LoadParameters();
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

// The reads a save's checks depend on: the patient's account, the lines'
// items, and behind the hospital's settings the medicine's dosage rule (is
// the line's department the pharmacy?) and the credit line. When the database does not answer one, the save stops in the
// database's words alone: never posted as if the check had passed, never
// told as the check's own refusal ("DOSAGE ID ... is empty", "Credit amount
// not enough"); nothing is posted and the lines stay for Save.
TEST_F(ChargeFaultsTest, AFailedReadOfASavesCheckStopsItInTheDatabasesWordsNotAsARefusal)
{
    const struct
    {
        const char *name;
        const char *setting;
        const char *statement;
        const char *refusal;
    } cases[] = {
        {"the dosage rule", "NSShowDosagePostMedicines", "StockCardRevenueID", "DOSAGE ID for "},
        {"the credit line", "CheckCredLim", "CreditLine from", "Credit amount not enough"},
        // Read in one trip with the lines' own checks, whatever the hospital
        // sets: the account, and a service looked up in its department's
        // own list before its department's location is known.
        {"the account", "", "P.BillingDate", "account has already been closed"},
        {"the lines' items", "", "tbCoOtherRevenue", "Item code does not exist"},
    };
    frmCharge &form = openCharges();
    testsupport::SaveSweepKind kind = postCharges(form);
    for (const auto &c : cases) {
        const bool switched = *c.setting != '\0';
        if (switched) {
            setting(QString::fromLatin1(c.setting), 1);
            modStart::Parameters().LoadParameters();
        }
        // A deadlock's victim among reads alone runs again and answers: not
        // a fault the nurse meets here.
        for (const db::FaultKind fault : {db::FaultKind::LockTimeout, db::FaultKind::DropConnection}) {
            SCOPED_TRACE(std::string(c.name) + (fault == db::FaultKind::LockTimeout ? ", busy" : ", dropped"));
            kind.fill();
            const int before = kind.written();
            int met = 0;
            QStringList shown;
            {
                ui::DialogScript nurse;
                nurse.answerAsNurse({kind.answer, kind.form});
                testsupport::FaultAtStatement planted(db.connection(), QLatin1String(c.statement), fault);
                form.Command1[0]->click();
                met = planted.met();
                shown = nurse.messages();
            }
            EXPECT_EQ(met, 1) << "the save never read what its check needs";
            EXPECT_FALSE(db.connection().inTransaction());
            EXPECT_EQ(kind.written(), before) << "posted without its check";
            EXPECT_EQ(shown.filter(QLatin1String(c.refusal)), QStringList()) << "a fault told as the check's refusal";
            EXPECT_EQ(shown.filter(QLatin1String("othing was")).size(), 1) << shown.join(u'|').toStdString();
            EXPECT_TRUE(kind.typingKept());
            EXPECT_TRUE(form.Command1[0]->isEnabled());
        }
        if (switched) {
            setting(QString::fromLatin1(c.setting), 0);
            modStart::Parameters().LoadParameters();
        }
    }
}

} // namespace charge_faults
