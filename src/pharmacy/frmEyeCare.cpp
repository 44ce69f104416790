// Ear Care and Eye Care Request Entry: the keyboard entry of the lines and
// their save. Enter runs the step of the current column; a step that
// accepts the value moves the cursor on.

#include "pharmacy/frmEyeCare.h"

#include "components/KeyPress.h"
#include "components/clsCodeSearch.h"
#include "components/clsPatientSearch.h"
#include "components/clscurrentuser.h"
#include "lookups/LookupValues.h"
#include "lookups/modStartExamChecks.h"
#include "lookups/modStartPatientLookups.h"
#include "pharmacy/PharmacyEntryForm.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/GridEntry.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "requests/frmRequestingDoctor.h"
#include "startup/modStart.h"
#include "startup/modStartComponents.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

namespace {

using ui::kNotification;

QString prompt(int col)
{
    switch (col) {
    case frmEyeCare::colDept:
        return QStringLiteral("Type Department Code: \r\n     HC - EAR CARE CENTER       EC - EYE CARE CENTER");
    case frmEyeCare::colCode:
        return QStringLiteral("Type Item Code or first 4 letters of Item Name then Press <Enter>.");
    case frmEyeCare::colQuantity:
        return QStringLiteral("Type Quantity to request then Press <Enter>.");
    case frmEyeCare::colRemarks:
        return QStringLiteral("Type Addition Remarks and then Press <Enter>.");
    default:
        return {};
    }
}

} // namespace

frmEyeCare::frmEyeCare(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmEyeCare"));
    setWindowTitle(QStringLiteral("Ear Care and Eye Care Request Entry"));
    lblMessage = ui::make<QLabel>(this, "lblMessage");
    mshflexEntry = ui::make<ui::FlexGrid>(this, "mshflexEntry");
    txtEntry = ui::make<QLineEdit>(mshflexEntry, "txtEntry");
    txtEntry->hide();
    cmdMedOption[0] = ui::make<QPushButton>(this, "cmdMedOption(0)", "&Save");
    cmdMedOption[1] = ui::make<QPushButton>(this, "cmdMedOption(1)", "&Close");
    cmdMedOption[2] = ui::make<QPushButton>(this, "cmdMedOption(2)", "&Delete");
    resize(860, 460);
    using namespace ui::layout;
    Column { lblMessage, grow(mshflexEntry), Row { cmdMedOption[2], st, cmdMedOption[0], cmdMedOption[1] } }.attachTo(this);

    m_entry = new ui::GridEntry(mshflexEntry, txtEntry, ui::GridEntry::Manual, this);
    m_entry->setNumberRows(false);
    m_entry->setCanPlace([this](int, int col) { return !ExcemptCol(col); });
    ui::connect(mshflexEntry, &ui::FlexGrid::EnterCell, this, &frmEyeCare::mshflexEntry_EnterCell);
    ui::connect(mshflexEntry, &ui::FlexGrid::Click, this, &frmEyeCare::mshflexEntry_EnterCell);
    ui::connect(mshflexEntry, &ui::FlexGrid::LeaveCell, this, &frmEyeCare::mshflexEntry_LeaveCell);
    ui::KeyHook *entryKeys = ui::KeyHook::on(txtEntry);
    ui::connect(entryKeys, &ui::KeyHook::KeyDown, this, &frmEyeCare::txtEntry_KeyDown);
    ui::connect(entryKeys, &ui::KeyHook::KeyPress, this, &frmEyeCare::txtEntry_KeyPress);
    for (int index : {0, 1, 2})
        ui::connect(cmdMedOption[index], &QPushButton::clicked, this, [this, index] { cmdMedOption_Click(index); },
                    QStringLiteral("frmEyeCare.cmdMedOption_Click"));
    ui::KeyHook::preview(this)->setSwallowApostrophe(true);
    ui::connect(this, &ui::Form::Load, this, &frmEyeCare::Form_Load);
}

void frmEyeCare::Form_Load()
{
    LineCount = 1;
    const int maxLength[] = {0, 5, 35, 0, 0, 3, 0, 0, 0};
    for (int col = 0; col < 9; ++col)
        m_entry->setMaxLength(col, maxLength[col]);
    m_entry->setNumeric(colDosage, true);
    m_entry->setNumeric(colQuantity, true);
    ui::FlexGrid &grid = *mshflexEntry;
    grid.Clear();
    grid.setCols(9);
    grid.setRows(2);
    grid.setFormatString(QStringLiteral("<# |<Dept. |<Code |<Item Description |<Dosage |<Qty |<Amount |<Remarks |<"));
    const int widths[] = {400, 700, 1000, 5000, 1, 400, 1, 2800, 1};
    for (int col = 0; col < 9; ++col)
        grid.setColWidth(col, widths[col]);
    grid.setTextMatrix(1, colNumber, QStringLiteral("1"));
    grid.setRow(1);
    grid.setCol(colDept);
    PositionEntryBox(colDept, 1);
}

