// Take Home Meds Request Entry: the keyboard entry of the lines, their save,
// and the list of the admission's take-home requests with their revoking.
// Enter runs the step of the current column; a step that accepts the value
// moves the cursor on.

#include "pharmacy/frmHomeMeds.h"

#include "lookups/SaveRelies.h"

#include "components/DrugListComponent.h"
#include "components/KeyPress.h"
#include "components/clsCodeSearch.h"
#include "components/clsDrug.h"
#include "lookups/EntryChecks.h"
#include "lookups/LookupValues.h"
#include "lookups/modStartAccountChecks.h"
#include "lookups/modStartExamChecks.h"
#include "pharmacy/PharmacyEntryForm.h"
#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/Convert.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/EntryGrid.h"
#include "platform/ui/GridEntry.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/NumberValue.h"
#include "requests/frmRequestingDoctor.h"
#include "startup/ServerDateQuestion.h"
#include "startup/frmMessage.h"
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

/// The request entry's columns, with a shorter code and its own remarks
/// prompt.
ui::LineColumns<pharmacyEntry::Line> homeMedsTable()
{
    ui::LineColumns<pharmacyEntry::Line> table = pharmacyEntryTable(kRequestColumns);
    table[frmHomeMeds::colCode].maxLength = 5;
    table[frmHomeMeds::colRemarks].prompt = QStringLiteral("Type Addition Remarks and then Press <Enter>.");
    return table;
}

// The list's columns that the form reads: the status, then the request number.
constexpr int kListCols = 8;

} // namespace

frmHomeMeds::frmHomeMeds(QWidget *parent) : ui::EntryForm(parent)
{
    setObjectName(QStringLiteral("frmHomeMeds"));
    setWindowTitle(QStringLiteral("Take Home Meds Request Entry"));
    // Another computer may have requested the same medicine since her pick's
    // check: asked again at the head of the save, under the rows' lock. The
    // take-home medicines go after the final order too.
    m_work.relyOn(m_send, [this] {
        QList<lookups::RequestedItem> items;
        for (int row = 1; row < mshflexEntry->Rows(); ++row) {
            if (IsEntryRowComplete(row))
                items.append({m_lines->line(row).code, QStringLiteral("PH")});
        }
        return lookups::requestsRelied(Patient, items, true);
    });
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

    const ui::LineColumns<Line> table = homeMedsTable();
    makeEntry(ui::entryColumns(table), colGeneric);
    m_lines = &ui::EntryLines<Line>::on(*m_entry, table);
    m_lines->keepNumbers(pharmacyEntry::numbersOf());
    // A line typed by hand (code "00") takes its amount from the nurse.
    // Lines typed are lost when the form goes unsaved: Escape, Close and the
    // window's close button ask first, as on the medicine request.
    guardTypedLines();
    // The code "00" opens every column of its line.
    m_entry->setUnlockCode(colCode, QStringLiteral("00"));
    m_entry->connectHandlers(this, &frmHomeMeds::mshflexEntry_EnterCell, &frmHomeMeds::mshflexEntry_LeaveCell,
                             &frmHomeMeds::txtEntry_KeyDown, &frmHomeMeds::txtEntry_KeyPress);
    m_entry->setOpenBoxStep([this] { return enterStep(mshflexEntry->Col()); });
    // A quantity not above zero is refused in the quantity step's words.
    m_entry->setOwnWords(colQuantity, lookups::zeroQuantityWords());
    m_entry->showPromptsIn(lblMessage, QStringLiteral("frmHomeMeds.txtEntry_Change"));
    for (int index : {0, 1, 2})
        ui::connect(cmdMedOption[index], &QPushButton::clicked, this, [this, index] { cmdMedOption_Click(index); },
                    QStringLiteral("frmHomeMeds.cmdMedOption_Click"));
    ui::connect(cmdOption, &QPushButton::clicked, this, &frmHomeMeds::cmdOption_Click);
    ui::connect(Command1, &QPushButton::clicked, this, &frmHomeMeds::Command1_Click);
    ui::connect(mshflexList, &ui::FlexGrid::DblClick, this, &frmHomeMeds::cmdOption_Click);
    ui::connect(mshflexList, &ui::FlexGrid::GotFocus, this, [this] { cmdOption->setEnabled(true); },
                "frmHomeMeds.mshflexList_GotFocus");
    ui::EntryGrid::previewKeys(this, QStringLiteral("frmHomeMeds.Form_KeyDown"), [this] { DeleteEntryRow(); });
    ui::connect(this, &ui::Form::Load, this, &frmHomeMeds::Form_Load);
}

