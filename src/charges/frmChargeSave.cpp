// Post Charges' Save: every complete entry row is posted under one new
// charge-slip number, medicines and supplies as stock-card lines of their
// location, everything else through the charging procedure; tanks are
// opened, PSI readings, heart-station charges and supervisor-approved
// prices recorded, and the slip printed. Also the slip's printout and its
// reprint from the posted list.
//
// Every row is checked before anything is written, and the counter, the
// staging of the slip and all rows are written in one transaction: a save
// that fails midway leaves nothing behind, keeps the grid, and may simply
// be saved again without charging a row twice.

#include "charges/frmCharge.h"

#include "charges/SlipNumbers.h"

#include "components/clsDrug.h"
#include "components/clsPatientSearch.h"
#include "components/clscurrentuser.h"
#include "lookups/EntryChecks.h"
#include "lookups/LookupValues.h"
#include "lookups/modStartAccountChecks.h"
#include "lookups/modStartBillingChecks.h"
#include "lookups/modStartPatientLookups.h"
#include "lookups/modStartPriceLookups.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/sys/Settings.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/GridEntry.h"
#include "platform/ui/MsgBox.h"
#include "startup/clsParameters.h"
#include "startup/frmTransaction_UserValidation.h"
#include "startup/modStartComponents.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartErrors.h"
#include "startup/modStartPatient.h"
#include "startup/modStartReports.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

using ui::kNotification;
const QString kSlipTime = QStringLiteral("MM/dd/yyyy hh:mm:ss AP");

double num(const QString &text)
{
    return lookups::leadingNumber(text);
}

using ui::tell;

} // namespace

QString frmCharge::TakeChargeSlipNumber()
{
    db::Connection &database = db::shared();
    const QString number = charges::TakeChargeSlipNumber(database);
    database.execute(db::Sql(QStringLiteral("DELETE STATION..tbNurseChargePrintTerminal WHERE StationID = ? and IDNum = ?"),
                             {modStart::StationID, m_patient.IdNum.trimmed()}));
    modStart::ChargeSlipNumberTaken = true;
    return number;
}

bool frmCharge::HasDuplicateEntries() const
{
    const ui::FlexGrid &grid = *mshflexEntry;
    QStringList keys;
    for (int row = 1; row < grid.Rows(); ++row)
        keys << grid.TextMatrix(row, colDept).trimmed() + grid.TextMatrix(row, colItem).trimmed()
                    + grid.TextMatrix(row, colDescription).trimmed();
    for (int a = 0; a < keys.size(); ++a) {
        for (int b = a + 1; b < keys.size(); ++b) {
            if (keys[a] == keys[b])
                return true;
        }
    }
    return false;
}

bool frmCharge::IsHeartStationItem(int row)
{
    try {
        const db::Recordset section = db::shared().query(
            QStringLiteral("SELECT IsNull(SectionID,'') as SectionID FROM Build_File..tbCoOtherRevenue "
                           "WHERE Othersectionid = ? and OtherRevenueID = ?"),
            {mshflexEntry->TextMatrix(row, colDept), mshflexEntry->TextMatrix(row, colItem)});
        return !section.eof() && section.text(QStringLiteral("SectionID")).trimmed() == QStringLiteral("HS");
    } catch (const std::exception &error) {
        modStart::ShowError(error);
        return false;
    }
}

bool frmCharge::IsKnownItem(int row)
{
    const ui::FlexGrid &grid = *mshflexEntry;
    const QString department = grid.TextMatrix(row, colDept).trimmed();
    const QString item = grid.TextMatrix(row, colItem).trimmed();
    if (item.isEmpty())
        return false;
    // The lists the item step picks from, by the same rules.
    db::Sql lookup;
    if (!grid.TextMatrix(row, colLocation).trimmed().isEmpty() || modStart::GetRevenueLocation(department))
        lookup = db::Sql(QStringLiteral("SELECT 1 FROM INVENTORY..tbInvMaster WHERE ItemID = ?"), {item});
    else if (department == QStringLiteral("MD") || department == QStringLiteral("AN"))
        lookup = db::Sql(QStringLiteral("SELECT 1 FROM BUILD_FILE..tbCoDoctor WHERE DoctorID = ?"), {item});
    else if (department == QStringLiteral("HS") && modStart::Parameters().EnableHSPostCharge())
        lookup = db::Sql(QStringLiteral("SELECT 1 FROM BUILD_FILE..tbCoHSExam WHERE HSExamID = ?"), {item});
    else
        lookup = db::Sql(QStringLiteral("SELECT 1 FROM BUILD_FILE..tbCoOtherRevenue WHERE SectionID = ? AND OtherRevenueID = ?"),
                         {department, item});
    return !db::shared().query(lookup).eof();
}

