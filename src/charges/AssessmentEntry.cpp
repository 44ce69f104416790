// What the nurse types into an assessment's entry grid: Enter runs the step
// of the current column (the department, the item of a stocked department,
// the quantity: the charge-line steps that Post Charges shares), and an
// accepted step moves the cursor on; Up and Down change lines. Nothing is
// written to the database before the save.

#include "charges/AssessmentForm.h"

#include "charges/frmAssessmentClinical.h"
#include "charges/frmClinicalAssessmentRemarks.h"
#include "components/clsCodeSearch.h"
#include "components/clsDrug.h"
#include "components/clsListDrugs.h"
#include "components/clsPatientSearch.h"
#include "platform/ui/MsgBox.h"
#include "startup/clsParameters.h"
#include "startup/modStartComponents.h"
#include "startup/modStartDialogs.h"
#include "lookups/EntryChecks.h"
#include "lookups/LookupValues.h"
#include "lookups/modStartExamChecks.h"
#include "lookups/modStartPatientLookups.h"
#include "lookups/modStartPriceLookups.h"
#include "platform/ui/EntryGrid.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/GridEntry.h"
#include "platform/ui/NumberKind.h"
#include "startup/modStartErrors.h"
#include "startup/modStartSettings.h"

#include <QLineEdit>

charges::ChargeLineRules AssessmentForm::entryLineRules()
{
    charges::ChargeLineRules rules;
    rules.form = m_kind.formName;
    // No list price is kept; the clinical lines keep no receivable code.
    using L = charges::ChargeLine;
    rules.notKept = {&L::listPrice, &L::package, &L::dosage, &L::statAnswer};
    if (!m_kind.cashLines)
        rules.notKept << &L::arCode;
    // The receivable code the cashier books a cash line under.
    rules.arStation = QStringLiteral("ERM");
    rules.arKind = QStringLiteral("1");
    rules.cashBasisRestriction = false;
    rules.postingChecks = false;
    rules.refuseInactive = m_kind.cashLines;
    // A stocked item keyed twice loses only its description; the clinical
    // form tells the duplicate before it looks at the stock.
    rules.duplicateEmptiesDescriptionOnly = true;
    rules.stockAfterDuplicate = !m_kind.cashLines;
    // An oxygen line asks about the tank first, and a quantity refused for
    // being zero or less stays in its cell for the nurse to mend.
    rules.oxygenQuestionFirst = true;
    rules.notPositiveEmptiesQuantity = false;
    rules.messages.itemUnknown = QStringLiteral("Code does not exist.");
    rules.messages.itemInactive = QStringLiteral("Record is inactive. Please enter an active item.");
    rules.messages.sameMedicineTyped = m_kind.sameItemTyped;
    rules.messages.zeroPrice = m_kind.zeroPrice;
    rules.postingServiceRules = false;
    rules.messages.sameService = QStringLiteral("Can't charge the same service.");
    rules.messages.sameExam = rules.messages.sameService;
    rules.messages.noDoctorFee = QStringLiteral("No Record(s) found in the Doctor's Fee table. \r\n"
                                                "Please contact your IT department for further assistance.");
    if (m_kind.cashLines) {
        rules.servicePrice = [this](const clsRates &rates, const QString &department, const QString &) {
            const int row = mshflexEntry->Row();
            return department == QStringLiteral("HS") && modStart::Parameters().EnableHSPostCharge()
                       ? GetExamRate(row, rates)
                       : GetOtherRevenueRate(row, rates);
        };
    } else {
        // The clinical form charges a doctor's fee at 0: the fee is billed apart.
        rules.doctorPrice = [](int) { return QStringLiteral("0"); };
    }
    rules.stockPrice = [this](const clsDrug &drug, const QString &department) {
        return stockPrice(drug, department);
    };
    if (!m_kind.cashLines) {
        rules.quantityRule = [this](const charges::ChargeLine &line, const QString &typed) {
            return clinicalQuantity(line, typed);
        };
        rules.psiPricing = [this](int row, int consumed) { clinicalPSIPricing(row, consumed); };
    }
    return rules;
}

