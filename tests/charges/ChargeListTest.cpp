// The list of a patient's posted charges: its lines, colours, marks and
// buttons, the zero-total guard, and closing an oxygen tank from it.

#include "ChargesFixture.h"
#include "support/StoredText.h"

#include "platform/ui/Convert.h"
#include "platform/ui/MsgBox.h"
#include "support/FaultAtStatement.h"
#include "support/SaveFaults.h"
#include "support/Signature.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Red sits in the low byte of these colour numbers, so 0x0000FF is red and not blue. The green
// reads the same from either end.
const QColor kRed = ui::colorFromNumber(0x0000FF);
const QColor kGreen = ui::colorFromNumber(0x80FF80);

class ChargeListTest : public ChargesTest
{
protected:
    // Posts seven charge lines, six in the daily bill and one on the stock card, and three tank
    // rows. They are written before a test opens the form, so the first listing already includes
    // them.
    ChargeListTest()
    {
        setting(QStringLiteral("NurseAllowOpenCloseTank"), 1);
        setting(QStringLiteral("NurseOXTankItemCode"), QStringLiteral("OX-TANK"));
        setting(QStringLiteral("MultiCancel"), 1);
        hospitalInfo(QStringLiteral("IsPrintChargeSlip"), 1);
        // Shortens the six billing lines to what differs; the patient and the day are the same for
        // them, and only the time of day is passed.
        const auto bill = [this](const char *slip, const char *dept, const char *item, double quantity, double amount,
                                 const char *time, const char *user) {
            db.insert(QStringLiteral("BILLING..tbBillDailyBill"),
                      QVariantMap{{QStringLiteral("RefNum"), QLatin1String(slip)},
                                  {QStringLiteral("IDNum"), kPatient},
                                  {QStringLiteral("RevenueID"), QLatin1String(dept)},
                                  {QStringLiteral("ItemID"), QLatin1String(item)},
                                  {QStringLiteral("Quantity"), quantity},
                                  {QStringLiteral("Amount"), amount},
                                  {QStringLiteral("TransDate"), QStringLiteral("2026-12-12 ") + QLatin1String(time)},
                                  {QStringLiteral("UserID"), QLatin1String(user)}});
        };
        // The same slip and item posted and reversed: 450 - 450 = 0, which is why marking this
        // charge is refused later. Only the sign of the quantity tells the two rows apart.
        bill("C100N", "NS", "NS-DRESS", 1, 450, "07:00:00", "10457");
        bill("C100N", "NS", "NS-DRESS", -1, -450, "07:10:00", "10457");
        bill("C101N", "OX", "OX-TANK", 1, 1500, "07:20:00", "10457");
        bill("C102N", "OX", "OX-TANK", 1, 1500, "07:30:00", "10457");
        // Shares slip and item with the nurse's line of C101N, so a search for that tank has to
        // name who posted it. The list must give this line neither a tank colour nor Close Tank.
        bill("C101N", "OX", "OX-TANK", 1, 0, "07:40:00", "AUTO");
        // Its tank row below is open, yet with a quantity of 0 the line is expected to keep the
        // plain background.
        bill("C103N", "OX", "OX-TANK", 0, 0, "07:50:00", "10457");
        // A charge kept on the stock card instead of the daily bill. Stock going out is stored as
        // -2, and the list is expected to show it as 2, not as a reversal.
        db.insert(QStringLiteral("INVENTORY..tbInvStockcard"),
                  QVariantMap{{QStringLiteral("RefNum"), QStringLiteral("C104N")},
                              {QStringLiteral("ItemID"), QStringLiteral("CS-GAUZE")},
                              {QStringLiteral("LocationID"), QStringLiteral("L02")},
                              {QStringLiteral("IDNum"), kPatient},
                              {QStringLiteral("Quantity"), -2},
                              {QStringLiteral("Amount"), 17.0},
                              {QStringLiteral("Kind"), QStringLiteral("CS")},
                              {QStringLiteral("RevenueID"), QStringLiteral("CS")},
                              {QStringLiteral("PackageID"), QStringLiteral("PKG01")},
                              {QStringLiteral("TransDate"), QStringLiteral("2026-12-12 08:00:00")},
                              {QStringLiteral("UserID"), QStringLiteral("10457")}});
        // Status 1 is an open tank and 0 a closed one.
        for (const auto &[slip, status] : {std::pair{"C101N", 1}, std::pair{"C102N", 0}, std::pair{"C103N", 1}})
            db.insert(QStringLiteral("STATION..tbOpenClosetank"),
                      QVariantMap{{QStringLiteral("IDNum"), kPatient},
                                  {QStringLiteral("Refnum"), QLatin1String(slip)},
                                  {QStringLiteral("ItemID"), QStringLiteral("OX-TANK")},
                                  {QStringLiteral("OpenDate"), QStringLiteral("2026-12-12 07:20:00")},
                                  {QStringLiteral("Status"), status}});
    }

