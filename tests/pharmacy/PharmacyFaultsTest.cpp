// A pharmacy request saved while the database fails under it: the fault
// table of support/SaveFaults.h through the real medicine request entry.

#include "pharmacy/PharmacyFixture.h"

#include "pharmacy/frmPHEntry.h"
#include "platform/ui/MsgBox.h"
#include "support/SaveFaults.h"

namespace pharmacy_faults {

class PharmacyFaultsTest : public PharmacyTest
{
protected:
    PharmacyFaultsTest()
    {
        modStart::IsShowAmount = true;
        modStart::CashBasisBypass.reset();
    }
};

TEST_F(PharmacyFaultsTest, EachFaultLeavesNothingHalfWrittenAndTheLinesInTheGrid)
{
    const QList<QStringList> lines = {{"PH-PARA5", "PARACETAMOL 500 MG TABLET", "Q4", "6", "33", "FOR FEVER", "0", "5.5", "N"},
                                      {"PH-CEFT1G", "CEFTRIAXONE 1 G VIAL", "Q12", "2", "2501", "", "", "1250.5", "Y"}};
    frmPHEntry *entry = nullptr;
    const auto save = [&](bool refused) {
        doctorAndNurse();
        if (refused)
            script.answer(ui::vbOK);
        entry->cmdMedOption[0]->click();
    };
    testsupport::SaveUnderFaults kind;
    // The entry closes after a save that went through: each step opens it
    // as the pharmacy menu does.
    kind.inWindow = [&](const std::function<void()> &step) {
        script.onModal(QStringLiteral("frmPHEntry"), [&](QDialog &form) {
            entry = &static_cast<frmPHEntry &>(form);
            step();
            if (ui::isLoaded<frmPHEntry>())
                testsupport::closeUnasked(form);
        });
        frmPHEntry &form = ui::form<frmPHEntry>();
        form.Patient = patient();
        form.setIdNum(kIdNum);
        form.setHospNum(kHospNum);
        ui::showModal(form);
        ui::unload<frmPHEntry>();
        entry = nullptr;
    };
    kind.fillAndSave = [&](bool refused) {
        fillLines(*entry, lines);
        save(refused);
    };
    kind.saveAgain = [&] { save(false); };
    kind.written = [&] {
        return pharmacyRequestsLogged()
               + db.count(QStringLiteral("STATION..tbNurseCommunicationFile"), QStringLiteral("RevenueID = 'PH' AND IDNum = ?"), {kIdNum});
    };
    kind.typingKept = [&] {
        return entry && entry->mshflexEntry->TextMatrix(1, 1) == QLatin1String("PH-PARA5")
               && entry->mshflexEntry->TextMatrix(2, 1) == QLatin1String("PH-CEFT1G");
    };
    kind.messages = [&] { return script.messages(); };
    testsupport::runFaultTable(db.connection(), kind);
}

} // namespace pharmacy_faults
