// What a save of a charge or a request relies on, asked again inside it: the
// final discharge order, the room, a pending request of the same item and
// the credit line, each as another computer may have left it since her
// checks, stored values compared as the server compares them.

#include "LookupsFixture.h"

#include "lookups/SaveRelies.h"
#include "platform/db/Connection.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/WindowWork.h"
#include "platform/ui/MsgBox.h"

#include <QWidget>

#include <functional>

namespace {

const QString kAdmission = QStringLiteral("2610481");

class SaveReliesTest : public LookupsTest
{
protected:
    /// Runs a save that relies on `relied`, as a window declares it: the
    /// words the nurse is told once it is over, or empty when every
    /// condition is met and the save went through.
    QString refusalOf(const QList<db::Relied> &relied, bool refused)
    {
        QWidget window;
        ui::WindowWork work(&window);
        const ui::WindowWork::Save save = work.declareSave(QStringLiteral("SaveReliesTest.save"));
        work.relyOn(save, [relied] { return relied; });
        script.clearShown();
        if (refused)
            script.answer(ui::vbOK);
        try {
            save.run(db::shared(), [] {});
        } catch (const ui::ClickDeclined &) {
            EXPECT_FALSE(db::shared().inTransaction());
            return script.messages().value(0);
        }
        return {};
    }

    static PatientInWork patient()
    {
        PatientInWork value;
        value.IdNum = kAdmission;
        value.LastName = QStringLiteral("SANTOS");
        value.FirstName = QStringLiteral("JUAN");
        return value;
    }

    void notice(const QVariant &status)
    {
        db.insert(QStringLiteral("STATION..tbNurseDischargeNotice"),
                  QVariantMap{{QStringLiteral("IDNum"), kAdmission}, {QStringLiteral("RecordStatus"), status}});
    }

    void room(const QString &roomId)
    {
        db.exec(QStringLiteral("DELETE FROM PATIENT_DATA..tbPatient WHERE IDNum = ?"), {kAdmission});
        db.insert(QStringLiteral("PATIENT_DATA..tbPatient"),
                  QVariantMap{{QStringLiteral("IDNum"), kAdmission}, {QStringLiteral("HospNum"), QStringLiteral("700101")},
                              {QStringLiteral("RoomID"), roomId}});
    }

    void requested(const QString &item, const QString &department, const QVariant &status, const QString &when,
                   double amount = 0)
    {
        db.insert(QStringLiteral("STATION..tbNurseLogBook"),
                  QVariantMap{{QStringLiteral("IDNum"), kAdmission},
                              {QStringLiteral("ItemID"), item},
                              {QStringLiteral("RevenueID"), department},
                              {QStringLiteral("RecordStatus"), status},
                              {QStringLiteral("RequestDate"), when},
                              {QStringLiteral("Amount"), amount},
                              {QStringLiteral("RequestNum"), item + when.right(2)}});
    }