QString AssessmentForm::stockPrice(const clsDrug &drug, const QString &department) const
{
    const double price = m_kind.cashLines || modStart::IsRateforClinicalAssessmentByAccomodation
                       ? drug.Invent().SellingPriceIn
                       : drug.Invent().SellingPriceOut;
    QString text = lookups::numberText(price);
    // A code ending in "P" is a package, priced by the patient's room class.
    if (drug.DrugCode().trimmed().endsWith(u'P'))
        text = modStart::GetPackageRate(drug.DrugCode(), m_patient.RoomClassID);
    // One hospital's pharmacy charges cash lines at the outpatient price.
    if (department == QStringLiteral("PH") && modStart::ClientName == QStringLiteral("MORVA"))
        text = lookups::numberText(drug.Invent().SellingPriceOut);
    return text;
}

lookups::QuantityCheck AssessmentForm::clinicalQuantity(const charges::ChargeLine &line, const QString &typed)
{
    const QString department = line.department.trimmed();
    if (department == QStringLiteral("LB")) {
        // A laboratory exam is charged once unless it is a procedure open
        // to a quantity, up to its maximum.
        const double most = m_labMostForSave ? m_labMostForSave->value(lookups::codeKey(line.item.trimmed()), 1.0)
                                             : modStart::GetLabExamMaxQty(line.item);
        // Read as the quantity column reads it: "1,200" is twelve hundred,
        // never the 1 in front of its comma.
        const double value = ui::numberOf(typed, ui::kinds::measuredQuantity()).value_or(0);
        if (value <= 0 || value > most)
            return {lookups::QuantityCheck::BeyondMaximum,
                    QStringLiteral("Quantity should be > 0 and <= ") + lookups::numberText(most).prepend(u' ')
                        + QLatin1Char('.')};
        return m_steps->standardQuantityCheck(line, typed);
    }
    // Only the laboratory's lines are held to the stock here.
    return lookups::checkQuantity(typed, department != QStringLiteral("OX"));
}

void AssessmentForm::clinicalPSIPricing(int row, int consumed)
{
    m_lines->change(row, [&](Line &line) {
        // Without a reading the line waits for its quantity.
        line.quantity = consumed > 0 ? QString::number(consumed) : QString();
        line.amount = consumed >= 100 ? lookups::numberText(line.unitPriceValue.value_or(0) * consumed / 100)
                                      : line.unitPrice;
    });
}

void AssessmentForm::txtEntry_KeyDown(int &keyCode, int)
{
    if (keyCode == Qt::Key_Up || keyCode == Qt::Key_Down) {
        if (moveLine(keyCode == Qt::Key_Up ? -1 : 1))
            mshflexEntry_EnterCell();
        return;
    }
    if (keyCode != Qt::Key_Return && keyCode != Qt::Key_Enter)
        return;
    const int col = mshflexEntry->Col();
    if (enterStep(col))
        moveOn(col);
}

bool AssessmentForm::enterStep(int col)
{
    // A lookup that fails leaves the line as it was before Enter; the nurse
    // is told and may try again.
    const ui::EntryGrid::RowTexts before = m_entry->keep(mshflexEntry->Row());
    try {
        switch (col) {
        case colDept:
            return m_steps->departmentStep();
        case colItem:
            return itemStep();
        case colQuantity:
            return m_steps->quantityStep();
        case colUnitPrice:
            return unitPriceStep();
        case colAmount:
            // The amount is always computed; the box never opens on it.
            return false;
        default:
            return true;
        }
    } catch (const std::exception &error) {
        // Restores the line as it was before the step.
        m_entry->restore(before, false);
        modStart::ShowError(error);
        return false;
    }
}

bool AssessmentForm::itemStep()
{
    const QString department = m_lines->current().department;
    if (!IsListedDepartment(department.trimmed()))
        return true;
    const QString location = modStart::GetRevenueLocation(department.trimmed());
    if (location.isEmpty())
        return serviceItemStep(department);
    return m_steps->inventoryItemStep(department.trimmed(), location);
}

// ---- Exams, services and doctors' fees.

