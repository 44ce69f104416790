#pragma once

#include "support/ServerClock.h"
#include "workspace/WorkspaceFixture.h"

#include "components/clsCodeSearch.h"
#include "platform/ui/FlexGrid.h"

#include <QLineEdit>
#include <QStringList>

/// The server's clock, set before the test's database opens.
class ServerClockHolder
{
protected:
    ServerClockHolder() { clock.set(serverNow()); }
    /// An afternoon, so that a time written with AM/PM is read back right.
    static QDateTime serverNow() { return QDateTime(QDate(2026, 12, 12), QTime(14, 5, 9)); }
    ServerClock clock;
};

/// The small ward-order forms of the workspace (diet order, unit-dose list,
/// missing admission data): the demo hospital, a workspace whose header
/// holds the patient as the patient load leaves it (the workspace itself is
/// not shown), the code-search component on the test's database, and the
/// nurse MORGAN (10457) as the one the validation answers with.
class WardOrdersTest : protected ServerClockHolder, public WorkspaceTest
{
protected:
    /// `onDisk`: the database in a file, for a second station's connection.
    explicit WardOrdersTest(bool onDisk = false) : WorkspaceTest(onDisk)
    {
        // The afternoon, not the workspace fixture's morning.
        clock.set(serverNow());
        modStart::CodeSearch = std::make_shared<clsCodeSearch>();
        modStart::CodeSearch->setConnection(&db.connection());
    }
    ~WardOrdersTest() override { modStart::CodeSearch.reset(); }

    /// The workspace's patient of an admission with its diet, as the patient
    /// load leaves it.
    frmFinal &workspaceOf(const QString &idNum, const QString &hospNum, const QString &diet, const QString &dietID)
    {
        frmFinal &workspace = ui::form<frmFinal>();
        workspace.OpenPatient(idNum, hospNum);
        PatientInWork patient = workspace.patient();
        patient.Diet = diet;
        workspace.ShowPatient(patient);
        modStart::PatientDietID = dietID;
        if (!modStart::PatientSearch->ValidateAdmission(idNum))
            ADD_FAILURE() << "no admission " << idNum.toStdString();
        return workspace;
    }

    /// The remarks of the station-log lines of an admission, oldest first.
    QStringList stationLog(const QString &idNum)
    {
        const db::Recordset rows = db.rows(QStringLiteral("STATION..tbStationLogs"), QStringLiteral("Idnum = ?"), {idNum});
        QStringList remarks;
        for (int row = 0; row < rows.recordCount(); ++row)
            remarks << rows.value(row, QStringLiteral("Remarks")).toString();
        return remarks;
    }

    /// The texts of one grid column, from row 1 to the last row.
    static QStringList column(const ui::FlexGrid &grid, int col)
    {
        QStringList texts;
        for (int row = 1; row < grid.Rows(); ++row)
            texts << grid.TextMatrix(row, col);
        return texts;
    }

    /// A real double-click on a cell (pressed first, as a hand does).
    static void doubleClick(ui::FlexGrid &grid, int row, int col)
    {
        QWidget *target = grid.inputWidget(row);
        const QPoint point = grid.cellPoint(row, col);
        QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, point);
        QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, point);
        QTest::mouseDClick(target, Qt::LeftButton, Qt::NoModifier, point);
    }
};
