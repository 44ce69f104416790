// Typing a charge row: the department, a medicine or supply of the
// department's stock (checked and priced), the quantity and the unit price,
// driven through the entry box's keys with every message box answered.

#include "ChargesFixture.h"

#include "charges/frmPSIReading.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/NumberField.h"
#include "startup/frmSupervisorAccessCode.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace {

// The posting time of the "posted today" case. The message is expected to repeat it as 12/12/2026
// 8:30:00 AM, so that case holds only while the form takes 12 December 2026 as today.
const QString kThisMorning = QStringLiteral("2026-12-12 08:30:00");

// Adds the steps of typing a row to the shared charges fixture. Answers and list picks are queued
// in the script before the key that needs them, because QTest delivers the key at once and the
// form's whole reaction, message boxes included, has run by the time the call returns.
class ChargeEntryTest : public ChargesTest
{
protected:
    ChargeEntryTest()
    {
        // With amounts shown, a zero price is accepted without a message. The zero price test sets
        // this flag itself to see both sides.
        hospitalInfo(QStringLiteral("IsShowAmount"), 1);
        // The station setting decides over the hospital's flag.
        setting(QStringLiteral("NurseAllowZeroOnHand"), 1);
    }

    /// Types `text` into the entry box and presses Enter.
    static void enter(frmCharge &form, const QString &text)
    {
        // The text goes in whole, not key by key, so this way a text such as "1.5" reaches the
        // check made on Enter. Tests of what the box refuses while typing use keyClicks instead.
        form.txtEntry->setText(text);
        QTest::keyClick(form.txtEntry, Qt::Key_Return);
    }
    /// Department and item of the current row, the item picked from the
    /// department's list (a code that does not start with a number); the
    /// message boxes of the last step take `answers`.
    void typeItem(frmCharge &form, const QString &department, const QString &item, const QList<int> &answers = {})
    {
        // Without an item the department is the last step, so its answers must be waiting before
        // the department's Enter.
        if (item.isEmpty())
            answer(answers);
        enter(form, department);
        if (item.isEmpty())
            return;
        // The pick is queued after the department's Enter and before the item's. at(0) is valid
        // here because an empty item has already returned.
        if (!item.at(0).isDigit())
            choose(item);
        // Queued only now, so that a box raised unexpectedly by the department step can't use up
        // an answer meant for the item.
        answer(answers);
        // A code such as "12345" is typed as it is. For "PH-AMOX500" the box is left empty, and
        // Enter on the empty box brings the list from which the queued choice is taken.
        enter(form, item.at(0).isDigit() ? item : QString());
    }
    // Queues the buttons in the order in which the boxes will ask for them.
    void answer(const QList<int> &answers)
    {
        for (int button : answers)
            script.answer(button);
    }
    /// Enter in the box, its message boxes answered OK.
    void enterTold(frmCharge &form, const QString &text, int boxes = 1)
    {
        // The parentheses matter: they make a list of `boxes` copies of OK, where braces would
        // make a list of the two numbers.
        answer(QList<int>(boxes, ui::vbOK));
        enter(form, text);
    }
    /// The cells a row shows (number to amount), then its line's stock
    /// location, AR code, list price, dosage and stat answer.
    static QStringList cells(const frmCharge &form, int row)
    {
        QStringList texts;
        // Both ends are included, which gives seven texts, at indexes 0 to 6. The five texts of
        // the line follow at 7 to 11, so a row always reads as twelve; expected lists must keep
        // that length and order.
        for (int col = frmCharge::colNumber; col <= frmCharge::colAmount; ++col)
            texts << form.mshflexEntry->TextMatrix(row, col);
        const frmCharge::Line &line = form.lines().line(row);
        texts << line.location << line.arCode << line.listPrice << line.dosage << line.statAnswer;
        return texts;
    }
    /// A row filled as the item step leaves it, the cursor on its quantity.
    static void rowAtQuantity(frmCharge &form, int row, const QStringList &first)
    {
        // The row is filled before the cursor arrives, because the box offers the quantity that
        // the cell already holds.
        fillRow(form, row, first);
        form.mshflexEntry->setRow(row);
        form.mshflexEntry->setCol(4);
    }
};

