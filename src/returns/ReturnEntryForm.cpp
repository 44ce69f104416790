#include "returns/ReturnEntryForm.h"

#include "components/Patient.h"
#include "components/clsDrug.h"
#include "lookups/EntryChecks.h"
#include "lookups/LookupValues.h"
#include "lookups/modStartAccountChecks.h"
#include "lookups/modStartPharmacyChecks.h"
#include "platform/db/AsRead.h"
#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/sys/Settings.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Convert.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/EntryForm.h"
#include "platform/ui/EntryGrid.h"
#include "platform/ui/EntryLines.h"
#include "platform/ui/GridEntry.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/SaveButton.h"
#include "platform/ui/SaveOutcome.h"
#include "platform/ui/NumberValue.h"
#include "startup/frmSupervisorAccessCode.h"
#include "startup/modStart.h"
#include "startup/modStartComponents.h"
#include "startup/modStartDatabase.h"
#include "startup/modStartReports.h"
#include "startup/ServerDateQuestion.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

using namespace returnLines;
using returnLines::Line;

namespace {

using ui::keyEnter;
const QString EntryHeader = QStringLiteral(
    "<Charge Slip |<Code |<Product Description |<Qty. Issued |<Qty. Returned|<Stock |<Amount |<Remarks/Reason");

/// The entry grid's columns (captions and widths are the load's): locked,
/// length, number rule, capitals. Only the code (picked through "...") and
/// the quantity returned (with the up-down control) are entered; the
/// Remarks/Reason column is locked too: no post writes it (the reason of a
/// post is asked by the validation), so a remark typed there would be lost
/// without a word.
const ui::LineColumns<Line> &returnTable()
{
    // Index, caption, width, locked, length, number rule, capitals; the field.
    static const ui::LineColumns<Line> table{
        {{ChargeSlip, {}, 0, true, 0, nullptr, false}, &Line::chargeSlip},
        {{Code, {}, 0, false, 0, nullptr, false}, &Line::code},
        {{Description, {}, 0, true, 0, nullptr, false}, &Line::description},
        {{QtyIssued, {}, 0, true, 8, nullptr, false}, &Line::qtyIssued},
        // Named as its header names it, for the post that refuses it.
        {{QtyReturned, QStringLiteral("<Qty. Returned"), 0, false, 5, &ui::kinds::returnedQuantity(), false},
         &Line::qtyReturned},
        {{Stock, {}, 0, true, 0, nullptr, false}, &Line::stock},
        {{Amount, {}, 0, true, 0, nullptr, false}, &Line::amount},
        {{Remarks, {}, 0, true, 0, nullptr, true}, &Line::remarks},
    };
    return table;
}

using ui::tell;

/// A quantity returned that is there and reads as no number ("12abc").
bool quantityIsNoNumber(const Line &line)
{
    return !line.qtyReturned.trimmed().isEmpty() && !line.qtyReturnedValue;
}

} // namespace

namespace returnLines {

std::vector<ui::LineNumber<Line>> numbersOf()
{
    return {{&Line::qtyIssued, &Line::qtyIssuedValue},
            {&Line::qtyReturned, &Line::qtyReturnedValue},
            {&Line::amount, &Line::amountValue},
            {&Line::unitAmount, &Line::unitAmountValue}};
}

bool isComplete(const Line &line)
{
    return line.qtyReturnedValue.value_or(0) > 0 && line.amountValue.value_or(0) > 0 && !line.code.trimmed().isEmpty()
           && !line.chargeSlip.trimmed().isEmpty();
}

bool isEmpty(const Line &line)
{
    for (const QString *text : {&line.code, &line.description, &line.qtyIssued, &line.qtyReturned, &line.stock,
                                &line.amount, &line.remarks, &line.sellingPrice, &line.unitAmount}) {
        if (!text->trimmed().isEmpty())
            return false;
    }
    return true;
}

db::Sql issuedLeftQuestion(const QString &idNum, const Line &line)
{
    // What is left of the slip's issue of the item to the admission: its
    // issue less what came back from it (a return's stock-card line counts
    // against the slip it came from), as the list of issued items nets it.
    return db::HeldRows{.subject = QStringLiteral("The issue of the item"),
                        .table = QStringLiteral("INVENTORY..tbInvStockcard"),
                        .columns = {QStringLiteral("-isnull(sum(Quantity), 0) AS Issued")},
                        .where = QStringLiteral("IDNum = ? AND ItemID = ? AND CASE WHEN isnull(TransactionType, '') = 'C' "
                                                "THEN ChargeSlip ELSE RefNum END = ?"),
                        .values = {idNum.trimmed(), line.code.trimmed(), line.chargeSlip.trimmed()}}
        .lockedRead();
}

QString quantityRefusal(const Line &line, const QString &quantity)
{
    // Read once, as the line will hold it: "1,000" is a thousand, more than
    // ten issued, never the 1 before its comma.
    const std::optional<double> returned = ui::lineNumber(quantity);
    if (returned && *returned > line.qtyIssuedValue.value_or(0))
        return kBeyondIssued;
    // Blank or 0: the line waits for its quantity, as the post asks. Any
    // other text that is no quantity ("1e3", "12abc") is refused by the
    // quantity's own words.
    if (quantity.trimmed().isEmpty() || (returned && *returned == 0))
        return {};
    const lookups::QuantityCheck check = lookups::checkQuantity(quantity, false);
    return check.accepted() ? QString() : check.message;
}

QList<int> rowsAwaitingQuantity(const std::vector<Line> &lines)
{
    QList<int> rows;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line &line = lines[i];
        const bool picked = !line.chargeSlip.isEmpty() && !line.code.isEmpty() && !line.description.isEmpty()
                            && !line.qtyIssued.isEmpty();
        // A quantity that is no number is refused by the post, not asked
        // for again.
        if (picked && !isComplete(line) && !quantityIsNoNumber(line))
            rows << int(i) + 1;
    }
    return rows;
}