QString frmCharge::entryRowRefusal(int row)
{
    const ui::FlexGrid &grid = *mshflexEntry;
    // A package's rows come from the package as the admitting department
    // tagged it, departments outside this station's list included.
    if (!IsPackageRow(row)) {
        if (!IsDepartmentListed(grid.TextMatrix(row, colDept).trimmed()))
            return QStringLiteral("Department code does not exist. Please refer to the list of department codes.");
        if (!IsKnownItem(row))
            return QStringLiteral("Item code does not exist.");
    }
    const lookups::QuantityCheck quantity = m_lines->quantityCheck(row, grid.TextMatrix(row, colQuantity));
    if (!quantity.accepted())
        return quantity.message;
    // Prices are written by the item and price steps; thousands separators
    // are what the price step drops.
    const auto isPrice = [&](int col) { return lookups::isEnteredNumber(grid.TextMatrix(row, col).remove(u',')); };
    if (!isPrice(colUnitPrice) || !isPrice(colAmount))
        return QStringLiteral("Records indicate that the price amount of the item is zero(0). \r\n"
                              "Please contact your IT department for further assistance.");
    return m_lines->numbersRefusal(row);
}

bool frmCharge::saveChecks()
{
    ui::FlexGrid &grid = *mshflexEntry;
    const clsParameters &settings = modStart::Parameters();
    if (!m_receivableMode && modStart::IsAccountClosed())
        return false;
    const auto blankGrid = [&] {
        tell(QStringLiteral("Can't save a blank data. Please enter charges first."), ui::vbExclamation);
        grid.setFocus();
        return false;
    };
    if (grid.Rows() == 2 && grid.TextMatrix(1, colDept).trimmed().isEmpty())
        return blankGrid();
    bool anyDescription = false;
    for (int row = 1; row < grid.Rows(); ++row) {
        const QString description = grid.TextMatrix(row, colDescription);
        if (grid.TextMatrix(row, colQuantity).isEmpty() && !description.isEmpty()) {
            tell(QStringLiteral("Please enter quantity to request for ") + description + u'.', ui::vbInformation);
            entry().hide();
            txtEntry->clear();
            return false;
        }
        anyDescription = anyDescription || !description.trimmed().isEmpty();
    }
    if (!anyDescription)
        return blankGrid();
    if (HasDuplicateEntries()) {
        tell(QStringLiteral("Please double-check list for duplicate items."), ui::vbInformation);
        return false;
    }
    // A row the nurse began but did not finish would otherwise be left out
    // without a word while the rest is posted.
    QStringList incomplete;
    for (int row = 1; row < grid.Rows(); ++row) {
        if (EntryRowHasData(row) && !IsEntryRowComplete(row))
            incomplete << QString::number(row);
    }
    if (!incomplete.isEmpty()) {
        tell(QStringLiteral("Please complete or delete row(s) ") + incomplete.join(QStringLiteral(", ")) + u'.',
             ui::vbInformation);
        return false;
    }
    // The save is the last step before money and stock move: each row is
    // checked again as the entry steps checked it, whatever put it there.
    for (int row = 1; row < grid.Rows(); ++row) {
        if (!IsEntryRowComplete(row))
            continue;
        const QString refusal = entryRowRefusal(row);
        if (!refusal.isEmpty()) {
            tell(refusal, ui::vbInformation);
            entry().hide();
            grid.setRow(row);
            return false;
        }
    }
    // Medicines need their dosage where the grid asks for one; checked for
    // every row before the first is written.
    if (settings.ShowDosagePostMedicines()) {
        for (int row = 1; row < grid.Rows(); ++row) {
            if (IsEntryRowComplete(row) && grid.TextMatrix(row, colDosage).isEmpty()
                && modStart::IsPharmacyRevenue(grid.TextMatrix(row, colDept))) {
                tell(QStringLiteral("DOSAGE ID for ") + grid.TextMatrix(row, colDescription)
                         + QStringLiteral(" is empty. The system can't process the specified item."),
                     ui::vbCritical);
                return false;
            }
        }
    }
    if (ui::MsgBox(QStringLiteral("Please verify that the items entered are true and correct. \n\r"
                                  "Do you want to proceed in saving these charges?"),
                   ui::vbQuestion | ui::vbYesNo, QStringLiteral("Confirmation"))
        == ui::vbNo)
        return false;
    if (settings.CheckCredLim()) {
        QStringList amounts;
        for (int row = 1; row < grid.Rows(); ++row)
            amounts << grid.TextMatrix(row, colAmount);
        if (!modStart::IsWithinCreditLine(m_patient.IdNum, amounts)) {
            const double balance = modStart::GetCreditLine(m_patient.IdNum)
                                   - (modStart::GetTotalCurrentBill(m_patient.IdNum)
                                      + modStart::GetTotalPendingBill(m_patient.IdNum));
            tell(QStringLiteral("Credit amount not enough. Remaining credit balance is ") + lookups::numberText(balance)
                     + u'.',
                 ui::vbInformation);
            return false;
        }
    }
    return postedChargeList::SignPosting(
        QStringLiteral("Charges were not saved. \r\nAre you sure you want to save these charges?"), ui::vbQuestion);
}

