#include "pharmacy/PharmacyEntryForm.h"

#include "components/DrugListComponent.h"
#include "components/KeyPress.h"
#include "components/clsCodeSearch.h"
#include "components/clsDrug.h"
#include "lookups/modStartPriceLookups.h"
#include "platform/db/DbError.h"
#include "platform/report/ReportOutput.h"
#include "startup/frmMessage.h"
#include "lookups/EntryChecks.h"
#include "lookups/LookupValues.h"
#include "lookups/modStartAccountChecks.h"
#include "lookups/modStartDischargeChecks.h"
#include "lookups/modStartExamChecks.h"
#include "lookups/modStartPharmacyChecks.h"
#include "lookups/modStartPatientLookups.h"
#include "platform/db/Connection.h"
#include "platform/sys/Settings.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/GridEntry.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "requests/frmRequestingDoctor.h"
#include "startup/StationWindows.h"
#include "startup/clsParameters.h"
#include "startup/modStart.h"
#include "startup/modStartComponents.h"
#include "startup/modStartDatabase.h"
#include "startup/modStartReports.h"
#include "startup/modUserChecks.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

namespace {

using ui::kNotification;

using ui::tell;

/// An antibiotic line of a save that needs its stewardship form.
struct Antibiotic
{
    QString itemID;
    QString requestNum;
    QString genericName;
    QDateTime day1;
};

QString prompt(int col)
{
    switch (col) {
    case PharmacyEntryForm::colCode:
        return QStringLiteral("Type Item Code or first 4 letters of Item Name then Press <Enter>.");
    case PharmacyEntryForm::colFrequency:
        return QStringLiteral("Type Dosage Code or first letters of Dosage Name then Press <Enter>.");
    case PharmacyEntryForm::colQuantity:
        return QStringLiteral("Type Quantity to request then Press <Enter>.");
    case PharmacyEntryForm::colRemarks:
        return QStringLiteral("Type additional remarks and then press <Enter>.");
    case PharmacyEntryForm::colStat:
        return QStringLiteral("Type [Y]-YES if the medicine is STAT and [N]-NO if it is Routine and then Press <Enter>.");
    default:
        return {};
    }
}

} // namespace

PharmacyEntryForm::PharmacyEntryForm(const QString &formName, const QString &caption, QWidget *parent)
    : ui::Form(parent)
{
    setObjectName(formName);
    setWindowTitle(caption);
    txtIdNum = ui::make<QLineEdit>(this, "txtIdNum");
    txtIdNum->setReadOnly(true);
    txtHospNum = ui::make<QLineEdit>(this, "txtHospNum");
    txtHospNum->setReadOnly(true);
    lvwDepartments = ui::make<ui::ListView>(this, "lvwDepartments");
    lvwDepartments->setColumnHeaders({QStringLiteral("Code"), QStringLiteral("Department")});
    // The departments only serve the stock look-up; the nurse never needs them.
    lvwDepartments->hide();
    mshflexEntry = ui::make<ui::FlexGrid>(this, "mshflexEntry");
    txtEntry = ui::make<QLineEdit>(mshflexEntry, "txtEntry");
    txtEntry->hide();
    lblMessage = ui::make<QLabel>(this, "lblMessage");
    Label1 = ui::make<QLabel>(
        this, "Label1",
        "Upon hitting the SAVE button, all entered requests will be shown in the list of pending requests (Nursing "
        "Activity) and Pharmacy department will be notified. Once processed, requests will be transferred to list of "
        "processed requests.");
    Label1->setWordWrap(true);
    cmdMedOption[0] = ui::make<QPushButton>(this, "cmdMedOption(0)", "&Save");
    cmdMedOption[1] = ui::make<QPushButton>(this, "cmdMedOption(1)", "&Close");
    cmdMedOption[2] = ui::make<QPushButton>(this, "cmdMedOption(2)", "&Delete");
    cmdZPackage = ui::make<QPushButton>(this, "cmdZPackage", "Z-Package");
    cmdZPackage->hide();
    resize(960, 540);
    using namespace ui::layout;
    Column {
        Row { "Adm. #", txtIdNum, "Hosp. #", txtHospNum, st },
        grow(mshflexEntry),
        lblMessage,
        Label1,
        Row { cmdMedOption[2], cmdZPackage, st, cmdMedOption[0], cmdMedOption[1] },
        lvwDepartments,
    }.attachTo(this);

    m_entry = new ui::GridEntry(mshflexEntry, txtEntry, ui::GridEntry::Manual, this);
    m_entry->setNumberRows(false);
    // A row without a description takes typing in its Code cell only (and in
    // its description too when its code is "00").
    m_entry->setCanPlace([this](int row, int col) {
        return !IsLockedColumn(col) &&
               (col <= colDescription || !mshflexEntry->TextMatrix(row, colDescription).trimmed().isEmpty());
    });
    ui::connect(mshflexEntry, &ui::FlexGrid::EnterCell, this, &PharmacyEntryForm::mshflexEntry_EnterCell);
    ui::connect(mshflexEntry, &ui::FlexGrid::Click, this, &PharmacyEntryForm::mshflexEntry_EnterCell);
    ui::connect(mshflexEntry, &ui::FlexGrid::LeaveCell, this, &PharmacyEntryForm::mshflexEntry_LeaveCell);
    ui::KeyHook *entryKeys = ui::KeyHook::on(txtEntry);
    ui::connect(entryKeys, &ui::KeyHook::KeyDown, this, &PharmacyEntryForm::txtEntry_KeyDown);
    ui::connect(entryKeys, &ui::KeyHook::KeyPress, this, &PharmacyEntryForm::txtEntry_KeyPress);
    ui::connect(txtEntry, &QLineEdit::textChanged, this, [this] {
        const QString text = prompt(mshflexEntry->Col());
        if (!text.isEmpty())
            lblMessage->setText(text);
    }, "PharmacyEntryForm.txtEntry_Change");
    for (int index : {0, 1, 2})
        ui::connect(cmdMedOption[index], &QPushButton::clicked, this, [this, index] { cmdMedOption_Click(index); },
                    QStringLiteral("PharmacyEntryForm.cmdMedOption_Click"));
    ui::connect(cmdZPackage, &QPushButton::clicked, this, &PharmacyEntryForm::cmdZPackage_Click);
    // F3 deletes the current line wherever the focus is; an apostrophe never
    // reaches a box.
    ui::KeyHook *keys = ui::KeyHook::preview(this);
    keys->setSwallowApostrophe(true);
    connect(keys, &ui::KeyHook::KeyDown, this, [this](int &key, int) {
        if (key != Qt::Key_F3)
            return;
        key = 0;
        ui::guard(QStringLiteral("PharmacyEntryForm.Form_KeyDown"), [this] { cmdMedOption_Click(2); });
    });
    ui::connect(this, &ui::Form::Load, this, &PharmacyEntryForm::Form_Load);
}

