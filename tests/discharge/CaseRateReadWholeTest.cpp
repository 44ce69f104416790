// The case-rate order is read whole or it does not save: its Save and Send
// delete every case type's stored fees, the diagnoses and the checklist and
// write what the order shows, so an order whose opening read failed opens
// with them shut and says so, and the stored rows stay.

#include "discharge/DischargeFixture.h"
#include "support/FaultSeam.h"
#include "support/OpeningFaults.h"

#include "discharge/frmHBPSCaseRate.h"
#include "platform/db/DbError.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/WindowWork.h"
#include "startup/modStartSettings.h"

#include <QPushButton>

#include <functional>

namespace {

class CaseRateReadWholeTest : public DischargeTest
{
protected:
    CaseRateReadWholeTest()
    {
        switchOnCaseRateOrder(false);
        // The other doctors' list, and case rate 1's and 2's doctors.
        storeFee(QStringLiteral("D0207"), QStringLiteral("OKAFOR, DANIEL"), 1500.0, 1, QString());
        storeFee(QStringLiteral("D0101"), QStringLiteral("ASHCROFT, MIRIAM"), 12500.75, 1, QStringLiteral("1"));
        storeFee(QStringLiteral("D0312"), QStringLiteral("LINDQVIST, ERIK"), 3000.0, 1, QStringLiteral("2"));
        // The boxes a fault brings are answered as Enter answers them.
        script.answerAsNurse({});
        // Each fee row a save writes noted in the database itself.
        db.connection().runNative(QStringLiteral("CREATE TABLE \"fees_written\" (\"what\" TEXT)"));
        db.connection().runNative(QStringLiteral("CREATE TRIGGER \"fee_written\" AFTER INSERT ON \"STATION.tbNurseProfFees\" "
                                                 "BEGIN INSERT INTO \"fees_written\" VALUES ('fee'); END"));
    }

    void storeFee(const QString &doctor, const QString &name, double fee, int order, const QString &caseType)
    {
        db.insert(QStringLiteral("STATION..tbNurseProfFees"),
                  QVariantMap{{"IDNum", kIdNum}, {"DoctorID", doctor}, {"DoctorName", name}, {"PF", fee},
                              {"OrderNumber", order}, {"CaseType", caseType}});
    }

    /// Every stored fee: doctor, amount and case type.
    QStringList storedFees()
    {
        QStringList fees;
        for (db::Recordset rows = db.rows(QStringLiteral("STATION..tbNurseProfFees"), "IDNum = ?", {kIdNum}); !rows.eof();
             rows.moveNext())
            fees << QStringLiteral("%1 %2 case %3")
                        .arg(rows.text(QStringLiteral("DoctorID")), QString::number(rows.field(QStringLiteral("PF")).toDouble(), 'f', 2),
                             rows.text(QStringLiteral("CaseType")));
        fees.sort();
        return fees;
    }

    int feesWritten()
    {
        return db.connection().query(QStringLiteral("SELECT count(*) FROM fees_written")).value(0, 0).toInt();
    }

