/*
 * Takes a free-text rehabilitation request for the patient handed over before the window is shown,
 * and lists the admission's earlier requests so that a pending one can be cancelled. Loading fills
 * the header and the grid. A save runs from the doctor check through the signature to one INSERT;
 * a cancellation runs from the clicked row through the signature to a guarded UPDATE and its log
 * line. After either write the list is read again. The two doctor boxes and m_foundCode belong
 * together: a successful lookup sets all three and a save clears them.
 */
#include "requests/frmPTRequestEntry.h"
#include "lookups/LookupValues.h"

#include "components/KeyPress.h"
#include "platform/db/Connection.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/SaveOutcome.h"
#include "requests/frmRequestingDoctor.h"
#include "startup/modStart.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartErrors.h"
#include "startup/modUserChecks.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace frmPTRequestEntry_detail {
// The keys run against the screen order: the code box, key 1, stands left of the name box, key 0.
constexpr int kCodeBox = 1;
constexpr int kNameBox = 0;
// Columns count from 0, the blank first one included, as InitRequestGrid's format string lays them
// out. Moving a heading there means changing these numbers too.
constexpr int kStatusCol = 5;
constexpr int kRequestNumCol = 10;

// Without a shared helper a temporary KeyPress does the same conversion, so both doctor boxes work
// either way.
int upperCase(int keyAscii)
{
    return modStart::KeyPressHelper ? modStart::KeyPressHelper->AllUppers(keyAscii) : KeyPress().AllUppers(keyAscii);
}

// One wording for both ways out: the Close button and the guard on unsaved work.
QString closeQuestion()
{
    return QStringLiteral("Are you sure to close Rehabilitation Medicine request entry?");
}

// The row colours and the revoke checks both compare this result with upper-case words, so both
// must read the status through here.
QString rowStatus(const ui::FlexGrid &grid, int row)
{
    return lookups::codeKey(grid.TextMatrix(row, kStatusCol).trimmed());
}
} // namespace frmPTRequestEntry_detail

