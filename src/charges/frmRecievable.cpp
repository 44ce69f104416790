/*
 * Builds the window for typing late charges to one patient, loads that patient and keeps the entry
 * box in step with the entry grid. The constructor only creates and connects; the Load signal runs
 * Form_Load, which reads the patient named by the charges::Receivable numbers, empties the grid
 * and lists the station's departments. Typing goes through the single box txtEntry: entering a
 * cell places and fills it, leaving a cell takes its number, hides it and may append a line.
 * m_patient is the source of the header boxes and is handed to m_steps. Prices also depend on
 * modStart globals that other windows write, so these are set again before further lines are
 * keyed.
 */
#include "charges/frmRecievable.h"

#include "lookups/EntryChecks.h"
#include "charges/ChargeLineSteps.h"
#include "charges/ChargeSaveChecks.h"
#include "components/clsPatientSearch.h"
#include "lookups/LookupValues.h"
#include "lookups/PatientValue.h"
#include "lookups/modStartAccountChecks.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Convert.h"
#include "platform/ui/EntryForm.h"
#include "platform/ui/EntryGrid.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/GridEntry.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/OfferText.h"
#include "platform/ui/SaveOutcome.h"
#include "startup/clsParameters.h"
#include "startup/modStartComponents.h"
#include "startup/modStartErrors.h"
#include "startup/modStartPatient.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QPushButton>

namespace frmRecievable_detail {

// The grid's columns: the seven of the charge line, each with its field,
// then blank columns, never typed into, that keep the grid's layout; the
// rest of a line lives in its fields.
ui::LineColumns<frmRecievable::Line> receivableTable()
{
    using C = frmRecievable;
    using L = frmRecievable::Line;
    // The lengths here (department code, 8 and 35) stand again in ResetEntry's ColumnMaxLength,
    // which is the table boxLength reads; change both together. The line number and the blank
    // columns name no field of Line, so they store nothing in a line.
    ui::LineColumns<L> table = {
        {{C::colNumber, QStringLiteral("<# "), -1, true}},
        {{C::colDept, QStringLiteral("<Dept.Code"), -1, false, charges::kDepartmentCodeLength}, &L::department},
        {{C::colItem, QStringLiteral("<Item Code"), -1, false, 8}, &L::item},
        {{C::colDescription, QStringLiteral("< Item   Description    "), -1, false, 35}, &L::description},
        {{C::colQuantity, QStringLiteral("<Quantity "), 1000, false, 0, &ui::kinds::measuredQuantity()}, &L::quantity},
        {{C::colUnitPrice, QStringLiteral("<Unit Price"), -1}, &L::unitPrice},
        {{C::colAmount, QStringLiteral("<Amount "), -1, false, 0, &ui::kinds::amount()}, &L::amount},
    };
    // Columns 7 to 10 come out one twip wide and 11 to 15 with width 0.
    for (int col = C::colFirstBlank; col < C::EntryColumnCount; ++col)
        table.append(ui::LineColumn<L>{{col, QString(), col < C::colFirstHidden ? 1 : 0, true}});
    return table;
}

// The prompt of a column; the other columns keep the one shown before.
QString columnPrompt(int col)
{
    switch (col) {
    case frmRecievable::colDept:
        return QStringLiteral("Type the Charging Code..(See Department Codes for the list)");
    case frmRecievable::colItem:
        return QStringLiteral("Type the Service Code or First letters of Service Name then Press the <Enter> Key");
    case frmRecievable::colQuantity:
        return QStringLiteral("Type how many quantity to charge.");
    case frmRecievable::colAmount:
        return QStringLiteral("Type the total amount to charge.");
    default:
        return {};
    }
}

// The HMO setting is tested first, so with it off the patient is not looked up at all. Example: an
// out-patient passed in with class "A" gets "H" when the setting is on and the patient is an HMO
// patient, otherwise "A" comes back unchanged.
QString hmoClass(const QString &roomClass, const QString &idNum)
{
    if (modStart::Parameters().EnableHMORate() && modStart::IsHMOPatient(idNum))
        return QStringLiteral("H");
    return roomClass;
}

} // namespace frmRecievable_detail

