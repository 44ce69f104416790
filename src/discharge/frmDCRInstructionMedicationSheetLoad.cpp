// The discharge-instruction sheet: its reset, its list, opening an admission
// and loading what is stored of it.

#include "discharge/frmDCRInstructionMedicationSheet.h"

#include "components/clsPatientSearch.h"
#include "lookups/PatientValue.h"
#include "lookups/modStartPatientLookups.h"
#include "platform/db/Batch.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/LeaveGuard.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/RichTextBox.h"
#include "startup/clsParameters.h"
#include "startup/modStart.h"
#include "startup/modStartComponents.h"
#include "startup/modStartErrors.h"
#include "startup/modStartSettings.h"
#include "startup/ServerDateQuestion.h"
#include "startup/modStartUser.h"

#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>

namespace frmDCRSheetLoad_detail {

// The row colours tell the nurse who is still for discharge.
constexpr qint64 kForDischargeText = 0x8000;
constexpr qint64 kDischargedText = 0x40C0;
constexpr qint64 kOddRowBack = 0xFFFFFF;
constexpr qint64 kEvenRowBack = 0xFEE2C5;

QString dateText(const QDateTime &value, const char *format)
{
    return value.isValid() ? QLocale::c().toString(value, QString::fromLatin1(format)) : QString();
}

// The database keeps "not discharged" as the zero date.
bool isDischarged(const QDateTime &value)
{
    return value.isValid() && value.date().year() > 1900;
}

} // namespace frmDCRSheetLoad_detail

using namespace frmDCRSheetLoad_detail;

void frmDCRInstructionMedicationSheetBase::Form_Initialize()
{
    if (m_resetting)
        return;
    m_resetting = true;
    m_patient = PatientInWork();
    clearPatientFields();
    // The banner names the admission open on the sheet; once the sheet is
    // put away (a save reloading it, the list chosen again) no name stays
    // above a list or an empty sheet.
    lblPatient->clear();
    lblPatient->setVisible(false);
    imgPatient->setVisible(false);
    if (FromDischargeOrder())
        setTabs(false, true, 1);
    else
        setTabs(true, false, 0);
    applyButtonMode();
    resetVersion();
    markAllSaved();
    m_resetting = false;
}

void frmDCRInstructionMedicationSheetBase::Form_Load()
{
    Form_Initialize();
    if (FromDischargeOrder())
        openAdmission(*m_orderPatient);
    else
        LoadDischargeList();
    applyButtonMode();
    // The server's dates the list put in the plan's pickers are not typing.
    markAllSaved();
}

void frmDCRInstructionMedicationSheetBase::clearPatientFields()
{
    LoadedInstructions.clear();
    LoadedMedications.clear();
    LoadedCheckUpTo.clear();
    LoadedCheckUpInOn.clear();
    LoadedTransNum = 0;
    for (QLineEdit *box : {txtFinalDiagnosis, txtDoctors, txtCS, txtAge, txtSex, txtIDnum, txtADMDate, txtADMTime, txtDcrDate,
                           txtDcrTime, txtCheckUp, txtCheckInOn, txtSearch, txtDescID, txtName, txtPhysician, txtAge2, txtAdmNum,
                           txtDoc, txtReceivedBy, txtGuardian, txtDiscNurse})
        box->clear();
    txtDCRInstructions->clear();
    txtDCRMedications->clear();
    for (QPlainTextEdit *box : {txtActivityLevel, txtDietInstructions, txtObserve, txtTreatments, txtConsideration})
        box->clear();
    FilledPlanTexts.clear();
}

void frmDCRInstructionMedicationSheetBase::setTabs(bool list, bool sheet, int selected)
{
    // The tab to show first: a tab made unavailable while it shows would
    // hand its place to a neighbour of its own choosing.
    tabDcr->setTabEnabled(selected, true);
    tabDcr->setTab(selected);
    tabDcr->setTabEnabled(0, list);
    // Every tab after the list shows the open admission.
    for (int tab = 1; tab < tabDcr->Tabs(); ++tab)
        tabDcr->setTabEnabled(tab, sheet);
}

