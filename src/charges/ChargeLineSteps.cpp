#include "charges/ChargeLineSteps.h"

#include "charges/frmDoctorsFee.h"
#include "charges/frmMarkUp.h"
#include "charges/frmPSIReading.h"

#include "components/clsCodeSearch.h"
#include "components/clsDrug.h"
#include "components/clsListDrugs.h"
#include "lookups/LookupValues.h"
#include "lookups/modStartAccountChecks.h"
#include "lookups/modStartExamChecks.h"
#include "lookups/modStartPatientLookups.h"
#include "lookups/modStartPharmacyChecks.h"
#include "lookups/modStartPriceLookups.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/GridEntry.h"
#include "platform/ui/MsgBox.h"
#include "startup/clsParameters.h"
#include "startup/frmSupervisorAccessCode.h"
#include "startup/modStartComponents.h"
#include "startup/modStartDatabase.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartErrors.h"
#include "startup/modStartPatient.h"
#include "startup/modStartSettings.h"

#include <QLineEdit>

namespace charges {

// The two readings of a cell that the charge forms make: the number at its
// start (0 when there is none), and a cell that must hold a number (an
// empty cell is an error).
double ChargeLineSteps::num(const QString &text)
{
    return lookups::leadingNumber(text);
}

double ChargeLineSteps::strictnum(const QString &text)
{
    return lookups::typedNumber(text);
}

bool ChargeLineSteps::isClient(const char *client)
{
    return modStart::ClientName == QLatin1String(client);
}

using lookups::numberText;
using ui::tell;

ChargeLineSteps::ChargeLineSteps(ui::GridEntry &entry, const ui::ListView &departments, ChargeLineColumns columns,
                                 ChargeLineRules rules)
    : m_entry(entry), m_departments(departments), m_columns(columns), m_rules(std::move(rules))
{
}

// ---- Cells and the box.

ui::FlexGrid &ChargeLineSteps::grid() const
{
    return *m_entry.grid();
}

QString ChargeLineSteps::cell(int row, int col) const
{
    return col < 0 ? QString() : grid().TextMatrix(row, col);
}

void ChargeLineSteps::setCell(int row, int col, const QString &text)
{
    if (col >= 0)
        grid().setTextMatrix(row, col, text);
}

QString ChargeLineSteps::typed() const
{
    return m_entry.box()->text();
}

void ChargeLineSteps::setTyped(const QString &text)
{
    // The box limits what a nurse types; a code the step writes back into
    // it stands whole, or a second Enter would look up a cut code.
    QLineEdit *box = m_entry.box();
    if (text.size() > box->maxLength())
        box->setMaxLength(int(text.size()));
    box->setText(text);
}

void ChargeLineSteps::cursorTo(int col)
{
    ui::FlexGrid &g = grid();
    if (g.Col() != col) {
        g.setCol(col);
        return;
    }
    if (m_placeBox)
        m_placeBox();
    else
        m_entry.place(g.Row(), col);
}

void ChargeLineSteps::emptyRow(int firstCol)
{
    grid().blankRow(grid().Row(), firstCol);
}

bool ChargeLineSteps::refuseLine(int firstCol, int col)
{
    emptyRow(firstCol);
    m_entry.box()->clear();
    cursorTo(col);
    return false;
}

void ChargeLineSteps::setAmountOfQuantity(int row)
{
    setCell(row, m_columns.amount,
            numberText(num(cell(row, m_columns.quantity)) * num(cell(row, m_columns.unitPrice))));
}

bool ChargeLineSteps::stocked(const QString &department) const
{
    return m_rules.stocked ? m_rules.stocked(department) : modStart::GetRevenueLocation(department);
}

bool ChargeLineSteps::isPackageRow(int row) const
{
    return !cell(row, m_columns.package).isEmpty();
}

// ---- The rules of a line.

bool ChargeLineSteps::IsDepartmentListed(const QString &code) const
{
    if (code.trimmed().isEmpty())
        return false;
    for (int i = 0; i < m_departments.itemCount(); ++i) {
        if (m_departments.itemText(i) == code)
            return true;
    }
    return false;
}

bool ChargeLineSteps::IsDuplicateItem(const QString &code) const
{
    const ui::FlexGrid &g = grid();
    const int current = g.Row();
    const QString department = cell(current, m_columns.department).trimmed();
    const int last = m_rules.duplicateOnLastLine ? g.Rows() - 1 : g.Rows() - 2;
    for (int row = 1; row <= last; ++row) {
        if (row != current && cell(row, m_columns.department).trimmed() == department
            && cell(row, m_columns.item).trimmed() == code.trimmed())
            return true;
    }
    return false;
}

bool ChargeLineSteps::CheckCashBasisRestriction(const QString &itemID, const QString &revenueID)
{
    try {
        const db::Recordset location = db::shared().query(
            QStringLiteral("SELECT isnull(b.LocationID, '') as LocationID FROM BUILD_FILE..tbcorevenuecode a "
                           "LEFT JOIN INVENTORY..tbInvLocation b on a.ItemName = b.Location WHERE a.RevenueID = ?"),
            {revenueID.trimmed()});
        if (location.eof())
            throw db::DbError(QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                                             "Requested operation requires a current record."),
                              QStringLiteral("CheckCashBasisRestriction"));
        const bool stockItem = !location.field(QStringLiteral("LocationID")).toString().isEmpty();
        const db::Recordset flag = db::shared().query(
            stockItem ? QStringLiteral("Select Isnull(Unrestricted, 0) as value from INVENTORY..tbInvMaster Where ItemID = ?")
                      : QStringLiteral("Select Isnull(Unrestricted, 0) as value from Build_File..TbCoOtherRevenue "
                                       "Where OtherRevenueID = ?"),
            {itemID.trimmed()});
        if (flag.eof() || lookups::toLong(flag.field(QStringLiteral("value"))) != 0)
            return false;
        tell(QStringLiteral("This ITEM/SERVICE/EXAM is restricted for cash basis patients."), ui::vbExclamation);
        return true;
    } catch (const std::exception &error) {
        modStart::ShowError(error);
        return false;
    }
}