using namespace frmRecievable_detail;

// The order matters: the grid and the box exist before m_entry, m_lines comes out of m_entry, and
// m_steps takes references to both and to the department list. No patient is read here; that waits
// for the Load signal.
frmRecievable::frmRecievable(QWidget *parent)
    : PatientHeaderForm(QStringLiteral("frmRecievable"), QStringLiteral("Receivable Update"), parent)
{
    fraCharges = ui::make<QGroupBox>(this, "fraCharges");
    mshflexEntry = ui::make<ui::FlexGrid>(fraCharges, "mshflexEntry");
    txtEntry = ui::make<QLineEdit>(fraCharges, "txtEntry");
    txtEntry->hide();
    fraMessage = ui::make<QGroupBox>(this, "fraMessage", QStringLiteral("Message"));
    lblMessage = ui::make<QLabel>(fraMessage, "lblMessage");
    lblMessage->setWordWrap(true);
    lblMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The position of a caption is the index that Command1_Click receives and that the layout
    // below uses, so a new button belongs at the end.
    ui::createButtonArray(this, Command1, QStringLiteral("Command1"),
                          {QStringLiteral("&Save"), QStringLiteral("&Ignore All"), QStringLiteral("&Close"),
                           QStringLiteral("Search Patient"), QStringLiteral("&Delete"), QStringLiteral("Refresh")},
                          [this](int index) { Command1_Click(index); });
    // Its saves are its own: a doubt asks at its Save before the checks and
    // the signature, and reads the charges again. A kept posting resets the
    // form and reads the charges again, before its slip's print question.
    m_work.follow({.reread = [this] { Get_Charges(); },
                   .controls = {Command1[0]},
                   .clear = [this] { ResetAfterKeptSave(); }});
    // Save stays disabled until Form_Load has found both of the opener's numbers and
    // LoadPatientHeader has returned without throwing.
    Command1[0]->setEnabled(false);
    // The button is hidden rather than left out, which keeps Delete at index 4 and Refresh at 5.
    Command1[3]->hide();
    fraList = ui::make<QGroupBox>(this, "fraList", QStringLiteral("List of Charges Entered"));
    mshflexList = ui::make<ui::FlexGrid>(fraList, "mshflexList");
    txtMessage = ui::make<QLineEdit>(fraList, "txtMessage");
    txtMessage->setText(QStringLiteral("No Charges Entered"));
    txtMessage->setReadOnly(true);
    txtMessage->hide();
    lblNote = ui::make<QLabel>(this, "lblNote",
                               QStringLiteral("Note  :  To cancel charges, click on the list of charges entered.Use the "
                                              "Arrow Keys to choose and then press the Enter Key or Double Click the "
                                              "Charges.."));
    lblNote->setWordWrap(true);
    ui::createButtonArray(this, cmdOption, QStringLiteral("cmdOption"), {QStringLiteral("Reprint"), QStringLiteral("Revoke")},
                          [this](int index) { cmdOption_Click(index); });
    cmdOption[0]->setEnabled(false);
    cmdOption[1]->setEnabled(false);
    Frame1 = ui::make<QGroupBox>(this, "Frame1", QStringLiteral("Department Codes"));
    lvwDepartments = ui::make<ui::ListView>(Frame1, "lvwDepartments");
    lvwDepartments->setColumnHeaders({QStringLiteral("Code"), QStringLiteral("Department")}, {1000, 2400});
    lblDeptCode = ui::make<QLabel>(this, "lblDeptCode");
    lblDeptCode->hide();

    using namespace ui::layout;
    Column { grow(mshflexEntry) }.attachTo(fraCharges);
    Column { lblMessage, st }.attachTo(fraMessage);
    Column { grow(mshflexList), txtMessage }.attachTo(fraList);
    Column { grow(lvwDepartments) }.attachTo(Frame1);
    Row { grow(Column { fraPatientInfo,
                        grow(Row { grow(fraCharges, 4),
                                   Column { Command1[3], Command1[4], Command1[0], Command1[1], Command1[2],
                                            fraMessage, st } },
                             3),
                        grow(fraList, 2),
                        Row { grow(lblNote), Command1[5], cmdOption[0], cmdOption[1] } },
               3),
          Frame1 }
        .attachTo(this);
    resize(1300, 700);

    // One table feeds both the grid's columns and the mapping of columns to line fields, so the
    // two cannot drift apart.
    const ui::LineColumns<Line> table = receivableTable();
    m_entry = new ui::EntryGrid(mshflexEntry, txtEntry, ui::entryColumns(table), this);
    // Charges typed and not saved: Close confirms every leave, the window's X
    // and Escape ask when the charges would be lost.
    ui::UnsavedWork typedCharges = ui::unsavedEntry(*m_entry);
    // The question has to be set before the next line, which moves typedCharges away.
    typedCharges.question = frmRecievable_leaveQuestion();
    guardUnsavedWork(std::move(typedCharges));
    // Escape, wherever the nurse types, is the Close button.
    setCancelButton(Command1[2]);
    setEscapeBeforeControls(true);
    m_lines = &charges::ChargeLines::on(*m_entry, table);
    // This is the same test mshflexEntry_LeaveCell makes before it adds a line, so the grid and
    // the form agree on when a line is complete.
    m_entry->setRowComplete([this](int row) { return CompleteRow(row); });
    m_entry->connectHandlers(this, &frmRecievable::mshflexEntry_EnterCell, &frmRecievable::mshflexEntry_LeaveCell,
                             &frmRecievable::txtEntry_KeyDown, &frmRecievable::txtEntry_KeyPress);
    ui::EntryGrid::previewKeys(this, QStringLiteral("frmRecievable.DeleteRow"),
                               [this] { DeleteRow(mshflexEntry->Row()); });
    // LoadPatientHeader uses m_steps without a null check, so it must exist before Load is
    // emitted.
    m_steps = std::make_unique<charges::ChargeLineSteps>(*m_entry, *m_lines, *lvwDepartments, lineRules());
    // Placing the box through the cell-entry handler also refreshes the quantity kind, the length
    // limit, the text and the prompt, not just the position.
    m_steps->setPlaceBox([this] { mshflexEntry_EnterCell(); });
    // Row and column are read when the step runs, not when it is registered, so it acts on the
    // cell that is current then.
    m_entry->setOpenBoxStep([this] { return guardedStep(mshflexEntry->Row(), mshflexEntry->Col()); });
    // A quantity not above zero is refused in the quantity step's words.
    m_entry->setOwnWords(colQuantity, lookups::zeroQuantityWords());
    txtEntry->installEventFilter(this);
    ui::connect(mshflexList, &ui::FlexGrid::Click, this, &frmRecievable::mshflexList_Click);
    ui::connect(mshflexList, &ui::FlexGrid::DblClick, this, &frmRecievable::mshflexList_DblClick);
    ui::connect(this, &ui::Form::Load, this, &frmRecievable::Form_Load);
}