void frmCharge::postRow(int row, const QString &slip, const QString &when, QStringList &tanksOpened)
{
    db::Connection &database = db::shared();
    const ui::FlexGrid &grid = *mshflexEntry;
    const clsParameters &settings = modStart::Parameters();
    const auto cell = [&](int col) { return grid.TextMatrix(row, col); };
    const QString idNum = m_patient.IdNum.trimmed();
    const QString user = modStart::ValidatedUserID.trimmed();

    if (!cell(colLocation).trimmed().isEmpty()) {
        // A medicine or supply leaves the location's stock.
        QString kind = modStart::GetInventoryType(cell(colLocation)) == QStringLiteral("C") ? QStringLiteral("CS")
                                                                                             : QStringLiteral("PH");
        QString revenue = kind;
        QString dosage = cell(colDosage);
        if (!modStart::Drug)
            throw db::DbError(QStringLiteral("The drug component is not available."), QStringLiteral("frmCharge"));
        modStart::Drug->AppendStockCard(m_patient.HospNum, m_patient.IdNum, cell(colItem), when, slip, num(cell(colQuantity)),
                                        0, num(cell(colAmount)), user, dosage, QString(), cell(colLocation), QString(),
                                        m_patient.RoomID, 1, kind, revenue, {}, {}, {}, {}, QStringLiteral("I"));
        const db::Recordset line = database.query(
            QStringLiteral("SELECT SequenceNumber FROM INVENTORY..tbInvStockcard WHERE IDNum = ? and ItemId = ? and "
                           "RefNum = ? and Isnull(PackageID,'') = ''"),
            {idNum, cell(colItem).trimmed(), slip});
        if (!line.eof() && lookups::toDouble(line.field(QStringLiteral("SequenceNumber"))) != 0
            && !cell(colPackage).trimmed().isEmpty())
            database.execute(db::Sql(QStringLiteral("Update INVENTORY..tbInvStockcard Set PackageID = ? Where SequenceNumber = ?"),
                                     {cell(colPackage).trimmed(), line.field(QStringLiteral("SequenceNumber"))}));
        if (!(settings.OnlyShowPackageCSlip() && !cell(colPackage).trimmed().isEmpty()))
            database.callProcedure(QStringLiteral("STATION..sp_Nurse_SaveChargePrint"),
                                   {cell(colItem), cell(colAmount), cell(colQuantity), cell(colDept), cell(colDescription),
                                    modStart::StationID, idNum});
    } else {
        database.callProcedure(
            QStringLiteral("STATION..Nurse_AppendCharging"),
            {m_patient.HospNum, m_patient.IdNum, cell(colItem), cell(colAmount), cell(colQuantity), when, cell(colDept),
             QStringLiteral("X"), user, cell(colDescription), QStringLiteral("I"), QStringLiteral("D"), m_patient.RoomID,
             m_deptCode, QStringLiteral(" "), slip, cell(colARCode).trimmed(), QVariant(), cell(colPackage).trimmed(),
             modStart::StationID, QVariant(), cell(colSpecimen).trimmed()});
        if (OpenTank(row, slip, when))
            tanksOpened << cell(colItem);
    }
    RecordPSIReadings(row, slip);
    if (modStart::IsListCost && IsHeartStationItem(row))
        database.callProcedure(QStringLiteral("STATION..sp_ER_InsertCardioMasterfile"),
                               {m_patient.HospNum, m_patient.IdNum, cell(colItem), cell(colAmount), when,
                                modStart::RequestingDoctorCode, modStart::ValidatedUserID, slip, cell(colQuantity),
                                QStringLiteral("I")});
    // The price approver of the row itself, not whoever approved last.
    if (modStart::IsAllowEditAmount && !cell(colApprover).trimmed().isEmpty() && cell(colDept).trimmed() != QStringLiteral("OX"))
        database.callProcedure(QStringLiteral("STATION..sp_Save_Supervisor_Transaction"),
                               {m_patient.IdNum, cell(colDept), cell(colItem), cell(colApprover).trimmed(), slip,
                                QStringLiteral("Editing of Unit Price"), num(cell(colListPrice)), num(cell(colUnitPrice)),
                                modStart::ValidatedUserID});
}