void PharmacyEntryForm::setIdNum(const QString &idNum)
{
    m_idNum = idNum;
    txtIdNum->setText(idNum);
}

void PharmacyEntryForm::setHospNum(const QString &hospNum)
{
    m_hospNum = hospNum;
    txtHospNum->setText(hospNum);
}

void PharmacyEntryForm::Form_Load()
{
    InventorySwitch89 = modStart::GetInventorySwitch89();
    ColumnMaxLength = {0, 50, 35, 8, 3, 3, 1000, 0, 0, 1};
    LockedColumns = {0, 2, 5, 7, 8, 0, modStart::PHQtyBaseFrequency ? int(colQuantity) : 0, 0, 0, 0};
    for (int col = 0; col < ColumnMaxLength.size(); ++col)
        m_entry->setMaxLength(col, ColumnMaxLength[col]);
    m_entry->setNumeric(colQuantity, true);
    m_entry->setNumeric(colAmount, true);
    modStart::RequestingDoctorCode.clear();
    modStart::RequestingDoctorName.clear();
    LineCounter = 1;

    cmdMedOption[0]->setText(modStart::PrintPHCSRequest ? QStringLiteral("Save/&Print") : QStringLiteral("&Save"));
    // The named settings are read afresh, so a changed one counts at the
    // next opening; the hospital's flags stay as the workspace read them.
    clsParameters &settings = modStart::Parameters();
    settings.LoadParameters();
    cmdZPackage->setVisible(settings.ShowZPackage());

    ui::FlexGrid &grid = *mshflexEntry;
    grid.Clear();
    grid.setCols(8);
    grid.setRows(2);
    grid.setFormatString(QStringLiteral("<# |<Code |<Item Description    |<Freq.  |<Quantity|<Amount |<Remarks    |<STAT"));
    grid.setCols(10);
    grid.setTextMatrix(1, colNumber, QStringLiteral("1"));
    for (const auto &[col, width] : {std::pair{0, 0}, {1, 800}, {2, 4900}, {3, 800}, {4, 1000}})
        grid.setColWidth(col, width);
    grid.setColWidth(colAmount, !settings.HideCSPHRequestAmt() && modStart::IsShowAmount ? 800 : 0);
    grid.setColWidth(colRemarks, 2200);
    grid.setColWidth(colGeneric, 1);
    grid.setColWidth(colUnitPrice, 1);
    const bool statHidden = settings.HidePHCSSTATCol();
    grid.setTextMatrix(0, colStat, statHidden ? QString() : QStringLiteral("STAT"));
    grid.setColWidth(colStat, statHidden ? 1 : 600);
    grid.setRow(1);
    grid.setCol(colCode);

    lblMessage->setText(QStringLiteral("Type Item Code or first 4 letters of Item Name then press <Enter>."));
    PositionEntryBox(colCode, 1);
    ZPackagePatient = settings.CheckZPDFirstPackage() && modStart::IsZPackagePatient(m_hospNum);
}

// ---- The entry box and the current cell

bool PharmacyEntryForm::IsLockedColumn(int col) const
{
    // The code "00" opens every column of its row.
    if (mshflexEntry->TextMatrix(mshflexEntry->Row(), colCode) == QLatin1String("00"))
        return false;
    for (int i = 0; i <= 6 && i < LockedColumns.size(); ++i) {
        if (LockedColumns[i] == col)
            return true;
    }
    return false;
}

void PharmacyEntryForm::PositionEntryBox(int col, int row)
{
    m_entry->place(row, col);
}

void PharmacyEntryForm::mshflexEntry_EnterCell()
{
    PositionEntryBox(mshflexEntry->Col(), mshflexEntry->Row());
}

void PharmacyEntryForm::mshflexEntry_LeaveCell()
{
    m_entry->hide();
    const int row = mshflexEntry->Row();
    if (mshflexEntry->Col() < colGeneric && IsEntryRowComplete(row))
        AddEntryRowIfComplete(row);
}

bool PharmacyEntryForm::IsEntryRowComplete(int row) const
{
    return pharmacyEntry::cellsFilled(*mshflexEntry, row, {colCode, colFrequency, colQuantity, colAmount});
}

bool PharmacyEntryForm::EntryRowHasData(int row) const
{
    return pharmacyEntry::rowHasData(*mshflexEntry, row);
}

void PharmacyEntryForm::AddEntryRowIfComplete(int row)
{
    pharmacyEntry::addRowIfComplete(*mshflexEntry, row, [this](int r) { return IsEntryRowComplete(r); }, LineCounter);
}

double PharmacyEntryForm::SumEntryAmounts() const
{
    return pharmacyEntry::sumColumn(*mshflexEntry, colAmount);
}