bool frmEyeCare::ExcemptCol(int col) const
{
    return col == colNumber || col == colDescription || col == colDosage || col == colAmount || col == colRate;
}

void frmEyeCare::PositionEntryBox(int col, int row)
{
    const QString text = prompt(mshflexEntry->Col());
    if (!text.isEmpty())
        lblMessage->setText(text);
    m_entry->place(row, col);
}

void frmEyeCare::mshflexEntry_EnterCell()
{
    PositionEntryBox(mshflexEntry->Col(), mshflexEntry->Row());
}

void frmEyeCare::mshflexEntry_LeaveCell()
{
    m_entry->hide();
    const int row = mshflexEntry->Row();
    if (mshflexEntry->Col() < colRemarks && IsEntryRowComplete(row))
        AddEntryRow(row);
}

bool frmEyeCare::IsEntryRowComplete(int row) const
{
    // A code the search never resolved has no description: such a line is
    // not complete, and never sent.
    return pharmacyEntry::cellsFilled(*mshflexEntry, row, {colDept, colQuantity, colAmount, colCode}) &&
           !mshflexEntry->TextMatrix(row, colDescription).trimmed().isEmpty();
}

bool frmEyeCare::EntryRowHasData(int row) const
{
    return pharmacyEntry::rowHasData(*mshflexEntry, row);
}

void frmEyeCare::AddEntryRow(int row)
{
    pharmacyEntry::addRowIfComplete(*mshflexEntry, row, [this](int r) { return IsEntryRowComplete(r); }, LineCount);
}

// ---- Keys

void frmEyeCare::txtEntry_KeyPress(int &keyAscii)
{
    if (mshflexEntry->Col() == colQuantity) {
        if (keyAscii != 0 && keyAscii != 8 && keyAscii != 46 && keyAscii != 47 && (keyAscii < 48 || keyAscii > 57))
            keyAscii = 0;
        return;
    }
    keyAscii = modStart::KeyPressHelper ? modStart::KeyPressHelper->AllUppers(keyAscii) : KeyPress().AllUppers(keyAscii);
}