void frmCharge::SaveCharges()
{
    if (saveChecks())
        PostEntryRows();
}

void frmCharge::PostEntryRows()
{
    ui::FlexGrid &grid = *mshflexEntry;
    const clsParameters &settings = modStart::Parameters();
    QList<int> rows;
    for (int row = 1; row < grid.Rows(); ++row) {
        if (IsEntryRowComplete(row))
            rows << row;
    }
    if (rows.isEmpty()) {
        // Nothing would be posted: no number is taken and nothing printed.
        tell(QStringLiteral("Can't save a blank data. Please enter charges first."), ui::vbExclamation);
        return;
    }
    modStart::ChargeSlipNumberTaken = false;
    Command1[0]->setEnabled(false);
    QString slip;
    QString when;
    QStringList tanksOpened;
    try {
        if (!charges::HasChargeSlipCounter(db::shared())) {
            tell(charges::NoChargeSlipCounterText(), ui::vbInformation);
            Command1[0]->setEnabled(true);
            return;
        }
        modStart::GetServerDate();
        when = modStart::ServerDate.toString(kSlipTime);
        db::Connection &database = db::shared();
        db::Transaction save(database);
        slip = TakeChargeSlipNumber();
        for (int row : std::as_const(rows))
            postRow(row, slip, when, tanksOpened);
        if (settings.OnlyShowPackageCSlip())
            database.callProcedure(QStringLiteral("STATION..sp_Nurse_ReprintChargeSlip"),
                                   {slip, modStart::StationID, m_patient.IdNum.trimmed()});
        save.commit();
    } catch (const std::exception &error) {
        // Rolled back: nothing of this save stays, and the nurse may save
        // the same rows again.
        modStart::ChargeSlipNumberTaken = false;
        Command1[0]->setEnabled(true);
        modStart::ShowError(error, QStringLiteral("frmCharge.Command1_Click"));
        return;
    }
    for (int i = 0; i < tanksOpened.size(); ++i)
        tell(QStringLiteral("Oxygen tank successfully opened."), ui::vbInformation);
    grid.Clear();
    Command1[0]->setEnabled(true);
    if (modStart::IsPrintChargeSlip) {
        try {
            PrintChargeSlip(false, slip, when, QString());
        } catch (const std::exception &error) {
            // The charges are posted; only the printout failed.
            modStart::ShowError(error, QStringLiteral("frmCharge.PrintChargeSlip"));
        }
    }
    InitEntryGrid();
    ListPostedCharges();
}

