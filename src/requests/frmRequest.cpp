#include "requests/frmRequest.h"

#include "components/clsCodeSearch.h"
#include "components/clsPatientSearch.h"
#include "lookups/LookupValues.h"
#include "lookups/modStartAccountChecks.h"
#include "lookups/modStartExamChecks.h"
#include "lookups/modStartLabProfiles.h"
#include "lookups/modStartPatientLookups.h"
#include "lookups/modStartPriceLookups.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Convert.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/EntryForm.h"
#include "platform/ui/EntryGrid.h"
#include "platform/ui/GridEntry.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/NumberKind.h"
#include "platform/ui/OfferText.h"
#include "requests/OrderBatch.h"
#include "requests/frmRemarks.h"
#include "startup/clsParameters.h"
#include "startup/modStartComponents.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartPatient.h"
#include "startup/modStartSettings.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using ui::kNotification;
using ui::keyEnter;
constexpr int kEditableLast = frmRequest::colRemarks;

/// A department with a catalogue of its own: the code-search listing, the
/// admission's cash-basis flag and the catalogue that marks the exams a
/// cash-basis patient may still have (fixed here, never input). Every other
/// department is a section of other revenue.
struct EntryDepartment
{
    const char *code;
    int kind;
    bool (clsAdmission::*cashFlag)() const;
    const char *catalogue;
    const char *key;
};

const EntryDepartment kDepartments[] = {
    {"XR", clsCodeSearch::ListXrayExams, &clsAdmission::OkeyXray, "Build_File..TbCoXrayExam", "XrayExamID"},
    {"LB", clsCodeSearch::ListLabExams, &clsAdmission::OkeyLab, "Build_File..TbCoLabExam", "LabExamID"},
    {"US", clsCodeSearch::ListUltrasoundExams, &clsAdmission::OkeyUltra, "Build_File..TbCoUltraExam", "UltraExamID"},
    {"HS", clsCodeSearch::ListHSExams, &clsAdmission::OkeyHS, "Build_File..TbCoHsExam", "HSExamID"},
    {"PT", clsCodeSearch::ListPTExams, &clsAdmission::OkeyPT, "Build_File..tbCoPtExam", "PTExamID"},
    {"PA", clsCodeSearch::ListRTSExams, &clsAdmission::OkeyRTS, "Build_File..tbCoRtsExam", "RtsExamID"},
    // Nuclear medicine is never restricted for a cash-basis account.
    {"NU", clsCodeSearch::ListNuclearExams, nullptr, nullptr, nullptr},
    {"CT", clsCodeSearch::ListCTExams, &clsAdmission::OkeyCT, "Build_File..TbCoCTExam", "CTExamID"},
};

const EntryDepartment *entryDepartment(const QString &deptCode)
{
    for (const EntryDepartment &department : kDepartments) {
        if (deptCode == QLatin1String(department.code))
            return &department;
    }
    return nullptr;
}

bool isOneOf(const QString &value, std::initializer_list<const char *> codes)
{
    for (const char *code : codes) {
        if (value == QLatin1String(code))
            return true;
    }
    return false;
}

using lookups::flagText;

const clsAdmission &admission()
{
    if (!modStart::PatientSearch)
        throw db::DbError(QStringLiteral("The patient-search component is not available."), QStringLiteral("frmRequest"));
    return modStart::PatientSearch->Admission();
}

/// At the hospital that restricts per exam: the exam a cash-basis account
/// may not have, after the box that says so.
bool refuseRestricted(const QString &statement, const QString &examCode)
{
    const db::Recordset rows = db::shared().query(statement, {examCode});
    if (rows.eof() || lookups::codeKey(rows.text(QStringLiteral("Value"))) != QLatin1String("0"))
        return false;
    ui::MsgBox(QStringLiteral("Item/Exam is restricted for Cash Basis Patients! "), ui::vbExclamation,
               QStringLiteral("Restricted"));
    return true;
}

/// An other-revenue flag of the admission (OkeyMRI, OkeyMammo); nothing when
/// the admission has no second record.
std::optional<bool> otherRevenueFlag(const QString &idNum, bool mammography)
{
    const QString statement = mammography
        ? QStringLiteral("Select isnull(okeymammo,0) OkeyMammo from patient_data..tbpatient2 where idnum = ?")
        : QStringLiteral("Select isnull(OkeyMRI,0) OkeyMRI from patient_data..tbpatient2 where idnum = ?");
    const db::Recordset rows = db::shared().query(statement, {idNum.trimmed()});
    if (rows.eof())
        return std::nullopt;
    return lookups::toBoolean(rows.field(0));
}

