// What must be settled before the discharge order goes to billing: the
// final order already sent, the editing time of the case-rate order,
// remote-control charges, pending results and pending returns.

#include "LookupsFixture.h"

#include "lookups/modStartDischargeChecks.h"
#include "platform/db/DbError.h"
#include "platform/ui/MsgBox.h"

#include <QLineEdit>

using namespace modStart;

namespace {

class DischargeChecksTest : public LookupsTest
{
protected:
    void notice(const QString &idNum, const QVariant &status, const QString &sent = QStringLiteral("2026-12-11 09:00:00"))
    {
        db.insert(QStringLiteral("STATION..tbNurseDischargeNotice"),
                  QVariantMap{{QStringLiteral("IDNum"), idNum}, {QStringLiteral("RecordStatus"), status},
                              {QStringLiteral("NoticeDate"), sent}});
    }

    /// The workspace holds the patient being discharged.
    void openPatient(const QString &idNum) { openIdNum = idNum; }
    /// The admission of the patient being discharged.
    QString openIdNum;

    void expectNotification(const QString &text)
    {
        ASSERT_EQ(script.shown().size(), 1);
        const ui::ShownDialog &box = script.shown()[0];
        EXPECT_EQ(box.text, text);
        EXPECT_EQ(box.icon, ui::vbInformation);
        EXPECT_EQ(box.buttons, ui::vbOKOnly);
        EXPECT_EQ(box.title, QStringLiteral("Notification"));
    }
};

TEST_F(DischargeChecksTest, OnlyAFinalOrPrintedNoticeCountsAsSent)
{
    notice(QStringLiteral("1001"), QStringLiteral("F"));
    notice(QStringLiteral("1002"), QStringLiteral("P"));
    notice(QStringLiteral("1003"), QStringLiteral("S"));
    notice(QStringLiteral("1004"), QVariant());

    struct Case
    {
        const char *idNum;
        bool sent;
    };
    for (const Case &c : {Case{" 1001 ", true}, Case{"1002", true}, Case{"1003", false}, Case{"1004", false},
                          Case{"1005", false}}) {
        SCOPED_TRACE(c.idNum);
        EXPECT_EQ(HasDischargeNotice(QString::fromLatin1(c.idNum)), c.sent);
    }
    EXPECT_TRUE(script.shown().isEmpty());

    breakTable(QStringLiteral("STATION.tbNurseDischargeNotice"));
    EXPECT_THROW(HasDischargeNotice(QStringLiteral("1001")), db::DbError);
}

TEST_F(DischargeChecksTest, CaseRateOrderMayBeEditedUntilItsTimeLimit)
{
    // The server's clock stands at 12/12/2026 10:00.
    notice(QStringLiteral("1001"), QStringLiteral("F"), QStringLiteral("2026-12-11 09:00:00"));
    notice(QStringLiteral("1002"), QStringLiteral("F"), QStringLiteral("2026-12-11 11:00:00"));

    EXPECT_TRUE(IsHBPSTimeLimitPassed(QStringLiteral("1001")));
    EXPECT_FALSE(IsHBPSTimeLimitPassed(QStringLiteral("1002")));
    EXPECT_FALSE(IsHBPSTimeLimitPassed(QStringLiteral("1003")));
    EXPECT_TRUE(script.shown().isEmpty());

    breakTable(QStringLiteral("STATION.tbNurseDischargeNotice"));
    // A limit that could not be read is no limit "not passed": it raises,
    // telling nothing itself.
    EXPECT_THROW(IsHBPSTimeLimitPassed(QStringLiteral("1001")), db::DbError);
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_F(DischargeChecksTest, RemoteControlChargesToCreditRefuseTheOrder)
{
    const auto charge = [&](const QString &idNum, const QVariant &amount, const QVariant &credit = QVariant()) {
        db.insert(QStringLiteral("STATION..tbNurseRemoteControlCharges"),
                  QVariantMap{{QStringLiteral("RefNum"), QStringLiteral("RC%1").arg(db.count(QStringLiteral("STATION..tbNurseRemoteControlCharges")))},
                              {QStringLiteral("IDNum"), idNum}, {QStringLiteral("Amount"), amount},
                              {QStringLiteral("CreditRefNum"), credit}});
    };
    charge(QStringLiteral("1001"), 1250.0);
    charge(QStringLiteral("1002"), 0.0);
    charge(QStringLiteral("1003"), -300.0);
    charge(QStringLiteral("1004"), QVariant()); // a row with no amount
    charge(QStringLiteral("1005"), 800.0, QStringLiteral("CM1")); // credited

    struct Case
    {
        const char *idNum;
        bool refused;
    };
    for (const Case &c : {Case{" 1001 ", true}, Case{"1002", false}, Case{"1003", false}, Case{"1004", false},
                          Case{"1005", false}, Case{"1006", false}}) {
        SCOPED_TRACE(c.idNum);
        script.clearShown();
        openPatient(QString::fromLatin1(c.idNum));
        if (c.refused)
            script.answer(ui::vbOK);
        EXPECT_EQ(HasRemoteControlCharges(openIdNum), c.refused);
        if (c.refused)
            expectNotification(QStringLiteral("Records indicate that the patient has Remote Control charges. \r\n"
                                              "Please credit first the Remote Control charges before sending Discharge Order."));
        else
            EXPECT_TRUE(script.shown().isEmpty());
    }

    script.clearShown();
    breakTable(QStringLiteral("STATION.tbNurseRemoteControlCharges"));
    openPatient(QStringLiteral("1001"));
    EXPECT_THROW(HasRemoteControlCharges(openIdNum), db::DbError);
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_F(DischargeChecksTest, PendingResultsNameEveryDepartmentOnItsOwnLine)
{
    for (const auto &[code, name] : {std::pair{"LB", "Laboratory"}, std::pair{"XR", "x-ray"}, std::pair{"HS", "Heart Station"},
                                     std::pair{"PH", "Pharmacy"}}) {
        db.insert(QStringLiteral("BUILD_FILE..tbCoRevenueCode"),
                  QVariantMap{{QStringLiteral("RevenueID"), QString::fromLatin1(code)},
                              {QStringLiteral("ItemName"), QString::fromLatin1(name)}});
    }
    const auto request = [&](const QString &idNum, const QString &dept, const QString &status) {
        db.insert(QStringLiteral("STATION..tbNurseLogBook"),
                  QVariantMap{{QStringLiteral("RequestNum"), QStringLiteral("R%1").arg(db.count(QStringLiteral("STATION..tbNurseLogBook")))},
                              {QStringLiteral("IDNum"), idNum}, {QStringLiteral("RevenueID"), dept},
                              {QStringLiteral("RecordStatus"), status}});
    };
    request(QStringLiteral("1001"), QStringLiteral("LB"), QString());
    request(QStringLiteral("1001"), QStringLiteral("LB"), QString());
    request(QStringLiteral("1001"), QStringLiteral("XR"), QString());
    request(QStringLiteral("1001"), QStringLiteral("HS"), QString());
    request(QStringLiteral("1001"), QStringLiteral("PH"), QString()); // no result to wait for
    request(QStringLiteral("1002"), QStringLiteral("LB"), QStringLiteral("X"));
    request(QStringLiteral("1002"), QStringLiteral("XR"), QStringLiteral("R"));

    openPatient(QStringLiteral(" 1001"));
    script.answer(ui::vbOK);
    EXPECT_TRUE(HasPendingResults(openIdNum));
    expectNotification(QStringLiteral("You can't send discharge order at this time. There are still pending results.\r\n\r\n"
                                      "Please notify the following departments: \r\n\r\nHEART STATION\r\nLABORATORY\r\nX-RAY"));

    script.clearShown();
    openPatient(QStringLiteral("1002"));
    EXPECT_FALSE(HasPendingResults(openIdNum));
    EXPECT_TRUE(script.shown().isEmpty());

    breakTable(QStringLiteral("STATION.tbNurseLogBook"));
    EXPECT_THROW(HasPendingResults(openIdNum), db::DbError);
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_F(DischargeChecksTest, ReturnsThePharmacyHasNotActedOnRefuseTheOrder)
{
    const auto returned = [&](const QString &idNum, const QVariant &status) {
        db.insert(QStringLiteral("INVENTORY..tbPharmaCommunication"),
                  QVariantMap{{QStringLiteral("RequestNum"), QStringLiteral("RT") + idNum}, {QStringLiteral("IDNum"), idNum},
                              {QStringLiteral("RecordStatus"), status}});
    };
    returned(QStringLiteral("1001"), QVariant());
    returned(QStringLiteral("1002"), QStringLiteral(""));
    returned(QStringLiteral("1003"), QStringLiteral("X"));

    struct Case
    {
        const char *idNum;
        bool refused;
    };
    for (const Case &c : {Case{"1001 ", true}, Case{"1002", true}, Case{"1003", false}, Case{"1004", false}}) {
        SCOPED_TRACE(c.idNum);
        script.clearShown();
        openPatient(QString::fromLatin1(c.idNum));
        if (c.refused)
            script.answer(ui::vbOK);
        EXPECT_EQ(HasPendingReturns(openIdNum), c.refused);
        if (c.refused)
            expectNotification(QStringLiteral("You can't send discharge order at this time. "
                                              "There are still pending requests for returned items."));
        else
            EXPECT_TRUE(script.shown().isEmpty());
    }

    script.clearShown();
    breakTable(QStringLiteral("INVENTORY.tbPharmaCommunication"));
    openPatient(QStringLiteral("1001"));
    EXPECT_THROW(HasPendingReturns(openIdNum), db::DbError);
    EXPECT_TRUE(script.shown().isEmpty());
}

} // namespace