Refusal postRefusal(const std::vector<Line> &lines)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // A line with a quantity that is no number is no complete line, and
        // is refused rather than left out of the post.
        if (!isComplete(lines[i]) && !quantityIsNoNumber(lines[i]))
            continue;
        const QString refusal = quantityRefusal(lines[i], lines[i].qtyReturned);
        if (!refusal.isEmpty())
            return {int(i) + 1, refusal};
    }
    return {};
}

std::vector<Line> linesToPost(const std::vector<Line> &lines)
{
    std::vector<Line> complete;
    for (const Line &line : lines) {
        if (isComplete(line))
            complete.push_back(line);
    }
    return complete;
}

QString totalAmount(const std::vector<Line> &lines)
{
    double total = 0;
    for (const Line &line : lines)
        total += line.amountValue.value_or(0);
    return ui::formatNumber(total, QStringLiteral("###0.00"));
}

} // namespace returnLines

clsDrug &returnsDrug()
{
    return modStart::requiredComponent(modStart::Drug, "drug", "Returns");
}

ReturnEntryForm::ReturnEntryForm(const QString &name, QWidget *parent) : ui::Form(parent)
{
    setObjectName(name);
    setWindowTitle(QStringLiteral("Post Returned Medicines"));

    fraPatInfo = ui::make<QGroupBox>(this, "fraPatInfo", "Patient Information");
    static const std::array<const char *, 10> captions{"Hospital No.", "Station", "Name", "Doctor", "Room No.",
                                                        "Credit Memo", "Total Charges", "Age", "Sex", "Admission No."};
    for (int i = 0; i < 10; ++i) {
        lblPatInfo[i] = ui::make<QLabel>(this, QStringLiteral("lblPatInfo%1").arg(i), QStringLiteral(" "));
        lblPatInfo[i]->setFrameShape(QFrame::StyledPanel);
        lblPatInfo[i]->setMinimumWidth(120);
        Label1[i] = ui::make<QLabel>(this, QStringLiteral("Label1%1").arg(i), QString::fromLatin1(captions[i]));
    }
    Frame1 = ui::make<QGroupBox>(this, "Frame1", "Items to be Returned");
    flexMSEntry = ui::make<ui::FlexGrid>(this, "flexMSEntry");
    flexMSEntry->setMinimumSize(900, 330);
    txtEntry = ui::make<QLineEdit>(flexMSEntry, "txtEntry");
    cmdEntry = ui::make<QPushButton>(flexMSEntry, "cmdEntry", "...");
    cmdEntry->setFixedWidth(ui::twipsToPixelsX(300));
    cmdEntry->setFocusPolicy(Qt::NoFocus);
    UpDown = ui::make<ui::UpDown>(flexMSEntry, "UpDown");
    cmdClearRow = ui::make<QPushButton>(this, "cmdClearRow", "&Delete Row");
    cmdPrintSave = ui::make<QPushButton>(this, "cmdPrintSave", "&Post");
    cmdClose = ui::make<QPushButton>(this, "cmdClose", "&Close");
    cmdPosted = ui::make<QPushButton>(this, "cmdPosted", "&List of Posted Medicines");
    cmdPosted->setToolTip(QStringLiteral("Posted Mediciines"));
    cmdSave = ui::make<QPushButton>(this, "cmdSave", "&Save");
    cmdSave->setToolTip(QStringLiteral("Save Entry"));
    cmdSave->hide();

    m_entry = new ui::EntryGrid(flexMSEntry, txtEntry, ui::entryColumns(returnTable()), this);
    m_lines = &ui::EntryLines<Line>::on(*m_entry, returnTable());
    m_lines->keepNumbers(returnLines::numbersOf());
    // Lines typed and not posted are lost when the form goes: every way out
    // asks first.
    guardUnsavedWork(ui::unsavedEntry(*m_entry));
    // The charge slip and the code take the box with "...", the quantity
    // returned the up-down control.
    m_entry->entry().setSideControl(ChargeSlip, cmdEntry);
    m_entry->entry().setSideControl(Code, cmdEntry);
    m_entry->entry().setSideControl(QtyReturned, UpDown);
    // A quantity still open in the box at Post is taken into its line as
    // Enter takes it, or stops the post on the box.
    m_entry->setOpenBoxStep([this] { return takeTypedQuantity(flexMSEntry->Row()); });
    // A quantity typed, or set by the up-down control, opens Post at once:
    // the post reads it as Enter would, so it never waits on an Enter
    // nothing on the screen asks for.
    ui::connect(txtEntry, &QLineEdit::textChanged, this, [this] {
        if (txtEntry->isVisible() && flexMSEntry->Col() == QtyReturned) {
            const bool postable = HasCompleteRows() || HasQuantityInBox();
            cmdPrintSave->setEnabled(postable);
            cmdSave->setEnabled(postable);
        }
    }, QStringLiteral("ReturnEntryForm.txtEntry_Change"));
    txtEntry->installEventFilter(this);

    ui::connect(this, &ui::Form::Load, this, &ReturnEntryForm::Form_Load);
    // Escape anywhere in the form, the entry box's too, is the Close button.
    setCancelButton(cmdClose);
    setEscapeBeforeControls(true);
    ui::connect(cmdClearRow, &QPushButton::clicked, this, &ReturnEntryForm::cmdClearRow_Click);
    ui::connect(cmdClose, &QPushButton::clicked, this, &ReturnEntryForm::cmdClose_Click);
    ui::connect(cmdEntry, &QPushButton::clicked, this, &ReturnEntryForm::cmdEntry_Click);
    ui::connect(ui::KeyHook::on(cmdEntry), &ui::KeyHook::KeyDown, this, &ReturnEntryForm::cmdEntry_KeyDown);
    ui::connect(cmdPosted, &QPushButton::clicked, this, &ReturnEntryForm::cmdPosted_Click);
    ui::connect(cmdPrintSave, &QPushButton::clicked, this, &ReturnEntryForm::cmdPrintSave_Click);
    ui::connect(cmdSave, &QPushButton::clicked, this, &ReturnEntryForm::cmdSave_Click);
    // Its saves are its own: a doubt asks at Print/Save before the
    // signature, and reads the slip's current number again (a post kept
    // has taken it), the lines kept as typed. A kept post starts the window
    // again empty for the next return (its lines cleared before the patient
    // and the next number are read, so a read that fails leaves nothing to
    // post twice).
    m_work.follow({.reread = [this] { ReadSlipNumber(); }, .controls = {cmdPrintSave}, .clear = [this] { Form_Load(); }});
    ui::connect(flexMSEntry, &ui::FlexGrid::Click, this, &ReturnEntryForm::flexMSEntry_Click);
    ui::connect(flexMSEntry, &ui::FlexGrid::EnterCell, this, &ReturnEntryForm::flexMSEntry_EnterCell);
    ui::connect(flexMSEntry, &ui::FlexGrid::LeaveCell, this, &ReturnEntryForm::flexMSEntry_LeaveCell);
    ui::connect(flexMSEntry, &ui::FlexGrid::GotFocus, this, &ReturnEntryForm::flexMSEntry_GotFocus);
    ui::connect(flexMSEntry, &ui::FlexGrid::KeyDown, this, &ReturnEntryForm::flexMSEntry_KeyDown);
    ui::connect(flexMSEntry, &ui::FlexGrid::Scroll, this, &ReturnEntryForm::flexMSEntry_Scroll);
    ui::connect(ui::KeyHook::on(txtEntry), &ui::KeyHook::KeyDown, this, &ReturnEntryForm::txtEntry_KeyDown);
    ui::connect(ui::KeyHook::on(txtEntry), &ui::KeyHook::KeyPress, this, &ReturnEntryForm::txtEntry_KeyPress);
    ui::connect(UpDown, &ui::UpDown::UpClick, this, &ReturnEntryForm::UpDown_UpClick);
    ui::connect(UpDown, &ui::UpDown::DownClick, this, &ReturnEntryForm::UpDown_DownClick);
}

