// The workspace's windows whose Save writes back over what they read, each
// against another station's write on its own connection between her opening
// and her Save: she is told, her marks stay, nothing of hers is stored and
// nothing logged; nobody else writing, her save goes through.

#include "workspace/WardOrdersFixture.h"
#include "support/LeaveWays.h"

#include "platform/db/Connection.h"
#include "platform/ui/MsgBox.h"
#include "support/FaultSeam.h"
#include "workspace/frmStopMeds.h"

#include <QPushButton>
#include <QRadioButton>

namespace workspaceTwoStations {

const QString kPatient = QStringLiteral("2610486");
/// The words she is told when another station changed the lines she marks:
/// what is stored now of what changed, beside her marks.
QString linesChanged(const QString &storedNow)
{
    return QStringLiteral("The list of unit-dose medicines was changed at another station since this window read it. "
                          "Nothing was saved; your entries are still on the screen.\r\n\r\nStored now:\r\n")
           + storedNow
           + QStringLiteral("\r\n\r\nShow what is stored now? Your entries on the screen will be replaced by it.");
}

class WorkspaceTwoStationsTest : public WardOrdersTest
{
protected:
    WorkspaceTwoStationsTest() : WardOrdersTest(true)
    {
        workspaceOf(kPatient, QStringLiteral("00316427"), QStringLiteral("REGULAR DIET"), QStringLiteral("D01"));
        other.open(db::ConnectionSettings::sqlite(db.filePath()));
    }

    void showList(std::function<void(frmStopMeds &)> inside)
    {
        script.onModal(QStringLiteral("frmStopMeds"),
                       [inside](QDialog &form) { inside(static_cast<frmStopMeds &>(form)); });
        ui::showModal(ui::form<frmStopMeds>());
    }

    /// Each line of the patient as "status|updated by", in line order.
    QStringList lines()
    {
        const db::Recordset rows =
            db.rows(QStringLiteral("STATION..tbNurseUnitDose"), QStringLiteral("IDNum = ? ORDER BY UnitDoseID"), {kPatient});
        QStringList states;
        for (int row = 0; row < rows.recordCount(); ++row)
            states << rows.value(row, QStringLiteral("Status")).toString() + u'|'
                          + rows.value(row, QStringLiteral("UpdatedBy")).toString();
        return states;
    }
    int logLines() { return db.count(QStringLiteral("STATION..tbStationLogs"), "1 = 1", {}); }