/// The grid's columns: caption, width (those of the visible columns follow
/// the grid's width at load), locked, length, number rule, capitals,
/// prompt, completes a row. The columns after REMARKS hold the request
/// details the remarks dialog gives.
ui::EntryColumns requestTable()
{
    using C = frmRequest;
    return {
        {C::colNumber, QStringLiteral(" "), 1, true},
        {C::colCode, QStringLiteral("<CODE"), 0, false, 10, nullptr, true,
         QStringLiteral("Type the Examination Code or first few Letter(s) of the Examination name then press the "
                        "<Enter> Key."),
         true},
        {C::colDescription, QStringLiteral("<DESCRIPTION                                      "), 4001, true, 45,
         nullptr, true, {}, true},
        // Opened for the departments that bill an exam more than once; its
        // length is the kind's (a box cut at two characters would hand over
        // part of what the nurse typed).
        {C::colQuantity, QStringLiteral("<QTY"), 0, true, 0, &ui::kinds::quantity(), true, {}, true},
        {C::colAmount, QStringLiteral("<AMOUNT"), 1, true, 6, nullptr, true, {}, true},
        {C::colSection, QStringLiteral("<SECTION"), 0, true, 3},
        {C::colStat, QStringLiteral("STAT"), 0, false, 1, nullptr, true,
         QStringLiteral("Type [Y]-YES if the Examination is STAT and [N]-NO if it is ROUTINE.")},
        {C::colRemarks, QStringLiteral("<REMARKS"), 0, false, 100, nullptr, true,
         QStringLiteral("Type additional remarks.")},
        {C::colSpecimen, {}, 0},
        {C::colTransplant, {}, 0},
        {C::colDialysis, {}, 0},
        {C::colMorningPickUp, {}, 0},
        {C::colPortable, {}, 0},
        {C::colReason, QStringLiteral("<REASON"), 0},
        {C::colRequestingDoctor, {}, 0},
        {C::colOnCallDoctor, {}, 0},
        {C::colToInclude, {}, 0},
    };
}

} // namespace

/// The exam a lookup found: its code, name, section and rates.
struct ExamFound
{
    QString code;
    QString name;
    QString section;
    clsRates rates;
};

frmRequest::frmRequest(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmRequest"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    txtDept = ui::make<QLineEdit>(this, "txtDept");
    txtDept->setReadOnly(true);
    txtDept->setFixedWidth(txtDept->fontMetrics().horizontalAdvance(QStringLiteral("WWWW")) + 12);
    fraReq = ui::make<QFrame>(this, "fraReq");
    mshflexEntry = ui::make<ui::FlexGrid>(fraReq, "mshflexEntry");
    mshflexEntry->setMinimumSize(ui::twipsToPixelsX(11295), ui::twipsToPixelsY(3600));
    // The box lies over the grid, outside any layout: the form places it.
    txtEntry = ui::make<QLineEdit>(fraReq, "txtEntry");
    txtEntry->setFrame(false);
    mshflexProfileList = ui::make<ui::FlexGrid>(this, "mshflexProfileList");
    mshflexProfileList->hide();
    lblMessage = ui::make<QLabel>(this, "lblMessage");
    lblMessage->setWordWrap(true);
    lblMessage->setMinimumHeight(lblMessage->fontMetrics().height() * 2);
    ui::createButtonArray(this, cmdOption, QStringLiteral("cmdOption"),
                          {QStringLiteral("&Accept"), QStringLiteral("&Close"), QStringLiteral("&Delete")},
                          [this](int index) { cmdOption_Click(index); });
    setEscapeCloses(true);

    using namespace ui::layout;
    Column { grow(mshflexEntry) }.attachTo(fraReq);
    Column {
        Row { "Department", txtDept, st },
        grow(fraReq),
        lblMessage,
        Row { st, cmdOption[0], cmdOption[1], cmdOption[2] },
    }.attachTo(this);

    m_entry = new ui::EntryGrid(mshflexEntry, txtEntry, requestTable(), this);
    m_entry->entry().setEditableColumns(colCode, kEditableLast);
    // A QTY typed and left open at Accept is entered as Enter enters it.
    m_entry->setOpenBoxStep([this] {
        const int row = mshflexEntry->Row();
        if (mshflexEntry->Col() != colQuantity)
            return true;
        return EnterQuantity(row);
    });
    // Exams typed and not accepted are lost when the form goes: Escape, Close
    // and the window's close button ask first.
    guardUnsavedWork(ui::unsavedEntry(*m_entry));
    setEscapeBeforeControls(true);
    ui::KeyHook *preview = ui::KeyHook::preview(this);
    preview->setSwallowApostrophe(true);
    ui::connect(preview, &ui::KeyHook::KeyDown, this, &frmRequest::Form_KeyDown);
    ui::KeyHook *entryKeys = ui::KeyHook::on(txtEntry);
    ui::connect(entryKeys, &ui::KeyHook::KeyDown, this, &frmRequest::txtEntry_KeyDown);
    ui::connect(entryKeys, &ui::KeyHook::KeyPress, this, &frmRequest::txtEntry_KeyPress);
    txtEntry->installEventFilter(this);
    ui::connect(this, &ui::Form::Load, this, &frmRequest::Form_Load);
    ui::connect(this, &ui::Form::Activate, this, &frmRequest::Form_Activate);
    ui::connect(mshflexEntry, &ui::FlexGrid::EnterCell, this, &frmRequest::mshflexEntry_EnterCell);
    ui::connect(mshflexEntry, &ui::FlexGrid::Click, this, &frmRequest::mshflexEntry_EnterCell);
    ui::connect(mshflexEntry, &ui::FlexGrid::LeaveCell, this, &frmRequest::mshflexEntry_LeaveCell);
    ui::connect(mshflexEntry, &ui::FlexGrid::Scroll, this, &frmRequest::mshflexEntry_Scroll);
}