// Defined here because the header only forward-declares ChargeLineSteps, and the unique_ptr needs
// the complete type to delete it.
frmRecievable::~frmRecievable() = default;

// With either number empty the header load is skipped, but the grid and the departments are still
// prepared. A throw from LoadPatientHeader ends the method before Save is enabled or the grid is
// emptied.
void frmRecievable::Form_Load()
{
    if (!charges::ReceivableHospNum.isEmpty() && !charges::ReceivableIDNum.isEmpty()) {
        LoadPatientHeader();
        Command1[0]->setEnabled(true);
    }
    ResetEntry(true);
    LoadDepartmentCodes();
}

void frmRecievable::ResetAfterKeptSave()
{
    // A save writes the posted charges (read again after this) and the
    // account's late-charge mark, which nothing on the form shows: the
    // patient's header, the hospital's settings and the station's
    // departments stand as the form read them, and are not asked for again
    // at her every save. The next lines are priced for this patient,
    // whichever window priced lines meanwhile.
    if (!m_patient.IdNum.isEmpty())
        priceForPatient();
    ResetEntry(false);
}

// modStart::RoomClassID is shared by the whole program, so m_patient must already be filled when
// this runs; it copies from there and reads nothing itself.
void frmRecievable::priceForPatient()
{
    modStart::RoomClassID = m_patient.RoomClassID;
    if (!m_patient.BloodType.isEmpty() || !m_patient.Address.isEmpty())
        modStart::PatientAddress = m_patient.Address;
}