QString ReturnEntryForm::wording() const
{
    return isCSRMode ? QStringLiteral("Supplies") : QStringLiteral("Medicines");
}

void ReturnEntryForm::layOutWindow(const ui::layout::Row &buttons)
{
    using namespace ui::layout;
    Column {
        Group(fraPatInfo, Grid { Label1[9], lblPatInfo[9], Label1[0], lblPatInfo[0], Label1[5], lblPatInfo[5], br,
                                 Label1[2], lblPatInfo[2], Label1[3], lblPatInfo[3], Label1[6], lblPatInfo[6], br,
                                 Label1[4], lblPatInfo[4], Label1[1], lblPatInfo[1], Label1[7], lblPatInfo[7], br,
                                 st, st, st, st, Label1[8], lblPatInfo[8] }),
        grow(Group(Frame1, Column { grow(flexMSEntry) })),
        buttons,
    }.attachTo(this);
}

const std::vector<returnLines::Line> &ReturnEntryForm::lines() const
{
    return m_lines->lines();
}

const returnLines::Line &ReturnEntryForm::line(int row) const
{
    return m_lines->line(row);
}

void ReturnEntryForm::setLine(int row, const returnLines::Line &line)
{
    m_lines->put(row, line);
}

// ---- Line tests.

bool ReturnEntryForm::IsLockedColumn(int col) const
{
    return m_entry->isLocked(col);
}

int ReturnEntryForm::FindEntryRow(const QString &code, const QString &chargeSlip) const
{
    for (int row = 1; row <= LastLine; ++row) {
        if (line(row).chargeSlip.trimmed() == chargeSlip.trimmed() && line(row).code.trimmed() == code.trimmed())
            return row;
    }
    return 0;
}

bool ReturnEntryForm::IsRowComplete(int row) const
{
    return returnLines::isComplete(line(row));
}

bool ReturnEntryForm::IsRowEmpty(int row) const
{
    return returnLines::isEmpty(line(row));
}

bool ReturnEntryForm::HasCompleteRows() const
{
    const std::vector<Line> &all = lines();
    return std::any_of(all.begin(), all.end(), [](const Line &line) { return returnLines::isComplete(line); });
}

bool ReturnEntryForm::HasQuantityInBox() const
{
    return txtEntry->isVisible() && flexMSEntry->Col() == QtyReturned && !txtEntry->text().trimmed().isEmpty()
           && !line(flexMSEntry->Row()).code.trimmed().isEmpty();
}

QString ReturnEntryForm::TotalReturnAmount() const
{
    return returnLines::totalAmount(lines());
}

QString ReturnEntryForm::GetActualAmount(const QString &chargeSlip, const QString &code)
{
    QString amount = QStringLiteral("0");
    // A database that did not answer stops the pick: a line that took
    // no amount would be posted as a zero credit.
    ui::exceptDatabaseFaults(
        [&] {
            const db::Recordset rows =
                db::shared().callProcedure(QStringLiteral("INVENTORY..Pharma_GetActualAmount"), {chargeSlip, code});
            if (!rows.eof())
                amount = ui::formatNumber(lookups::storedNumber(rows.field(QStringLiteral("Amount"))).value_or(0),
                                          QStringLiteral("##########.##"));
        },
        [&](const std::exception &error) {
            // Answers "0" on a failed read: the line takes no amount, and the
            // entry goes on.
            modStart::ShowError(error);
        });
    return amount;
}

// ---- Load.

void ReturnEntryForm::layOutEntryGrid()
{
    flexMSEntry->Clear();
    flexMSEntry->setCols(Columns);
    flexMSEntry->setRows(LastLine + 1);
    flexMSEntry->setFormatString(EntryHeader);
    // The widths follow the grid's own width, in sixteenths.
    const int width = ui::pixelsToTwipsX(qMax(flexMSEntry->width(), flexMSEntry->minimumWidth()));
    const int u = qRound(width / 16.0);
    const std::array<int, 8> widths{2 * u - 150, qRound(width / 16.0) + 400, 5 * u, 2 * u - 150,
                                    2 * u + 100, 2 * u - 500, 2 * u, 4 * u + 1700};
    for (int col = 0; col < Columns; ++col)
        flexMSEntry->setColWidth(col, widths[col]);
    flexMSEntry->setEnabled(false);
}