void frmDCRInstructionMedicationSheetBase::setButtonMode(ButtonMode mode)
{
    m_buttonMode = mode;
    const bool print = mode == ButtonMode::Print;
    lblExit[1]->setShown(print);
    lblHomeCare[1]->setShown(print);
    lblExit[2]->setShown(!print);
    lblHomeCare[2]->setShown(!print);
}

void frmDCRInstructionMedicationSheetBase::applyButtonMode()
{
    // From a discharge order the nurse saves drafts, printed later from the
    // patient list, unless the hospital lets her print there too.
    if (FromDischargeOrder() && !(m_version.honoursAllowPrintHCPDraft && modStart::Parameters().AllowPrintHCPDraft()))
        setButtonMode(ButtonMode::Draft);
    else
        ShowPrintButtons();
}

void frmDCRInstructionMedicationSheetBase::ShowPrintButtons()
{
    setButtonMode(ButtonMode::Print);
}

void frmDCRInstructionMedicationSheetBase::showServerDates(const QDateTime &now)
{
    modStart::ServerDate = now;
    dtpOrder->setValue(modStart::ServerDate.date());
    dtDocDate->setValue(modStart::ServerDate.date());
    dtReceivedDate->setValue(modStart::ServerDate.date());
    setVersionServerDates();
}

void frmDCRInstructionMedicationSheetBase::LoadDischargeList()
{
    // The list and the server's clock come in one trip.
    db::Batch batch(db::shared());
    dischargeSheet::askDischargeList(batch, modStart::StationID);
    batch.add(modStart::ServerDateQuestion());
    dischargeSheet::Answers answers = dischargeSheet::askTogether(batch);
    showDischargeList(dischargeSheet::dischargeListOf(answers.next()));
    showServerDates(modStart::ServerDateFrom(answers.next()));
}

void frmDCRInstructionMedicationSheetBase::ReadDischargeList()
{
    showDischargeList(dischargeSheet::loadDischargeList(modStart::StationID));
}

void frmDCRInstructionMedicationSheetBase::showDischargeList(std::vector<dischargeSheet::ListRow> list)
{
    ui::FlexGrid &grid = *mshFlexDcrList;
    grid.setRedraw(false);
    m_list = std::move(list);
    QStringList names;
    for (const dischargeSheet::ListColumn &column : dischargeSheet::kListColumns)
        names << QString::fromLatin1(column.name);
    QVector<QVector<QVariant>> cells;
    cells.reserve(qsizetype(m_list.size()));
    for (const dischargeSheet::ListRow &row : m_list) {
        QVector<QVariant> shown;
        for (const QString &text : row.cells)
            shown << text;
        cells << shown;
    }
    grid.Clear();
    grid.setDataSource(db::Recordset(names, cells));
    for (int c = 0; c < int(std::size(dischargeSheet::kListColumns)); ++c)
        grid.setColWidth(c, dischargeSheet::kListColumns[c].width);
    grid.setEnabled(!m_list.empty());
    showListColours();
    grid.setRedraw(true);
    ShowPrintButtons();
}

void frmDCRInstructionMedicationSheetBase::showListColours()
{
    ui::FlexGrid &grid = *mshFlexDcrList;
    for (int r = 1; r <= int(m_list.size()); ++r) {
        const qint64 back = r % 2 == 1 ? kOddRowBack : kEvenRowBack;
        const qint64 text = m_list[std::size_t(r - 1)].IsDischarged() ? kDischargedText : kForDischargeText;
        for (int c = 1; c < grid.Cols(); ++c) {
            grid.setCellBackColor(r, c, back);
            grid.setCellForeColor(r, c, text);
        }
    }
}

void frmDCRInstructionMedicationSheetBase::mshFlexDcrList_EnterCell()
{
    // A chosen row keeps the colour of its patient's status.
    const int r = mshFlexDcrList->Row();
    if (r < 1 || r > int(m_list.size()))
        return;
    mshFlexDcrList->setForeColorSel(m_list[std::size_t(r - 1)].IsDischarged() ? kDischargedText : kForDischargeText);
}

