// Take Home Meds Request Entry: the keyboard entry of the lines, their save,
// and the list of the admission's take-home requests with their revoking.
// Enter runs the step of the current column; a step that accepts the value
// moves the cursor on.

#include "pharmacy/frmHomeMeds.h"

#include "components/DrugListComponent.h"
#include "components/KeyPress.h"
#include "components/clsCodeSearch.h"
#include "components/clsDrug.h"
#include "lookups/EntryChecks.h"
#include "lookups/LookupValues.h"
#include "lookups/modStartAccountChecks.h"
#include "lookups/modStartExamChecks.h"
#include "pharmacy/PharmacyEntryForm.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/Convert.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/GridEntry.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "requests/frmRequestingDoctor.h"
#include "startup/frmMessage.h"
#include "startup/frmTransaction_UserValidation.h"
#include "startup/modStart.h"
#include "startup/modStartComponents.h"
#include "startup/modUserChecks.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace {

using ui::kNotification;

using ui::tell;

QString homeMedsPrompt(int col)
{
    switch (col) {
    case frmHomeMeds::colCode:
        return QStringLiteral("Type Item Code or first 4 letters of Item Name then Press <Enter>.");
    case frmHomeMeds::colFrequency:
        return QStringLiteral("Type Dosage Code or first letters of Dosage Name then Press <Enter>.");
    case frmHomeMeds::colQuantity:
        return QStringLiteral("Type Quantity to request then Press <Enter>.");
    case frmHomeMeds::colRemarks:
        return QStringLiteral("Type Addition Remarks and then Press <Enter>.");
    case frmHomeMeds::colStat:
        return QStringLiteral("Type [Y]-YES if the medicine is STAT and [N]-NO if it is Routine and then Press <Enter>.");
    default:
        return {};
    }
}

template <class Component>
Component &component(const std::shared_ptr<Component> &held, const char *name)
{
    if (!held)
        throw db::DbError(QStringLiteral("The %1 is not available.").arg(QLatin1String(name)), QStringLiteral("frmHomeMeds"));
    return *held;
}

// The list's columns that the form reads: the status, then the request number.
constexpr int kListCols = 8;

} // namespace