    void creditLine(double line)
    {
        db.insert(QStringLiteral("PATIENT_DATA..tbPatient2"),
                  QVariantMap{{QStringLiteral("IDNum"), kAdmission}, {QStringLiteral("CreditLine"), line}});
    }
};

const QString kFinalSent = QStringLiteral("Final discharge order was already sent for SANTOS, JUAN.");
const QString kNothingSaved = QStringLiteral(" Nothing was saved; your entries are still on the screen.");

TEST_F(SaveReliesTest, EachConditionIsJudgedAsTheRowsStandNow)
{
    const auto finalOrder = [] { return lookups::finalOrderNotSent(patient(), kFinalSent); };
    const auto roomStill = [] {
        return lookups::roomStill(kAdmission, QStringLiteral("302"),
                                  [](const QString &onFile) { return QStringLiteral("moved to ") + onFile; });
    };
    const auto notPending = [] { return lookups::notPending(kAdmission, QStringLiteral("CBC"), QStringLiteral("LB")); };
    const auto credit = [](const QString &amount) { return lookups::creditLineHolds(kAdmission, {amount}); };
    const QString pending = QStringLiteral("The same exam had been requested at 12/10/2026 8:15:00 AM and it is pending.");
    struct Case
    {
        const char *name;
        std::function<void()> plant;
        std::function<db::Relied()> condition;
        QString refusal;
    };
    const QList<Case> cases{
        {"no discharge order", [] {}, finalOrder, {}},
        {"the final order sent", [this] { notice(QStringLiteral("F")); }, finalOrder, kFinalSent},
        {"printed by billing, stored in small letters", [this] { notice(QStringLiteral("p")); }, finalOrder, kFinalSent},
        {"a revoked order", [this] { notice(QStringLiteral("R")); }, finalOrder, {}},
        {"the room priced", [this] { room(QStringLiteral("302")); }, roomStill, {}},
        {"the room priced, stored with blanks after it", [this] { room(QStringLiteral("302   ")); }, roomStill, {}},
        {"another room", [this] { room(QStringLiteral("412")); }, roomStill, QStringLiteral("moved to 412")},
        {"nothing pending", [] {}, notPending, {}},
        {"the same exam pending twice: the earliest is named",
         [this] {
             requested(QStringLiteral("CBC"), QStringLiteral("LB"), QString(), QStringLiteral("2026-12-11 09:00:00"));
             requested(QStringLiteral("CBC"), QStringLiteral("LB"), QVariant(), QStringLiteral("2026-12-10 08:15:00"));
         },
         notPending, pending},
        {"the same exam stored in small letters with blanks",
         [this] { requested(QStringLiteral("cbc  "), QStringLiteral("lb"), QString(), QStringLiteral("2026-12-10 08:15:00")); },
         notPending, pending},
        {"the same exam processed, another exam pending",
         [this] {
             requested(QStringLiteral("CBC"), QStringLiteral("LB"), QStringLiteral("X"), QStringLiteral("2026-12-10 08:15:00"));
             requested(QStringLiteral("FBS"), QStringLiteral("LB"), QString(), QStringLiteral("2026-12-10 08:15:00"));
         },
         notPending, {}},
        {"the credit line holds the amount",
         [this] {
             creditLine(500);
             requested(QStringLiteral("FBS"), QStringLiteral("LB"), QString(), QStringLiteral("2026-12-10 08:15:00"), 400);
         },
         [credit] { return credit(QStringLiteral("100")); }, {}},
        {"another station's request spent the credit line",
         [this] {
             creditLine(500);
             requested(QStringLiteral("FBS"), QStringLiteral("LB"), QString(), QStringLiteral("2026-12-10 08:15:00"), 400);
         },
         [credit] { return credit(QStringLiteral("300")); },
         QStringLiteral("Credit amount not enough. Remaining credit balance is 100.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseDischargeNotice"));
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseLogBook"));
        db.exec(QStringLiteral("DELETE FROM PATIENT_DATA..tbPatient2"));
        c.plant();
        EXPECT_EQ(refusalOf({c.condition()}, !c.refusal.isEmpty()), c.refusal.isEmpty() ? QString() : c.refusal + kNothingSaved);
    }
}

// Several conditions not met: the patient's state (the final order, asked
// in the save's own batch) refuses before a limit is judged; one refusal is
// told, once the save's transaction is over.
TEST_F(SaveReliesTest, OneRefusalIsToldAndTheStateComesBeforeALimit)
{
    notice(QStringLiteral("F"));
    room(QStringLiteral("412"));
    const QList<db::Relied> relied{
        lookups::roomStill(kAdmission, QStringLiteral("302"), [](const QString &) { return QStringLiteral("Moved."); }),
        lookups::finalOrderNotSent(patient(), kFinalSent)};
    EXPECT_EQ(refusalOf(relied, true), kFinalSent + kNothingSaved);
}

// Opened on a patient another computer moved since the workspace read him,
// a window prices him at the room on file and its rate class.
TEST_F(SaveReliesTest, AWindowOpensAtTheRoomOnFile)
{
    db.insert(QStringLiteral("BUILD_FILE..tbCoRoom"),
              QVariantMap{{QStringLiteral("RoomID"), QStringLiteral("412")}, {QStringLiteral("RoomClassID"), QStringLiteral("B")}});
    PatientInWork opened = patient();
    opened.RoomID = QStringLiteral("302");
    opened.RoomClassID = QStringLiteral("A");
    opened.RequestRoomClassID = QStringLiteral("A");
    room(QStringLiteral("302 "));
    EXPECT_EQ(lookups::withRoomOnFile(opened).RoomClassID, QStringLiteral("A"));
    room(QStringLiteral("412"));
    const PatientInWork moved = lookups::withRoomOnFile(opened);
    EXPECT_EQ(moved.RoomID, QStringLiteral("412"));
    EXPECT_EQ(moved.RoomClassID, QStringLiteral("B"));
    EXPECT_EQ(moved.RequestRoomClassID, QStringLiteral("B"));
}

} // namespace
