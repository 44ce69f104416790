// Services, heart-station exams and doctors' fees typed into Post Charges:
// the rate letter and mark-ups that price them, the refusals in order, the
// mark-up dialog's answer, and the doctor's fee.

#include "ChargesFixture.h"

#include "charges/ChargeSaveChecks.h"
#include "charges/frmDoctorsFee.h"
#include "charges/frmMarkUp.h"
#include "platform/db/Connection.h"
#include "platform/ui/MsgBox.h"
#include "lookups/modStartPriceLookups.h"
#include "startup/modStartPatient.h"
#include "startup/modStartDialogs.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

class ServiceChargeTest : public ChargesTest
{
protected:
    ServiceChargeTest()
    {
        hospitalInfo(QStringLiteral("IsShowAmount"), 1);
        for (const char *department : {"HS", "MD"})
            db.insert(QStringLiteral("STATION..tbNurseChargingCodes"),
                      QVariantMap{{QStringLiteral("StationID"), QStringLiteral("4SW")},
                                  {QStringLiteral("RevenueID"), QString::fromLatin1(department)},
                                  {QStringLiteral("SortOrder"), 9}});
    }

    static void enter(frmCharge &form, const QString &text)
    {
        form.txtEntry->setText(text);
        QTest::keyClick(form.txtEntry, Qt::Key_Return);
    }
    /// The department, then the item picked from its list, the boxes of the
    /// item step answered by `answers`.
    void typeService(frmCharge &form, const QString &department, const QString &code, const QList<int> &answers = {},
                     const std::function<void()> &thenDialogs = {})
    {
        enter(form, department);
        choose(code);
        if (thenDialogs)
            thenDialogs();
        for (int button : answers)
            script.answer(button);
        enter(form, code);
    }
    void roomClass(const QString &letter)
    {
        db.exec(QStringLiteral("UPDATE BUILD_FILE..tbCoRoom SET RoomClassID = ? WHERE RoomID = '409'"), {letter});
    }
    void hmoPatient()
    {
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET AccountNum = 'C0001' WHERE IDNum = ?"), {kPatient});
    }
    static QStringList priced(const frmCharge &form, int row)
    {
        return {form.mshflexEntry->TextMatrix(row, 2), form.mshflexEntry->TextMatrix(row, 4),
                form.mshflexEntry->TextMatrix(row, 5), form.mshflexEntry->TextMatrix(row, 6),
                form.lines().line(row).listPrice, form.lines().line(row).fixedRate};
    }
};

