// Central Supply Request Entry: the keyboard entry of the supply lines and
// their save. Enter runs the step of the current column; a step that accepts
// the value moves the cursor on. Nothing is written before Save.

#include "pharmacy/frmCSREntry.h"

#include "components/KeyPress.h"
#include "components/clsDrug.h"
#include "components/clsListDrugs.h"
#include "lookups/EntryChecks.h"
#include "lookups/LookupValues.h"
#include "lookups/modStartAccountChecks.h"
#include "lookups/modStartDischargeChecks.h"
#include "lookups/modStartExamChecks.h"
#include "lookups/modStartPharmacyChecks.h"
#include "pharmacy/PharmacyEntryForm.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/sys/Settings.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/GridEntry.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "requests/frmRequestingDoctor.h"
#include "startup/clsParameters.h"
#include "startup/modStart.h"
#include "startup/modStartComponents.h"
#include "startup/modStartReports.h"
#include "startup/modUserChecks.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

namespace {

using ui::kNotification;

using ui::tell;

bool isQev()
{
    return modStart::ClientName == QLatin1String("QEV");
}

clsDrug &drug()
{
    if (!modStart::Drug)
        throw db::DbError(QStringLiteral("The drug component is not available."), QStringLiteral("frmCSREntry"));
    return *modStart::Drug;
}

/// A typed code reads as a number above 0 that writes back as typed (125 is
/// a code; 0125, SYR and 12A are the start of a name).
bool isTypedCode(const QString &text)
{
    const double value = lookups::leadingNumber(text);
    return value > 0 && lookups::numberText(value) == text;
}

const QString kPrompts[] = {
    {},
    QStringLiteral("Type Item Code or first four letters of Item Name then Press <Enter>."),
    {},
    QStringLiteral("Type Dosage Code or first letters of Dosage Name then Press <Enter>."),
    QStringLiteral("Type Quantity to request then Press <Enter>."),
    {},
    QStringLiteral("Type Addition Remarks and then Press <Enter>."),
    {},
    QStringLiteral("Type [Y]-YES if the medicine is STAT and [N]-NO if it is Routine and then Press <Enter>."),
};

} // namespace

