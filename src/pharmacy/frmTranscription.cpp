// Pharmacy Transcription Notes: the keyboard entry of the lines and their
// save under one assessment number. Enter runs the step of the current
// column; a step that accepts the value moves the cursor on.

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
#include "platform/ui/GridEntry.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStart.h"
#include "startup/modStartComponents.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

namespace {

using ui::kNotification;

using ui::tell;

QString transcriptionPrompt(int col)
{
    switch (col) {
    case frmTranscription::colCode:
        return QStringLiteral("Type Item Code or first 4 letters of Item Name then Press <Enter>.");
    case frmTranscription::colDosage:
        return QStringLiteral("Type Dosage Code or first letters of Dosage Name then Press <Enter>.");
    case frmTranscription::colQuantity:
        return QStringLiteral("Type Quantity to request then Press <Enter>.");
    case frmTranscription::colRemarks:
        return QStringLiteral("Type Addition Remarks and then Press <Enter>.");
    default:
        return {};
    }
}

} // namespace

frmTranscription::frmTranscription(QWidget *parent) : ui::Form(parent)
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

    m_entry = new ui::GridEntry(mshflexEntry, txtEntry, ui::GridEntry::Manual, this);
    m_entry->setNumberRows(false);
    m_entry->setCanPlace([this](int, int col) { return !IsLockedColumn(col); });
    ui::connect(mshflexEntry, &ui::FlexGrid::EnterCell, this, &frmTranscription::mshflexEntry_EnterCell);
    ui::connect(mshflexEntry, &ui::FlexGrid::Click, this, &frmTranscription::mshflexEntry_EnterCell);
    ui::connect(mshflexEntry, &ui::FlexGrid::LeaveCell, this, &frmTranscription::mshflexEntry_LeaveCell);
    ui::KeyHook *entryKeys = ui::KeyHook::on(txtEntry);
    ui::connect(entryKeys, &ui::KeyHook::KeyDown, this, &frmTranscription::txtEntry_KeyDown);
    ui::connect(entryKeys, &ui::KeyHook::KeyPress, this, &frmTranscription::txtEntry_KeyPress);
    ui::connect(txtEntry, &QLineEdit::textChanged, this, [this] {
        const QString text = transcriptionPrompt(mshflexEntry->Col());
        if (!text.isEmpty())
            lblMessage->setText(text);
    }, "frmTranscription.txtEntry_Change");
    for (int index : {0, 1, 2})
        ui::connect(cmdMedOption[index], &QPushButton::clicked, this, [this, index] { cmdMedOption_Click(index); },
                    QStringLiteral("frmTranscription.cmdMedOption_Click"));
    ui::connect(cmdListTranscription, &QPushButton::clicked, this, &frmTranscription::cmdListTranscription_Click);
    ui::KeyHook *keys = ui::KeyHook::preview(this);
    keys->setSwallowApostrophe(true);
    connect(keys, &ui::KeyHook::KeyDown, this, [this](int &key, int) {
        if (key != Qt::Key_F3)
            return;
        key = 0;
        ui::guard(QStringLiteral("frmTranscription.Form_KeyDown"), [this] { DeleteEntryRow(mshflexEntry->Row()); });
    });
    ui::connect(this, &ui::Form::Load, this, &frmTranscription::Form_Load);
}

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
    txtAssessment->clear();
    if (modStart::PatientSearch) {
        const clsAdmission &admission = modStart::PatientSearch->Admission();
        txtDoctor1->setText(admission.AdmittingDoctor().CompleteName);
        txtDoctor2->setText(admission.AttendingDoctor1().CompleteName);
        txtAccount->setText(admission.Account().AccountNumber);
    }

    ColumnMaxLength = {0, 5, 35, 8, 3, 3, 30, 0};
    LockedColumns = {0, colDescription, colAmount, 0, 0, 0, 0, 0};
    for (int col = 0; col < ColumnMaxLength.size(); ++col)
        m_entry->setMaxLength(col, ColumnMaxLength[col]);
    m_entry->setNumeric(colQuantity, true);
    m_entry->setNumeric(colAmount, true);
    LineCounter = 1;

    ui::FlexGrid &grid = *mshflexEntry;
    grid.Clear();
    grid.setCols(9);
    grid.setRows(2);
    grid.setFormatString(QStringLiteral("<# |<Code |<Item Description    |<Dosage |<Quantity|<Amount |<Remarks    |"));
    grid.setCols(9);
    grid.setTextMatrix(1, colNumber, QStringLiteral("1"));
    for (const auto &[col, width] : {std::pair{0, 350}, {1, 850}, {2, 3400}, {3, 850}, {4, 1000}, {5, 1}, {6, 2500}, {7, 1}, {8, 1}})
        grid.setColWidth(col, width);
    grid.setRow(1);
    grid.setCol(colCode);
    lblMessage->setText(QStringLiteral("Type Item Code or first 4 letters of Item Name then Press <Enter>...."));
    PositionEntryBox(colCode, 1);
}

