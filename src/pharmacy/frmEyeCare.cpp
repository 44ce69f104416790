// Ear Care and Eye Care Request Entry: the keyboard entry of the lines and
// their save. Enter runs the step of the current column; a step that
// accepts the value moves the cursor on.

#include "lookups/EntryChecks.h"
#include "pharmacy/frmEyeCare.h"

#include "lookups/SaveRelies.h"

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
#include "platform/ui/EntryGrid.h"
#include "platform/ui/GridEntry.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/NumberValue.h"
#include "platform/ui/SaveOutcome.h"
#include "requests/frmRequestingDoctor.h"
#include "startup/modStart.h"
#include "startup/modStartComponents.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

namespace {

using ui::kNotification;

/// The grid's columns: caption, width, locked, length, number rule,
/// capitals, prompt, completes a line (with a description: see
/// IsEntryRowComplete()).
ui::EntryColumns eyeCareTable()
{
    using C = frmEyeCare;
    return {
        {C::colNumber, QStringLiteral("<# "), 400, true},
        {C::colDept, QStringLiteral("<Dept. "), 700, false, 5, nullptr, true,
         QStringLiteral("Type Department Code: \r\n     HC - EAR CARE CENTER       EC - EYE CARE CENTER"), true},
        {C::colCode, QStringLiteral("<Code "), 1000, false, 35, nullptr, true,
         QStringLiteral("Type Item Code or first 4 letters of Item Name then Press <Enter>."), true},
        {C::colDescription, QStringLiteral("<Item Description "), 5000, true},
        {C::colDosage, QStringLiteral("<Dosage "), 1, true},
        {C::colQuantity, QStringLiteral("<Qty "), 400, false, 0, &ui::kinds::fractionQuantity(), true,
         QStringLiteral("Type Quantity to request then Press <Enter>."), true},
        {C::colAmount, QStringLiteral("<Amount "), 1, true, 0, nullptr, true, {}, true},
        ui::freeText({C::colRemarks, QStringLiteral("<Remarks "), 2800, false, 0, nullptr, true,
                      QStringLiteral("Type Addition Remarks and then Press <Enter>.")}),
        {C::colRate, QStringLiteral("<"), 1, true},
    };
}

} // namespace

frmEyeCare::frmEyeCare(QWidget *parent) : ui::EntryForm(parent)
{
    setObjectName(QStringLiteral("frmEyeCare"));
    setWindowTitle(QStringLiteral("Ear Care and Eye Care Request Entry"));
    // What the send relies on, asked again at its head under the rows' lock:
    // another computer may have sent the final order or requested the same
    // item since her checks.
    m_work.relyOn(m_send, [this] {
        QList<lookups::RequestedItem> items;
        for (int row = 1; row < mshflexEntry->Rows(); ++row) {
            if (IsEntryRowComplete(row))
                items.append({mshflexEntry->TextMatrix(row, colCode), mshflexEntry->TextMatrix(row, colDept)});
        }
        return lookups::requestsRelied(Patient, items);
    });
    lblMessage = ui::make<QLabel>(this, "lblMessage");
    // The department's prompt takes two lines: the grid below stays where it
    // is whichever prompt shows.
    lblMessage->setMinimumHeight(2 * lblMessage->fontMetrics().lineSpacing());
    mshflexEntry = ui::make<ui::FlexGrid>(this, "mshflexEntry");
    txtEntry = ui::make<QLineEdit>(mshflexEntry, "txtEntry");
    txtEntry->hide();
    cmdMedOption[0] = ui::make<QPushButton>(this, "cmdMedOption(0)", "&Save");
    cmdMedOption[1] = ui::make<QPushButton>(this, "cmdMedOption(1)", "&Close");
    cmdMedOption[2] = ui::make<QPushButton>(this, "cmdMedOption(2)", "&Delete");
    resize(860, 460);
    using namespace ui::layout;
    Column { lblMessage, grow(mshflexEntry), Row { cmdMedOption[2], st, cmdMedOption[0], cmdMedOption[1] } }.attachTo(this);

    makeEntry(eyeCareTable(), colRemarks);
    // Lines typed are lost when the form goes unsaved: Escape, Close and the
    // window's close button ask first, as on the medicine request.
    guardTypedLines();
    // Department, quantity and amount given, and an item the code search
    // resolved: a code the search never resolved has no description, and
    // such a line is not complete, and never sent.
    m_entry->setRowComplete([this](int row) {
        return m_entry->completesByTable(row) && !mshflexEntry->TextMatrix(row, colDescription).trimmed().isEmpty();
    });
    m_entry->connectHandlers(this, &frmEyeCare::mshflexEntry_EnterCell, &frmEyeCare::mshflexEntry_LeaveCell,
                             &frmEyeCare::txtEntry_KeyDown, &frmEyeCare::txtEntry_KeyPress);
    m_entry->setOpenBoxStep([this] { return guardedStep(mshflexEntry->Col()); });
    // A quantity not above zero is refused in the quantity step's words.
    m_entry->setOwnWords(colQuantity, lookups::zeroQuantityWords());
    for (int index : {0, 1, 2})
        ui::connect(cmdMedOption[index], &QPushButton::clicked, this, [this, index] { cmdMedOption_Click(index); },
                    QStringLiteral("frmEyeCare.cmdMedOption_Click"));
    ui::EntryGrid::previewKeys(this);
    ui::connect(this, &ui::Form::Load, this, &frmEyeCare::Form_Load);
}

void frmEyeCare::Form_Load()
{
    m_entry->layOut(colDept);
    PositionEntryBox(colDept, 1);
}

void frmEyeCare::PositionEntryBox(int col, int row)
{
    const QString text = m_entry->prompt(mshflexEntry->Col());
    if (!text.isEmpty())
        lblMessage->setText(text);
    m_entry->place(row, col);
}