void frmDCRInstructionMedicationSheetBase::cmdRefreshList_Click()
{
    // The refresh puts the open sheet away with the list.
    if (!mayLeave())
        return;
    Form_Load();
}

void frmDCRInstructionMedicationSheetBase::tabDcr_Click(int previousTab)
{
    if (tabDcr->Tab() != 0 || m_resetting)
        return;
    // Back on the list the sheet is put away unsaved, so typing on it asks
    // first, every time; No keeps the nurse on the tab she was typing on.
    // The tab goes back as a click would, so that the tabs know where the
    // nurse is and the next click on the list asks again. The list stays as
    // it was loaded.
    if (!mayLeave()) {
        tabDcr->setTab(previousTab);
        return;
    }
    Form_Initialize();
}

void frmDCRInstructionMedicationSheetBase::mshFlexDcrList_DblClick()
{
    const int r = mshFlexDcrList->Row();
    if (!mshFlexDcrList->isEnabled() || r < 1 || r > int(m_list.size()))
        return;
    // Another admission, or the same one read again, replaces the sheet.
    if (!mayLeave())
        return;
    clsPatientSearch &search =
        modStart::requiredComponent(modStart::PatientSearch, "patient-search", "frmDCRInstructionMedicationSheet");
    // The row's admission replaces the one the search held; reading that one
    // again first would cost the nurse a trip for nothing.
    const dischargeSheet::ListRow &row = m_list[std::size_t(r - 1)];
    if (!search.ValidateAdmission(row.IdNum))
        throw db::DbError(QStringLiteral("Admission %1 could not be found.").arg(row.IdNum),
                          QStringLiteral("frmDCRInstructionMedicationSheet"));
    openAdmission(lookups::patientValue(search.Admission(), nullptr));
}

void frmDCRInstructionMedicationSheetBase::openAdmission(const PatientInWork &admission)
{
    clearPatientFields();
    m_patient = admission;
    LoadDischargeInstructions();
    spellCheck(txtDCRInstructions);
    spellCheck(txtDCRMedications);
    if (FromDischargeOrder()) {
        setTabs(false, true, 1);
    } else {
        lblPatient->setText(m_patient.DisplayName().trimmed());
        lblPatient->setVisible(true);
        imgPatient->setVisible(true);
        setTabs(true, true, 1);
    }
    markAllSaved();
}

void frmDCRInstructionMedicationSheetBase::showPatient(const QString &finalDiagnosis)
{
    const PatientInWork &p = m_patient;
    txtName->setText(p.DisplayName().trimmed());
    txtSex->setText(p.Sex);
    txtCS->setText(p.CivilStatus);
    // The final diagnosis is the one recorded for the admission's discharge;
    // before it is written the box stays empty rather than pass the
    // admitting diagnosis off as final. The printed sheet reads the same.
    txtFinalDiagnosis->setText(finalDiagnosis);
    txtAge->setText(p.Age);
    txtAge2->setText(p.Age);
    txtIDnum->setText(p.IdNum);
    txtAdmNum->setText(p.IdNum);
    txtDoctors->setText(p.AttendingDoctor);
    txtPhysician->setText(p.AttendingDoctor);
    // From a discharge order the date boxes show the time as well.
    const char *dateFormat = FromDischargeOrder() ? "MM/dd/yyyy hh:mm:ss AP" : "MM/dd/yyyy";
    txtADMDate->setText(dateText(p.AdmissionDate, dateFormat));
    txtADMTime->setText(dateText(p.AdmissionDate, "hh:mm:ss AP"));
    if (isDischarged(p.DischargeDate)) {
        txtDcrDate->setText(dateText(p.DischargeDate, dateFormat));
        txtDcrTime->setText(dateText(p.DischargeDate, "hh:mm:ss AP"));
    }
    for (QLineEdit *box : {txtName, txtFinalDiagnosis, txtDoctors, txtPhysician})
        box->setCursorPosition(0);
    showVersionPatient();
}