// ---- The entry box and the current cell

bool frmTranscription::IsLockedColumn(int col) const
{
    if (mshflexEntry->TextMatrix(mshflexEntry->Row(), colCode) == QLatin1String("00"))
        return false;
    for (int i = 0; i <= 5 && i < LockedColumns.size(); ++i) {
        if (LockedColumns[i] == col)
            return true;
    }
    return false;
}

void frmTranscription::PositionEntryBox(int col, int row)
{
    m_entry->place(row, col);
}

void frmTranscription::mshflexEntry_EnterCell()
{
    PositionEntryBox(mshflexEntry->Col(), mshflexEntry->Row());
}

void frmTranscription::mshflexEntry_LeaveCell()
{
    m_entry->hide();
    const int row = mshflexEntry->Row();
    if (mshflexEntry->Col() < colGeneric && IsEntryRowComplete(row))
        AddEntryRowIfComplete(row);
}

bool frmTranscription::IsEntryRowComplete(int row) const
{
    return pharmacyEntry::cellsFilled(*mshflexEntry, row, {colCode, colDosage, colQuantity, colAmount});
}

bool frmTranscription::EntryRowHasData(int row) const
{
    return pharmacyEntry::rowHasData(*mshflexEntry, row);
}

void frmTranscription::AddEntryRowIfComplete(int row)
{
    pharmacyEntry::addRowIfComplete(*mshflexEntry, row, [this](int r) { return IsEntryRowComplete(r); }, LineCounter);
}

bool frmTranscription::IsDuplicateItem(const QString &code) const
{
    return pharmacyEntry::isItemInOtherRow(*mshflexEntry, colCode, code, mshflexEntry->Row());
}

// ---- Keys

void frmTranscription::txtEntry_KeyPress(int &keyAscii)
{
    const int col = mshflexEntry->Col();
    if (col == colQuantity || col == colAmount) {
        if (keyAscii != 0 && keyAscii != 8 && keyAscii != 46 && keyAscii != 47 && (keyAscii < 48 || keyAscii > 57))
            keyAscii = 0;
        return;
    }
    keyAscii = modStart::KeyPressHelper ? modStart::KeyPressHelper->AllUppers(keyAscii) : KeyPress().AllUppers(keyAscii);
}

void frmTranscription::txtEntry_KeyDown(int &keyCode, int)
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
        for (int c = col - 1; c >= colCode; --c) {
            if (!IsLockedColumn(c)) {
                grid.setCol(c);
                break;
            }
        }
        break;
    case Qt::Key_End:
        for (int c = col + 1; c <= colRemarks; ++c) {
            if (!IsLockedColumn(c)) {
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
        // A failing look-up is told and leaves the line as it was before.
        QStringList before;
        for (int c = 0; c < grid.Cols(); ++c)
            before << grid.TextMatrix(row, c);
        try {
            if (!enterStep(col))
                return;
            advance(col);
        } catch (const std::exception &error) {
            for (int c = 0; c < before.size() && row < grid.Rows(); ++c)
                grid.setTextMatrix(row, c, before[c]);
            modStart::ShowError(error, QString(), QString());
            return;
        }
        break;
    }
    }
    PositionEntryBox(grid.Col(), grid.Row());
}