bool PharmacyEntryForm::CheckUnadministeredMedicines(const QString &itemCode)
{
    if (!modStart::ValidateUnusedMedClearance)
        return false;
    db::shared().callProcedure(QStringLiteral("STATION..sp_Nurse_InsertMedicines_Into_tbNursePatientMedicines"),
                               {m_idNum.trimmed()});
    if (!modStart::HasNotAdministeredMeds(m_idNum, itemCode, 2))
        return false;
    tell(QStringLiteral("Please administer previously requested medicines before requesting again. \r\n"
                        "Please check list of medicines for this patient."),
         ui::vbInformation);
    return true;
}

void PharmacyEntryForm::cmdZPackage_Click()
{
    if (ui::MsgBox(QStringLiteral("Items under Z-Package will be automatically added to the list.\r\n\r\n"
                                  "Do you want to proceed?"),
                   ui::vbQuestion | ui::vbYesNo, QStringLiteral("Confirmation")) != ui::vbYes)
        return;
    for (int row = 1; row < mshflexEntry->Rows(); ++row) {
        if (!mshflexEntry->TextMatrix(row, colDescription).trimmed().isEmpty()) {
            tell(QStringLiteral("Please don't mix Z-package items with regular items."), ui::vbInformation);
            return;
        }
    }
}

// ---- Keys of the entry box

QString PharmacyEntryForm::defaultStat() const
{
    return modStart::CashBasisBypassApproved ? QStringLiteral("Y") : QStringLiteral("N");
}

void PharmacyEntryForm::txtEntry_KeyPress(int &keyAscii)
{
    const int col = mshflexEntry->Col();
    if (col == colQuantity || col == colAmount) {
        if (keyAscii != 0 && keyAscii != 8 && keyAscii != 46 && keyAscii != 47 && (keyAscii < 48 || keyAscii > 57))
            keyAscii = 0;
        return;
    }
    keyAscii = modStart::KeyPressHelper ? modStart::KeyPressHelper->AllUppers(keyAscii) : KeyPress().AllUppers(keyAscii);
}

void PharmacyEntryForm::commonTail()
{
    mshflexEntry_EnterCell();
}

void PharmacyEntryForm::txtEntry_KeyDown(int &keyCode, int)
{
    static const QList<int> handled{Qt::Key_Return, Qt::Key_Enter, Qt::Key_End, Qt::Key_Home,
                                    Qt::Key_Left,   Qt::Key_Up,    Qt::Key_Right, Qt::Key_Down};
    if (!handled.contains(keyCode))
        return;
    const int key = keyCode;
    keyCode = 0;
    // With a supervisor's bypass every line is STAT and the flag takes no typing.
    if (!modStart::Parameters().HidePHCSSTATCol())
        LockedColumns[5] = modStart::CashBasisBypassApproved ? int(colStat) : int(colUnitPrice);
    ui::FlexGrid &grid = *mshflexEntry;
    const int row = grid.Row();
    const int col = grid.Col();
    switch (key) {
    case Qt::Key_Home:
        for (int c = col - 1; c >= colCode; --c) {
            if (!IsLockedColumn(c)) {
                grid.setCol(c);
                break;
            }
        }
        break;
    case Qt::Key_End:
        for (int c = col + 1; c < grid.Cols() - 3; ++c) {
            if (!IsLockedColumn(c)) {
                grid.setCol(c);
                break;
            }
        }
        break;
    case Qt::Key_Up:
        if (row > 1)
            grid.setRow(row - 1);
        break;
    case Qt::Key_Down:
        if (row < grid.Rows() - 1)
            grid.setRow(row + 1);
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        break;
    default: {
        // A failure is told and leaves the line as it was before Enter.
        QStringList before;
        for (int c = 0; c < grid.Cols(); ++c)
            before << grid.TextMatrix(row, c);
        const int rowsBefore = grid.Rows();
        try {
            bool go = true;
            switch (col) {
            case colCode:
                go = codeStep();
                break;
            case colDescription:
            case colRemarks:
                grid.setTextMatrix(row, col, txtEntry->text());
                break;
            case colFrequency:
                go = dosageStep();
                break;
            case colQuantity:
                go = quantityStep();
                break;
            case colStat:
                go = statStep();
                break;
            default:
                break;
            }
            if (!go)
                return;
            afterEnter(col);
        } catch (const std::exception &error) {
            if (grid.Rows() == rowsBefore && row < grid.Rows()) {
                for (int c = 0; c < before.size(); ++c)
                    grid.setTextMatrix(row, c, before[c]);
            }
            modStart::ShowError(error, QString(), QString());
        }
        return;
    }
    }
    commonTail();
}

void PharmacyEntryForm::afterEnter(int col)
{
    ui::FlexGrid &grid = *mshflexEntry;
    const int row = grid.Row();
    const bool statTyped = !modStart::Parameters().HidePHCSSTATCol() && !modStart::CashBasisBypassApproved;
    const int last = statTyped ? int(colStat) : int(colRemarks);
    if (col < (statTyped ? 10 : 7) && IsEntryRowComplete(row))
        AddEntryRowIfComplete(row);
    if (col == last) {
        if (row < grid.Rows() - 1)
            grid.setRow(row + 1);
        grid.setCol(colCode);
    } else {
        for (int c = col + 1; c < grid.Cols(); ++c) {
            if (!IsLockedColumn(c)) {
                grid.setCol(c);
                break;
            }
        }
    }
    commonTail();
}

void PharmacyEntryForm::ClearEntryRow()
{
    ui::FlexGrid &grid = *mshflexEntry;
    txtEntry->clear();
    const int row = grid.Row();
    if (row != grid.Rows() - 1 && grid.Rows() > 2)
        grid.RemoveItem(row);
    else
        grid.blankRow(row, colCode, colStat);
    grid.setRow(grid.Rows() - 1);
    grid.setCol(colCode);
    mshflexEntry_EnterCell();
}

