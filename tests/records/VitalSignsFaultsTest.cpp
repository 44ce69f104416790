// A vital-sign record saved while the database fails under it: the fault
// table of support/SaveFaults.h through the real Vital Signs tab.

#include "records/RecordsFixture.h"

#include "platform/ui/MsgBox.h"
#include "records/VitalSignsTab.h"
#include "support/SaveFaults.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace vital_signs_faults {

class VitalSignsFaultsTest : public RecordsTest
{
protected:
    VitalSignsFaultsTest()
    {
        tab.setPatient(patient);
        tab.show();
        tab.Get_VitalSigns();
    }
    ~VitalSignsFaultsTest() override { closeUnasked(tab); }

    VitalSignsTab tab;
};

TEST_F(VitalSignsFaultsTest, EachFaultLeavesNothingHalfWrittenAndTheEntriesInTheBoxes)
{
    testsupport::SaveUnderFaults kind;
    kind.fillAndSave = [&](bool refused) {
        tab.txtBloodPressure[0]->setText(QStringLiteral("130"));
        tab.txtBloodPressure[1]->setText(QStringLiteral("85"));
        tab.txtTemperature->setText(QStringLiteral("37.8"));
        tab.txtPulserate->setText(QStringLiteral("92"));
        tab.txtRespiratoryrate->setText(QStringLiteral("20"));
        tab.txtO2Sat->setText(QStringLiteral("96"));
        tab.cmbProfile->setCurrentIndex(0);
        if (refused)
            script.answer(ui::vbOK);
        tab.cmdSaveVitalSign->click();
    };
    kind.saveAgain = [&] { tab.cmdSaveVitalSign->click(); };
    kind.written = [&] {
        return db.count(QStringLiteral("STATION..tbNurseVitalSigns"), QStringLiteral("IDNUM = ?"), {patient.IdNum})
               + db.count(QStringLiteral("STATION..tbNurseMonitorMarker"), QStringLiteral("IDNum = ?"), {patient.IdNum});
    };
    kind.typingKept = [&] {
        return tab.txtBloodPressure[0]->text() == QLatin1String("130") && tab.txtPulserate->text() == QLatin1String("92")
               && tab.txtO2Sat->text() == QLatin1String("96") && tab.cmbProfile->currentIndex() == 0;
    };
    kind.messages = [&] { return script.messages(); };
    testsupport::runFaultTable(db.connection(), kind);
}

} // namespace vital_signs_faults
