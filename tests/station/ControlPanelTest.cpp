// The station control panel behind the administrator gate: it shows the
// station-wide switches as last loaded, with editing off.

#include "support/StartupFixture.h"

#include "startup/frmAccessCode.h"
#include "station/frmControlPanel.h"

#include <QCheckBox>
#include <QTest>

namespace {

using ControlPanelTest = StartupTest;

TEST_F(ControlPanelTest, GateOfModeOneShowsTheSwitchesAsLoadedWithEditingOff)
{
    logInDirectly(QStringLiteral("10019"), QStringLiteral("260418"));
    modStart::IsAllowEntryOfReasonForCancellation = true;
    modStart::RequireHtWt = true;
    modStart::IsNursePrint = false;

    ui::DialogScript script;
    script.onModal(QStringLiteral("frmAccessCode"), [](QDialog &form) {
        auto &gate = static_cast<frmAccessCode &>(form);
        gate.txtAccessCode->setText(QStringLiteral("GLIMWEP"));
        QTest::keyClick(gate.txtAccessCode, Qt::Key_Return);
    });
    script.onModal(QStringLiteral("frmControlPanel"), [](QDialog &form) {
        auto &panel = static_cast<frmControlPanel &>(form);
        EXPECT_EQ(panel.windowTitle(), QStringLiteral("Station - Control Panel"));
        ASSERT_NE(panel.settingBox(QStringLiteral("IsAllowEntryOfReasonForCancellation")), nullptr);
        EXPECT_TRUE(panel.settingBox(QStringLiteral("IsAllowEntryOfReasonForCancellation"))->isChecked());
        EXPECT_TRUE(panel.settingBox(QStringLiteral("RequireHtWt"))->isChecked());
        EXPECT_FALSE(panel.settingBox(QStringLiteral("IsNursePrint"))->isChecked());
        for (const QCheckBox *box : panel.chkSettings)
            EXPECT_FALSE(box->isEnabled()) << box->objectName().toStdString();
        panel.cmdClose->click();
    });
    auto &gate = ui::form<frmAccessCode>();
    gate.Mode = 1;
    ui::showModal(gate);

    EXPECT_EQ(script.shown().size(), 2);
    EXPECT_FALSE(ui::isLoaded<frmAccessCode>());
}

} // namespace
