// The discharge-instruction sheet: saving and printing, the spell check of
// the two texts and the follow-up doctor's search.

#include "discharge/frmDCRInstructionMedicationSheet.h"

#include "components/KeyPress.h"
#include "components/clsCodeSearch.h"
#include "components/clsPhoneme.h"
#include "discharge/DischargeSheet.h"
#include "platform/report/Report.h"
#include "platform/sys/Settings.h"
#include "platform/ui/Convert.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/SaveOutcome.h"
#include "platform/ui/RichTextBox.h"
#include "startup/clsParameters.h"
#include "startup/modStart.h"
#include "startup/modStartComponents.h"
#include "startup/modStartErrors.h"
#include "startup/modStartReports.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"

#include <QLineEdit>
#include <QTextCursor>

#include <utility>

namespace frmDCRSheetSave_detail {

constexpr int kBackspace = 8;
constexpr int kSpace = 32;

} // namespace frmDCRSheetSave_detail

using namespace frmDCRSheetSave_detail;

std::optional<modUserChecks::Signer> frmDCRInstructionMedicationSheetBase::validateNurse(const QString &question)
{
    return modUserChecks::sign(
        {.retryQuestion = QStringLiteral("Selected transaction(s) will not be saved. ") + ui::kCrLf + question});
}

void frmDCRInstructionMedicationSheetBase::lblExit_Click(int index)
{
    if (index == 0) {
        leave();
        return;
    }
    if (!storedSheetRead() || !sheetReadyToSave())
        return;
    saveTypedSheet(QStringLiteral("Are you sure you want to save Discharge Instructions and Medications?"),
                   QStringLiteral("Discharge Instructions and Medications successfully saved."),
                   index == 2 ? AfterSave::Close : AfterSave::PrintAndReload);
}

void frmDCRInstructionMedicationSheetBase::saveTypedSheet(const QString &question, const QString &saved, AfterSave after)
{
    const dischargeSheet::SheetTexts typed = typedTexts();
    const bool changed = typed.differsFrom(loadedTexts());
    const auto signer = validateNurse(question);
    if (!signer)
        return;
    // A save lost on its way back may have been kept: the boundary tells
    // it, and the next save asks first.
    storeSheet(typed, changed, signer->code);
    markSheetSaved();
    ui::MsgBox(saved, ui::vbInformation, ui::kNotification);
    if (after == AfterSave::Close) {
        close();
        return;
    }
    // The sheet is stored; only its printout failed.
    ui::printAfterSave(
        [&] {
            printStored(QStringLiteral("DischargeInstructions_MedicationSheet.rpt"), sheetPrintValues(), QString());
        });
    // Read back as stored as the click ends (its save path).
    reloadWhenSaveEnds();
}

void frmDCRInstructionMedicationSheetBase::readAfterSheetSave()
{
    if (std::exchange(m_reloadAfterSave, false))
        reloadAfterPrint();
    else if (!FromDischargeOrder())
        ReadDischargeList();
}

void frmDCRInstructionMedicationSheetBase::reloadAfterPrint()
{
    // The sheet is stored; a plan typed and not saved asks before the
    // reload drops it. No keeps the admission open: the sheet read back as
    // stored, the plan as the nurse typed it, still unsaved.
    if (mayLeave()) {
        Form_Load();
        return;
    }
    const dischargeSheet::HomeCarePlan typed = typedPlan();
    const PatientInWork admission = m_patient;
    openAdmission(admission);
    showPlan(typed, true);
}

void frmDCRInstructionMedicationSheetBase::printStored(const QString &reportFile, const QVariantList &values,
                                                       const QString &caption)
{
    modStart::OpenReport(sys::programFolder() + QStringLiteral("\\Reports\\") + reportFile, values);
    // The printout's rows (the sheet's and its lines') come in one trip; a
    // read that fails here is read again, and told, as the printout is made.
    report::readTogether({modStart::Report.get()});
    modStart::ShowReport(false, caption, false, false);
}

QVariantList frmDCRInstructionMedicationSheetBase::sheetPrintValues() const
{
    return {m_patient.IdNum.trimmed(), modStart::CompanyName, modStart::CompanyAddress, txtName->text()};
}

bool frmDCRInstructionMedicationSheetBase::sheetReadyToSave()
{
    const dischargeSheet::SheetTexts typed = typedTexts();
    if (!typed.Instructions.trimmed().isEmpty() && !typed.Medications.trimmed().isEmpty())
        return true;
    ui::MsgBox(QStringLiteral("Please enter discharge instructions and discharge medications."), ui::vbInformation,
               ui::kNotification);
    return false;
}