double PharmacyEntryForm::MedicineUnitPrice(const QString &code, double sellingPrice, bool markUp)
{
    double price = sellingPrice;
    const QString station = modStart::StationID;
    if (markUp && modStart::Parameters().AllowNurseRequestPHMarkUp() &&
        (station == QLatin1String("3D") || station == QLatin1String("3E")))
        price = sellingPrice + 35.0 / 100 * sellingPrice;
    if (modStart::IsCompanyPrice && modStart::IsCompanyAccount(m_idNum)) {
        // An item without a company price keeps its own price, never the
        // price of the item looked up before.
        const db::Recordset company =
            db::shared().callProcedure(QStringLiteral("INVENTORY..sp_Get_CompanyPrice"), {code.trimmed(), QStringLiteral("20")});
        if (!company.eof())
            price = lookups::toDouble(company.field(QStringLiteral("CompanyPrice")));
    }
    return price;
}

bool PharmacyEntryForm::codeStep()
{
    ui::FlexGrid &grid = *mshflexEntry;
    const int row = grid.Row();
    if (txtEntry->text().trimmed() == QLatin1String("00")) {
        txtEntry->clear();
        return true;
    }
    QString code = txtEntry->text();
    const double typed = lookups::leadingNumber(code);
    const bool byName = !(typed > 0 && lookups::numberText(typed) == code);
    if (byName) {
        if (!modStart::DrugList)
            throw db::DbError(QStringLiteral("The drug list is not available."), objectName());
        QString medicines = QStringLiteral("20");
        code = modStart::DrugList->ShowList(txtEntry->text(), false, medicines);
        txtEntry->setText(code);
        if (code.trimmed().isEmpty())
            return false;
    }
    if (modStart::ClientName == QLatin1String("QEV") && modStart::IsNursingCashBasis(m_idNum) &&
        pharmacyEntry::isItemRestricted(code)) {
        tell(QStringLiteral("This ITEM/SERVICE/EXAM is restricted for cash basis patients."), ui::vbExclamation);
        return false;
    }
    clsParameters &settings = modStart::Parameters();
    if (!settings.NurseRequestWhenZeroStock() && pharmacyEntry::stationHoldsStock(*lvwDepartments, code)) {
        tell(QStringLiteral("Stock is not yet ZERO(0)."), ui::vbExclamation);
        ClearEntryRow();
        return false;
    }
    if (!modStart::Drug)
        throw db::DbError(QStringLiteral("The drug component is not available."), objectName());
    clsDrug &drug = *modStart::Drug;
    enum class Kind { Generic, Brand, Item } kind = Kind::Item;
    bool found = false;
    if (modStart::Bygeneric) {
        if (drug.Generic().Search(code)) {
            kind = Kind::Generic;
            found = true;
        } else {
            kind = Kind::Brand;
            found = drug.SearchDrug(code);
        }
    } else {
        const bool roomClassRates = modStart::ClientName == QLatin1String("QEV") ? InventorySwitch89
                                                                               : settings.InventoryRoomClassRate();
        found = roomClassRates ? drug.SearchDrug(code, QStringLiteral("20"), QVariant(), m_idNum)
                               : drug.SearchDrug(code, QStringLiteral("20"));
    }
    if (!found) {
        tell(QStringLiteral("Code does not exist."), ui::vbInformation);
        return false;
    }
    if (kind != Kind::Generic) {
        if (drug.Status()) {
            tell(QStringLiteral("Item is inactive. Please check build file of items."), ui::vbExclamation);
            if (!(kind == Kind::Item && byName))
                ClearEntryRow();
            return false;
        }
        code = drug.DrugCode();
        txtEntry->setText(code);
        if (pharmacyEntry::isItemInOtherRow(grid, colCode, code, row)) {
            tell(QStringLiteral("Can't request the same medicine. Please check previous requests."), ui::vbInformation);
            ClearEntryRow();
            return false;
        }
    }
    const QString nonPndf = QStringLiteral("Item cannot be requested because it is tagged as Non-PNDF.");
    if (modStart::CheckExamPending(m_idNum, code, QStringLiteral("PH"))) {
        if (settings.NurseCheckPNF() && !modStart::GetItemPNF(code))
            tell(nonPndf, ui::vbInformation);
        ClearEntryRow();
        return false;
    }
    if (modStart::CheckExamPostedToday(m_idNum, code, QStringLiteral("PH")) || CheckUnadministeredMedicines(code)) {
        ClearEntryRow();
        return false;
    }
    if (ZPackagePatient && modStart::IsZPackageItem(code))
        ShowZPackageNotice();
    if (!(kind == Kind::Generic && !byName) && settings.NurseCheckPNF() && !modStart::GetItemPNF(code)) {
        tell(nonPndf, ui::vbInformation);
        if (kind == Kind::Brand && !byName)
            ClearEntryRow();
        else
            grid.blankRow(row, colCode, colStat);
        return false;
    }
    if (settings.CheckPNF() && !code.isEmpty() && !modStart::IsPNFItem(code) && modStart::IsCF4Required(m_idNum)) {
        if (settings.NoPNFByPass()) {
            tell(QStringLiteral("Item is not under PNF list."), ui::vbInformation);
            return false;
        }
        if (ui::MsgBox(QStringLiteral("Item is not under PNF list. Would you like to continue?"),
                       ui::vbQuestion | ui::vbYesNo, QStringLiteral("Confirmation")) != ui::vbYes)
            return false;
    }

    // The line.
    const QString dosage = settings.DefaultDosage();
    grid.setTextMatrix(row, colCode, code);
    if (kind == Kind::Generic) {
        grid.setTextMatrix(row, colDescription, drug.Generic().GenericName() + QLatin1Char('(') +
                                                    drug.Generic().ClassificationName() + QLatin1Char(')'));
        grid.setTextMatrix(row, colFrequency, dosage);
        grid.setTextMatrix(row, colAmount, QStringLiteral("0"));
        grid.setTextMatrix(row, colUnitPrice, QStringLiteral("0"));
        grid.setTextMatrix(row, colGeneric, QStringLiteral("1"));
        grid.setTextMatrix(row, colStat, defaultStat());
    } else {
        const QString description = modStart::AppendDrugDescCharge
                                        ? drug.Generic().GenericName() + QStringLiteral(" (") + drug.DrugName() +
                                              QStringLiteral(") ") + drug.Description()
                                        : drug.DrugName();
        grid.setTextMatrix(row, colDescription, description);
        grid.setTextMatrix(row, colFrequency, dosage);
        if (kind == Kind::Brand)
            grid.setTextMatrix(row, colQuantity, QStringLiteral("1"));
        else
            grid.setTextMatrix(row, colGeneric, QStringLiteral("0"));
        grid.setTextMatrix(row, colStat, defaultStat());
        const QString price = lookups::numberText(
            MedicineUnitPrice(code, drug.Invent().SellingPriceIn, !(kind == Kind::Brand && byName)));
        grid.setTextMatrix(row, colUnitPrice, price);
        // The amount is the line's quantity (one, or none yet) times the price.
        const double quantity = lookups::leadingNumber(grid.TextMatrix(row, colQuantity));
        grid.setTextMatrix(row, colAmount,
                           kind == Kind::Brand ? lookups::numberText(quantity * lookups::leadingNumber(price)) : price);
    }
    const bool stockChecked = kind == Kind::Item || !byName;
    if (stockChecked && modStart::AllowZeroOnHand && kind != Kind::Generic && drug.Invent().StockOnHand <= 0) {
        tell(QStringLiteral("There is no stock left for ") + drug.DrugName() +
                 QStringLiteral(". The system can't process the specified item."),
             ui::vbCritical);
        ClearEntryRow();
        return false;
    }
    if (stockChecked && modStart::HighAlert)
        ShowHighAlertNotice();
    return true;
}