// Runs a table of refusals and one accepted item, each on a freshly opened form. A refused item
// must leave the item, its name and its price empty, and the messages must match exactly, in order
// and in number.
TEST_F(ChargeEntryTest, ADepartmentAndAnItemAreCheckedInOrder)
{
    struct Case
    {
        const char *name;
        // Runs before the form is opened, for data and hospital flags the form has to find there.
        std::function<void()> arrange;
        // Runs on the open form before anything is typed, for cases that need rows already in the
        // grid.
        std::function<void(frmCharge &)> inForm;
        QString department, item;
        // Also sets how many OK answers are queued when the case gives no answer of its own.
        QStringList messages;
        int answer = 0; // the answer of a question, when one is asked
        QString itemCell; // column 2 after the step
    };
    const QString restricted = QStringLiteral("This ITEM/SERVICE/EXAM is restricted for cash basis patients.");
    const QList<Case> cases{
        {"an unlisted department", {}, {}, QStringLiteral("XX"), {},
         {QStringLiteral("Department code does not exist. Please refer to the list of department codes.")}, 0, {}},
        {"a code no item has", {}, {}, QStringLiteral("PH"), QStringLiteral("12345"), {QStringLiteral("Item code does not exist.")}, 0, {}},
        {"cash basis at the restricting hospital",
         [this] {
             hospitalInfo(QStringLiteral("Clientname"), QStringLiteral("QEV"));
             // Both the hospital's name and this patient flag are needed for the restriction. The
             // loop sets the two back before the next case.
             db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET OkeyNS = 0 WHERE IDNum = ?"), {kPatient});
             // The hospital finds a department's stock by the location named
             // as the department.
             db.insert(QStringLiteral("INVENTORY..tbInvLocation"),
                       QVariantMap{{QStringLiteral("LocationID"), QStringLiteral("LPH")},
                                   {QStringLiteral("Location"), QStringLiteral("PHARMACY")},
                                   {QStringLiteral("InventoryType"), QStringLiteral("P")}});
         },
         {}, QStringLiteral("PH"), QStringLiteral("PH-CEFT1G"), {restricted}, 0, {}},
        {"an inactive medicine", {}, {}, QStringLiteral("PH"), QStringLiteral("PH-RANI50"),
         {QStringLiteral("Record is inactive. Please check build of items.")}, 0, {}},
        {"no stock left",
         [this] { stockCardLine(QStringLiteral("CS-FOLEY16"), QStringLiteral("L02"), -2); },
         {}, QStringLiteral("CS"), QStringLiteral("CS-FOLEY16"),
         {QStringLiteral("There is no stock left for FOLEY CATHETER FR 16. The system can't process the specified item.")},
         0, {}},
        {"posted today, not repeated",
         [this] {
             // Same patient and same item as the case types, dated on the current day. Answering
             // No to the repeat question must leave the item cell empty.
             db.insert(QStringLiteral("BILLING..tbBillDailyBill"),
                       QVariantMap{{QStringLiteral("RefNum"), QStringLiteral("C0000002N")},
                                   {QStringLiteral("IDNum"), kPatient},
                                   {QStringLiteral("RevenueID"), QStringLiteral("PH")},
                                   {QStringLiteral("ItemID"), QStringLiteral("PH-MORP10")},
                                   {QStringLiteral("Amount"), 310.0},
                                   {QStringLiteral("TransDate"), kThisMorning}});
         },
         {}, QStringLiteral("PH"), QStringLiteral("PH-MORP10"),
         {QStringLiteral("This Item has been POSTED TODAY AT 12/12/2026 8:30:00 AM. Do you wish to REPEAT it ?")},
         ui::vbNo, {}},
        {"the same medicine in another row", {},
         [](frmCharge &form) {
             // Row 0 is the heading, so three rows give a filled row 1 and an empty row 2 to type
             // the same medicine into.
             form.mshflexEntry->setRows(3);
             fillRow(form, 1, {QStringLiteral("PH"), QStringLiteral("PH-AMOX500"), QStringLiteral("AMOXICILLIN"),
                               QStringLiteral("1"), QStringLiteral("12"), QStringLiteral("12")});
             // The cursor must be on row 2 before the loop reads the current row, or the checks
             // would look at the filled row 1.
             form.mshflexEntry->setRow(2);
         },
         QStringLiteral("PH"), QStringLiteral("PH-AMOX500"), {QStringLiteral("Can't charge the same Medicine/Supply.")}, 0, {}},
        {"accepted", {}, {}, QStringLiteral("PH"), QStringLiteral("PH-AMOX500"), {}, 0, QStringLiteral("PH-AMOX500")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The database is shared by all cases of this test. Only the client name and the patient
        // flag are set back; the stock line, the posted bill and the added location stay for the
        // cases that follow, so a new case must not depend on their absence.
        hospitalInfo(QStringLiteral("Clientname"), QStringLiteral("DEMO"));
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET OkeyNS = 1 WHERE IDNum = ?"), {kPatient});
        if (c.arrange)
            c.arrange();
        // Opened after the arrangement, so that whatever the form reads on opening already has the
        // case's values.
        frmCharge &form = openCharges();
        if (c.inForm)
            c.inForm(form);
        // Taken before typing, so the checks look at the row that was typed into, wherever the
        // cursor ends up.
        const int row = form.mshflexEntry->Row();
        // Anything shown while the form opened must not count among the case's messages.
        script.clearShown();
        // A case with its own answer queues that single button. Otherwise one OK is queued for
        // each expected message, which is none for the accepted item.
        typeItem(form, c.department, c.item,
                 c.answer ? QList<int>{c.answer} : QList<int>(c.messages.size(), ui::vbOK));
        EXPECT_EQ(script.messages(), c.messages);
        EXPECT_EQ(form.mshflexEntry->TextMatrix(row, 2), c.itemCell);
        // The name is filled exactly when the item is: a refused item must not leave its name
        // behind.
        EXPECT_EQ(form.mshflexEntry->TextMatrix(row, 3).isEmpty(), c.itemCell.isEmpty());
        if (c.itemCell.isEmpty()) {
            EXPECT_TRUE(form.mshflexEntry->TextMatrix(row, 5).isEmpty());
        }
        testsupport::unloadBetweenCases<frmCharge>();
        // Qt carries out deferred deletes when control returns to the event loop, which doesn't
        // happen between two cases. Without this the old form could still exist when the next one
        // opens.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Answers the question first with No, then with Yes, on the same row. No keeps the department and
// closes the box; Yes empties the row down to its number and the new department.
TEST_F(ChargeEntryTest, ChangingAFilledRowsDepartmentAsksFirst)
{
    frmCharge &form = openCharges();
    typeItem(form, QStringLiteral("PH"), QStringLiteral("PH-AMOX500"));
    // After the item step the cursor waits on the quantity, so it is moved back to the department.
    form.mshflexEntry->setCol(1);
    script.answer(ui::vbNo);
    enter(form, QStringLiteral("CS"));
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("This will remove AMOXICILLIN 500 MG CAPSULE.\r\n\r\nAre you "
                                                            "sure you want to continue?")});
    EXPECT_EQ(form.mshflexEntry->TextMatrix(1, 1), QStringLiteral("PH"));
    EXPECT_FALSE(form.txtEntry->isVisible());
    script.answer(ui::vbYes);
    // The box is hidden after the No, but QTest sends the key straight to it, so this Enter still
    // arrives.
    enter(form, QStringLiteral("CS"));
    // The five texts of the line must be empty too: stock location, AR code and list price belong
    // to the removed medicine and must not pass to the new department.
    EXPECT_EQ(cells(form, 1), (QStringList{QStringLiteral("1"), QStringLiteral("CS"), {}, {}, {}, {}, {}, {}, {}, {}, {}, {}}));
    EXPECT_EQ(form.mshflexEntry->Col(), 2);
}

// Prices one vial under four sets of hospital rules. The stored selling price is 1250.50; the
// other two results are the HMO price of 1375.55 and the cost of 820 with an amount of 902.
TEST_F(ChargeEntryTest, AnItemIsPricedByTheHospitalsRules)
{
    struct Case
    {
        const char *name;
        const char *client;
        bool listCost;
        bool hmo;
        QString item;
        QStringList expected; // as cells() reads a row
        QStringList messages;
    };
    const QString ar = QStringLiteral("AR-PH");
    const QList<Case> cases{
        {"the selling price", "DEMO", false, false, QStringLiteral("PH-CEFT1G"),
         {QStringLiteral("1"), QStringLiteral("PH"), QStringLiteral("PH-CEFT1G"), QStringLiteral("CEFTRIAXONE 1 G VIAL"),
          QStringLiteral("1"), QStringLiteral("1250.5"), QStringLiteral("1250.5"), QStringLiteral("L01"), ar,
          QStringLiteral("1250.5"), {}, {}}, {}},
        {"an HMO patient where HMO prices are kept", "PLOV", false, true, QStringLiteral("PH-CEFT1G"),
         {QStringLiteral("1"), QStringLiteral("PH"), QStringLiteral("PH-CEFT1G"), QStringLiteral("CEFTRIAXONE 1 G VIAL"),
          QStringLiteral("1"), QStringLiteral("1375.55"), QStringLiteral("1375.55"), QStringLiteral("L01"), ar,
          QStringLiteral("1375.55"), {}, {}}, {}},
        {"admission type 9: cost plus its mark-up", "DEMO", true, false, QStringLiteral("PH-CEFT1G"),
         {QStringLiteral("1"), QStringLiteral("PH"), QStringLiteral("PH-CEFT1G"), QStringLiteral("CEFTRIAXONE 1 G VIAL"),
          QStringLiteral("1"), QStringLiteral("820"), QStringLiteral("902"), QStringLiteral("L01"), ar,
          QStringLiteral("820"), {}, {}}, {}},
        {"admission type 9 where the selling price stays", "KRAW", true, false, QStringLiteral("PH-CEFT1G"),
         {QStringLiteral("1"), QStringLiteral("PH"), QStringLiteral("PH-CEFT1G"), QStringLiteral("CEFTRIAXONE 1 G VIAL"),
          QStringLiteral("1"), QStringLiteral("1250.5"), QStringLiteral("1250.5"), QStringLiteral("L01"), ar,
          QStringLiteral("1250.5"), {}, {}}, {}},
    };
    // The patient has admission type 9 in all four cases. The first two still don't get the cost
    // price, because the hospital's IsListCost flag is off there.
    db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET AdmissionTypeID = '9' WHERE IDNum = ?"), {kPatient});
    // The column's value is charged as the price itself, not added to the selling price: the HMO
    // case expects 1375.55 for one vial.
    db.exec(QStringLiteral("UPDATE INVENTORY..tbInvHMOInvent SET HMOMarkUp = 1375.55 "
                           "WHERE LocationID = 'L01' AND ItemID = 'PH-CEFT1G'"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Client name, cost flag and HMO flag are all written for each case, so none carries over
        // from the case before. In the cost case the unit price stays 820 and the mark-up shows
        // only in the amount: 820 plus 10 percent, 82, is 902. For the last client the same flag
        // changes nothing.
        hospitalInfo(QStringLiteral("Clientname"), QString::fromLatin1(c.client));
        hospitalInfo(QStringLiteral("IsListCost"), c.listCost ? 1 : 0);
        db.exec(QStringLiteral("UPDATE BUILD_FILE..tbCoCompany SET IsHMO = ? WHERE AccountNum = 'C0004'"), {c.hmo ? 1 : 0});
        frmCharge &form = openCharges();
        script.clearShown();
        typeItem(form, QStringLiteral("PH"), c.item);
        QStringList expected = c.expected;
        expected[8] = form.lines().line(1).arCode;
        EXPECT_EQ(cells(form, 1), expected);
        EXPECT_EQ(script.messages(), c.messages);
        // A priced item sends the cursor past the name to the quantity.
        EXPECT_EQ(form.mshflexEntry->Col(), 4);
        testsupport::unloadBetweenCases<frmCharge>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The same zero price has two outcomes. With prices shown the row stands with "0"; with prices
// hidden the nurse couldn't notice it, so she is told and the row is emptied.
TEST_F(ChargeEntryTest, AZeroPriceEmptiesTheRowWhereNursesDoNotSeePrices)
{
    db.exec(QStringLiteral("UPDATE INVENTORY..tbinvent SET SellingPrice = 0 WHERE ItemID = 'PH-PARA5'"));
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "prices shown" : "prices hidden");
        hospitalInfo(QStringLiteral("IsShowAmount"), shown ? 1 : 0);
        frmCharge &form = openCharges();
        script.clearShown();
        // An OK is queued only where the message is expected. In the other pass the list of
        // messages must be empty.
        typeItem(form, QStringLiteral("PH"), QStringLiteral("PH-PARA5"), shown ? QList<int>{} : QList<int>{ui::vbOK});
        if (shown) {
            EXPECT_TRUE(script.messages().isEmpty());
            EXPECT_EQ(form.mshflexEntry->TextMatrix(1, 5), QStringLiteral("0"));
        } else {
            EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Records indicate that the price amount of the item "
                                                                    "is zero(0). \r\nPlease contact your IT department "
                                                                    "for further assistance.")});
            // Twelve empty texts, the length that cells() returns. Even the row number goes,
            // unlike after a change of department, where the number stays.
            EXPECT_EQ(cells(form, 1), QStringList(12));
            EXPECT_EQ(form.mshflexEntry->Col(), 1);
        }
        testsupport::unloadBetweenCases<frmCharge>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ChargeEntryTest, AMedicineTakesItsDosageAndItsFrequencyAsQuantity)
{
    // Turns on the dosage step after the item. It is set before the form opens.
    setting(QStringLiteral("NSShowDosagePostMedicines"), 1);
    frmCharge &form = openCharges();
    enter(form, QStringLiteral("PH"));
    // Two picks are queued, the medicine first and its dosage second. The single Enter below uses
    // both, so their order must match the order of the lists.
    choose(QStringLiteral("PH-AMOX500"));
    choose(QStringLiteral("TID"));
    enter(form, QString());
    EXPECT_EQ(form.mshflexEntry->TextMatrix(1, 18), QStringLiteral("TID"));
    // TID stands for three times a day, so the quantity becomes 3 without being typed, and the
    // amount is 3 times 12, or 36.
    EXPECT_EQ(form.mshflexEntry->TextMatrix(1, 4), QStringLiteral("3"));
    EXPECT_EQ(form.mshflexEntry->TextMatrix(1, 6), QStringLiteral("36"));

    // The dosage list closed unchosen: the row waits at its item.
    form.mshflexEntry->setCol(1);
    form.mshflexEntry->setRow(2);
    script.clearShown();
    enter(form, QStringLiteral("PH"));
    choose(QStringLiteral("PH-CEFT1G"));
    // An empty choice closes the list without picking. The queued OK then answers the message
    // about the empty dosage.
    choose(QString());
    script.answer(ui::vbOK);
    enter(form, QString());
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("DOSAGE ID for CEFTRIAXONE 1 G VIAL is empty. The system "
                                                            "can't process the specified item.")});
    EXPECT_EQ(form.mshflexEntry->Col(), 2);
    // The price is already in the row when the dosage is missing, so a filled price doesn't mean
    // that the item step is finished. The cursor back on column 2 shows that it isn't.
    EXPECT_EQ(form.mshflexEntry->TextMatrix(2, 5), QStringLiteral("1250.5"));
}