frmHomeMeds::frmHomeMeds(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmHomeMeds"));
    setWindowTitle(QStringLiteral("Take Home Meds Request Entry"));
    mshflexEntry = ui::make<ui::FlexGrid>(this, "mshflexEntry");
    txtEntry = ui::make<QLineEdit>(mshflexEntry, "txtEntry");
    txtEntry->hide();
    lblMessage = ui::make<QLabel>(this, "lblMessage");
    fraList = ui::make<QGroupBox>(this, "fraList");
    fraList->setTitle(QStringLiteral("List of Requests"));
    mshflexList = ui::make<ui::FlexGrid>(fraList, "mshflexList");
    mshflexList->setRowSelection(true);
    cmdMedOption[0] = ui::make<QPushButton>(this, "cmdMedOption(0)", "&Save");
    cmdMedOption[1] = ui::make<QPushButton>(this, "cmdMedOption(1)", "&Close");
    cmdMedOption[2] = ui::make<QPushButton>(this, "cmdMedOption(2)", "&Delete");
    cmdOption = ui::make<QPushButton>(this, "cmdOption", "Revoke");
    cmdOption->setEnabled(false);
    Command1 = ui::make<QPushButton>(this, "Command1", "&Refresh");
    resize(960, 640);
    using namespace ui::layout;
    Column { grow(mshflexList) }.attachTo(fraList);
    Column {
        grow(mshflexEntry),
        lblMessage,
        Row { cmdMedOption[2], st, cmdMedOption[0], cmdMedOption[1] },
        grow(fraList),
        Row { st, Command1, cmdOption },
    }.attachTo(this);

    m_entry = new ui::GridEntry(mshflexEntry, txtEntry, ui::GridEntry::Manual, this);
    m_entry->setNumberRows(false);
    m_entry->setCanPlace([this](int, int col) { return !ExcemptCol(col); });
    ui::connect(mshflexEntry, &ui::FlexGrid::EnterCell, this, &frmHomeMeds::mshflexEntry_EnterCell);
    ui::connect(mshflexEntry, &ui::FlexGrid::Click, this, &frmHomeMeds::mshflexEntry_EnterCell);
    ui::connect(mshflexEntry, &ui::FlexGrid::LeaveCell, this, &frmHomeMeds::mshflexEntry_LeaveCell);
    ui::KeyHook *entryKeys = ui::KeyHook::on(txtEntry);
    ui::connect(entryKeys, &ui::KeyHook::KeyDown, this, &frmHomeMeds::txtEntry_KeyDown);
    ui::connect(entryKeys, &ui::KeyHook::KeyPress, this, &frmHomeMeds::txtEntry_KeyPress);
    ui::connect(txtEntry, &QLineEdit::textChanged, this, [this] {
        const QString text = homeMedsPrompt(mshflexEntry->Col());
        if (!text.isEmpty())
            lblMessage->setText(text);
    }, "frmHomeMeds.txtEntry_Change");
    for (int index : {0, 1, 2})
        ui::connect(cmdMedOption[index], &QPushButton::clicked, this, [this, index] { cmdMedOption_Click(index); },
                    QStringLiteral("frmHomeMeds.cmdMedOption_Click"));
    ui::connect(cmdOption, &QPushButton::clicked, this, &frmHomeMeds::cmdOption_Click);
    ui::connect(Command1, &QPushButton::clicked, this, &frmHomeMeds::Command1_Click);
    ui::connect(mshflexList, &ui::FlexGrid::DblClick, this, &frmHomeMeds::cmdOption_Click);
    ui::connect(mshflexList, &ui::FlexGrid::GotFocus, this, [this] { cmdOption->setEnabled(true); },
                "frmHomeMeds.mshflexList_GotFocus");
    // F3 deletes the current line wherever the focus is; an apostrophe never
    // reaches a box.
    ui::KeyHook *keys = ui::KeyHook::preview(this);
    keys->setSwallowApostrophe(true);
    connect(keys, &ui::KeyHook::KeyDown, this, [this](int &key, int) {
        if (key != Qt::Key_F3)
            return;
        key = 0;
        ui::guard(QStringLiteral("frmHomeMeds.Form_KeyDown"), [this] { DeleteEntryRow(); });
    });
    ui::connect(this, &ui::Form::Load, this, &frmHomeMeds::Form_Load);
}

void frmHomeMeds::Form_Load()
{
    ColumnMaxLength = {0, 5, 35, 8, 3, 3, 1000, 0, 0, 1};
    ExcemptColumns = {0, 2, 5, 7, 8, 8, modStart::PHQtyBaseFrequency ? int(colQuantity) : 0, 0, 0, 0};
    for (int col = 0; col < ColumnMaxLength.size(); ++col)
        m_entry->setMaxLength(col, ColumnMaxLength[col]);
    m_entry->setNumeric(colQuantity, true);
    m_entry->setNumeric(colAmount, true);
    modStart::RequestingDoctorCode.clear();
    modStart::RequestingDoctorName.clear();
    ResetEntryGrid();
    lblMessage->setText(QStringLiteral("Type Item Code or first 4 letters of Item Name then Press <Enter>...."));
    PositionEntryBox(colCode, 1);
    // A list that cannot be read is told; the entry stays usable.
    try {
        LoadHomeMedsList();
    } catch (const std::exception &error) {
        modStart::ShowError(error, QString(), QString());
    }
}

void frmHomeMeds::ResetEntryGrid()
{
    LineCount = 1;
    ui::FlexGrid &grid = *mshflexEntry;
    grid.Clear();
    grid.setCols(8);
    grid.setRows(2);
    grid.setFormatString(QStringLiteral("<# |<Code |<Item Description    |<Freq.  |<Quantity|<Amount |<Remarks    |<STAT"));
    grid.setCols(10);
    grid.setTextMatrix(1, colNumber, QStringLiteral("1"));
    const int widths[] = {0, 800, 4900, 800, 1000, modStart::IsShowAmount ? 800 : 0, 2200, 1, 1, 600};
    for (int col = 0; col < 10; ++col)
        grid.setColWidth(col, widths[col]);
    grid.setTextMatrix(0, colStat, QStringLiteral("STAT"));
    grid.setRow(1);
    grid.setCol(colCode);
}