bool frmRequest::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtEntry && event->type() == QEvent::FocusIn)
        ui::guard(QStringLiteral("frmRequest.txtEntry_GotFocus"), [this] { txtEntry_GotFocus(); });
    return ui::Form::eventFilter(watched, event);
}

// ---- Opening and activation.

void frmRequest::Form_Load()
{
    // An approval holds for this opening only.
    m_entry->setLocked(colStat, modStart::CashBasisBypass.has_value());
    txtEntry->clear();
    m_unitPrice.clear();

    ui::FlexGrid &grid = *mshflexEntry;
    grid.setRedraw(false);
    m_entry->layOut(colCode);
    const int w13 = qRound(double(ui::pixelsToTwipsX(grid.width() > 100 ? grid.width() : grid.minimumWidth())) / 13.0);
    for (const auto &[col, width] : {std::pair{int(colCode), w13}, {colQuantity, w13}, {colSection, w13 + 200},
                                     {colStat, w13}, {colRemarks, w13 + 2650}, {colReason, w13 + 2650}})
        grid.setColWidth(col, width);
    grid.setRedraw(true);
    txtEntry->setMaxLength(m_entry->column(colCode).maxLength);
    PutTextBox(colCode, 1);

    ui::FlexGrid &profiles = *mshflexProfileList;
    profiles.Clear();
    profiles.setRows(2);
    profiles.setCols(5);
    profiles.setFormatString(QStringLiteral(
        " |<ExamID|<ExamName                         |<ProfileID|<ProfileName                      "));
    const int profileWidths[] = {1, 700, 2000, 700, 2000};
    for (int col = 0; col < 5; ++col)
        profiles.setColWidth(col, profileWidths[col]);
    // The columns passed over and the patient class hold from the start,
    // before the window manager reports the form active.
    Form_Activate();
}

void frmRequest::Form_Activate()
{
    // Only the laboratory, x-ray and ultrasound bill an exam more than
    // once; elsewhere QTY stays "1" and the cursor never lands there.
    m_entry->setLocked(colQuantity, !isOneOf(Department.trimmed(), {"US", "XR", "LB"}));
    // An out-patient visit's number ends in a capital "B".
    modStart::PatientClass = Patient.IdNum.trimmed().endsWith(QLatin1Char('B')) ? QStringLiteral("O")
                                                                                 : QStringLiteral("I");
    // The box waits over the current cell once the form is on the screen.
    if (txtEntry->isHidden() && mshflexEntry->Row() >= 1)
        PutTextBox(mshflexEntry->Col(), mshflexEntry->Row());
}

// ---- The entry box over the grid.

bool frmRequest::ExcemptCol(int col) const
{
    return m_entry->isLocked(col);
}

void frmRequest::PutTextBox(int col, int row)
{
    ui::FlexGrid &grid = *mshflexEntry;
    if (!ExcemptCol(col)) {
        // A row without an exam takes input in its CODE cell only.
        if (grid.TextMatrix(row, colDescription).isEmpty() && col > colCode)
            return;
        lblMessage->setText(m_entry->prompt(col));
        // The box takes the cell's text as it is laid; laid again over the
        // cell it holds typing for, it keeps the typing.
        if (m_entry->place(row, col))
            return;
    }
    txtEntry->setText(grid.TextMatrix(row, col));
    ui::offerText(*txtEntry);
}