// Builds and wires the controls only. The patient is set after construction, so everything that
// depends on him waits for the Load signal and Form_Load.
frmPTRequestEntry::frmPTRequestEntry(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmPTRequestEntry"));
    setWindowTitle(QStringLiteral("Rehabilitation Medicine - Request Entry"));
    auto header = [this](const char *name) {
        auto *edit = ui::make<QLineEdit>(this, name);
        edit->setReadOnly(true);
        // The nurse tabs through the request, not the patient's header.
        edit->setFocusPolicy(Qt::ClickFocus);
        return edit;
    };
    txtPatient = header("txtPatient");
    txtDoctor1 = header("txtDoctor1");
    txtDoctor2 = header("txtDoctor2");
    txtId = header("txtId");
    txtPno = header("txtPno");
    txtDateAdmitted = header("txtDateAdmitted");
    txtDob = header("txtDob");
    txtRoom = header("txtRoom");
    txtAge = header("txtAge");
    txtSex = header("txtSex");

    fraNewRequest = ui::make<QGroupBox>(this, "fraNewRequest", "New Request");
    txtRequestingDoctor[frmPTRequestEntry_detail::kCodeBox] = ui::make<QLineEdit>(this, "txtRequestingDoctor(1)");
    txtRequestingDoctor[frmPTRequestEntry_detail::kNameBox] = ui::make<QLineEdit>(this, "txtRequestingDoctor(0)");
    txtRequestingDoctor[frmPTRequestEntry_detail::kCodeBox]->setMaximumWidth(120);
    cmdReqDoc = ui::make<QToolButton>(this, "cmdReqDoc");
    cmdReqDoc->setText(QStringLiteral("..."));
    cmdReqDoc->setToolTip(QStringLiteral("Search the requesting doctor"));
    // Without focus of its own, the button leaves the cursor in the code box when clicked. The
    // box's editingFinished check therefore does not run ahead of the search.
    cmdReqDoc->setFocusPolicy(Qt::NoFocus);
    txtRemarks = ui::make<QPlainTextEdit>(this, "txtRemarks");
    // Tab moves on to the next control instead of being typed into the remarks.
    txtRemarks->setTabChangesFocus(true);
    txtRemarks->setMaximumHeight(90);

    fraList = ui::make<QGroupBox>(this, "fraList", "List of Requests Entered");
    mshflexList = ui::make<ui::FlexGrid>(this, "mshflexList");
    mshflexList->setRowSelection(true);
    // The keys 0, 2 and 6 are what Command1_Click tells the buttons apart by, so they must agree
    // with its tests and with the connecting loop below.
    Command1[0] = ui::make<QPushButton>(this, "Command1(0)", "&Save");
    Command1[2] = ui::make<QPushButton>(this, "Command1(2)", "&Close");
    Command1[6] = ui::make<QPushButton>(this, "Command1(6)", "&Refresh ");
    cmdRevoke = ui::make<QPushButton>(this, "cmdRevoke", "Revoke");
    resize(1180, 620);

    using namespace ui::layout;
    Column {
        Grid { "Patient Name", span(3, txtPatient), "Admission #", txtId, br,
               "Admitting Dr.", span(3, txtDoctor1), "Hospital #", txtPno, br,
               "Attending Dr.", span(3, txtDoctor2), "Adm. Date", txtDateAdmitted, br,
               "Birthdate", txtDob, "Age", txtAge, "Room #", txtRoom, br,
               "Sex", txtSex },
        Group(fraNewRequest,
              Grid { "Requesting MD:", Row { txtRequestingDoctor[frmPTRequestEntry_detail::kCodeBox], grow(txtRequestingDoctor[frmPTRequestEntry_detail::kNameBox]), cmdReqDoc },
                     br, "Remarks:", txtRemarks }),
        grow(Group(fraList, Column { mshflexList })),
        Row { cmdRevoke, st, Command1[0], Command1[6], Command1[2] },
    }.attachTo(this);

    ui::connect(this, &ui::Form::Load, this, &frmPTRequestEntry::Form_Load);
    // The doctor and the remarks of a request not yet saved: Close asks
    // always, Escape and the window's X when they would be lost.
    guardUnsavedWork({[this] {
                          return QVariantList{txtRequestingDoctor[frmPTRequestEntry_detail::kCodeBox]->text(),
                                              txtRequestingDoctor[frmPTRequestEntry_detail::kNameBox]->text(),
                                              txtRemarks->toPlainText()};
                      },
                      frmPTRequestEntry_detail::closeQuestion(), QStringLiteral("Confirmation")});
    for (int index : {0, 2, 6})
        ui::connect(Command1[index], &QPushButton::clicked, this, [this, index] { Command1_Click(index); },
                    "frmPTRequestEntry.Command1_Click");
    ui::connect(cmdRevoke, &QPushButton::clicked, this, &frmPTRequestEntry::cmdRevoke_Click);
    ui::connect(cmdReqDoc, &QToolButton::clicked, this, &frmPTRequestEntry::cmdReqDoc_Click);
    ui::connect(mshflexList, &ui::FlexGrid::Click, this, &frmPTRequestEntry::mshflexList_Click);

    QLineEdit *code = txtRequestingDoctor[frmPTRequestEntry_detail::kCodeBox];
    QLineEdit *name = txtRequestingDoctor[frmPTRequestEntry_detail::kNameBox];
    // The key comes by reference, so the handler replaces it: with its upper-case form, or with 0
    // once Enter has been dealt with here.
    ui::connect(ui::KeyHook::on(code), &ui::KeyHook::KeyPress, this, [this, name](int &keyAscii) {
        if (keyAscii != ui::keyEnter) {
            keyAscii = frmPTRequestEntry_detail::upperCase(keyAscii);
            return;
        }
        // Enter checks the code at once, for a name found anew.
        keyAscii = 0;
        // With code "0" this leaves no name, so the check that follows asks for one and sends the
        // focus to the name box.
        name->clear();
        txtRequestingDoctor_Validate(frmPTRequestEntry_detail::kCodeBox);
    }, "frmPTRequestEntry.txtRequestingDoctor_KeyPress");
    ui::connect(ui::KeyHook::on(name), &ui::KeyHook::KeyPress, this, [this](int &keyAscii) {
        if (keyAscii != ui::keyEnter) {
            keyAscii = frmPTRequestEntry_detail::upperCase(keyAscii);
            return;
        }
        keyAscii = 0;
        // Moving on takes the focus from the name box, and its editingFinished then runs the
        // check.
        focusNextChild();
    }, "frmPTRequestEntry.txtRequestingDoctor_KeyPress");
    // Leaving a box whose text changed checks the doctor line; a failed
    // check takes the focus back.
    for (int index : {frmPTRequestEntry_detail::kCodeBox, frmPTRequestEntry_detail::kNameBox})
        ui::connect(txtRequestingDoctor[index], &QLineEdit::editingFinished, this,
                    [this, index] { txtRequestingDoctor_Validate(index); }, "frmPTRequestEntry.txtRequestingDoctor_Validate");
}