void frmDCRInstructionMedicationSheetBase::storeSheet(const dischargeSheet::SheetTexts &typed, bool changed,
                                                      const QString &nurse)
{
    dischargeSheet::saveSheet(m_saveSheet, m_patient.IdNum, typed, nurse, changed, LoadedTransNum);
}

void frmDCRInstructionMedicationSheetBase::lblHomeCare_Click(int index)
{
    if (index == 0) {
        leave();
        return;
    }
    if (!storedSheetRead())
        return;
    const auto signer = validateNurse(QStringLiteral("Are you sure you want to save Home Care Plan record?"));
    if (!signer)
        return;
    SaveHomeCarePlan(*signer);
    markPlanSaved();
    ui::MsgBox(QStringLiteral("Home care plan successfully saved."), ui::vbInformation, ui::kNotification);
    if (index == 1) {
        printStored(QStringLiteral("NurseHomeCarePlan.RPT"),
                    {modStart::CompanyName.trimmed(), modStart::CompanyAddress.trimmed(), m_patient.IdNum},
                    QStringLiteral("Home Care Plan"));
    }
    // The plan is stored; the sheet's own typing is not, and still asks.
    leave();
}

void frmDCRInstructionMedicationSheetBase::SaveHomeCarePlan(const modUserChecks::Signer &nurse)
{
    dischargeSheet::saveHomeCarePlan(m_savePlan,
                                     {m_patient.IdNum, m_patient.DisplayName().trimmed(), m_patient.Age,
                                      dtpOrder->Value().date()},
                                     typedPlan(), nurse.code);
}

bool frmDCRInstructionMedicationSheetBase::spellChecking() const
{
    return m_version.spellChecks && modStart::Parameters().EnableSpellChecker();
}

void frmDCRInstructionMedicationSheetBase::spellCheck(ui::RichTextBox *box)
{
    if (spellChecking() && modStart::SpellChecker)
        modStart::SpellChecker->SpellCheck(*box);
}

void frmDCRInstructionMedicationSheetBase::txtDCRInstructions_Click()
{
    if (txtDCRInstructions->textCursor().hasSelection())
        return;
    spellCheck(txtDCRInstructions);
}

void frmDCRInstructionMedicationSheetBase::txtDCRInstructions_KeyPress(int &keyAscii)
{
    if (!spellChecking())
        return;
    if (keyAscii == kBackspace)
        txtDCRInstructions->setSelColor(qint64(0));
    else if (keyAscii == ui::keyEnter || keyAscii == kSpace)
        spellCheck(txtDCRInstructions);
}

void frmDCRInstructionMedicationSheetBase::txtDCRMedications_Click()
{
    spellCheck(txtDCRMedications);
}

void frmDCRInstructionMedicationSheetBase::txtDCRMedications_KeyPress(int &keyAscii)
{
    if (!spellChecking())
        return;
    if (keyAscii == kBackspace)
        txtDCRMedications->setSelColor(qint64(0));
    else if (keyAscii == ui::keyEnter || keyAscii == kSpace)
        spellCheck(txtDCRMedications);
}

void frmDCRInstructionMedicationSheetBase::txtDCRMedications_MouseDown(int button)
{
    if (button == 2 && spellChecking() && modStart::SpellChecker)
        modStart::SpellChecker->GetSuggestions(*txtDCRMedications);
}

bool frmDCRInstructionMedicationSheetBase::chooseDoctor(const QString &filter)
{
    clsCodeSearch &search = modStart::requiredComponent(modStart::CodeSearch, "code-search", "frmDCRInstructionMedicationSheet");
    if (!search.SearchListing(filter, clsCodeSearch::ListDoctors))
        return false;
    const clsDoctorRecord &doctor = search.DoctorRecord();
    txtDoc->setText(doctor.LastName.trimmed() + QStringLiteral(", ") + doctor.FirstName.trimmed());
    return true;
}

void frmDCRInstructionMedicationSheetBase::cmdShowdoctor_Click()
{
    if (chooseDoctor(QString()))
        focusNextChild();
}

void frmDCRInstructionMedicationSheetBase::txtDoc_KeyPress(int &keyAscii)
{
    // Every key looks the doctor up by what the box held before it; a
    // doctor chosen takes the box, and the key is spent.
    if (!chooseDoctor(txtDoc->text().trimmed()))
        return;
    keyAscii = 0;
    focusNextChild();
}

void frmDCRInstructionMedicationSheetBase::txtSearch_KeyPress(int &keyAscii)
{
    if (modStart::KeyPressHelper)
        keyAscii = modStart::KeyPressHelper->AllUppers(keyAscii);
    if (keyAscii != ui::keyEnter)
        return;
    keyAscii = 0;
    frmSearchHCP &search = ui::form<frmSearchHCP>();
    search.setTarget(this);
    search.txtSearchStr->setText(txtSearch->text());
    ui::showModal(search);
}