void ReturnEntryForm::setSlipNumber(const QString &number)
{
    m_slipNumber = number.trimmed();
    lblPatInfo[5]->setText(QStringLiteral(" ") + m_slipNumber);
}

void ReturnEntryForm::ReadSlipNumber()
{
    clsDrug &drug = returnsDrug();
    setSlipNumber(ReturnOrAdjustment == 1 ? drug.Drug().ChargeSlip().CurrentCreditMemo()
                                          : drug.Drug().ChargeSlip().CurrentAdjustmentSlip());
}

void ReturnEntryForm::Form_Load()
{
    EraseCreditMemoFirst = false;
    ReturnsSaved = false;
    ReturnsPosted = false;
    const QString caption = loadCaption();
    if (!caption.isEmpty())
        setWindowTitle(caption);
    cmdPosted->setText(QStringLiteral("List of Posted ") + wording());

    hideEditor();
    layOutEntryGrid();
    PendingFirstFocus = true;
    PendingAdvance = PendingBack = PendingRowUp = PendingRowDown = PendingPageUp = PendingPageDown = false;
    MovedUp = MovedDown = false;

    Patient &patientComponent = modStart::requiredComponent(modStart::PatientObject, "patient", "Returns");
    if (!PatientID.isEmpty() && patientComponent.LoadInfo(PatientID)) {
        m_patient.AdmissionNumber = patientComponent.AdmissionNumber();
        m_patient.HospitalNumber = patientComponent.HospitalNumber();
        m_patient.PatientName = patientComponent.PatientName();
        m_patient.Doctor = patientComponent.Doctor();
        m_patient.RoomNumber = patientComponent.RoomNumber();
        m_patient.StationID = patientComponent.StationID();
        m_patient.Station = patientComponent.Station();
        m_patient.Age = patientComponent.Age();
        m_patient.Sex = patientComponent.Sex();
        const auto show = [this](int label, const QString &text) { lblPatInfo[label]->setText(QStringLiteral(" ") + text); };
        show(9, m_patient.AdmissionNumber);
        show(0, m_patient.HospitalNumber);
        show(2, m_patient.PatientName);
        show(3, m_patient.Doctor);
        show(4, m_patient.RoomNumber);
        show(1, m_patient.StationID + QStringLiteral(" - ") + m_patient.Station);
        show(7, m_patient.Age);
        show(8, m_patient.Sex.left(1));
        ReadSlipNumber();
        lblPatInfo_Change();
        flexMSEntry->setEnabled(true);
        flexMSEntry->setRow(1);
        flexMSEntry->setCol(Code);
        for (int row = 1; row <= LastLine; ++row)
            m_entry->blankRow(row, ChargeSlip);
        txtEntry->clear();
        ReturnsSaved = false;
        ReturnsPosted = false;
    }
    cmdPrintSave->setEnabled(false);
    cmdSave->setEnabled(false);
    cmdClearRow->setEnabled(false);
    loadExtras();
}

void ReturnEntryForm::lblPatInfo_Change()
{
    // A new slip number starts the lines afresh.
    for (int row = 1; row <= LastLine; ++row)
        m_entry->blankRow(row, Code);
    txtEntry->clear();
    cmdPrintSave->setEnabled(false);
    cmdSave->setEnabled(false);
    hideEditor();
}

// ---- The editor.

void ReturnEntryForm::hideEditor()
{
    m_entry->hide();
}

void ReturnEntryForm::ShowCellEditor(int row, int col)
{
    if (IsLockedColumn(col))
        return;
    // The column rules (maximum length, side control) are the GridEntry's.
    m_entry->place(row, col);
}

void ReturnEntryForm::placeEditor()
{
    txtEntry->setReadOnly(false);
    hideEditor();
    int row = flexMSEntry->Row();
    if (MovedUp) {
        MovedUp = false;
        if (!flexMSEntry->RowIsVisible(row) && row < LastLine)
            ++row;
    }
    if (MovedDown) {
        MovedDown = false;
        if (row < LastLine && !flexMSEntry->RowIsVisible(row + 1))
            flexMSEntry->ensureVisible(row, flexMSEntry->Col());
    }
    const int col = flexMSEntry->Col();
    if (!IsLockedColumn(col)) {
        flexMSEntry->ensureVisible(row, col);
        ShowCellEditor(row, col);
    }
}

void ReturnEntryForm::updateButtons()
{
    const bool complete = HasCompleteRows() || HasQuantityInBox();
    cmdPrintSave->setEnabled(complete);
    cmdSave->setEnabled(complete);
    cmdClearRow->setEnabled(!IsRowEmpty(flexMSEntry->Row()));
}

void ReturnEntryForm::flexMSEntry_EnterCell()
{
    placeEditor();
    // A locked cell shows no editor, but the box holds its text.
    txtEntry->setText(m_entry->cellText(flexMSEntry->Row(), flexMSEntry->Col()));
    updateButtons();
}

void ReturnEntryForm::flexMSEntry_Click()
{
    placeEditor();
}

void ReturnEntryForm::flexMSEntry_KeyDown(int &key, int)
{
    if (key == Qt::Key_Escape) {
        cmdClose->setFocus();
        return;
    }
    placeEditor();
}