void frmPTRequestEntry::Form_Load()
{
    txtPatient->setText(Patient.DisplayName());
    txtDoctor1->setText(Patient.AdmittingDoctor);
    txtDoctor2->setText(Patient.AttendingDoctor);
    txtId->setText(Patient.IdNum);
    txtPno->setText(Patient.HospNum);
    txtRoom->setText(Patient.RoomID);
    txtDateAdmitted->setText(Patient.AdmissionDateText());
    txtDob->setText(Patient.BirthDateText());
    txtSex->setText(Patient.Sex);
    txtAge->setText(Patient.Age);
    // The grid is laid out before the rows are read, because LoadRequestList leaves it untouched
    // when the admission has no requests.
    InitRequestGrid();
    LoadRequestList();
    // Nothing is chosen yet; a click in the list enables the button.
    cmdRevoke->setEnabled(false);
    txtRequestingDoctor[frmPTRequestEntry_detail::kCodeBox]->setFocus();
}

void frmPTRequestEntry::InitRequestGrid()
{
    mshflexList->Clear();
    // Row 0 carries the headings, so an admission without requests shows one blank row below them.
    mshflexList->setRows(2);
    // A bar parts the columns and "<" aligns a column left. The first part is the blank column 0,
    // which puts Status at 5 and the request number at 10.
    mshflexList->setFormatString(
        QStringLiteral("  |<Remarks   |<Requesting MD|<Date Requested  |<Requested By  |<Status |<Process Date  "
                       "|<Processed By  |<Revoke Date    |<Revoked By   |<Request No."));
    // Ten widths for columns 1 to 10, hence the index one lower: column 1 takes widths[0], 3000,
    // and column 10 takes widths[9], 2000. A new column needs a width here and a higher loop
    // bound.
    const int widths[] = {3000, 2000, 1500, 2000, 1000, 1500, 2000, 1500, 2000, 2000};
    for (int col = 1; col <= 10; ++col)
        mshflexList->setColWidth(col, widths[col - 1]);
}

void frmPTRequestEntry::LoadRequestList()
{
    try {
        const db::Recordset requests =
            db::shared().callProcedure(QStringLiteral("STATION..LoadPTRequests"), {Patient.IdNum});
        // An empty answer is not bound, so the headings and the blank row from InitRequestGrid
        // stay.
        if (!requests.isEmpty())
            mshflexList->setDataSource(requests);
        // Colouring reads the status out of the cells, so it has to follow the binding.
        ColorRequestRows();
    } catch (const std::exception &error) {
        // The list stays as it was; the form goes on.
        modStart::ShowError(error, QString(), QString());
    }
}

void frmPTRequestEntry::ColorRequestRows()
{
    for (int row = 1; row < mshflexList->Rows(); ++row) {
        const QString status = frmPTRequestEntry_detail::rowStatus(*mshflexList, row);
        // -1 means that the row keeps its colour; 0 could not serve, being a colour value itself.
        // A pending request and the blank row of an empty list both end here.
        qint64 color = -1;
        if (status == QLatin1String("CANCELED"))
            color = kCanceledColor;
        else if (status == QLatin1String("PROCESSED"))
            color = kProcessedColor;
        if (color < 0)
            continue;
        for (int col = 1; col < mshflexList->Cols(); ++col)
            mshflexList->setCellForeColor(row, col, color);
    }
}

// Lays the grid out anew before reading, so rows from the last reading do not remain when the
// answer is empty. Revoke goes off because the selected row may now hold another request; the user
// has to click again.
void frmPTRequestEntry::RefreshList()
{
    InitRequestGrid();
    LoadRequestList();
    cmdRevoke->setEnabled(false);
}

void frmPTRequestEntry::focusLater(QWidget *control)
{
    // The focus is on its way elsewhere while a box is left: it is taken
    // back once that move is over.
    QTimer::singleShot(0, control, [control] {
        // Tested when the timer fires, not when it is set, since the box may have been hidden or
        // disabled in between.
        if (control->isVisible() && control->isEnabled())
            control->setFocus();
    });
}

