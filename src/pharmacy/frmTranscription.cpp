// Pharmacy Transcription Notes: the keyboard entry of the lines and their
// save under one assessment number. Enter runs the step of the current
// column; a step that accepts the value moves the cursor on.

#include "lookups/EntryChecks.h"
#include "pharmacy/frmTranscription.h"

#include "components/KeyPress.h"
#include "components/clsCodeSearch.h"
#include "components/clsDrug.h"
#include "components/DrugListComponent.h"
#include "components/clsPatientSearch.h"
#include "components/clscurrentuser.h"
#include "lookups/LookupValues.h"
#include "pharmacy/PharmacyEntryForm.h"
#include "pharmacy/frmTranscriptionStatus.h"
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
#include "startup/modStart.h"
#include "startup/modStartComponents.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>

#include <algorithm>
#include <QPushButton>

namespace {

using ui::kNotification;

using ui::tell;

/// The grid's columns: caption, width, locked, length, number rule,
/// capitals, prompt, completes a line; the field each shows. The generic
/// flag's and the unit price's columns stay as they always looked (a twip
/// wide, blank): the line keeps both.
ui::LineColumns<pharmacyEntry::Line> transcriptionTable()
{
    using C = frmTranscription;
    using L = pharmacyEntry::Line;
    // The entries follow the order of EntryColumn, so a new column needs its place in both. An
    // entry that names a member of the line shows that member; the number, generic and unit price
    // columns name none. Code, dosage, quantity and amount carry the flag that completes a line,
    // while remarks does not, so remarks may stay blank.
    return {
        {{C::colNumber, QStringLiteral("<# "), 350, true, 0}},
        {{C::colCode, QStringLiteral("<Code "), 850, false, 5, nullptr, true,
          QStringLiteral("Type Item Code or first 4 letters of Item Name then Press <Enter>."), true},
         &L::code},
        // Typed by hand on a line opened with the code "00".
        {ui::freeText({C::colDescription, QStringLiteral("<Item Description    "), 3400, true, 35}), &L::description},
        {{C::colDosage, QStringLiteral("<Dosage "), 850, false, 8, nullptr, true,
          QStringLiteral("Type Dosage Code or first letters of Dosage Name then Press <Enter>."), true},
         &L::frequency},
        {{C::colQuantity, QStringLiteral("<Quantity"), 1000, false, 0, &ui::kinds::fractionQuantity(), true,
          QStringLiteral("Type Quantity to request then Press <Enter>."), true},
         &L::quantity},
        {{C::colAmount, QStringLiteral("<Amount "), 1, true, 3, &ui::kinds::amount(), true, {}, true}, &L::amount},
        {ui::freeText({C::colRemarks, QStringLiteral("<Remarks    "), 2500, false, 30, nullptr, true,
                       QStringLiteral("Type Addition Remarks and then Press <Enter>.")}),
         &L::remarks},
        {{C::colGeneric, {}, 1}},
        {{C::colUnitPrice, {}, 1}},
    };
}

} // namespace