bool frmTranscription::enterStep(int col)
{
    ui::FlexGrid &grid = *mshflexEntry;
    const int row = grid.Row();
    const QString text = txtEntry->text();
    switch (col) {
    case colCode:
        return itemStep();
    case colDescription:
        grid.setTextMatrix(row, colDescription, text);
        return true;
    case colDosage: {
        clsCodeSearch &search = modStart::requiredComponent(modStart::CodeSearch, "code-search", "frmTranscription");
        if (!search.SearchListing(text, clsCodeSearch::ListDosages)) {
            tell(QStringLiteral("Dosage code does not exist."), ui::vbInformation);
            return false;
        }
        grid.setTextMatrix(row, colDosage, search.DosageRecord().ResultCode);
        grid.setTextMatrix(row, colQuantity, lookups::numberText(search.DosageRecord().Frequency));
        return true;
    }
    case colQuantity: {
        const double quantity = lookups::leadingNumber(text);
        if (quantity <= 0) {
            tell(QStringLiteral("Quantity should be greater than zero(0)."), ui::vbInformation);
            return false;
        }
        grid.setTextMatrix(row, colQuantity, text);
        grid.setTextMatrix(row, colAmount,
                           lookups::numberText(lookups::leadingNumber(grid.TextMatrix(row, colUnitPrice)) * quantity));
        return true;
    }
    case colRemarks:
        grid.setTextMatrix(row, colRemarks, text);
        return true;
    default:
        return true;
    }
}