frmCSREntry::frmCSREntry(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmCSREntry"));
    setWindowTitle(QStringLiteral("Central Supply Request Entry"));
    mshflexEntry = ui::make<ui::FlexGrid>(this, "mshflexEntry");
    txtEntry = ui::make<QLineEdit>(mshflexEntry, "txtEntry");
    txtEntry->hide();
    lblMessage = ui::make<QLabel>(this, "lblMessage");
    cmdMedOption[0] = ui::make<QPushButton>(this, "cmdMedOption(0)", "&Save");
    cmdMedOption[1] = ui::make<QPushButton>(this, "cmdMedOption(1)", "&Close");
    cmdMedOption[2] = ui::make<QPushButton>(this, "cmdMedOption(2)", "&Delete");
    cmdClose = cmdMedOption[1];
    lvwDepartments = ui::make<ui::ListView>(this, "lvwDepartments");
    lvwDepartments->setColumnHeaders({QStringLiteral("Code"), QStringLiteral("Department")});
    // The departments only serve the stock test; the nurse never needs them.
    lvwDepartments->hide();
    auto *lblNote = ui::make<QLabel>(
        this, "lblNote",
        "Upon hitting the SAVE button, all entered requests will be shown in the list of pending requests (Nursing "
        "Activity) and Central Supplies department will be notified. Once processed, requests will be transferred "
        "to list of processed requests.");
    lblNote->setWordWrap(true);
    resize(900, 520);
    using namespace ui::layout;
    Column {
        grow(mshflexEntry),
        lblMessage,
        lblNote,
        Row { cmdMedOption[2], st, cmdMedOption[0], cmdMedOption[1] },
        lvwDepartments,
    }.attachTo(this);

    m_entry = new ui::GridEntry(mshflexEntry, txtEntry, ui::GridEntry::Manual, this);
    // On a row without an item only the Code cell takes typing.
    m_entry->setCanPlace([this](int row, int col) {
        return col <= colCode || !mshflexEntry->TextMatrix(row, colDescription).trimmed().isEmpty();
    });
    m_entry->setNumberRows(false);
    ui::connect(mshflexEntry, &ui::FlexGrid::EnterCell, this, &frmCSREntry::mshflexEntry_EnterCell);
    ui::connect(mshflexEntry, &ui::FlexGrid::Click, this, &frmCSREntry::mshflexEntry_EnterCell);
    ui::connect(mshflexEntry, &ui::FlexGrid::LeaveCell, this, &frmCSREntry::mshflexEntry_LeaveCell);
    ui::KeyHook *entryKeys = ui::KeyHook::on(txtEntry);
    ui::connect(entryKeys, &ui::KeyHook::KeyDown, this, &frmCSREntry::txtEntry_KeyDown);
    ui::connect(entryKeys, &ui::KeyHook::KeyPress, this, &frmCSREntry::txtEntry_KeyPress);
    ui::connect(txtEntry, &QLineEdit::textChanged, this, [this] {
        const int col = mshflexEntry->Col();
        if (col >= 0 && col < int(std::size(kPrompts)) && !kPrompts[col].isEmpty())
            lblMessage->setText(kPrompts[col]);
    }, "frmCSREntry.txtEntry_Change");
    for (int index : {0, 1, 2})
        ui::connect(cmdMedOption[index], &QPushButton::clicked, this, [this, index] { cmdMedOption_Click(index); },
                    QStringLiteral("frmCSREntry.cmdMedOption_Click"));
    // F3 deletes the current line wherever the focus is; an apostrophe never
    // reaches a box.
    ui::KeyHook *keys = ui::KeyHook::preview(this);
    keys->setSwallowApostrophe(true);
    connect(keys, &ui::KeyHook::KeyDown, this, [this](int &key, int) {
        if (key != Qt::Key_F3)
            return;
        key = 0;
        ui::guard(QStringLiteral("frmCSREntry.Form_KeyDown"), [this] { cmdMedOption_Click(2); });
    });
    ui::connect(this, &ui::Form::Load, this, &frmCSREntry::Form_Load);
}

void frmCSREntry::Form_Load()
{
    cmdMedOption[0]->setText(modStart::PrintPHCSRequest ? QStringLiteral("Save/&Print") : QStringLiteral("&Save"));
    ColumnMaxLength = {0, 10, 35, 8, 3, 3, 30, 0, 1, 0};
    LockedColumns = {0, 2, 3, 5, 7, 0};
    LineCounter = 1;
    InventorySwitch89 = modStart::GetInventorySwitch89();
    for (int col = 0; col < ColumnMaxLength.size(); ++col)
        m_entry->setMaxLength(col, ColumnMaxLength[col]);
    m_entry->setNumeric(colQuantity, true);
    m_entry->setNumeric(colAmount, true);

    ui::FlexGrid &grid = *mshflexEntry;
    grid.Clear();
    grid.setCols(7);
    grid.setRows(2);
    grid.setFormatString(QStringLiteral("<# |<Code |<Item Description    |<Dosage |<Quantity|<Amount |<Remarks "));
    grid.setCols(9);
    grid.setTextMatrix(1, colNumber, QStringLiteral("1"));
    for (const auto &[col, width] : {std::pair{0, 0}, {1, 800}, {2, 4900}, {3, 0}, {4, 1000}})
        grid.setColWidth(col, width);
    // The named settings are read afresh, so a changed hide setting counts
    // at the next opening; the hospital's flags stay as the workspace read
    // them with the patient.
    clsParameters &settings = modStart::Parameters();
    settings.LoadParameters();
    grid.setColWidth(colAmount, !settings.HideCSPHRequestAmt() && modStart::IsShowAmount ? 800 : 0);
    grid.setColWidth(colRemarks, 2200);
    grid.setColWidth(colUnitPrice, 1);
    grid.setTextMatrix(0, colStat, QStringLiteral("STAT"));
    grid.setColWidth(colStat, settings.HidePHCSSTATCol() ? 1 : 600);

    grid.setRow(1);
    grid.setCol(colCode);
    lblMessage->setText(kPrompts[colCode]);
    PositionEntryBox(colCode, 1);
}