void frmHomeMeds::Form_Load()
{
    m_entry->setLocked(colQuantity, modStart::PHQtyBaseFrequency);
    m_entry->setLocked(colStat, false);
    ResetEntryGrid();
    lblMessage->setText(QStringLiteral("Type Item Code or first 4 letters of Item Name then Press <Enter>...."));
    PositionEntryBox(colCode, 1);
    // Last: a list that cannot be read is told, and the entry is ready.
    LoadHomeMedsList();
}

void frmHomeMeds::ResetEntryGrid()
{
    m_entry->layOut(colCode);
    if (!modStart::IsShowAmount)
        mshflexEntry->setColWidth(colAmount, 0);
}

// ---- The list of requests

void frmHomeMeds::LoadHomeMedsList()
{
    ui::FlexGrid &list = *mshflexList;
    // Read again (a save, a revoke, a refresh), the list keeps the line she
    // chose by its request number and item, wherever it now stands.
    // The request number stands last, whatever the columns the list reads.
    ui::KeptChoice kept(list, [](const ui::FlexGrid &grid, int row) {
        return ui::FlexGrid::keyColumns({grid.Cols() - 1, 2})(grid, row);
    });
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
    if (!requests.isEmpty()) {
        list.setDataSource(requests);
        // A bound list is headed by the list's own columns: the status and
        // the request number are no charge slip.
        for (int field = 0; field < requests.fieldCount(); ++field)
            list.setTextMatrix(0, field + 1, requests.fieldName(field));
    }
    list.setEnabled(!requests.isEmpty());
}

void frmHomeMeds::Command1_Click()
{
    LoadHomeMedsList();
}

void frmHomeMeds::cmdOption_Click()
{
    Revoke();
}

void frmHomeMeds::Revoke()
{
    const QString kOnlyPending = QStringLiteral("You can only revoke pending requests.");
    if (modStart::IsAccountClosed())
        return;
    ui::FlexGrid &list = *mshflexList;
    // Her request as she chose it: none when a reread took her line from
    // the list, and nothing is asked or revoked.
    const int row = list.chosenRow();
    const int cols = list.Cols();
    const QString requestNum = list.TextMatrix(row, cols - 1).trimmed();
    if (row < 1 || requestNum.isEmpty())
        return;
    if (lookups::codeKey(list.TextMatrix(row, cols - 2)) == QLatin1String("REVOKED")) {
        tell(kOnlyPending, ui::vbInformation);
        return;
    }
    if (!modStart::CheckRevokeRequest(requestNum) &&
        ui::MsgBox(QStringLiteral("Are you sure you want to revoke this request?"), ui::vbQuestion | ui::vbYesNo | ui::vbDefaultButton2) ==
            ui::vbYes) {
        const auto signer = modUserChecks::sign(
            {.cancellation = true,
             .retryQuestion = QStringLiteral("Request was not revoked. \r\nDo you want to revoke the request?"),
             // Enter gives the revoke up: a signature that cannot be
             // completed is not asked for again and again.
             .retryIcon = ui::vbQuestion | ui::vbDefaultButton2});
        // The list may be older than the request: one revoked meanwhile (at
        // another station, or here by a revoke whose list could not be read
        // again) is not revoked again.
        if (signer
            && m_revoke.run([&] {
                   return db::shared().execute(QStringLiteral("UPDATE STATION..TBNURSEHOMEMEDS "
                                                              "SET RECORDSTATUS = 'R',REVOKE_USERID = ?, "
                                                              "REVOKE_DATE = GETDATE(),REVOKE_STATIONID = ? "
                                                              "WHERE REQUESTNUM = ? AND ISNULL(RECORDSTATUS,'') <> 'R'"),
                                               {signer->code, modStart::StationID, requestNum});
               }) == 0)
            tell(kOnlyPending, ui::vbInformation);
    }
    LoadHomeMedsList();
}

