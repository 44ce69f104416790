// Setting a station's next charge-slip number: the number stored is the
// first one no posted slip carries, on the counter the settings choose.
#include "ChargesFixture.h"

#include "charges/frmChargeSlipVerification.h"
#include "components/clscurrentuser.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/NumberField.h"
#include "startup/clsParameters.h"
#include "startup/modStartSettings.h"
#include "support/CutText.h"
#include "support/NumberEntry.h"
#include "support/SaveFaults.h"

#include <QLabel>
#include <QTest>

#include <algorithm>

namespace {

class ChargeSlipCounterTest : public ChargesTest
{
protected:
    ChargeSlipCounterTest()
    {
        modStart::StationName = QStringLiteral("SURGICAL WARD");
        user.adoptConnection(db.connection());
        user.PasswordDeptCode = QStringLiteral("16");
        loginAs(QStringLiteral("10457"), QStringLiteral("735140"));
    }
    ~ChargeSlipCounterTest() override { modStart::CurrentUser = nullptr; }

    void loginAs(const QString &code, const QString &accessCode)
    {
        EXPECT_TRUE(user.login(code, accessCode));
        modStart::CurrentUser = &user;
    }
    void sharedCounter(bool on)
    {
        setting(QStringLiteral("NurseUsetbNurseChargeSlip"), on ? QStringLiteral("1") : QStringLiteral("0"));
        modStart::Parameters().LoadParameters();
    }
    /// A slip already posted under `refNum`.
    void posted(const QString &refNum)
    {
        db.insert(QStringLiteral("BILLING..tbBillDailyBill"), QVariantMap{{QStringLiteral("RefNum"), refNum},
                                                                         {QStringLiteral("IDNum"), kPatient},
                                                                         {QStringLiteral("Amount"), 100}});
    }
    QVariant value(const QString &sql, const QVariantList &values = {})
    {
        const db::Recordset rows = db.connection().query(sql, values);
        return rows.eof() ? QVariant() : rows.field(0);
    }
    QVariant terminal(const QString &station)
    {
        return value(QStringLiteral("SELECT ChargeSlip FROM STATION..tbNurseChargeSlipTerminal WHERE StationID = ?"),
                     {station});
    }
    QVariant hospitalWide() { return value(QStringLiteral("SELECT ChargeSlip FROM STATION..tbNurseChargeSlip")); }

    /// The dialog opened directly and made the active window.
    frmChargeSlipVerification &open()
    {
        frmChargeSlipVerification &dialog = ui::form<frmChargeSlipVerification>();
        dialog.show();
        ui::activateForm(&dialog);
        QCoreApplication::processEvents();
        return dialog;
    }
    QStringList messages() const { return script.messages(); }