// ---- The entry box and the current cell

bool frmCSREntry::IsLockedColumn(int col) const
{
    for (int i = 0; i <= 5 && i < LockedColumns.size(); ++i) {
        if (LockedColumns[i] == col)
            return true;
    }
    return false;
}

void frmCSREntry::PositionEntryBox(int col, int row)
{
    QList<int> locked;
    for (int i = 0; i <= 5 && i < LockedColumns.size(); ++i)
        locked << LockedColumns[i];
    m_entry->setLockedColumns(locked);
    if (IsLockedColumn(col)) {
        txtEntry->hide();
        return;
    }
    m_entry->place(row, col);
}

void frmCSREntry::mshflexEntry_EnterCell()
{
    PositionEntryBox(mshflexEntry->Col(), mshflexEntry->Row());
}

void frmCSREntry::mshflexEntry_LeaveCell()
{
    m_entry->hide();
    const int row = mshflexEntry->Row();
    if (mshflexEntry->Col() < colUnitPrice && IsEntryRowComplete(row))
        AddEntryRowIfComplete(row);
}

bool frmCSREntry::IsEntryRowComplete(int row) const
{
    return pharmacyEntry::cellsFilled(*mshflexEntry, row, {colAmount, colQuantity, colCode});
}

bool frmCSREntry::EntryRowHasData(int row) const
{
    return pharmacyEntry::rowHasData(*mshflexEntry, row);
}

void frmCSREntry::AddEntryRowIfComplete(int row)
{
    pharmacyEntry::addRowIfComplete(*mshflexEntry, row, [this](int r) { return IsEntryRowComplete(r); }, LineCounter);
}

bool frmCSREntry::IsDuplicateItem(const QString &code) const
{
    return pharmacyEntry::isItemInOtherRow(*mshflexEntry, colCode, code, mshflexEntry->Row());
}

void frmCSREntry::DiscardEntryRow()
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

QString frmCSREntry::defaultStat() const
{
    return modStart::CashBasisBypassApproved ? QStringLiteral("Y") : QStringLiteral("N");
}

int frmCSREntry::lastColumn() const
{
    const bool statHidden = modStart::Parameters().HidePHCSSTATCol();
    return statHidden || modStart::CashBasisBypassApproved ? colRemarks : colStat;
}

// ---- Keys

void frmCSREntry::txtEntry_KeyPress(int &keyAscii)
{
    const int col = mshflexEntry->Col();
    if (col == colQuantity || col == colAmount) {
        if (keyAscii != 0 && keyAscii != 8 && keyAscii != 46 && keyAscii != 47 && (keyAscii < 48 || keyAscii > 57))
            keyAscii = 0;
        return;
    }
    keyAscii = modStart::KeyPressHelper ? modStart::KeyPressHelper->AllUppers(keyAscii) : KeyPress().AllUppers(keyAscii);
}

void frmCSREntry::finalStep()
{
    mshflexEntry_EnterCell();
}