void frmRequest::mshflexEntry_EnterCell()
{
    const ui::FlexGrid &grid = *mshflexEntry;
    const int col = grid.Col();
    if (col < 0 || col > kEditableLast)
        return;
    txtGotFocusLength(col);
    PutTextBox(col, grid.Row());
    if (txtEntry->isVisible())
        txtEntry->setFocus(Qt::OtherFocusReason);
}

void frmRequest::mshflexEntry_LeaveCell()
{
    m_entry->leaveCell(colRemarks);
}

void frmRequest::mshflexEntry_Scroll()
{
    // The box bringing its own cell into view is no scroll of the nurse's.
    if (m_entry->entry().isPlacing())
        return;
    // A QTY typed and not entered goes into its cell, as Enter takes it,
    // before the box goes.
    m_entry->takeOpenNumber();
    m_entry->hide();
    mshflexEntry->setCol(colNumber);
}

void frmRequest::txtEntry_GotFocus()
{
    const int col = mshflexEntry->Col();
    if (col >= 0 && col <= kEditableLast)
        txtGotFocusLength(col);
}

void frmRequest::txtGotFocusLength(int col)
{
    const int length = m_entry->column(col).maxLength;
    txtEntry->setMaxLength(length > 0 ? length : 32767);
}

void frmRequest::txtEntry_KeyPress(int &KeyAscii)
{
    // Typing rules of the column: QTY digits, "." and "/", the others in
    // capitals (the apostrophe never gets here).
    m_entry->entry().filterKeyPress(KeyAscii);
}

// ---- Rows.

bool frmRequest::CompleteRow(int row) const
{
    return m_entry->isComplete(row);
}

void frmRequest::AddRow(int row)
{
    m_entry->addRowIfComplete(row);
}

void frmRequest::DeleteRow(int row)
{
    ui::FlexGrid &grid = *mshflexEntry;
    if (row < 1 || row >= grid.Rows())
        return;
    // The profile's members go with it, as with Delete: they would otherwise
    // reach the workspace with no profile ordered.
    if (Department.trimmed() == QLatin1String("LB"))
        modStart::RemoveProfileExams(grid.TextMatrix(row, colCode).trimmed(), *mshflexProfileList);
    if (row == 1) {
        grid.blankRow(1, colCode, colToInclude);
        if (grid.Rows() == 2)
            m_entry->setLineCounter(1);
    } else {
        grid.RemoveItem(row);
        m_entry->setLineCounter(m_entry->lineCounter() - 1);
    }
    const int last = grid.Rows() - 1;
    txtEntry->setText(grid.TextMatrix(last, colCode));
    PutTextBox(colCode, last);
    if (txtEntry->isVisible())
        txtEntry->setFocus(Qt::OtherFocusReason);
}

bool frmRequest::IsInEntryGrid(const QString &code) const
{
    return m_entry->isItemInOtherRow(colCode, code, mshflexEntry->Row());
}

bool frmRequest::IsInOrdersList(const QString &code) const
{
    return Orders && Orders->indexOf(txtDept->text().trimmed(), code.trimmed()) >= 0;
}

bool frmRequest::RowHasEntries(int row) const
{
    return m_entry->hasData(row);
}

void frmRequest::CopyProfileList()
{
    ui::FlexGrid &profiles = *mshflexProfileList;
    if (!WorkspaceProfileList || profiles.TextMatrix(1, 1).isEmpty())
        return;
    ui::FlexGrid &target = *WorkspaceProfileList;
    for (int row = 1; row < profiles.Rows(); ++row) {
        int into = 1;
        if (!target.TextMatrix(1, 1).isEmpty()) {
            target.AddItem(QString());
            into = target.Rows() - 1;
        }
        for (int col = 1; col <= 4; ++col)
            target.setTextMatrix(into, col, profiles.TextMatrix(row, col));
    }
}

void frmRequest::RefuseRow(int row)
{
    ui::FlexGrid &grid = *mshflexEntry;
    grid.blankRow(row, colNumber, grid.Cols() - 1);
}

// ---- Keys.

void frmRequest::Form_KeyDown(int &KeyCode, int)
{
    if (KeyCode != Qt::Key_F3)
        return;
    KeyCode = 0;
    DeleteRow(mshflexEntry->Row());
}

void frmRequest::ReenterCell()
{
    mshflexEntry_EnterCell();
}

