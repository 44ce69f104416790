// What the nurse types into Post Charges' entry grid: the department, the
// item (a medicine or supply of the department's stock, or a service), the
// quantity and, where it is open, the unit price. Enter runs the step of the
// current column; a step that accepts the value moves the cursor on.
// Nothing is written to the database before the save.

#include "charges/frmCharge.h"
#include "charges/frmDoctorsFee.h"
#include "charges/frmMarkUp.h"
#include "charges/frmPSIReading.h"

#include "components/KeyPress.h"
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
#include "platform/ui/EntryGrid.h"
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

#include <QEvent>
#include <QLineEdit>

namespace {

using ui::kNotification;

/// The number at the start of a cell's text; 0 when there is none.
double num(const QString &text)
{
    return lookups::leadingNumber(text);
}
/// A cell that must hold a number (an empty cell is an error).
double strictnum(const QString &text)
{
    return lookups::typedNumber(text);
}
QString numberText(double value)
{
    return lookups::numberText(value);
}

using ui::tell;

bool isClient(const char *client)
{
    return modStart::ClientName == QLatin1String(client);
}

} // namespace

// ---- The entry box's keys.

bool frmCharge::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtEntry && event->type() == QEvent::FocusIn)
        txtEntry_GotFocus();
    return PatientHeaderForm::eventFilter(watched, event);
}

void frmCharge::txtEntry_GotFocus()
{
    const int col = mshflexEntry->Col();
    if (col >= 0 && col <= colLocation)
        txtGotFocus(col);
}

void frmCharge::txtGotFocus(int col)
{
    const int length = m_entry->column(col).maxLength;
    txtEntry->setMaxLength(length > 0 ? length : 32767);
}

ui::GridEntry &frmCharge::entry() const
{
    return m_entry->entry();
}

void frmCharge::txtEntry_KeyPress(int &keyAscii)
{
    // Quantities and prices: digits and the point only; the rest in capitals.
    m_entry->filterKeyPress(keyAscii);
}

void frmCharge::txtEntry_KeyDown(int &keyCode, int)
{
    if (keyCode == Qt::Key_Up || keyCode == Qt::Key_Down) {
        const int direction = keyCode == Qt::Key_Up ? -1 : 1;
        keyCode = 0;
        moveRow(direction);
        return;
    }
    if (keyCode != Qt::Key_Return)
        return;
    keyCode = 0;
    ui::FlexGrid &grid = *mshflexEntry;
    const int row = grid.Row();
    const int col = grid.Col();
    // A lookup that fails leaves the row as it was before Enter and every
    // other row untouched; the nurse is told and may try again.
    const ui::EntryGrid::RowTexts before = m_entry->keep(row);
    try {
        bool accepted = false;
        switch (col) {
        case colDept:
            accepted = departmentStep();
            break;
        case colItem:
            accepted = itemStep();
            break;
        case colQuantity:
            accepted = quantityStep();
            break;
        case colUnitPrice:
            accepted = unitPriceStep();
            break;
        default:
            accepted = true;
            break;
        }
        if (accepted)
            acceptedPath(col);
    } catch (const std::exception &error) {
        m_entry->restore(before, false);
        modStart::ShowError(error);
    }
}

// ---- Department and item.

bool frmCharge::IsDepartmentListed(const QString &code) const
{
    if (code.trimmed().isEmpty())
        return false;
    for (int i = 0; i < lvwDepartments->itemCount(); ++i) {
        if (lvwDepartments->itemText(i) == code)
            return true;
    }
    return false;
}

bool frmCharge::IsDuplicateItem(const QString &code) const
{
    const ui::FlexGrid &grid = *mshflexEntry;
    const int current = grid.Row();
    const QString department = grid.TextMatrix(current, colDept).trimmed();
    for (int row = 1; row <= grid.Rows() - 2; ++row) {
        if (row != current && grid.TextMatrix(row, colDept).trimmed() == department
            && grid.TextMatrix(row, colItem).trimmed() == code.trimmed())
            return true;
    }
    return false;
}

bool frmCharge::CheckCashBasisRestriction(const QString &itemID, const QString &revenueID)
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