// ---- The entry box and the current cell

// ---- Keys

void frmHomeMeds::txtEntry_KeyDown(int &keyCode, int)
{
    const int col = mshflexEntry->Col();
    // With a supervisor's bypass every line is STAT and the flag takes no
    // typing. Where nothing open lies up to column 7, End leaves the cursor.
    if (ui::EntryGrid::takesKey(keyCode))
        m_entry->setLocked(colStat, modStart::CashBasisBypass.has_value());
    switch (m_entry->keyDown(keyCode, colCode, colGeneric)) {
    case ui::EntryGrid::Key::Other:
        return;
    case ui::EntryGrid::Key::Enter:
        // A failing look-up is told (by the error boundary); the form and
        // its lines stay.
        if (enterStep(col))
            afterEnter(col);
        return;
    default:
        mshflexEntry_EnterCell();
        return;
    }
}

bool frmHomeMeds::enterStep(int col)
{
    const int row = mshflexEntry->Row();
    switch (col) {
    case colCode:
        return codeStep();
    case colDescription:
    case colRemarks:
        m_entry->commitBox();
        return true;
    case colFrequency: {
        clsCodeSearch &search = modStart::requiredComponent(modStart::CodeSearch, "code-search", "frmHomeMeds");
        if (!search.SearchListing(txtEntry->text(), clsCodeSearch::ListDosages)) {
            tell(QStringLiteral("Dosage code does not exist."), ui::vbInformation);
            return false;
        }
        m_lines->change(row, [&](Line &line) {
            line.frequency = search.DosageRecord().ResultCode;
            line.quantity = lookups::numberText(search.DosageRecord().Frequency);
        });
        return true;
    }
    case colQuantity:
        return quantityStep();
    case colStat: {
        const QString typed = txtEntry->text().trimmed().toUpper();
        if (typed != QLatin1String("Y") && typed != QLatin1String("N")) {
            tell(QStringLiteral("Invalid entry. Please enter <Y> STAT and <N> Non STAT."), ui::vbInformation);
            m_lines->set(row, &Line::stat, pharmacyEntry::defaultStat());
            return false;
        }
        m_lines->set(row, &Line::stat, txtEntry->text());
        return true;
    }
    default:
        return true;
    }
}