void frmCSREntry::txtEntry_KeyDown(int &keyCode, int)
{
    static const QList<int> handled{Qt::Key_Return, Qt::Key_Enter, Qt::Key_End, Qt::Key_Home,
                                    Qt::Key_Left,   Qt::Key_Up,    Qt::Key_Right, Qt::Key_Down};
    if (!handled.contains(keyCode))
        return;
    const int key = keyCode;
    keyCode = 0;
    if (!modStart::Parameters().HidePHCSSTATCol())
        LockedColumns[5] = modStart::CashBasisBypassApproved ? colStat : colUnitPrice;
    ui::FlexGrid &grid = *mshflexEntry;
    const int row = grid.Row();
    const int col = grid.Col();

    switch (key) {
    case Qt::Key_Home: {
        int c = col;
        while (c > colCode) {
            --c;
            if (!IsLockedColumn(c))
                break;
        }
        if (c != col && !IsLockedColumn(c))
            grid.setCol(c);
        break;
    }
    case Qt::Key_End: {
        int c = col;
        while (c < grid.Cols() - 3) {
            ++c;
            if (!IsLockedColumn(c))
                break;
        }
        if (c != col && !IsLockedColumn(c))
            grid.setCol(c);
        break;
    }
    case Qt::Key_Up:
        if (row > 1)
            grid.setRow(row - 1);
        mshflexEntry_EnterCell();
        break;
    case Qt::Key_Down:
        if (row < grid.Rows() - 1)
            grid.setRow(row + 1);
        mshflexEntry_EnterCell();
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        break;
    default: {
        // Enter. A failing look-up leaves the line as it was before Enter,
        // and the form and its other lines stay: the nurse may try again.
        QStringList before;
        for (int c = 0; c < grid.Cols(); ++c)
            before << grid.TextMatrix(row, c);
        const int rowsBefore = grid.Rows();
        try {
            bool stopped = false;
            switch (col) {
            case colCode:
                codeStep(stopped);
                break;
            case colQuantity:
                stopped = !quantityStep();
                break;
            case colRemarks:
                grid.setTextMatrix(row, colRemarks, txtEntry->text());
                break;
            case colStat:
                stopped = !statStep();
                break;
            default:
                break;
            }
            if (stopped)
                return;
            moveAfterEnter(col);
        } catch (const std::exception &error) {
            if (grid.Rows() == rowsBefore) {
                for (int c = 0; c < before.size(); ++c)
                    grid.setTextMatrix(row, c, before[c]);
            }
            ui::MsgBox(QStringLiteral("Error While Selecting Supply.  ") + QString::fromUtf8(error.what()),
                       ui::vbInformation, kNotification);
        }
        return;
    }
    }
    finalStep();
}

void frmCSREntry::moveAfterEnter(int col)
{
    ui::FlexGrid &grid = *mshflexEntry;
    const int row = grid.Row();
    const int last = lastColumn();
    if (IsEntryRowComplete(row) && col < (last == colRemarks ? 7 : 9))
        AddEntryRowIfComplete(row);
    if (col >= last) {
        if (row < grid.Rows() - 1)
            grid.setRow(row + 1);
        grid.setCol(colCode);
    } else {
        int c = col;
        while (c < grid.Cols() - 1) {
            ++c;
            if (!IsLockedColumn(c))
                break;
        }
        grid.setCol(c);
    }
    finalStep();
}

bool frmCSREntry::IsRestrictedItem(const QString &code)
{
    return pharmacyEntry::isItemRestricted(code);
}

bool frmCSREntry::StationHoldsStock(const QString &code)
{
    return pharmacyEntry::stationHoldsStock(*lvwDepartments, code);
}

double frmCSREntry::SupplyUnitPrice(const QString &code, double sellingPrice)
{
    if (modStart::IsCompanyPrice) {
        if (!modStart::IsCompanyAccount(Patient.IdNum))
            return sellingPrice;
        // An item without a company price keeps its selling price, never
        // the price of the item looked up before.
        const db::Recordset price =
            db::shared().callProcedure(QStringLiteral("INVENTORY..sp_Get_CompanyPrice"), {code.trimmed(), QStringLiteral("21")});
        return price.eof() ? sellingPrice : lookups::toDouble(price.field(QStringLiteral("CompanyPrice")));
    }
    const QString station = modStart::StationID;
    if (modStart::Parameters().AllowNurseRequestCSMarkUp() &&
        (station == QLatin1String("3D") || station == QLatin1String("3E")))
        return sellingPrice + sellingPrice * 35 / 100;
    return sellingPrice;
}