// The code decides the branch. Anything but "0", an empty code included, goes to the doctor
// lookup; "0" asks for a typed name instead. Index matters only with "0", where it tells which box
// was left.
bool frmPTRequestEntry::txtRequestingDoctor_Validate(int Index)
{
    // The messages and focus moves below can make a box report editingFinished again; that nested
    // call ends here without a second lookup or message.
    if (m_validating)
        return true;
    m_validating = true;
    // Each exit from here on has to pass through this: a flag left set would make every later call
    // return true unchecked.
    const auto done = [this](bool passed) {
        m_validating = false;
        return passed;
    };
    QLineEdit *code = txtRequestingDoctor[frmPTRequestEntry_detail::kCodeBox];
    QLineEdit *name = txtRequestingDoctor[frmPTRequestEntry_detail::kNameBox];
    const QString typed = code->text().trimmed();
    if (typed != QLatin1String("0")) {
        // The name now belongs to the code and cannot be typed over; only code "0" opens the box
        // again.
        name->setEnabled(false);
        bool found = false;
        try {
            if (const std::optional<DoctorFound> doctor = lookUpDoctor(typed)) {
                // The box and m_foundCode take the same code, the one the lookup answered, so a
                // save can tell whether the box was changed afterwards.
                code->setText(doctor->code);
                name->setText(doctor->name);
                m_foundCode = doctor->code;
                found = true;
            }
        } catch (const std::exception &error) {
            // A database that did not answer is not a missing doctor: the
            // error boundary tells it, and the code box keeps the focus.
            if (ui::isDatabaseFault(error)) {
                // The exception skips the return at the end of this branch, so the flag is cleared
                // before it is passed on.
                done(false);
                focusLater(code);
                throw;
            }
            // A failed lookup is a doctor not found: the nurse is told below and types again.
            modStart::ShowError(error, QString(), QString());
        }
        if (!found) {
            ui::MsgBox(QStringLiteral("Doctor code not exist."), ui::vbInformation, ui::kNotification);
            focusLater(code);
        }
        return done(found);
    }
    // With code "0" the name is free text: no lookup runs and m_foundCode keeps its value.
    name->setEnabled(true);
    if (name->text().trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("Please enter the name of the requesting doctor."), ui::vbExclamation,
                   ui::kNotification);
        focusLater(name);
        return done(false);
    }
    // The name box may still have been disabled when Tab was pressed, and so been passed over; the
    // focus is brought to it. Leaving the name box itself lets the focus go where it was heading.
    if (Index == frmPTRequestEntry_detail::kCodeBox)
        focusLater(name);
    return done(true);
}

// Searches from whatever the code box holds. Without a result both boxes stay as they were; with
// one, m_foundCode is set too, so that saving does not look the same code up again. Errors are not
// caught here and leave the handler.
void frmPTRequestEntry::cmdReqDoc_Click()
{
    QLineEdit *code = txtRequestingDoctor[frmPTRequestEntry_detail::kCodeBox];
    const std::optional<DoctorFound> doctor = lookUpDoctor(code->text().trimmed());
    if (!doctor) {
        ui::MsgBox(QStringLiteral("Doctor code does not exist."), ui::vbInformation, ui::kNotification);
        return;
    }
    code->setText(doctor->code);
    txtRequestingDoctor[frmPTRequestEntry_detail::kNameBox]->setText(doctor->name);
    m_foundCode = doctor->code;
}

void frmPTRequestEntry::Command1_Click(int Index)
{
    // Close and Refresh return early; what follows is the save, whose checks run in order and stop
    // at the first that fails, with the boxes kept as typed.
    if (Index == 2) {
        leaveConfirmed(frmPTRequestEntry_detail::closeQuestion(), QStringLiteral("Confirmation"));
        return;
    }
    if (Index == 6) {
        RefreshList();
        return;
    }
    QLineEdit *code = txtRequestingDoctor[frmPTRequestEntry_detail::kCodeBox];
    QLineEdit *name = txtRequestingDoctor[frmPTRequestEntry_detail::kNameBox];
    // A code typed but never found is stopped here as well when its name box is still empty.
    if (code->text().trimmed().isEmpty() || name->text().trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("Please provide requesting doctor."), ui::vbInformation, ui::kNotification);
        code->setFocus();
        return;
    }
    // A code changed since its lookup (its name still that of the doctor
    // found before) is looked up again before it is written.
    const QString typed = code->text().trimmed();
    // For example, after "125" was found and the box changed to "130", the two differ and "130" is
    // looked up; an unchanged "125" costs no query. Code "0" has no doctor to look up, and its
    // name was tested above.
    if (typed != QLatin1String("0") && typed != m_foundCode && !txtRequestingDoctor_Validate(frmPTRequestEntry_detail::kCodeBox))
        return;
    if (txtRemarks->toPlainText().trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("Please provide remarks written by requesting doctor."), ui::vbInformation,
                   ui::kNotification);
        txtRemarks->setFocus();
        return;
    }
    SavePTRequest();
    // Runs even when the signature was refused; the list is then merely read again and the typed
    // request stays in its boxes.
    RefreshList();
}