bool frmCharge::departmentStep()
{
    ui::FlexGrid &grid = *mshflexEntry;
    const int row = grid.Row();
    const QString typed = txtEntry->text();
    const QString old = grid.TextMatrix(row, colDept);
    grid.setTextMatrix(row, colDept, typed);
    if (!IsDepartmentListed(typed.trimmed())) {
        tell(QStringLiteral("Department code does not exist. Please refer to the list of department codes."),
             ui::vbInformation);
        grid.setTextMatrix(row, colDept, old);
        return false;
    }
    const QString description = grid.TextMatrix(row, colDescription);
    if (!old.isEmpty() && old != typed && !description.trimmed().isEmpty()) {
        if (ui::MsgBox(QStringLiteral("This will remove ") + description
                           + QStringLiteral(".\r\n\r\nAre you sure you want to continue?"),
                       ui::vbQuestion | ui::vbYesNo, QStringLiteral("Confirmation"))
            == ui::vbNo) {
            grid.setTextMatrix(row, colDept, old);
            entry().hide();
            return false;
        }
        emptyRow(colItem);
    }
    return true;
}

bool frmCharge::itemStep()
{
    const QString department = mshflexEntry->TextMatrix(mshflexEntry->Row(), colDept).trimmed();
    if (!IsDepartmentListed(department))
        return true;
    if (modStart::GetRevenueLocation(department))
        return inventoryItemStep(department);
    return serviceItemStep(department);
}

bool frmCharge::serviceItemStep(const QString &department)
{
    if (department == QStringLiteral("MD") || department == QStringLiteral("AN"))
        return doctorFeeStep();
    if (department == QStringLiteral("HS") && modStart::Parameters().EnableHSPostCharge())
        return serviceStep(department, clsCodeSearch::ListHSExams);
    return serviceStep(department, clsCodeSearch::ListOtherRevenue);
}

std::optional<double> frmCharge::ServiceRate(const clsRates &rates, const QString &department, const QString &item)
{
    const clsParameters &settings = modStart::Parameters();
    modStart::PatientClass = m_patient.IsOutPatient() ? QStringLiteral("O") : QStringLiteral("I");
    QString letter = modStart::GetPatientType(m_patient.IdNum, modStart::PatientClass, m_patient.RoomID);
    if (settings.EnableHMORate() && modStart::CheckIfHMO(m_patient.IdNum))
        letter = QStringLiteral("H");
    if (letter.size() == 1 && letter >= QStringLiteral("A") && letter <= QStringLiteral("I")) {
        if (letter == QStringLiteral("H") && settings.HMORateByRoomClass() && !m_patient.IsOutPatient())
            return modStart::GetHMORateByClass(m_patient.IdNum, m_patient.RoomID, department, item);
        return rates.rate(letter);
    }
    return modStart::GetRateByClass(m_patient.IdNum, m_patient.RoomID, department, item);
}