bool PharmacyEntryForm::dosageStep()
{
    ui::FlexGrid &grid = *mshflexEntry;
    const int row = grid.Row();
    if (!modStart::CodeSearch)
        throw db::DbError(QStringLiteral("The code search is not available."), objectName());
    clsCodeSearch &search = *modStart::CodeSearch;
    if (!search.SearchListing(txtEntry->text(), clsCodeSearch::ListDosages)) {
        tell(QStringLiteral("Dosage code does not exist."), ui::vbInformation);
        return false;
    }
    grid.setTextMatrix(row, colFrequency, search.DosageRecord().ResultCode);
    const double frequency = search.DosageRecord().Frequency;
    grid.setTextMatrix(row, colQuantity, lookups::numberText(frequency));
    // The quantity the dosage gives is priced like a typed one.
    grid.setTextMatrix(row, colAmount,
                       lookups::numberText(frequency * lookups::leadingNumber(grid.TextMatrix(row, colUnitPrice))));
    if (modStart::AllowZeroOnHand && modStart::Drug && frequency > modStart::Drug->Invent().StockOnHand) {
        const clsDrug &drug = *modStart::Drug;
        tell(QStringLiteral("There is no enough stock left for ") + drug.DrugName() + QStringLiteral(". Remaining stock is ") +
                 lookups::numberText(drug.Invent().StockOnHand) +
                 QStringLiteral(". The system can't process the specified item."),
             ui::vbCritical);
        grid.setTextMatrix(row, colFrequency, QString());
        grid.setTextMatrix(row, colQuantity, QString());
        txtEntry->clear();
        m_entry->hide();
        grid.setCol(colFrequency);
        mshflexEntry_EnterCell();
        return false;
    }
    return true;
}

bool PharmacyEntryForm::quantityStep()
{
    ui::FlexGrid &grid = *mshflexEntry;
    const int row = grid.Row();
    const QString typed = txtEntry->text();
    const double value = lookups::leadingNumber(typed);
    std::optional<double> onHand;
    if (modStart::AllowZeroOnHand && modStart::Drug)
        onHand = modStart::Drug->Invent().StockOnHand;
    const lookups::QuantityCheck check = lookups::checkQuantity(typed, true, onHand);
    if (check.fault == lookups::QuantityCheck::BeyondStock)
        grid.setTextMatrix(row, colQuantity, QString());
    if (!check.accepted()) {
        tell(check.message, ui::vbInformation);
        txtEntry->clear();
        m_entry->hide();
        grid.setCol(colQuantity);
        mshflexEntry_EnterCell();
        txtEntry->clear();
        return false;
    }
    grid.setTextMatrix(row, colQuantity, typed);
    grid.setTextMatrix(row, colAmount, lookups::numberText(lookups::leadingNumber(grid.TextMatrix(row, colUnitPrice)) * value));
    return true;
}

bool PharmacyEntryForm::statStep()
{
    const QString typed = txtEntry->text().trimmed().toUpper();
    if (typed != QLatin1String("Y") && typed != QLatin1String("N")) {
        tell(QStringLiteral("Invalid entry. Please enter <Y> STAT and <N> Non STAT."), ui::vbInformation);
        mshflexEntry->setTextMatrix(mshflexEntry->Row(), colStat, defaultStat());
        return false;
    }
    mshflexEntry->setTextMatrix(mshflexEntry->Row(), colStat, txtEntry->text());
    return true;
}

void PharmacyEntryForm::ShowHighAlertNotice()
{
    const db::Recordset flags =
        db::shared().callProcedure(QStringLiteral("INVENTORY..CheckHAlertRefrigerated"), {txtEntry->text()});
    if (flags.eof())
        return;
    const bool highAlert = lookups::toBoolean(flags.field(QStringLiteral("HighAlert")));
    const bool refrigerated = lookups::toBoolean(flags.field(QStringLiteral("Refrigerated")));
    QString text;
    if (highAlert && refrigerated)
        text = QStringLiteral("ITEM IS TAGGED AS HIGH ALERT AND REFRIGERATED!");
    else if (highAlert)
        text = QStringLiteral("ITEM IS TAGGED AS HIGH ALERT!");
    else if (refrigerated)
        text = QStringLiteral("ITEM IS TAGGED AS REFRIGERATED!");
    if (text.isEmpty())
        return;
    // The shared message box, made a one-button notice for this showing.
    frmMessage notice;
    notice.cmdOption[1]->setText(QStringLiteral("OK"));
    notice.cmdOption[0]->hide();
    notice.lblMessage->setText(text);
    notice.lblMessage->setAlignment(Qt::AlignCenter);
    ui::showModal(notice);
}