bool ChargeLineSteps::cashBasisRefuses(const QString &code, const QString &department)
{
    return m_rules.cashBasisRestriction && isClient("QEV") && modStart::IsNursingCashBasis(m_patient.IdNum)
           && CheckCashBasisRestriction(code, department);
}

std::optional<double> ChargeLineSteps::ServiceRate(const clsRates &rates, const QString &department, const QString &item)
{
    if (m_rules.servicePrice)
        return m_rules.servicePrice(rates, department, item);
    const clsParameters &settings = modStart::Parameters();
    modStart::PatientClass = m_patient.IsOutPatient() ? QStringLiteral("O") : QStringLiteral("I");
    QString letter = m_rules.rateLetter ? m_rules.rateLetter()
                                        : modStart::GetPatientType(m_patient.IdNum, modStart::PatientClass, m_patient.RoomID);
    if (settings.EnableHMORate() && modStart::CheckIfHMO(m_patient.IdNum))
        letter = QStringLiteral("H");
    if (letter.size() == 1 && letter >= QStringLiteral("A") && letter <= QStringLiteral("I")) {
        if (letter == QStringLiteral("H") && settings.HMORateByRoomClass() && !m_patient.IsOutPatient())
            return modStart::GetHMORateByClass(m_patient.IdNum, m_patient.RoomID, department, item);
        return rates.rate(letter);
    }
    return modStart::GetRateByClass(m_patient.IdNum, m_patient.RoomID, department, item);
}

lookups::QuantityCheck ChargeLineSteps::quantityCheck(int row, const QString &quantity)
{
    if (m_rules.quantityRule)
        return m_rules.quantityRule(row, quantity);
    return standardQuantityCheck(row, quantity);
}

lookups::QuantityCheck ChargeLineSteps::standardQuantityCheck(int row, const QString &quantity)
{
    const QString department = cell(row, m_columns.department).trimmed();
    // Oxygen is counted in readings, and a package's quantities are the
    // package's own: neither takes the whole-number or stock rule.
    if (department == QStringLiteral("OX") || isPackageRow(row))
        return lookups::checkQuantity(quantity, false);
    std::optional<double> onHand;
    // The row's own item at the row's own location: the nurse may have come
    // back to an older row with Up or Down, and the drug component holds
    // whichever item was looked up last.
    if (modStart::AllowZeroOnHand && lookups::leadingNumber(quantity) > 0 && stocked(department)) {
        const QString location = cell(row, m_columns.location).isEmpty() ? modStart::RevenueLocationID
                                                                         : cell(row, m_columns.location);
        onHand = modStart::GetDrugOnHand(location, cell(row, m_columns.item));
    }
    return lookups::checkQuantity(quantity, true, onHand);
}