frmTranscription::frmTranscription(QWidget *parent) : ui::EntryForm(parent)
{
    setObjectName(QStringLiteral("frmTranscription"));
    setWindowTitle(QStringLiteral("Pharmacy Transcription Notes"));
    const auto box = [this](const char *name) {
        auto *edit = ui::make<QLineEdit>(this, QString::fromLatin1(name));
        edit->setReadOnly(true);
        return edit;
    };
    txtPatient = box("txtPatient");
    txtDoctor1 = box("txtDoctor1");
    txtDoctor2 = box("txtDoctor2");
    txtPno = box("txtPno");
    txtId = box("txtId");
    txtDateAdmitted = box("txtDateAdmitted");
    txtAccount = box("txtAccount");
    txtDiagnosis = box("txtDiagnosis");
    txtRoom = box("txtRoom");
    txtStatus = box("txtStatus");
    txtSex = box("txtSex");
    txtAge = box("txtAge");
    txtAssessment = box("txtAssessment");
    mshflexEntry = ui::make<ui::FlexGrid>(this, "mshflexEntry");
    // A child of the grid, so it is placed in the grid's own coordinates over the cell being typed
    // in.
    txtEntry = ui::make<QLineEdit>(mshflexEntry, "txtEntry");
    txtEntry->hide();
    auto *fraInstructions = ui::make<QGroupBox>(this, "fraInstructions", "Instructions");
    lblMessage = ui::make<QLabel>(this, "lblMessage");
    cmdMedOption[0] = ui::make<QPushButton>(this, "cmdMedOption(0)", "&Save");
    cmdMedOption[1] = ui::make<QPushButton>(this, "cmdMedOption(1)", "&Close");
    cmdMedOption[2] = ui::make<QPushButton>(this, "cmdMedOption(2)", "&Delete");
    cmdListTranscription = ui::make<QPushButton>(this, "cmdListTranscription", "List of Pending Transcription Notes");
    resize(980, 600);
    using namespace ui::layout;
    Column {
        Grid {
            "Patient Name", span(3, txtPatient), "Hospital #", txtPno, "Admission #", txtId, br,
            "Admitting Dr.", span(3, txtDoctor1), "ADM Date", txtDateAdmitted, "Account #", txtAccount, br,
            "Attending Dr.", span(3, txtDoctor2), "Room #", txtRoom, "Assessment #", txtAssessment, br,
            "Diagnosis", span(3, txtDiagnosis), "Status", txtStatus, "Sex / Age", Row { txtSex, txtAge },
        },
        grow(mshflexEntry),
        Group(fraInstructions, Column { lblMessage }),
        Row { cmdListTranscription, cmdMedOption[2], st, cmdMedOption[0], cmdMedOption[1] },
    }.attachTo(this);

    // One table feeds both the entry columns and the binding of the lines, so the two cannot
    // disagree about which column holds which field.
    const ui::LineColumns<Line> table = transcriptionTable();
    // Comes before every use of m_entry below, and before the lines, which are built on it.
    makeEntry(ui::entryColumns(table), colGeneric);
    // Notes typed and not saved are lost when the form goes: Escape, Close
    // and the window's close button ask first.
    guardTypedLines();
    // The form keeps a borrowed pointer to the lines and does not delete it.
    m_lines = &ui::EntryLines<Line>::on(*m_entry, table);
    m_lines->keepNumbers(pharmacyEntry::numbersOf());
    m_entry->setUnlockCode(colCode, QStringLiteral("00"));
    m_entry->connectHandlers(this, &frmTranscription::mshflexEntry_EnterCell, &frmTranscription::mshflexEntry_LeaveCell,
                             &frmTranscription::txtEntry_KeyDown, &frmTranscription::txtEntry_KeyPress);
    // A value left open in the box goes through the very step that Enter runs, with the same
    // checks and the same undo on failure.
    m_entry->setOpenBoxStep([this] { return guardedStep(mshflexEntry->Row(), mshflexEntry->Col()); });
    // A quantity not above zero is refused in the quantity step's words.
    m_entry->setOwnWords(colQuantity, lookups::zeroQuantityWords());
    m_entry->showPromptsIn(lblMessage, QStringLiteral("frmTranscription.txtEntry_Change"));
    // The index is captured by value, because the loop variable is gone by the time a button is
    // clicked.
    for (int index : {0, 1, 2})
        ui::connect(cmdMedOption[index], &QPushButton::clicked, this, [this, index] { cmdMedOption_Click(index); },
                    QStringLiteral("frmTranscription.cmdMedOption_Click"));
    ui::connect(cmdListTranscription, &QPushButton::clicked, this, &frmTranscription::cmdListTranscription_Click);
    // This path deletes at once, whereas button 2 asks first through deleteAsked().
    ui::EntryGrid::previewKeys(this, QStringLiteral("frmTranscription.Form_KeyDown"),
                               [this] { DeleteEntryRow(mshflexEntry->Row()); });
    ui::connect(this, &ui::Form::Load, this, &frmTranscription::Form_Load);
}