bool frmHomeMeds::codeStep()
{
    if (m_entry->takeUnlockCode())
        return true;
    ui::FlexGrid &grid = *mshflexEntry;
    const int row = grid.Row();
    QString code = txtEntry->text();
    const bool typed = ui::beginsWithCode(code);
    if (!typed) {
        // The pharmacy's medicines, where the code is looked up below; the
        // list of a location would be that of no location, and empty.
        QString medicines = QStringLiteral("20");
        code = modStart::requiredComponent(modStart::DrugList, "drug list", "frmHomeMeds")
                   .ShowList(txtEntry->text(), false, medicines);
        txtEntry->setText(code);
        if (code.trimmed().isEmpty())
            return false;
    }
    clsDrug &drug = modStart::requiredComponent(modStart::Drug, "drug", "frmHomeMeds");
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
        if (m_entry->isItemInOtherRow(colCode, code, row)) {
            tell(QStringLiteral("Can't request the same medicine."), ui::vbInformation);
            txtEntry->clear();
            return false;
        }
    }
    if (modStart::CheckExamPending(Patient.IdNum, code, QStringLiteral("PH")) ||
        modStart::CheckExamPostedToday(Patient.IdNum, code, QStringLiteral("PH"))) {
        txtEntry->clear();
        m_lines->set(row, &Line::code, QString());
        return false;
    }

    double price = 0;
    if (kind != Kind::Generic) {
        price = drug.Invent().SellingPriceIn;
        if (modStart::IsCompanyPrice && modStart::IsCompanyAccount(Patient.IdNum)) {
            // An item without a company price keeps its selling price, never
            // the company price of the item looked up before.
            const db::Recordset company = db::shared().callProcedure(QStringLiteral("INVENTORY..sp_Get_CompanyPrice"),
                                                                     {code.trimmed(), QStringLiteral("20")});
            if (!company.eof())
                price = lookups::toDouble(company.field(QStringLiteral("CompanyPrice")));
        }
    }
    m_lines->change(row, [&](Line &line) {
        line.code = code;
        if (kind == Kind::Generic) {
            pharmacyEntry::fillGenericLine(line, drug);
        } else {
            line.description = drug.DrugName();
            line.amount = lookups::numberText(price);
            line.unitPrice = lookups::numberText(price);
            if (kind == Kind::WithDefaults) {
                line.frequency = QStringLiteral("PRN");
                line.quantity = QStringLiteral("1");
            } else {
                line.generic = QStringLiteral("0");
            }
        }
        line.stat = pharmacyEntry::defaultStat();
    });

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
            m_entry->blankRow(row, colNumber);
            txtEntry->clear();
            mshflexEntry->setCol(colCode);
            mshflexEntry_EnterCell();
            return false;
        }
        // The amount shows the selling price until a quantity prices the line.
        m_lines->set(row, &Line::amount, lookups::numberText(drug.Invent().SellingPriceIn));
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
    const lookups::QuantityCheck check = pharmacyEntry::quantityCheck(typed);
    if (!check.accepted() && check.fault != lookups::QuantityCheck::BeyondStock) {
        tell(check.message, ui::vbInformation);
        m_entry->hide();
        return false;
    }
    if (!check.accepted()) {
        tell(check.message, ui::vbInformation);
        m_lines->set(row, &Line::quantity, QString());
        txtEntry->clear();
        m_entry->hide();
        grid.setCol(colQuantity);
        mshflexEntry_EnterCell();
        return false;
    }
    m_lines->change(row, [&](Line &line) {
        line.quantity = typed;
        line.amount = lookups::numberText(check.value * line.unitPriceValue.value_or(0));
    });
    return true;
}

void frmHomeMeds::afterEnter(int col)
{
    ui::FlexGrid &grid = *mshflexEntry;
    const int row = grid.Row();
    const bool bypass = modStart::CashBasisBypass.has_value();
    const int last = bypass ? int(colRemarks) : int(colStat);
    if (col <= last && IsEntryRowComplete(row))
        AddEntryRowIfComplete(row);
    if (col == last) {
        grid.setCol(colCode);
        if (row < grid.Rows() - 1)
            grid.setRow(row + 1);
    } else if (const int next = m_entry->nextOpenColumn(col, grid.Cols() - 1); next >= 0) {
        grid.setCol(next);
    }
    mshflexEntry_EnterCell();
}

void frmHomeMeds::ShowHighAlertNotice()
{
    try {
        pharmacyEntry::showHighAlertNotice(txtEntry->text());
    } catch (const std::exception &error) {
        // Keeps the line: a notice that cannot be read is told, and the
        // medicine stays accepted.
        modStart::ShowError(error, QString(), QString());
    }
}

// ---- Save, Close, Delete

void frmHomeMeds::cmdMedOption_Click(int index)
{
    pharmacyEntry::runMedOption(*this, index, [this] { SaveRequests(); }, [this] { DeleteEntryRowAsked(); });
}