void ReturnEntryForm::flexMSEntry_GotFocus()
{
    if (PendingFirstFocus) {
        PendingFirstFocus = false;
        placeEditor();
    }
    if (PendingAdvance) {
        PendingAdvance = false;
        const int col = flexMSEntry->Col();
        if (col > QtyIssued) {
            if (flexMSEntry->Row() < LastLine)
                flexMSEntry->setRow(flexMSEntry->Row() + 1);
            flexMSEntry->setCol(Code);
        } else {
            for (int next = col + 1; next <= QtyReturned; ++next) {
                if (!IsLockedColumn(next)) {
                    flexMSEntry->setCol(next);
                    break;
                }
            }
        }
        placeEditor();
    }
    if (PendingBack) {
        PendingBack = false;
        for (int previous = flexMSEntry->Col() - 1; previous >= 0; --previous) {
            if (!IsLockedColumn(previous)) {
                flexMSEntry->setCol(previous);
                break;
            }
        }
        placeEditor();
    }
    if (PendingRowUp) {
        PendingRowUp = false;
        if (flexMSEntry->Row() > 1)
            flexMSEntry->setRow(flexMSEntry->Row() - 1);
    }
    if (PendingRowDown) {
        PendingRowDown = false;
        if (flexMSEntry->Row() < LastLine)
            flexMSEntry->setRow(flexMSEntry->Row() + 1);
    }
    if (PendingPageUp || PendingPageDown) {
        const int page = qMax(1, flexMSEntry->height() / qMax(1, ui::twipsToPixelsY(flexMSEntry->RowHeight(1))) - 1);
        const int row = PendingPageUp ? qMax(1, flexMSEntry->Row() - page) : qMin(LastLine, flexMSEntry->Row() + page);
        PendingPageUp = PendingPageDown = false;
        flexMSEntry->setRow(row);
        flexMSEntry->ensureVisible(row, flexMSEntry->Col());
    }
    cmdClearRow->setEnabled(!IsRowEmpty(flexMSEntry->Row()));
    const bool complete = HasCompleteRows() || HasQuantityInBox();
    cmdSave->setEnabled(complete);
    cmdPrintSave->setEnabled(complete);
}

void ReturnEntryForm::flexMSEntry_LeaveCell()
{
    // A quantity typed and not entered goes into its line as Enter takes
    // it, checked against the quantity issued: a click on another cell
    // never drops it unseen.
    m_entry->takeOpenNumber();
}

void ReturnEntryForm::flexMSEntry_Scroll()
{
    // The box bringing its own cell into view is no scroll of the nurse's.
    if (m_entry->entry().isPlacing())
        return;
    // A quantity being typed is checked as Enter would check it before it
    // goes into the cell, so scrolling never writes more than was issued or
    // leaves the amount behind.
    m_entry->takeOpenNumber();
    hideEditor();
}

void ReturnEntryForm::cmdEntry_KeyDown(int &key, int)
{
    if (key == Qt::Key_Escape)
        cmdClose->setFocus();
}

void ReturnEntryForm::txtEntry_KeyDown(int &key, int)
{
    switch (key) {
    case Qt::Key_Home: PendingBack = true; break;
    case Qt::Key_End: PendingAdvance = true; break;
    case Qt::Key_Up:
        PendingRowUp = true;
        MovedUp = true;
        break;
    case Qt::Key_Down:
        PendingRowDown = true;
        MovedDown = true;
        break;
    case Qt::Key_PageUp: PendingPageUp = true; break;
    case Qt::Key_PageDown: PendingPageDown = true; break;
    case Qt::Key_Escape:
        cmdClose->setFocus();
        return;
    default:
        return;
    }
    key = 0;
    // The key leaves the cell: a quantity typed there is taken first.
    m_entry->takeOpenNumber();
    hideEditor();
    flexMSEntry->setFocus();
    flexMSEntry_GotFocus();
}

void ReturnEntryForm::txtEntry_KeyPress(int &keyAscii)
{
    if (keyAscii == keyEnter) {
        keyAscii = 0;
        txtEntry_DblClick();
        return;
    }
    // A code comes only from the pickers.
    if (flexMSEntry->Col() == Code)
        keyAscii = 0;
    else
        m_entry->filterKeyPress(keyAscii);
}

void ReturnEntryForm::UpDown_UpClick()
{
    txtEntry->setText(lookups::numberText(double(qRound(ui::lineNumber(txtEntry->text()).value_or(0))) + 1));
    // The nurse's own choice of a quantity, as if typed.
    m_entry->entry().countAsTyped();
}

void ReturnEntryForm::UpDown_DownClick()
{
    const double current = ui::lineNumber(txtEntry->text()).value_or(0);
    if (qRound(current) > 0) {
        txtEntry->setText(lookups::numberText(current - 1));
        m_entry->entry().countAsTyped();
    }
}

bool ReturnEntryForm::acceptQuantity(int row, const QString &typed)
{
    const QString refusal = returnLines::quantityRefusal(line(row), typed);
    if (!refusal.isEmpty()) {
        ui::MsgBox(refusal, ui::vbExclamation, QStringLiteral("Notification"));
        return false;
    }
    m_lines->change(row, [&](Line &line) {
        line.amount = ui::formatNumber(line.unitAmountValue.value_or(0) * ui::lineNumber(typed).value_or(0),
                                       QStringLiteral("####.00"));
    });
    lblPatInfo[6]->setText(QStringLiteral(" ") + TotalReturnAmount());
    return true;
}

bool ReturnEntryForm::takeTypedQuantity(int row)
{
    const QString typed = txtEntry->text();
    if (!acceptQuantity(row, typed)) {
        txtEntry->setFocus();
        return false;
    }
    m_lines->set(row, m_lines->fieldOf(QtyReturned), typed);
    return true;
}

void ReturnEntryForm::txtEntry_DblClick()
{
    const int row = flexMSEntry->Row();
    const int col = flexMSEntry->Col();
    if (col == QtyReturned && !takeTypedQuantity(row))
        return;
    if (col == QtyReturned || col == Remarks) {
        const QString typed = txtEntry->text();
        hideEditor();
        m_lines->set(row, m_lines->fieldOf(col), typed);
        MovedDown = true;
        flexMSEntry->setCol(Code);
        flexMSEntry->setRow(qMin(LastLine, row + 1));
        return;
    }
    cmdEntry_Click();
}