    /// The `nth` statement that names `needle` (counted as sent) meets a
    /// busy database, as another program's lock past the wait would.
    void busyAt(const QString &needle, int nth)
    {
        db::setStatementTap(db.connection(), [this, needle, left = nth](const QString &text) mutable {
            if (text.contains(needle, Qt::CaseInsensitive) && --left == 0)
                db::setPlannedFault(db.connection(), db::FaultKind::LockTimeout, 1);
        });
    }
    void noFault()
    {
        db::setStatementTap(db.connection(), nullptr);
        db::clearPlannedFault(db.connection());
    }
};

// The fault of the issue: a busy database at the second list's read. The
// lists are read in one trip with the rest of the opening, so the order
// opens with no list shown rather than part of one, tells the fault and then that it
// cannot be saved; Save, Send and Revoke stay shut whatever its status
// opens, Save reached any other way refuses in the same words, and case rate
// 1's and 2's doctors' fees are still stored. Opened again once the database
// answers, the order is whole and saves.
TEST_F(CaseRateReadWholeTest, AnOrderWhoseSecondFeeListWasNotReadKeepsSaveAndSendShut)
{
    signAs(kNurse);
    const QStringList stored = storedFees();
    ASSERT_EQ(stored.size(), 3);
    busyAt(QStringLiteral("ORDER BY ORDERNUMBER"), 2);
    openForPatient<frmHBPSCaseRate>([&](frmHBPSCaseRate &order) {
        noFault();
        const QStringList told = script.messages();
        ASSERT_EQ(told.size(), 2);
        EXPECT_TRUE(told[0].startsWith(QStringLiteral("The database is busy"))) << told[0].toStdString();
        EXPECT_EQ(told[1], ui::notReadWholeText());
        EXPECT_FALSE(order.readWhole());
        EXPECT_TRUE(order.mshflxPF->TextMatrix(1, 0).isEmpty());
        EXPECT_TRUE(order.flxCaseRate1Dr->TextMatrix(1, 0).isEmpty());
        for (QPushButton *button : {order.Command1[0], order.Command1[1], order.cmdRevoke})
            EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
        // Whatever the order's own steps would open stays shut.
        order.Command1[0]->setEnabled(true);
        EXPECT_FALSE(order.Command1[0]->isEnabled());
        order.Command1[0]->click();
        order.Command1[1]->click();
        EXPECT_EQ(script.messages().size(), 2);
        // Save and Send reached without their buttons refuse before anything
        // is asked or signed.
        script.clearShown();
        order.Command1_Click(0);
        order.Command1_Click(1);
        EXPECT_EQ(script.messages(), (QStringList{ui::notReadWholeText(), ui::notReadWholeText()}));
        EXPECT_EQ(signings(), 0);
    });
    EXPECT_EQ(storedFees(), stored);
    EXPECT_EQ(feesWritten(), 0);

    script.clearShown();
    openForPatient<frmHBPSCaseRate>([&](frmHBPSCaseRate &order) {
        EXPECT_TRUE(script.messages().isEmpty());
        EXPECT_TRUE(order.readWhole());
        EXPECT_TRUE(order.Command1[0]->isEnabled());
        EXPECT_TRUE(order.Command1[1]->isEnabled());
        EXPECT_EQ(order.flxCaseRate1Dr->TextMatrix(1, 0), QStringLiteral("D0101"));
        script.onModal(QStringLiteral("frmCustomMessage"));
        order.Command1[0]->click();
    });
    EXPECT_EQ(storedFees(), stored);
    EXPECT_EQ(feesWritten(), 3);
}

// A save reached by a path the order does not guard itself (a key, a later
// step) is refused by the program's save watcher in the order's words, and
// nothing is written.
TEST_F(CaseRateReadWholeTest, TheSaveWatcherRefusesTheOrdersSaveWhileItIsNotReadWhole)
{
    signAs(kNurse);
    busyAt(QStringLiteral("ORDER BY ORDERNUMBER"), 3);
    openForPatient<frmHBPSCaseRate>([&](frmHBPSCaseRate &order) {
        noFault();
        script.clearShown();
        const ui::ClickUnderWay click(&order);
        EXPECT_FALSE(order.readWhole());
        bool declined = false;
        try {
            (void)dischargeOrder::writeCaseRateOrder(order.orderWrite(),
                                               order.orderToWrite(dischargeOrder::CaseRateOrder::Kind::Save,
                                                                  modUserChecks::Signer{kNurse, {}, {}}));
        } catch (const ui::ClickDeclined &) {
            declined = true;
        }
        EXPECT_TRUE(declined);
        EXPECT_EQ(script.messages(), QStringList{ui::notReadWholeText()});
    });
    EXPECT_EQ(storedFees().size(), 3);
    EXPECT_EQ(feesWritten(), 0);
}

// The billing checklist is written back by the send in place of the stored
// items: a checklist not read shuts Send too.
TEST_F(CaseRateReadWholeTest, AChecklistNotReadShutsSendAndSave)
{
    modStart::IsAllowBillingCheckListEntry = true;
    busyAt(QStringLiteral("BillingCheckList"), 1);
    openForPatient<frmHBPSCaseRate>([&](frmHBPSCaseRate &order) {
        noFault();
        EXPECT_FALSE(order.readWhole());
        EXPECT_FALSE(order.Command1[1]->isEnabled());
        EXPECT_FALSE(order.Command1[0]->isEnabled());
        EXPECT_EQ(script.messages().value(1), ui::notReadWholeText());
    });
    modStart::IsAllowBillingCheckListEntry = false;
}

// Every statement of the order's opening, each fault in turn, then her Save:
// no stored fee is lost.
TEST_F(CaseRateReadWholeTest, EachFaultAtEachStatementOfTheOpeningLosesNoStoredFee)
{
    signAs(kNurse);
    frmHBPSCaseRate *open = nullptr;
    testsupport::OpeningSweepKind kind;
    kind.name = QStringLiteral("Case-rate fee lists");
    kind.prepare = [&] { ui::form<frmHBPSCaseRate>().setPatient(patient()); };
    kind.open = [&](ui::DialogScript &nurse, const std::function<void()> &inside) {
        frmHBPSCaseRate &order = ui::form<frmHBPSCaseRate>();
        nurse.onModal(order.objectName(), [&](QDialog &form) {
            const QPointer<QDialog> alive(&form);
            open = &static_cast<frmHBPSCaseRate &>(form);
            inside();
            putAway(alive);
        });
        ui::showModal(order);
        open = nullptr;
        QCoreApplication::sendPostedEvents();
    };
    kind.clickSave = [&] { open->Command1[0]->click(); };
    kind.saveOpen = [&] { return open->Command1[0]->isEnabled(); };
    kind.stored = [&] { return storedFees(); };
    kind.written = [&] { return feesWritten(); };
    for (const testsupport::OpeningSweepCounts &counts : testsupport::runOpeningSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
}

} // namespace
