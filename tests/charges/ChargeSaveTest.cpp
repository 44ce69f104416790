// Saving Post Charges under one charge-slip number: the checks before
// anything is written, the slip numbering, every row written by one save,
// a save that fails midway, and the printed and reprinted slips.

#include "ChargesFixture.h"

#include "charges/SlipNumbers.h"
#include "platform/db/Connection.h"
#include "platform/db/StandIn.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/LeaveGuard.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/NumberField.h"
#include "lookups/modStartBillingChecks.h"
#include "lookups/modStartPharmacyChecks.h"
#include "startup/clsParameters.h"
#include "startup/modStartReports.h"
#include "workspace/PatientLoad.h"
#include "support/OpenBox.h"
#include "support/ReportFixture.h"
#include "support/SaveFaults.h"

#include <QLineEdit>
#include <QScopeGuard>
#include <QTemporaryDir>

namespace {

const QString kConfirm = QStringLiteral("Please verify that the items entered are true and correct. \n\r"
                                        "Do you want to proceed in saving these charges?");

class ChargeSaveTest : public ChargesTest
{
protected:
    ChargeSaveTest()
    {
        hospitalInfo(QStringLiteral("IsShowAmount"), 1);
        hospitalInfo(QStringLiteral("IsPrintChargeSlip"), 0);
    }

    static QStringList stockRow() { return {"PH", "PH-AMOX500", "AMOXICILLIN 500 MG CAPSULE", "2", "12", "24", "L01", "1150-PH", "12"}; }
    static QStringList serviceRow() { return {"NS", "NS-NEB", "NEBULIZATION", "1", "160", "160", "", "1150-NS", "160"}; }
    static QStringList tankRow() { return {"OX", "OX-TANK", "OXYGEN TANK", "1", "1450", "1450", "", "1150-OX", "1450"}; }
    static QStringList psiRow()
    {
        return {"OX", "OX-PIPE", "PIPE-IN OXYGEN PER PSI", "250", "2.5", "625", "", "1150-OX", "2.5", {}, "1", "2000", "1750", "0012"};
    }
    /// The grid holding `rows`, one blank row after them.
    static void fill(frmCharge &form, const QList<QStringList> &rows)
    {
        form.mshflexEntry->setRows(rows.size() + 1 + 1);
        for (int i = 0; i < rows.size(); ++i)
            fillRow(form, i + 1, rows[i]);
    }
    /// Save, confirmed and signed by the nurse 10457; `more` answers what
    /// follows.
    void save(frmCharge &form, const QList<int> &more = {})
    {
        script.answer(ui::vbYes);
        validateAs(QStringLiteral("10457"));
        for (int button : more)
            script.answer(button);
        form.Command1[0]->click();
    }
    /// Another computer sends (or billing prints) the final discharge order.
    void finalOrder(const QString &status)
    {
        db.exec(QStringLiteral("INSERT INTO STATION..tbNurseDischargeNotice (IDNum, RecordStatus) VALUES (?, ?)"),
                {kPatient, status});
    }