QString ChargeLineSteps::numbersRefusal(int row)
{
    const lookups::QuantityCheck quantity = quantityCheck(row, cell(row, m_columns.quantity));
    if (!quantity.accepted())
        return quantity.message;
    // A unit price worked out of a typed amount may carry more decimals.
    for (const auto &[col, what] : {std::pair{m_columns.unitPrice, QStringLiteral("unit price")},
                                    std::pair{m_columns.amount, QStringLiteral("amount")}}) {
        const lookups::AmountCheck amount = lookups::checkAmount(cell(row, col), what, false);
        if (!amount.accepted)
            return amount.message;
    }
    return {};
}

bool ChargeLineSteps::numbersPass(const std::function<bool(int row)> &complete)
{
    for (int row = 1; row < grid().Rows(); ++row) {
        if (!complete(row))
            continue;
        if (const QString refusal = numbersRefusal(row); !refusal.isEmpty()) {
            ui::MsgBox(refusal, ui::vbInformation, ui::kNotification);
            return false;
        }
    }
    return true;
}

QString ChargeLineSteps::statAmount(int row) const
{
    if (m_rules.statAmount)
        return m_rules.statAmount(row);
    const QString quantity = cell(row, m_columns.quantity);
    const QString price = cell(row, m_columns.unitPrice);
    // The surcharge per unit is taken at its text form before it is
    // multiplied, as the slips and the bill show it.
    const double surcharge = num(numberText(strictnum(price) * modStart::CashStatRate / 100));
    return numberText(num(quantity) * num(price) + num(quantity) * surcharge);
}

bool ChargeLineSteps::isUnitPriceOpen(int row) const
{
    return cell(row, m_columns.department) == QStringLiteral("MD") || cell(row, m_columns.fixedRate) == QStringLiteral("N")
           || modStart::IsAllowEditAmount;
}

int ChargeLineSteps::lastColumn(int row) const
{
    if (!modStart::IsShowAmount)
        return m_columns.quantity;
    if (cell(row, m_columns.fixedRate) == QStringLiteral("N") || modStart::IsAllowEditAmount)
        return m_columns.unitPrice;
    return cell(row, m_columns.department) == QStringLiteral("MD") ? m_columns.unitPrice : m_columns.quantity;
}

// ---- Department and item.

bool ChargeLineSteps::departmentStep()
{
    const int row = grid().Row();
    const QString text = typed();
    const QString old = cell(row, m_columns.department);
    setCell(row, m_columns.department, text);
    if (!IsDepartmentListed(text.trimmed())) {
        tell(m_rules.messages.departmentUnknown, ui::vbInformation);
        if (!m_rules.keepUnlistedDepartment)
            setCell(row, m_columns.department, old);
        return false;
    }
    const QString description = cell(row, m_columns.description);
    if (!old.isEmpty() && old != text && !description.trimmed().isEmpty()) {
        if (ui::MsgBox(QStringLiteral("This will remove ") + description
                           + QStringLiteral(".\r\n\r\nAre you sure you want to continue?"),
                       ui::vbQuestion | ui::vbYesNo, QStringLiteral("Confirmation"))
            == ui::vbNo) {
            setCell(row, m_columns.department, old);
            m_entry.hide();
            return false;
        }
        emptyRow(m_columns.item);
    }
    return true;
}

bool ChargeLineSteps::itemStep()
{
    const QString department = cell(grid().Row(), m_columns.department).trimmed();
    if (!IsDepartmentListed(department))
        return true;
    if (stocked(department))
        return inventoryItemStep(department);
    return serviceItemStep(department);
}

bool ChargeLineSteps::serviceItemStep(const QString &department)
{
    if (m_rules.doctorDepartments.contains(department))
        return doctorFeeStep();
    if (m_rules.heartStationExams && department == QStringLiteral("HS") && modStart::Parameters().EnableHSPostCharge())
        return serviceStep(department, clsCodeSearch::ListHSExams);
    return serviceStep(department, clsCodeSearch::ListOtherRevenue);
}

