// The station's own saves while the database fails under them: the fault
// sweep of support/SaveFaults.h through the real control panel, opened
// through its gate as the administrator opens it.

#include "support/LeaveWays.h"
#include "support/SaveFaults.h"
#include "support/Signature.h"
#include "support/StartupFixture.h"

#include "startup/frmAccessCode.h"
#include "startup/modStartErrors.h"
#include "station/frmControlPanel.h"

#include <QCheckBox>
#include <QTest>

namespace station_saves_faults {

class StationSavesFaultsTest : public StartupTest
{
protected:
    StationSavesFaultsTest()
    {
        logInDirectly(QStringLiteral("10019"), QStringLiteral("260418"));
        modStart::StationID = QStringLiteral("3MW");
        db.exec(QStringLiteral("UPDATE STATION..tbNursing_Settings SET RequireHtWt = 0"));
        // A failing save reaches the nurse through the program's error boundary.
        modStart::InstallErrorReporter();
    }

    int settingsLogRows()
    {
        return db.rows(QStringLiteral("STATION..tbStationLogs"), QStringLiteral("Remarks = 'Update Station Settings'")).recordCount();
    }

    /// Opens the panel through the gate and lets `act` work on it.
    void openPanel(const std::function<void(frmControlPanel &)> &act)
    {
        script.onModal(QStringLiteral("frmAccessCode"), [](QDialog &form) {
            auto &gate = static_cast<frmAccessCode &>(form);
            gate.txtAccessCode->setText(QStringLiteral("GLIMWEP"));
            QTest::keyClick(gate.txtAccessCode, Qt::Key_Return);
        });
        script.onModal(QStringLiteral("frmControlPanel"), [&](QDialog &form) {
            auto &panel = static_cast<frmControlPanel &>(form);
            act(panel);
            if (ui::isLoaded<frmControlPanel>())
                testsupport::closeUnasked(panel);
        });
        frmAccessCode::open(1);
    }

    ui::DialogScript script;
    testsupport::Signature signature{[](bool) { return testsupport::Signature::signerOf(QStringLiteral("10019")); }};
};

// The panel's save (its log row and the settings in one transaction), each
// fault at each statement. A save the database did not answer leaves the
// panel open as typed, Save usable; a reload after a kept save that fails
// says only that.
TEST_F(StationSavesFaultsTest, TheControlPanelIsToldAsItsSaveEndedAndStoredOnce)
{
    frmControlPanel *panel = nullptr;
    testsupport::SaveSweepKind kind;
    kind.name = QStringLiteral("Control panel");
    kind.inWindow = [&](const std::function<void()> &step) {
        openPanel([&](frmControlPanel &form) {
            panel = &form;
            step();
        });
        panel = nullptr;
    };
    const auto editing = [&] { return panel && ui::isLoaded<frmControlPanel>() && panel->cmdSave->text() == QLatin1String("Save"); };
    kind.fill = [&] {
        if (!panel || !ui::isLoaded<frmControlPanel>())
            return;
        if (!editing())
            panel->cmdSave->click();
        // Require height and weight, turned over from what is stored.
        panel->box(58)->setChecked(!panel->box(58)->isChecked());
    };
    kind.clickSave = [&] {
        if (panel && ui::isLoaded<frmControlPanel>())
            panel->cmdSave->click();
    };
    kind.written = [&] { return settingsLogRows(); };
    kind.typingKept = [&] { return editing(); };
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
}

} // namespace station_saves_faults