bool frmTranscription::itemStep()
{
    ui::FlexGrid &grid = *mshflexEntry;
    const int row = grid.Row();
    if (txtEntry->text().trimmed() == QLatin1String("00")) {
        txtEntry->clear();
        return true;
    }
    LockedColumns[1] = colDescription;
    QString code = txtEntry->text();
    bool picked = false;
    if (lookups::leadingNumber(code) <= 0) {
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
    if (byGeneric && drug.Generic().Search(code)) {
        grid.setTextMatrix(row, colCode, code);
        grid.setTextMatrix(row, colDescription,
                           drug.Generic().GenericName() + QLatin1Char('(') + drug.Generic().ClassificationName() + QLatin1Char(')'));
        grid.setTextMatrix(row, colAmount, QStringLiteral("0"));
        grid.setTextMatrix(row, colUnitPrice, QStringLiteral("0"));
        grid.setTextMatrix(row, colGeneric, QStringLiteral("1"));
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
    txtEntry->setText(drug.DrugCode());
    if (IsDuplicateItem(drug.DrugCode())) {
        tell(QStringLiteral("Can't request the same medicine."), ui::vbInformation);
        txtEntry->clear();
        return false;
    }
    // The transcription takes the pharmacy's price of the medicine.
    drug.SearchDrug(code, QStringLiteral("20"));
    const QString price = lookups::numberText(drug.Invent().SellingPriceIn);
    grid.setTextMatrix(row, colCode, drug.DrugCode());
    grid.setTextMatrix(row, colDescription, drug.DrugName());
    grid.setTextMatrix(row, colAmount, price);
    grid.setTextMatrix(row, colUnitPrice, price);
    if (byGeneric) {
        grid.setTextMatrix(row, colDosage, QStringLiteral("PRN"));
        grid.setTextMatrix(row, colQuantity, QStringLiteral("1"));
    } else {
        grid.setTextMatrix(row, colGeneric, QStringLiteral("0"));
    }
    return true;
}

void frmTranscription::advance(int col)
{
    ui::FlexGrid &grid = *mshflexEntry;
    const int row = grid.Row();
    if (col < colGeneric && IsEntryRowComplete(row))
        AddEntryRowIfComplete(row);
    if (col == colRemarks) {
        if (row < grid.Rows() - 1)
            grid.setRow(row + 1);
        grid.setCol(colCode);
        return;
    }
    for (int c = col + 1; c < grid.Cols(); ++c) {
        if (!IsLockedColumn(c)) {
            grid.setCol(c);
            return;
        }
    }
}

// ---- Save, Close, Delete

void frmTranscription::cmdMedOption_Click(int index)
{
    // A failure is told; the form and its lines stay, and a begun save has
    // been rolled back whole, the assessment number included.
    try {
        switch (index) {
        case 0:
            SaveNotes();
            break;
        case 1:
            ui::Forms::Unload(this);
            break;
        case 2: {
            ui::FlexGrid &grid = *mshflexEntry;
            const int row = grid.Row();
            if (!EntryRowHasData(row)) {
                tell(QStringLiteral("Row cannot be deleted because there are no entries yet."), ui::vbInformation);
                break;
            }
            if (ui::MsgBox(QStringLiteral("Are you sure to delete the request?"), ui::vbQuestion | ui::vbYesNo,
                           QStringLiteral("Confirmation")) != ui::vbYes)
                break;
            if (grid.Rows() > 2) {
                grid.RemoveItem(row);
                txtEntry->setText(grid.TextMatrix(grid.Row(), grid.Col()));
            } else {
                grid.blankRow(row, colCode, colUnitPrice);
                txtEntry->clear();
            }
            for (int r = 1; r < grid.Rows(); ++r)
                grid.setTextMatrix(r, colNumber, QString::number(r));
            LineCounter = grid.Rows() - 1;
            break;
        }
        default:
            break;
        }
    } catch (const std::exception &error) {
        modStart::ShowError(error, QString(), QString());
    }
}

void frmTranscription::DeleteEntryRow(int row)
{
    ui::FlexGrid &grid = *mshflexEntry;
    if (row == 1)
        grid.blankRow(row, colCode, colUnitPrice);
    else
        grid.RemoveItem(row);
    for (int r = 1; r < grid.Rows(); ++r)
        grid.setTextMatrix(r, colNumber, QString::number(r));
    LineCounter = grid.Rows() - 1;
    PositionEntryBox(colCode, grid.Rows() - 1);
}

void frmTranscription::SaveNotes()
{
    ui::FlexGrid &grid = *mshflexEntry;
    // A save that would send nothing, or leave a line behind unseen, says so.
    bool anyData = false;
    for (int row = 1; row < grid.Rows(); ++row)
        anyData = anyData || EntryRowHasData(row);
    if (!anyData) {
        tell(QStringLiteral("Please enter medicines to transcribe."), ui::vbInformation);
        return;
    }
    const QList<int> incomplete = pharmacyEntry::incompleteRows(grid, [this](int r) { return IsEntryRowComplete(r); });
    if (!incomplete.isEmpty()) {
        tell(pharmacyEntry::incompleteRowsMessage(incomplete), ui::vbInformation);
        return;
    }
    db::Connection &connection = db::shared();
    if (connection.query(QStringLiteral("SELECT count(*) FROM BILLING..tbAssessmentNum")).value(0, 0).toInt() == 0) {
        tell(QStringLiteral("No assessment sequence number set."), ui::vbInformation);
        return;
    }
    modStart::GetServerDate();
    const QString when = QLocale::c().toString(modStart::ServerDate, QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
    const QString doctor =
        modStart::PatientSearch ? modStart::PatientSearch->Admission().AttendingDoctor1().Code : QString();
    const QString nurse = modStart::CurrentUser ? modStart::CurrentUser->EmployeeCode() : QString();
    QString assessment;
    {
        db::Transaction transaction(connection);
        // One number for the whole save, taken inside it: a failed save
        // gives its number back.
        assessment = QStringLiteral("AS") +
                     QString::number(connection.nextCounterValue(QStringLiteral("BILLING..tbAssessmentNum"),
                                                                 QStringLiteral("AssessmentNum")) - 1);
        for (int row = 1; row < grid.Rows(); ++row) {
            if (!IsEntryRowComplete(row))
                continue;
            connection.callProcedure(
                QStringLiteral("STATION..sp_Nurse_SaveTranscriptionNote"),
                {Patient.HospNum, Patient.IdNum, QStringLiteral("I"), grid.TextMatrix(row, colCode),
                 grid.TextMatrix(row, colAmount), grid.TextMatrix(row, colQuantity), grid.TextMatrix(row, colDosage),
                 QStringLiteral(" "), when, QStringLiteral("PH"), doctor, QStringLiteral(" "), nurse,
                 grid.TextMatrix(row, colRemarks), grid.TextMatrix(row, colDescription), modStart::StationID,
                 QStringLiteral("Y"), grid.TextMatrix(row, colGeneric).trimmed(), assessment, Patient.RoomID});
        }
        transaction.commit();
    }
    txtAssessment->setText(assessment);
    tell(QStringLiteral("Transcription successfully saved."), ui::vbInformation);
    ui::Forms::Unload(this);
}

void frmTranscription::cmdListTranscription_Click()
{
    frmTranscriptionStatus &status = ui::form<frmTranscriptionStatus>();
    status.IdNum = Patient.IdNum;
    ui::showModal(status);
}