bool ChargeLineSteps::serviceStep(const QString &department, int kind)
{
    const int row = grid().Row();
    const clsParameters &settings = modStart::Parameters();
    const bool heartStation = kind == clsCodeSearch::ListHSExams;
    clsCodeSearch &search = modStart::requiredComponent(modStart::CodeSearch, "code-search", m_rules.form);
    if (!heartStation)
        search.setOtherSectionID(department);
    if (!search.SearchListing(typed().trimmed(), kind))
        return false;
    const clsRates &rates = heartStation ? static_cast<const clsRates &>(search.HSExamRecord())
                                         : static_cast<const clsRates &>(search.OtherRevenueRecord());
    const QString code = heartStation ? search.HSExamRecord().ResultCode : search.OtherRevenueRecord().ResultCode;
    const QString description = heartStation ? search.HSExamRecord().HSExam : search.OtherRevenueRecord().OtherRevenue;
    setTyped(code);

    if (cashBasisRefuses(code, department))
        return false;
    if (m_rules.chargedTodayCheck && (heartStation || m_rules.postingServiceRules)
        && modStart::CheckChargePostedToday(m_patient.IdNum, code, department))
        return false;
    if (IsDuplicateItem(code)) {
        tell(heartStation ? m_rules.messages.sameExam : m_rules.messages.sameService, ui::vbInformation);
        return false;
    }
    setCell(row, m_columns.item, code);
    setCell(row, m_columns.description, description);
    if (!heartStation && m_rules.hasOpenTank && settings.AllowOpenCloseTank()
        && cell(row, m_columns.department) == QStringLiteral("OX") && code == settings.OXTankItemCode()
        && m_rules.hasOpenTank(m_patient.IdNum)) {
        ui::MsgBox(QStringLiteral("Sorry, patient still has an open oxygen tank."), ui::vbCritical,
                   QStringLiteral("Warning"));
        return false;
    }

    const std::optional<double> rate = ServiceRate(rates, department, code);
    if (!rate)
        return false; // the lookup has told the nurse
    double price = *rate;
    if (m_rules.postingServiceRules && settings.AllowInternationalRate() && modStart::IsInternationalPatient(m_patient.IdNum))
        price = strictnum(numberText(price)) * 1.1;
    if (m_rules.markUps && m_rules.postingServiceRules && settings.AutoAdditionalMarkUp() && modStart::IsAdditionalMarkupOn())
        price = strictnum(numberText(price)) * 1.2;
    setCell(row, m_columns.unitPrice, numberText(price));
    setCell(row, m_columns.arCode, modStart::GetARCode(department, m_rules.arStation, m_rules.arKind));
    setCell(row, m_columns.quantity, QStringLiteral("1"));
    // The list price is the rate before the nurse's own mark-up.
    setCell(row, m_columns.listPrice, cell(row, m_columns.unitPrice));
    setAmountOfQuantity(row);
    if (m_rules.markUps && m_rules.postingServiceRules && !heartStation && settings.UseNewNurseMarkUp()
        && cell(row, m_columns.department) == QStringLiteral("NS")) {
        markUpStep(row);
        setAmountOfQuantity(row);
    }
    setCell(row, m_columns.fixedRate, settings.UseBFileFixRate() ? rates.FixRate : QStringLiteral("Y"));
    return zeroPriceAccepted();
}

QString ChargeLineSteps::markUpStep(int row)
{
    ui::showModal(ui::form<frmMarkUp>());
    ui::unload<frmMarkUp>();
    if (modStart::MarkUpRate <= 0)
        return {};
    const double unit = num(cell(row, m_columns.unitPrice));
    if (modStart::MarkUpMode == 1) {
        setCell(row, m_columns.unitPrice, numberText(unit * (modStart::MarkUpRate + 1)));
        // A per-cent rate is shown as the slips show a positive number:
        // with a blank before it.
        return QLatin1Char(' ') + numberText(modStart::MarkUpRate * 100) + QLatin1Char('%');
    }
    if (modStart::MarkUpMode == 2) {
        setCell(row, m_columns.unitPrice, numberText(unit + modStart::MarkUpRate));
        return numberText(modStart::MarkUpRate);
    }
    return {};
}