    clscurrentuser user;
};

TEST_F(ChargeSlipCounterTest, TheDialogShowsTheStationsNextNumber)
{
    frmChargeSlipVerification &dialog = open();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Charge Slip Sequence Number"));
    EXPECT_EQ(dialog.txtChargeSlip->text(), QStringLiteral("410001"));
    EXPECT_EQ(dialog.lblStation[0]->text(), QStringLiteral("4SW"));
    EXPECT_EQ(dialog.lblStation[1]->text(), QStringLiteral("SURGICAL WARD"));
    // Only a user of every station may pick another.
    EXPECT_FALSE(dialog.imgSearch->isEnabled());
    ui::unload<frmChargeSlipVerification>();

    sharedCounter(true);
    EXPECT_EQ(open().txtChargeSlip->text(), QStringLiteral("50001"));
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_F(ChargeSlipCounterTest, SaveStoresTheFirstFreeNumber)
{
    struct Case
    {
        const char *name;
        bool shared;
        const char *typed;
        QStringList used;
        bool dropRow;
        const char *message;
        QVariant terminal;
        QVariant hospitalWide;
        const char *box;
        bool refused = false;
    };
    const char *slipAs = "Please enter the Charge Slip # as a number of at most 8 digits, not 0.";
    const QString available = QStringLiteral("Available Charge Slip Number : ");
    const Case cases[] = {
        {"free", false, " 1500 ", {}, false, "Available Charge Slip Number : 1500", 1500, 50001, "1500"},
        {"used run", false, "1500", {QStringLiteral("C1500N"), QStringLiteral("C1501N")}, false,
         "Available Charge Slip Number : 1502", 1502, 50001, "1502"},
        {"missing row", false, "1500", {QStringLiteral("C1500N")}, true,
         "No chargeslip sequence number set for Station 4SW.", {}, 50001, "1500"},
        {"shared counter", true, "1500", {QStringLiteral("C1500N")}, false, "Available Charge Slip Number : 1501",
         410001, 1501, "1501"},
        // A box that holds no slip number (set by code) stores nothing: the
        // number reported is the number stored.
        {"empty box", false, "", {}, false, slipAs, 410001, 50001, "", true},
        {"a fraction", false, "1/2", {}, false, slipAs, 410001, 50001, "1/2", true},
        {"a word", false, "SLIP", {}, false, slipAs, 410001, 50001, "SLIP", true},
        {"0", false, "0", {}, false, slipAs, 410001, 50001, "0", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("DELETE FROM BILLING..tbBillDailyBill WHERE RefNum LIKE 'C15%N'"));
        db.exec(QStringLiteral("UPDATE STATION..tbNurseChargeSlip SET ChargeSlip = 50001"));
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseChargeSlipTerminal WHERE StationID = '4SW'"));
        if (!c.dropRow)
            db.exec(QStringLiteral("INSERT INTO STATION..tbNurseChargeSlipTerminal (StationID, ChargeSlip) "
                                   "VALUES ('4SW', 410001)"));
        for (const QString &refNum : c.used)
            posted(refNum);
        sharedCounter(c.shared);
        frmChargeSlipVerification &dialog = open();
        dialog.txtChargeSlip->setText(QString::fromLatin1(c.typed));
        script.clearShown();
        script.answer(ui::vbOK);
        dialog.lblExit[1]->click();
        EXPECT_EQ(messages(), QStringList{QString::fromLatin1(c.message)});
        ASSERT_EQ(script.shown().size(), 1);
        EXPECT_EQ(script.shown()[0].title, QStringLiteral("Notification"));
        EXPECT_EQ(terminal(QStringLiteral("4SW")), c.terminal);
        EXPECT_EQ(hospitalWide(), c.hospitalWide);
        EXPECT_EQ(dialog.txtChargeSlip->text(), QString::fromLatin1(c.box));
        // Save closes the dialog once the number is stored, not before.
        EXPECT_EQ(ui::isLoaded<frmChargeSlipVerification>(), c.dropRow || c.refused);
        ui::unload<frmChargeSlipVerification>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The other stations' counters never moved.
    EXPECT_EQ(terminal(QStringLiteral("3MW")), 310001);
}

TEST_F(ChargeSlipCounterTest, AControlKeyStoresTheNumberAndARefusedKeyStoresNothing)
{
    posted(QStringLiteral("C410001N"));
    frmChargeSlipVerification &dialog = open();
    dialog.txtChargeSlip->clear();
    QTest::keyClicks(dialog.txtChargeSlip, QStringLiteral("4100'01"));
    EXPECT_EQ(dialog.txtChargeSlip->text(), QStringLiteral("410001"));
    EXPECT_TRUE(script.shown().isEmpty());
    script.answer(ui::vbOK);
    QTest::keyClick(dialog.txtChargeSlip, Qt::Key_Return);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Available Charge Slip Number : 410002")});
    EXPECT_EQ(terminal(QStringLiteral("4SW")), 410002);
    EXPECT_TRUE(ui::isLoaded<frmChargeSlipVerification>());

    // A letter, a point or a sign is refused where it stands and stores
    // nothing: the box is marked, and Enter takes no half-typed number
    // ("1e5" leaves the counter where it was) until the nurse mends it.
    const std::pair<const char *, const char *> refused[] = {{"1e5", "1"}, {"1.5", "1"}, {"1/2", "1"}, {"-1", ""}};
    for (const auto &[typed, held] : refused) {
        SCOPED_TRACE(typed);
        script.clearShown();
        testsupport::enterNumber(dialog.txtChargeSlip, QLatin1String(typed), false);
        EXPECT_EQ(dialog.txtChargeSlip->text(), QLatin1String(held));
        EXPECT_TRUE(ui::numberFieldOf(*dialog.txtChargeSlip)->isMarked());
        QTest::keyClick(dialog.txtChargeSlip, Qt::Key_Return);
        EXPECT_TRUE(script.shown().isEmpty());
        EXPECT_EQ(terminal(QStringLiteral("4SW")), 410002);
    }
    // Mended, Enter stores it.
    QTest::keyClick(dialog.txtChargeSlip, Qt::Key_Backspace);
    QTest::keyClicks(dialog.txtChargeSlip, QStringLiteral("42"));
    script.answer(ui::vbOK);
    QTest::keyClick(dialog.txtChargeSlip, Qt::Key_Return);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Available Charge Slip Number : 42")});
    EXPECT_EQ(terminal(QStringLiteral("4SW")), 42);

    // Escape is no part of a number either: it stores, and the dialog stays.
    script.clearShown();
    dialog.txtChargeSlip->setText(QStringLiteral("43"));
    script.answer(ui::vbOK);
    QTest::keyClick(dialog.txtChargeSlip, Qt::Key_Escape);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Available Charge Slip Number : 43")});
    EXPECT_EQ(terminal(QStringLiteral("4SW")), 43);
    EXPECT_TRUE(ui::isLoaded<frmChargeSlipVerification>());
    EXPECT_TRUE(dialog.isVisible());

    // Close leaves without storing.
    script.clearShown();
    dialog.txtChargeSlip->setText(QStringLiteral("77"));
    dialog.lblExit[0]->click();
    EXPECT_FALSE(ui::isLoaded<frmChargeSlipVerification>());
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_EQ(terminal(QStringLiteral("4SW")), 43);
}

// The number is typed, or pasted, as digits only: a point, a slash or a
// word typed is refused where it stands and nothing after it joins; a paste
// that is no slip number is refused whole, never cut.
TEST_F(ChargeSlipCounterTest, TheNumberTakesOnlyDigitsTypedOrPasted)
{
    frmChargeSlipVerification &dialog = open();
    struct Case
    {
        bool pasted;
        const char *input, *box;
    };
    const Case cases[] = {{false, "12.5", "12"},          {false, "1/2", "1"},        {true, "1/2", ""},
                          {true, "SLIP 7", ""},           {true, "410005", "410005"}, {true, "1234567890", ""},
                          {false, "1234567890", "12345678"}, {true, "1e5", ""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.input) + (c.pasted ? " pasted" : " typed"));
        EXPECT_EQ(testsupport::enterNumber(dialog.txtChargeSlip, QLatin1String(c.input), c.pasted), QLatin1String(c.box));
    }
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_EQ(terminal(QStringLiteral("4SW")), 410001);
}

// The dialog is small: the words of a refused key read whole inside it.
TEST_F(ChargeSlipCounterTest, TheWordsOfARefusedKeyReadWholeInsideTheDialog)
{
    frmChargeSlipVerification &dialog = open();
    dialog.txtChargeSlip->setFocus();
    EXPECT_EQ(testsupport::enterNumber(dialog.txtChargeSlip, QStringLiteral("1e5"), false), QStringLiteral("1"));
    EXPECT_TRUE(std::ranges::any_of(dialog.findChildren<QLabel *>(QStringLiteral("numberWords")),
                                    [](const QLabel *words) { return words->isVisible(); }));
    EXPECT_EQ(testsupport::cutTextsOnALaptop(dialog), QStringList{});
    EXPECT_EQ(terminal(QStringLiteral("4SW")), 410001);
}

TEST_F(ChargeSlipCounterTest, AUserOfEveryStationPicksAnotherAndItsNumberIsStored)
{
    loginAs(QStringLiteral("10019"), QStringLiteral("260418"));
    posted(QStringLiteral("C310001N"));
    frmChargeSlipVerification &dialog = open();
    ASSERT_TRUE(dialog.imgSearch->isEnabled());
    choose(QStringLiteral("3MW"));
    script.answer(ui::vbOK);
    dialog.imgSearch->click();
    EXPECT_EQ(dialog.lblStation[0]->text(), QStringLiteral("3MW"));
    EXPECT_FALSE(dialog.lblStation[1]->text().isEmpty());
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Available Charge Slip Number : 310002")});
    EXPECT_EQ(terminal(QStringLiteral("3MW")), 310002);
    EXPECT_EQ(terminal(QStringLiteral("4SW")), 410001);

    // Coming back to the dialog shows the user's own station again.
    dialog.Form_Activate();
    EXPECT_EQ(dialog.lblStation[0]->text(), QStringLiteral("4SW"));
    EXPECT_EQ(dialog.txtChargeSlip->text(), QStringLiteral("410001"));
}

// A station's next number stored while the database fails under the save:
// told as it ended, the counter set once to the number typed (the next
// after the one stored before), the number kept in the box whenever it was
// not stored.
TEST_F(ChargeSlipCounterTest, EachFaultAtEachStatementIsToldAsItEndedAndStoredOnce)
{
    frmChargeSlipVerification *dialog = nullptr;
    QString typed;
    testsupport::SaveSweepKind kind;
    kind.name = QStringLiteral("Charge slip number");
    // Save closes the dialog once the number is stored: each step opens it.
    kind.inWindow = [&](const std::function<void()> &step) {
        // Opened afresh, the box shows the number stored: nothing typed yet.
        dialog = &open();
        typed.clear();
        step();
        ui::unload<frmChargeSlipVerification>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        dialog = nullptr;
    };
    kind.fill = [&] {
        typed = QString::number(terminal(QStringLiteral("4SW")).toLongLong() + 1);
        dialog->txtChargeSlip->setText(typed);
    };
    kind.clickSave = [&] {
        if (ui::isLoaded<frmChargeSlipVerification>())
            dialog->lblExit[1]->click();
    };
    // Each number stored is one past the one before.
    kind.written = [&] { return terminal(QStringLiteral("4SW")).toInt() - 410001; };
    kind.typingKept = [&] {
        return !typed.isEmpty() && ui::isLoaded<frmChargeSlipVerification>() && dialog->txtChargeSlip->text() == typed;
    };
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
}

} // namespace