// Works in a fixed order: the length table, the grid's layout, the widths, then the cursor on the
// first cell with the box placed over it. Later widths are computed from earlier ones, so the
// width lines cannot be reordered freely.
void frmRecievable::ResetEntry(bool readSettings)
{
    // Indexed by entry column 0 to 7. A 0 means no limit of the form's own, which boxLength turns
    // into 32767.
    ColumnMaxLength = {0, charges::kDepartmentCodeLength, 8, 35, 0, 0, 0, 0};
    // True at 4 and 6, the quantity and the amount.
    NumericColumn = {false, false, false, false, true, false, true, false};
    txtEntry->clear();
    m_entry->layOut(colDept);
    // The line number is as wide as a third of the description's caption;
    // the codes' columns follow from it.
    const int description =
        ui::pixelsToTwipsX(mshflexEntry->fontMetrics().horizontalAdvance(QStringLiteral(" Item   Description    ")));
    mshflexEntry->setColWidth(colQuantity, 1000);
    // Integer arithmetic on the measured caption. If it measures 1800 twips, this column gets 1800
    // / 3 + 50 = 650, and each of the two code columns below gets 2 * 650 - 300 = 1000.
    mshflexEntry->setColWidth(colNumber, description / 3 + 50);
    mshflexEntry->setColWidth(colDept, 2 * mshflexEntry->ColWidth(colNumber) - 300);
    mshflexEntry->setColWidth(colItem, 2 * mshflexEntry->ColWidth(colNumber) - 300);
    // Reads back the quantity width set above, so 1000 twips there give about 4000 here.
    mshflexEntry->setColWidth(colDescription, 4 * mshflexEntry->ColWidth(colQuantity));
    if (readSettings)
        modStart::LoadHospitalSettings();
    // Read after the optional settings load, so that a freshly read setting decides the widths.
    // When amounts are not to be shown, the unit price and amount columns keep their place in the
    // grid but get width 0.
    const int amounts = modStart::IsShowAmount ? 1000 : 0;
    mshflexEntry->setColWidth(colUnitPrice, amounts);
    mshflexEntry->setColWidth(colAmount, amounts);
    // Repeats the widths given in receivableTable; a change to one needs the same change in the
    // other.
    for (int col = colFirstBlank; col < EntryColumnCount; ++col)
        mshflexEntry->setColWidth(col, col < colFirstHidden ? 1 : 0);
    // Row 0 is the heading row, so the first charge line is row 1.
    mshflexEntry->setRow(1);
    mshflexEntry->setCol(colDept);
    txtEntry->setMaxLength(ColumnMaxLength[colDept]);
    PutTextBox(colDept, 1);
    // A disabled widget takes no mouse or key input in Qt, so after a reset no posted charge can
    // be picked until the list is enabled again.
    mshflexList->setEnabled(false);
}

// Compares the first six of the eight slots. The slots start at 0, which is also the line-number
// column, so that column counts as exempt as long as one of those six still holds 0.
bool frmRecievable::ExcemptCol(int intCol) const
{
    for (int entry = 0; entry <= 5; ++entry) {
        if (ExcemptCols[entry] == intCol)
            return true;
    }
    return false;
}

// For an exempt column the box is neither moved nor given a new limit, but its text is still
// refreshed from the cell. The row must be an existing charge line, since its fields are read
// without a range check here.
void frmRecievable::PutTextBox(int intCol, int introw)
{
    if (!ExcemptCol(intCol)) {
        // No item before its department, no quantity or price before the item.
        const Line &line = m_lines->line(introw);
        // Without a department only columns up to 1 can get the box; returning here leaves
        // position, limit and prompt as they were.
        if (line.department.isEmpty() && intCol > colDept)
            return;
        // Tests the description rather than the item code, so item code and description stay open
        // until an item is known. With a department but no description, columns 2 and 3 get the
        // box and column 4 does not.
        if (line.description.isEmpty() && intCol > colDescription)
            return;
        const QString prompt = columnPrompt(intCol);
        if (!prompt.isEmpty())
            lblMessage->setText(prompt);
        m_entry->place(introw, intCol);
        txtEntry->setMaxLength(boxLength(intCol));
    }
    txtEntry->setText(m_entry->cellText(introw, intCol));
    ui::offerText(*txtEntry);
}