bool ChargeLineSteps::doctorFeeStep()
{
    const int row = grid().Row();
    clsCodeSearch &search = modStart::requiredComponent(modStart::CodeSearch, "code-search", m_rules.form);
    if (!search.SearchListing(typed(), clsCodeSearch::ListDoctors))
        return false;
    const clsDoctorRecord &doctor = search.DoctorRecord();
    const QString code = doctor.ResultCode.trimmed();
    setTyped(code);
    setCell(row, m_columns.item, code);
    setCell(row, m_columns.description, doctor.LastName.trimmed() + QStringLiteral(", ") + doctor.FirstName.trimmed());
    setCell(row, m_columns.quantity, QStringLiteral("1"));
    const QString department = cell(row, m_columns.department).trimmed();
    if (cashBasisRefuses(code, department))
        return false;
    // A doctor may be charged on several rows: no duplicate check here.
    if (m_rules.doctorPrice) {
        setCell(row, m_columns.unitPrice, m_rules.doctorPrice(row));
        return zeroPriceAccepted();
    }
    if (!modStart::HasDoctorBillRate(code) && modStart::IsShowAmount) {
        const QString rateClass = m_patient.IsOutPatient() ? modStart::GetOPDClassification(m_patient.IdNum)
                                                           : modStart::GetRoomClassification(m_patient.RoomID);
        setCell(row, m_columns.unitPrice, numberText(modStart::GetDoctorRate(code, rateClass)));
    } else {
        frmDoctorsFee &fees = ui::form<frmDoctorsFee>();
        fees.DoctorCode = code;
        fees.DoctorName = cell(row, m_columns.description);
        if (!fees.SearchRecord()) {
            ui::unload<frmDoctorsFee>();
            tell(m_rules.messages.noDoctorFee, ui::vbCritical);
            return refuseLine(m_columns.number, m_columns.department);
        }
        ui::showModal(fees);
        const double fee = fees.SelectedDoctorFee;
        const bool picked = fees.HasPick();
        ui::unload<frmDoctorsFee>();
        // Closed without a pick: no fee was chosen, so nothing is charged.
        if (!picked)
            return refuseLine(m_columns.number, m_columns.department);
        setCell(row, m_columns.unitPrice, numberText(fee));
    }
    setCell(row, m_columns.amount, cell(row, m_columns.unitPrice));
    setCell(row, m_columns.listPrice, cell(row, m_columns.unitPrice));
    return zeroPriceAccepted();
}