void frmRequest::txtEntry_KeyDown(int &KeyCode, int)
{
    ui::FlexGrid &grid = *mshflexEntry;
    const int row = grid.Row();
    const int col = grid.Col();
    switch (KeyCode) {
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Up:
    case Qt::Key_Down:
        // A key with nowhere to go leaves the box as she typed it.
        if (m_entry->keyDown(KeyCode, colCode, colRemarks) != ui::EntryGrid::Key::Moved)
            return;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        KeyCode = 0;
        switch (col) {
        case colCode:
            if (!EnterCode(row))
                return;
            break;
        case colQuantity:
            if (!EnterQuantity(row))
                return;
            CompleteAndAdvance(row, col);
            break;
        case colStat:
            EnterStat(row);
            CompleteAndAdvance(row, col);
            break;
        case colRemarks:
            grid.setTextMatrix(row, colRemarks, txtEntry->text());
            CompleteAndAdvance(row, col);
            break;
        default:
            CompleteAndAdvance(row, col);
            break;
        }
        break;
    default:
        return;
    }
    const int now = grid.Col();
    if (now >= 0 && now <= kEditableLast)
        txtGotFocusLength(now);
    ReenterCell();
}

void frmRequest::CompleteAndAdvance(int row, int col)
{
    ui::FlexGrid &grid = *mshflexEntry;
    if (col >= colCode && col <= colRemarks && CompleteRow(row))
        AddRow(row);
    if (col == colRemarks) {
        grid.setCol(colCode);
        if (row < grid.Rows() - 1)
            grid.setRow(row + 1);
        return;
    }
    if (const int next = m_entry->nextOpenColumn(col, colRemarks); next >= 0)
        grid.setCol(next);
}

// ---- Enter in CODE: the lookup, the checks and the request details.

frmRequest::Lookup frmRequest::LookUpExam(int row)
{
    using namespace modStart;
    ui::FlexGrid &grid = *mshflexEntry;
    const QString deptCode = txtDept->text().trimmed();
    const EntryDepartment *department = entryDepartment(deptCode);
    clsCodeSearch &search = modStart::requiredComponent(modStart::CodeSearch, "code-search", "frmRequest");
    if (!department)
        search.setOtherSectionID(deptCode);
    const int kind = department ? department->kind : int(clsCodeSearch::ListOtherRevenue);
    if (!search.SearchListing(txtEntry->text().trimmed(), kind))
        return Lookup::Stopped;

    ExamFound exam;
    const auto take = [&exam](const auto &record, const QString &name) {
        exam.code = record.ResultCode;
        exam.name = name;
        exam.rates = record;
    };
    switch (kind) {
    case clsCodeSearch::ListXrayExams:
        take(search.XrayExamRecord(), search.XrayExamRecord().XrayExam);
        break;
    case clsCodeSearch::ListLabExams:
        take(search.LabExamRecord(), search.LabExamRecord().LabExam);
        exam.section = search.LabExamRecord().LabSectionID;
        break;
    case clsCodeSearch::ListUltrasoundExams:
        take(search.UltrasoundRecord(), search.UltrasoundRecord().UltraExam);
        break;
    case clsCodeSearch::ListHSExams:
        take(search.HSExamRecord(), search.HSExamRecord().HSExam);
        break;
    case clsCodeSearch::ListPTExams:
        take(search.PTExamRecord(), search.PTExamRecord().PTExam);
        break;
    case clsCodeSearch::ListRTSExams:
        take(search.RTSExamRecord(), search.RTSExamRecord().RTSExam);
        break;
    case clsCodeSearch::ListNuclearExams:
        take(search.NuclearExamRecord(), search.NuclearExamRecord().NuclearExam);
        break;
    case clsCodeSearch::ListCTExams:
        take(search.CTExamRecord(), search.CTExamRecord().CTExam);
        break;
    default:
        take(search.OtherRevenueRecord(), search.OtherRevenueRecord().OtherRevenue);
        break;
    }

    txtEntry->setText(exam.code);
    grid.setTextMatrix(row, colDescription, exam.name);
    grid.setTextMatrix(row, colCode, exam.code);

    if (ClientName == QLatin1String("QEV")) {
        bool refused = false;
        if (department && department->cashFlag) {
            if (!(admission().*department->cashFlag)())
                refused = refuseRestricted(QStringLiteral("Select IsNull(Unrestricted, '0') as Value from %1 where %2 = ?")
                                               .arg(QLatin1String(department->catalogue), QLatin1String(department->key)),
                                           grid.TextMatrix(row, colCode));
        } else if (!department) {
            const QString restriction = QStringLiteral(
                "Select Case When Isnull(Unrestricted, '0') = 'N' then '0' else Isnull(Unrestricted, '0') end as Value "
                "from Build_File..TbCoOtherRevenue Where OtherRevenueID = ?");
            for (bool mammography : {false, true}) {
                const std::optional<bool> allowed = otherRevenueFlag(Patient.IdNum, mammography);
                if (allowed && !*allowed && refuseRestricted(restriction, grid.TextMatrix(row, colCode))) {
                    refused = true;
                    break;
                }
            }
        }
        if (refused) {
            grid.setTextMatrix(row, colDescription, QString());
            grid.setTextMatrix(row, colCode, QString());
            return Lookup::Stopped;
        }
    }

    PriceRow(row, department ? QString::fromLatin1(department->code) : QString(), exam);
    if (kind == clsCodeSearch::ListLabExams)
        grid.setTextMatrix(row, colSection, exam.section);
    return Lookup::Placed;
}