// Most of the header comes from Patient, but the doctors and the account number come from the
// shared patient search. Without that component those three boxes are left as they are, blank on a
// first load.
void frmTranscription::Form_Load()
{
    txtPatient->setText(Patient.DisplayName());
    txtPno->setText(Patient.HospNum);
    txtId->setText(Patient.IdNum);
    txtDateAdmitted->setText(Patient.AdmissionDate.isValid()
                                 ? QLocale::c().toString(Patient.AdmissionDate, QStringLiteral("MM/dd/yyyy"))
                                 : QString());
    txtDiagnosis->setText(Patient.AdmittingDiagnosis);
    txtRoom->setText(Patient.RoomID);
    txtStatus->setText(Patient.CivilStatus);
    txtSex->setText(Patient.Sex);
    txtAge->setText(Patient.Age);
    // There is no number to show until a save has succeeded; SaveNotes() fills it in.
    txtAssessment->clear();
    if (modStart::PatientSearch) {
        const clsAdmission &admission = modStart::PatientSearch->Admission();
        txtDoctor1->setText(admission.AdmittingDoctor().CompleteName);
        txtDoctor2->setText(admission.AttendingDoctor1().CompleteName);
        txtAccount->setText(admission.Account().AccountNumber);
    }

    // The grid is laid out first, so that row 1 exists as a fresh line when the box is placed on
    // its code cell.
    m_entry->layOut(colCode);
    lblMessage->setText(QStringLiteral("Type Item Code or first 4 letters of Item Name then Press <Enter>...."));
    PositionEntryBox(colCode, 1);
}

// ---- The entry box and the current cell

bool frmTranscription::IsDuplicateItem(const QString &code) const
{
    // The current row is left out of the search, so pressing Enter again on a line's own code is
    // not taken for a duplicate.
    return m_entry->isItemInOtherRow(colCode, code, mshflexEntry->Row());
}

// ---- Keys

void frmTranscription::txtEntry_KeyDown(int &keyCode, int)
{
    const int row = mshflexEntry->Row();
    const int col = mshflexEntry->Col();
    // A key the grid does not handle ends here. Enter runs the column's step and moves on only if
    // the step accepted the value; a refusal returns before enterCell(), so the cursor stays on
    // the cell to be corrected. The other handled keys go straight to enterCell().
    const ui::EntryGrid::Key key = m_entry->keyDown(keyCode, colCode, colRemarks);
    if (key == ui::EntryGrid::Key::Other)
        return;
    if (key == ui::EntryGrid::Key::Enter) {
        if (!guardedStep(row, col))
            return;
        advance(col);
    }
    m_entry->enterCell();
}

// Wraps a step with a copy of the row's texts, put back if the step throws. A step that merely
// refuses with false needs no such undo, since the steps finish their checks before they write to
// the line. Either way the caller gets false and does not advance.
bool frmTranscription::guardedStep(int row, int col)
{
    // A failing look-up is told and leaves the line as it was before.
    const ui::EntryGrid::RowTexts before = m_entry->keep(row);
    try {
        return enterStep(col);
    } catch (const std::exception &error) {
        // Keeps the line as it was before Enter, then tells the failure.
        m_entry->restore(before, false);
        modStart::ShowError(error, QString(), QString());
        return false;
    }
}

// Each case checks the typed text, writes it to the line of the current row and answers true to
// let the cursor move on. A column without a case of its own, such as the amount, accepts and
// changes nothing.
bool frmTranscription::enterStep(int col)
{
    const int row = mshflexEntry->Row();
    const QString text = txtEntry->text();
    switch (col) {
    case colCode:
        return itemStep();
    case colDescription:
        m_lines->set(row, &Line::description, text);
        return true;
    case colDosage: {
        clsCodeSearch &search = modStart::requiredComponent(modStart::CodeSearch, "code-search", "frmTranscription");
        if (!search.SearchListing(text, clsCodeSearch::ListDosages)) {
            tell(QStringLiteral("Dosage code does not exist."), ui::vbInformation);
            return false;
        }
        // The line takes the code that was found, not the letters typed to find it. The dosage
        // also proposes the quantity: a record with a Frequency of 3 puts 3 there, which the nurse
        // can still overwrite in the next column.
        m_lines->change(row, [&](Line &line) {
            line.frequency = search.DosageRecord().ResultCode;
            line.quantity = lookups::numberText(search.DosageRecord().Frequency);
        });
        return true;
    }
    case colQuantity: {
        // "1/2" would be priced as 1, and twenty digits as they read: a
        // quantity is a whole number up to the hospital's limit.
        const lookups::QuantityCheck check = lookups::checkQuantity(text, true);
        if (!check.accepted()) {
            tell(check.message, ui::vbInformation);
            return false;
        }
        // The amount is worked out from the unit price and never from the former amount, so
        // entering the quantity twice does not multiply twice: at a price of 12.50, a quantity of
        // 4 gives 50, and changing it to 2 gives 25. A line with no unit price counts it as 0 and
        // gets an amount of 0.
        m_lines->change(row, [&](Line &line) {
            line.quantity = text;
            line.amount = lookups::numberText(line.unitPriceValue.value_or(0) * check.value);
        });
        return true;
    }
    case colRemarks:
        m_lines->set(row, &Line::remarks, text);
        return true;
    default:
        return true;
    }
}