// ---- The list of requests

void frmHomeMeds::LoadHomeMedsList()
{
    ui::FlexGrid &list = *mshflexList;
    list.Clear();
    list.setCols(kListCols);
    list.setRows(2);
    list.setFormatString(QStringLiteral("  |<Dept. |<Item. #|< Item   Description    |<QTY|<Amount |<ChargeSlip #"));
    list.setCols(kListCols);
    // Before the form is first laid out the list has no width of its own yet:
    // it spans the form.
    const int w = ui::pixelsToTwipsX(std::max(list.width(), width() - 40));
    const int col1 = w / 15;
    list.setColWidth(0, 1);
    list.setColWidth(1, col1);
    list.setColWidth(2, w / 13);
    list.setColWidth(3, int(std::lround(col1 * 7.5)));
    list.setColWidth(4, w / 20);
    list.setColWidth(5, modStart::IsShowAmount ? col1 * 2 + 60 : 0);
    list.setColWidth(6, col1 * 2 + 160);
    list.setColWidth(7, 2000);
    const db::Recordset requests = db::shared().callProcedure(QStringLiteral("STATION..List_AllTakeHomeMeds"),
                                                              {Patient.HospNum, Patient.IdNum, modStart::StationID});
    if (!requests.isEmpty())
        list.setDataSource(requests);
    list.setEnabled(!requests.isEmpty());
}

void frmHomeMeds::Command1_Click()
{
    try {
        LoadHomeMedsList();
    } catch (const std::exception &error) {
        modStart::ShowError(error, QString(), QString());
    }
}

void frmHomeMeds::cmdOption_Click()
{
    try {
        Revoke();
    } catch (const std::exception &error) {
        modStart::ShowError(error, QString(), QString());
    }
}

void frmHomeMeds::Revoke()
{
    if (modStart::IsAccountClosed())
        return;
    ui::FlexGrid &list = *mshflexList;
    const int row = list.Row();
    const int cols = list.Cols();
    if (list.TextMatrix(row, cols - 2).trimmed() == QLatin1String("REVOKED")) {
        tell(QStringLiteral("You can only revoke pending requests."), ui::vbInformation);
        return;
    }
    const QString requestNum = list.TextMatrix(row, cols - 1).trimmed();
    if (!modStart::CheckRevokeRequest(requestNum) &&
        ui::MsgBox(QStringLiteral("Are you sure you want to revoke this request?"), ui::vbQuestion | ui::vbYesNo) ==
            ui::vbYes) {
        for (;;) {
            ui::form<frmTransaction_UserValidation>().PostOrCancel = 1;
            modUserChecks::ShowUserValidation();
            if (!modStart::ValidatedUserID.isEmpty()) {
                db::shared().execute(QStringLiteral("UPDATE STATION..TBNURSEHOMEMEDS "
                                                 "SET RECORDSTATUS = 'R',REVOKE_USERID = ?, "
                                                 "REVOKE_DATE = GETDATE(),REVOKE_STATIONID = ? "
                                                 "WHERE REQUESTNUM = ?"),
                                     {modStart::ValidatedUserID, modStart::StationID, requestNum});
                break;
            }
            if (ui::MsgBox(QStringLiteral("Request was not revoked. \r\nDo you want to revoke the request?"),
                           ui::vbQuestion | ui::vbYesNo, QStringLiteral("Confirmation")) != ui::vbYes)
                break;
        }
    }
    LoadHomeMedsList();
}

// ---- The entry box and the current cell

bool frmHomeMeds::ExcemptCol(int col) const
{
    // The code "00" opens every column of its line.
    if (mshflexEntry->TextMatrix(mshflexEntry->Row(), colCode) == QLatin1String("00"))
        return false;
    for (int i = 0; i <= 6 && i < ExcemptColumns.size(); ++i) {
        if (ExcemptColumns[i] == col)
            return true;
    }
    return false;
}

void frmHomeMeds::PositionEntryBox(int col, int row)
{
    m_entry->place(row, col);
}