// Prepares the box for the cell, then lets PutTextBox decide whether it may be placed. The row
// test before the quantity kind keeps the heading row from being looked up as a charge line.
void frmRecievable::mshflexEntry_EnterCell()
{
    const int col = mshflexEntry->Col();
    // The quantity box takes the line's own kind of quantity: decimals only
    // where the line may be charged in parts.
    if (col == colQuantity && mshflexEntry->Row() >= 1)
        m_entry->entry().setNumberKind(colQuantity,
                                       &charges::ChargeLineSteps::quantityKind(m_lines->line(mshflexEntry->Row())),
                                       m_entry->numberName(colQuantity));
    // The limit goes before the text because QLineEdit cuts text to its maximum length. Coming
    // from the item code (8), a description of 35 characters would otherwise lose all but its
    // first 8.
    txtEntry->setMaxLength(boxLength(col));
    txtEntry->setText(m_entry->cellText(mshflexEntry->Row(), col));
    ui::offerText(*txtEntry);
    PutTextBox(col, mshflexEntry->Row());
    // PutTextBox may have declined the cell. mshflexEntry_LeaveCell hides the box, so it is
    // focused only if it was placed again.
    if (txtEntry->isVisible())
        txtEntry->setFocus();
}

void frmRecievable::mshflexEntry_LeaveCell()
{
    // Comes first because the lines below hide and empty the box that holds the typed number.
    m_entry->takeOpenNumber();
    txtEntry->hide();
    txtEntry->clear();
    const int row = mshflexEntry->Row();
    // Leaving any column up to the first blank one can extend the grid, but only from a complete
    // line; AddRow may still refuse.
    if (mshflexEntry->Col() <= colFirstBlank && CompleteRow(row))
        AddRow(row);
}

void frmRecievable::txtEntry_GotFocus()
{
    txtEntry->setMaxLength(boxLength(mshflexEntry->Col()));
}

// Gives 35 for the description, 32767 for the quantity, whose table entry is 0, and 32767 for
// column 12, which lies beyond the table. The range test comes before the array access. 32767 is
// QLineEdit's own default.
int frmRecievable::boxLength(int col) const
{
    const bool limited = col >= 0 && col < int(ColumnMaxLength.size()) && ColumnMaxLength[std::size_t(col)] > 0;
    return limited ? ColumnMaxLength[std::size_t(col)] : 32767;
}

// Only adds to the focus event and then passes it on, so the box still receives it. The handler
// runs inside ui::guard because Qt does not support exceptions thrown out of event handling.
bool frmRecievable::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtEntry && event->type() == QEvent::FocusIn)
        ui::guard(QStringLiteral("frmRecievable.txtEntry_GotFocus"), [this] { txtEntry_GotFocus(); });
    return PatientHeaderForm::eventFilter(watched, event);
}

bool frmRecievable::CompleteRow(int introw) const
{
    // Department, item and quantity, with a price and an amount above zero.
    return introw >= 1 && introw <= m_lines->count() && charges::isAssessable(m_lines->line(introw), true);
}

bool frmRecievable::QualifiedRow(int introw) const
{
    return m_entry->hasData(introw);
}

// Callers may ask for a line freely: canAddRow decides whether one is due, and a refusal is
// silent.
void frmRecievable::AddRow(int introw)
{
    if (!m_entry->canAddRow(introw))
        return;
    m_entry->appendRow(QString());
    m_entry->renumber();
}