// Asks for the signature first, so that a refusal leaves both the table and the boxes untouched.
// The boxes are cleared only after the insert has gone through: an exception from it skips the
// clearing, and the request can be sent again.
void frmPTRequestEntry::SavePTRequest()
{
    const auto signer = modUserChecks::sign();
    if (!signer)
        return;
    // The values stand in the order of the four question marks below. The remarks go in as typed;
    // Command1_Click trims them only to test for emptiness.
    const QVariantList request{Patient.IdNum, signer->code, txtRemarks->toPlainText(),
                               txtRequestingDoctor[frmPTRequestEntry_detail::kCodeBox]->text()};
    m_saveRequest.run([&] {
        // The date comes from the database server's clock, not from this station. Status 'P' marks
        // the row as pending, the one state RevokePTRequest will cancel.
        db::shared().execute(QStringLiteral("INSERT INTO STATION..tbNursePTRequestLink (IDNum, NurseID, Remarks, RequestDocID, "
                                            "RequestDate, Status) VALUES (?, ?, ?, ?, GETDATE(), 'P')"),
                             request);
    });
    ui::MsgBox(QStringLiteral("PT request successfully saved."), ui::vbInformation, ui::kNotification);
    txtRequestingDoctor[frmPTRequestEntry_detail::kNameBox]->clear();
    txtRequestingDoctor[frmPTRequestEntry_detail::kCodeBox]->clear();
    txtRemarks->clear();
    // Forgotten along with the boxes, so the next request's code counts as changed until a lookup
    // has confirmed it.
    m_foundCode.clear();
}

void frmPTRequestEntry::mshflexList_Click()
{
    // A click on a blank row enables the button too; cmdRevoke_Click sorts that case out by its
    // missing request number.
    cmdRevoke->setEnabled(true);
}

// Judges by the status the list shows, which spares the user a signature for a request that
// plainly cannot be cancelled. The list may be out of date, so the UPDATE in RevokePTRequest has
// the last word.
void frmPTRequestEntry::cmdRevoke_Click()
{
    const int row = mshflexList->Row();
    const QString status = frmPTRequestEntry_detail::rowStatus(*mshflexList, row);
    if (status == QLatin1String("PROCESSED")) {
        ui::MsgBox(QStringLiteral("Sorry, this item was already processed by Rehabilitation Medicine."),
                   ui::vbInformation, ui::kNotification);
        return;
    }
    if (status == QLatin1String("CANCELED")) {
        ui::MsgBox(QStringLiteral("Sorry, this item is already canceled."), ui::vbInformation, ui::kNotification);
        return;
    }
    const QString requestNum = mshflexList->TextMatrix(row, frmPTRequestEntry_detail::kRequestNumCol);
    // The blank row of an empty list has no request number.
    if (requestNum.isEmpty()) {
        ui::MsgBox(QStringLiteral("Please select item to cancel."), ui::vbInformation, ui::kNotification);
        return;
    }
    RevokePTRequest(requestNum);
}

void frmPTRequestEntry::RevokePTRequest(const QString &requestNum)
{
    // Signed before the database is touched; the signer's code goes into the log line.
    const auto signer = modUserChecks::sign();
    if (!signer)
        return;
    // Only a request still pending is cancelled: one the department
    // processed since the list was read keeps its status. The cancellation
    // stands only with its log line.
    const int changed = m_cancel.run([&] {
        const int cancelled = db::shared().execute(QStringLiteral("UPDATE STATION..tbNursePTRequestLink SET Status = 'C' "
                                                                  "WHERE Requestnum = ? AND Status = 'P'"),
                                                   {requestNum});
        // No row changed means nothing was cancelled, so nothing may be logged.
        if (cancelled > 0)
            modStart::WriteStationLogWithSave(Patient.IdNum, QStringLiteral("CANCELED PT REQUEST: ") + requestNum,
                                              signer->code, modStart::StationID);
        return cancelled;
    });
    // Say request 57 was listed as pending and the department processed it meanwhile: the UPDATE
    // matches no row, changed is 0, and reading the list again shows its present status.
    if (changed == 0) {
        ui::MsgBox(QStringLiteral("This request is no longer pending."), ui::vbInformation, ui::kNotification);
        RefreshList();
        return;
    }
    ui::MsgBox(QStringLiteral("Item was successfully canceled."), ui::vbInformation, ui::kNotification);
    RefreshList();
}