namespace assessmentEntry_detail {

/// An exam department of the clinical form and how its listing is priced.
struct ExamListing
{
    const char *department;
    int kind;
    /// CT and heart-station exams: by accommodation also at the hospital
    /// that charges them so.
    bool ctClass;
    /// That hospital charges inpatients the B rate.
    bool inpatientsAtB;
    /// "Use Portable Machine?" adds the portable surcharge.
    bool portable;
};

const ExamListing kExamListings[] = {
    {"LB", clsCodeSearch::ListLabExams, false, true, false},
    {"XR", clsCodeSearch::ListXrayExams, false, true, true},
    {"US", clsCodeSearch::ListUltrasoundExams, false, true, false},
    {"CT", clsCodeSearch::ListCTExams, true, false, false},
    {"HS", clsCodeSearch::ListHSExams, true, false, false},
    {"NU", clsCodeSearch::ListNuclearExams, false, false, false},
    {"PT", clsCodeSearch::ListPTExams, false, false, false},
    {"PA", clsCodeSearch::ListRTSExams, false, false, false},
};

/// The exam a listing found: its prices, code and name.
struct FoundExam
{
    const clsRates &rates;
    QString code;
    QString name;
};

FoundExam foundExam(const clsCodeSearch &search, int kind)
{
    switch (kind) {
    case clsCodeSearch::ListLabExams:
        return {search.LabExamRecord(), search.LabExamRecord().ResultCode, search.LabExamRecord().LabExam};
    case clsCodeSearch::ListXrayExams:
        return {search.XrayExamRecord(), search.XrayExamRecord().ResultCode, search.XrayExamRecord().XrayExam};
    case clsCodeSearch::ListUltrasoundExams:
        return {search.UltrasoundRecord(), search.UltrasoundRecord().ResultCode, search.UltrasoundRecord().UltraExam};
    case clsCodeSearch::ListCTExams:
        return {search.CTExamRecord(), search.CTExamRecord().ResultCode, search.CTExamRecord().CTExam};
    case clsCodeSearch::ListHSExams:
        return {search.HSExamRecord(), search.HSExamRecord().ResultCode, search.HSExamRecord().HSExam};
    case clsCodeSearch::ListNuclearExams:
        return {search.NuclearExamRecord(), search.NuclearExamRecord().ResultCode, search.NuclearExamRecord().NuclearExam};
    case clsCodeSearch::ListPTExams:
        return {search.PTExamRecord(), search.PTExamRecord().ResultCode, search.PTExamRecord().PTExam};
    default:
        return {search.RTSExamRecord(), search.RTSExamRecord().ResultCode, search.RTSExamRecord().RTSExam};
    }
}

bool isRateLetter(const QString &rateClass, QChar last)
{
    return rateClass.size() == 1 && rateClass[0] >= u'A' && rateClass[0] <= last;
}

void refreshAdmission()
{
    // What billing changed since the patient was opened is seen before the
    // line is priced.
    if (modStart::PatientSearch)
        modStart::PatientSearch->Admission().Refresh();
}

} // namespace assessmentEntry_detail

bool AssessmentForm::serviceItemStep(const QString &department)
{
    const QString code = department.trimmed();
    if (!m_kind.cashLines)
        return department == QStringLiteral("MD") ? m_steps->doctorFeeStep() : clinicalServiceStep(code);
    if (code == QStringLiteral("HS") && modStart::Parameters().EnableHSPostCharge())
        return m_steps->serviceStep(code, clsCodeSearch::ListHSExams);
    if (department == QStringLiteral("MD"))
        return m_steps->doctorFeeStep();
    return m_steps->serviceStep(code, clsCodeSearch::ListOtherRevenue);
}

std::optional<double> AssessmentForm::GetExamRate(int row, const clsRates &rates)
{
    assessmentEntry_detail::refreshAdmission();
    const QString rateClass = modStart::GetRoomClassification(m_patient.RoomID);
    // A room outside the classes leaves the price as it stood.
    if (!assessmentEntry_detail::isRateLetter(rateClass, u'I'))
        return m_lines->line(row).unitPriceValue.value_or(0);
    return rates.rate(rateClass);
}

std::optional<double> AssessmentForm::GetOtherRevenueRate(int row, const clsRates &rates)
{
    assessmentEntry_detail::refreshAdmission();
    return classRate(row, rates, modStart::GetRoomClassification(m_patient.RoomID), u'H');
}

std::optional<double> AssessmentForm::classRate(int row, const clsRates &rates, const QString &rateClass,
                                                QChar last) const
{
    if (assessmentEntry_detail::isRateLetter(rateClass, last))
        return rates.rate(rateClass);
    const Line &line = m_lines->line(row);
    return modStart::GetRateByClass(m_patient.IdNum, m_patient.RoomID, line.department, line.item);
}

QString AssessmentForm::clinicalRateClass(bool byAccommodation) const
{
    if (!byAccommodation)
        return modStart::RateForClinicalAssessment;
    return m_patient.IsOutPatient() ? QStringLiteral("A") : modStart::GetRoomClassification(m_patient.RoomID);
}