// Takes one grid through the quantity's rules in turn: zero, a fraction, the stock and the glucose
// test. The steps build on each other, since later ones use the rows and the cursor left by
// earlier ones.
TEST_F(ChargeEntryTest, TheQuantityIsCheckedAndPriced)
{
    // These two settings together name the department and item to be treated as the glucose test.
    // They must match row 2 filled at the end.
    setting(QStringLiteral("GlucoseRevenue"), QStringLiteral("NS"));
    setting(QStringLiteral("GlucoseCode"), QStringLiteral("NS-CBG"));
    frmCharge &form = openCharges();
    ui::FlexGrid &grid = *form.mshflexEntry;
    const QStringList foley{QStringLiteral("CS"), QStringLiteral("CS-FOLEY16"), QStringLiteral("FOLEY CATHETER FR 16"),
                            QStringLiteral("1"), QStringLiteral("180"), QStringLiteral("180"), QStringLiteral("L02")};

    // Zero and a fraction are refused; the fraction keeps the old quantity.
    rowAtQuantity(form, 1, foley);
    enterTold(form, QStringLiteral("0"));
    EXPECT_EQ(grid.TextMatrix(1, 4), QString());
    // The refused zero emptied the quantity. It is put back to 1 so the next check can show that a
    // refused fraction leaves it alone.
    fillRow(form, 1, {{}, {}, {}, QStringLiteral("1")});
    enterTold(form, QStringLiteral("1.5"));
    EXPECT_EQ(grid.TextMatrix(1, 4), QStringLiteral("1"));
    EXPECT_EQ(script.messages(), (QStringList{QStringLiteral("Quantity should be greater than zero(0)."),
                                              QStringLiteral("You are only allowed to enter whole number for quantity.")}));

    // The stock of the row's own item counts, after the nurse typed another
    // item in the next row and came back up.
    enter(form, QStringLiteral("2"));
    EXPECT_EQ(grid.TextMatrix(1, 6), QStringLiteral("360"));
    // Taking a quantity on the last row adds an empty one: heading, the filled row and the new row
    // make three.
    ASSERT_EQ(grid.Rows(), 3);
    typeItem(form, QStringLiteral("CS"), QStringLiteral("CS-GAUZE"));
    ASSERT_EQ(grid.Row(), 2);
    // Moves up from the quantity of row 2 to the quantity of row 1. The stock check must now use
    // the catheter of row 1, not the gauze looked up last.
    QTest::keyClick(form.txtEntry, Qt::Key_Up);
    ASSERT_EQ(grid.Row(), 1);
    ASSERT_EQ(grid.Col(), 4);
    script.clearShown();
    // Two pieces remain. The 2 entered earlier just fits and was taken at 2 times 180, or 360; 3
    // is one too many, and this refusal empties the quantity.
    enterTold(form, QStringLiteral("3"));
    EXPECT_EQ(script.messages(),
              QStringList{QStringLiteral("Stock is not enough for the quantity entered. Remaining stock is: 2")});
    EXPECT_EQ(grid.TextMatrix(1, 4), QString());

    // The glucose test is charged as one, at the amount of the typed quantity.
    modStart::AllowZeroOnHand = false;
    rowAtQuantity(form, 2, {QStringLiteral("NS"), QStringLiteral("NS-CBG"), QStringLiteral("CAPILLARY BLOOD GLUCOSE"),
                            QStringLiteral("1"), QStringLiteral("110"), QStringLiteral("110"), QString()});
    // The amount is worked out from the typed 3, 3 times 110 or 330, before the quantity is set to
    // 1. So in this row quantity times price doesn't give the amount.
    enter(form, QStringLiteral("3"));
    EXPECT_EQ(grid.TextMatrix(2, 4), QStringLiteral("1"));
    EXPECT_EQ(grid.TextMatrix(2, 6), QStringLiteral("330"));
}