void frmHomeMeds::mshflexEntry_EnterCell()
{
    PositionEntryBox(mshflexEntry->Col(), mshflexEntry->Row());
}

void frmHomeMeds::mshflexEntry_LeaveCell()
{
    m_entry->hide();
    const int row = mshflexEntry->Row();
    if (mshflexEntry->Col() < colGeneric && IsEntryRowComplete(row))
        AddEntryRow(row);
}

bool frmHomeMeds::IsEntryRowComplete(int row) const
{
    return pharmacyEntry::cellsFilled(*mshflexEntry, row, {colCode, colFrequency, colQuantity, colAmount});
}

bool frmHomeMeds::EntryRowHasData(int row) const
{
    return pharmacyEntry::rowHasData(*mshflexEntry, row);
}

void frmHomeMeds::AddEntryRow(int row)
{
    pharmacyEntry::addRowIfComplete(*mshflexEntry, row, [this](int r) { return IsEntryRowComplete(r); }, LineCount);
}

QString frmHomeMeds::defaultStat() const
{
    return modStart::CashBasisBypassApproved ? QStringLiteral("Y") : QStringLiteral("N");
}

// ---- Keys

void frmHomeMeds::txtEntry_KeyPress(int &keyAscii)
{
    const int col = mshflexEntry->Col();
    if (col == colQuantity || col == colAmount) {
        if (keyAscii != 0 && keyAscii != 8 && keyAscii != 46 && keyAscii != 47 && (keyAscii < 48 || keyAscii > 57))
            keyAscii = 0;
        return;
    }
    keyAscii = modStart::KeyPressHelper ? modStart::KeyPressHelper->AllUppers(keyAscii) : KeyPress().AllUppers(keyAscii);
}