void frmEyeCare::txtEntry_KeyDown(int &keyCode, int)
{
    static const QList<int> handled{Qt::Key_Return, Qt::Key_Enter, Qt::Key_End, Qt::Key_Home,
                                    Qt::Key_Left,   Qt::Key_Up,    Qt::Key_Right, Qt::Key_Down};
    if (!handled.contains(keyCode))
        return;
    const int key = keyCode;
    keyCode = 0;
    ui::FlexGrid &grid = *mshflexEntry;
    const int row = grid.Row();
    const int col = grid.Col();
    switch (key) {
    case Qt::Key_Home:
        for (int c = col - 1; c >= colDept; --c) {
            if (!ExcemptCol(c)) {
                grid.setCol(c);
                break;
            }
        }
        break;
    case Qt::Key_End:
        for (int c = col + 1; c <= colRemarks; ++c) {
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
    default: {
        // A failing look-up is told; the form and its lines stay.
        try {
            if (!enterStep(col))
                return;
        } catch (const std::exception &error) {
            ui::MsgBox(QStringLiteral("Error While Selecting Ear Care and Eye Care  ") + QString::fromUtf8(error.what()),
                       ui::vbCritical, QStringLiteral("Warning"));
            return;
        }
        if (col < colRate && IsEntryRowComplete(grid.Row()))
            AddEntryRow(grid.Row());
        if (col == colRemarks) {
            if (grid.Row() < grid.Rows() - 1)
                grid.setRow(grid.Row() + 1);
            grid.setCol(colDept);
        } else {
            for (int c = col + 1; c < grid.Cols(); ++c) {
                if (!ExcemptCol(c)) {
                    grid.setCol(c);
                    break;
                }
            }
        }
        break;
    }
    }
    PositionEntryBox(grid.Col(), grid.Row());
}

bool frmEyeCare::enterStep(int col)
{
    ui::FlexGrid &grid = *mshflexEntry;
    const int row = grid.Row();
    const QString text = txtEntry->text();
    switch (col) {
    case colDept: {
        const QString dept = text.trimmed();
        if (dept != QLatin1String("HC") && dept != QLatin1String("EC")) {
            txtEntry->clear();
            return false;
        }
        grid.setTextMatrix(row, colDept, text);
        return true;
    }
    case colCode:
        return codeStep();
    case colQuantity: {
        const double quantity = lookups::leadingNumber(text);
        if (quantity == 0 || !pharmacyEntry::isWholeQuantity(text)) {
            // "1/2" would be priced as 1: a quantity reads whole.
            ui::MsgBox(QStringLiteral("Quantity should be greater than zero(0)."), ui::vbInformation, kNotification);
            return false;
        }
        grid.setTextMatrix(row, colQuantity, text);
        grid.setTextMatrix(row, colAmount,
                           lookups::numberText(quantity * lookups::leadingNumber(grid.TextMatrix(row, colRate))));
        return true;
    }
    case colRemarks:
        grid.setTextMatrix(row, colRemarks, text);
        return true;
    default:
        return true;
    }
}

bool frmEyeCare::codeStep()
{
    ui::FlexGrid &grid = *mshflexEntry;
    const int row = grid.Row();
    if (grid.TextMatrix(row, colCode).trimmed().isEmpty())
        grid.setTextMatrix(row, colCode, txtEntry->text());
    if (!modStart::CodeSearch)
        throw db::DbError(QStringLiteral("The code search is not available."), QStringLiteral("frmEyeCare"));
    clsCodeSearch &search = *modStart::CodeSearch;
    const QString dept = grid.TextMatrix(row, colDept).trimmed();
    search.setOtherSectionID(dept);
    if (!search.SearchListing(txtEntry->text().trimmed(), clsCodeSearch::ListOtherRevenue))
        return false;
    const clsOtherRevenueRecord item = search.OtherRevenueRecord();
    txtEntry->setText(item.ResultCode);
    const auto refuse = [&] {
        txtEntry->clear();
        grid.setTextMatrix(row, colCode, QString());
        return false;
    };
    if (pharmacyEntry::isItemInOtherRow(grid, colCode, item.ResultCode, row)) {
        ui::MsgBox(QStringLiteral("Can't request the same exam."), ui::vbInformation, kNotification);
        return refuse();
    }
    if (modStart::CheckExamPending(Patient.IdNum, item.ResultCode, dept) ||
        modStart::CheckExamPostedToday(Patient.IdNum, item.ResultCode, dept))
        return refuse();
    grid.setTextMatrix(row, colCode, item.ResultCode);
    grid.setTextMatrix(row, colDescription, item.OtherRevenue);
    // The rate of the class of the room the patient is in now.
    const QString roomClass = modStart::GetRoomClassification(Patient.RoomID).trimmed().toUpper();
    if (roomClass.size() == 1 && roomClass >= QLatin1String("A") && roomClass <= QLatin1String("H")) {
        const QString rate = lookups::numberText(item.rate(roomClass));
        grid.setTextMatrix(row, colAmount, rate);
        grid.setTextMatrix(row, colRate, rate);
    }
    grid.setTextMatrix(row, colQuantity, QStringLiteral("1"));
    return true;
}

// ---- Save, Close, Delete

void frmEyeCare::cmdMedOption_Click(int index)
{
    modStart::RequestingDoctorCode.clear();
    modStart::RequestingDoctorName.clear();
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

void frmEyeCare::SaveRequests()
{
    ui::FlexGrid &grid = *mshflexEntry;
    // The doctor is asked before anything is written: no transaction waits
    // on the nurse.
    ui::showModal(ui::form<frmRequestingDoctor>());
    db::Connection &connection = db::shared();
    modStart::GetServerDate();
    const QString when = QLocale::c().toString(modStart::ServerDate, QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
    const QString nurse = modStart::CurrentUser ? modStart::CurrentUser->EmployeeCode() : QString();
    {
        db::Transaction transaction(connection);
        for (int row = 1; row < grid.Rows(); ++row) {
            if (!IsEntryRowComplete(row))
                continue;
            connection.callProcedure(
                QStringLiteral("STATION..Nurse_AppendNurseLogBook"),
                {Patient.HospNum, Patient.IdNum, QStringLiteral("I"), grid.TextMatrix(row, colCode),
                 grid.TextMatrix(row, colAmount), grid.TextMatrix(row, colQuantity), grid.TextMatrix(row, colDosage),
                 QStringLiteral(" "), when, grid.TextMatrix(row, colDept), modStart::RequestingDoctorCode,
                 QStringLiteral(" "), nurse, grid.TextMatrix(row, colRemarks), grid.TextMatrix(row, colDescription),
                 modStart::StationID, QStringLiteral("N"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                 QStringLiteral("0"), 0, modStart::RequestingDoctorName});
        }
        transaction.commit();
    }
    ui::Forms::Unload(this);
}

void frmEyeCare::DeleteEntryRow()
{
    ui::FlexGrid &grid = *mshflexEntry;
    const int row = grid.Row();
    if (!EntryRowHasData(row)) {
        ui::MsgBox(QStringLiteral("Row cannot be deleted because there are no entries yet."), ui::vbInformation, kNotification);
        return;
    }
    if (ui::MsgBox(QStringLiteral("Are you sure to delete the request?"), ui::vbQuestion | ui::vbYesNo,
                   QStringLiteral("Confirmation")) == ui::vbYes) {
        if (grid.Rows() > 2) {
            grid.RemoveItem(row);
            --LineCount;
            txtEntry->setText(grid.TextMatrix(grid.Row(), grid.Col()));
        } else {
            txtEntry->clear();
            grid.blankRow(row, colDept, grid.Cols() - 1);
        }
    }
    for (int r = 1; r < grid.Rows(); ++r)
        grid.setTextMatrix(r, colNumber, QString::number(r));
}