void frmEyeCare::mshflexEntry_EnterCell()
{
    PositionEntryBox(mshflexEntry->Col(), mshflexEntry->Row());
}

// ---- Keys

void frmEyeCare::txtEntry_KeyDown(int &keyCode, int)
{
    ui::FlexGrid &grid = *mshflexEntry;
    const int col = grid.Col();
    const ui::EntryGrid::Key key = m_entry->keyDown(keyCode, colDept, colRemarks);
    if (key == ui::EntryGrid::Key::Other)
        return;
    if (key == ui::EntryGrid::Key::Enter) {
        if (!guardedStep(col))
            return;
        if (col < colRate && IsEntryRowComplete(grid.Row()))
            AddEntryRowIfComplete(grid.Row());
        if (col == colRemarks) {
            if (grid.Row() < grid.Rows() - 1)
                grid.setRow(grid.Row() + 1);
            grid.setCol(colDept);
        } else if (const int next = m_entry->nextOpenColumn(col, grid.Cols() - 1); next >= 0) {
            grid.setCol(next);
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
    case colRemarks:
        grid.setTextMatrix(row, colRemarks, text);
        return true;
    case colQuantity: {
        // "1/2" would be priced as 1, and twenty digits billed as they read:
        // a quantity is a whole number up to the hospital's limit.
        const lookups::QuantityCheck check = lookups::checkQuantity(text, true);
        if (!check.accepted()) {
            ui::MsgBox(check.message, ui::vbInformation, kNotification);
            return false;
        }
        grid.setTextMatrix(row, colQuantity, text);
        // Priced with the quantity the check read ("1,200" is twelve
        // hundred); the rate is the program's own number, written whole.
        grid.setTextMatrix(row, colAmount,
                           lookups::numberText(check.value * ui::lineNumber(grid.TextMatrix(row, colRate)).value_or(0)));
        return true;
    }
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
    if (m_entry->isItemInOtherRow(colCode, item.ResultCode, row)) {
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
    pharmacyEntry::runMedOption(*this, index, [this] { SaveRequests(); }, [this] { DeleteEntryRow(); });
}

bool frmEyeCare::refuseQuantities()
{
    ui::FlexGrid &grid = *mshflexEntry;
    for (int row = 1; row < grid.Rows(); ++row) {
        if (!IsEntryRowComplete(row))
            continue;
        // A cell the quantity step never took (a stale row, a value put there
        // by code) is refused as the step would refuse it.
        const lookups::QuantityCheck check = lookups::checkQuantity(grid.TextMatrix(row, colQuantity), true);
        if (check.accepted())
            continue;
        ui::MsgBox(check.message, ui::vbInformation, kNotification);
        grid.setRow(row);
        grid.setCol(colQuantity);
        PositionEntryBox(colQuantity, row);
        return true;
    }
    return false;
}

bool frmEyeCare::guardedStep(int col)
{
    // A failing look-up is told; the form and its lines stay.
    // A database that did not answer is told by the error boundary, in
    // the words and title every window gives it.
    return ui::exceptDatabaseFaults(
        [&] {
            return enterStep(col);
        },
        [&](const std::exception &error) {
            // Keeps the ear and eye care entry's own wording of the failure.
            ui::MsgBox(QStringLiteral("Error While Selecting Ear Care and Eye Care  ") + QString::fromUtf8(error.what()),
                       ui::vbCritical, QStringLiteral("Warning"));
            return false;
        });
}

void frmEyeCare::SaveRequests()
{
    ui::FlexGrid &grid = *mshflexEntry;
    // A quantity typed and left open is the request the nurse sees.
    if (m_entry->refusesOpenBox())
        return;
    if (refuseQuantities())
        return;
    // Every quantity read again as its typing reads it, naming the cell.
    if (m_entry->refusesNumberCells())
        return;
    // The doctor is asked before anything is written: no transaction waits
    // on the nurse. A dialog left without OK sends the lines without one.
    const DoctorFound doctor = frmRequestingDoctor::ask().value_or(DoctorFound{});
    db::Connection &connection = db::shared();
    modStart::GetServerDate();
    const QString when = QLocale::c().toString(modStart::ServerDate, QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
    const QString nurse = modStart::CurrentUser ? modStart::CurrentUser->EmployeeCode() : QString();
    m_send.run(connection, [&] {
        for (int row = 1; row < grid.Rows(); ++row) {
            if (!IsEntryRowComplete(row))
                continue;
            connection.callProcedure(
                QStringLiteral("STATION..Nurse_AppendNurseLogBook"),
                {Patient.HospNum, Patient.IdNum, QStringLiteral("I"), grid.TextMatrix(row, colCode),
                 grid.TextMatrix(row, colAmount), grid.TextMatrix(row, colQuantity), grid.TextMatrix(row, colDosage),
                 QStringLiteral(" "), when, grid.TextMatrix(row, colDept), doctor.code,
                 QStringLiteral(" "), nurse, grid.TextMatrix(row, colRemarks), grid.TextMatrix(row, colDescription),
                 modStart::StationID, QStringLiteral("N"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                 QStringLiteral("0"), 0, doctor.name});
        }
    });
    // Saved: the lines are the hospital's now, nothing is lost by leaving.
    markClean();
    ui::Forms::Unload(this);
}

void frmEyeCare::DeleteEntryRow()
{
    const int row = mshflexEntry->Row();
    if (!m_entry->confirmDelete(row, QStringLiteral("the request")))
        return;
    if (mshflexEntry->Rows() > 2)
        m_entry->setLineCounter(m_entry->lineCounter() - 1);
    m_entry->deleteRow(row, colDept);
    m_entry->renumber();
    m_entry->returnKeyboard();
}