// Confirms first, then removes the line, refreshes the box and renumbers. Any answer but Yes
// leaves the grid untouched.
void frmRecievable::DeleteRow(int introw)
{
    if (!QualifiedRow(introw)) {
        ui::MsgBox(QStringLiteral("Row cannot be deleted because there are no entries yet."), ui::vbInformation,
                   QStringLiteral("Notification"));
        return;
    }
    if (ui::MsgBox(QStringLiteral("Are you sure to delete ") + m_lines->line(introw).description +
                       QStringLiteral("?"),
                   ui::vbYesNo | ui::vbQuestion, QStringLiteral("Confirmation")) != ui::vbYes)
        return;
    // Must be read before the removal changes the grid. Two rows are the heading and one charge
    // line, so no other line is left to fill the box from and it is emptied instead.
    const bool only = mshflexEntry->Rows() <= 2;
    m_entry->removeRow(introw, colDept);
    if (only)
        txtEntry->clear();
    else
        txtEntry->setText(m_entry->cellText(mshflexEntry->Row(), mshflexEntry->Col()));
    // The lines below the removed one have moved up, so their numbers are given afresh.
    m_entry->renumber();
}

// Reads into a fresh m_patient while the former one waits in a scope guard. Any exception before
// the guard is dismissed, be it from a missing search component or a failed query, restores the
// former patient in the value, the line steps and the header boxes.
void frmRecievable::LoadPatientHeader()
{
    for (QLineEdit *box : {txtPatient, txtSex, txtStatus, txtDob, txtDiagnosis, txtAge, txtPno, txtId, txtRoom,
                           txtDateAdmitted, txtDateDischarged, txtDoctor1, txtDoctor2, txtDoctor3, txtBloodType})
        box->clear();
    // The same patient read again (after a save): a read that fails keeps
    // the one the window had, so that its next save is still hers.
    const PatientInWork previous = m_patient;
    auto keepPrevious = qScopeGuard([this, &previous] {
        m_patient = previous;
        m_steps->setPatient(m_patient);
        showPatient();
    });
    // Starts from an empty value because outPatientHeader assigns fields one by one; those it does
    // not set would otherwise keep the former patient's data.
    m_patient = PatientInWork();
    if (!modStart::PatientSearch)
        throw db::DbError(QStringLiteral("The patient-search component is not available."),
                          QStringLiteral("frmRecievable"));
    // An out-patient visit's number ends in a capital "B".
    if (charges::ReceivableIDNum.trimmed().endsWith(u'B'))
        outPatientHeader();
    else
        inPatientHeader();
    m_steps->setPatient(m_patient);
    const db::Recordset rows = db::shared().callProcedure(QStringLiteral("Station..sp_Get_Patient_ADMTypeMembership"),
                                                          {m_patient.IdNum.trimmed()});
    if (!rows.eof()) {
        charges::ReceivableMembership = rows.text(QStringLiteral("Membership"));
        charges::ReceivableADMType = rows.text(QStringLiteral("ADMType"));
    }
    // Dismissed last, so that a failure of the membership query also brings the former patient
    // back.
    keepPrevious.dismiss();
}

void frmRecievable::inPatientHeader()
{
    clsPatientSearch &search = *modStart::PatientSearch;
    // An admission not found is no exception: m_patient stays empty and the caller goes on.
    if (!search.ValidateAdmission(charges::ReceivableIDNum))
        return;
    m_patient = lookups::patientValue(search.Admission(), &search.PatientMaster());
    // patientValue replaces the whole value, so the diet has to be set after it.
    m_patient.Diet = lookups::admissionDiet(m_patient.IdNum);
    priceForPatient();
    showPatient();
    // showPatient does not fill the diet box, so it is written here.
    txtAdiet->setText(m_patient.Diet);
}

// Copies one way, from m_patient to the boxes, and is used after a successful load as well as when
// a failed one is rolled back.
void frmRecievable::showPatient()
{
    txtPatient->setText(m_patient.DisplayName());
    // setText leaves the cursor at the end; moving it to 0 makes a name longer than the box show
    // its beginning.
    txtPatient->setCursorPosition(0);
    txtSex->setText(m_patient.Sex);
    txtStatus->setText(m_patient.CivilStatus);
    txtDob->setText(m_patient.BirthDateText());
    txtDiagnosis->setText(m_patient.AdmittingDiagnosis);
    txtAge->setText(m_patient.Age);
    txtPno->setText(m_patient.HospNum);
    txtId->setText(m_patient.IdNum);
    txtRoom->setText(m_patient.RoomID);
    txtDateAdmitted->setText(m_patient.AdmissionDateText());
    txtDateDischarged->setText(m_patient.DischargeDateText());
    // The box numbers do not follow the order of the fields: box 1 is the admitting doctor, box 2
    // the attending and box 3 the second attending.
    txtDoctor2->setText(m_patient.AttendingDoctor);
    txtDoctor3->setText(m_patient.SecondAttendingDoctor);
    txtDoctor1->setText(m_patient.AdmittingDoctor);
    txtBloodType->setText(m_patient.BloodType);
}