bool frmCSREntry::codeStep(bool &stopped)
{
    stopped = true;
    ui::FlexGrid &grid = *mshflexEntry;
    const int row = grid.Row();
    const QString idNum = Patient.IdNum;
    if (grid.TextMatrix(row, colCode).trimmed().isEmpty())
        grid.setTextMatrix(row, colCode, txtEntry->text());

    bool picked = false;
    QString code = txtEntry->text();
    if (!isTypedCode(code)) {
        if (!modStart::DrugListCSR)
            throw db::DbError(QStringLiteral("The supplies list is not available."), QStringLiteral("frmCSREntry"));
        QString itemClass = QStringLiteral("21");
        code = modStart::DrugListCSR->ShowList(code, false, itemClass);
        if (code.trimmed().isEmpty())
            return false;
        txtEntry->setText(code);
        picked = true;
    }
    if (isQev() && modStart::IsNursingCashBasis(idNum) && IsRestrictedItem(code)) {
        tell(QStringLiteral("This ITEM/SERVICE/EXAM is restricted for cash basis patients."), ui::vbExclamation);
        return false;
    }
    clsParameters &settings = modStart::Parameters();
    const bool roomClassRates = isQev() ? InventorySwitch89 : settings.InventoryRoomClassRate();
    clsDrug &item = drug();
    const bool found = roomClassRates ? item.SearchDrug(code, QStringLiteral("21"), QVariant(), idNum)
                                      : item.SearchDrug(code, QStringLiteral("21"));
    if (!settings.NurseRequestWhenZeroStock() && StationHoldsStock(code)) {
        tell(QStringLiteral("Stock is not yet ZERO(0)."), ui::vbExclamation);
        DiscardEntryRow();
        return false;
    }
    if (!found) {
        tell(QStringLiteral("Code does not exist."), ui::vbInformation);
        return false;
    }
    if (item.Status()) {
        tell(picked ? QStringLiteral("Record is inactive. Please check build file of items.")
                    : QStringLiteral("Record is inactive. Please check build of items."),
             ui::vbExclamation);
        return false;
    }
    code = item.DrugCode();
    txtEntry->setText(code);
    if (IsDuplicateItem(code)) {
        tell(picked ? QStringLiteral("Can't Request the Same Supply.") : QStringLiteral("Can't request the same supply."),
             ui::vbInformation);
        return false;
    }
    if (modStart::CheckExamPending(idNum, code, QStringLiteral("CS")) ||
        modStart::CheckExamPostedToday(idNum, code, QStringLiteral("CS"))) {
        DiscardEntryRow();
        return false;
    }
    grid.setTextMatrix(row, colCode, code);
    grid.setTextMatrix(row, colDescription, modStart::AppendDrugDescCharge
                                                ? item.DrugName() + QLatin1Char(' ') + item.Description()
                                                : item.DrugName());
    const QString price = lookups::numberText(SupplyUnitPrice(code, item.Invent().SellingPriceIn));
    grid.setTextMatrix(row, colAmount, price);
    grid.setTextMatrix(row, colUnitPrice, price);
    grid.setTextMatrix(row, colQuantity, QStringLiteral("1"));
    grid.setTextMatrix(row, colStat, defaultStat());
    if (modStart::AllowZeroOnHand && item.Invent().StockOnHand <= 0) {
        tell(QStringLiteral("There is no stock left for ") + item.DrugName() +
                 QStringLiteral(". The system can't process the specified item."),
             ui::vbCritical);
        DiscardEntryRow();
        return false;
    }
    stopped = false;
    return true;
}