TEST_F(ServiceChargeTest, AServiceIsPricedByTheRateLetterAndTheMarkUps)
{
    struct Case
    {
        const char *name;
        std::function<void()> arrange;
        QString code;
        int markUpRow; // -1: no dialog
        QStringList expected; // item, quantity, unit price, amount, list price, fixed rate
    };
    const QString dress = QStringLiteral("NS-DRESS");
    const auto rateRow = [this](const QString &roomClass, const QVariant &rate, const QVariant &hmoRate) {
        db.insert(QStringLiteral("BUILD_FILE..tbCoRateByClass"),
                  QVariantMap{{QStringLiteral("RevenueID"), QStringLiteral("NS")}, {QStringLiteral("ItemID"), QStringLiteral("NS-DRESS")},
                              {QStringLiteral("RoomClassID"), roomClass}, {QStringLiteral("Rate"), rate},
                              {QStringLiteral("HMORate"), hmoRate}});
    };
    const auto line = [&](const char *price, const char *amount, const char *list, const char *fixed = "Y") {
        return QStringList{dress, QStringLiteral("1"), QString::fromLatin1(price), QString::fromLatin1(amount),
                           QString::fromLatin1(list), QString::fromLatin1(fixed)};
    };
    const QList<Case> cases{
        {"the room's class B", {}, dress, -1, line("400", "400", "400")},
        {"class C", [this] { roomClass(QStringLiteral("C")); }, dress, -1, line("350", "350", "350")},
        {"class I", [this] { roomClass(QStringLiteral("I")); }, dress, -1, line("600", "600", "600")},
        {"a special patient is F",
         [this] { db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET IsSpecial = 1 WHERE IDNum = ?"), {kPatient}); },
         dress, -1, line("300", "300", "300")},
        {"a class outside A to I takes the table price",
         [&] { roomClass(QStringLiteral("S")); rateRow(QStringLiteral("S"), 410.0, 395.0); }, dress, -1,
         line("410", "410", "410")},
        {"a class outside A to I without a table price", [this] { roomClass(QStringLiteral("S")); }, dress, -1,
         line("0", "0", "0")},
        {"an HMO patient is H",
         [this] { hmoPatient(); setting(QStringLiteral("EnableNurseHMORate"), 1); }, dress, -1, line("420", "420", "420")},
        {"H by room class",
         [&] {
             hmoPatient();
             setting(QStringLiteral("EnableNurseHMORate"), 1);
             setting(QStringLiteral("NurseHMORateByRoomClass"), 1);
             rateRow(QStringLiteral("B"), 410.0, 390.0);
         },
         dress, -1, line("390", "390", "390")},
        {"H by room class without an HMO table price",
         [this] {
             hmoPatient();
             setting(QStringLiteral("EnableNurseHMORate"), 1);
             setting(QStringLiteral("NurseHMORateByRoomClass"), 1);
         },
         dress, -1, line("0", "0", "0")},
        {"HMO rates off: the room's class", [this] { hmoPatient(); }, dress, -1, line("400", "400", "400")},
        {"international",
         [this] {
             db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET Nationality = 'JAPANESE' WHERE HospNum = ?"), {kHospNum});
             setting(QStringLiteral("NurseAllowInternationalRate"), 1);
         },
         dress, -1, line("440", "440", "440")},
        {"international with the additional mark-up",
         [this] {
             db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET Nationality = 'JAPANESE' WHERE HospNum = ?"), {kHospNum});
             setting(QStringLiteral("NurseAllowInternationalRate"), 1);
             setting(QStringLiteral("NurseAutoAddAdditionalMarkUp"), 1);
             db.exec(QStringLiteral("UPDATE STATION..tbNurseMarkupSettings SET AddMarkUp = '1'"));
         },
         dress, -1, line("528", "528", "528")},
        {"the additional mark-up switched off in the database",
         [this] { setting(QStringLiteral("NurseAutoAddAdditionalMarkUp"), 1); }, dress, -1, line("400", "400", "400")},
        {"the code table's fixed-rate flag N opens the price",
         [this] { setting(QStringLiteral("NurseUseBFileFixRate"), 1); }, QStringLiteral("NS-SPEC"), -1,
         {QStringLiteral("NS-SPEC"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
          QStringLiteral("N")}},
        {"NS with a rate mark-up (*)", [this] { setting(QStringLiteral("UseNewNurseMarkUp"), 1); }, dress, 1,
         line("520", "520", "400")},
        {"NS with an amount mark-up (+)", [this] { setting(QStringLiteral("UseNewNurseMarkUp"), 1); }, dress, 3,
         line("450", "450", "400")},
        {"NS with the mark-up dialog cancelled", [this] { setting(QStringLiteral("UseNewNurseMarkUp"), 1); }, dress, 0,
         line("400", "400", "400")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case's rows and settings are undone with it.
        testsupport::UndoTransaction undo(db.connection());
        if (c.arrange)
            c.arrange();
        frmCharge &form = openCharges();
        typeService(form, QStringLiteral("NS"), c.code, {}, [&] {
            if (c.markUpRow >= 0)
                markUp(c.markUpRow);
        });
        EXPECT_EQ(script.messages(), QStringList{});
        EXPECT_EQ(priced(form, 1), c.expected);
        EXPECT_EQ(form.lines().line(1).arCode, modStart::GetARCode(QStringLiteral("NS"), QStringLiteral("4SW"), QStringLiteral("1")));
        EXPECT_EQ(form.mshflexEntry->Col(), 4);
        EXPECT_EQ(modStart::PatientClass, QStringLiteral("I"));
        testsupport::unloadBetweenCases<frmCharge>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        script.clearShown();
    }
}

TEST_F(ServiceChargeTest, ServicesAndHeartStationExamsAreRefusedInOrder)
{
    struct Case
    {
        const char *name;
        std::function<void()> arrange;
        QString department, code;
        QStringList messages;
        QString title;
        int answer;
        QString itemCell;
    };
    const auto secondRow = [](frmCharge &form, const QString &department, const QString &code) {
        form.mshflexEntry->setRows(3);
        fillRow(form, 1, {department, code, QStringLiteral("ON ROW ONE"), QStringLiteral("1"), QStringLiteral("10"),
                          QStringLiteral("10")});
        form.mshflexEntry->setRow(2);
    };
    const QList<Case> cases{
        {"cash basis at the restricting hospital",
         [this] {
             hospitalInfo(QStringLiteral("Clientname"), QStringLiteral("QEV"));
             db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET OkeyNS = 0 WHERE IDNum = ?"), {kPatient});
         },
         QStringLiteral("NS"), QStringLiteral("NS-NEB"),
         {QStringLiteral("This ITEM/SERVICE/EXAM is restricted for cash basis patients.")}, QStringLiteral("Notification"),
         ui::vbOK, {}},
        {"posted today, not repeated",
         [this] {
             db.insert(QStringLiteral("BILLING..tbBillDailyBill"),
                       QVariantMap{{QStringLiteral("RefNum"), QStringLiteral("C0000002N")}, {QStringLiteral("IDNum"), kPatient},
                                   {QStringLiteral("RevenueID"), QStringLiteral("NS")},
                                   {QStringLiteral("ItemID"), QStringLiteral("NS-NEB")}, {QStringLiteral("Amount"), 180.0},
                                   {QStringLiteral("TransDate"), QStringLiteral("2026-12-12 08:30:00")}});
         },
         QStringLiteral("NS"), QStringLiteral("NS-NEB"),
         {QStringLiteral("This Item has been POSTED TODAY AT 12/12/2026 8:30:00 AM. Do you wish to REPEAT it ?")},
         QStringLiteral("Message "), ui::vbNo, {}},
        {"the same service twice", {}, QStringLiteral("NS"), QStringLiteral("NS-NEB"),
         {QStringLiteral("Can't charge the same service.")}, QStringLiteral("Notification"), ui::vbOK, {}},
        {"an open oxygen tank",
         [this] {
             setting(QStringLiteral("NurseAllowOpenCloseTank"), 1);
             setting(QStringLiteral("NurseOXTankItemCode"), QStringLiteral("OX-TANK"));
             db.insert(QStringLiteral("STATION..tbOpenClosetank"),
                       QVariantMap{{QStringLiteral("IDNum"), kPatient}, {QStringLiteral("ItemID"), QStringLiteral("OX-TANK")},
                                   {QStringLiteral("Status"), 1}, {QStringLiteral("RefNum"), QStringLiteral("C0000009N")}});
         },
         QStringLiteral("OX"), QStringLiteral("OX-TANK"), {QStringLiteral("Sorry, patient still has an open oxygen tank.")},
         QStringLiteral("Warning"), ui::vbOK, QStringLiteral("OX-TANK")},
        {"the same heart-station exam twice",
         [this] { setting(QStringLiteral("NurseEnableHSPostCharge"), 1); }, QStringLiteral("HS"), QStringLiteral("H001"),
         {QStringLiteral("Can't charge the same Service.")}, QStringLiteral("Notification"), ui::vbOK, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case's rows and settings are undone with it.
        testsupport::UndoTransaction undo(db.connection());
        if (c.arrange)
            c.arrange();
        frmCharge &form = openCharges();
        const bool duplicate = QString::fromLatin1(c.name).contains(QStringLiteral("twice"));
        if (duplicate)
            secondRow(form, c.department, c.code);
        const int row = form.mshflexEntry->Row();
        script.clearShown();
        typeService(form, c.department, c.code, {c.answer});
        EXPECT_EQ(script.messages(), c.messages);
        ASSERT_FALSE(script.shown().isEmpty());
        EXPECT_EQ(script.shown().last().title, c.title);
        EXPECT_EQ(form.mshflexEntry->TextMatrix(row, 2), c.itemCell);
        EXPECT_TRUE(form.mshflexEntry->TextMatrix(row, 5).isEmpty());
        EXPECT_EQ(form.mshflexEntry->Col(), 2);
        testsupport::unloadBetweenCases<frmCharge>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ServiceChargeTest, AHeartStationExamIsPricedLikeAService)
{
    setting(QStringLiteral("NurseEnableHSPostCharge"), 1);
    setting(QStringLiteral("NurseUseBFileFixRate"), 1);
    frmCharge &form = openCharges();
    typeService(form, QStringLiteral("HS"), QStringLiteral("H002"));
    EXPECT_EQ(priced(form, 1), (QStringList{QStringLiteral("H002"), QStringLiteral("1"), QStringLiteral("3600"),
                                            QStringLiteral("3600"), QStringLiteral("3600"), QStringLiteral("N")}));
    EXPECT_EQ(form.mshflexEntry->TextMatrix(1, 3), QStringLiteral("2D ECHOCARDIOGRAPHY WITH DOPPLER"));
}

TEST_F(ServiceChargeTest, ADoctorsFeeComesFromTheClassRateOrTheFeeList)
{
    // A doctor without bill rates: the class rate of the room (B).
    frmCharge &form = openCharges();
    typeService(form, QStringLiteral("MD"), QStringLiteral("D0104"));
    EXPECT_EQ(priced(form, 1).mid(0, 5), (QStringList{QStringLiteral("D0104"), QStringLiteral("1"), QStringLiteral("1100"),
                                                      QStringLiteral("1100"), QStringLiteral("1100")}));
    EXPECT_TRUE(form.lines().line(1).arCode.isEmpty());

    // A doctor with bill rates picks from them; the same doctor twice is fine.
    form.mshflexEntry->setRow(2);
    form.mshflexEntry->setCol(1);
    typeService(form, QStringLiteral("MD"), QStringLiteral("D0101"), {}, [this] {
        script.onModal(QStringLiteral("frmDoctorsFee"), [](QDialog &dialog) {
            auto &fees = static_cast<frmDoctorsFee &>(dialog);
            EXPECT_EQ(fees.mshFlexDoctorsFee->Rows(), 3);
            fees.mshFlexDoctorsFee->setRow(2);
            fees.mshFlexDoctorsFee_DblClick();
        });
    });
    EXPECT_EQ(priced(form, 2).mid(0, 5), (QStringList{QStringLiteral("D0101"), QStringLiteral("1"), QStringLiteral("2500"),
                                                      QStringLiteral("2500"), QStringLiteral("2500")}));
    EXPECT_EQ(script.messages(), QStringList{});

    // The picker closed without a pick: no fee was chosen, the line is dropped.
    form.mshflexEntry->setRow(3);
    form.mshflexEntry->setCol(1);
    typeService(form, QStringLiteral("MD"), QStringLiteral("D0101"), {},
                [this] { script.onModal(QStringLiteral("frmDoctorsFee"), [](QDialog &dialog) { dialog.close(); }); });
    for (int col = 1; col < form.mshflexEntry->Cols(); ++col)
        EXPECT_TRUE(form.mshflexEntry->TextMatrix(3, col).isEmpty()) << col;
    EXPECT_FALSE(charges::hasData(form.lines().line(3)));
    EXPECT_EQ(form.mshflexEntry->Col(), 1);
    EXPECT_EQ(script.messages(), QStringList{});
}

TEST_F(ServiceChargeTest, ADoctorWithoutFeesIsRefusedWherePricesAreHidden)
{
    hospitalInfo(QStringLiteral("IsShowAmount"), 0);
    frmCharge &form = openCharges();
    typeService(form, QStringLiteral("MD"), QStringLiteral("D0104"), {ui::vbOK});
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("No record(s) found in the Doctor's Fee table. \r\n"
                                                            "Please contact your IT department for further assistance.")});
    EXPECT_EQ(script.shown().last().icon, ui::vbCritical);
    for (int col = 0; col < form.mshflexEntry->Cols(); ++col)
        EXPECT_TRUE(form.mshflexEntry->TextMatrix(1, col).isEmpty()) << col;
    EXPECT_FALSE(charges::hasData(form.lines().line(1)));
    EXPECT_EQ(form.mshflexEntry->Col(), 1);
}

TEST_F(ServiceChargeTest, AFailingLookupIsReportedAndKeepsTheRows)
{
    frmCharge &form = openCharges();
    typeService(form, QStringLiteral("NS"), QStringLiteral("NS-NEB"));
    enter(form, QStringLiteral("2"));
    ASSERT_EQ(form.mshflexEntry->Row(), 2);
    form.mshflexEntry->setCol(1);
    db.exec(QStringLiteral("DROP TABLE \"BUILD_FILE.tbCoARCode\""));
    typeService(form, QStringLiteral("NS"), QStringLiteral("NS-DRESS"), {ui::vbOK});
    ASSERT_EQ(script.messages().size(), 1);
    EXPECT_TRUE(script.messages()[0].endsWith(QStringLiteral("Please notify your IT department.")))
        << script.messages()[0].toStdString();
    EXPECT_EQ(priced(form, 1).mid(0, 4), (QStringList{QStringLiteral("NS-NEB"), QStringLiteral("2"), QStringLiteral("160"),
                                                      QStringLiteral("320")}));
    EXPECT_TRUE(form.mshflexEntry->TextMatrix(2, 2).isEmpty());
}

class MarkUpDialogTest : public ChargesTest
{
protected:
    /// Asks the dialog on `day`, lets `inDialog` work in it and gives its
    /// answer.
    std::optional<frmMarkUp::MarkUp> open(const QDate &day, const std::function<void(frmMarkUp &)> &inDialog)
    {
        clock.set(QDateTime(day, QTime(9, 0)));
        script.onModal(QStringLiteral("frmMarkUp"), [inDialog](QDialog &dialog) { inDialog(static_cast<frmMarkUp &>(dialog)); });
        return frmMarkUp::ask();
    }
};

TEST_F(MarkUpDialogTest, SundayIsAHolidayAndAWeekdayAsksForOne)
{
    const QDate sunday(2026, 12, 13), tuesday(2026, 12, 15);
    struct State { bool holidayEnabled, statEnabled, scheduledEnabled, okEnabled; };
    const auto state = [](const frmMarkUp &form) {
        return QList<bool>{form.chkHoliday->isEnabled(), form.opt30[1]->isEnabled(), form.opt30[0]->isEnabled(),
                           form.cmdOption->isEnabled()};
    };
    open(sunday, [&](frmMarkUp &form) {
        EXPECT_EQ(state(form), (QList<bool>{false, true, true, false}));
        EXPECT_FALSE(form.opt30[0]->isChecked() || form.opt30[1]->isChecked());
        EXPECT_EQ(form.mshFlexMarkUp->Rows(), 4); // the three active types
        form.cmdCancel->click();
    });
    open(tuesday, [&](frmMarkUp &form) {
        EXPECT_EQ(state(form), (QList<bool>{true, false, false, false}));
        form.chkHoliday->click();
        EXPECT_EQ(state(form), (QList<bool>{true, true, true, false}));
        form.opt30[1]->click();
        form.chkHoliday->click();
        EXPECT_EQ(state(form), (QList<bool>{true, false, false, false}));
        EXPECT_FALSE(form.opt30[1]->isChecked());
        form.chkMarkup->click();
        EXPECT_TRUE(form.cmdOption->isEnabled());
        form.cmdCancel->click();
    });
}

TEST_F(MarkUpDialogTest, TheAnswerIsTheChosenTypeOrNone)
{
    db.exec(QStringLiteral("INSERT INTO STATION..tbNurseMarkUp (MarkupID, MarkUp, Description, Status, Operation) "
                           "VALUES ('009', 0.5, 'ODD OPERATION', 'A', '/')"));
    struct Case
    {
        const char *name;
        int row; // 0: cancelled after choosing the first type
        double rate;
        int mode;
    };
    const QList<Case> cases{{"the first type without touching the list", -1, 0.3, 1},
                            {"an amount", 3, 50, 2},
                            {"an operation neither * nor +", 4, 0, 0},
                            {"cancelled after choosing", 0, 0, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<frmMarkUp::MarkUp> markUp = open(QDate(2026, 12, 15), [&](frmMarkUp &form) {
            form.chkMarkup->click();
            if (c.row > 0)
                form.mshFlexMarkUp->setRow(c.row);
            (c.row == 0 ? form.cmdCancel : form.cmdOption)->click();
        });
        EXPECT_EQ(markUp.has_value(), c.mode != 0);
        EXPECT_DOUBLE_EQ(markUp ? markUp->rate : 0, c.rate);
        EXPECT_EQ(markUp ? markUp->mode : 0, c.mode);
    }
}

} // namespace