void frmRequest::PriceRow(int row, const QString &priceDept, const ExamFound &exam)
{
    using namespace modStart;
    ui::FlexGrid &grid = *mshflexEntry;
    // A retyped code must not keep the earlier exam's price: the zero-price
    // check refuses an exam that no step below prices. The price is kept as
    // the number it was found, and the cell shows it.
    std::optional<double> amount;
    const auto price = [&](std::optional<double> value, bool signedText = false) {
        amount = value;
        grid.setTextMatrix(row, colAmount,
                           !value       ? QString()
                           : signedText ? lookups::signedNumberText(*value)
                                        : lookups::numberText(*value));
    };
    price(std::nullopt);
    const QString letter = GetPatientType(Patient.IdNum, PatientClass, Patient.RoomID);
    if (letter.size() == 1 && letter.at(0) >= u'A' && letter.at(0) <= u'H')
        price(exam.rates.rate(letter));

    const clsParameters &settings = Parameters();
    if (settings.EnableHMORate()) {
        if (IsHMOPatient(Patient.IdNum)) {
            if (!settings.HMORateByRoomClass())
                price(exam.rates.RateH);
            else
                price(GetHMORateByClass(Patient.IdNum, Patient.RoomID, txtDept->text(), grid.TextMatrix(row, colCode))
                          .value_or(0));
        } else if (!priceDept.isEmpty()) {
            const db::Recordset found = db::shared().callProcedure(
                QStringLiteral("STATION..Nurse_GetExamAmount"),
                {priceDept, GetPatientType(Patient.IdNum, PatientClass, Patient.RoomID), txtEntry->text()});
            price(found.eof() ? std::nullopt : std::optional<double>(found.field(QStringLiteral("Amount")).toDouble()),
                  true);
        }
    }
    if (amount && settings.AllowInternationalRate() && IsInternationalPatient(Patient.IdNum))
        price(*amount * 1.1);
    m_unitPrice.insert(grid.TextMatrix(row, colCode).trimmed(), amount.value_or(0));
}