    /// The list row of a slip, item and posted-by (first match).
    static int rowOf(const ui::FlexGrid &list, const QString &slip, const QString &item, const QString &postedBy = {},
                     bool reversal = false)
    {
        // Starts at 1 to pass over the header row. An empty postedBy accepts whoever posted the
        // line, and the sign of the quantity must agree with reversal, so by default a row with a
        // minus is passed over.
        for (int row = 1; row < list.Rows(); ++row) {
            if (list.TextMatrix(row, 6) == slip && list.TextMatrix(row, 2) == item
                && (postedBy.isEmpty() || list.TextMatrix(row, 8) == postedBy)
                && list.TextMatrix(row, 4).startsWith(u'-') == reversal)
                return row;
        }
        // No such row. Tests that read the row's colours check for a row above 0 first, as -1 is
        // no row of the list.
        return -1;
    }
    static void click(ui::FlexGrid &list, int row, int col)
    {
        // Sends a real mouse click to the widget that takes input for that row, so the list's own
        // click handling runs, which setRow alone would not show.
        QTest::mouseClick(list.inputWidget(row), Qt::LeftButton, {}, list.cellPoint(row, col));
    }
};

// Checks the look of each kind of line and the buttons after it is chosen, then the marking of a
// charge in column 0.
TEST_F(ChargeListTest, TheListShowsEveryLineInItsColoursWithMarksAndButtons)
{
    frmCharge &form = openCharges();
    ui::FlexGrid &list = *form.mshflexList;
    ASSERT_TRUE(list.isEnabled());
    EXPECT_FALSE(form.txtMessage->isVisible());
    // One header row and twelve charges make 13 rows.
    EXPECT_EQ(list.Rows(), 1 + 5 + 7); // the demo's five charges and this test's seven

    struct Case
    {
        const char *name;
        QString slip, item, postedBy;
        bool reversal;
        QColor text, back; // invalid: the grid's own
        // Whether Close Tank is enabled once the line is chosen. It is for a closed tank too; the
        // refusal comes only when the button is pressed.
        bool closeTank;
    };
    const QList<Case> cases{
        {"plain", QStringLiteral("C100N"), QStringLiteral("NS-DRESS"), {}, false, {}, {}, false},
        {"reversal", QStringLiteral("C100N"), QStringLiteral("NS-DRESS"), {}, true, kRed, {}, false},
        {"open tank", QStringLiteral("C101N"), QStringLiteral("OX-TANK"), QStringLiteral("10457"), false, {}, kGreen, true},
        {"closed tank", QStringLiteral("C102N"), QStringLiteral("OX-TANK"), {}, false, {}, kRed, true},
        {"posted by AUTO", QStringLiteral("C101N"), QStringLiteral("OX-TANK"), QStringLiteral("AUTO"), false, {}, {}, false},
        {"quantity 0", QStringLiteral("C103N"), QStringLiteral("OX-TANK"), {}, false, {}, {}, true},
        {"package item", QStringLiteral("C104N"), QStringLiteral("CS-GAUZE"), {}, false, {}, {}, false},
    };
    // The grid's own colours are read from the ordinary dressing line instead of being written as
    // numbers, and stand in wherever a case gives no colour.
    const QColor plainText = list.CellForeColor(rowOf(list, QStringLiteral("C100N"), QStringLiteral("NS-DRESS")), 3);
    const QColor plainBack = list.CellBackColor(rowOf(list, QStringLiteral("C100N"), QStringLiteral("NS-DRESS")), 3);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int row = rowOf(list, c.slip, c.item, c.postedBy, c.reversal);
        ASSERT_GT(row, 0);
        EXPECT_EQ(list.CellForeColor(row, 3), c.text.isValid() ? c.text : plainText);
        EXPECT_EQ(list.CellBackColor(row, 3), c.back.isValid() ? c.back : plainBack);
        EXPECT_EQ(list.TextMatrix(row, 0), QStringLiteral("\u2610"));
        // A click in column 3 chooses the line without marking it: the buttons follow the choice,
        // while the empty box in column 0 is the same before and after.
        click(list, row, 3);
        EXPECT_EQ(form.cmdCloseTank->isEnabled(), c.closeTank);
        EXPECT_TRUE(form.cmdOption[0]->isEnabled());
        EXPECT_EQ(list.TextMatrix(row, 0), QStringLiteral("\u2610"));
    }
    // This line comes from the stock card: its quantity is shown without the minus, and columns 9
    // and 10 carry the location and the package.
    const int gauze = rowOf(list, QStringLiteral("C104N"), QStringLiteral("CS-GAUZE"));
    EXPECT_EQ(list.TextMatrix(gauze, 3), QStringLiteral("GAUZE PAD 4 X 4, STERILE"));
    EXPECT_EQ(list.TextMatrix(gauze, 4), QStringLiteral("2"));
    EXPECT_EQ(list.TextMatrix(gauze, 9), QStringLiteral("L02"));
    EXPECT_EQ(list.TextMatrix(gauze, 10), QStringLiteral("PKG01"));

    // A click in the mark column marks and unmarks; a charge already at
    // zero is refused.
    click(list, gauze, 0);
    EXPECT_EQ(list.TextMatrix(gauze, 0), QStringLiteral("\u2611"));
    // NoChargeMarked follows the boxes: false with this one mark set, true again once the second
    // click has taken it away.
    EXPECT_FALSE(form.NoChargeMarked());
    click(list, gauze, 0);
    EXPECT_EQ(list.TextMatrix(gauze, 0), QStringLiteral("\u2610"));
    EXPECT_TRUE(form.NoChargeMarked());
    script.clearShown();
    // This finds the +450 line, since reversals are passed over by default; together with its -450
    // the total is zero. The OK is queued before the click because the refusal opens a message box
    // inside it.
    const int dressing = rowOf(list, QStringLiteral("C100N"), QStringLiteral("NS-DRESS"));
    script.answer(ui::vbOK);
    click(list, dressing, 0);
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Can't revoke this charge. The Total Amount is already zero(0).")});
    EXPECT_EQ(list.TextMatrix(dressing, 0), QStringLiteral("\u2610"));
}

