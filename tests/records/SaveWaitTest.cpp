// A Save behind another program's lock, as the nurse lives it in a real
// window: the click never holds her longer than the command timeout and a
// second (the error log's row after the busy message included), or than a
// moment after she stops the wait by its button or Escape; she is told
// nothing was written in the program's one set of words, her entry stays in
// the window, and once the lock is gone Save writes it once.

#include "records/RecordsFixture.h"

#include "platform/db/CallPolicy.h"
#include "platform/db/DbError.h"
#include "platform/db/FaultSeam.h"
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
        EXPECT_EQ(script.shown().at(1).text, db::policy::busyWords() + QStringLiteral("\r\n\r\nPlease notify your IT department."));
        EXPECT_EQ(script.shown().at(1).title, QStringLiteral("Notification"));
        EXPECT_EQ(script.shown().at(2).text, QStringLiteral("Level of care of updated."));
        EXPECT_EQ(entries(), before + 1) << "the second Save stores the entry once";
    }
}

} // namespace