bool frmCharge::serviceStep(const QString &department, int kind)
{
    ui::FlexGrid &grid = *mshflexEntry;
    const int row = grid.Row();
    const clsParameters &settings = modStart::Parameters();
    const bool heartStation = kind == clsCodeSearch::ListHSExams;
    clsCodeSearch &search = modStart::requiredComponent(modStart::CodeSearch, "code-search", "frmCharge");
    if (!heartStation)
        search.setOtherSectionID(department);
    if (!search.SearchListing(txtEntry->text().trimmed(), kind))
        return false;
    const clsRates &rates = heartStation ? static_cast<const clsRates &>(search.HSExamRecord())
                                         : static_cast<const clsRates &>(search.OtherRevenueRecord());
    const QString code = heartStation ? search.HSExamRecord().ResultCode : search.OtherRevenueRecord().ResultCode;
    const QString description = heartStation ? search.HSExamRecord().HSExam : search.OtherRevenueRecord().OtherRevenue;
    txtEntry->setText(code);

    if (isClient("QEV") && modStart::IsNursingCashBasis(m_patient.IdNum) && CheckCashBasisRestriction(code, department))
        return false;
    if (modStart::CheckChargePostedToday(m_patient.IdNum, code, department))
        return false;
    if (IsDuplicateItem(code)) {
        tell(heartStation ? QStringLiteral("Can't charge the same Service.") : QStringLiteral("Can't charge the same service."),
             ui::vbInformation);
        return false;
    }
    grid.setTextMatrix(row, colItem, code);
    grid.setTextMatrix(row, colDescription, description);
    if (!heartStation && !m_receivableMode && settings.AllowOpenCloseTank()
        && grid.TextMatrix(row, colDept) == QStringLiteral("OX") && code == settings.OXTankItemCode()
        && HasOpenTank(m_patient.IdNum)) {
        ui::MsgBox(QStringLiteral("Sorry, patient still has an open oxygen tank."), ui::vbCritical,
                   QStringLiteral("Warning"));
        return false;
    }

    const std::optional<double> rate = ServiceRate(rates, department, code);
    if (!rate)
        return false; // the lookup has told the nurse
    double price = *rate;
    if (settings.AllowInternationalRate() && modStart::IsInternationalPatient(m_patient.IdNum))
        price = strictnum(numberText(price)) * 1.1;
    if (settings.AutoAdditionalMarkUp() && modStart::IsAdditionalMarkupOn())
        price = strictnum(numberText(price)) * 1.2;
    grid.setTextMatrix(row, colUnitPrice, numberText(price));
    grid.setTextMatrix(row, colARCode, modStart::GetARCode(department, m_deptCode, QStringLiteral("1")));
    grid.setTextMatrix(row, colQuantity, QStringLiteral("1"));
    // The list price is the rate before the nurse's own mark-up.
    grid.setTextMatrix(row, colListPrice, grid.TextMatrix(row, colUnitPrice));
    grid.setTextMatrix(row, colAmount,
                       numberText(num(grid.TextMatrix(row, colQuantity)) * num(grid.TextMatrix(row, colUnitPrice))));
    if (!heartStation && settings.UseNewNurseMarkUp() && grid.TextMatrix(row, colDept) == QStringLiteral("NS")) {
        ui::showModal(ui::form<frmMarkUp>());
        ui::unload<frmMarkUp>();
        if (modStart::MarkUpRate > 0) {
            const double unit = num(grid.TextMatrix(row, colUnitPrice));
            if (modStart::MarkUpMode == 1)
                grid.setTextMatrix(row, colUnitPrice, numberText(unit * (modStart::MarkUpRate + 1)));
            else if (modStart::MarkUpMode == 2)
                grid.setTextMatrix(row, colUnitPrice, numberText(unit + modStart::MarkUpRate));
        }
        grid.setTextMatrix(row, colAmount,
                           numberText(num(grid.TextMatrix(row, colQuantity)) * num(grid.TextMatrix(row, colUnitPrice))));
    }
    grid.setTextMatrix(row, colFixedRate, settings.UseBFileFixRate() ? rates.FixRate : QStringLiteral("Y"));
    return zeroPriceAccepted();
}

bool frmCharge::doctorFeeStep()
{
    ui::FlexGrid &grid = *mshflexEntry;
    const int row = grid.Row();
    clsCodeSearch &search = modStart::requiredComponent(modStart::CodeSearch, "code-search", "frmCharge");
    if (!search.SearchListing(txtEntry->text(), clsCodeSearch::ListDoctors))
        return false;
    const clsDoctorRecord &doctor = search.DoctorRecord();
    const QString code = doctor.ResultCode.trimmed();
    txtEntry->setText(code);
    grid.setTextMatrix(row, colItem, code);
    grid.setTextMatrix(row, colDescription, doctor.LastName.trimmed() + QStringLiteral(", ") + doctor.FirstName.trimmed());
    grid.setTextMatrix(row, colQuantity, QStringLiteral("1"));
    const QString department = grid.TextMatrix(row, colDept).trimmed();
    if (isClient("QEV") && modStart::IsNursingCashBasis(m_patient.IdNum) && CheckCashBasisRestriction(code, department))
        return false;
    // A doctor may be charged on several rows: no duplicate check here.
    if (!modStart::HasDoctorBillRate(code) && modStart::IsShowAmount) {
        const QString rateClass = m_patient.IsOutPatient() ? modStart::GetOPDClassification(m_patient.IdNum)
                                                           : modStart::GetRoomClassification(m_patient.RoomID);
        grid.setTextMatrix(row, colUnitPrice, numberText(modStart::GetDoctorRate(code, rateClass)));
    } else {
        frmDoctorsFee &fees = ui::form<frmDoctorsFee>();
        fees.DoctorCode = code;
        fees.DoctorName = grid.TextMatrix(row, colDescription);
        if (!fees.SearchRecord()) {
            ui::unload<frmDoctorsFee>();
            tell(QStringLiteral("No record(s) found in the Doctor's Fee table. \r\n"
                                "Please contact your IT department for further assistance."),
                 ui::vbCritical);
            emptyRow(colNumber);
            txtEntry->clear();
            cursorTo(colDept);
            return false;
        }
        ui::showModal(fees);
        const double fee = fees.SelectedDoctorFee;
        ui::unload<frmDoctorsFee>();
        grid.setTextMatrix(row, colUnitPrice, numberText(fee));
    }
    grid.setTextMatrix(row, colAmount, grid.TextMatrix(row, colUnitPrice));
    grid.setTextMatrix(row, colListPrice, grid.TextMatrix(row, colUnitPrice));
    return zeroPriceAccepted();
}