// The tanks of the admission are read once for the list, not per tank
// line: twice the tank lines, the same round trips. Each line still takes
// its own slip's colour, a slip that opened no tank none, and a slip's
// case and trailing blanks do not matter, as they do not to the server.
TEST_F(ChargeListTest, TheTanksAreReadOnceForTheWholeList)
{
    frmCharge &form = openCharges();
    ui::FlexGrid &list = *form.mshflexList;
    // Reloads the list and returns the round trips that one reload took. The count is read before
    // and after because the connection keeps a running total.
    const auto listTrips = [&] {
        const quint64 before = db.connection().roundTrips();
        form.ListPostedCharges();
        return db.connection().roundTrips() - before;
    };
    // The measure for comparison, taken while only the constructor's tank lines are listed.
    const quint64 twoTanks = listTrips();
    // Three more tank lines: one open, one closed, and C107N with an empty QVariant, which gets a
    // charge but no tank row.
    for (const auto &[slip, status] : {std::pair{"C105N", QVariant(1)}, std::pair{"C106N", QVariant(0)},
                                       std::pair{"C107N", QVariant()}}) {
        db.insert(QStringLiteral("BILLING..tbBillDailyBill"),
                  QVariantMap{{QStringLiteral("RefNum"), QLatin1String(slip)},
                              {QStringLiteral("IDNum"), kPatient},
                              {QStringLiteral("RevenueID"), QStringLiteral("OX")},
                              {QStringLiteral("ItemID"), QStringLiteral("OX-TANK")},
                              {QStringLiteral("Quantity"), 1},
                              {QStringLiteral("Amount"), 1500.0},
                              {QStringLiteral("TransDate"), QStringLiteral("2026-12-12 09:00:00")},
                              {QStringLiteral("UserID"), QStringLiteral("10457")}});
        // The tank row stores the slip in lower case with a trailing blank, "c105n " against the
        // charge's "C105N", so the colours below appear only if the two are matched regardless of
        // both.
        if (status.isValid())
            db.insert(QStringLiteral("STATION..tbOpenClosetank"),
                      QVariantMap{{QStringLiteral("IDNum"), kPatient},
                                  {QStringLiteral("Refnum"), QString::fromLatin1(slip).toLower() + u' '},
                                  {QStringLiteral("ItemID"), QStringLiteral("OX-TANK")},
                                  {QStringLiteral("OpenDate"), QStringLiteral("2026-12-12 09:00:00")},
                                  {QStringLiteral("Status"), status}});
    }
    // This call also reloads the list, so the rows looked up below include the three new slips.
    EXPECT_EQ(listTrips(), twoTanks);
    const QColor plainBack = list.CellBackColor(rowOf(list, QStringLiteral("C100N"), QStringLiteral("NS-DRESS")), 3);
    // C107N is expected plain because no tank row names it; a colour there would have come from
    // another slip.
    for (const auto &[slip, back] : {std::pair{"C101N", kGreen}, std::pair{"C102N", kRed}, std::pair{"C105N", kGreen},
                                     std::pair{"C106N", kRed}, std::pair{"C107N", plainBack}}) {
        SCOPED_TRACE(slip);
        // Naming the nurse keeps C101N from matching its AUTO line, which has no tank colour.
        const int row = rowOf(list, QLatin1String(slip), QStringLiteral("OX-TANK"), QStringLiteral("10457"));
        ASSERT_GT(row, 0);
        EXPECT_EQ(list.CellBackColor(row, 3), back);
    }
}