// Fills m_patient in two stages: station, room class and dates come from the visit, the personal
// data from the patient record. If that record does not load, the number and names stay empty and
// only the dates and the first doctor are shown.
void frmRecievable::outPatientHeader()
{
    clsOutPatientRecord &visit = modStart::PatientSearch->PatientClass().clsOutPatient();
    if (!visit.OpenOutPatient(charges::ReceivableIDNum, charges::ReceivableHospNum))
        return;
    m_patient.StationID = modStart::StationID;
    // A visit has no room class of its own here, so it starts from "A"; the requested class below
    // takes the same result.
    m_patient.RoomClassID = hmoClass(QStringLiteral("A"), charges::ReceivableIDNum);
    m_patient.RequestRoomClassID = m_patient.RoomClassID;
    modStart::RoomClassID = m_patient.RoomClassID;
    m_patient.AdmissionDate = visit.AdmissionDate();
    m_patient.DischargeDate = visit.DischargeDate();
    if (visit.Patient().LoadPatient(charges::ReceivableHospNum)) {
        const clsOutPatientRecord::PersonRecord &person = visit.Patient();
        m_patient.IdNum = visit.IDNumber();
        m_patient.HospNum = person.HospitalNumber;
        m_patient.LastName = person.LastName.trimmed();
        m_patient.FirstName = person.FirstName.trimmed();
        m_patient.MiddleName = person.MiddleName.trimmed();
        m_patient.Sex = person.Sex;
        m_patient.CivilStatus = person.CivilStatus.Description;
        m_patient.BirthDate = person.BirthDate;
        m_patient.Age = person.Age;
        m_patient.RoomID = QStringLiteral("ER/OPD");
        m_patient.AttendingDoctor = visit.Doctor2().CompleteName;
        m_patient.SecondAttendingDoctor = visit.Doctor3().CompleteName;
        m_patient.AdmittingDoctor = visit.Doctor1().CompleteName;
        showPatient();
        // A visit has no admitting diagnosis or blood type in this header.
        txtDiagnosis->clear();
        txtBloodType->clear();
    }
    // The first attending box names the doctor who saw the patient first.
    m_patient.AttendingDoctor = visit.Doctor1().CompleteName;
    // showPatient had put Doctor2 in this box; writing it again makes box and value agree on
    // Doctor1.
    txtDoctor2->setText(m_patient.AttendingDoctor);
    // The dates are written again because showPatient runs only when the patient record loaded.
    txtDateAdmitted->setText(m_patient.AdmissionDateText());
    txtDateDischarged->setText(m_patient.DischargeDateText());
}

// Refills the list view in place, since m_steps holds a reference to that same object. It is
// emptied before the query, so a failed read leaves no codes of an earlier station behind.
void frmRecievable::LoadDepartmentCodes()
{
    // A database that did not answer is told by whoever read.
    ui::exceptDatabaseFaults(
        [&] {
            // The station's own departments, listed once however often the
            // form is reset.
            lvwDepartments->clear();
            const db::Recordset rows =
                db::shared().callProcedure(QStringLiteral("STATION..sp_Nurse_ChargingCodes"), {modStart::StationID});
            // An empty result is no error and simply leaves the list empty.
            for (int row = 0; row < rows.recordCount(); ++row)
                lvwDepartments->addItem(rows.value(row, QStringLiteral("RevenueID")).toString(),
                                        {rows.value(row, QStringLiteral("ItemName")).toString()});
        },
        [&](const std::exception &error) {
            // Keeps the form's loading going: the nurse is told and the
            // departments stay unlisted.
            modStart::ShowError(error, QString(), QString());
        });
}
