// Central Supply Request Entry: the keyboard entry of the supply lines and
// their save. Enter runs the step of the current column; a step that accepts
// the value moves the cursor on. Nothing is written before Save.

#include "pharmacy/frmCSREntry.h"

#include "lookups/SaveRelies.h"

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
#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/sys/Settings.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/EntryGrid.h"
#include "platform/ui/GridEntry.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/SaveOutcome.h"
#include "requests/SendRequests.h"
#include "requests/frmRequestingDoctor.h"
#include "startup/ServerDateQuestion.h"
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

/// The grid's columns: caption, width, locked, length, number rule,
/// capitals, prompt, completes a line.
/// The unit price's column stays as it always looked (a twip wide, blank):
/// the line keeps the price.
ui::LineColumns<pharmacyEntry::Line> supplyTable()
{
    using C = frmCSREntry;
    using L = pharmacyEntry::Line;
    return {
        {{C::colNumber, QStringLiteral("<# "), 0, true}},
        {{C::colCode, QStringLiteral("<Code "), 800, false, 10, nullptr, true,
          QStringLiteral("Type Item Code or first four letters of Item Name then Press <Enter>."), true},
         &L::code},
        {{C::colDescription, QStringLiteral("<Item Description    "), 4900, true, 35}, &L::description},
        {{C::colDosage, QStringLiteral("<Dosage "), 0, true, 8, nullptr, true,
          QStringLiteral("Type Dosage Code or first letters of Dosage Name then Press <Enter>.")},
         &L::frequency},
        {{C::colQuantity, QStringLiteral("<Quantity"), 1000, false, 0, &ui::kinds::fractionQuantity(), true,
          QStringLiteral("Type Quantity to request then Press <Enter>."), true},
         &L::quantity},
        {{C::colAmount, QStringLiteral("<Amount "), 800, true, 3, &ui::kinds::amount(), true, {}, true}, &L::amount},
        {ui::freeText({C::colRemarks, QStringLiteral("<Remarks "), 2200, false, 30, nullptr, true,
                       QStringLiteral("Type Addition Remarks and then Press <Enter>.")}),
         &L::remarks},
        {{C::colUnitPrice, {}, 1, true}},
        {{C::colStat, QStringLiteral("STAT"), 600, false, 1, nullptr, true,
          QStringLiteral("Type [Y]-YES if the medicine is STAT and [N]-NO if it is Routine and then Press <Enter>.")},
         &L::stat},
    };
}

} // namespace

frmCSREntry::frmCSREntry(QWidget *parent) : ui::EntryForm(parent)
{
    setObjectName(QStringLiteral("frmCSREntry"));
    setWindowTitle(QStringLiteral("Central Supply Request Entry"));
    // What the send relies on, asked again at its head under the rows' lock:
    // another computer may have sent the final order or requested the same
    // supply since her checks.
    m_work.relyOn(m_send, [this] {
        QList<lookups::RequestedItem> items;
        for (const Line &line : m_lines->filled())
            items.append({line.code, QStringLiteral("CS")});
        return lookups::requestsRelied(Patient, items);
    });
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

    const ui::LineColumns<Line> table = supplyTable();
    makeEntry(ui::entryColumns(table), colUnitPrice);
    m_lines = &ui::EntryLines<Line>::on(*m_entry, table);
    m_lines->keepNumbers(pharmacyEntry::numbersOf());
    // Lines typed are lost when the form goes unsaved: Escape, Close and the
    // window's close button ask first.
    guardTypedLines();
    // On a row without an item only the Code cell takes typing.
    m_entry->setCanPlace([this](int row, int col) {
        return col <= colCode || !m_lines->line(row).description.trimmed().isEmpty();
    });
    m_entry->connectHandlers(this, &frmCSREntry::mshflexEntry_EnterCell, &frmCSREntry::mshflexEntry_LeaveCell,
                             &frmCSREntry::txtEntry_KeyDown, &frmCSREntry::txtEntry_KeyPress);
    m_entry->setOpenBoxStep([this] { return enterStep(mshflexEntry->Row(), mshflexEntry->Col()); });
    // A quantity not above zero is refused in the quantity step's words.
    m_entry->setOwnWords(colQuantity, lookups::zeroQuantityWords());
    m_entry->showPromptsIn(lblMessage, QStringLiteral("frmCSREntry.txtEntry_Change"));
    for (int index : {0, 1, 2})
        ui::connect(cmdMedOption[index], &QPushButton::clicked, this, [this, index] { cmdMedOption_Click(index); },
                    QStringLiteral("frmCSREntry.cmdMedOption_Click"));
    ui::EntryGrid::previewKeys(this, QStringLiteral("frmCSREntry.Form_KeyDown"), [this] { cmdMedOption_Click(2); });
    ui::connect(this, &ui::Form::Load, this, &frmCSREntry::Form_Load);
}