void frmCharge::PrintChargeSlip(bool reprint, const QString &slip, const QString &when, const QString &postedBy)
{
    const QString folder = sys::programFolder() + QStringLiteral("\\Reports\\");
    const QString user = modStart::ValidatedUserName.trimmed();
    if (modStart::ClientName == QStringLiteral("ZORV")) {
        QString admittingDoctor;
        if (modStart::PatientSearch)
            admittingDoctor = modStart::PatientSearch->Admission().AdmittingDoctor().CompleteName;
        modStart::OpenReport(folder + QStringLiteral("Charge_Slip_Discount.RPT"),
                             {slip, when, m_patient.DisplayName(), m_patient.IdNum, m_patient.HospNum, m_patient.RoomID,
                              m_patient.Age, m_patient.Sex, modStart::PatientClassText, QString(), 0, admittingDoctor,
                              modStart::PatientAccountName, reprint ? postedBy.trimmed() : user,
                              modStart::GetOldHospNum(m_patient.HospNum), modStart::StationID});
    } else {
        QString file = QStringLiteral("Charge_Slip_BlankForm.RPT");
        if (!modStart::NurseNoPreprinted
            && ui::MsgBox(reprint ? QStringLiteral("Reprint Charge Slip. [YES] Preprinted Form [NO] Blank Paper")
                                  : QStringLiteral("Print Charge Slip. [YES] Pre-printed Form [NO] Blank Paper"),
                          ui::vbInformation | ui::vbYesNo | ui::vbDefaultButton2, QStringLiteral("Confirmation"))
                   == ui::vbYes)
            file = QStringLiteral("Charge_Slip_New.RPT");
        const QString nurse = reprint && modStart::CurrentUser ? modStart::CurrentUser->employeename() : user;
        modStart::OpenReport(
            folder + file,
            {slip, m_patient.DisplayName(), m_patient.HospNum, m_patient.Age.trimmed() + QStringLiteral(" / ") + m_patient.Sex.trimmed(),
             modStart::PHICMembership, modStart::PatientAccountName, m_patient.RoomID, m_patient.IdNum, when, when,
             m_patient.AttendingDoctor, modStart::AdmissionType, nurse,
             reprint ? postedBy.trimmed()
                     : QStringLiteral("(") + modStart::ValidatedUserID.trimmed() + QStringLiteral(") ") + user,
             reprint ? postedBy.trimmed() : user, reprint ? QStringLiteral("REPRINTED COPY") : QStringLiteral("ORIGINAL COPY"),
             modStart::StationID, m_patient.IdNum.trimmed()});
    }
    modStart::ShowReport(false, reprint ? QStringLiteral("Reprint ChargeSlip") : QStringLiteral("Print ChargeSlip"), false,
                         false);
}

void frmCharge::cmdOption_Click(int index)
{
    try {
        if (index == 1) {
            if (modStart::Parameters().MultiCancel())
                RevokeSelectedCharges();
            else
                RevokeCharge();
            return;
        }
        if (!modStart::IsPrintChargeSlip)
            return;
        const ui::FlexGrid &list = *mshflexList;
        const int row = list.Row();
        const QString slip = list.TextMatrix(row, 6).trimmed();
        db::shared().callProcedure(QStringLiteral("STATION..sp_Nurse_ReprintChargeSlip"),
                                   {slip, modStart::StationID, m_patient.IdNum.trimmed()});
        // The list shows the posting time as the database gave it; the slip
        // prints it in the slip's own pattern.
        const QDateTime posted = lookups::toDateTime(list.TextMatrix(row, 7).trimmed());
        const QString when = posted.isValid() ? posted.toString(kSlipTime) : list.TextMatrix(row, 7).trimmed();
        PrintChargeSlip(true, slip, when, list.TextMatrix(row, 8));
    } catch (const std::exception &error) {
        modStart::ShowError(error);
    }
}