// A "0" typed over the offered quantity is refused as she types it and
// marks the box; Enter tells the quantity's words. Told and answered, the
// box refuses nothing any more: its red frame and the words beside it go
// with the message, the quantity stands as it did, offered for her to type
// over.
TEST_F(ChargeEntryTest, TheZeroQuantityMessageTakesTheBoxsRefusalWithIt)
{
    frmCharge &form = openCharges();
    rowAtQuantity(form, 1, {QStringLiteral("CS"), QStringLiteral("CS-FOLEY16"), QStringLiteral("FOLEY CATHETER FR 16"),
                            QStringLiteral("1"), QStringLiteral("180"), QStringLiteral("180"), QStringLiteral("L02")});
    ASSERT_TRUE(form.txtEntry->isVisible());
    // With the offered 1 selected, the typed 0 replaces it instead of making "10", which would be
    // a valid quantity.
    form.txtEntry->selectAll();
    QTest::keyClicks(form.txtEntry, QStringLiteral("0"));
    ui::NumberField *quantity = ui::numberFieldOf(*form.txtEntry);
    // Must be an ASSERT: the next line uses the pointer, and the test has to stop here if the box
    // has no number field.
    ASSERT_NE(quantity, nullptr);
    ASSERT_TRUE(quantity->isMarked()) << form.txtEntry->text().toStdString();
    // The frame is recognised by its colour in the box's style sheet. A change of that colour has
    // to be followed here.
    const auto framed = [&] { return form.txtEntry->styleSheet().contains(QLatin1String("#c00000")); };
    ASSERT_TRUE(framed());

    script.answer(ui::vbOK);
    QTest::keyClick(form.txtEntry, Qt::Key_Return);
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Quantity should be greater than zero(0).")});
    EXPECT_FALSE(quantity->isMarked());
    EXPECT_FALSE(framed()) << form.txtEntry->styleSheet().toStdString();
    // Looks at all labels of that name on the form and requires them hidden; they may still exist.
    for (const QLabel *words : form.findChildren<QLabel *>(QStringLiteral("numberWords")))
        EXPECT_FALSE(words->isVisible());
    EXPECT_EQ(form.txtEntry->text(), QStringLiteral("1"));
    // The whole text must be selected again. Otherwise the 2 typed next would join the 1 instead
    // of replacing it.
    EXPECT_EQ(form.txtEntry->selectedText(), QStringLiteral("1"));
    EXPECT_EQ(form.mshflexEntry->TextMatrix(1, 4), QStringLiteral("1"));

    // What she types next is the quantity.
    QTest::keyClicks(form.txtEntry, QStringLiteral("2"));
    QTest::keyClick(form.txtEntry, Qt::Key_Return);
    EXPECT_EQ(form.mshflexEntry->TextMatrix(1, 4), QStringLiteral("2"));
    EXPECT_EQ(form.mshflexEntry->TextMatrix(1, 6), QStringLiteral("360"));
}