void PharmacyEntryForm::ShowZPackageNotice()
{
    tell(QStringLiteral("This patient is under PD First Package Z-Package and receives 3x bags per day from Philhealth.\r\n"
                        "Note: Patient Last Transaction: ") +
             modStart::LastPDTransaction,
         ui::vbInformation);
}

// ---- Save, Close, Delete

void PharmacyEntryForm::cmdMedOption_Click(int index)
{
    // One trap for the three buttons: the nurse is told, the grid stays and a
    // begun save has been rolled back.
    try {
        switch (index) {
        case 0:
            SaveRequests();
            break;
        case 1:
            ui::Forms::Unload(this);
            break;
        case 2:
            DeleteEntryRow();
            break;
        default:
            break;
        }
    } catch (const std::exception &error) {
        ui::MsgBox(QStringLiteral("Error While Saving Pharmacy Requests  ") + QString::fromUtf8(error.what()), ui::vbOKOnly);
    }
}

void PharmacyEntryForm::DeleteEntryRow()
{
    ui::FlexGrid &grid = *mshflexEntry;
    const int row = grid.Row();
    if (!EntryRowHasData(row)) {
        tell(QStringLiteral("Row cannot be deleted because there are no entries yet."), ui::vbInformation);
        return;
    }
    if (ui::MsgBox(QStringLiteral("Are you sure to delete ") + grid.TextMatrix(row, colDescription) + QLatin1Char('?'),
                   ui::vbQuestion | ui::vbYesNo, QStringLiteral("Confirmation")) != ui::vbYes)
        return;
    if (grid.Rows() > 2) {
        grid.RemoveItem(row);
        txtEntry->setText(grid.TextMatrix(grid.Row(), grid.Col()));
    } else {
        grid.blankRow(row, colCode, grid.Cols() - 1);
        txtEntry->clear();
    }
    m_entry->hide();
    for (int r = 1; r < grid.Rows(); ++r)
        grid.setTextMatrix(r, colNumber, QString::number(r));
    --LineCounter;
}

bool PharmacyEntryForm::refusedBeforeSave()
{
    ui::FlexGrid &grid = *mshflexEntry;
    if (modStart::IsAccountClosed())
        return true;
    if (modStart::CheckClearedDepartment(m_idNum, QStringLiteral("PH"))) {
        tell(QStringLiteral("Patient is already cleared by (Pharmacy Department). "
                            "If you have requests to make, notify the Billing staff"
                            " immediately for further instructions."),
             ui::vbInformation);
        return true;
    }
    if (modStart::NoRequestingAfterFinalNotice && modStart::HasDischargeNotice(m_idNum)) {
        tell(QStringLiteral("Final discharge order was already sent for ") + Patient.DisplayName() + QLatin1Char('.'),
             ui::vbCritical);
        return true;
    }
    if (grid.TextMatrix(1, colDescription).trimmed().isEmpty()) {
        tell(QStringLiteral("Please enter medicines to request."), ui::vbInformation);
        return true;
    }
    for (int row = 1; row < grid.Rows(); ++row) {
        const QString description = grid.TextMatrix(row, colDescription);
        if (grid.TextMatrix(row, colFrequency).trimmed().isEmpty() && !description.trimmed().isEmpty()) {
            tell(QStringLiteral("Please provide dosage for ") + description + QLatin1Char('.'), ui::vbInformation);
            return true;
        }
        if (!description.isEmpty() && grid.TextMatrix(row, colQuantity).isEmpty()) {
            tell(QStringLiteral("Please enter quantity to request for ") + description + QLatin1Char('.'), ui::vbInformation);
            m_entry->hide();
            return true;
        }
    }
    // A line that never became complete (its amount missing) is named, not
    // dropped unseen.
    const QList<int> incomplete = pharmacyEntry::incompleteRows(grid, [this](int r) { return IsEntryRowComplete(r); });
    if (!incomplete.isEmpty()) {
        tell(pharmacyEntry::incompleteRowsMessage(incomplete), ui::vbInformation);
        return true;
    }
    if (pharmacyEntry::refusesALine(grid, [this](int r) { return IsEntryRowComplete(r); }, colCode, colQuantity,
                                    colAmount))
        return true;
    clsParameters &settings = modStart::Parameters();
    if (settings.UsePHCreditLimit() && !modStart::IsHMOPatient(m_idNum) &&
        modStart::GetTotalPHCharges(m_idNum) + SumEntryAmounts() > settings.PHCreditLimit()) {
        tell(QStringLiteral("Pharmacy credit limit for this patient is not enough to accomodate your requests."),
             ui::vbCritical);
        return true;
    }
    return false;
}