void ReturnEntryForm::cmdEntry_Click()
{
    const int row = flexMSEntry->Row();
    const QString account = PatientID.trimmed();
    QString code = txtEntry->text();
    clsDrug &drug = returnsDrug();
    IssuedPick pick;
    const bool issued = drug.Drug().QuantityIssued(account, code.trimmed()) != 0;
    // The quantity issued and the amount charged come from the issue a
    // picker chose. Without a picker a code is taken only as the line's own
    // code on its own charge slip, the line confirmed again: a code that
    // reaches the box otherwise (pasted, or left on a line with no slip by a
    // refused entry) would make a line with no amount to credit, or with the
    // amount of the item it replaced. It is picked from the issues as a code
    // not issued is, without the words for one.
    const Line &current = line(row);
    const bool ownLine = !current.chargeSlip.trimmed().isEmpty() && !current.description.trimmed().isEmpty()
                         && current.code.trimmed() == code.trimmed();
    if (!issued || !ownLine) {
        if (!issued && !code.trimmed().isEmpty())
            tell(QStringLiteral("That medicine was not posted to the patient."), ui::vbInformation);
        pick = pickIssuedItem(current.chargeSlip);
        code = pick.ItemID;
        txtEntry->setText(code);
    } else {
        pick.ChargeSlip = line(row).chargeSlip;
    }
    if (refusesItem(pick.ChargeSlip, code)) {
        txtEntry->clear();
        return;
    }

    bool accepted = false;
    // A picker left without a choice gives no code: nothing to look for (an
    // empty code and slip would match any blank line).
    if (!code.trimmed().isEmpty()) {
        const int held = FindEntryRow(code.trimmed(), pick.ChargeSlip);
        if (held == 0) {
            QString location = locationID();
            const bool found = modStart::Parameters().InventoryRoomClassRate()
                                   ? drug.Drug().SearchDrug(code, location, QVariant(), lblPatInfo[9]->text())
                                   : drug.Drug().SearchDrug(code, location);
            if (found) {
                const QString unitAmount = pick.IssuedQuantity > 0
                                               ? GetActualAmount(pick.ChargeSlip.trimmed(), code.trimmed())
                                               : line(row).unitAmount;
                m_lines->change(row, [&](Line &line) {
                    line.description = drug.DrugName() + QLatin1Char(' ') + drug.Description();
                    line.stock = lookups::numberText(drug.Invent().StockOnHand);
                    line.sellingPrice = lookups::numberText(drug.Invent().SellingPriceIn);
                    line.unitAmount = unitAmount;
                    line.qtyIssued = lookups::numberText(pick.IssuedQuantity);
                    if (line.chargeSlip.isEmpty())
                        line.chargeSlip = pick.ChargeSlip;
                    // Before a quantity is typed there is no amount yet: the
                    // cell stays empty rather than showing the format's lone
                    // point.
                    line.unitAmountValue = ui::lineNumber(line.unitAmount);
                    const double amount = line.unitAmountValue.value_or(0) * line.qtyReturnedValue.value_or(0);
                    line.amount = amount != 0 ? ui::formatNumber(amount, QStringLiteral("####.##")) : QString();
                });
                accepted = true;
            }
        } else if (held == row) {
            accepted = true;
        } else {
            tell(QStringLiteral("Drug code is already in line ") + QString::number(held) + QLatin1Char('.'),
                 ui::vbInformation);
        }
    }

    const QString typedCode = txtEntry->text();
    m_lines->change(row, [&](Line &line) { line.code = typedCode; });
    if (txtEntry->text().isEmpty() || !accepted) {
        txtEntry->setFocus();
        return;
    }
    hideEditor();
    PendingAdvance = true;
    flexMSEntry->setFocus();
    flexMSEntry_GotFocus();
}

// ---- Deleting a line, closing.

void ReturnEntryForm::cmdClearRow_Click()
{
    const int row = flexMSEntry->Row();
    if (IsRowEmpty(row))
        return;
    if (ui::MsgBox(QStringLiteral("Are you sure to delete the item?"), ui::vbQuestion | ui::vbYesNo | ui::vbDefaultButton2,
                   QStringLiteral("Confirmation"))
        != ui::vbYes)
        return;
    m_entry->blankRow(row, ChargeSlip);
    lblPatInfo[6]->setText(QStringLiteral(" ") + TotalReturnAmount());
    cmdClearRow->setEnabled(false);
    hideEditor();
    if (flexMSEntry->isEnabled())
        flexMSEntry->setFocus();
}

void ReturnEntryForm::cmdClose_Click()
{
    // The returns confirm every leave; lines typed and not posted are named.
    leaveConfirmed(QStringLiteral("Are you sure to leave this window?"), QStringLiteral("Confirmation"));
}

bool ReturnEntryForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtEntry && event->type() == QEvent::MouseButtonDblClick) {
        ui::guard(objectName() + QStringLiteral(".txtEntry_DblClick"), [this] { txtEntry_DblClick(); });
        return true;
    }
    return ui::Form::eventFilter(watched, event);
}

// ---- The post.