bool frmRequest::EnterCode(int row)
{
    using namespace modStart;
    ui::FlexGrid &grid = *mshflexEntry;
    const QString deptCode = txtDept->text().trimmed();
    const bool laboratory = deptCode == QLatin1String("LB");
    const QString earlierCode = grid.TextMatrix(row, colCode).trimmed();
    if (LookUpExam(row) == Lookup::Stopped)
        return false;
    const QString code = grid.TextMatrix(row, colCode).trimmed();
    // A profile typed over by another exam no longer stands for its members.
    if (laboratory && !earlierCode.isEmpty() && earlierCode != code)
        RemoveProfileExams(earlierCode, *mshflexProfileList);

    grid.setTextMatrix(row, colQuantity, QStringLiteral("1"));
    grid.setTextMatrix(row, colStat, CashBasisBypass ? QStringLiteral("Y") : QStringLiteral("N"));

    const auto refuse = [&](bool emptyBox) {
        if (emptyBox)
            txtEntry->clear();
        RefuseRow(row);
        return false;
    };
    if (IsInEntryGrid(txtEntry->text())) {
        ui::MsgBox(QStringLiteral("Can't request the same examination."), ui::vbExclamation, kNotification);
        return refuse(true);
    }
    if (IsInOrdersList(txtEntry->text())) {
        ui::MsgBox(QStringLiteral("Examination is already in the Orders List."), ui::vbExclamation, kNotification);
        return refuse(true);
    }
    if (CheckExamPending(Patient.IdNum, code, deptCode))
        return refuse(false);
    if (CheckExamPostedToday(Patient.IdNum, code, deptCode))
        return refuse(false);
    if (m_unitPrice.value(code) == 0) {
        ui::MsgBox(QStringLiteral("Cannot charge examination with Zero(0) amount."), ui::vbExclamation, kNotification);
        return refuse(true);
    }

    bool profileLoaded = false;
    if (laboratory) {
        profileLoaded = LoadProfileExams(txtEntry->text().trimmed(), *mshflexProfileList);
        if (profileLoaded) {
            if (IsOrderInProfile(*mshflexProfileList, *mshflexEntry, colCode)) {
                // The members typed before the profile leave the form; the
                // row numbers follow the rows that stay.
                const QString profile = code;
                RemoveOrdersInProfile(*mshflexProfileList, *mshflexEntry, colCode);
                for (int r = 1; r < grid.Rows(); ++r) {
                    if (grid.TextMatrix(r, colCode).trimmed() == profile) {
                        grid.setRow(r);
                        break;
                    }
                }
                m_entry->setLineCounter(grid.Rows() - 1);
                m_entry->renumber();
            } else if (Orders) {
                QStringList orderCodes;
                for (const Order &order : Orders->orders()) {
                    if (order.Department.trimmed() == QLatin1String("LB"))
                        orderCodes << order.Code;
                }
                if (IsOrderInProfile(*mshflexProfileList, orderCodes)) {
                    const ui::FlexGrid &profiles = *mshflexProfileList;
                    Orders->removeIf([&profiles](const Order &order) {
                        return order.Department.trimmed() == QLatin1String("LB")
                               && IsCoveredByProfile(order.Code, profiles);
                    });
                }
            }
        } else if (IsExamInProfile(grid.TextMatrix(grid.Row(), colCode).trimmed(), *mshflexProfileList)
                   || (WorkspaceProfileList
                       && IsExamInProfile(grid.TextMatrix(grid.Row(), colCode).trimmed(), *WorkspaceProfileList))) {
            return refuse(false);
        }
    }
    const int current = grid.Row();

    frmRemarks::Question question{.patient = Patient, .deptId = Department};
    if (laboratory) {
        question.examId = code;
        question.deptId = QStringLiteral("LB");
    } else {
        question.specimenChoice = false;
    }
    const auto details = frmRemarks::ask(question);
    // Left without Enter: the exam is dropped, as the pickers drop it, and
    // a profile's members with it.
    if (!details) {
        if (profileLoaded)
            RemoveProfileExams(code, *mshflexProfileList);
        RefuseRow(current);
        return false;
    }

    QString remarksText = details->remarks;
    remarksText.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    // A supervisor approved a STAT request only: the row stays STAT even
    // when the nurse picked routine in the dialog.
    grid.setTextMatrix(current, colStat, CashBasisBypass ? QStringLiteral("Y") : details->stat);
    grid.setTextMatrix(current, colRemarks, remarksText);
    grid.setTextMatrix(current, colSpecimen, details->specimen);
    grid.setTextMatrix(current, colTransplant, details->transplant);
    grid.setTextMatrix(current, colDialysis, details->dialysis);
    grid.setTextMatrix(current, colMorningPickUp, flagText(details->morningPickUp));
    grid.setTextMatrix(current, colPortable, flagText(details->portable));
    grid.setTextMatrix(current, colReason, details->reason);
    grid.setTextMatrix(current, colToInclude, flagText(details->toInclude));

    // The quantity lock: QTY opens for an exam that may be had more than once.
    const QString examCode = grid.TextMatrix(current, colCode);
    std::optional<double> maximum;
    if (laboratory)
        maximum = GetLabExamMaxQty(examCode);
    else if (deptCode == QLatin1String("XR"))
        maximum = GetXrayExamMaxQty(examCode);
    else if (deptCode == QLatin1String("US"))
        maximum = GetUltrasoundExamMaxQty(examCode);
    if (maximum)
        m_entry->setLocked(colQuantity, *maximum <= 1);
    CompleteAndAdvance(current, colCode);
    return true;
}

// ---- Enter in QTY and STAT.