bool frmCharge::inventoryItemStep(const QString &department)
{
    ui::FlexGrid &grid = *mshflexEntry;
    const int row = grid.Row();
    const clsParameters &settings = modStart::Parameters();
    const QString location = modStart::RevenueLocationID;
    QString code = txtEntry->text();

    if (num(code) < 1) {
        // Not an item code: the nurse picks from the department's list.
        clsListDrugs &list = modStart::requiredComponent(modStart::DrugListCSR, "drug list", "frmCharge");
        QString listLocation = location;
        code = list.ShowList(code, false, listLocation);
        txtEntry->setText(code);
        if (code.trimmed().isEmpty())
            return false;
    }
    if (isClient("QEV") && modStart::IsNursingCashBasis(m_patient.IdNum) && CheckCashBasisRestriction(code, department))
        return false;

    clsDrug &drug = modStart::requiredComponent(modStart::Drug, "drug", "frmCharge");
    const bool byRoomClass = isClient("QEV") ? InventorySwitch89 : settings.InventoryRoomClassRate();
    const bool found = byRoomClass ? drug.SearchDrug(code, location, QVariant(), m_patient.IdNum)
                                   : drug.SearchDrug(code, location);
    if (!found) {
        tell(QStringLiteral("Item code does not exist."), ui::vbInformation);
        return false;
    }
    if (drug.Status()) {
        tell(QStringLiteral("Record is inactive. Please check build of items."), ui::vbExclamation);
        return false;
    }
    const auto refuseNoStock = [&] {
        tell(QStringLiteral("There is no stock left for ") + drug.DrugName()
                 + QStringLiteral(". The system can't process the specified item."),
             ui::vbCritical);
        emptyRow(colItem);
        txtEntry->clear();
        cursorTo(colItem);
    };
    if (modStart::AllowZeroOnHand && drug.Invent().StockOnHand <= 0) {
        refuseNoStock();
        return false;
    }
    code = drug.DrugCode();
    txtEntry->setText(code);
    if (modStart::CheckChargePostedToday(m_patient.IdNum, code, department))
        return false;
    if (IsDuplicateItem(code)) {
        tell(QStringLiteral("Can't charge the same Medicine/Supply."), ui::vbInformation);
        emptyRow(colItem);
        txtEntry->clear();
        cursorTo(colItem);
        return false;
    }
    if (settings.CheckPNF() && !code.isEmpty() && modStart::GetInventoryType(location) != QStringLiteral("C")
        && !modStart::IsPNFItem(code) && modStart::IsCF4Required(m_patient.IdNum)) {
        if (settings.NoPNFByPass()) {
            tell(QStringLiteral("Item is not under PNF list."), ui::vbInformation);
            return false;
        }
        if (ui::MsgBox(QStringLiteral("Item is not under PNF list. Would you like to continue?"),
                       ui::vbQuestion | ui::vbYesNo, QStringLiteral("Confirmation"))
            == ui::vbNo)
            return false;
    }

    // The price: the selling price, the HMO price where the hospital keeps
    // one, or for admission type 9 the cost plus the type's mark-up.
    QString price = numberText(drug.Invent().SellingPriceIn);
    if (isClient("PLOV") && modStart::IsHMOPatient(m_patient.IdNum))
        price = modStart::GetHMOMarkup(code, location);
    QString amount = numberText(1 * num(price));
    if (modStart::IsListCost) {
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
    const QString arCode = modStart::GetARCode(department, m_deptCode, QStringLiteral("1"));
    grid.setTextMatrix(row, colItem, code);
    grid.setTextMatrix(row, colQuantity, QStringLiteral("1"));
    grid.setTextMatrix(row, colLocation, location);
    grid.setTextMatrix(row, colARCode, arCode);
    grid.setTextMatrix(row, colDescription, modStart::AppendDrugDescCharge
                                                ? drug.DrugName() + u' ' + drug.Description()
                                                : drug.DrugName());
    grid.setTextMatrix(row, colUnitPrice, price);
    grid.setTextMatrix(row, colAmount, amount);
    grid.setTextMatrix(row, colListPrice, price);

    if (settings.ShowDosagePostMedicines() && modStart::IsPharmacyRevenue(grid.TextMatrix(row, colDept))) {
        clsCodeSearch &search = modStart::requiredComponent(modStart::CodeSearch, "code-search", "frmCharge");
        if (search.SearchListing(QString(), clsCodeSearch::ListDosages)) {
            grid.setTextMatrix(row, colDosage, search.DosageRecord().ResultCode);
            grid.setTextMatrix(row, colQuantity, numberText(search.DosageRecord().Frequency));
            grid.setTextMatrix(row, colAmount,
                               numberText(num(grid.TextMatrix(row, colQuantity)) * num(grid.TextMatrix(row, colUnitPrice))));
            if (modStart::GetRevenueLocation(grid.TextMatrix(row, colDept).trimmed()) && modStart::AllowZeroOnHand
                && drug.Invent().StockOnHand < num(grid.TextMatrix(row, colQuantity))) {
                refuseNoStock();
                return false;
            }
        } else if (grid.TextMatrix(row, colDosage).isEmpty()) {
            tell(QStringLiteral("DOSAGE ID for ") + drug.DrugName()
                     + QStringLiteral(" is empty. The system can't process the specified item."),
                 ui::vbCritical);
            cursorTo(colItem);
            return false;
        }
    }
    return zeroPriceAccepted();
}

bool frmCharge::zeroPriceAccepted()
{
    const int row = mshflexEntry->Row();
    if (num(mshflexEntry->TextMatrix(row, colUnitPrice)) > 0 || modStart::IsShowAmount)
        return true;
    tell(QStringLiteral("Records indicate that the price amount of the item is zero(0). \r\n"
                        "Please contact your IT department for further assistance."),
         ui::vbCritical);
    emptyRow(colNumber);
    txtEntry->clear();
    cursorTo(colDept);
    return false;
}

// ---- Quantity and price.

lookups::QuantityCheck frmCharge::rowQuantityCheck(int row, const QString &quantity)
{
    const ui::FlexGrid &grid = *mshflexEntry;
    const QString department = grid.TextMatrix(row, colDept).trimmed();
    // Oxygen is counted in readings, and a package's quantities are the
    // package's own: neither takes the whole-number or stock rule.
    if (department == QStringLiteral("OX") || IsPackageRow(row))
        return lookups::checkQuantity(quantity, false);
    std::optional<double> onHand;
    // The row's own item at the row's own location: the nurse may have come
    // back to an older row with Up or Down.
    if (modStart::AllowZeroOnHand && lookups::leadingNumber(quantity) > 0 && modStart::GetRevenueLocation(department)) {
        const QString location = grid.TextMatrix(row, colLocation).isEmpty() ? modStart::RevenueLocationID
                                                                              : grid.TextMatrix(row, colLocation);
        onHand = modStart::GetDrugOnHand(location, grid.TextMatrix(row, colItem));
    }
    return lookups::checkQuantity(quantity, true, onHand);
}

QString frmCharge::statAmount(int row) const
{
    const QString quantity = mshflexEntry->TextMatrix(row, colQuantity);
    const QString price = mshflexEntry->TextMatrix(row, colUnitPrice);
    // The surcharge per unit is taken at its text form before it is
    // multiplied, as the slips and the bill show it.
    const double surcharge = num(numberText(strictnum(price) * modStart::CashStatRate / 100));
    return numberText(num(quantity) * num(price) + num(quantity) * surcharge);
}

bool frmCharge::quantityStep()
{
    ui::FlexGrid &grid = *mshflexEntry;
    const int row = grid.Row();
    const QString typed = txtEntry->text();
    const auto refuse = [&](const QString &text, bool emptyCell) {
        tell(text, ui::vbInformation);
        txtEntry->clear();
        if (emptyCell)
            grid.setTextMatrix(row, colQuantity, QString());
        entry().hide();
        cursorTo(colQuantity);
        return false;
    };
    const lookups::QuantityCheck check = rowQuantityCheck(row, typed);
    if (!check.accepted())
        return refuse(check.message, check.fault != lookups::QuantityCheck::NotWhole);

    if (grid.TextMatrix(row, colDept).trimmed() == QStringLiteral("OX")) {
        for (int col : {colFirstReading, colLastReading, colTank})
            grid.setTextMatrix(row, col, QString());
        if (ui::MsgBox(QStringLiteral("Is this a PSI Oxygen?"), ui::vbInformation | ui::vbYesNo | ui::vbDefaultButton2,
                       QStringLiteral("Confirmation"))
            == ui::vbYes) {
            modStart::ConsumedPSI = 0;
            grid.setTextMatrix(row, colApprover, QStringLiteral("1"));
            frmPSIReading &reading = ui::form<frmPSIReading>();
            reading.Code = grid.TextMatrix(row, colItem);
            reading.Description = grid.TextMatrix(row, colDescription);
            reading.Grid = mshflexEntry;
            reading.SelectedRow = row;
            ui::showModal(reading);
            ui::unload<frmPSIReading>();
            const int consumed = modStart::ConsumedPSI;
            grid.setTextMatrix(row, colQuantity, consumed > 0 ? QString::number(consumed) : QStringLiteral("1"));
            const QString price = grid.TextMatrix(row, colUnitPrice);
            if (modStart::PSIOxygenComputationType == 1) {
                grid.setTextMatrix(row, colAmount, numberText(num(grid.TextMatrix(row, colQuantity)) * num(price)));
            } else if (consumed < 1) {
                grid.setTextMatrix(row, colApprover, QStringLiteral("0"));
                grid.setTextMatrix(row, colAmount, numberText(strictnum(price) * num(grid.TextMatrix(row, colQuantity))));
            } else if (consumed < 100) {
                // The least charge: one unit.
                grid.setTextMatrix(row, colAmount, price);
            } else {
                // Priced per hundred PSI.
                grid.setTextMatrix(row, colAmount, numberText(num(price) * consumed / 100));
            }
        } else {
            grid.setTextMatrix(row, colApprover, QStringLiteral("0"));
            grid.setTextMatrix(row, colAmount, numberText(strictnum(grid.TextMatrix(row, colUnitPrice)) * num(typed)));
            grid.setTextMatrix(row, colQuantity, typed);
        }
    } else {
        grid.setTextMatrix(row, colAmount, numberText(num(grid.TextMatrix(row, colUnitPrice)) * num(typed)));
        grid.setTextMatrix(row, colQuantity, typed);
        const clsParameters &settings = modStart::Parameters();
        if (!settings.GlucoseCode().isEmpty() && !settings.GlucoseRevenue().isEmpty()
            && grid.TextMatrix(row, colDept) == settings.GlucoseRevenue()
            && grid.TextMatrix(row, colItem) == settings.GlucoseCode())
            grid.setTextMatrix(row, colQuantity, QStringLiteral("1"));
    }

    if (modStart::isstat) {
        const bool stat = ui::MsgBox(QStringLiteral("Is it Stat/Holiday?"),
                                     ui::vbQuestion | ui::vbYesNo | ui::vbDefaultButton2, QStringLiteral("Confirmation"))
                          == ui::vbYes;
        modStart::ConfirmAnswer = stat ? QStringLiteral("Y") : QStringLiteral("N");
        // The answer stays with its row, so a later row's price is not
        // governed by it.
        grid.setTextMatrix(row, colStatAnswer, modStart::ConfirmAnswer);
        grid.setTextMatrix(row, colAmount,
                           stat ? statAmount(row)
                                : numberText(strictnum(grid.TextMatrix(row, colQuantity))
                                             * strictnum(grid.TextMatrix(row, colUnitPrice))));
    }
    return true;
}

bool frmCharge::unitPriceStep()
{
    ui::FlexGrid &grid = *mshflexEntry;
    const int row = grid.Row();
    QString typed = txtEntry->text();
    const int point = typed.indexOf(u'.');
    if (point >= 0 && typed.size() - point - 1 > 2) {
        tell(QStringLiteral("You may only enter up to two decimal digits."), ui::vbInformation);
        txtEntry->setText(typed.left(point + 3));
        return false;
    }
    const auto setAmount = [&] {
        grid.setTextMatrix(row, colAmount,
                           numberText(num(grid.TextMatrix(row, colQuantity)) * num(grid.TextMatrix(row, colUnitPrice))));
    };
    if (grid.TextMatrix(row, colDept).trimmed() != QStringLiteral("OX")) {
        const QString listPrice = grid.TextMatrix(row, colListPrice);
        if (modStart::isAllowLowerUnitPrice) {
            if ((listPrice.isEmpty() ? 0 : strictnum(listPrice)) > num(typed)) {
                tell(QStringLiteral("Unit price should be greater or equal to ") + listPrice, ui::vbInformation);
                grid.setTextMatrix(row, colUnitPrice, listPrice);
                setAmount();
                txtEntry->setText(listPrice);
                return false;
            }
            // A price at or above the list price is the nurse's to charge.
            grid.setTextMatrix(row, colUnitPrice, numberText(num(typed.remove(u','))));
            setAmount();
        } else if (grid.TextMatrix(row, colStatAnswer) != QStringLiteral("Y")) {
            grid.setTextMatrix(row, colUnitPrice, numberText(num(typed.remove(u','))));
            setAmount();
        } else {
            grid.setTextMatrix(row, colAmount, statAmount(row));
        }
    }
    if (modStart::Parameters().SupervisorEditAmountPostCharge() && modStart::IsAllowEditAmount) {
        modStart::SupervisorID.clear();
        const QString entered = txtEntry->text();
        if (grid.TextMatrix(row, colDept).trimmed() != QStringLiteral("MD")
            && grid.TextMatrix(row, colApprover).trimmed().isEmpty()
            && num(grid.TextMatrix(row, colListPrice)) != num(entered)) {
            ui::showModal(ui::form<frmSupervisorAccessCode>());
            ui::unload<frmSupervisorAccessCode>();
            const QString listPrice = grid.TextMatrix(row, colListPrice);
            if (modStart::SupervisorID.trimmed().isEmpty()) {
                grid.setTextMatrix(row, colUnitPrice, listPrice);
                txtEntry->setText(listPrice);
                grid.setTextMatrix(row, colAmount, numberText(strictnum(grid.TextMatrix(row, colQuantity)) * num(listPrice)));
                return false;
            }
            grid.setTextMatrix(row, colApprover, modStart::SupervisorID);
            grid.setTextMatrix(row, colUnitPrice, numberText(num(entered)));
            grid.setTextMatrix(row, colAmount, numberText(strictnum(grid.TextMatrix(row, colQuantity)) * num(entered)));
        }
    }
    return true;
}

// ---- Moving on.

void frmCharge::acceptedPath(int col)
{
    ui::FlexGrid &grid = *mshflexEntry;
    const int row = grid.Row();
    if (col < 8 && IsEntryRowComplete(row))
        AddEntryRowIfComplete(row);
    int lastCol = colQuantity;
    if (modStart::IsShowAmount) {
        if (grid.TextMatrix(row, colFixedRate) == QStringLiteral("N") || modStart::IsAllowEditAmount)
            lastCol = colUnitPrice;
        else
            lastCol = grid.TextMatrix(row, colDept) == QStringLiteral("MD") ? colUnitPrice : colQuantity;
    }
    if (col == lastCol) {
        const int next = row < grid.Rows() - 1 ? row + 1 : row;
        if (grid.Col() != colDept)
            grid.setCol(colDept);
        if (next != row)
            grid.setRow(next);
        else
            mshflexEntry_EnterCell();
        return;
    }
    for (int next = col + 1; next <= colAmount; ++next) {
        if (!IsLockedColumn(next)) {
            cursorTo(next);
            return;
        }
    }
    mshflexEntry_EnterCell();
}

void frmCharge::moveRow(int direction)
{
    ui::FlexGrid &grid = *mshflexEntry;
    const int target = grid.Row() + direction;
    if (target < 1 || target >= grid.Rows())
        return;
    const int col = grid.Col();
    if (col == colUnitPrice && grid.TextMatrix(target, colDept) != QStringLiteral("MD") && !modStart::IsAllowEditAmount)
        return;
    if (grid.TextMatrix(target, colDept).isEmpty() && col > colDept)
        return;
    if (grid.TextMatrix(target, colDescription).isEmpty() && col > colDescription)
        return;
    grid.setRow(target);
}

void frmCharge::cursorTo(int col)
{
    if (mshflexEntry->Col() == col)
        mshflexEntry_EnterCell();
    else
        mshflexEntry->setCol(col);
}

void frmCharge::emptyRow(int firstCol)
{
    mshflexEntry->blankRow(mshflexEntry->Row(), firstCol);
}