// The quantity typed is 5, but it never reaches the row: the pressure used, first reading minus
// last, takes its place. Without readings the row keeps its quantity of 1 and its amount of 100.
TEST_F(ChargeEntryTest, OxygenIsChargedByThePressureConsumed)
{
    struct Case
    {
        const char *name;
        int computation;
        int first, last; // readings; first < 0 closes the dialog
        QString quantity, amount, taken;
    };
    // At a price of 100, 2000 minus 1750 is 250 PSI. Charged per hundred that is 2.5 times 100, or
    // 250; charged per PSI it is 250 times 100, or 25000. 50 PSI would come to 50 per hundred and
    // is raised to the least charge of 100.
    const QList<Case> cases{
        {"250 PSI, per hundred", 0, 2000, 1750, QStringLiteral("250"), QStringLiteral("250"), QStringLiteral("1")},
        {"50 PSI, the least charge", 0, 2000, 1950, QStringLiteral("50"), QStringLiteral("100"), QStringLiteral("1")},
        {"no reading", 0, -1, 0, QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("0")},
        {"250 PSI, per PSI", 1, 2000, 1750, QStringLiteral("250"), QStringLiteral("25000"), QStringLiteral("1")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        hospitalInfo(QStringLiteral("PSIOxygenComputationType"), c.computation);
        frmCharge &form = openCharges();
        rowAtQuantity(form, 1, {QStringLiteral("OX"), QStringLiteral("OX-TANK"), QStringLiteral("OXYGEN TANK"),
                                QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("100")});
        // Yes answers the question that comes before the reading dialog. The handler below must
        // also be in place before Enter, since the dialog opens within that key press.
        script.answer(ui::vbYes);
        script.onModal(QStringLiteral("frmPSIReading"), [c](QDialog &dialog) {
            auto &reading = static_cast<frmPSIReading &>(dialog);
            if (c.first < 0) {
                // Exit label 0 leaves without a reading, label 1 takes the readings over.
                reading.lblExit[0]->click();
                return;
            }
            reading.txtTank->setText(QStringLiteral("707"));
            // Setting the text only fills the field, so the tank check is called here directly,
            // before the readings are entered and accepted.
            reading.ValidateTank();
            reading.txtInitialReading->setText(QString::number(c.first));
            reading.txtLastReading->setText(QString::number(c.last));
            reading.lblExit[1]->click();
        });
        enter(form, QStringLiteral("5"));
        const ui::FlexGrid &grid = *form.mshflexEntry;
        EXPECT_EQ(grid.TextMatrix(1, 4), c.quantity);
        EXPECT_EQ(grid.TextMatrix(1, 6), c.amount);
        // On an oxygen line this field tells whether readings were taken, "1" or "0". The
        // supervisor's approval of a price uses the same field for another value.
        EXPECT_EQ(form.lines().line(1).psiFlag, c.taken);
        EXPECT_EQ(form.lines().line(1).tank, c.first < 0 ? QString() : QStringLiteral("707"));
        testsupport::unloadBetweenCases<frmCharge>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Each row must follow its own stat answer, although the last answer is also kept in modStart,
// where all rows share it. Row 1 is answered Yes and row 2 No, and a typed price is tried on both.
TEST_F(ChargeEntryTest, TheStatAnswerStaysWithItsRow)
{
    // Overrides the value set in the fixture's constructor, for this test only.
    setting(QStringLiteral("NurseAllowZeroOnHand"), 0);
    hospitalInfo(QStringLiteral("isstat"), 1);
    hospitalInfo(QStringLiteral("CashStatRate"), 30);
    // Lets the unit price be edited, which is why the cursor goes on to column 5 after the
    // quantity.
    hospitalInfo(QStringLiteral("IsAllowEditAmount"), 1);
    frmCharge &form = openCharges();
    ui::FlexGrid &grid = *form.mshflexEntry;
    const QStringList dressing{QStringLiteral("NS"), QStringLiteral("NS-DRESS"), QStringLiteral("WOUND DRESSING"),
                               QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("100")};
    rowAtQuantity(form, 1, dressing);
    script.answer(ui::vbYes);
    enter(form, QStringLiteral("2"));
    // 2 times 100 is 200, and the 30 percent stat rate adds 60. The unit price stays 100; the
    // surcharge is in the amount only.
    EXPECT_EQ(grid.TextMatrix(1, 6), QStringLiteral("260"));
    EXPECT_EQ(modStart::ConfirmAnswer, QStringLiteral("Y"));
    // On to the price of the stat row: the typed price does not replace it.
    ASSERT_EQ(grid.Col(), 5);
    enter(form, QStringLiteral("150"));
    EXPECT_EQ(grid.TextMatrix(1, 5), QStringLiteral("100"));
    EXPECT_EQ(grid.TextMatrix(1, 6), QStringLiteral("260"));

    // A later row answered No takes its typed price whatever came before.
    grid.setRows(3);
    rowAtQuantity(form, 2, {QStringLiteral("NS"), QStringLiteral("NS-NEB"), QStringLiteral("NEBULIZATION"),
                            QStringLiteral("1"), QStringLiteral("160"), QStringLiteral("160")});
    // Leaves a Yes in the shared answer on purpose. If row 2 went by this value and not by its own
    // No, the typed 175 would be refused.
    modStart::ConfirmAnswer = QStringLiteral("Y");
    script.answer(ui::vbNo);
    enter(form, QStringLiteral("1"));
    ASSERT_EQ(grid.Col(), 5);
    enter(form, QStringLiteral("175"));
    EXPECT_EQ(grid.TextMatrix(2, 5), QStringLiteral("175"));
    EXPECT_EQ(grid.TextMatrix(2, 6), QStringLiteral("175"));
    EXPECT_EQ(form.lines().line(2).statAnswer, QStringLiteral("N"));
}

// Walks one row through the price checks: the form of the number, the list price as lower limit,
// and the supervisor's approval. The modStart flags are switched while the form stays open.
TEST_F(ChargeEntryTest, ATypedPriceIsCheckedAgainstTheListPrice)
{
    hospitalInfo(QStringLiteral("IsAllowEditAmount"), 1);
    frmCharge &form = openCharges();
    ui::FlexGrid &grid = *form.mshflexEntry;
    // Puts the row back to quantity 2, price 100, amount 200 and list price 100, with the cursor
    // on the price. Called before a new round, so a price accepted earlier doesn't become the
    // starting point.
    const auto atPrice = [&] {
        fillRow(form, 1, {QStringLiteral("NS"), QStringLiteral("NS-DRESS"), QStringLiteral("WOUND DRESSING"),
                          QStringLiteral("2"), QStringLiteral("100"), QStringLiteral("200"), QString(), QString(),
                          QStringLiteral("100"), QString(), QString()});
        grid.setRow(1);
        grid.setCol(5);
    };

    atPrice();
    enterTold(form, QStringLiteral("12.345"));
    // The third decimal is dropped from the box, but the price isn't taken: the cell keeps 100 and
    // the cursor stays, so 12.34 still needs an Enter of its own.
    EXPECT_EQ(form.txtEntry->text(), QStringLiteral("12.34"));
    EXPECT_EQ(grid.TextMatrix(1, 5), QStringLiteral("100"));
    EXPECT_EQ(grid.Col(), 5);

    // Where prices may not go below the list price: refused, and a higher
    // one is charged.
    hospitalInfo(QStringLiteral("isAllowLowerUnitPrice"), 1);
    // Mind the name: with this flag on, a price under the list price is refused. Here 90 is
    // refused against 100, and 120 is taken at 2 times 120, or 240.
    modStart::isAllowLowerUnitPrice = true;
    atPrice();
    enterTold(form, QStringLiteral("90"));
    EXPECT_EQ(grid.TextMatrix(1, 5), QStringLiteral("100"));
    // After the refusal the box offers the old price again, not the 90 that was typed.
    EXPECT_EQ(form.txtEntry->text(), QStringLiteral("100"));
    enter(form, QStringLiteral("120"));
    EXPECT_EQ(grid.TextMatrix(1, 5), QStringLiteral("120"));
    EXPECT_EQ(grid.TextMatrix(1, 6), QStringLiteral("240"));
    // A price typed with its separators is the price the box shows, never
    // the digits before the comma.
    atPrice();
    enter(form, QStringLiteral("1,200.50"));
    // The comma is read as a thousands separator: 1,200.50 becomes 1200.5, and twice that is 2401.
    EXPECT_EQ(grid.TextMatrix(1, 5), QStringLiteral("1200.5"));
    EXPECT_EQ(grid.TextMatrix(1, 6), QStringLiteral("2401"));
    // Covers all steps so far, so it also shows that the two accepted prices, 120 and 1,200.50,
    // raised no message.
    EXPECT_EQ(script.messages(), (QStringList{QStringLiteral("Please enter the unit price as an amount from 0 to 99,999,999.99 with at most two decimals."),
                                              QStringLiteral("Unit price should be greater or equal to 100")}));

    // A changed price needs a supervisor where the hospital says so.
    modStart::isAllowLowerUnitPrice = false;
    setting(QStringLiteral("NurseSupervisorEditAmountPostCharge"), 1);
    // The parameters are read again because the form is already open; this brings the changed
    // setting into modStart.
    modStart::Parameters().LoadParameters();
    // Declined comes first, so the line's field is still empty when that is checked; an approval
    // fills it.
    for (const bool approve : {false, true}) {
        SCOPED_TRACE(approve ? "approved" : "declined");
        atPrice();
        if (approve)
            approveAsSupervisor();
        else
            script.onModal(QStringLiteral("frmSupervisorAccessCode"), [](QDialog &dialog) { dialog.close(); });
        enter(form, QStringLiteral("130"));
        // A declined price leaves both price and amount as they were. An approved 130 is charged
        // at 2 times 130, or 260, and the line keeps "10005" from the approval.
        EXPECT_EQ(grid.TextMatrix(1, 5), approve ? QStringLiteral("130") : QStringLiteral("100"));
        EXPECT_EQ(grid.TextMatrix(1, 6), approve ? QStringLiteral("260") : QStringLiteral("200"));
        EXPECT_EQ(form.lines().line(1).psiFlag, approve ? QStringLiteral("10005") : QString());
    }
    atPrice();
    // Clears what the approval above left on the line, so the next price starts as one that nobody
    // has approved yet.
    form.lines().set(1, &charges::ChargeLine::psiFlag, QString());
    approveAsSupervisor();
    enter(form, QStringLiteral("1,300.50"));
    EXPECT_EQ(grid.TextMatrix(1, 5), QStringLiteral("1300.5"));
    // The amount uses the full price with its separator read correctly: 2 times 1300.5 is 2601.
    EXPECT_EQ(grid.TextMatrix(1, 6), QStringLiteral("2601"));
}

// Row 1 is completed while the lookup works, then the item table is removed and a second row is
// tried. The failure must be reported and must not touch row 1.
TEST_F(ChargeEntryTest, AFailingLookupKeepsTheRowsAndIsReported)
{
    frmCharge &form = openCharges();
    typeItem(form, QStringLiteral("PH"), QStringLiteral("PH-AMOX500"));
    enter(form, QStringLiteral("2"));
    ASSERT_EQ(form.mshflexEntry->Rows(), 3);
    // Uses the table's name as the database itself knows it, in quotes and with one dot, unlike
    // the two-dot names in the other statements.
    db.connection().runNative(QStringLiteral("DROP TABLE \"INVENTORY.tbinvent\""));
    script.clearShown();
    enter(form, QStringLiteral("PH"));
    choose(QStringLiteral("PH-CEFT1G"));
    script.answer(ui::vbOK);
    enter(form, QString());
    ASSERT_EQ(script.shown().size(), 2);
    EXPECT_TRUE(script.shown().last().text.endsWith(QStringLiteral("Please notify your IT department.")));
    EXPECT_EQ(form.mshflexEntry->TextMatrix(1, 2), QStringLiteral("PH-AMOX500"));
    EXPECT_EQ(form.mshflexEntry->TextMatrix(1, 4), QStringLiteral("2"));
    // The department was accepted before the failure and stays, while the item remains empty. The
    // nurse can try again from there.
    EXPECT_EQ(form.mshflexEntry->TextMatrix(2, 1), QStringLiteral("PH"));
    EXPECT_TRUE(form.mshflexEntry->TextMatrix(2, 2).isEmpty());
}

TEST_F(ChargeEntryTest, TheBoxStaysInTheGridAndTheOfferedQuantityIsReplacedByWhatIsTyped)
{
    frmCharge &form = openCharges();
    // A narrow window: the quantity lies beyond the columns in view.
    form.resize(560, 740);
    // Lets the resize and the layout take effect before positions are measured.
    QCoreApplication::processEvents();
    ui::FlexGrid &grid = *form.mshflexEntry;
    // Both rectangles are converted to the form's coordinates, since the box and the grid's
    // viewport may have different parents. The box must be visible and lie wholly inside; a partly
    // cut off box fails.
    const auto boxInView = [&] {
        const QWidget *viewport = grid.view()->viewport();
        const QRect room(viewport->mapTo(&form, QPoint(0, 0)), viewport->size());
        const QRect box(form.txtEntry->mapTo(&form, QPoint(0, 0)), form.txtEntry->size());
        return form.txtEntry->isVisible() && room.contains(box);
    };
    EXPECT_TRUE(boxInView());

    // The department by keys, the supply picked from its list.
    QTest::keyClicks(form.txtEntry, QStringLiteral("cs"));
    QTest::keyClick(form.txtEntry, Qt::Key_Return);
    ASSERT_EQ(grid.Col(), 2);
    EXPECT_TRUE(boxInView());
    // Queued before the typing, so that the Enter after "fol" finds the choice waiting when the
    // list opens.
    choose(QStringLiteral("CS-FOLEY16"));
    QTest::keyClicks(form.txtEntry, QStringLiteral("fol"));
    QTest::keyClick(form.txtEntry, Qt::Key_Return);
    ASSERT_EQ(grid.TextMatrix(1, 2), QStringLiteral("CS-FOLEY16"));
    ASSERT_EQ(grid.Col(), 4);
    EXPECT_TRUE(boxInView());
    // The quantity offered is all selected: a typed 2 replaces it.
    EXPECT_EQ(form.txtEntry->text(), QStringLiteral("1"));
    EXPECT_EQ(form.txtEntry->selectedText(), QStringLiteral("1"));
    QTest::keyClicks(form.txtEntry, QStringLiteral("2"));
    EXPECT_EQ(form.txtEntry->text(), QStringLiteral("2"));
    QTest::keyClick(form.txtEntry, Qt::Key_Return);
    EXPECT_EQ(grid.TextMatrix(1, 4), QStringLiteral("2"));
    // 2 times 180. Had the typed 2 been added to the offered 1, the quantity would have been 12 or
    // 21.
    EXPECT_EQ(grid.TextMatrix(1, 6), QStringLiteral("360"));
    // On to the next row's department, the box again in view.
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_TRUE(boxInView());
    // No answers were queued in this test; a message here means that a step was refused, and its
    // text is printed.
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'\n').toStdString();
}

// The medical ward charges from its own medicine cart, whose department
// code has five characters: the department box takes all five (and no
// more), and the code is taken as the ward's.
TEST_F(ChargeEntryTest, AWardsOwnFiveCharacterDepartmentIsTypedWhole)
{
    // The station is set before the form opens, so the form starts as this ward's.
    modStart::StationID = QStringLiteral("3MW");
    frmCharge &form = openCharges();
    ui::FlexGrid &grid = *form.mshflexEntry;
    ASSERT_EQ(grid.Col(), 1);
    // Six letters in lower case: the box turns them into capitals and drops the sixth, the x.
    QTest::keyClicks(form.txtEntry, QStringLiteral("em3mwx"));
    EXPECT_EQ(form.txtEntry->text(), QStringLiteral("EM3MW"));
    QTest::keyClick(form.txtEntry, Qt::Key_Return);
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("EM3MW"));
    EXPECT_EQ(grid.Col(), 2);
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'\n').toStdString();
}