// Turns the typed code or name into a filled line. The order is: the hand-typed line, the pick
// list for a name, the generic if that setting is on, then the drug with its checks for existence,
// inactive status, duplicates and a pharmacy price. The line is written only after the last check
// that applies, so a refusal leaves it untouched.
bool frmTranscription::itemStep()
{
    // The code "00" set in the constructor ends the step without any look-up; the description is
    // then typed by hand.
    if (m_entry->takeUnlockCode())
        return true;
    const int row = mshflexEntry->Row();
    QString code = txtEntry->text();
    bool picked = false;
    // Text that does not begin like a code is taken as a name and opens the list. The code picked
    // there goes through the same checks as a typed one. An empty answer means nothing was picked:
    // the box is emptied and the step refused.
    if (!ui::beginsWithCode(code)) {
        DrugListComponent &list = modStart::requiredComponent(modStart::DrugList, "drug list", "frmTranscription");
        QString medicines = QStringLiteral("20");
        code = list.ShowList(txtEntry->text(), false, medicines);
        txtEntry->setText(code);
        if (code.isEmpty())
            return false;
        picked = true;
    }
    clsDrug &drug = modStart::requiredComponent(modStart::Drug, "drug", "frmTranscription");
    const bool byGeneric = modStart::Bygeneric;
    // Searched before the drugs, and only when generics are in use; with no match the code is
    // tried as a drug below. A hit ends the step with a price and an amount of 0 and the generic
    // flag "1", which the save passes on. The description joins both names, as in
    // "PARACETAMOL(ANALGESIC)".
    if (byGeneric && drug.Generic().Search(code)) {
        m_lines->change(row, [&](Line &line) {
            line.code = code;
            line.description = drug.Generic().GenericName() + QLatin1Char('(') + drug.Generic().ClassificationName() +
                               QLatin1Char(')');
            line.amount = QStringLiteral("0");
            line.unitPrice = QStringLiteral("0");
            line.generic = QStringLiteral("1");
        });
        return true;
    }
    if (!drug.SearchDrug(code)) {
        tell(QStringLiteral("Code does not exist."), ui::vbInformation);
        return false;
    }
    if (drug.Status()) {
        tell(picked && byGeneric ? QStringLiteral("Record is inactive. Please check build file of items.")
                                 : QStringLiteral("Record is inactive. Please check build of items."),
             ui::vbExclamation);
        return false;
    }
    // From here on the drug's own code stands in the box, so the duplicate check compares the code
    // as the line will store it and not as it was typed.
    txtEntry->setText(drug.DrugCode());
    if (IsDuplicateItem(drug.DrugCode())) {
        tell(QStringLiteral("Can't request the same medicine."), ui::vbInformation);
        txtEntry->clear();
        return false;
    }
    // The transcription takes the pharmacy's price of the medicine; an item
    // the pharmacy does not list (a central-supply item) is no medicine to
    // transcribe.
    if (!drug.SearchDrug(code, QStringLiteral("20"))) {
        tell(QStringLiteral("Code does not exist."), ui::vbInformation);
        return false;
    }
    // Must be read after the second search, the one limited to the pharmacy, because the price
    // wanted is the one found there.
    const QString price = lookups::numberText(drug.Invent().SellingPriceIn);
    // The amount starts out as the price of one unit: a medicine at 8 shows 8 until the quantity
    // step multiplies it. With generics in use the dosage "PRN" and the quantity "1" are filled in
    // as well, which agrees with that first amount.
    m_lines->change(row, [&](Line &line) {
        line.code = drug.DrugCode();
        line.description = drug.DrugName();
        line.amount = price;
        line.unitPrice = price;
        if (byGeneric) {
            line.frequency = QStringLiteral("PRN");
            line.quantity = QStringLiteral("1");
        } else {
            line.generic = QStringLiteral("0");
        }
    });
    return true;
}