bool AssessmentForm::clinicalServiceStep(const QString &department)
{
    using namespace assessmentEntry_detail;
    const int row = mshflexEntry->Row();
    const bool byAccommodation = modStart::IsRateforClinicalAssessmentByAccomodation;
    clsCodeSearch &search = modStart::requiredComponent(modStart::CodeSearch, "code-search", m_kind.formName);
    const QString text = txtEntry->text().trimmed();

    search.setOtherSectionID(department);
    if (search.SearchListing(text, clsCodeSearch::ListOtherRevenue)) {
        const clsOtherRevenueRecord &record = search.OtherRevenueRecord();
        txtEntry->setText(record.ResultCode);
        if (IsDuplicateItem(record.ResultCode)) {
            ui::tell(QStringLiteral("Can't charge the same item."), ui::vbInformation);
            return false;
        }
        m_lines->change(row, [&](Line &line) {
            line.item = record.ResultCode;
            line.description = record.OtherRevenue;
        });
        refreshAdmission();
        const std::optional<double> price = classRate(row, record, clinicalRateClass(byAccommodation), u'H');
        if (!price)
            return false; // the lookup has told the nurse
        m_lines->set(row, &Line::unitPrice, lookups::numberText(*price));
        return clinicalCompletion(row, record.FixRate);
    }

    for (const ExamListing &listing : kExamListings) {
        if (department != QLatin1String(listing.department))
            continue;
        if (!search.SearchListing(text, listing.kind))
            return false;
        const FoundExam exam = foundExam(search, listing.kind);
        txtEntry->setText(exam.code);
        if (IsDuplicateItem(exam.code)) {
            ui::tell(QStringLiteral("Can't charge the same exam."), ui::vbInformation);
            return false;
        }
        m_lines->change(row, [&](Line &line) {
            line.description = exam.name;
            line.item = exam.code;
        });
        const bool binta = modStart::ClientName == QStringLiteral("BINTA");
        const QString rateClass = clinicalRateClass(listing.ctClass ? byAccommodation || binta : byAccommodation);
        std::optional<double> price = classRate(row, exam.rates, rateClass, u'H');
        if (!price)
            return false;
        if (listing.inpatientsAtB && binta && !m_patient.IsOutPatient())
            price = exam.rates.RateB;
        if (listing.portable
            && ui::MsgBox(QStringLiteral("Use Portable Machine?"), ui::vbQuestion | ui::vbYesNo,
                          QStringLiteral("Confirmation"))
                   == ui::vbYes)
            price = *price + modStart::Parameters().PortableAmount();
        m_lines->set(row, &Line::unitPrice, lookups::numberText(*price));
        return clinicalCompletion(row, exam.rates.FixRate);
    }
    if (department == QStringLiteral("PH") || department == QStringLiteral("CS"))
        return clinicalDrugStep(department);
    // Neither a revenue of the department nor one of its exams: nothing to
    // charge, and nothing to ask remarks of.
    return false;
}

bool AssessmentForm::clinicalDrugStep(const QString &department)
{
    const int row = mshflexEntry->Row();
    const bool supply = department == QStringLiteral("CS");
    // Central supply's items are item class "21"; its items are picked
    // from their list first.
    QString supplies = QStringLiteral("21");
    if (supply) {
        clsListDrugs &list = modStart::requiredComponent(modStart::DrugListCSR, "drug list", m_kind.formName);
        txtEntry->setText(list.ShowList(txtEntry->text(), false, supplies));
    }
    clsDrug &drug = modStart::requiredComponent(modStart::Drug, "drug", m_kind.formName);
    const bool found = supply ? drug.SearchDrug(txtEntry->text(), supplies) : drug.SearchDrug(txtEntry->text());
    if (!found) {
        ui::tell(QStringLiteral("Code does not exist."), ui::vbInformation);
        return false;
    }
    if (drug.Status()) {
        ui::tell(supply ? QStringLiteral("Record is inactive. Please check build file of items.")
                        : QStringLiteral("Record is inactive. Please enter an active item."),
                 ui::vbExclamation);
        return false;
    }
    txtEntry->setText(drug.DrugCode());
    if (IsDuplicateItem(drug.DrugCode())) {
        ui::tell(QStringLiteral("Can't charge the same item."), ui::vbInformation);
        return false;
    }
    m_lines->change(row, [&](Line &line) {
        line.description = drug.DrugName();
        line.item = drug.DrugCode();
        line.unitPrice = lookups::numberText(modStart::IsRateforClinicalAssessmentByAccomodation
                                                 ? drug.Invent().SellingPriceIn
                                                 : drug.Invent().SellingPriceOut);
    });
    return clinicalCompletion(row, QStringLiteral("Y"));
}