bool ChargeLineSteps::inventoryItemStep(const QString &department)
{
    const int row = grid().Row();
    const clsParameters &settings = modStart::Parameters();
    const QString location = modStart::RevenueLocationID;
    QString code = typed();
    const bool picked = num(code) < 1;

    if (picked) {
        // Not an item code: the nurse picks from the department's list.
        clsListDrugs &list = modStart::requiredComponent(modStart::DrugListCSR, "drug list", m_rules.form);
        QString listLocation = location;
        code = list.ShowList(code, false, listLocation);
        setTyped(code);
        if (code.trimmed().isEmpty())
            return false;
    }
    if (cashBasisRefuses(code, department))
        return false;

    clsDrug &drug = modStart::requiredComponent(modStart::Drug, "drug", m_rules.form);
    const bool byAdmission = m_rules.itemSearchByAdmission ? m_rules.itemSearchByAdmission()
                                                           : settings.InventoryRoomClassRate();
    const bool found = byAdmission ? drug.SearchDrug(code, location, QVariant(), m_patient.IdNum)
                                   : drug.SearchDrug(code, location);
    if (!found) {
        tell(m_rules.messages.itemUnknown, ui::vbInformation);
        return false;
    }
    if (m_rules.refuseInactive && drug.Status()) {
        tell(m_rules.messages.itemInactive, ui::vbExclamation);
        return false;
    }
    const auto refuseNoStock = [&] {
        tell(QStringLiteral("There is no stock left for ") + drug.DrugName()
                 + QStringLiteral(". The system can't process the specified item."),
             ui::vbCritical);
        return refuseLine(m_columns.item, m_columns.item);
    };
    const bool noStock = modStart::AllowZeroOnHand && drug.Invent().StockOnHand <= 0;
    if (noStock && !m_rules.stockAfterDuplicate)
        return refuseNoStock();
    code = drug.DrugCode();
    setTyped(code);
    if (m_rules.postingChecks && m_rules.chargedTodayCheck
        && modStart::CheckChargePostedToday(m_patient.IdNum, code, department))
        return false;
    // Each check answers whether it refused the item (and has told why).
    const auto duplicateRefuses = [&] {
        if (!IsDuplicateItem(code))
            return false;
        const QString &typedCode = m_rules.messages.sameMedicineTyped;
        tell(picked || typedCode.isEmpty() ? m_rules.messages.sameMedicine : typedCode, ui::vbInformation);
        if (m_rules.duplicateEmptiesDescriptionOnly) {
            setCell(row, m_columns.description, QString());
            // The code stays in the box, ready to be typed over.
            m_entry.box()->selectAll();
        } else
            refuseLine(m_columns.item, m_columns.item);
        return true;
    };
    const auto formularyRefuses = [&] {
        if (!m_rules.postingChecks || !settings.CheckPNF() || code.isEmpty()
            || modStart::GetInventoryType(location) == QStringLiteral("C") || modStart::IsPNFItem(code)
            || !modStart::IsCF4Required(m_patient.IdNum))
            return false;
        if (settings.NoPNFByPass()) {
            tell(QStringLiteral("Item is not under PNF list."), ui::vbInformation);
            return true;
        }
        return ui::MsgBox(QStringLiteral("Item is not under PNF list. Would you like to continue?"),
                          ui::vbQuestion | ui::vbYesNo, QStringLiteral("Confirmation"))
               == ui::vbNo;
    };
    if (picked && m_rules.formularyFirstWhenPicked) {
        if (formularyRefuses() || duplicateRefuses())
            return false;
    } else if (duplicateRefuses() || formularyRefuses()) {
        return false;
    }
    if (noStock && m_rules.stockAfterDuplicate)
        return refuseNoStock();

    // The price: the selling price, the HMO price where the hospital keeps
    // one, or for admission type 9 the cost plus the type's mark-up.
    QString price = m_rules.stockPrice ? m_rules.stockPrice(drug, cell(row, m_columns.department))
                                       : numberText(drug.Invent().SellingPriceIn);
    if (!m_rules.stockPrice && isClient("PLOV") && modStart::IsHMOPatient(m_patient.IdNum))
        price = modStart::GetHMOMarkup(code, location);
    QString amount = numberText(1 * num(price));
    if (!m_rules.stockPrice && modStart::IsListCost) {
        const db::Recordset admission = db::shared().query(
            QStringLiteral("SELECT AdmissiontypeID FROM PATIENT_DATA..tbPatient2 WHERE IDNum = ?"), {m_patient.IdNum});
        if (!admission.eof() && admission.field(QStringLiteral("AdmissiontypeID")).toString() == QStringLiteral("9")) {
            const db::Recordset markUp = db::shared().query(
                QStringLiteral("SELECT ISNULL(Markup,0) as MarkUp FROM STATION..tbCoMarkUp WHERE AdmissionTypeID = '9'"));
            if (!markUp.eof()) {
                if (isClient("KRAW")) {
                    price = numberText(drug.Invent().SellingPriceIn);
                } else {
                    const double cost = drug.Invent().averagecost;
                    price = numberText(cost);
                    amount = numberText(1 * cost + num(markUp.field(QStringLiteral("MarkUp")).toString()) * cost / 100);
                }
            }
        }
    }
    const QString arCode =
        m_columns.arCode < 0 ? QString() : modStart::GetARCode(department, m_rules.arStation, m_rules.arKind);
    setCell(row, m_columns.item, code);
    setCell(row, m_columns.quantity, QStringLiteral("1"));
    setCell(row, m_columns.location, location);
    setCell(row, m_columns.arCode, arCode);
    setCell(row, m_columns.description, modStart::AppendDrugDescCharge ? drug.DrugName() + u' ' + drug.Description()
                                                                        : drug.DrugName());
    setCell(row, m_columns.unitPrice, price);
    setCell(row, m_columns.amount, amount);
    setCell(row, m_columns.listPrice, price);

    if (m_columns.dosage >= 0 && settings.ShowDosagePostMedicines()
        && modStart::IsPharmacyRevenue(cell(row, m_columns.department))) {
        clsCodeSearch &search = modStart::requiredComponent(modStart::CodeSearch, "code-search", m_rules.form);
        if (search.SearchListing(QString(), clsCodeSearch::ListDosages)) {
            setCell(row, m_columns.dosage, search.DosageRecord().ResultCode);
            setCell(row, m_columns.quantity, numberText(search.DosageRecord().Frequency));
            setAmountOfQuantity(row);
            if (stocked(cell(row, m_columns.department).trimmed()) && modStart::AllowZeroOnHand
                && drug.Invent().StockOnHand < num(cell(row, m_columns.quantity)))
                return refuseNoStock();
        } else if (cell(row, m_columns.dosage).isEmpty()) {
            tell(QStringLiteral("DOSAGE ID for ") + drug.DrugName()
                     + QStringLiteral(" is empty. The system can't process the specified item."),
                 ui::vbCritical);
            cursorTo(m_columns.item);
            return false;
        }
    }
    return zeroPriceAccepted();
}