void frmTranscription::advance(int col)
{
    ui::FlexGrid &grid = *mshflexEntry;
    const int row = grid.Row();
    // The blank row has to be added before the cursor moves, since leaving the remarks goes to the
    // next row only if there is one. With a header and one line, completing row 1 makes three rows
    // and the remarks lead to row 2; if row 1 is incomplete the cursor returns to its own code.
    if (col < colGeneric && IsEntryRowComplete(row))
        AddEntryRowIfComplete(row);
    if (col == colRemarks) {
        if (row < grid.Rows() - 1)
            grid.setRow(row + 1);
        grid.setCol(colCode);
        return;
    }
    // Locked columns are passed over: from the quantity (4) the amount (5) is skipped and the
    // cursor lands on the remarks (6). A negative answer means there is no open column to the
    // right, and the cursor stays.
    if (const int next = m_entry->nextOpenColumn(col, grid.Cols() - 1); next >= 0)
        grid.setCol(next);
}

// ---- Save, Close, Delete

void frmTranscription::cmdMedOption_Click(int index)
{
    // A failure is told (by the error boundary); the form and its lines
    // stay, and a begun save has been rolled back whole, the assessment
    // number included.
    switch (index) {
    case 0:
        SaveNotes();
        break;
    case 1:
        leave();
        break;
    case 2:
        // The counter is touched only after a deletion that was confirmed. Rows() includes the
        // caption row, so four rows mean three lines.
        if (m_entry->deleteAsked(mshflexEntry->Row(), QStringLiteral("the request"), colCode))
            m_entry->setLineCounter(mshflexEntry->Rows() - 1);
        break;
    default:
        break;
    }
}

// The first line is blanked and not removed, so the grid always keeps a row to type in; other rows
// are taken out. Numbering and the counter follow the change, and the box goes to the code of the
// last row: with four rows, deleting row 2 leaves three and puts the box on row 2.
void frmTranscription::DeleteEntryRow(int row)
{
    ui::FlexGrid &grid = *mshflexEntry;
    if (row == 1)
        m_entry->blankRow(row, colCode);
    else
        m_entry->removeRow(row, colCode);
    m_entry->renumber();
    m_entry->setLineCounter(grid.Rows() - 1);
    PositionEntryBox(colCode, grid.Rows() - 1);
}