bool AssessmentForm::clinicalCompletion(int row, const QString &fixRate)
{
    // Priced by the line's numbers, read when its texts were written.
    const auto setAmount = [&](Line &line) {
        line.amount = lookups::numberText(line.quantityValue.value_or(0) * line.unitPriceValue.value_or(0));
    };
    m_lines->change(row, [&](Line &line) {
        line.arCode.clear();
        line.quantity = QStringLiteral("1");
    });
    m_lines->change(row, setAmount);

    const frmClinicalAssessmentRemarks::Answer remarks = frmClinicalAssessmentRemarks::ask(
        m_lines->line(row).item.trimmed(), m_lines->line(row).department.trimmed());
    const clsParameters &settings = modStart::Parameters();
    m_lines->change(row, [&](Line &line) {
        line.specimen = remarks.specimen;
        line.remarks = remarks.remarks;
        line.fixedRate = settings.UseBFileFixRate() ? fixRate : QStringLiteral("Y");
    });
    if (settings.UseNewNurseMarkUp()) {
        const QString markUp = m_steps->markUpStep(row);
        m_lines->change(row, [&](Line &line) {
            // The line keeps the mark-up where the flag was.
            if (!markUp.isEmpty())
                line.fixedRate = markUp;
            setAmount(line);
        });
    }
    return m_steps->zeroPriceAccepted();
}

// ---- The unit price.

bool AssessmentForm::unitPriceStep()
{
    const int row = mshflexEntry->Row();
    // Oxygen is priced by its readings: a typed price is dropped.
    if (m_lines->line(row).department.trimmed() == QStringLiteral("OX"))
        return true;
    const QString text = txtEntry->text();
    // The price read once, as the unit price's box reads it ("1,500.50"
    // is fifteen hundred and fifty centavos).
    const lookups::AmountCheck price = lookups::checkAmount(text, QStringLiteral("unit price"));
    if (!price.value || *price.value <= 0) {
        ui::tell(m_kind.cashLines ? QStringLiteral("Amount should be greater than zero(0).")
                                  : QStringLiteral("Quantity should be greater than zero(0)."),
                 ui::vbInformation);
        return false;
    }
    if (!price.accepted) {
        ui::tell(price.message, ui::vbInformation);
        return false;
    }
    const double value = *price.value;
    if (!m_kind.cashLines && modStart::ConfirmAnswer == QStringLiteral("Y")) {
        // A Stat line keeps its computed price and its surcharge.
        m_lines->set(row, &Line::amount, m_steps->statAmount(m_lines->line(row)));
        return true;
    }
    m_lines->change(row, [&](Line &line) {
        line.amount = lookups::numberText(value * line.quantityValue.value_or(0));
        line.unitPrice = text;
    });
    return true;
}

void AssessmentForm::moveOn(int col)
{
    ui::FlexGrid &grid = *mshflexEntry;
    const int row = grid.Row();
    const int maxItems = modStart::AssessmentMaxItems;
    if (IsRowComplete(row) && (maxItems == 0 || grid.Rows() <= maxItems))
        AddEntryRow(row);
    if (col == m_steps->lastColumn(row)) {
        grid.setCol(colDept);
        if (row < grid.Rows() - 1)
            grid.setRow(row + 1);
    } else {
        for (int next = grid.Col() + 1; next <= colAmount; ++next) {
            if (!IsLockedColumn(next)) {
                grid.setCol(next);
                break;
            }
        }
    }
    mshflexEntry_EnterCell();
}

bool AssessmentForm::moveLine(int direction)
{
    ui::FlexGrid &grid = *mshflexEntry;
    const int target = grid.Row() + direction;
    if (target < 1 || target >= grid.Rows())
        return false;
    const int col = grid.Col();
    const Line &line = m_lines->line(target);
    if (col == colUnitPrice && !modStart::IsAllowEditAmount && line.department != QStringLiteral("MD"))
        return false;
    if (col > colDept && line.department.trimmed().isEmpty())
        return false;
    if (col > colDescription && line.description.trimmed().isEmpty())
        return false;
    grid.setRow(target);
    return true;
}