void PharmacyEntryForm::SaveRequests()
{
    ui::FlexGrid &grid = *mshflexEntry;
    if (refusedBeforeSave())
        return;
    ui::showModal(ui::form<frmRequestingDoctor>());
    clsParameters &settings = modStart::Parameters();
    if (settings.CheckS2LicenseForRegulatedDrugs()) {
        for (int row = 1; row < grid.Rows(); ++row) {
            const QString code = grid.TextMatrix(row, colCode).trimmed();
            if (code.isEmpty() || !modStart::CheckRegulatedDrug(code) || modStart::CheckS2License(modStart::RequestingDoctorCode))
                continue;
            tell(QStringLiteral("Sorry, can't save regulated drug ") + grid.TextMatrix(row, colDescription) +
                     QStringLiteral(" because S2 License Number of Dr. ") + modStart::RequestingDoctorName +
                     QStringLiteral(" was not found.\r\n\r\nPlease contact the concerned doctor."),
                 ui::vbInformation);
            return;
        }
    }
    for (;;) {
        modUserChecks::ShowUserValidation();
        if (!modStart::ValidatedUserID.isEmpty())
            break;
        if (ui::MsgBox(QStringLiteral("Entered request(s) will not be saved. \r\nDo you want to save and send the request(s)?"),
                       ui::vbQuestion | ui::vbYesNo, QStringLiteral("Confirmation")) != ui::vbYes)
            return;
    }

    modStart::GetServerDate();
    const QString when = QLocale::c().toString(modStart::ServerDate, QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
    // Only a request made under the supervisor's approval of this entry is
    // logged as a bypass, never one after an earlier approval.
    const QString supervisor = modStart::CashBasisBypassApproved ? modStart::SupervisorID.trimmed() : QString();
    const bool antimicrobial = settings.AntimicrobialNotice();
    // Each antibiotic line keeps its own request number, generic name and
    // first day, for a stewardship form of its own.
    QList<Antibiotic> antibiotics;
    db::Connection &connection = db::shared();
    {
        // Every line goes, or none: a failure rolls back what went before.
        db::Transaction transaction(connection);
        for (int row = 1; row < grid.Rows(); ++row) {
            if (!IsEntryRowComplete(row))
                continue;
            const QString code = grid.TextMatrix(row, colCode);
            const QString amount = grid.TextMatrix(row, colAmount);
            const QString quantity = grid.TextMatrix(row, colQuantity);
            const db::Recordset answer = connection.callProcedure(
                QStringLiteral("STATION..Nurse_AppendNurseLogBook"),
                {Patient.HospNum.isEmpty() ? m_hospNum : Patient.HospNum, m_idNum, QStringLiteral("I"), code, amount,
                 quantity, grid.TextMatrix(row, colFrequency), QStringLiteral(" "), when, QStringLiteral("PH"),
                 modStart::RequestingDoctorCode, QStringLiteral(" "), modStart::ValidatedUserID.trimmed(),
                 grid.TextMatrix(row, colRemarks), grid.TextMatrix(row, colDescription), modStart::StationID,
                 grid.TextMatrix(row, colStat), grid.TextMatrix(row, colGeneric).trimmed(), QStringLiteral("0"),
                 QStringLiteral("0"), QStringLiteral("0"), 0, modStart::RequestingDoctorName});
            const QString requestNum = answer.eof() ? QString() : answer.text(QStringLiteral("RequestNum")).trimmed();
            if (antimicrobial && modStart::IsAntibiotic(code.trimmed()) &&
                modStart::CheckAntibioticSixthDay(m_idNum, requestNum, code.trimmed(), QStringLiteral("0")))
                antibiotics.append({code.trimmed(), requestNum, modStart::AntibioticGenericName, modStart::AntibioticDay1});
            if (!supervisor.isEmpty())
                connection.callProcedure(
                    QStringLiteral("STATION..sp_Nurse_Append_tbBillAdjustInfo"),
                    {m_idNum.trimmed(), QStringLiteral("PH"), code.trimmed(), lookups::leadingNumber(amount.trimmed()),
                     supervisor, lookups::leadingNumber(quantity.trimmed()), requestNum,
                     modStart::TransactionReason.trimmed() +
                         QStringLiteral(" Note: By pass Cash Basis Condition For STAT Request.")});
        }
        transaction.commit();
    }
    if (modStart::PrintPHCSRequest)
        PrintRequestForm();
    for (const Antibiotic &antibiotic : antibiotics) {
        modStart::AntibioticGenericName = antibiotic.genericName;
        modStart::AntibioticDay1 = antibiotic.day1;
        PrintAntimicrobialStewardship(antibiotic.itemID, antibiotic.requestNum);
    }
    ui::Forms::Unload(this);
}

void PharmacyEntryForm::PrintRequestForm()
{
    try {
        modStart::OpenReport(sys::programFolder() + QStringLiteral("\\Reports\\PHCSRequest.RPT"),
                             {QStringLiteral("ORIGINAL COPY"), Patient.DisplayName(), Patient.HospNum,
                              Patient.Age + QStringLiteral("/") + Patient.Sex, QString(), Patient.Account,
                              Patient.RoomID, modStart::ValidatedUserName, QStringLiteral("PH"), m_idNum,
                              modStart::ValidatedUserID, false, QString()});
        modStart::ShowReport(false, QStringLiteral("PHARMACY REQUEST FORM"), false, false);
    } catch (const std::exception &error) {
        modStart::ShowError(error, QString(), QString());
    }
}

void PharmacyEntryForm::PrintAntimicrobialStewardship(const QString &itemID, const QString &requestNum)
{
    try {
        modStart::GetServerDate();
        const QString generic = modStart::GetGenericName(modStart::GetItemGenericID(itemID));
        modStart::OpenReport(sys::programFolder() + QStringLiteral("\\Reports\\AntimicrobialStewardship.RPT"),
                             {modStart::ServerDate, Patient.DisplayName(), modStart::ServerDate.addDays(1),
                              generic + QStringLiteral(" (") + modStart::AntibioticGenericName + QLatin1Char(')'),
                              modStart::AntibioticDay1});
    } catch (const std::exception &error) {
        modStart::ShowError(error, QString(), QString());
        return;
    }
    ShowAntimicrobialReport(false, QStringLiteral("Antimicrobial Stewardship"), false, false, requestNum);
    // The log says the form was put before the nurse, printed or not; the
    // logbook's print stamp is the viewer's, on print only.
    modStart::WriteStationLog(m_idNum, QStringLiteral("PRINT ANTIBIOTIC:") + requestNum, modStart::ValidatedUserID,
                              modStart::StationID);
}

void PharmacyEntryForm::ShowAntimicrobialReport(bool showGroupTree, const QString &caption, bool directPrint,
                                                bool disablePrintExport, const QString &requestNum)
{
    try {
        if (!modStart::Report)
            throw db::DbError(QStringLiteral("There is no report to show."));
        if (directPrint) {
            auto printing = std::move(modStart::Report);
            modStart::Report.reset();
            report::printOnDefaultPrinter(*printing);
            return;
        }
        // The rows are read before the viewer opens, so that a failing query
        // is told here and not as an empty viewer.
        modStart::Report->content();
        if (stationWindows().ShowStampedReportViewer)
            stationWindows().ShowStampedReportViewer(caption, showGroupTree, disablePrintExport, requestNum,
                                                     modStart::ValidatedUserID);
    } catch (const std::exception &error) {
        modStart::ShowError(error);
    }
}

namespace pharmacyEntry {

bool cellsFilled(const ui::FlexGrid &grid, int row, const QList<int> &columns)
{
    for (int col : columns) {
        if (grid.TextMatrix(row, col).isEmpty())
            return false;
    }
    return true;
}

bool rowHasData(const ui::FlexGrid &grid, int row)
{
    for (int col = 1; col < grid.Cols(); ++col) {
        if (!grid.TextMatrix(row, col).trimmed().isEmpty())
            return true;
    }
    return false;
}

bool addRowIfComplete(ui::FlexGrid &grid, int row, const std::function<bool(int)> &complete, int &lineCounter)
{
    const int last = grid.Rows() - 1;
    const bool ready = last == 1 ? complete(row) : complete(last) && complete(row);
    if (!ready)
        return false;
    ++lineCounter;
    grid.setRows(grid.Rows() + 1);
    grid.setTextMatrix(grid.Rows() - 1, 0, QString::number(lineCounter));
    return true;
}

QList<int> incompleteRows(const ui::FlexGrid &grid, const std::function<bool(int)> &complete)
{
    QList<int> rows;
    for (int row = 1; row < grid.Rows(); ++row) {
        if (rowHasData(grid, row) && !complete(row))
            rows << row;
    }
    return rows;
}

QString incompleteRowsMessage(const QList<int> &rows)
{
    QStringList numbers;
    for (int row : rows)
        numbers << QString::number(row);
    return QStringLiteral("Please complete or delete row(s) ") + numbers.join(QStringLiteral(", ")) + QLatin1Char('.');
}

bool isItemInOtherRow(const ui::FlexGrid &grid, int codeCol, const QString &code, int exceptRow)
{
    for (int row = 1; row <= grid.Rows() - 2; ++row) {
        if (row != exceptRow && grid.TextMatrix(row, codeCol).trimmed() == code.trimmed())
            return true;
    }
    return false;
}

double sumColumn(const ui::FlexGrid &grid, int col)
{
    double sum = 0;
    for (int row = 1; row < grid.Rows(); ++row)
        sum += lookups::leadingNumber(grid.TextMatrix(row, col));
    return sum;
}

bool stationHoldsStock(const ui::ListView &departments, const QString &code)
{
    try {
        for (int i = 0; i < departments.itemCount(); ++i) {
            const db::Recordset stock = db::shared().query(
                QStringLiteral("Select     isnull(I.OnHand, 0) OnHand "
                               "From       BUILD_FILE..tbCoRevenueCode RC "
                               "           Left Join INVENTORY..tbinvent I on RC.LocationID = I.LocationID "
                               "           Left Join INVENTORY..tbInvMaster IM on I.ItemID = IM.ItemID "
                               "Where      RC.revenueid = ? and I.ItemID = ?"),
                {departments.topLevelItem(i)->text(0), code});
            if (!stock.eof())
                return lookups::leadingNumber(stock.text(QStringLiteral("OnHand"))) != 0;
        }
    } catch (const std::exception &error) {
        modStart::ShowError(error, QString(), QString());
    }
    return false;
}

bool isItemRestricted(const QString &code)
{
    try {
        const db::Recordset row = db::shared().query(
            QStringLiteral("Select Isnull(Unrestricted, 0) as value from INVENTORY..tbInvMaster Where ItemID = ?"),
            {code.trimmed()});
        return !row.eof() && lookups::leadingNumber(row.text(QStringLiteral("value"))) == 0;
    } catch (const std::exception &error) {
        modStart::ShowError(error, QString(), QString());
        return false;
    }
}

bool isWholeQuantity(const QString &text)
{
    // "1/2" or "1e2" would otherwise be read for their start.
    return lookups::isEnteredNumber(text) && modStart::IsValidQuantity(text.trimmed());
}

QString savedLineRefusal(const ui::FlexGrid &grid, int row, int codeCol, int quantityCol, int amountCol)
{
    const QString code = grid.TextMatrix(row, codeCol).trimmed();
    if (code.isEmpty()
        || db::shared().query(QStringLiteral("SELECT 1 FROM INVENTORY..tbInvMaster WHERE ItemID = ?"), {code}).eof())
        return QStringLiteral("Code does not exist.");
    const lookups::QuantityCheck quantity = lookups::checkQuantity(grid.TextMatrix(row, quantityCol), true);
    if (!quantity.accepted())
        return quantity.message;
    if (!lookups::isEnteredNumber(grid.TextMatrix(row, amountCol).remove(u',')))
        return incompleteRowsMessage({row});
    return {};
}

bool refusesALine(const ui::FlexGrid &grid, const std::function<bool(int)> &complete, int codeCol, int quantityCol,
                  int amountCol)
{
    for (int row = 1; row < grid.Rows(); ++row) {
        if (!complete(row))
            continue;
        const QString refusal = savedLineRefusal(grid, row, codeCol, quantityCol, amountCol);
        if (!refusal.isEmpty()) {
            tell(refusal, ui::vbInformation);
            return true;
        }
    }
    return false;
}

} // namespace pharmacyEntry