bool frmRequest::EnterQuantity(int row)
{
    ui::FlexGrid &grid = *mshflexEntry;
    const QString deptCode = Department.trimmed();
    const QString examCode = grid.TextMatrix(row, colCode);
    double maximum = 0;
    QString onlyOne;
    if (deptCode == QLatin1String("LB")) {
        maximum = modStart::GetLabExamMaxQty(examCode);
        onlyOne = QStringLiteral("You may only enter one(1) as quantity for this procedure.");
    } else if (deptCode == QLatin1String("XR")) {
        maximum = modStart::GetXrayExamMaxQty(examCode);
        onlyOne = QStringLiteral("You can only enter one(1) as quantity for this procedure.");
    } else if (deptCode == QLatin1String("US")) {
        maximum = modStart::GetUltrasoundExamMaxQty(examCode);
        onlyOne = QStringLiteral("You can only enter one(1) as quantity for this procedure.");
    } else {
        // No quantity rule elsewhere: the quantity stays one.
        return true;
    }
    // The QTY as its box reads it, once: a whole number of exams (".5"
    // would bill half an exam, and is none).
    const double quantity = ui::numberOf(txtEntry->text(), ui::kinds::quantity()).value_or(0);
    if (quantity <= 0 || quantity > maximum) {
        ui::MsgBox(maximum == 1 ? onlyOne
                                : QStringLiteral("Quantity should be > 0 and <= ") + lookups::signedNumberText(maximum)
                                      + QStringLiteral("."),
                   ui::vbInformation, kNotification);
        ReenterCell();
        return false;
    }
    grid.setTextMatrix(row, colQuantity, txtEntry->text());
    // The price of one, kept since the lookup: a second quantity multiplies
    // it, not the total of the first.
    const double unit = m_unitPrice.value(examCode.trimmed());
    grid.setTextMatrix(row, colAmount, lookups::numberText(unit * quantity));
    return true;
}

void frmRequest::EnterStat(int row)
{
    const QString stat = txtEntry->text().toUpper();
    if (stat == QLatin1String("Y") || stat == QLatin1String("N")) {
        mshflexEntry->setTextMatrix(row, colStat, stat);
        return;
    }
    txtEntry->clear();
    ui::MsgBox(QStringLiteral("Please enter Y for STAT or N for ROUTINE."), ui::vbInformation, kNotification);
}

// ---- Accept, Close, Delete.

void frmRequest::cmdOption_Click(int Index)
{
    ui::FlexGrid &grid = *mshflexEntry;
    if (Index == 2) {
        const int row = grid.Row();
        if (!m_entry->confirmDelete(row, QStringLiteral("the request")))
            return;
        modStart::RemoveProfileExams(grid.TextMatrix(row, colCode).trimmed(), *mshflexProfileList);
        const bool removed = grid.Rows() > 2;
        m_entry->deleteRow(row, colCode);
        if (removed)
            m_entry->setLineCounter(m_entry->lineCounter() - 1);
        txtEntry->hide();
        m_entry->renumber();
        m_entry->returnKeyboard();
        return;
    }
    if (Index == 0) {
        // Every QTY read again as its typing reads it (".5" bills half an
        // exam), before anything is sent.
        if (m_entry->refusesNumberCells())
            return;
        const QString deptCode = txtDept->text().trimmed();
        if ((modStart::ClientName == QLatin1String("JEQ") || modStart::blnRequireRadioReason)
            && isOneOf(txtDept->text(), {"MR", "MI", "CT", "US", "XR"})) {
            for (int row = 1; row < grid.Rows() - 1; ++row) {
                if (grid.TextMatrix(row, colCode).isEmpty() || !grid.TextMatrix(row, colReason).isEmpty())
                    continue;
                ui::MsgBox(QStringLiteral("Please enter reason of procedure: ") + grid.TextMatrix(row, colDescription)
                               + QStringLiteral("  ."),
                           ui::vbCritical, kNotification);
                return;
            }
        }
        // The orders keep who approved a cash-basis request, so that the
        // send can log the bypass for them.
        const QString supervisor = modStart::CashBasisBypass ? modStart::CashBasisBypass->code.trimmed() : QString();
        const QString reason = modStart::CashBasisBypass ? modStart::CashBasisBypass->reason.trimmed() : QString();
        for (int source = 1; source < grid.Rows() && Orders; ++source) {
            if (grid.TextMatrix(source, colCode).isEmpty())
                continue;
            const auto cell = [&](int col) { return grid.TextMatrix(source, col); };
            Order order;
            order.Department = deptCode;
            order.Code = cell(colCode);
            order.Description = cell(colDescription);
            order.Quantity = cell(colQuantity);
            order.Amount = cell(colAmount);
            order.Section = cell(colSection);
            order.Stat = cell(colStat);
            order.Remarks = cell(colRemarks);
            order.Specimen = cell(colSpecimen);
            order.Transplant = cell(colTransplant);
            order.Dialysis = cell(colDialysis);
            order.MorningPickUp = cell(colMorningPickUp);
            order.Portable = cell(colPortable);
            order.Reason = cell(colReason);
            order.RequestingDoctor = cell(colRequestingDoctor);
            order.OnCallDoctor = cell(colOnCallDoctor);
            order.ToInclude = cell(colToInclude);
            order.ApprovingSupervisor = supervisor;
            order.ApprovalReason = reason;
            Orders->add(order);
        }
        CopyProfileList();
        // Accepted: the exams are the workspace's orders now.
        markClean();
    }
    leave();
}