bool ChargeLineSteps::zeroPriceAccepted()
{
    const int row = grid().Row();
    if (num(cell(row, m_columns.unitPrice)) > 0 || modStart::IsShowAmount)
        return true;
    tell(m_rules.messages.zeroPrice, ui::vbCritical);
    return refuseLine(m_columns.number, m_columns.department);
}

// ---- Quantity and price.

bool ChargeLineSteps::quantityStep()
{
    const int row = grid().Row();
    const QString text = typed();
    const auto refuse = [&](const QString &message, bool emptyCell) {
        tell(message, ui::vbInformation);
        m_entry.box()->clear();
        if (emptyCell)
            setCell(row, m_columns.quantity, QString());
        m_entry.hide();
        cursorTo(m_columns.quantity);
        return false;
    };
    const auto checkRefuses = [&] {
        const lookups::QuantityCheck check = quantityCheck(row, text);
        if (check.accepted())
            return false;
        refuse(check.message, check.fault == lookups::QuantityCheck::BeyondStock
                                  || (m_rules.notPositiveEmptiesQuantity
                                      && check.fault == lookups::QuantityCheck::NotPositive));
        return true;
    };
    const bool oxygen = cell(row, m_columns.department).trimmed() == QStringLiteral("OX");
    // Where the question comes first, a reading taken from the tank never
    // looks at what was typed; a declined one is checked below.
    const bool questionFirst = oxygen && m_rules.oxygenQuestionFirst;
    if (!questionFirst && checkRefuses())
        return false;

    if (oxygen) {
        for (int col : {m_columns.firstReading, m_columns.lastReading, m_columns.tank})
            setCell(row, col, QString());
        if (ui::MsgBox(QStringLiteral("Is this a PSI Oxygen?"), ui::vbInformation | ui::vbYesNo | ui::vbDefaultButton2,
                       QStringLiteral("Confirmation"))
            == ui::vbYes) {
            modStart::ConsumedPSI = 0;
            setCell(row, m_columns.psiFlag, QStringLiteral("1"));
            frmPSIReading &reading = ui::form<frmPSIReading>();
            reading.Code = cell(row, m_columns.item);
            reading.Description = cell(row, m_columns.description);
            reading.Grid = &grid();
            reading.SelectedRow = row;
            ui::showModal(reading);
            ui::unload<frmPSIReading>();
            const int consumed = modStart::ConsumedPSI;
            const QString price = cell(row, m_columns.unitPrice);
            if (m_rules.psiPricing) {
                m_rules.psiPricing(row, consumed);
            } else {
                setCell(row, m_columns.quantity, consumed > 0 ? QString::number(consumed) : QStringLiteral("1"));
                if (modStart::PSIOxygenComputationType == 1) {
                    setCell(row, m_columns.amount, numberText(num(cell(row, m_columns.quantity)) * num(price)));
                } else if (consumed < 1) {
                    setCell(row, m_columns.psiFlag, QStringLiteral("0"));
                    setCell(row, m_columns.amount, numberText(strictnum(price) * num(cell(row, m_columns.quantity))));
                } else if (consumed < 100) {
                    // The least charge: one unit.
                    setCell(row, m_columns.amount, price);
                } else {
                    // Priced per hundred PSI.
                    setCell(row, m_columns.amount, numberText(num(price) * consumed / 100));
                }
            }
        } else {
            if (questionFirst && checkRefuses())
                return false;
            setCell(row, m_columns.psiFlag, QStringLiteral("0"));
            setCell(row, m_columns.amount, numberText(strictnum(cell(row, m_columns.unitPrice)) * num(text)));
            setCell(row, m_columns.quantity, text);
        }
    } else {
        setCell(row, m_columns.amount, numberText(num(cell(row, m_columns.unitPrice)) * num(text)));
        setCell(row, m_columns.quantity, text);
        const clsParameters &settings = modStart::Parameters();
        if (m_rules.statAndGlucose && !settings.GlucoseCode().isEmpty() && !settings.GlucoseRevenue().isEmpty()
            && cell(row, m_columns.department) == settings.GlucoseRevenue()
            && cell(row, m_columns.item) == settings.GlucoseCode())
            setCell(row, m_columns.quantity, QStringLiteral("1"));
    }

    if (m_rules.statAndGlucose && modStart::isstat) {
        const bool stat = ui::MsgBox(QStringLiteral("Is it Stat/Holiday?"),
                                     ui::vbQuestion | ui::vbYesNo | ui::vbDefaultButton2, QStringLiteral("Confirmation"))
                          == ui::vbYes;
        modStart::ConfirmAnswer = stat ? QStringLiteral("Y") : QStringLiteral("N");
        // The answer stays with its row, so a later row's price is not
        // governed by it.
        setCell(row, m_columns.statAnswer, modStart::ConfirmAnswer);
        setCell(row, m_columns.amount,
                stat ? statAmount(row)
                     : numberText(strictnum(cell(row, m_columns.quantity)) * strictnum(cell(row, m_columns.unitPrice))));
    }
    return true;
}