void frmDCRInstructionMedicationSheetBase::LoadDischargeInstructions()
{
    // Reported; the admission still opens, its stored sheet not shown, and
    // nothing typed over the empty boxes may replace it unseen. The
    // admission's own boxes and the server's dates are the sheet's too.
    // Everything the sheet shows of the admission is asked in one trip.
    m_work.opening();
    m_work.read(
        [this] {
            // What the saves write back over rides in the same trip and is
            // held for them as the boxes show it: another station's save
            // since is not stored over, nor one during the read held unseen.
            const discharge::OpeningAnswers opening = discharge::readOpening(
                m_work, writtenBack(),
                [this](db::Batch &batch) {
                    batch.add(modStart::FinalDiagnosisQuestion(m_patient.IdNum));
                    batch.add(modStart::ServerDateQuestion());
                    askStored(batch);
                },
                dischargeSheet::kStoredAsked);
            dischargeSheet::Answers answers(opening.shown);
            showPatient(modStart::FinalDiagnosisFrom(answers.next()));
            showServerDates(modStart::ServerDateFrom(answers.next()));
            showStored(answers);
        },
        [](const std::exception &error) { modStart::ShowError(error); });
}

bool frmDCRInstructionMedicationSheetBase::storedSheetRead()
{
    return m_work.allowsSave();
}

void frmDCRInstructionMedicationSheetBase::refuseUnreadSheet()
{
    ui::MsgBox(unreadSheetText(), ui::vbInformation, ui::kNotification);
}

void frmDCRInstructionMedicationSheetBase::askStored(db::Batch &batch)
{
    dischargeSheet::askStoredSheet(batch, m_patient.IdNum);
    dischargeSheet::askHomeCarePlan(batch, m_patient.IdNum);
}

QList<frmDCRInstructionMedicationSheetBase::WrittenBack> frmDCRInstructionMedicationSheetBase::writtenBack() const
{
    return {{{&m_saveSheet}, dischargeSheet::sheetRows(m_patient.IdNum)},
            {{&m_savePlan}, dischargeSheet::homeCarePlanRows(m_patient.IdNum)}};
}

void frmDCRInstructionMedicationSheetBase::showStored(dischargeSheet::Answers &answers)
{
    const auto stored = dischargeSheet::storedSheetOf(answers.next());
    const auto plan = dischargeSheet::homeCarePlanOf(answers.next());
    if (stored)
        showStoredSheet(*stored);
    if (plan)
        showPlan(*plan, m_version.doctorFromPlan);
    if (!m_version.doctorFromPlan)
        txtDoc->setText(LoadedCheckUpTo);
}

void frmDCRInstructionMedicationSheetBase::showStoredSheet(const dischargeSheet::StoredSheet &stored)
{
    txtCS->setText(stored.CivilStatus);
    txtSex->setText(stored.Sex);
    txtAge->setText(stored.Age);
    txtAge2->setText(stored.Age);
    txtDoctors->setText(stored.Physician);
    txtPhysician->setText(stored.Physician);
    txtFinalDiagnosis->setText(stored.FinalDiagnosis);
    txtDCRInstructions->setPlainText(stored.texts.Instructions);
    txtDCRMedications->setPlainText(stored.texts.Medications);
    txtCheckUp->setText(stored.texts.CheckUpTo);
    txtCheckInOn->setText(stored.texts.CheckUpInOn);
    LoadedInstructions = stored.texts.Instructions;
    LoadedMedications = stored.texts.Medications;
    LoadedCheckUpTo = stored.texts.CheckUpTo;
    LoadedCheckUpInOn = stored.texts.CheckUpInOn;
    LoadedTransNum = stored.TransNum;
}