    db::Connection other;
};

// Her marks on the pneumonia patient's unit-dose lines (as loaded: two
// continuing, one discontinued, one waiting for the pharmacy): she stops the
// first line; the other station marks a line between her opening and her
// Save. Only a change of the line she changed refuses hers: another line
// marked, verified or added by the pharmacy stands beside her stop.
TEST_F(WorkspaceTwoStationsTest, UnitDoseMarksChangedAtAnotherStationAreNotSavedOver)
{
    const QStringList asLoaded{QStringLiteral(" |"), QStringLiteral(" |"), QStringLiteral("R|10231"), QStringLiteral("P|")};
    const struct
    {
        const char *name;
        const char *otherWrites; ///< on the other station's connection; none: nobody else wrote
        const char *told; ///< what is stored now, as she is told it; none: her save goes through
        QStringList storedAfter;
    } cases[] = {
        {"the same line stopped", "UPDATE STATION..tbNurseUnitDose SET Status = 'R', UpdatedBy = '10231' WHERE UnitDoseID = 1",
         "Status: R", {"R|10231", " |", "R|10231", "P|"}},
        {"the same line continued by the pharmacy's correction",
         "UPDATE STATION..tbNurseUnitDose SET Status = 'P' WHERE UnitDoseID = 1", "Status: P",
         {"P|", " |", "R|10231", "P|"}},
        {"another line continued", "UPDATE STATION..tbNurseUnitDose SET Status = ' ', UpdatedBy = '10231' WHERE UnitDoseID = 3",
         nullptr, {"R|10457", " |", " |10231", "P|"}},
        {"a line verified by the pharmacy", "UPDATE STATION..tbNurseUnitDose SET Status = ' ' WHERE UnitDoseID = 4", nullptr,
         {"R|10457", " |", "R|10231", " |"}},
        {"another patient's line stopped",
         "UPDATE STATION..tbNurseUnitDose SET Status = 'R', UpdatedBy = '10231' WHERE IDNum <> '2610486'", nullptr,
         {"R|10457", " |", "R|10231", "P|"}},
        {"nobody else wrote", nullptr, nullptr, {"R|10457", " |", "R|10231", "P|"}},
        {"a line added by the pharmacy",
         "INSERT INTO STATION..tbNurseUnitDose (IDNum, ItemID, Status) VALUES ('2610486', 'PH-0001', 'P')", nullptr,
         {"R|10457", " |", "R|10231", "P|", "P|"}},
    };
    const db::Recordset loaded = db.rows(QStringLiteral("STATION..tbNurseUnitDose"), QStringLiteral("1 = 1"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        for (int row = 0; row < loaded.recordCount(); ++row)
            db.exec(QStringLiteral("UPDATE STATION..tbNurseUnitDose SET Status = ?, UpdatedBy = ? WHERE UnitDoseID = ?"),
                    {loaded.value(row, QStringLiteral("Status")), loaded.value(row, QStringLiteral("UpdatedBy")),
                     loaded.value(row, QStringLiteral("UnitDoseID"))});
        ASSERT_EQ(lines(), asLoaded);
        const int logsBefore = logLines();
        script.clearShown();
        const bool refused = c.told != nullptr;
        showList([&](frmStopMeds &list) {
            ui::FlexGrid &grid = *list.mshflexMeds;
            doubleClick(grid, 1, 0); // continuing -> stopped
            if (c.otherWrites)
                other.execute(QString::fromLatin1(c.otherWrites));
            if (refused)
                script.pressOnBox(Qt::Key_Return); // Enter takes No: her marks stay
            list.cmdOption[0]->click();
            EXPECT_FALSE(db.connection().inTransaction());
            if (refused) {
                EXPECT_TRUE(ui::isLoaded<frmStopMeds>());
                EXPECT_EQ(column(grid, frmStopMeds::ColContinue), (QStringList{"NO", "YES", "NO", ""})) << "her marks stay";
                testsupport::closeUnasked(list);
            }
        });
        EXPECT_EQ(script.messages(), refused ? QStringList{linesChanged(QLatin1String(c.told))} : QStringList());
        EXPECT_EQ(lines(), c.storedAfter);
        EXPECT_EQ(logLines(), logsBefore);
        EXPECT_FALSE(ui::isLoaded<frmStopMeds>());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Yes shows the marks as stored now; her next Save goes over what she sees.
TEST_F(WorkspaceTwoStationsTest, YesShowsTheStoredMarksAndHerNextSaveGoesOverThem)
{
    showList([&](frmStopMeds &list) {
        ui::FlexGrid &grid = *list.mshflexMeds;
        doubleClick(grid, 1, 0);
        other.execute(QStringLiteral("UPDATE STATION..tbNurseUnitDose SET Status = 'R', UpdatedBy = '10231' WHERE UnitDoseID = 1"));
        script.answer(ui::vbYes);
        list.cmdOption[0]->click();
        EXPECT_EQ(column(grid, frmStopMeds::ColContinue), (QStringList{"NO", "YES", "NO", ""})) << "what is stored now";
        doubleClick(grid, 2, 0);
        list.cmdOption[0]->click();
    });
    EXPECT_EQ(script.messages(), QStringList{linesChanged(QStringLiteral("Status: R"))});
    EXPECT_FALSE(ui::isLoaded<frmStopMeds>());
    EXPECT_EQ(lines(), (QStringList{"R|10231", "R|10457", "R|10231", "P|"}));
}

// Another station stops the first line between any two statements of her
// opening; she changes that line's mark. The mark she changes is the one of
// the rows her Save holds: seen stopped, her continue goes over the stop
// she saw; seen continuing, her stop is refused and the other station's
// stands.
TEST_F(WorkspaceTwoStationsTest, ALineStoppedAnywhereInHerOpeningIsNeverSavedOverUnseen)
{
    const auto open = [&](bool save, QString *seen) {
        showList([&](frmStopMeds &list) {
            if (!save)
                return;
            *seen = list.mshflexMeds->TextMatrix(1, frmStopMeds::ColContinue);
            doubleClick(*list.mshflexMeds, 1, 0);
            list.cmdOption[0]->click();
            if (ui::isLoaded<frmStopMeds>())
                testsupport::closeUnasked(list);
        });
        ui::unload<frmStopMeds>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    int statements = 0;
    {
        db::SentStatements sent(db.connection());
        open(false, nullptr);
        statements = int(sent.texts().size());
    }
    ASSERT_GT(statements, 0);
    script.answerAsNurse({});
    for (int k = 1; k <= statements; ++k) {
        SCOPED_TRACE(k);
        db.exec(QStringLiteral("UPDATE STATION..tbNurseUnitDose SET Status = ' ', UpdatedBy = NULL WHERE UnitDoseID = 1"));
        const QString stopper = QStringLiteral("1023%1").arg(k);
        int sent = 0;
        db::setStatementTap(db.connection(), [&](const QString &) {
            if (++sent == k)
                other.execute(QStringLiteral("UPDATE STATION..tbNurseUnitDose SET Status = 'R', UpdatedBy = ? WHERE UnitDoseID = 1"),
                              {stopper});
        });
        QString seen;
        open(true, &seen);
        db::setStatementTap(db.connection(), nullptr);
        EXPECT_FALSE(db.connection().inTransaction());
        EXPECT_EQ(lines().first(), seen == QLatin1String("NO") ? QStringLiteral(" |10457") : QString(QStringLiteral("R|") + stopper));
    }
}

} // namespace workspaceTwoStations
