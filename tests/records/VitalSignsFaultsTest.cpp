// A vital-sign record saved while the database fails under it: the fault
// sweep of support/SaveFaults.h through the real Vital Signs tab.

#include "records/RecordsFixture.h"

#include "platform/ui/MsgBox.h"
#include "records/VitalSignsTab.h"
#include "startup/frmTransaction_UserValidation.h"
#include "support/SaveFaults.h"

#include <QComboBox>
#include <QDialog>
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

TEST_F(VitalSignsFaultsTest, EachFaultAtEachStatementIsToldAsItEndedAndStoredOnce)
{
    // The real signature dialog, with its own reads, signed by MORGAN of the
    // surgical ward.
    signature.reset();
    modUserChecks::setSigning({});
    testsupport::SaveSweepKind kind;
    kind.name = QStringLiteral("Vital signs");
    kind.fill = [&] {
        tab.txtBloodPressure[0]->setText(QStringLiteral("130"));
        tab.txtBloodPressure[1]->setText(QStringLiteral("85"));
        tab.txtTemperature->setText(QStringLiteral("37.8"));
        tab.txtPulserate->setText(QStringLiteral("92"));
        tab.txtRespiratoryrate->setText(QStringLiteral("20"));
        tab.txtO2Sat->setText(QStringLiteral("96"));
        tab.cmbProfile->setCurrentIndex(0);
    };
    kind.clickSave = [&] { tab.cmdSaveVitalSign->click(); };
    kind.form = testsupport::signsAs(QStringLiteral("10457"), QStringLiteral("735140"));
    kind.written = [&] {
        return db.count(QStringLiteral("STATION..tbNurseVitalSigns"), QStringLiteral("IDNUM = ?"), {patient.IdNum})
               + db.count(QStringLiteral("STATION..tbNurseMonitorMarker"), QStringLiteral("IDNum = ?"), {patient.IdNum});
    };
    kind.typingKept = [&] {
        return tab.txtBloodPressure[0]->text() == QLatin1String("130") && tab.txtPulserate->text() == QLatin1String("92")
               && tab.txtO2Sat->text() == QLatin1String("96") && tab.cmbProfile->currentIndex() == 0;
    };
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
}

// The database is locked past its wait as the nurse signs in the signature
// dialog itself: she is told once, in the words and title every window gives
// a database fault, and is not asked whether to SAVE VITAL SIGNS only to meet
// it again; nothing is written and her entries stay for Save.
TEST_F(VitalSignsFaultsTest, AFaultAsSheSignsIsToldOnceAndAsksNothingMore)
{
    signature.reset(); // the real dialog
    modUserChecks::setSigning({});
    tab.txtBloodPressure[0]->setText(QStringLiteral("130"));
    tab.txtBloodPressure[1]->setText(QStringLiteral("85"));
    tab.txtTemperature->setText(QStringLiteral("37.8"));
    tab.txtRespiratoryrate->setText(QStringLiteral("20"));
    tab.cmbProfile->setCurrentIndex(0);
    script.onModal(QStringLiteral("frmTransaction_UserValidation"), [&](QDialog &form) {
        auto &validation = static_cast<frmTransaction_UserValidation &>(form);
        validation.txtUserID->setText(QStringLiteral("10457"));
        validation.txtAccessCode->setText(QStringLiteral("735140"));
        // The dialog's check is the next statement sent.
        db::planFault(db.connection(), db::FaultKind::LockTimeout, 1);
        validation.cmdOK->click();
    });
    script.answer(ui::vbOK);
    tab.cmdSaveVitalSign->click();
    db::clearPlannedFault(db.connection());
    const QStringList shown = script.messages();
    ASSERT_EQ(shown.size(), 1) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown.first().contains(QLatin1String("The database is busy"))) << shown.first().toStdString();
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseVitalSigns"), QStringLiteral("IDNUM = ?"), {patient.IdNum}), 0);
    EXPECT_EQ(tab.txtBloodPressure[0]->text(), QStringLiteral("130"));
    EXPECT_EQ(tab.txtRespiratoryrate->text(), QStringLiteral("20"));
}

} // namespace vital_signs_faults