void frmDCRInstructionMedicationSheetBase::showPlan(const dischargeSheet::HomeCarePlan &plan, bool withDoctor)
{
    txtActivityLevel->setPlainText(plan.ActivityLevel);
    txtDietInstructions->setPlainText(plan.DietInstruction);
    txtConsideration->setPlainText(plan.Consideration);
    txtObserve->setPlainText(plan.WhatToObserve);
    txtTreatments->setPlainText(plan.Treatment);
    txtReceivedBy->setText(plan.ReceivedBy);
    txtGuardian->setText(plan.GuardianName);
    txtDiscNurse->setText(plan.DischargeNurse);
    if (plan.DocDate.isValid())
        dtDocDate->setValue(plan.DocDate);
    if (plan.ReceivedDate.isValid())
        dtReceivedDate->setValue(plan.ReceivedDate);
    txtDescID->setText(plan.DescriptionId);
    txtSearch->setText(plan.Description);
    if (withDoctor)
        txtDoc->setText(plan.DocName);
    FilledPlanTexts = planTexts();
}

dischargeSheet::HomeCarePlan frmDCRInstructionMedicationSheetBase::typedPlan() const
{
    dischargeSheet::HomeCarePlan plan;
    plan.ActivityLevel = txtActivityLevel->toPlainText();
    plan.DietInstruction = txtDietInstructions->toPlainText();
    plan.Consideration = txtConsideration->toPlainText();
    plan.WhatToObserve = txtObserve->toPlainText();
    plan.Treatment = txtTreatments->toPlainText();
    plan.ReceivedBy = txtReceivedBy->text();
    plan.GuardianName = txtGuardian->text();
    plan.DischargeNurse = txtDiscNurse->text();
    plan.DocDate = dtDocDate->Value().date();
    plan.ReceivedDate = dtReceivedDate->Value().date();
    plan.DescriptionId = txtDescID->text();
    plan.Description = txtSearch->text();
    plan.DocName = txtDoc->text();
    return plan;
}

QStringList frmDCRInstructionMedicationSheetBase::planTexts() const
{
    return {txtActivityLevel->toPlainText(), txtDietInstructions->toPlainText(), txtTreatments->toPlainText(),
            txtObserve->toPlainText(), txtConsideration->toPlainText()};
}

void frmDCRInstructionMedicationSheetBase::TakeTemplate(const QString &code, const QString &title,
                                                        const hcpTemplates::TemplateTexts &texts)
{
    if (!ui::mayReplaceTyping(planTexts(), FilledPlanTexts,
                              QStringLiteral("The home care plan typed will be replaced by the template chosen. "
                                             "Do you want to replace it?"),
                              ui::kConfirmation))
        return;
    txtDescID->setText(code);
    txtSearch->setText(title);
    txtActivityLevel->setPlainText(texts.ActivityLevel);
    txtDietInstructions->setPlainText(texts.DietInstruction);
    txtTreatments->setPlainText(texts.Treatment);
    txtObserve->setPlainText(texts.WhatToObserve);
    txtConsideration->setPlainText(texts.Consideration);
    FilledPlanTexts = planTexts();
}

void frmDCRInstructionMedicationSheetBase::markAllSaved()
{
    markClean();
}

QVariantList frmDCRInstructionMedicationSheetBase::typedSheetValues() const
{
    const dischargeSheet::SheetTexts typed = typedTexts();
    return {typed.Instructions, typed.Medications, typed.CheckUpTo, typed.CheckUpInOn};
}

QVariantList frmDCRInstructionMedicationSheetBase::typedPlanValues() const
{
    const dischargeSheet::HomeCarePlan plan = typedPlan();
    return {plan.ActivityLevel, plan.DietInstruction, plan.Consideration, plan.WhatToObserve, plan.Treatment,
            plan.ReceivedBy,    plan.GuardianName,    plan.DischargeNurse, plan.DocDate,       plan.ReceivedDate,
            plan.DescriptionId, plan.Description,     plan.DocName};
}

dischargeSheet::SheetTexts frmDCRInstructionMedicationSheetBase::typedTexts() const
{
    return {txtDCRInstructions->toPlainText(), txtDCRMedications->toPlainText(), txtCheckUp->text(), txtCheckInOn->text()};
}

dischargeSheet::SheetTexts frmDCRInstructionMedicationSheetBase::loadedTexts() const
{
    return {LoadedInstructions, LoadedMedications, LoadedCheckUpTo, LoadedCheckUpInOn};
}