// Checks the same box on two kinds of column. On the department it takes letters and makes them
// capitals; on the quantity it refuses them.
TEST_F(ChargeEntryTest, QuantityAndPriceTakeOnlyDigitsAndThePoint)
{
    frmCharge &form = openCharges();
    QTest::keyClicks(form.txtEntry, QStringLiteral("ph"));
    EXPECT_EQ(form.txtEntry->text(), QStringLiteral("PH"));
    rowAtQuantity(form, 1, {QStringLiteral("PH"), QStringLiteral("PH-AMOX500"), QStringLiteral("AMOXICILLIN")});
    form.txtEntry->clear();
    QTest::keyClicks(form.txtEntry, QStringLiteral("12"));
    EXPECT_EQ(form.txtEntry->text(), QStringLiteral("12"));
    // Any other character is refused and marks the box, and nothing typed
    // after it joins what stood before: "1a2" or "1/2" is no 12.
    struct Case
    {
        const char *typed;
        const char *box;
    };
    // In "1a2" the 1 is taken, the a is refused, and the 2 after it is dropped as well, which
    // leaves "1". In "-12" the first character is already refused, so the box stays empty.
    for (const Case &c : {Case{"1a2", "1"}, Case{"1/2", "1"}, Case{"-12", ""}}) {
        form.txtEntry->clear();
        QTest::keyClicks(form.txtEntry, QLatin1String(c.typed));
        EXPECT_EQ(form.txtEntry->text(), QLatin1String(c.box)) << c.typed;
        ASSERT_NE(ui::numberFieldOf(*form.txtEntry), nullptr);
        EXPECT_TRUE(ui::numberFieldOf(*form.txtEntry)->isMarked()) << c.typed;
        QTest::keyClick(form.txtEntry, Qt::Key_Backspace);
    }
}