bool ChargeLineSteps::unitPriceStep()
{
    const int row = grid().Row();
    QString text = typed();
    const int point = text.indexOf(u'.');
    if (point >= 0 && text.size() - point - 1 > 2) {
        tell(QStringLiteral("You may only enter up to two decimal digits."), ui::vbInformation);
        setTyped(text.left(point + 3));
        return false;
    }
    if (cell(row, m_columns.department).trimmed() != QStringLiteral("OX")) {
        const QString listPrice = cell(row, m_columns.listPrice);
        if (modStart::isAllowLowerUnitPrice) {
            if ((listPrice.isEmpty() ? 0 : strictnum(listPrice)) > num(text)) {
                tell(QStringLiteral("Unit price should be greater or equal to ") + listPrice, ui::vbInformation);
                setCell(row, m_columns.unitPrice, listPrice);
                setAmountOfQuantity(row);
                setTyped(listPrice);
                return false;
            }
            // A price at or above the list price is the nurse's to charge.
            setCell(row, m_columns.unitPrice, numberText(num(text.remove(u','))));
            setAmountOfQuantity(row);
        } else if (cell(row, m_columns.statAnswer) != QStringLiteral("Y")) {
            setCell(row, m_columns.unitPrice, numberText(num(text.remove(u','))));
            setAmountOfQuantity(row);
        } else {
            setCell(row, m_columns.amount, statAmount(row));
        }
    }
    if (modStart::Parameters().SupervisorEditAmountPostCharge() && modStart::IsAllowEditAmount) {
        modStart::SupervisorID.clear();
        const QString entered = typed();
        if (cell(row, m_columns.department).trimmed() != QStringLiteral("MD")
            && cell(row, m_columns.psiFlag).trimmed().isEmpty()
            && num(cell(row, m_columns.listPrice)) != num(entered)) {
            ui::showModal(ui::form<frmSupervisorAccessCode>());
            ui::unload<frmSupervisorAccessCode>();
            const QString listPrice = cell(row, m_columns.listPrice);
            if (modStart::SupervisorID.trimmed().isEmpty()) {
                setCell(row, m_columns.unitPrice, listPrice);
                setTyped(listPrice);
                setCell(row, m_columns.amount,
                        numberText(strictnum(cell(row, m_columns.quantity)) * num(listPrice)));
                return false;
            }
            setCell(row, m_columns.psiFlag, modStart::SupervisorID);
            setCell(row, m_columns.unitPrice, numberText(num(entered)));
            setCell(row, m_columns.amount, numberText(strictnum(cell(row, m_columns.quantity)) * num(entered)));
        }
    }
    return true;
}

} // namespace charges