void frmHomeMeds::txtEntry_KeyDown(int &keyCode, int)
{
    static const QList<int> handled{Qt::Key_Return, Qt::Key_Enter, Qt::Key_End, Qt::Key_Home,
                                    Qt::Key_Left,   Qt::Key_Up,    Qt::Key_Right, Qt::Key_Down};
    if (!handled.contains(keyCode))
        return;
    const int key = keyCode;
    keyCode = 0;
    // With a supervisor's bypass every line is STAT and the flag takes no typing.
    ExcemptColumns[5] = modStart::CashBasisBypassApproved ? int(colStat) : int(colUnitPrice);
    ui::FlexGrid &grid = *mshflexEntry;
    const int row = grid.Row();
    const int col = grid.Col();
    switch (key) {
    case Qt::Key_Home:
        for (int c = col - 1; c >= colCode; --c) {
            if (!ExcemptCol(c)) {
                grid.setCol(c);
                break;
            }
        }
        break;
    case Qt::Key_End:
        // Where nothing open lies up to column 7 the cursor stays.
        for (int c = col + 1; c <= grid.Cols() - 3; ++c) {
            if (!ExcemptCol(c)) {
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
    default:
        // A failing look-up is told; the form and its lines stay.
        try {
            if (enterStep(col))
                afterEnter(col);
        } catch (const std::exception &error) {
            modStart::ShowError(error, QString(), QString());
        }
        return;
    }
    mshflexEntry_EnterCell();
}

bool frmHomeMeds::enterStep(int col)
{
    ui::FlexGrid &grid = *mshflexEntry;
    const int row = grid.Row();
    switch (col) {
    case colCode:
        return codeStep();
    case colDescription:
    case colRemarks:
        grid.setTextMatrix(row, col, txtEntry->text());
        return true;
    case colFrequency: {
        clsCodeSearch &search = component(modStart::CodeSearch, "code search");
        if (!search.SearchListing(txtEntry->text(), clsCodeSearch::ListDosages)) {
            tell(QStringLiteral("Dosage code does not exist."), ui::vbInformation);
            return false;
        }
        grid.setTextMatrix(row, colFrequency, search.DosageRecord().ResultCode);
        grid.setTextMatrix(row, colQuantity, lookups::numberText(search.DosageRecord().Frequency));
        return true;
    }
    case colQuantity:
        return quantityStep();
    case colStat: {
        const QString typed = txtEntry->text().trimmed().toUpper();
        if (typed != QLatin1String("Y") && typed != QLatin1String("N")) {
            tell(QStringLiteral("Invalid entry. Please enter <Y> STAT and <N> Non STAT."), ui::vbInformation);
            grid.setTextMatrix(row, colStat, defaultStat());
            return false;
        }
        grid.setTextMatrix(row, colStat, txtEntry->text());
        return true;
    }
    default:
        return true;
    }
}

bool frmHomeMeds::codeStep()
{
    ui::FlexGrid &grid = *mshflexEntry;
    const int row = grid.Row();
    if (txtEntry->text().trimmed() == QLatin1String("00")) {
        txtEntry->clear();
        return true;
    }
    QString code = txtEntry->text();
    const bool typed = lookups::leadingNumber(code) > 0;
    if (!typed) {
        QString location;
        code = component(modStart::DrugList, "drug list").ShowList(txtEntry->text(), false, location);
        txtEntry->setText(code);
        if (code.trimmed().isEmpty())
            return false;
    }
    clsDrug &drug = component(modStart::Drug, "drug component");
    enum class Kind { Generic, WithDefaults, Drug } kind = Kind::Drug;
    if (modStart::Bygeneric && drug.Generic().Search(code))
        kind = Kind::Generic;
    else if (modStart::Bygeneric)
        kind = Kind::WithDefaults;
    if (kind != Kind::Generic) {
        // Looked up among the pharmacy's medicines, where its price and stock are.
        if (!drug.SearchDrug(code, QStringLiteral("20"))) {
            tell(QStringLiteral("Code does not exist."), ui::vbInformation);
            return false;
        }
        if (drug.Status()) {
            tell(QStringLiteral("Record is inactive. Please check build file of items."), ui::vbExclamation);
            return false;
        }
        code = drug.DrugCode();
        txtEntry->setText(code);
        if (pharmacyEntry::isItemInOtherRow(grid, colCode, code, row)) {
            tell(QStringLiteral("Can't request the same medicine."), ui::vbInformation);
            txtEntry->clear();
            return false;
        }
    }
    if (modStart::CheckExamPending(Patient.IdNum, code, QStringLiteral("PH")) ||
        modStart::CheckExamPostedToday(Patient.IdNum, code, QStringLiteral("PH"))) {
        txtEntry->clear();
        grid.setTextMatrix(row, colCode, QString());
        return false;
    }

    grid.setTextMatrix(row, colCode, code);
    if (kind == Kind::Generic) {
        grid.setTextMatrix(row, colDescription, drug.Generic().GenericName() + QLatin1Char('(') +
                                                    drug.Generic().ClassificationName() + QLatin1Char(')'));
        grid.setTextMatrix(row, colAmount, QStringLiteral("0"));
        grid.setTextMatrix(row, colUnitPrice, QStringLiteral("0"));
        grid.setTextMatrix(row, colGeneric, QStringLiteral("1"));
    } else {
        double price = drug.Invent().SellingPriceIn;
        if (modStart::IsCompanyPrice && modStart::IsCompanyAccount(Patient.IdNum)) {
            // An item without a company price keeps its selling price, never
            // the company price of the item looked up before.
            const db::Recordset company = db::shared().callProcedure(QStringLiteral("INVENTORY..sp_Get_CompanyPrice"),
                                                                     {code.trimmed(), QStringLiteral("20")});
            if (!company.eof())
                price = lookups::toDouble(company.field(QStringLiteral("CompanyPrice")));
        }
        grid.setTextMatrix(row, colDescription, drug.DrugName());
        grid.setTextMatrix(row, colAmount, lookups::numberText(price));
        grid.setTextMatrix(row, colUnitPrice, lookups::numberText(price));
        if (kind == Kind::WithDefaults) {
            grid.setTextMatrix(row, colFrequency, QStringLiteral("PRN"));
            grid.setTextMatrix(row, colQuantity, QStringLiteral("1"));
        } else {
            grid.setTextMatrix(row, colGeneric, QStringLiteral("0"));
        }
    }
    grid.setTextMatrix(row, colStat, defaultStat());

    // A line picked from the list under the generic search is not checked
    // for stock; the stock and price of a generic item are the drug
    // component's last item, so only drug lines are.
    if (!typed && modStart::Bygeneric)
        return true;
    if (kind != Kind::Generic) {
        if (modStart::AllowZeroOnHand && drug.Invent().StockOnHand <= 0) {
            tell(QStringLiteral("There is no stock left for ") + drug.DrugName() +
                     QStringLiteral(". The system can't process the specified item."),
                 ui::vbCritical);
            grid.blankRow(row, colNumber, grid.Cols() - 1);
            txtEntry->clear();
            grid.setCol(colCode);
            mshflexEntry_EnterCell();
            return false;
        }
        // The amount shows the selling price until a quantity prices the line.
        grid.setTextMatrix(row, colAmount, lookups::numberText(drug.Invent().SellingPriceIn));
    }
    if (modStart::HighAlert)
        ShowHighAlertNotice();
    return true;
}

bool frmHomeMeds::quantityStep()
{
    ui::FlexGrid &grid = *mshflexEntry;
    const int row = grid.Row();
    const QString typed = txtEntry->text();
    const double value = lookups::leadingNumber(typed);
    std::optional<double> onHand;
    if (modStart::AllowZeroOnHand && modStart::Drug)
        onHand = modStart::Drug->Invent().StockOnHand;
    const lookups::QuantityCheck check = lookups::checkQuantity(typed, true, onHand);
    if (!check.accepted() && check.fault != lookups::QuantityCheck::BeyondStock) {
        tell(check.message, ui::vbInformation);
        m_entry->hide();
        return false;
    }
    if (!check.accepted()) {
        tell(check.message, ui::vbInformation);
        grid.setTextMatrix(row, colQuantity, QString());
        txtEntry->clear();
        m_entry->hide();
        grid.setCol(colQuantity);
        mshflexEntry_EnterCell();
        return false;
    }
    grid.setTextMatrix(row, colQuantity, typed);
    grid.setTextMatrix(row, colAmount, lookups::numberText(value * lookups::leadingNumber(grid.TextMatrix(row, colUnitPrice))));
    return true;
}

void frmHomeMeds::afterEnter(int col)
{
    ui::FlexGrid &grid = *mshflexEntry;
    const int row = grid.Row();
    const bool bypass = modStart::CashBasisBypassApproved;
    if (col < (bypass ? 7 : 10) && IsEntryRowComplete(row))
        AddEntryRow(row);
    if (col == (bypass ? int(colRemarks) : int(colStat))) {
        grid.setCol(colCode);
        if (row < grid.Rows() - 1)
            grid.setRow(row + 1);
    } else {
        for (int c = col + 1; c < grid.Cols(); ++c) {
            if (!ExcemptCol(c)) {
                grid.setCol(c);
                break;
            }
        }
    }
    mshflexEntry_EnterCell();
}

void frmHomeMeds::ShowHighAlertNotice()
{
    try {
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
        frmMessage notice;
        notice.cmdOption[1]->setText(QStringLiteral("OK"));
        notice.cmdOption[0]->hide();
        notice.lblMessage->setText(text);
        notice.lblMessage->setAlignment(Qt::AlignCenter);
        ui::showModal(notice);
    } catch (const std::exception &error) {
        modStart::ShowError(error, QString(), QString());
    }
}

// ---- Save, Close, Delete

void frmHomeMeds::cmdMedOption_Click(int index)
{
    // A save that failed has rolled back what it wrote; a failure before it
    // began, or in Delete, is only told.
    try {
        switch (index) {
        case 0:
            SaveRequests();
            break;
        case 1:
            ui::Forms::Unload(this);
            break;
        case 2:
            DeleteEntryRowAsked();
            break;
        default:
            break;
        }
    } catch (const std::exception &error) {
        ui::MsgBox(QStringLiteral("Error While Saving Pharmacy Requests  ") + QString::fromUtf8(error.what()), ui::vbOKOnly);
    }
}

void frmHomeMeds::SaveRequests()
{
    if (modStart::IsAccountClosed())
        return;
    if (pharmacyEntry::refusesALine(*mshflexEntry, [this](int r) { return IsEntryRowComplete(r); }, colCode, colQuantity,
                                    colAmount))
        return;
    for (;;) {
        modUserChecks::ShowUserValidation();
        if (!modStart::ValidatedUserID.isEmpty())
            break;
        if (ui::MsgBox(QStringLiteral("Entered request(s) will not be save. \r\nDo you want to save and send the request(s)?"),
                       ui::vbQuestion | ui::vbYesNo, QStringLiteral("Confirmation")) != ui::vbYes) {
            ui::Forms::Unload(this);
            return;
        }
    }
    // The doctor is asked before anything is written: no transaction waits
    // on the nurse.
    ui::showModal(ui::form<frmRequestingDoctor>());
    modStart::GetServerDate();
    const QString when = QLocale::c().toString(modStart::ServerDate, QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
    ui::FlexGrid &grid = *mshflexEntry;
    db::Connection &connection = db::shared();
    QList<int> sent;
    {
        // Every line goes, or none.
        db::Transaction transaction(connection);
        for (int row = 1; row < grid.Rows(); ++row) {
            if (!IsEntryRowComplete(row))
                continue;
            sent << row;
            connection.callProcedure(
                QStringLiteral("STATION..Nurse_AppendHomeMeds"),
                {Patient.HospNum, Patient.IdNum, QStringLiteral("I"), grid.TextMatrix(row, colCode),
                 grid.TextMatrix(row, colAmount), grid.TextMatrix(row, colQuantity), grid.TextMatrix(row, colFrequency),
                 QStringLiteral(" "), when, QStringLiteral("PH"), modStart::RequestingDoctorCode, QStringLiteral(" "),
                 modStart::ValidatedUserID.trimmed(), grid.TextMatrix(row, colRemarks),
                 grid.TextMatrix(row, colDescription), modStart::StationID, grid.TextMatrix(row, colStat),
                 grid.TextMatrix(row, colGeneric).trimmed(), QStringLiteral("0"), QStringLiteral("0"),
                 QStringLiteral("0"), 0, modStart::RequestingDoctorName});
        }
        transaction.commit();
    }
    // What went shows in the list and leaves the grid, so that a second Save
    // cannot send the same lines again; a line not yet complete stays.
    for (auto row = sent.crbegin(); row != sent.crend(); ++row) {
        if (grid.Rows() > 2)
            grid.RemoveItem(*row);
        else
            grid.blankRow(*row, colCode, grid.Cols() - 1);
    }
    for (int row = 1; row < grid.Rows(); ++row)
        grid.setTextMatrix(row, colNumber, QString::number(row));
    LineCount = grid.Rows() - 1;
    grid.setRow(grid.Rows() - 1);
    grid.setCol(colCode);
    mshflexEntry_EnterCell();
    LoadHomeMedsList();
}

void frmHomeMeds::DeleteEntryRow()
{
    ui::FlexGrid &grid = *mshflexEntry;
    const int row = grid.Row();
    if (row == 1) {
        grid.blankRow(row, colCode, grid.Cols() - 1);
    } else {
        grid.RemoveItem(row);
        --LineCount;
    }
    const int last = grid.Rows() - 1;
    grid.setRow(last);
    grid.setCol(colCode);
    txtEntry->setText(grid.TextMatrix(last, colCode));
    PositionEntryBox(colCode, last);
}

void frmHomeMeds::DeleteEntryRowAsked()
{
    ui::FlexGrid &grid = *mshflexEntry;
    const int row = grid.Row();
    if (!EntryRowHasData(row)) {
        tell(QStringLiteral("Row cannot be deleted because there are no entries yet."), ui::vbInformation);
        return;
    }
    if (ui::MsgBox(QStringLiteral("Are you sure to delete the request?"), ui::vbQuestion | ui::vbYesNo,
                   QStringLiteral("Confirmation")) != ui::vbYes)
        return;
    if (grid.Rows() > 2) {
        grid.RemoveItem(row);
        txtEntry->setText(grid.TextMatrix(grid.Row(), grid.Col()));
    } else {
        grid.blankRow(row, colCode, grid.Cols() - 1);
        txtEntry->clear();
    }
    for (int r = 1; r < grid.Rows(); ++r)
        grid.setTextMatrix(r, colNumber, QString::number(r));
    --LineCount;
}
