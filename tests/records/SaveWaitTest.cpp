// A Save behind another program's lock, as the nurse lives it in a real
// window: the click never holds her longer than the command timeout and a
// second (the error log's row after the busy message included), or than a
// moment after she stops the wait by its button or Escape; she is told
// nothing was written in the program's one set of words (her stop as her
// own), her entry stays in the window, and once the lock is gone Save writes
// it once. Words that already send her to IT say so once.

#include "records/RecordsFixture.h"

#include "platform/db/CallPolicy.h"
#include "platform/db/DbError.h"
#include "platform/db/StatementHook.h"
#include "support/FaultSeam.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatabaseWait.h"
#include "records/frmLevelCare.h"
#include "support/DuringWait.h"
#include "support/LeaveWays.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>

namespace {

class SaveWaitTest : public RecordsTest
{
protected:
    SaveWaitTest() : RecordsTest(true) {}

    int entries()
    {
        return db.count(QStringLiteral("STATION..TBNURSELOC"), QStringLiteral("IDNum = ?"), {patient.IdNum});
    }
};

TEST_F(SaveWaitTest, ASaveBehindALockEndsWithinTheTimeoutOrAtTheNursesStop)
{
    constexpr int timeoutSeconds = 3;
    const struct
    {
        const char *name;
        std::function<void(ui::DatabaseWait &, frmLevelCare &)> during; ///< empty: she waits it out
        qint64 mostMs;
    } cases[] = {
        {"waited out", {}, timeoutSeconds * 1000 + 1000},
        {"Stop waiting clicked", [](ui::DatabaseWait &wait, frmLevelCare &) { QTest::mouseClick(wait.stopButton(), Qt::LeftButton); },
         2500},
        {"Escape pressed", [](ui::DatabaseWait &, frmLevelCare &care) { QTest::keyClick(care.cboShift, Qt::Key_Escape); }, 2500},
    };
    db.connection().setCommandTimeout(timeoutSeconds);
    int day = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        script.clearShown();
        const int before = entries();
        ui::DatabaseWait wait;
        ui::DatabaseWait *shown = &wait;
        qint64 waited = 0;
        bool keptOpen = false;
        bool levelKept = false;
        script.onModal(QStringLiteral("frmLevelCare"), [&](QDialog &form) {
            auto &care = static_cast<frmLevelCare &>(form);
            care.dtpTransdate->setValue(QDate(2026, 12, 1 + day));
            care.cboShift->setCurrentText(QStringLiteral("6AM-2PM"));
            care.optLevel[3]->click();
            std::optional<db::LockHolder> lock;
            testsupport::stepsFromTheEventLoop({
                [&] {
                    lock.emplace(db.filePath(), 60000);
                    ASSERT_TRUE(lock->holds());
                    std::optional<testsupport::DuringWait> during;
                    if (c.during)
                        during.emplace(*shown, [&] { c.during(*shown, care); });
                    QElapsedTimer clock;
                    clock.start();
                    care.cmdSave->click();
                    waited = clock.elapsed();
                    if (during) {
                        EXPECT_TRUE(during->acted()) << "the wait was not shown";
                    }
                    keptOpen = care.isVisible();
                    levelKept = care.optLevel[3]->isChecked();
                    lock.reset();
                },
                [&] { care.cmdSave->click(); },
            });
            testsupport::closeUnasked(care);
        });
        script.answer(ui::vbOK).answer(ui::vbOK);
        frmLevelCare &care = ui::form<frmLevelCare>();
        care.setPatient(patient);
        ui::showModal(care);
        ++day;

        EXPECT_LE(waited, c.mostMs);
        EXPECT_TRUE(keptOpen);
        EXPECT_TRUE(levelKept) << "the entry was not kept for Save";
        // The form, then the two boxes.
        ASSERT_EQ(script.shown().size(), 3);
        // Her own stop is told as hers, with nothing for IT; a wait that ran
        // out, as the lock's.
        const QString told = c.during ? db::policy::stoppedWords()
                                      : db::policy::busyWords() + QStringLiteral("\r\n\r\nPlease notify your IT department.");
        EXPECT_EQ(script.shown().at(1).text, told);
        EXPECT_EQ(script.shown().at(1).title, QStringLiteral("Notification"));
        EXPECT_EQ(script.shown().at(2).text, QStringLiteral("Level of care of updated."));
        EXPECT_EQ(entries(), before + 1) << "the second Save stores the entry once";
    }
}

/// The database answers the save's INSERT with `fault`, in its own words.
class FailingInsert final : public db::StatementHook
{
public:
    FailingInsert(db::DbError::Fault fault, const char *engineText) : m_fault(fault), m_text(QString::fromLatin1(engineText)) {}
    void sending(const QString &text) override
    {
        if (text.contains(QLatin1String("insert"), Qt::CaseInsensitive) && text.contains(QLatin1String("TBNURSELOC"), Qt::CaseInsensitive))
            throw db::DbError(m_text, text, 0, m_fault);
    }

private:
    db::DbError::Fault m_fault;
    QString m_text;
};

// A statement cut off at the bound is told in the program's words, never the
// driver's; words that already send her to IT (a full disk) say so once.
TEST_F(SaveWaitTest, ATimeoutAndAFullDiskAreToldInHerWordsWithOneCallForIT)
{
    const QString notifyIT = QStringLiteral("\r\n\r\nPlease notify your IT department.");
    const struct
    {
        const char *name;
        db::DbError::Fault fault;
        const char *engineText;
        QString told;
    } cases[] = {
        {"timed out", db::DbError::Fault::Timeout, "[FreeTDS][SQL Server]Query timeout expired (HYT00)",
         db::policy::timeoutWords() + notifyIT},
        {"disk full", db::DbError::Fault::DiskFull, "database or disk is full", db::policy::diskFullWords()},
    };
    int day = 20;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        script.clearShown();
        const int before = entries();
        FailingInsert failing(c.fault, c.engineText);
        db::StatementHook *const installed = db.connection().statementHook();
        db.connection().setStatementHook(&failing);
        bool levelKept = false;
        script.onModal(QStringLiteral("frmLevelCare"), [&](QDialog &form) {
            auto &care = static_cast<frmLevelCare &>(form);
            care.dtpTransdate->setValue(QDate(2026, 11, day));
            care.cboShift->setCurrentText(QStringLiteral("6AM-2PM"));
            care.optLevel[3]->click();
            care.cmdSave->click();
            levelKept = care.isVisible() && care.optLevel[3]->isChecked();
            testsupport::closeUnasked(care);
        });
        script.answer(ui::vbOK);
        frmLevelCare &care = ui::form<frmLevelCare>();
        care.setPatient(patient);
        ui::showModal(care);
        db.connection().setStatementHook(installed);
        ++day;

        ASSERT_EQ(script.shown().size(), 2);
        EXPECT_EQ(script.shown().at(1).text, c.told);
        EXPECT_EQ(script.shown().at(1).text.count(QLatin1String("IT")), 1);
        EXPECT_TRUE(levelKept) << "the entry was not kept for Save";
        EXPECT_EQ(entries(), before);
    }
}

} // namespace