bool frmCSREntry::quantityStep()
{
    ui::FlexGrid &grid = *mshflexEntry;
    const int row = grid.Row();
    const QString typed = txtEntry->text();
    lookups::QuantityCheck check = lookups::checkQuantity(typed, true);
    if (check.accepted() && modStart::AllowZeroOnHand) {
        // The line's own item, whichever item was looked up last.
        clsDrug &item = drug();
        const QString code = grid.TextMatrix(row, colCode).trimmed();
        const bool roomClassRates = isQev() ? InventorySwitch89 : modStart::Parameters().InventoryRoomClassRate();
        const bool found = roomClassRates ? item.SearchDrug(code, QStringLiteral("21"), QVariant(), Patient.IdNum)
                                          : item.SearchDrug(code, QStringLiteral("21"));
        check = lookups::checkQuantity(typed, true, found ? item.Invent().StockOnHand : 0);
    }
    const QString refusal = check.message;
    const bool emptyCell = check.fault == lookups::QuantityCheck::BeyondStock;
    if (!refusal.isEmpty()) {
        tell(refusal, ui::vbInformation);
        if (emptyCell)
            grid.setTextMatrix(row, colQuantity, QString());
        m_entry->hide();
        grid.setCol(colQuantity);
        mshflexEntry_EnterCell();
        if (!emptyCell)
            txtEntry->clear();
        return false;
    }
    grid.setTextMatrix(row, colQuantity, typed);
    grid.setTextMatrix(row, colAmount,
                       lookups::numberText(lookups::leadingNumber(typed) * lookups::leadingNumber(grid.TextMatrix(row, colUnitPrice))));
    return true;
}

bool frmCSREntry::statStep()
{
    const QString typed = txtEntry->text().trimmed().toUpper();
    if (typed != QLatin1String("Y") && typed != QLatin1String("N")) {
        tell(QStringLiteral("Invalid entry. Please Enter <Y> STAT and <N> Non STAT."), ui::vbInformation);
        mshflexEntry->setTextMatrix(mshflexEntry->Row(), colStat, defaultStat());
        return false;
    }
    mshflexEntry->setTextMatrix(mshflexEntry->Row(), colStat, txtEntry->text());
    return true;
}

// ---- Save, Close, Delete

void frmCSREntry::cmdMedOption_Click(int index)
{
    modStart::RequestingDoctorCode.clear();
    modStart::RequestingDoctorName.clear();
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
}

void frmCSREntry::DeleteEntryRow()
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
        txtEntry->clear();
        grid.blankRow(row, colCode, colStat);
    }
    m_entry->hide();
    for (int r = 1; r < grid.Rows(); ++r)
        grid.setTextMatrix(r, colNumber, QString::number(r));
    --LineCounter;
}