TEST_F(ChargeListTest, APatientWithoutChargesSeesTheNotice)
{
    frmCharge &form = openCharges(QStringLiteral("2610602"));
    EXPECT_FALSE(form.mshflexList->isEnabled());
    EXPECT_TRUE(form.txtMessage->isVisible());
    EXPECT_EQ(form.txtMessage->text(), QStringLiteral("No Charges Entered"));
    // With nothing to list the grid still has its header and one more row, so a count of 2 does
    // not mean that there is a charge.
    EXPECT_EQ(form.mshflexList->Rows(), 2);
}

// Walks through the points at which a close can stop, in order: the line chosen, the tank's state,
// the nurse's answer, the signature, and the tank's state again after signing. None of these cases
// may charge pipe oxygen.
TEST_F(ChargeListTest, ClosingATankIsCheckedInOrder)
{
    // NotAsked means the close ends before the signature window appears, Declined that the window
    // gives back no signer, and Signed that it gives one.
    enum Validation { NotAsked, Declined, Signed };
    struct Case
    {
        const char *name;
        QString slip, item, postedBy;
        QList<int> answers; // the message boxes before the validation
        Validation validation;
        QList<int> after;   // the message boxes after it
        QStringList messages;
        // Has the tank row closed by another user while the signature window is up, after the
        // first check has passed.
        bool closedElsewhere;
        int status; // of the tank row of C101N afterwards
    };
    const QString sure = QStringLiteral("Are you sure you want to close this tank?");
    const QString already = QStringLiteral("Sorry, this tank is already closed.");
    // The status is read from C101N even in the cases that choose another line, where it shows
    // that the wrong tank was not closed. The last case ends at 0 because of the other computer,
    // not because of this close.
    const QList<Case> cases{
        {"not a tank line", QStringLiteral("C100N"), QStringLiteral("NS-DRESS"), {}, {ui::vbOK}, NotAsked, {},
         {QStringLiteral("Please select oxygen tank to close.")}, false, 1},
        {"a closed tank", QStringLiteral("C102N"), QStringLiteral("OX-TANK"), {}, {ui::vbOK}, NotAsked, {}, {already},
         false, 1},
        {"answered No", QStringLiteral("C101N"), QStringLiteral("OX-TANK"), QStringLiteral("10457"), {ui::vbNo}, NotAsked,
         {}, {sure}, false, 1},
        {"validation declined", QStringLiteral("C101N"), QStringLiteral("OX-TANK"), QStringLiteral("10457"),
         {ui::vbYes}, Declined, {}, {sure}, false, 1},
        {"closed by another computer meanwhile", QStringLiteral("C101N"), QStringLiteral("OX-TANK"),
         QStringLiteral("10457"), {ui::vbYes}, Signed, {ui::vbOK}, {sure, already}, true, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Opens the tank again before the form loads, so each case starts from the same stored
        // state and an open tank in the list.
        db.exec(QStringLiteral("UPDATE STATION..tbOpenClosetank SET Status = 1, CloseBy = NULL WHERE Refnum = 'C101N'"));
        frmCharge &form = openCharges();
        ui::FlexGrid &list = *form.mshflexList;
        list.setRow(rowOf(list, c.slip, c.item, c.postedBy));
        script.clearShown();
        // Queued in the order the boxes appear; the answers for boxes after the signature are
        // added further down, before the button is pressed.
        for (int button : c.answers)
            script.answer(button);
        // Copied into locals so that the signature callback can capture them by value.
        const bool sign = c.validation == Signed;
        const bool elsewhere = c.closedElsewhere;
        // The callback runs when the signature is asked for, which puts the other computer's
        // update between the nurse's Yes and the write. An empty signer stands for a declined
        // validation.
        testsupport::Signature signature{[this, sign, elsewhere](bool) {
            if (elsewhere)
                db.exec(QStringLiteral("UPDATE STATION..tbOpenClosetank SET Status = 0, CloseBy = '10231' "
                                       "WHERE Refnum = 'C101N'"));
            return testsupport::Signature::signerOf(sign ? QStringLiteral("10457") : QString());
        }};
        for (int button : c.after)
            script.answer(button);
        // The row was set by code and not by a click, and click() on a disabled button does
        // nothing. Enabling it here lets the dressing line reach the close's own check.
        form.cmdCloseTank->setEnabled(true);
        form.cmdCloseTank->click();
        EXPECT_EQ(script.messages(), c.messages);
        // Shows that the first three cases never get as far as the signature, and that the other
        // two ask for it exactly once.
        EXPECT_EQ(signature.showings(), c.validation == NotAsked ? 0 : 1);
        EXPECT_EQ(db.rows(QStringLiteral("STATION..tbOpenClosetank"), QStringLiteral("Refnum = 'C101N'"))
                      .field(QStringLiteral("Status"))
                      .toInt(),
                  c.status);
        EXPECT_EQ(db.count(QStringLiteral("BILLING..tbBillDailyBill"), QStringLiteral("ItemID = 'OX-PIPE'")), 0);
        // The form must be gone before the next case opens it. No event loop runs between cases,
        // so the pending deferred deletes are delivered by hand; otherwise the old form could live
        // on into the next pass.
        testsupport::unloadBetweenCases<frmCharge>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The complete close: the answers are used as Yes to the question, then the signature, then OK to
// the closing message.
TEST_F(ChargeListTest, ClosingATankChargesItsPipeOxygenOnce)
{
    frmCharge &form = openCharges();
    ui::FlexGrid &list = *form.mshflexList;
    list.setRow(rowOf(list, QStringLiteral("C101N"), QStringLiteral("OX-TANK"), QStringLiteral("10457")));
    script.answer(ui::vbYes);
    // A named object and not a temporary, so the signature stays in force until the button has
    // been pressed.
    const testsupport::Signature signature{testsupport::Signature::signerOf(QStringLiteral("10457"))};
    script.answer(ui::vbOK);
    form.cmdCloseTank->setEnabled(true);
    form.cmdCloseTank->click();
    EXPECT_EQ(script.messages(), (QStringList{QStringLiteral("Are you sure you want to close this tank?"),
                                              QStringLiteral("Oxygen tank successfully closed.")}));
    const db::Recordset tank = db.rows(QStringLiteral("STATION..tbOpenClosetank"), QStringLiteral("Refnum = 'C101N'"));
    EXPECT_EQ(tank.field(QStringLiteral("Status")).toInt(), 0);
    EXPECT_EQ(tank.field(QStringLiteral("CloseBy")).toString(), QStringLiteral("10457"));
    EXPECT_EQ(testsupport::storedText(tank.field(QStringLiteral("ClosingTime"))), QStringLiteral("2026-12-12 10:00:00"));
    // Three started hours from 07:20 to 10:00 at the pipe rate of a class-B room.
    const db::Recordset pipe = db.rows(QStringLiteral("BILLING..tbBillDailyBill"), QStringLiteral("ItemID = 'OX-PIPE'"));
    // From 07:20 to 10:00 is 2 hours 40 minutes, charged as 3 started hours; 750 / 3 gives 250 an
    // hour. The count must be exactly 1, as a second row would mean that the oxygen was charged
    // twice.
    ASSERT_EQ(pipe.recordCount(), 1);
    // The oxygen goes on the tank's own slip but is posted by AUTO, not by the nurse who signed.
    EXPECT_EQ(pipe.field(QStringLiteral("RefNum")).toString(), QStringLiteral("C101N"));
    EXPECT_EQ(pipe.field(QStringLiteral("UserID")).toString(), QStringLiteral("AUTO"));
    EXPECT_EQ(pipe.field(QStringLiteral("Quantity")).toDouble(), 3);
    EXPECT_EQ(pipe.field(QStringLiteral("Amount")).toDouble(), 750);
    // After the close the button is off, so the same tank cannot be closed again without choosing
    // a line.
    EXPECT_FALSE(form.cmdCloseTank->isEnabled());
    // The reloaded list shows the tank closed.
    EXPECT_EQ(list.CellBackColor(rowOf(list, QStringLiteral("C101N"), QStringLiteral("OX-TANK"), QStringLiteral("10457")), 3),
              kRed);
}

// A tank closed while the database fails under it: the nurse chooses the
// tank's line, says Yes and signs; the tank is closed with its pipe oxygen
// charged once, or it stays open and chosen for Close Tank. Each step starts
// with the tank open and its pipe oxygen not yet charged.
TEST_F(ChargeListTest, EachFaultAtEachStatementIsToldAsItEndedAndClosedOnce)
{
    // One form serves the whole sweep, so the stored data and the chosen line are put back by the
    // functions below and not by opening it again.
    frmCharge &form = openCharges();
    ui::FlexGrid &list = *form.mshflexList;
    const testsupport::Signature signature{testsupport::Signature::signerOf(QStringLiteral("10457"))};
    // Looked up on each call, because a reload may move the tank to another row.
    const auto tankRow = [&] { return rowOf(list, QStringLiteral("C101N"), QStringLiteral("OX-TANK"), QStringLiteral("10457")); };
    testsupport::SaveSweepKind kind;
    kind.name = QStringLiteral("Tank closed");
    // Both halves of a close are undone before the step runs: the tank row is opened and the
    // oxygen charge deleted. A charge left from an earlier step would be counted by written.
    kind.inWindow = [&](const std::function<void()> &step) {
        db.exec(QStringLiteral("UPDATE STATION..tbOpenClosetank SET Status = 1, CloseBy = NULL, ClosingTime = NULL "
                               "WHERE Refnum = 'C101N'"));
        db.exec(QStringLiteral("DELETE FROM BILLING..tbBillDailyBill WHERE ItemID = 'OX-PIPE'"));
        step();
    };
    // Reloads first, so the list matches the data just put back, and then chooses the tank and
    // enables the button as a nurse's click would.
    kind.fill = [&] {
        form.ListPostedCharges();
        list.setRow(tankRow());
        form.cmdCloseTank->setEnabled(true);
    };
    kind.clickSave = [&] { form.cmdCloseTank->click(); };
    // Says Yes only to the closing question, known by how its text begins, and gives 0 for other
    // boxes.
    kind.answer = [](const ui::ShownDialog &box) {
        return box.text.startsWith(QLatin1String("Are you sure you want to close")) ? int(ui::vbYes) : 0;
    };
    // Adds the closed tank row and the oxygen charge: 2 is a complete close, 0 is none, and 1
    // would be a tank closed without its charge or a charge for an open tank.
    kind.written = [&] {
        return db.count(QStringLiteral("STATION..tbOpenClosetank"), QStringLiteral("Refnum = 'C101N' AND Status = 0"))
               + db.count(QStringLiteral("BILLING..tbBillDailyBill"), QStringLiteral("ItemID = 'OX-PIPE'"));
    };
    // Nothing is typed in this window, so what has to survive a failed close is the chosen tank
    // line and an enabled Close Tank.
    kind.typingKept = [&] { return list.Row() == tankRow() && form.cmdCloseTank->isEnabled(); };
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
}

// The tank's own check when the database does not answer: the close stops
// before its question, told once in the words every window gives a busy
// database (not "already closed", not a close asked on a check that did not
// run); the tank stays open and Close Tank again closes it.
TEST_F(ChargeListTest, ATankCheckTheDatabaseDoesNotAnswerStopsTheCloseBeforeItsQuestion)
{
    frmCharge &form = openCharges();
    ui::FlexGrid &list = *form.mshflexList;
    const int row = rowOf(list, QStringLiteral("C101N"), QStringLiteral("OX-TANK"), QStringLiteral("10457"));
    list.setRow(row);
    script.answer(ui::vbOK);
    {
        // Strikes the statement containing this text with a lock timeout. The inner block limits
        // its life, so the second attempt below meets a working database.
        testsupport::FaultAtStatement fault(db.connection(), QStringLiteral("Refnum = ? and Status = 1"),
                                            db::FaultKind::LockTimeout);
        form.cmdCloseTank->setEnabled(true);
        form.cmdCloseTank->click();
        // Exactly one hit shows that the check was reached and not run a second time after
        // failing; on a mismatch the statements are printed.
        EXPECT_EQ(fault.met(), 1) << fault.texts().join(u'\n').toStdString();
    }
    // Stops the test on a wrong count, since the next lines read the first message. A single
    // message also shows that neither the question nor a second notice appeared.
    ASSERT_EQ(script.messages().size(), 1) << script.messages().join(u'|').toStdString();
    EXPECT_TRUE(script.messages()[0].startsWith(QLatin1String("The database is busy"))) << script.messages()[0].toStdString();
    EXPECT_TRUE(script.messages()[0].endsWith(QLatin1String("Please notify your IT department."))) << "not the boundary's words";
    // Reads the stored row anew on each call, so the same check serves before and after the second
    // attempt.
    const auto status = [&] {
        return db.rows(QStringLiteral("STATION..tbOpenClosetank"), QStringLiteral("Refnum = 'C101N'")).field(QStringLiteral("Status")).toInt();
    };
    // Still open: the failed check changed nothing, so the tank can be closed below.
    EXPECT_EQ(status(), 1);

    script.clearShown();
    list.setRow(row);
    script.answer(ui::vbYes);
    // Made only for the second attempt, as the first has to end before a signature is needed.
    const testsupport::Signature signature{testsupport::Signature::signerOf(QStringLiteral("10457"))};
    script.answer(ui::vbOK);
    form.cmdCloseTank->setEnabled(true);
    form.cmdCloseTank->click();
    // Only the last message is compared here; the wording of the question before it is covered by
    // the plain closing test.
    EXPECT_EQ(script.messages().last(), QStringLiteral("Oxygen tank successfully closed."));
    EXPECT_EQ(status(), 0);
}

} // namespace