// All refusals come before the save begins, so each of them returns with the form and its lines
// still open and no assessment number taken. The order is the open box, the lines as a whole, the
// number cells, and last the counter's table.
void frmTranscription::SaveNotes()
{
    // A quantity typed and left open is the note the nurse sees.
    if (m_entry->refusesOpenBox())
        return;
    // The refusal is told first and then used to put the cursor on the cell it concerns, which is
    // why it is kept beyond the test.
    if (const pharmacyEntry::LineRefusal refusal = linesRefusal(m_lines->lines()); pharmacyEntry::tellRefusal(refusal)) {
        pharmacyEntry::placeOnRefusal(*m_entry, *m_lines, refusal);
        return;
    }
    // Every quantity read again as its typing reads it, naming the cell.
    if (m_entry->refusesNumberCells())
        return;
    db::Connection &connection = db::shared();
    // The save draws its number from this table, so an empty one is told in plain words here
    // instead of failing halfway through.
    if (connection.query(QStringLiteral("SELECT count(*) FROM BILLING..tbAssessmentNum")).value(0, 0).toInt() == 0) {
        tell(QStringLiteral("No assessment sequence number set."), ui::vbInformation);
        return;
    }
    // The server's time is fetched once, before the loop, so all lines of the save carry the same
    // moment.
    modStart::GetServerDate();
    const QString when = QLocale::c().toString(modStart::ServerDate, QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
    const QString doctor =
        modStart::PatientSearch ? modStart::PatientSearch->Admission().AttendingDoctor1().Code : QString();
    // A missing patient search or current user does not stop the save; the doctor or the nurse is
    // then sent as an empty text.
    const QString nurse = modStart::CurrentUser ? modStart::CurrentUser->EmployeeCode() : QString();
    QString assessment;
    // The number used is one less than the counter's answer: an answer of 501 gives "AS500". The
    // variable lives outside the lambda so that it can be shown afterwards. If anything inside
    // throws, the lines below are not reached, and the form is neither marked clean nor closed.
    m_saveNotes.run(connection, [&] {
        // One number for the whole save, taken inside it: a failed save
        // gives its number back.
        assessment = QStringLiteral("AS") +
                     QString::number(connection.nextCounterValue(QStringLiteral("BILLING..tbAssessmentNum"),
                                                                 QStringLiteral("AssessmentNum")) - 1);
        // Works through the filled lines, so the blank one at the end sends nothing. Each line is
        // a call of its own, and the shared assessment number is what holds them together.
        for (const Line &line : m_lines->filled()) {
            // The procedure takes its values by position, so their order must stay. For the amount
            // and the quantity, boundLineNumber() gets the parsed value, the text and the field's
            // name.
            connection.callProcedure(
                QStringLiteral("STATION..sp_Nurse_SaveTranscriptionNote"),
                {Patient.HospNum, Patient.IdNum, QStringLiteral("I"), line.code, ui::boundLineNumber(line.amountValue, line.amount, QStringLiteral("amount")),
                 ui::boundLineNumber(line.quantityValue, line.quantity, QStringLiteral("quantity")),
                 line.frequency, QStringLiteral(" "), when, QStringLiteral("PH"), doctor, QStringLiteral(" "), nurse,
                 line.remarks, line.description, modStart::StationID, QStringLiteral("Y"), line.generic.trimmed(),
                 assessment, Patient.RoomID});
        }
    });
    // Set only after the whole save has returned, so a number shown here belongs to notes that
    // were stored.
    txtAssessment->setText(assessment);
    tell(QStringLiteral("Transcription successfully saved."), ui::vbInformation);
    // Saved: the notes are the hospital's now, nothing is lost by leaving.
    markClean();
    // Has to follow markClean(), otherwise the guard on typed lines would ask about notes that are
    // already saved.
    ui::Forms::Unload(this);
}

// Judges the lines alone, without the grid or the database, and answers with the first refusal it
// meets: no data at all, then a line left incomplete, then a value the save would not take. A gap
// is therefore told before a wrong value, even if the wrong value stands on an earlier line.
pharmacyEntry::LineRefusal frmTranscription::linesRefusal(const std::vector<Line> &lines)
{
    // A save that would send nothing, or leave a line behind unseen, says so.
    if (std::none_of(lines.begin(), lines.end(), pharmacyEntry::hasData))
        return {1, QStringLiteral("Please enter medicines to transcribe."), ui::vbInformation};
    const pharmacyEntry::SaveRules rules{QString(), true, false};
    if (pharmacyEntry::LineRefusal incomplete = pharmacyEntry::incompleteLinesRefusal(lines, rules))
        return incomplete;
    // Every line as the quantity step would take it, whatever put it in the
    // grid; a line typed by hand (code "00") names no item to look up.
    return pharmacyEntry::savedLinesRefusal(lines, rules, [](const QString &) { return true; });
}

void frmTranscription::cmdListTranscription_Click()
{
    // The admission is handed over before the window is shown, as the modal call does not return
    // until it is closed.
    frmTranscriptionStatus &status = ui::form<frmTranscriptionStatus>();
    status.IdNum = Patient.IdNum;
    ui::showModal(status);
}