void frmCSREntry::Form_Load()
{
    cmdMedOption[0]->setText(modStart::PrintPHCSRequest ? QStringLiteral("Save/&Print") : QStringLiteral("&Save"));
    m_entry->setLocked(colStat, false);
    InventorySwitch89 = modStart::GetInventorySwitch89();

    ui::FlexGrid &grid = *mshflexEntry;
    m_entry->layOut(colCode);
    // The named settings are read afresh, so a changed hide setting counts
    // at the next opening; the hospital's flags stay as the workspace read
    // them with the patient.
    clsParameters &settings = modStart::Parameters();
    settings.LoadParameters();
    if (settings.HideCSPHRequestAmt() || !modStart::IsShowAmount)
        grid.setColWidth(colAmount, 0);
    if (settings.HidePHCSSTATCol())
        grid.setColWidth(colStat, 1);
    lblMessage->setText(m_entry->prompt(colCode));
    PositionEntryBox(colCode, 1);
}

// ---- The entry box and the current cell

void frmCSREntry::PositionEntryBox(int col, int row)
{
    // A locked cell keeps the box's text, hidden.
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

bool frmCSREntry::IsDuplicateItem(const QString &code) const
{
    return m_entry->isItemInOtherRow(colCode, code, mshflexEntry->Row());
}

void frmCSREntry::DiscardEntryRow()
{
    m_entry->discardRow(colCode);
    mshflexEntry_EnterCell();
}

int frmCSREntry::lastColumn() const
{
    const bool statHidden = modStart::Parameters().HidePHCSSTATCol();
    return statHidden || modStart::CashBasisBypass ? colRemarks : colStat;
}

// ---- Keys

void frmCSREntry::finalStep()
{
    mshflexEntry_EnterCell();
}

void frmCSREntry::txtEntry_KeyDown(int &keyCode, int)
{
    if (ui::EntryGrid::takesKey(keyCode) && !modStart::Parameters().HidePHCSSTATCol())
        m_entry->setLocked(colStat, modStart::CashBasisBypass.has_value());
    ui::FlexGrid &grid = *mshflexEntry;
    const int row = grid.Row();
    const int col = grid.Col();
    // End stops at the remarks: the columns after it are the save's.
    const ui::EntryGrid::Key key = m_entry->keyDown(keyCode, colCode, colRemarks);
    if (key == ui::EntryGrid::Key::Other)
        return;
    if (key != ui::EntryGrid::Key::Enter) {
        finalStep();
        return;
    }
    if (enterStep(row, col))
        moveAfterEnter(col);
}

bool frmCSREntry::enterStep(int row, int col)
{
    // Enter. A failing look-up leaves the line as it was before Enter, and
    // the form and its other lines stay: the nurse may try again.
    const ui::EntryGrid::RowTexts before = m_entry->keep(row);
    try {
        bool stopped = false;
        if (col == colCode)
            codeStep(stopped);
        else if (col == colQuantity)
            stopped = !quantityStep();
        else if (col == colRemarks)
            m_entry->commitBox();
        else if (col == colStat)
            stopped = !statStep();
        return !stopped;
    } catch (const std::exception &error) {
        // Keeps the line as it was before Enter, and the supply entry's own
        // wording of the failure.
        m_entry->restore(before, true);
        // A database that did not answer is told by the error boundary, in
        // the words and title every window gives it.
        if (ui::isDatabaseFault(error))
            throw;
        ui::MsgBox(QStringLiteral("Error While Selecting Supply.  ") + QString::fromUtf8(error.what()), ui::vbInformation,
                   kNotification);
        return false;
    }
}

void frmCSREntry::moveAfterEnter(int col)
{
    ui::FlexGrid &grid = *mshflexEntry;
    const int row = grid.Row();
    const int last = lastColumn();
    if (IsEntryRowComplete(row) && col <= last)
        AddEntryRowIfComplete(row);
    if (col >= last) {
        if (row < grid.Rows() - 1)
            grid.setRow(row + 1);
        grid.setCol(colCode);
    } else {
        const int next = m_entry->nextOpenColumn(col, grid.Cols() - 1);
        grid.setCol(next >= 0 ? next : grid.Cols() - 1);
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
    if (m_lines->line(row).code.trimmed().isEmpty())
        m_lines->set(row, &Line::code, txtEntry->text());

    bool picked = false;
    QString code = txtEntry->text();
    if (!ui::isTypedCode(code)) {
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
    const QString price = lookups::numberText(SupplyUnitPrice(code, item.Invent().SellingPriceIn));
    m_lines->change(row, [&](Line &line) {
        line.code = code;
        line.description = modStart::AppendDrugDescCharge ? item.DrugName() + QLatin1Char(' ') + item.Description()
                                                          : item.DrugName();
        line.amount = price;
        line.unitPrice = price;
        line.quantity = QStringLiteral("1");
        line.stat = pharmacyEntry::defaultStat();
    });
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
        const QString code = m_lines->line(row).code.trimmed();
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
            m_lines->set(row, &Line::quantity, QString());
        m_entry->hide();
        grid.setCol(colQuantity);
        mshflexEntry_EnterCell();
        if (!emptyCell)
            txtEntry->clear();
        return false;
    }
    m_lines->change(row, [&](Line &line) {
        line.quantity = typed;
        line.amount = lookups::numberText(check.value * line.unitPriceValue.value_or(0));
    });
    return true;
}

bool frmCSREntry::statStep()
{
    const QString typed = txtEntry->text().trimmed().toUpper();
    if (typed != QLatin1String("Y") && typed != QLatin1String("N")) {
        tell(QStringLiteral("Invalid entry. Please Enter <Y> STAT and <N> Non STAT."), ui::vbInformation);
        m_lines->set(mshflexEntry->Row(), &Line::stat, pharmacyEntry::defaultStat());
        return false;
    }
    m_lines->set(mshflexEntry->Row(), &Line::stat, txtEntry->text());
    return true;
}

// ---- Save, Close, Delete

void frmCSREntry::cmdMedOption_Click(int index)
{
    switch (index) {
    case 0:
        SaveRequests();
        break;
    case 1:
        leave();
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
    const int row = mshflexEntry->Row();
    if (m_entry->deleteAsked(row, m_lines->line(row).description, colCode)) {
        m_entry->hide();
        m_entry->returnKeyboard();
    }
}

void frmCSREntry::SaveRequests()
{
    // A quantity typed and left open is the request the nurse sees.
    if (m_entry->refusesOpenBox())
        return;
    const QString idNum = Patient.IdNum;
    std::optional<modUserChecks::Signer> signer;
    try {
        // The account, the department's clearance, the discharge notice and
        // the lines' items are asked together, then told in that order; the
        // server's clock, which the save stamps its requests with, comes in
        // the same trip.
        const pharmacyEntry::ChecksBeforeSave checks = pharmacyEntry::readChecksBeforeSave(
            idNum, QStringLiteral("CS"), false, m_lines->lines(),
            [](db::Batch &reads) { reads.add(modStart::ServerDateQuestion()); });
        // The clock runs on from the answer while the nurse is in the dialogs.
        modStart::ServerClock clock;
        clock.since.start();
        if (checks.gates.accountClosed)
            return;
        if (checks.gates.departmentCleared) {
            tell(QStringLiteral("Patient is already cleared by (Central Supply Department). "
                                "If you have requests to make, notify the Billing staff"
                                " immediately for further instructions."),
                 ui::vbInformation);
            return;
        }
        if (checks.gates.dischargeNoticeSent) {
            tell(modStart::DischargeRefusal(Patient, QStringLiteral("Final discharge order was already sent for ") +
                                                         Patient.DisplayName() + QLatin1Char('.')),
                 ui::vbCritical);
            return;
        }
        const pharmacyEntry::LineRefusal refusal =
            pharmacyEntry::linesRefusal(m_lines->lines(), saveRules(), checks.itemKnown);
        if (pharmacyEntry::tellRefusal(refusal)) {
            if (refusal.box == pharmacyEntry::LineRefusal::Box::Hidden)
                m_entry->hide();
            else
                pharmacyEntry::placeOnRefusal(*m_entry, *m_lines, refusal);
            return;
        }
        if (m_entry->refusesNumberCells())
            return;
        // A dialog left without OK sends the requests without a doctor.
        const DoctorFound doctor = frmRequestingDoctor::ask().value_or(DoctorFound{});
        signer = modUserChecks::sign(
            {.retryQuestion = QStringLiteral("You entered invalid user information. Entered request(s) will not be "
                                             "saved. \r\nDo you want to save the request(s)?")});
        if (!signer)
            return;

        db::Connection &connection = db::shared();
        // The server's date was read with the checks, as a read the save
        // depends on, and has run on since to the moment the requests go.
        clock.read = modStart::ServerDateFrom(checks.more.first());
        modStart::ServerDate = clock.now();
        const QString when = QLocale::c().toString(modStart::ServerDate, QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
        // Only a request made under the supervisor's approval of this entry
        // is logged as a bypass, never one after an earlier approval.
        const std::optional<modStart::SupervisorApproval> bypass = modStart::CashBasisBypass;
        const bool logsBypass = bypass && !bypass->code.trimmed().isEmpty();
        // The lines go to the server together, not a trip per line.
        const std::vector<Line> lines = m_lines->filled();
        db::Batch calls(connection);
        for (const Line &line : lines) {
            calls.call(QStringLiteral("STATION..Nurse_AppendNurseLogBook"),
                       {Patient.HospNum, idNum, QStringLiteral("I"), line.code, ui::boundLineNumber(line.amountValue, line.amount, QStringLiteral("amount")),
                        ui::boundLineNumber(line.quantityValue, line.quantity, QStringLiteral("quantity")),
                        line.frequency, QStringLiteral(" "), when, QStringLiteral("CS"),
                        doctor.code, QStringLiteral(" "), signer->code, line.remarks, line.description, modStart::StationID,
                        line.stat, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                        QStringLiteral("0"), 0, doctor.name});
        }
        // Every line goes, or none: a failure rolls back what went before.
        if (!logsBypass) {
            // The logbook calls are the whole save: one trip, its
            // transaction inside (and what it relies on).
            m_send.run(connection, calls);
        } else {
            // A bypass log names the request numbers the logbook calls
            // answer: the calls first, then the logs.
            m_send.run(connection, [&] {
                db::Batch sending = calls;
                const QStringList requestNums = requestSend::answeredRequestNumbers(sending.runResults(), int(lines.size()));
                db::Batch logs(connection);
                for (std::size_t i = 0; i < lines.size(); ++i)
                    pharmacyEntry::logCashBasisBypass(logs, idNum, QStringLiteral("CS"), lines[i].code,
                                                      lines[i].amountValue.value_or(0), *bypass,
                                                      lines[i].quantityValue.value_or(0), requestNums[qsizetype(i)]);
                logs.run();
            });
        }
    } catch (const std::exception &error) {
        // A fault of the database is told by the error boundary, in the words
        // and title every window gives it; the lines stay for another try.
        if (ui::isDatabaseFault(error))
            throw;
        // Keeps the supply entry's own wording of a failed save; the lines
        // stay for another try.
        ui::MsgBox(QStringLiteral("Error while saving requested supplies.  ") + QString::fromUtf8(error.what()),
                   ui::vbCritical, QStringLiteral("Warning"));
        return;
    }
    if (modStart::PrintPHCSRequest)
        PrintRequestForm(*signer);
    // Saved: the lines are the hospital's now, nothing is lost by leaving.
    markClean();
    ui::Forms::Unload(this);
}

pharmacyEntry::SaveRules frmCSREntry::saveRules()
{
    return {QStringLiteral("Please enter supplies to request."), false, false};
}

void frmCSREntry::PrintRequestForm(const modUserChecks::Signer &signer)
{
    pharmacyEntry::printRequestForm(Patient, Patient.IdNum, QStringLiteral("CS"), QStringLiteral("CSSR REQUEST FORM"),
                                    signer);
}