void ReturnEntryForm::cmdPrintSave_Click()
{
    using namespace modStart;
    if (m_entry->refusesOpenBox() || IsAccountClosed())
        return;
    const auto signer = modUserChecks::sign(
        {.cancellation = true,
         .retryQuestion = QStringLiteral("Selected transaction(s) will not be saved. \r\n"
                                         "Are you sure you want to return this medicine(s)?")});
    if (!signer)
        return;
    // The supervisor's sign-in answers with an approval of its own; the
    // reason the nurse gave for the return stays the one recorded, and the
    // slip names the nurse who encoded it, not the one who approved.
    ReturnPost post{*signer, QString(), signer->reason};
    if (IsAllowSupervisorCodeForCancellationOfCharges) {
        std::optional<frmSupervisorAccessCode::Approval> approval;
        for (;;) {
            approval = frmSupervisorAccessCode::ask();
            if (approval && !approval->code.trimmed().isEmpty())
                break;
            if (ui::MsgBox(QStringLiteral("Selected transaction(s) will not be saved. \r\n"
                                          "Are you sure you want to save/continue this transaction(s)?"),
                           ui::vbQuestion | ui::vbYesNo, QStringLiteral("Confirmation"))
                != ui::vbYes)
                return;
        }
        post.supervisor = approval->code.trimmed();
        if (post.reason.trimmed().isEmpty())
            post.reason = approval->reason;
    }
    if (!ReturnsPosted) {
        // Greyed while the return is checked and posted; given back unless
        // it was posted, so a post that failed goes again as it stands.
        ui::SaveButtonHeld held(cmdPrintSave);
        EraseCreditMemoFirst = true;
        for (int row : returnLines::rowsAwaitingQuantity(lines())) {
            if (ui::MsgBox(QStringLiteral("Row ") + QStringLiteral(" ") + QString::number(row)
                               + QStringLiteral(" can't be saved. Please enter the quantity to be returned. "
                                                "Do you want to enter the quantity now?"),
                           ui::vbCritical | ui::vbYesNo, QStringLiteral("Confirmation"))
                == ui::vbYes) {
                // The nurse is put on the quantity she agreed to enter, and
                // the post waits for her there.
                flexMSEntry->setRow(row);
                flexMSEntry->setCol(QtyReturned);
                flexMSEntry->setFocus();
                return;
            }
        }
        // The lines are checked again as their entry checked them, before
        // the first is written.
        if (const returnLines::Refusal refusal = returnLines::postRefusal(lines()); refusal.row > 0) {
            ui::MsgBox(refusal.message, ui::vbExclamation, QStringLiteral("Notification"));
            flexMSEntry->setRow(refusal.row);
            flexMSEntry->setCol(QtyReturned);
            return;
        }
        // A post lost on its way back may have been kept: the boundary tells
        // it, and the next post asks first.
        if (!postLines(returnLines::linesToPost(lines()), post)) {
            // Another station returned from the same issue since the line
            // was picked: told as the check before the post tells it.
            ReadIssuedAgain();
            const returnLines::Refusal refusal = returnLines::postRefusal(lines());
            ui::MsgBox(refusal.row > 0 ? refusal.message : returnLines::kBeyondIssued, ui::vbExclamation,
                       QStringLiteral("Notification"));
            if (refusal.row > 0) {
                flexMSEntry->setRow(refusal.row);
                flexMSEntry->setCol(QtyReturned);
            }
            return;
        }
        held.kept();
        if (emptiesTotalAfterPost())
            lblPatInfo[6]->setText(QString());
        if (!Parameters().NoDirectReturnSupplies()) {
            // The memo is posted; only its slip failed, and the posted
            // list reprints it.
            ui::printAfterSave(
                [&] {
                    showSlip(m_slipNumber, post.reason.trimmed(), *signer);
                });
        }
        // The window starts again empty for the next return as the click
        // ends (its save path).
        ReturnsPosted = true;
        return;
    }
    ReturnsPosted = true;
    Form_Load();
}

QString ReturnEntryForm::TakeCreditMemoNumber(clsDrug &drug)
{
    db::Batch first(db::shared());
    return TakeCreditMemoNumber(drug, first, QString());
}

QString ReturnEntryForm::TakeCreditMemoNumber(clsDrug &drug, db::Batch &first, const QString &likely,
                                              QList<db::Recordset> *firstAnswers)
{
    // The counter is held from here to the end of the memo's transaction,
    // and the number read under the hold: the one shown when the form
    // loaded may have been taken by another station since, and stepping
    // past it from wherever the counter now stands would skip a free
    // number. Only a number already on the stock card is passed over. The
    // hold, the read and whether `likely` is on the stock card go in one
    // trip, after what the caller's `first` holds.
    clsReturnSlipNumbers &numbers = drug.Drug().ChargeSlip();
    clsReturnSlipNumbers::HoldAndReadCreditMemo(first);
    if (!likely.isEmpty())
        first.add(modStart::CreditMemoExistsQuestion(likely));
    const QList<db::Recordset> answers = first.runResults();
    if (firstAnswers)
        *firstAnswers = answers;
    const int counterAt = int(answers.size()) - (likely.isEmpty() ? 1 : 2);
    if (counterAt < 0)
        throw db::DbError(QStringLiteral("The credit memo's counter did not answer."), QStringLiteral("ReturnEntryForm"));
    QString number = clsReturnSlipNumbers::CreditMemoFrom(answers[counterAt]);
    bool taken = number == likely ? !answers.last().eof() : modStart::CreditMemoExists(number);
    while (taken) {
        numbers.UpdateCreditMemo();
        number = numbers.CurrentCreditMemo();
        taken = modStart::CreditMemoExists(number);
    }
    return number;
}

void ReturnEntryForm::ReadIssuedAgain()
{
    const QString account = PatientID.trimmed();
    std::vector<int> rows;
    db::Batch ask(db::shared());
    for (std::size_t i = 0; i < lines().size(); ++i) {
        if (!returnLines::isComplete(lines()[i]))
            continue;
        rows.push_back(int(i) + 1);
        ask.add(returnLines::issuedLeftQuestion(account, lines()[i]));
    }
    if (rows.empty())
        return;
    QList<db::Recordset> answers;
    try {
        answers = ask.answerEach({"issues of the lines", "questions", QStringLiteral("ReturnEntryForm")});
    } catch (const std::exception &error) {
        // The lines stay as they were: the refusal is told in its words
        // all the same, after the fault.
        modStart::ShowError(error, QString(), QString());
        return;
    }
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const double issued = lookups::toDouble(answers.at(qsizetype(k)).field(QStringLiteral("Issued")));
        m_lines->change(rows[k], [&](Line &line) {
            line.qtyIssued = lookups::numberText(issued);
            line.qtyIssuedValue = issued;
        });
    }
}