// The quantity box takes a part of a unit only on a line that may be
// charged in parts: oxygen (charged by its readings), or any line where
// the hospital allows decimal quantities. On a line charged whole the point
// is refused at the box and marks it in the words of a whole number.
TEST_F(ChargeEntryTest, OnlyALineChargedInPartsTakesADecimalQuantityAtTheBox)
{
    // Only department, item and name are filled. These decide whether the line may be charged in
    // parts.
    const QStringList amoxicillin{QStringLiteral("PH"), QStringLiteral("PH-AMOX500"), QStringLiteral("AMOXICILLIN")};
    const QStringList oxygen{QStringLiteral("OX"), QStringLiteral("OX-TANK"), QStringLiteral("OXYGEN TANK")};
    struct Case
    {
        const char *name;
        QStringList line;
        bool decimalsAllowed;
        const char *box;
    };
    const Case cases[] = {
        {"a medicine, charged whole", amoxicillin, false, "2"},
        {"oxygen, charged by its readings", oxygen, false, "2.5"},
        {"a medicine where the hospital allows decimals", amoxicillin, true, "2.5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setting(QStringLiteral("NurseAllowDecimalQty"), c.decimalsAllowed ? 1 : 0);
        // Read again before the form opens, so the box starts under the case's setting.
        modStart::Parameters().LoadParameters();
        frmCharge &form = openCharges();
        rowAtQuantity(form, 1, c.line);
        ASSERT_TRUE(form.txtEntry->isVisible());
        form.txtEntry->clear();
        // Typed key by key, because the point has to be refused as it is typed. On a whole line
        // the 5 after it is dropped too, so the box shows "2" and not "25".
        QTest::keyClicks(form.txtEntry, QStringLiteral("2.5"));
        EXPECT_EQ(form.txtEntry->text(), QLatin1String(c.box));
        const ui::NumberField *field = ui::numberFieldOf(*form.txtEntry);
        ASSERT_NE(field, nullptr);
        // Worked out from the expected text: a box that keeps only "2" has refused the point, so
        // it must be marked and must say why.
        const bool whole = QLatin1String(c.box) == QLatin1String("2");
        EXPECT_EQ(field->isMarked(), whole);
        if (whole) {
            EXPECT_TRUE(field->refusal().contains(QStringLiteral("whole number"))) << field->refusal().toStdString();
        }
        ui::Forms::unloadAll();
        script.clearShown();
    }
    // The parameters live in modStart, outside the form, so they would outlast this test. The
    // setting is put back and read again to keep decimals from being allowed in tests that run
    // later.
    setting(QStringLiteral("NurseAllowDecimalQty"), 0);
    modStart::Parameters().LoadParameters();
}

} // namespace