    int written()
    {
        return db.count(QStringLiteral("BILLING..tbBillDailyBill"), QStringLiteral("IDNum = ?"), {kPatient})
               + db.count(QStringLiteral("INVENTORY..tbInvStockcard"), QStringLiteral("IDNum = ? AND Kind IS NOT NULL"), {kPatient})
               + db.count(QStringLiteral("STATION..tbNurseLogBook"), QStringLiteral("ReferenceNum IS NOT NULL AND IDNum = ?"), {kPatient})
               + db.count(QStringLiteral("STATION..tbOpenClosetank"), QStringLiteral("IDNum = ?"), {kPatient})
               + db.count(QStringLiteral("STATION..tbOxygenMonitoring"), QStringLiteral("IDNum = ?"), {kPatient});
    }
    QVariant counter(const QString &table = QStringLiteral("STATION..tbNurseChargeSlipTerminal"),
                     const QString &column = QStringLiteral("ChargeSlip"))
    {
        const db::Recordset rows = db.rows(table, table.endsWith(QStringLiteral("Terminal")) ? QStringLiteral("StationID = '4SW'") : QString());
        return rows.eof() ? QVariant() : rows.field(column);
    }
    QStringList slips()
    {
        QStringList numbers;
        const db::Recordset rows = db.connection().query(
            QStringLiteral("SELECT DISTINCT RefNum FROM BILLING..tbBillDailyBill WHERE IDNum = ? AND ARCode IS NOT NULL "
                           "ORDER BY RefNum"), {kPatient});
        for (int row = 0; row < rows.recordCount(); ++row)
            numbers << rows.value(row, 0).toString();
        return numbers;
    }
};

TEST_F(ChargeSaveTest, TheChecksRefuseInOrderAndWriteNothing)
{
    struct Case
    {
        const char *name;
        std::function<void()> arrange;
        QList<QStringList> rows;
        QList<int> answers;
        QStringList messages;
    };
    const QString blank = QStringLiteral("Can't save a blank data. Please enter charges first.");
    QStringList noQuantity = serviceRow();
    noQuantity[3].clear();
    QStringList unpriced = serviceRow();
    unpriced[1] = QStringLiteral("NS-SPEC");
    unpriced[2] = QStringLiteral("SPECIAL NURSING CARE");
    unpriced[4] = unpriced[5] = QStringLiteral("0");
    // What a paste, a package or a stale row may leave in a row that the key
    // filters would not have let through: the save refuses it in the entry
    // steps' words.
    const auto with = [](QStringList row, int col, const char *text) {
        row[col - 1] = QLatin1String(text);
        return row;
    };
    const QString zeroPrice = QStringLiteral("Records indicate that the price amount of the item is zero(0). \r\n"
                                             "Please contact your IT department for further assistance.");
    // A price the nurse types (a line at no fixed rate) is read again as
    // she types one: 799.999 is no price. One the program worked out (a
    // fixed rate with its surcharge) stands as worked out.
    const auto priced = [](const char *price, const char *fixedRate) {
        QStringList row = serviceRow();
        row[4] = row[5] = QLatin1String(price);
        while (row.size() < 19)
            row << QString();
        row[18] = QLatin1String(fixedRate);
        return row;
    };
    const QList<Case> cases{
        {"a typed unit price of three decimals", {}, {priced("799.999", "N")}, {ui::vbOK},
         {QStringLiteral("Please enter the unit price of row 1 as an amount from 0 to 99,999,999.99 with at most two "
                         "decimals.")}},
        {"a unit price worked out to three decimals", {}, {priced("799.999", "Y")}, {ui::vbNo}, {kConfirm}},
        {"a quantity of words", {}, {stockRow(), with(serviceRow(), 4, "abc")}, {ui::vbOK},
         {QStringLiteral("Quantity should be greater than zero(0).")}},
        {"a quantity in another notation", {}, {with(stockRow(), 4, "1e12")}, {ui::vbOK},
         {QStringLiteral("You are only allowed to enter whole number for quantity.")}},
        {"a quantity read as its start", {}, {with(serviceRow(), 4, "1/2")}, {ui::vbOK},
         {QStringLiteral("You are only allowed to enter whole number for quantity.")}},
        {"a quantity beyond the stock", [this] { setting(QStringLiteral("NurseAllowZeroOnHand"), 1); },
         {serviceRow(), with(with(stockRow(), 4, "5000"), 6, "60000")}, {ui::vbOK},
         {QStringLiteral("Stock is not enough for the quantity entered. Remaining stock is: %1")
              .arg(modStart::GetDrugOnHand(QStringLiteral("L01"), QStringLiteral("PH-AMOX500")))}},
        {"a quantity beyond the hospital's limit", {}, {with(serviceRow(), 4, "99999999999999999999")}, {ui::vbOK},
         {QStringLiteral("Quantity should not be more than 9,999.")}},
        {"a unit price beyond the hospital's limit", {}, {with(serviceRow(), 5, "99999999999999999999")}, {ui::vbOK},
         {QStringLiteral("The unit price should not be more than 99,999,999.99.")}},
        {"a department not on the station's list", {}, {with(serviceRow(), 1, "ZZ")}, {ui::vbOK},
         {QStringLiteral("Department code does not exist. Please refer to the list of department codes.")}},
        {"a service the department does not have", {}, {serviceRow(), with(serviceRow(), 2, "NS-NONE")}, {ui::vbOK},
         {QStringLiteral("Item code does not exist.")}},
        {"a medicine that does not exist", {}, {with(stockRow(), 2, "PH-NONE")}, {ui::vbOK},
         {QStringLiteral("Item code does not exist.")}},
        {"a price that is no number", {}, {with(serviceRow(), 5, "160abc")}, {ui::vbOK}, {zeroPrice}},
        {"an amount that is no number", {}, {with(stockRow(), 6, "24;")}, {ui::vbOK}, {zeroPrice}},
        {"a closed account",
         [this] {
             db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET BillingDate = '2026-12-11 17:00:00' WHERE IDNum = ?"), {kPatient});
         },
         {serviceRow()}, {ui::vbOK},
         {QStringLiteral("The patient's account has already been closed. \r\n\r\nIf you have transaction to make, please "
                         "notify the Billing staff immediately for further instructions.")}},
        // The account is judged before the grid, as before its lines.
        {"a closed account and a row left incomplete",
         [this] {
             db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET BillingDate = '2026-12-11 17:00:00' WHERE IDNum = ?"), {kPatient});
         },
         {stockRow(), unpriced}, {ui::vbOK},
         {QStringLiteral("The patient's account has already been closed. \r\n\r\nIf you have transaction to make, please "
                         "notify the Billing staff immediately for further instructions.")}},
        {"a blank grid", {}, {}, {ui::vbOK}, {blank}},
        {"a row without quantity", {}, {stockRow(), noQuantity}, {ui::vbOK},
         {QStringLiteral("Please enter quantity to request for NEBULIZATION.")}},
        {"the same item twice", {}, {serviceRow(), serviceRow()}, {ui::vbOK},
         {QStringLiteral("Please double-check list for duplicate items.")}},
        {"a row left incomplete", {}, {stockRow(), unpriced}, {ui::vbOK},
         {QStringLiteral("Please complete or delete row(s) 2.")}},
        {"a medicine without its dosage", [this] { setting(QStringLiteral("NSShowDosagePostMedicines"), 1); },
         {serviceRow(), stockRow()}, {ui::vbOK},
         {QStringLiteral("DOSAGE ID for AMOXICILLIN 500 MG CAPSULE is empty. The system can't process the specified item.")}},
        {"No to the confirmation", {}, {serviceRow()}, {ui::vbNo}, {kConfirm}},
        {"beyond the credit line",
         [this] {
             setting(QStringLiteral("CheckCredLim"), 1);
             db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET CreditLine = 100 WHERE IDNum = ?"), {kPatient});
             db.exec(QStringLiteral("DELETE FROM BILLING..tbBillDailyBill WHERE IDNum = ?"), {kPatient});
             db.exec(QStringLiteral("DELETE FROM STATION..tbNurseLogBook WHERE IDNum = ?"), {kPatient});
         },
         {serviceRow()}, {ui::vbYes, ui::vbOK},
         {kConfirm, QStringLiteral("Credit amount not enough. Remaining credit balance is 100.")}},
    };
    const int before = written();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::UndoTransaction undo(db.connection());
        if (c.arrange)
            c.arrange();
        frmCharge &form = openCharges();
        fill(form, c.rows);
        script.clearShown();
        for (int button : c.answers)
            script.answer(button);
        form.Command1[0]->click();
        EXPECT_EQ(script.messages(), c.messages);
        if (QString::fromLatin1(c.name) != QStringLiteral("beyond the credit line")) {
            EXPECT_EQ(written(), before);
        }
        EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseLogBook"), QStringLiteral("ReferenceNum IS NOT NULL")), 0);
        EXPECT_EQ(counter(), QVariant(410001));
        EXPECT_EQ(form.mshflexEntry->TextMatrix(1, 2), c.rows.isEmpty() ? QString() : c.rows[0][1]);
        EXPECT_TRUE(form.Command1[0]->isEnabled());
        testsupport::unloadBetweenCases<frmCharge>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Another station's save between her checks and her Save: played on the
// database as she signs, after the lines passed their checks. The save
// reads each limit again under its lock and refuses in the words of the
// check she passed, the number as it now stands; nothing is written, no
// number taken, and her lines stay for Save.
TEST_F(ChargeSaveTest, ALimitCrossedByAnotherStationSinceHerChecksRefusesTheSave)
{
    struct Case
    {
        const char *name;
        std::function<void()> arrange;
        QList<QStringList> rows;
        std::function<void()> otherStation;
        QString refusal;
        int othersRows; // what the other station wrote of the patient's
    };
    const auto stockLine = [](int quantity) {
        QStringList row = stockRow();
        row[3] = QString::number(quantity);
        row[5] = QString::number(quantity * 12);
        return row;
    };
    const int onHand = modStart::GetDrugOnHand(QStringLiteral("L01"), QStringLiteral("PH-AMOX500"));
    ASSERT_GT(onHand, 2);
    const auto stockTaken = [this](int quantity) {
        stockTakenElsewhere(QStringLiteral("L01"), QStringLiteral("PH-AMOX500"), quantity);
    };
    const auto creditFor = [this](double amount) { creditLeaving(kPatient, amount); };
    const QString room = db.rows(QStringLiteral("PATIENT_DATA..tbPatient"), QStringLiteral("IDNum = ?"), {kPatient})
                             .text(QStringLiteral("RoomID"))
                             .trimmed();
    const QList<Case> cases{
        {"the last of the stock charged by another station",
         [this] { setting(QStringLiteral("NurseAllowZeroOnHand"), 1); }, {serviceRow(), stockLine(onHand)},
         [&] { stockTaken(onHand - 1); },
         QStringLiteral("Stock is not enough for the quantity entered. Remaining stock is: 1"), 0},
        {"the credit line used by another station's charge", [&] { creditFor(160); }, {serviceRow()},
         [this] { billedElsewhere(kPatient); },
         QStringLiteral("Credit amount not enough. Remaining credit balance is 60."), 1},
        {"the final discharge order sent by another computer",
         [this] { setting(QStringLiteral("NoChargesAfterDOrder"), 1); }, {serviceRow()},
         [this] { finalOrder(QStringLiteral("F")); },
         QStringLiteral("Sorry, discharge order was already sent for this patient. Nothing was saved; your entries are "
                        "still on the screen."),
         0},
        {"the discharge order printed by billing meanwhile",
         [this] { setting(QStringLiteral("NoChargesAfterDOrder"), 1); }, {serviceRow()},
         [this] { finalOrder(QStringLiteral("p")); },
         QStringLiteral("Sorry, discharge order was already sent for this patient. Nothing was saved; your entries are "
                        "still on the screen."),
         0},
        {"the patient moved to another room by another computer", {}, {serviceRow()},
         [this] { db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET RoomID = '412' WHERE IDNum = ?"), {kPatient}); },
         QStringLiteral("The patient was transferred to room 412 while these charges were entered for room %1. Nothing "
                        "was saved. Please close this window and open it again to charge at the room on file.")
             .arg(room),
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The kit tells a condition's refusal once the save is over: a case
        // of the final order runs outside the test's own transaction and
        // takes its row back itself.
        std::optional<testsupport::UndoTransaction> undo;
        const bool relied = c.refusal.startsWith(QLatin1String("Sorry, discharge order"));
        if (!relied)
            undo.emplace(db.connection());
        if (c.arrange)
            c.arrange();
        modStart::Parameters().LoadParameters();
        frmCharge &form = openCharges();
        fill(form, c.rows);
        const int before = written();
        script.clearShown();
        script.answer(ui::vbYes);
        validateAs(QStringLiteral("10457"), {}, c.otherStation);
        script.answer(ui::vbOK);
        form.Command1[0]->click();
        EXPECT_EQ(script.messages(), (QStringList{kConfirm, c.refusal}));
        EXPECT_EQ(written(), before + c.othersRows);
        EXPECT_EQ(counter(), QVariant(410001));
        EXPECT_EQ(column(*form.mshflexEntry, 2).mid(0, c.rows.size()), [&] {
            QStringList items;
            for (const QStringList &row : c.rows)
                items << row[1];
            return items;
        }());
        EXPECT_TRUE(form.Command1[0]->isEnabled());
        if (relied) {
            db.exec(QStringLiteral("DELETE FROM STATION..tbNurseDischargeNotice WHERE IDNum = ?"), {kPatient});
            setting(QStringLiteral("NoChargesAfterDOrder"), 0);
        }
        testsupport::unloadBetweenCases<frmCharge>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The workspace may hold the room the patient was in when it read him:
// Post Charges prices at the room on file as it opens, shows it, and holds
// it; a room stored with other case or trailing blanks is the same room.
TEST_F(ChargeSaveTest, PostChargesOpensAtTheRoomOnFileAndHoldsIt)
{
    ASSERT_TRUE(modStart::PatientSearch->ValidateAdmission(kPatient));
    const PatientInWork read = frmCharge::patientFrom(*modStart::PatientSearch);
    db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET RoomID = '412' WHERE IDNum = ?"), {kPatient});
    frmCharge &form = ui::form<frmCharge>();
    form.setReceivableMode(false);
    form.LoadDepartments(modStart::StationID);
    form.setDeptCode(modStart::StationID);
    form.setPatient(read);
    form.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(form.txtRoom->text(), QStringLiteral("412"));
    fill(form, {serviceRow()});
    // Stored again by another program with blanks after it: the same room.
    db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET RoomID = '412  ' WHERE IDNum = ?"), {kPatient});
    const int before = written();
    script.clearShown();
    save(form);
    EXPECT_EQ(script.messages().first(), kConfirm);
    for (const QString &message : script.messages())
        EXPECT_FALSE(message.contains(QStringLiteral("transferred"))) << message.toStdString();
    EXPECT_GT(written(), before);
}

TEST_F(ChargeSaveTest, ADeclinedValidationAsksAndThenWritesNothing)
{
    const int before = written();
    frmCharge &form = openCharges();
    fill(form, {serviceRow()});
    script.answer(ui::vbYes);
    validateAs(QString());
    script.answer(ui::vbYes);
    validateAs(QString());
    script.answer(ui::vbNo);
    form.Command1[0]->click();
    const QString again = QStringLiteral("Charges were not saved. \r\nAre you sure you want to save these charges?");
    EXPECT_EQ(script.messages(), (QStringList{kConfirm, again, again}));
    EXPECT_EQ(written(), before);
    EXPECT_EQ(form.mshflexEntry->TextMatrix(1, 2), QStringLiteral("NS-NEB"));
}

TEST_F(ChargeSaveTest, TheSlipIsNumberedByTheHospitalsSettings)
{
    EXPECT_EQ(charges::FormatSlipPattern(123, QStringLiteral("0000000")), QStringLiteral("0000123"));
    EXPECT_EQ(charges::FormatSlipPattern(123, QStringLiteral("#####")), QStringLiteral("123"));
    EXPECT_EQ(charges::FormatSlipPattern(1234567, QStringLiteral("0000")), QStringLiteral("1234567"));
    EXPECT_EQ(charges::FormatSlipPattern(123, QStringLiteral("00-0000")), QStringLiteral("00-0123"));
    EXPECT_EQ(charges::FormatSlipPattern(123, QString()), QStringLiteral("123"));

    struct Case
    {
        const char *name;
        std::function<void()> arrange;
        QString slip;
        QVariant terminal, chargeSlip, iChargeSlip; // the counters afterwards
    };
    const QList<Case> cases{
        {"the station's counter", {}, QStringLiteral("C410001N"), 410002, 50001, 1},
        {"the hospital's counter", [this] { setting(QStringLiteral("NurseUsetbNurseChargeSlip"), 1); },
         QStringLiteral("C50001N"), 410001, 50002, 1},
        {"the CSlipFormat pattern", [this] { setting(QStringLiteral("CSlipFormat"), QStringLiteral("00000000")); },
         QStringLiteral("C00410001N"), 410002, 50001, 1},
        {"fifteen characters without a pattern", [this] { setting(QStringLiteral("FifteenCSlipFormat"), 1); },
         QStringLiteral("C50001N"), 410001, 50002, 1},
        {"fifteen characters with the prefix and its pattern",
         [this] {
             setting(QStringLiteral("FifteenCSlipFormat"), 1);
             setting(QStringLiteral("CSlipFormat"), QStringLiteral("0000000"));
             setting(QStringLiteral("NurseCSPrefix"), QStringLiteral("CSI"));
             setting(QStringLiteral("BirCSlipFormat"), QStringLiteral("000000000000"));
         },
         QStringLiteral("CSI000000000001"), 410001, 50001, 2},
        {"numbers already used are passed over",
         [this] {
             db.insert(QStringLiteral("BILLING..tbBillDailyBill"),
                       QVariantMap{{QStringLiteral("RefNum"), QStringLiteral("C410001N")}, {QStringLiteral("IDNum"), QStringLiteral("2610424")}});
             db.insert(QStringLiteral("INVENTORY..tbInvStockcard"),
                       QVariantMap{{QStringLiteral("RefNum"), QStringLiteral("C410002N")}, {QStringLiteral("IDNum"), QStringLiteral("2610424")}});
         },
         QStringLiteral("C410003N"), 410004, 50001, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::UndoTransaction undo(db.connection());
        if (c.arrange)
            c.arrange();
        frmCharge &form = openCharges();
        fill(form, {serviceRow(), tankRow()});
        save(form);
        EXPECT_EQ(slips(), QStringList{c.slip});
        EXPECT_EQ(counter(), c.terminal);
        EXPECT_EQ(counter(QStringLiteral("STATION..tbNurseChargeSlip")), c.chargeSlip);
        EXPECT_EQ(counter(QStringLiteral("STATION..tbNurseChargeSlip"), QStringLiteral("IChargeSlip")), c.iChargeSlip);
        testsupport::unloadBetweenCases<frmCharge>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        script.clearShown();
    }

    // No counter row for the station: told, and nothing written.
    const int before = written();
    db.exec(QStringLiteral("DELETE FROM STATION..tbNurseChargeSlipTerminal WHERE StationID = '4SW'"));
    frmCharge &form = openCharges();
    fill(form, {serviceRow()});
    save(form, {ui::vbOK});
    EXPECT_EQ(script.messages().last(), QStringLiteral("No chargeslip sequence number set for Station 4SW."));
    EXPECT_EQ(written(), before);
    EXPECT_TRUE(form.Command1[0]->isEnabled());
    EXPECT_EQ(form.mshflexEntry->TextMatrix(1, 2), QStringLiteral("NS-NEB"));
}

TEST_F(ChargeSaveTest, OneSaveWritesEveryRowUnderOneSlip)
{
    setting(QStringLiteral("NurseAllowOpenCloseTank"), 1);
    setting(QStringLiteral("NurseOXTankItemCode"), QStringLiteral("OX-TANK"));
    frmCharge &form = openCharges();
    QStringList service = serviceRow();
    service[2] = QStringLiteral("NEBULIZATION, PATIENT'S OWN KIT"); // an apostrophe is only a character
    fill(form, {stockRow(), service, tankRow(), psiRow()});
    save(form, {ui::vbOK});
    EXPECT_EQ(script.messages(), (QStringList{kConfirm, QStringLiteral("Oxygen tank successfully opened.")}));
    const QString slip = QStringLiteral("C410001N");

    // The medicine leaves the pharmacy's stock, and is staged for the slip.
    const db::Recordset stock = db.rows(QStringLiteral("INVENTORY..tbInvStockcard"), QStringLiteral("RefNum = ?"), {slip});
    ASSERT_EQ(stock.recordCount(), 1);
    EXPECT_EQ(stock.text(QStringLiteral("RefNum")), slip);
    EXPECT_EQ(stock.text(QStringLiteral("ItemID")), QStringLiteral("PH-AMOX500"));
    EXPECT_EQ(stock.text(QStringLiteral("LocationID")), QStringLiteral("L01"));
    EXPECT_DOUBLE_EQ(stock.field(QStringLiteral("Quantity")).toDouble(), -2);
    EXPECT_DOUBLE_EQ(stock.field(QStringLiteral("Amount")).toDouble(), 24);
    EXPECT_EQ(stock.text(QStringLiteral("UserID")), QStringLiteral("10457"));
    EXPECT_EQ(stock.text(QStringLiteral("Kind")), QStringLiteral("PH"));
    EXPECT_EQ(db.count(QStringLiteral("BILLING..tbBillDailyBill"), QStringLiteral("ItemID = 'PH-AMOX500'")), 0);

    // The others go on the bill and the log book under the same slip.
    const db::Recordset bill = db.connection().query(
        QStringLiteral("SELECT ItemID, Quantity, Amount, ARCode, UserID, RefNum FROM BILLING..tbBillDailyBill WHERE IDNum = ? "
                       "AND ARCode IS NOT NULL ORDER BY ItemID"),
        {kPatient});
    QStringList lines;
    for (int row = 0; row < bill.recordCount(); ++row)
        lines << QStringList{bill.value(row, 0).toString(), QString::number(bill.value(row, 1).toDouble()),
                             QString::number(bill.value(row, 2).toDouble()), bill.value(row, 3).toString(),
                             bill.value(row, 4).toString(), bill.value(row, 5).toString()}
                     .join(u'|');
    EXPECT_EQ(lines, (QStringList{"NS-NEB|1|160|1150-NS|10457|C410001N", "OX-PIPE|250|625|1150-OX|10457|C410001N",
                                  "OX-TANK|1|1450|1150-OX|10457|C410001N"}));
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseLogBook"),
                       QStringLiteral("ReferenceNum = ? AND RecordStatus = 'X' AND StationID = '4SW' AND IDNum = ?"), {slip, kPatient}),
              3);
    EXPECT_EQ(db.rows(QStringLiteral("STATION..tbNurseLogBook"), QStringLiteral("ItemID = 'NS-NEB' AND ReferenceNum = ?"), {slip})
                  .text(QStringLiteral("Description")),
              QStringLiteral("NEBULIZATION, PATIENT'S OWN KIT"));

    // The tank is opened under the slip; the PSI readings are kept.
    const db::Recordset tank = db.rows(QStringLiteral("STATION..tbOpenClosetank"), QStringLiteral("Refnum = ?"), {slip});
    ASSERT_EQ(tank.recordCount(), 1);
    EXPECT_EQ(tank.text(QStringLiteral("Refnum")), slip);
    EXPECT_EQ(tank.field(QStringLiteral("Status")).toInt(), 1);
    EXPECT_EQ(tank.text(QStringLiteral("OpenBy")), QStringLiteral("10457"));
    const db::Recordset psi = db.rows(QStringLiteral("STATION..tbOxygenMonitoring"), QStringLiteral("RefNum = ?"), {slip});
    ASSERT_EQ(psi.recordCount(), 1);
    EXPECT_EQ(psi.text(QStringLiteral("RefNum")), slip);
    EXPECT_EQ(psi.field(QStringLiteral("InitialReading")).toInt(), 2000);
    EXPECT_EQ(psi.field(QStringLiteral("LastReading")).toInt(), 1750);
    EXPECT_EQ(psi.text(QStringLiteral("TankNo")), QStringLiteral("0012"));

    // Four lines staged for the printout; a new grid; the list shows them.
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseChargePrintTerminal"), QStringLiteral("StationID = '4SW' AND IDNum = ?"), {kPatient}), 4);
    EXPECT_EQ(form.mshflexEntry->Rows(), 2);
    EXPECT_TRUE(form.mshflexEntry->TextMatrix(1, 2).isEmpty());
    EXPECT_EQ(column(*form.mshflexList, 6).count(slip), 4);
    EXPECT_TRUE(form.Command1[0]->isEnabled());
}

// The writing of a save (its rows checked and signed) takes the same round
// trips to the server for four rows as for two: the rows go as one batch.
// Each stock-card line carries its own row's package, also where the same
// medicine stands on the slip twice, the first time without one.
TEST_F(ChargeSaveTest, ASavesWritesTakeTheSameTripsForMoreRowsAndEachStockLineKeepsItsPackage)
{
    QStringList packaged = stockRow();
    packaged[2] = QStringLiteral("AMOXICILLIN 500 MG CAPSULE, PACKAGE");
    QStringList ownKit = serviceRow();
    ownKit[2] = QStringLiteral("NEBULIZATION, PATIENT'S OWN KIT");
    QList<quint64> trips;
    for (const QList<QStringList> &rows :
         {QList<QStringList>{stockRow(), serviceRow()}, QList<QStringList>{stockRow(), packaged, serviceRow(), ownKit}}) {
        frmCharge &form = openCharges();
        fill(form, rows);
        if (rows.size() > 2)
            form.lines().set(2, &frmCharge::Line::package, QStringLiteral("PKG01"));
        const quint64 before = db.connection().roundTrips();
        form.PostEntryRows({QStringLiteral("10457"), {}, {}});
        trips << db.connection().roundTrips() - before;
        EXPECT_EQ(form.mshflexEntry->Rows(), 2);
        testsupport::unloadBetweenCases<frmCharge>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(trips[0], trips[1]);
    const db::Recordset stock = db.rows(QStringLiteral("INVENTORY..tbInvStockcard"),
                                        QStringLiteral("IDNum = ? AND Kind IS NOT NULL ORDER BY SequenceNumber"), {kPatient});
    QStringList packages;
    for (int row = 0; row < stock.recordCount(); ++row)
        packages << stock.value(row, QStringLiteral("RefNum")).toString() + u'|' + stock.value(row, QStringLiteral("PackageID")).toString();
    EXPECT_EQ(packages, (QStringList{"C410001N|", "C410002N|", "C410002N|PKG01"}));
    EXPECT_EQ(db.count(QStringLiteral("BILLING..tbBillDailyBill"), QStringLiteral("RefNum = 'C410002N'")), 2);
}

// A quantity and a price typed with thousands separators reach the bill as
// the numbers the nurse saw, never as their texts.
TEST_F(ChargeSaveTest, NumbersTypedWithSeparatorsAreSavedAsTheirValues)
{
    frmCharge &form = openCharges();
    fill(form, {{"NS", "NS-NEB", "NEBULIZATION", "1,000", "1,600.50", "1,600,500", "", "1150-NS", "1600.5"}});
    save(form);
    EXPECT_EQ(script.messages(), QStringList{kConfirm});
    const db::Recordset bill = db.connection().query(
        QStringLiteral("SELECT Quantity, Amount FROM BILLING..tbBillDailyBill WHERE IDNum = ? AND ItemID = 'NS-NEB'"), {kPatient});
    ASSERT_EQ(bill.recordCount(), 1);
    EXPECT_DOUBLE_EQ(bill.value(0, 0).toDouble(), 1000);
    EXPECT_DOUBLE_EQ(bill.value(0, 1).toDouble(), 1600500);
    const db::Recordset logged = db.connection().query(
        QStringLiteral("SELECT Quantity, Amount FROM STATION..tbNurseLogBook WHERE IDNum = ? AND ItemID = 'NS-NEB'"), {kPatient});
    ASSERT_EQ(logged.recordCount(), 1);
    EXPECT_DOUBLE_EQ(logged.value(0, 0).toDouble(), 1000);
    EXPECT_DOUBLE_EQ(logged.value(0, 1).toDouble(), 1600500);
}

TEST_F(ChargeSaveTest, APriceEditIsLoggedWithTheRowsOwnApprover)
{
    hospitalInfo(QStringLiteral("IsAllowEditAmount"), 1);
    frmCharge &form = openCharges();
    QStringList edited = serviceRow();
    edited[4] = edited[5] = QStringLiteral("175");
    edited << QString() << QStringLiteral("10005"); // column 11: who approved
    fill(form, {edited});
    save(form);
    const db::Recordset log = db.rows(QStringLiteral("STATION..tbSupervisorTransaction"));
    ASSERT_EQ(log.recordCount(), 1);
    EXPECT_EQ(log.text(QStringLiteral("SupervisorID")), QStringLiteral("10005"));
    EXPECT_EQ(log.text(QStringLiteral("Transaction")), QStringLiteral("Editing of Unit Price"));
    EXPECT_DOUBLE_EQ(log.field(QStringLiteral("OldPrice")).toDouble(), 160);
    EXPECT_DOUBLE_EQ(log.field(QStringLiteral("NewPrice")).toDouble(), 175);
    EXPECT_EQ(log.text(QStringLiteral("RefNum")), QStringLiteral("C410001N"));
}

TEST_F(ChargeSaveTest, ASaveFailingMidwayWritesNothingAndKeepsTheGrid)
{
    setting(QStringLiteral("NurseAllowOpenCloseTank"), 1);
    setting(QStringLiteral("NurseOXTankItemCode"), QStringLiteral("OX-TANK"));
    struct Case
    {
        const char *name;
        QString table, when;
    };
    // The statements of the save in order: the staging of the slip, the
    // stock line and its staging, the bill, the tank, the PSI readings.
    const QList<Case> cases{
        {"at the first row's stock card", QStringLiteral("INVENTORY..tbInvStockcard"), {}},
        {"at the second row's bill line", QStringLiteral("BILLING..tbBillDailyBill"), QStringLiteral("NEW.ItemID = 'NS-NEB'")},
        {"at the third row's tank", QStringLiteral("STATION..tbOpenClosetank"), {}},
        {"at the last row's readings", QStringLiteral("STATION..tbOxygenMonitoring"), {}},
    };
    const int before = written();
    const int bills = db.count(QStringLiteral("BILLING..tbBillDailyBill"), QStringLiteral("IDNum = ?"), {kPatient});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::UndoTransaction undo(db.connection());
        failInsertsInto(c.table, c.when);
        frmCharge &form = openCharges();
        fill(form, {stockRow(), serviceRow(), tankRow(), psiRow()});
        save(form, {ui::vbOK});
        ASSERT_EQ(script.messages().size(), 2);
        EXPECT_TRUE(script.messages()[1].contains(QStringLiteral("the disk is full"))) << script.messages()[1].toStdString();
        EXPECT_EQ(written(), before);
        EXPECT_EQ(counter(), QVariant(410001));
        EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseChargePrintTerminal")), 0);
        EXPECT_EQ(column(*form.mshflexEntry, 2), (QStringList{"PH-AMOX500", "NS-NEB", "OX-TANK", "OX-PIPE", ""}));
        EXPECT_TRUE(form.Command1[0]->isEnabled());
        db.connection().runNative(QStringLiteral("DROP TRIGGER fail_insert"));
        // Saved again once the fault is gone, every row is charged once.
        script.clearShown();
        save(form, {ui::vbOK});
        EXPECT_EQ(db.count(QStringLiteral("BILLING..tbBillDailyBill"), QStringLiteral("RefNum = 'C410001N'")), 3);
        EXPECT_EQ(db.count(QStringLiteral("BILLING..tbBillDailyBill"), QStringLiteral("IDNum = ?"), {kPatient}), bills + 3);
        testsupport::unloadBetweenCases<frmCharge>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        script.clearShown();
    }
}

/// Printing to PDF: the slips are read back as a reader would.
class ChargeSlipPrintTest : public ChargeSaveTest
{
protected:
    ChargeSlipPrintTest() { printSlips(); }
    void viewer(QString *text, QString *caption) { viewSlip(dir, text, caption); }
    QTemporaryDir dir;
};

TEST_F(ChargeSlipPrintTest, TheSlipsPrintAfterASaveAndOnAReprint)
{
    struct Case
    {
        const char *name;
        std::function<void()> arrange;
        QList<int> question; // the pre-printed question's answer, none when not asked
        QStringList expected;
        QStringList absent;
    };
    const QList<Case> cases{
        {"blank paper", {}, {ui::vbNo},
         {"CHARGE SLIP", "ORIGINAL COPY", "C410001N", "NEBULIZATION", "AMOXICILLIN 500 MG CAPSULE", "184.00",
          "CITY TRANSIT AUTHORITY", "(10457) MORGAN, DAVID LEE", "St. Catherine Demo Hospital"},
         {}},
        {"the pre-printed form", {}, {ui::vbYes}, {"ORIGINAL COPY", "C410001N", "NEBULIZATION", "184.00"},
         {"St. Catherine Demo Hospital"}},
        {"no pre-printed forms at the station", [this] { nursingSetting(QStringLiteral("NurseNoPreprinted"), 1); }, {},
         {"ORIGINAL COPY", "St. Catherine Demo Hospital", "C410001N"}, {}},
        {"the discount slip of one hospital", [this] { hospitalInfo(QStringLiteral("Clientname"), QStringLiteral("ZORV")); }, {},
         {"C410001N", "NEBULIZATION", "184.00", "MORGAN, DAVID LEE"}, {"ORIGINAL COPY"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::UndoTransaction undo(db.connection());
        if (c.arrange)
            c.arrange();
        frmCharge &form = openCharges();
        fill(form, {stockRow(), serviceRow()});
        QString text, caption;
        script.answer(ui::vbYes);
        validateAs(QStringLiteral("10457"));
        for (int button : c.question)
            script.answer(button);
        // Behind the question and the slip the grid stands anew, headings and all.
        QString heading;
        viewSlip(dir, &text, &caption, [&] { heading = form.mshflexEntry->TextMatrix(0, 1).trimmed(); });
        form.Command1[0]->click();
        EXPECT_FALSE(heading.isEmpty()) << "the entry grid's headings while the slip is printed";
        EXPECT_EQ(caption, QStringLiteral("Print ChargeSlip"));
        for (const QString &expected : c.expected)
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
        for (const QString &absent : c.absent)
            EXPECT_FALSE(text.contains(absent)) << absent.toStdString();
        if (!c.question.isEmpty()) {
            EXPECT_EQ(script.shown()[script.shown().size() - 2].text,
                      QStringLiteral("Print Charge Slip. [YES] Pre-printed Form [NO] Blank Paper"));
        }
        testsupport::unloadBetweenCases<frmCharge>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        script.clearShown();
    }

    // A reprint of a listed line restages the whole slip as the reprinted
    // copy, with the logged-in nurse and the line's poster.
    frmCharge &form = openCharges();
    fill(form, {stockRow(), serviceRow()});
    script.answer(ui::vbYes);
    validateAs(QStringLiteral("10457"));
    script.answer(ui::vbNo);
    QString ignored, ignoredCaption;
    viewer(&ignored, &ignoredCaption);
    form.Command1[0]->click();
    db.exec(QStringLiteral("DELETE FROM STATION..tbNurseChargePrintTerminal"));
    const int line = column(*form.mshflexList, 6).indexOf(QStringLiteral("C410001N")) + 1;
    ASSERT_GT(line, 0);
    form.mshflexList->setRow(line);
    emit form.mshflexList->Click();
    ASSERT_TRUE(form.cmdOption[0]->isEnabled());
    QString text, caption;
    script.answer(ui::vbNo);
    viewer(&text, &caption);
    form.cmdOption[0]->click();
    EXPECT_EQ(caption, QStringLiteral("Reprint ChargeSlip"));
    EXPECT_EQ(script.shown()[script.shown().size() - 2].text,
              QStringLiteral("Reprint Charge Slip. [YES] Preprinted Form [NO] Blank Paper"));
    for (const char *expected : {"REPRINTED COPY", "C410001N", "NEBULIZATION", "AMOXICILLIN 500 MG CAPSULE", "184.00"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected << "\n" << text.toStdString();
    // The poster by name, as on the original, not by the code the list shows.
    const QString simplified = text.simplified();
    EXPECT_TRUE(simplified.contains(QStringLiteral("Posted by: (10457) MORGAN, DAVID LEE"))) << text.toStdString();
    EXPECT_TRUE(simplified.contains(QStringLiteral("Received by: MORGAN, DAVID LEE"))) << text.toStdString();

    // What the hospital's procedure receives: the slip, the station and the
    // trimmed admission, for the station's own printout.
    QList<QVariantList> calls;
    db::registerStandInProcedure(QStringLiteral("STATION..sp_Nurse_ReprintChargeSlip"),
                                 [&calls](db::StandInSession &, const QVariantList &arguments) {
                                     calls << arguments;
                                     return db::Recordset();
                                 },
                                 3);
    const auto unregister = qScopeGuard([] { db::unregisterStandInProcedure(QStringLiteral("STATION..sp_Nurse_ReprintChargeSlip")); });
    form.mshflexList->setRow(column(*form.mshflexList, 6).indexOf(QStringLiteral("C410001N")) + 1);
    emit form.mshflexList->Click();
    script.answer(ui::vbNo);
    viewer(&text, &caption);
    form.cmdOption[0]->click();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls.front(), (QVariantList{QStringLiteral("C410001N"), modStart::StationID, form.patient().IdNum.trimmed()}));
}

// The slip's lines are staged per station and patient. Another computer of
// the ward saves for the same patient while her print question is open, its
// lines staged over hers: her ORIGINAL COPY still lists her lines alone,
// and the staging the hospital's reports read holds her slip.
TEST_F(ChargeSlipPrintTest, HerSlipListsHerLinesWhateverAnotherComputerOfTheWardSavesMeanwhile)
{
    frmCharge &form = openCharges();
    fill(form, {stockRow()});
    QString text;
    QString caption;
    {
        ui::DialogScript nurse;
        nurse.answerAsNurse(
            {[this](const ui::ShownDialog &box) {
                 if (!box.text.startsWith(QLatin1String("Print Charge Slip.")))
                     return int(ui::vbYes);
                 // The other computer's save: the station's staging of the
                 // patient replaced by its own line.
                 db.exec(QStringLiteral("DELETE FROM STATION..tbNurseChargePrintTerminal WHERE StationID = ? AND IDNum = ?"),
                         {modStart::StationID, kPatient});
                 db.exec(QStringLiteral("INSERT INTO STATION..tbNurseChargePrintTerminal (StationID, IDNum, RevenueID, ItemID, "
                                        "Description, Quantity, Amount) VALUES (?, ?, 'NS', 'NS-NEB', 'NEBULIZATION', 1, 160)"),
                         {modStart::StationID, kPatient});
                 return int(ui::vbNo);
             },
             [&](QDialog &dialog) {
                 if (auto *validation = qobject_cast<frmTransaction_UserValidation *>(&dialog)) {
                     validation->txtUserID->setText(QStringLiteral("10457"));
                     validation->txtAccessCode->setText(QStringLiteral("735140"));
                     validation->cmdOK->click();
                     return;
                 }
                 caption = dialog.windowTitle();
                 const QString pdf = dir.filePath(QStringLiteral("slip.pdf"));
                 report::writePdf(*modStart::Report, pdf);
                 text = pdfText(pdf);
                 dialog.close();
             }});
        form.Command1[0]->click();
    }
    EXPECT_EQ(caption, QStringLiteral("Print ChargeSlip"));
    for (const char *expected : {"ORIGINAL COPY", "C410001N", "AMOXICILLIN 500 MG CAPSULE", "24.00"})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("NEBULIZATION"))) << text.toStdString();
    const db::Recordset staged = db.rows(QStringLiteral("STATION..tbNurseChargePrintTerminal"),
                                         QStringLiteral("StationID = ? AND IDNum = ?"), {modStart::StationID, kPatient});
    ASSERT_EQ(staged.recordCount(), 1);
    EXPECT_EQ(staged.text(QStringLiteral("ItemID")), QStringLiteral("PH-AMOX500"));
}

// A reprint stages the whole slip for its printout as a save of its own,
// each fault at each statement: the station's earlier staging replaced once,
// or nothing and the nurse told so; the reprint she asked for is done once
// the slip is shown, until then she asks for it again.
TEST_F(ChargeSlipPrintTest, EachFaultAtEachStatementOfAReprintsStagingIsToldAsItEndedAndStagedOnce)
{
    modStart::InstallErrorReporter();
    frmCharge &form = openCharges();
    fill(form, {stockRow(), serviceRow()});
    script.answer(ui::vbYes);
    validateAs(QStringLiteral("10457"));
    script.answer(ui::vbNo);
    QString ignored, ignoredCaption;
    viewer(&ignored, &ignoredCaption);
    form.Command1[0]->click();
    const int line = column(*form.mshflexList, 6).indexOf(QStringLiteral("C410001N")) + 1;
    ASSERT_GT(line, 0);
    bool slipShown = false;
    testsupport::SaveSweepKind kind;
    kind.name = QStringLiteral("Charge slip staged for its reprint");
    // Each reprint stages the slip anew: each step starts from none staged.
    kind.inWindow = [this](const std::function<void()> &step) {
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseChargePrintTerminal"));
        step();
    };
    kind.answer = [](const ui::ShownDialog &box) {
        return box.text.startsWith(QLatin1String("Reprint Charge Slip.")) ? int(ui::vbNo) : 0;
    };
    kind.form = [&](QDialog &shown) {
        slipShown = slipShown || shown.objectName() == QLatin1String("frmReportViewer");
        const ui::LeaveGuard::Unasked unasked;
        shown.close();
    };
    kind.fill = [&] {
        form.mshflexList->setRow(line);
        emit form.mshflexList->Click();
    };
    kind.clickSave = [&] {
        slipShown = false;
        form.cmdOption[0]->click();
    };
    kind.written = [this] {
        return db.count(QStringLiteral("STATION..tbNurseChargePrintTerminal"), QStringLiteral("IDNum = ?"), {kPatient});
    };
    kind.typingKept = [&] { return !slipShown; };
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
}

TEST_F(ChargeSlipPrintTest, TheSlipNamesTheAccountTheWorkspaceHeaderShows)
{
    struct Case
    {
        const char *name;
        QString idNum;
        QString accountNum; // null: as stored
        QString header; // the workspace header's account ("-": not asked)
        QString account; // the slip's
    };
    // The hospital's name, as its settings row gives it.
    modStart::LoadHospitalSettings();
    ASSERT_FALSE(modStart::CompanyName.trimmed().isEmpty());
    // JESSOP is charged to his employer; ZIMMER pays for himself, his
    // account his own hospital number or none at all.
    const QList<Case> cases{
        {"a company's account", kPatient, {}, QStringLiteral("CITY TRANSIT AUTHORITY"), QStringLiteral("CITY TRANSIT AUTHORITY")},
        {"the patient's own account", QStringLiteral("2610424"), {}, QStringLiteral("PERSONAL"), QStringLiteral("PERSONAL")},
        {"no account number", QStringLiteral("2610424"), QStringLiteral(""), QString(), QStringLiteral("PERSONAL")},
        // A hospital that keeps personal accounts under its own name.
        {"the hospital's own name", QStringLiteral("2610424"), modStart::CompanyName.trimmed(), QStringLiteral("-"),
         QStringLiteral("PERSONAL")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::UndoTransaction undo(db.connection());
        if (!c.accountNum.isNull())
            db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET AccountNum = NULLIF(?, '') WHERE IDNum = ?"),
                    {c.accountNum, c.idNum});
        // The workspace's load of the patient, as the nurse opens him.
        modStart::PatientAccountName = QStringLiteral("LEFT BY THE PATIENT BEFORE");
        ASSERT_TRUE(modStart::PatientSearch->ValidateAdmission(c.idNum));
        PatientInWork opened;
        opened.IdNum = c.idNum;
        opened.StationID = modStart::StationID;
        const PatientInWork loaded = patientLoad::FromAdmission(opened, modStart::PatientSearch->Admission());
        if (c.header != QLatin1String("-")) {
            EXPECT_EQ(loaded.Account, c.header);
        }

        frmCharge &form = openCharges(c.idNum);
        fill(form, {serviceRow()});
        QString text, caption;
        script.answer(ui::vbYes);
        validateAs(QStringLiteral("10457"));
        script.answer(ui::vbNo);
        viewer(&text, &caption);
        form.Command1[0]->click();
        EXPECT_EQ(caption, QStringLiteral("Print ChargeSlip"));
        EXPECT_TRUE(text.contains(c.account)) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("LEFT BY"))) << text.toStdString();
        testsupport::unloadBetweenCases<frmCharge>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        script.clearShown();
    }
}

TEST_F(ChargeSlipPrintTest, WithoutSlipPrintingNothingPrints)
{
    hospitalInfo(QStringLiteral("IsPrintChargeSlip"), 0);
    frmCharge &form = openCharges();
    fill(form, {serviceRow()});
    save(form);
    EXPECT_EQ(script.messages(), QStringList{kConfirm});
    form.mshflexList->setRow(1);
    emit form.mshflexList->Click();
    EXPECT_FALSE(form.cmdOption[0]->isEnabled());
    form.cmdOption_Click(0);
    EXPECT_EQ(script.shown().size(), 2); // the question and the validation
}

} // namespace

namespace {

// With list costs on, a heart-station item charged from the ward is
// registered with the heart station as well, under the charge's slip.
TEST_F(ChargeSaveTest, AHeartStationItemIsRegisteredWithTheHeartStation)
{
    db.insert(QStringLiteral("BUILD_FILE..tbCoOtherRevenue"),
              QVariantMap{{"OtherRevenueID", "HS-ECG"}, {"OtherRevenue", "ECG 12 LEADS"}, {"SectionID", "HS"}, {"OtherSectionID", "HS"},
                          {"Status", "A"}, {"RateA", 350}, {"RateB", 350}, {"FixRate", "Y"}});
    const bool listCost = modStart::IsListCost;
    const auto restore = qScopeGuard([&] { modStart::IsListCost = listCost; });
    frmCharge &form = openCharges();
    modStart::IsListCost = true;
    // The heart station among the departments this station charges.
    form.lvwDepartments->addItem(QStringLiteral("HS"), {QStringLiteral("HEART STATION")});
    fill(form, {{"HS", "HS-ECG", "ECG 12 LEADS", "1", "350", "350", "", "1150-HS", "350"}, serviceRow()});
    save(form);
    EXPECT_EQ(script.messages(), QStringList{kConfirm});
    const db::Recordset heart = db.rows(QStringLiteral("CARDIO..tbCardioMasterfile"));
    ASSERT_EQ(heart.recordCount(), 1);
    EXPECT_EQ(heart.text(QStringLiteral("IDNum")), kPatient);
    EXPECT_EQ(heart.text(QStringLiteral("ItemID")), QStringLiteral("HS-ECG"));
    EXPECT_EQ(heart.text(QStringLiteral("RefNum")), QStringLiteral("C410001N"));
    EXPECT_EQ(heart.text(QStringLiteral("UserID")), QStringLiteral("10457"));
    EXPECT_DOUBLE_EQ(heart.field(QStringLiteral("Amount")).toDouble(), 350);
    EXPECT_TRUE(heart.field(QStringLiteral("DoctorID")).isNull());
}

} // namespace

namespace {

// A quantity left open in its box at Save is the charge the nurse sees: the
// line takes it as Enter would, or the save stops on the box and writes
// nothing; the cell's earlier 1 is never billed in its place.
TEST_F(ChargeSaveTest, AQuantityLeftOpenAtSaveIsBilledAsShownOrStopsTheSave)
{
    for (const testsupport::OpenBox &c : testsupport::openBoxCases()) {
        SCOPED_TRACE(c.what);
        frmCharge &form = openCharges();
        fill(form, {serviceRow()});
        form.mshflexEntry->setRow(1);
        form.mshflexEntry->setCol(frmCharge::colQuantity);
        ASSERT_TRUE(form.txtEntry->isVisible());
        ASSERT_EQ(form.txtEntry->text(), QStringLiteral("1"));
        testsupport::leaveOpen(form.txtEntry, c);
        const QString shown = form.txtEntry->text();
        const int before = written();
        if (c.refused) {
            script.answer(ui::vbOK);
            form.Command1[0]->click();
            ASSERT_EQ(script.messages().size(), 1);
            EXPECT_TRUE(testsupport::namesNumberCell(script.messages().front(), QStringLiteral("quantity"), 1))
                << script.messages().front().toStdString();
            // The box still shows what the nurse left there, on its cell.
            EXPECT_TRUE(form.txtEntry->isVisible());
            EXPECT_EQ(form.txtEntry->text(), shown);
            EXPECT_EQ(form.mshflexEntry->Col(), int(frmCharge::colQuantity));
            EXPECT_EQ(written(), before);
        } else {
            save(form);
            EXPECT_EQ(script.messages(), QStringList{kConfirm});
            const db::Recordset bill = db.connection().query(
                QStringLiteral("SELECT Quantity, Amount FROM BILLING..tbBillDailyBill WHERE IDNum = ? AND ItemID = 'NS-NEB'"),
                {kPatient});
            ASSERT_EQ(bill.recordCount(), 1);
            EXPECT_DOUBLE_EQ(bill.value(0, 0).toDouble(), 3);
            EXPECT_DOUBLE_EQ(bill.value(0, 1).toDouble(), 480);
        }
        ui::Forms::unloadAll();
        script.clearShown();
    }
}

// A quantity typed over the offered one and left open when the nurse clicks
// another cell (or another row) is taken as Enter takes it, its amount with
// it; a typing the box refused (its red frame said so) leaves the line's
// quantity as it was. Nothing is dropped unseen.
TEST_F(ChargeSaveTest, AQuantityLeftOpenIsTakenWhenTheNurseClicksAnotherCell)
{
    for (const testsupport::OpenBox &c : testsupport::openBoxCases()) {
        for (const int elsewhere : {int(frmCharge::colItem), int(frmCharge::colQuantity)}) {
            SCOPED_TRACE(std::string(c.what) + (elsewhere == frmCharge::colItem ? ", its row's code" : ", the next row"));
            frmCharge &form = openCharges();
            fill(form, {serviceRow(), serviceRow()});
            form.mshflexEntry->setTextMatrix(2, frmCharge::colItem, QStringLiteral("NS-NEB2"));
            form.mshflexEntry->setRow(1);
            form.mshflexEntry->setCol(frmCharge::colQuantity);
            ASSERT_TRUE(form.txtEntry->isVisible());
            testsupport::leaveOpen(form.txtEntry, c);
            // The click: the grid's current cell moves, as a mouse press on
            // the cell moves it.
            if (elsewhere == frmCharge::colItem)
                form.mshflexEntry->setCol(elsewhere);
            else
                form.mshflexEntry->setRow(2);
            EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'|').toStdString();
            EXPECT_EQ(form.mshflexEntry->TextMatrix(1, frmCharge::colQuantity), c.refused ? QStringLiteral("1") : QStringLiteral("3"));
            EXPECT_EQ(form.mshflexEntry->TextMatrix(1, frmCharge::colAmount), c.refused ? QStringLiteral("160") : QStringLiteral("480"));
            ui::Forms::unloadAll();
            script.clearShown();
        }
    }
}

// A 0 typed over the offered quantity is refused as it is typed; Enter and
// Save both tell it in the quantity step's words (information), the box
// keeping the quantity that stood before, and nothing is billed. Told at
// Enter, the box refuses nothing more (the quantity it shows is the one it
// holds); a 0 typed again and left open is told at Save. The nurse's next
// keys replace it, and what she enters is what is billed.
TEST_F(ChargeSaveTest, AZeroQuantityIsToldInTheStepsWordsAtEnterAndAtSave)
{
    const QString words = QStringLiteral("Quantity should be greater than zero(0).");
    frmCharge &form = openCharges();
    fill(form, {serviceRow()});
    form.mshflexEntry->setRow(1);
    form.mshflexEntry->setCol(frmCharge::colQuantity);
    ASSERT_TRUE(form.txtEntry->isVisible());
    form.txtEntry->setFocus();
    form.txtEntry->selectAll();
    const ui::NumberField *quantity = ui::numberFieldOf(*form.txtEntry);
    ASSERT_NE(quantity, nullptr);
    const int before = written();
    for (const char *step : {"Enter", "Save"}) {
        SCOPED_TRACE(step);
        // Typed over the quantity offered, all of it selected.
        ASSERT_EQ(form.txtEntry->selectedText(), QStringLiteral("1"));
        QTest::keyClicks(form.txtEntry, QStringLiteral("0"));
        EXPECT_EQ(form.txtEntry->text(), QStringLiteral("1"));
        EXPECT_TRUE(quantity->isMarked());
        script.clearShown();
        script.answer(ui::vbOK);
        if (QLatin1String(step) == QLatin1String("Enter"))
            QTest::keyClick(form.txtEntry, Qt::Key_Return);
        else
            form.Command1[0]->click();
        ASSERT_EQ(script.messages(), QStringList{words});
        EXPECT_EQ(script.shown().front().icon, int(ui::vbInformation));
        EXPECT_TRUE(form.txtEntry->isVisible());
        EXPECT_EQ(form.txtEntry->text(), QStringLiteral("1"));
        EXPECT_EQ(form.mshflexEntry->TextMatrix(1, frmCharge::colQuantity), QStringLiteral("1"));
        EXPECT_EQ(form.mshflexEntry->Col(), int(frmCharge::colQuantity));
        EXPECT_EQ(written(), before);
    }
    QTest::keyClicks(form.txtEntry, QStringLiteral("2"));
    EXPECT_EQ(form.txtEntry->text(), QStringLiteral("2"));
    QTest::keyClick(form.txtEntry, Qt::Key_Return);
    EXPECT_EQ(form.mshflexEntry->TextMatrix(1, frmCharge::colQuantity), QStringLiteral("2"));
    script.clearShown();
    save(form);
    EXPECT_EQ(script.messages(), QStringList{kConfirm});
    const db::Recordset bill = db.connection().query(
        QStringLiteral("SELECT Quantity, Amount FROM BILLING..tbBillDailyBill WHERE IDNum = ? AND ItemID = 'NS-NEB'"), {kPatient});
    ASSERT_EQ(bill.recordCount(), 1);
    EXPECT_DOUBLE_EQ(bill.value(0, 0).toDouble(), 2);
    EXPECT_DOUBLE_EQ(bill.value(0, 1).toDouble(), 320);
}

// A line charged whole (a service, not oxygen by its readings) takes no
// part of a unit: a decimal typed and left open in its box at Save (the box
// refused its point) stops the save on the box in the words of a whole
// number, and nothing is billed.
TEST_F(ChargeSaveTest, ADecimalLeftOpenOnAWholeLineStopsTheSaveInWholeNumbers)
{
    frmCharge &form = openCharges();
    fill(form, {serviceRow()});
    form.mshflexEntry->setRow(1);
    form.mshflexEntry->setCol(frmCharge::colQuantity);
    ASSERT_TRUE(form.txtEntry->isVisible());
    testsupport::leaveOpen(form.txtEntry, {"a decimal typed and left open", "1.5", false, true});
    const int before = written();
    script.answer(ui::vbOK);
    form.Command1[0]->click();
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Please enter the quantity of row 1 as a whole number from 1 to 9,999.")});
    EXPECT_EQ(written(), before);
    EXPECT_TRUE(form.txtEntry->isVisible());
    EXPECT_EQ(form.mshflexEntry->TextMatrix(1, frmCharge::colQuantity), QStringLiteral("1"));
    EXPECT_EQ(form.mshflexEntry->Col(), int(frmCharge::colQuantity));
}

} // namespace