void frmHomeMeds::SaveRequests()
{
    // A quantity typed and left open is the request the nurse sees.
    if (m_entry->refusesOpenBox())
        return;
    // The account and the lines' items are asked together, with the
    // server's clock that the save stamps its requests with.
    const pharmacyEntry::ChecksBeforeSave checks =
        pharmacyEntry::readChecksBeforeSave(Patient.IdNum, {}, true, m_lines->lines(),
                                            [](db::Batch &reads) { reads.add(modStart::ServerDateQuestion()); });
    // The clock runs on from the answer while the nurse is in the dialogs.
    modStart::ServerClock clock;
    clock.since.start();
    if (checks.gates.accountClosed)
        return;
    if (const pharmacyEntry::LineRefusal refusal =
            pharmacyEntry::savedLinesRefusal(m_lines->lines(), saveRules(), checks.itemKnown);
        pharmacyEntry::tellRefusal(refusal)) {
        pharmacyEntry::placeOnRefusal(*m_entry, *m_lines, refusal);
        return;
    }
    // Every quantity and amount read again as the typing reads them, naming
    // the cell.
    if (m_entry->refusesNumberCells())
        return;
    const auto signer = modUserChecks::sign(
        {.retryQuestion =
             QStringLiteral("Entered request(s) will not be save. \r\nDo you want to save and send the request(s)?")});
    if (!signer) {
        // The nurse chose not to sign, told that the lines would not be
        // saved: she is not asked a second time.
        markClean();
        ui::Forms::Unload(this);
        return;
    }
    // The doctor is asked before anything is written: no transaction waits
    // on the nurse. A dialog left without OK sends the lines without one.
    const DoctorFound doctor = frmRequestingDoctor::ask().value_or(DoctorFound{});
    clock.read = modStart::ServerDateFrom(checks.more.first());
    modStart::ServerDate = clock.now();
    const QString when = QLocale::c().toString(modStart::ServerDate, QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
    ui::FlexGrid &grid = *mshflexEntry;
    db::Connection &connection = db::shared();
    QList<int> sent;
    // Every line goes, or none; the lines go to the server as one batch,
    // in the grid's order, and the batch is the whole save: one trip, its
    // transaction inside.
    db::Batch batch(connection);
    for (int row = 1; row < grid.Rows(); ++row) {
        if (!IsEntryRowComplete(row))
            continue;
        sent << row;
        const Line &line = m_lines->line(row);
        batch.call(
            QStringLiteral("STATION..Nurse_AppendHomeMeds"),
            {Patient.HospNum, Patient.IdNum, QStringLiteral("I"), line.code, ui::boundLineNumber(line.amountValue, line.amount, QStringLiteral("amount")),
             ui::boundLineNumber(line.quantityValue, line.quantity, QStringLiteral("quantity")),
             line.frequency, QStringLiteral(" "), when, QStringLiteral("PH"), doctor.code, QStringLiteral(" "),
             signer->code, line.remarks, line.description, modStart::StationID, line.stat,
             line.generic.trimmed(), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), 0,
             doctor.name});
    }
    m_send.run(connection, batch);
    // What went shows in the list and leaves the grid, so that a second Save
    // cannot send the same lines again; a line not yet complete stays.
    for (auto row = sent.crbegin(); row != sent.crend(); ++row)
        m_entry->removeRow(*row, colCode);
    m_entry->renumber();
    m_entry->setLineCounter(grid.Rows() - 1);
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
        m_entry->blankRow(row, colCode);
    } else {
        m_entry->removeRow(row, colCode);
        m_entry->setLineCounter(m_entry->lineCounter() - 1);
    }
    const int last = grid.Rows() - 1;
    grid.setRow(last);
    grid.setCol(colCode);
    txtEntry->setText(m_lines->line(last).code);
    PositionEntryBox(colCode, last);
}

pharmacyEntry::SaveRules frmHomeMeds::saveRules()
{
    return {QStringLiteral("Please enter medicines to request."), true, false};
}

void frmHomeMeds::DeleteEntryRowAsked()
{
    m_entry->deleteAsked(mshflexEntry->Row(), QStringLiteral("the request"), colCode);
}