bool ReturnEntryForm::postLines(const std::vector<returnLines::Line> &lines, const ReturnPost &post)
{
    using namespace modStart;
    if (ReturnsSaved)
        return true;
    cmdPrintSave->setEnabled(false);
    const QString revenue = isCSRMode ? QStringLiteral("CC") : QStringLiteral("PC");
    const QString reason = post.reason.trimmed();
    const QString &nurse = post.nurse.code;
    const QString location = locationID();
    const bool requestsOnly = Parameters().NoDirectReturnSupplies();
    // Whether this hospital's communication-file procedure takes the reason.
    const bool sendsReason = writesCommunicationFile()
                             && GetProcParamCount(QStringLiteral("STATION"),
                                                  QStringLiteral("sp_Nurse_Save_CreditMemo_CommunicationFile"))
                                    > 12;
    clsDrug &drug = returnsDrug();
    db::Connection &db = db::shared();
    QString number;

    std::vector<const Line *> posted;
    for (const Line &line : lines) {
        if (!line.code.trimmed().isEmpty())
            posted.push_back(&line);
    }
    // One transaction: a post that fails half way writes nothing, and the
    // lines stay in the grid to be posted again. It sends two trips: the
    // server's time, the memo erased (when asked) and the number taken,
    // then the lines.
    // Another station returned from the same issue since: the post ends
    // with nothing written and is told once it is over.
    struct BeyondIssued
    {
    };
    bool beyondIssued = false;
    try {
    m_post.run(db, [&] {
        beyondIssued = false;
        // A second run erases the memo the window shows, not the number the
        // undone run took.
        number = m_slipNumber;
        db::Batch first(db);
        // Every line of one memo carries the same time: the server's, read
        // once for the post, its first answer.
        const bool dated = !posted.empty() && !requestsOnly;
        if (dated)
            first.add(ServerDateQuestion());
        if (EraseCreditMemoFirst)
            ErasePharmacyCreditMemo(nurse, PatientID.trimmed(), number, &first);
        if (posted.empty()) {
            if (!first.isEmpty())
                first.run();
            return;
        }
        {
            QList<db::Recordset> firstAnswers;
            number = TakeCreditMemoNumber(drug, first, m_slipNumber.trimmed(), &firstAnswers);
            QString when;
            if (dated) {
                ServerDate = ServerDateFrom(firstAnswers.value(0));
                when = ServerDate.toString(QStringLiteral("MM/dd/yyyy HH:mm:ss"));
            }
            // The lines go to the server as one batch (a station waits for
            // each trip over the network), each statement in the order it
            // was written alone.
            db::Batch batch(db);
            // What is left of each line's issue was read when it was picked:
            // another station may have returned from the same issue since.
            // Asked again in the lines' own trip, ahead of them, under an
            // update lock held to the end of the post.
            for (const Line *line : posted) {
                const db::Sql left = returnLines::issuedLeftQuestion(m_patient.AdmissionNumber, *line);
                batch.refuseIfFound(db::Sql(QStringLiteral("SELECT 1 AS Beyond WHERE (") + left.text()
                                                + QStringLiteral(") < ?"),
                                            left.values() + QVariantList{line->qtyReturnedValue.value_or(0)}),
                                    returnLines::kBeyondIssued);
            }
            for (const Line *line : posted) {
                if (!requestsOnly) {
                    drug.Drug().AppendStockCard(m_patient.HospitalNumber, m_patient.AdmissionNumber, line->code, when,
                                                line->chargeSlip.trimmed(), line->qtyReturnedValue.value_or(0),
                                                line->qtyIssuedValue.value_or(0), line->amountValue.value_or(0), nurse, QString(),
                                                m_patient.Doctor, location, QString(), m_patient.RoomNumber, 1, revenue, revenue,
                                                QVariant(), QStringLiteral("C"), QVariant(), QVariant(), QVariant(), QVariant(), 2,
                                                number, 0, QVariant(), nurse, &batch);
                    batch.add(QStringLiteral(" Update STATION..tbNurseLogBook  Set StationID = ?  Where IDNum = ?  "
                                             "and RevenueID = ? and ItemID = ?  and ReferenceNum = ?;"),
                              {StationID, m_patient.AdmissionNumber, revenue, line->code.trimmed(), line->chargeSlip.trimmed()});
                }
                if (writesCommunicationFile()) {
                    QVariantList arguments{m_patient.HospitalNumber, m_patient.AdmissionNumber, revenue, line->code,
                                           line->qtyIssuedValue.value_or(0), line->qtyReturnedValue.value_or(0),
                                           line->amountValue.value_or(0), line->chargeSlip, number, QString(), nurse, StationID};
                    if (sendsReason)
                        arguments << reason;
                    batch.call(QStringLiteral("STATION..sp_Nurse_Save_CreditMemo_CommunicationFile"), arguments);
                }
                if (!requestsOnly) {
                    batch.call(QStringLiteral("STATION..sp_Nurse_Append_tbBillAdjustInfo"),
                               {m_patient.AdmissionNumber, revenue, line->code, line->amountValue.value_or(0),
                                post.supervisor.trimmed(), line->qtyReturnedValue.value_or(0), number, reason});
                    if (!reason.isEmpty())
                        batch.add(QStringLiteral("Update INVENTORY..tbInvStockcard  Set Remarks = ?  Where CreditMemoNum = ?;"),
                                  {reason, number});
                }
                if (line == posted.front())
                    drug.Drug().ChargeSlip().UpdateCreditMemo(&batch);
            }
            // The batch forgets its statements as it sends them: a copy
            // tells the check's refusal from any other error.
            const db::Batch sent = batch;
            try {
                batch.run();
            } catch (const db::DbError &error) {
                if (!sent.refusalOf(error))
                    throw;
                throw BeyondIssued{};
            }
        }
    });
    } catch (const BeyondIssued &) {
        beyondIssued = true;
    }
    if (beyondIssued)
        return false;
    setSlipNumber(number);
    ReturnsSaved = true;
    return true;
}

void ReturnEntryForm::showSlip(const QString &number, const QString &reason, const modUserChecks::Signer &encoder)
{
    using namespace modStart;
    OpenReport(sys::programFolder() + QStringLiteral("\\Reports\\CMSlip.rpt"),
               {m_patient.PatientName, PatientID.trimmed(), m_patient.RoomNumber, m_patient.HospitalNumber,
                QStringLiteral("INITIAL"), encoder.name.trimmed(), encoder.code.trimmed(), number, CompanyName,
                CompanyAddress, reason});
    // The slip shows here for the first time; the posted-items list is the
    // one that reprints it.
    ShowReport(false, QStringLiteral("Credit Memo Slip"), false, false);
}