void frmCSREntry::SaveRequests()
{
    ui::FlexGrid &grid = *mshflexEntry;
    const QString idNum = Patient.IdNum;
    try {
        if (modStart::IsAccountClosed())
            return;
        if (modStart::CheckClearedDepartment(idNum, QStringLiteral("CS"))) {
            tell(QStringLiteral("Patient is already cleared by (Central Supply Department). "
                                "If you have requests to make, notify the Billing staff"
                                " immediately for further instructions."),
                 ui::vbInformation);
            return;
        }
        if (modStart::NoRequestingAfterFinalNotice && modStart::HasDischargeNotice(idNum)) {
            tell(QStringLiteral("Final discharge order was already sent for ") + Patient.DisplayName() + QLatin1Char('.'),
                 ui::vbCritical);
            return;
        }
        if (grid.TextMatrix(1, colDescription).trimmed().isEmpty()) {
            tell(QStringLiteral("Please enter supplies to request."), ui::vbInformation);
            return;
        }
        for (int row = 1; row < grid.Rows(); ++row) {
            const QString description = grid.TextMatrix(row, colDescription);
            if (!description.trimmed().isEmpty() && grid.TextMatrix(row, colQuantity).isEmpty()) {
                tell(QStringLiteral("Please enter quantity to request for ") + description + QLatin1Char('.'),
                     ui::vbInformation);
                m_entry->hide();
                return;
            }
        }
        // A line that never became complete is named, not dropped unseen.
        const QList<int> incomplete = pharmacyEntry::incompleteRows(grid, [this](int r) { return IsEntryRowComplete(r); });
        if (!incomplete.isEmpty()) {
            tell(pharmacyEntry::incompleteRowsMessage(incomplete), ui::vbInformation);
            return;
        }
        if (pharmacyEntry::refusesALine(grid, [this](int r) { return IsEntryRowComplete(r); }, colCode, colQuantity,
                                        colAmount))
            return;
        ui::showModal(ui::form<frmRequestingDoctor>());
        for (;;) {
            modUserChecks::ShowUserValidation();
            if (!modStart::ValidatedUserID.isEmpty())
                break;
            if (ui::MsgBox(QStringLiteral("You entered invalid user information. Entered request(s) will not be saved. \r\n"
                                          "Do you want to save the request(s)?"),
                           ui::vbQuestion | ui::vbYesNo, QStringLiteral("Confirmation")) != ui::vbYes)
                return;
        }

        db::Connection &connection = db::shared();
        // Every line goes, or none: a failure rolls back what went before.
        db::Transaction transaction(connection);
        modStart::GetServerDate();
        const QString when = QLocale::c().toString(modStart::ServerDate, QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
        // Only a request made under the supervisor's approval of this entry
        // is logged as a bypass, never one after an earlier approval.
        const QString supervisor = modStart::CashBasisBypassApproved ? modStart::SupervisorID.trimmed() : QString();
        for (int row = 1; row < grid.Rows(); ++row) {
            if (!IsEntryRowComplete(row))
                continue;
            const QString code = grid.TextMatrix(row, colCode);
            const QString amount = grid.TextMatrix(row, colAmount);
            const QString quantity = grid.TextMatrix(row, colQuantity);
            const db::Recordset answer = connection.callProcedure(
                QStringLiteral("STATION..Nurse_AppendNurseLogBook"),
                {Patient.HospNum, idNum, QStringLiteral("I"), code, amount, quantity,
                 grid.TextMatrix(row, colDosage), QStringLiteral(" "), when, QStringLiteral("CS"),
                 modStart::RequestingDoctorCode, QStringLiteral(" "), modStart::ValidatedUserID.trimmed(),
                 grid.TextMatrix(row, colRemarks), grid.TextMatrix(row, colDescription), modStart::StationID,
                 grid.TextMatrix(row, colStat), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                 QStringLiteral("0"), 0, modStart::RequestingDoctorName});
            const QString requestNum = answer.eof() ? QString() : answer.text(QStringLiteral("RequestNum")).trimmed();
            if (!supervisor.isEmpty())
                connection.callProcedure(
                    QStringLiteral("STATION..sp_Nurse_Append_tbBillAdjustInfo"),
                    {idNum.trimmed(), QStringLiteral("CS"), code.trimmed(), lookups::leadingNumber(amount.trimmed()),
                     supervisor, lookups::leadingNumber(quantity.trimmed()), requestNum,
                     modStart::TransactionReason.trimmed() +
                         QStringLiteral(" Note: By pass Cash Basis Condition For STAT Request.")});
        }
        transaction.commit();
    } catch (const std::exception &error) {
        ui::MsgBox(QStringLiteral("Error while saving requested supplies.  ") + QString::fromUtf8(error.what()),
                   ui::vbCritical, QStringLiteral("Warning"));
        return;
    }
    if (modStart::PrintPHCSRequest)
        PrintRequestForm();
    ui::Forms::Unload(this);
}

void frmCSREntry::PrintRequestForm()
{
    try {
        modStart::OpenReport(sys::programFolder() + QStringLiteral("\\Reports\\PHCSRequest.RPT"),
                             {QStringLiteral("ORIGINAL COPY"), Patient.DisplayName(), Patient.HospNum,
                              Patient.Age + QStringLiteral("/") + Patient.Sex, QString(), Patient.Account,
                              Patient.RoomID, modStart::ValidatedUserName, QStringLiteral("CS"), Patient.IdNum,
                              modStart::ValidatedUserID, false, QString()});
        modStart::ShowReport(false, QStringLiteral("CSSR REQUEST FORM"), false, false);
    } catch (const std::exception &error) {
        modStart::ShowError(error, QString(), QString());
    }
}
