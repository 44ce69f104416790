// The shell of the assessment windows: the layout, the entry grid with its
// box, its locks and small line operations, the buttons, and the list of the
// admission's assessments with the revocation of an unpaid one.

#include "charges/AssessmentForm.h"

#include "lookups/EntryChecks.h"
#include "lookups/SaveRelies.h"

#include "charges/ChargeSaveChecks.h"

#include "charges/frmCdfViewing.h"
#include "charges/modCDF.h"
#include "lookups/EntryChecks.h"
#include "lookups/LookupValues.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/EntryForm.h"
#include "platform/ui/EntryGrid.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ListChoice.h"
#include "platform/ui/GridEntry.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/OfferText.h"
#include "startup/HospitalSettingsRead.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"
#include "startup/modUserChecks.h"

#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QScopeGuard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableView>

#include <utility>

namespace assessmentForm_detail {

/// The entry grid's columns and the fields of the line they show: the
/// format string's pieces, the box's lengths, number rules and hints. The
/// unit price opens per line (enterCell()). The blank columns after the
/// amount keep the grid as it has always looked (InitEntryGrid() sizes
/// them); the rest of a line lives in its fields.
ui::LineColumns<AssessmentForm::Line> entryTable(int columns)
{
    using F = AssessmentForm;
    using L = AssessmentForm::Line;
    ui::LineColumns<L> table = {
        {{F::colNumber, QStringLiteral("<# "), -1, true}},
        {{F::colDept, QStringLiteral("<Dept.Code"), -1, false, charges::kDepartmentCodeLength, nullptr, true,
          QStringLiteral("Type the Department Code.(See Department Codes for the list)")},
         &L::department},
        {{F::colItem, QStringLiteral("<Item Code"), -1, false, 8, nullptr, true,
          QStringLiteral("Type the Service Code or First letters of Service Name then Press the <Enter> Key.")},
         &L::item},
        {{F::colDescription, QStringLiteral("< Item   Description    "), -1, true, 35}, &L::description},
        {{F::colQuantity, QStringLiteral("<Quantity "), 1000, false, 0, &ui::kinds::measuredQuantity(), true,
          QStringLiteral("Type quantity to charge.")},
         &L::quantity},
        {{F::colUnitPrice, QStringLiteral("<Unit Price"), -1, false, 0, &ui::kinds::amount()}, &L::unitPrice},
        {{F::colAmount, QStringLiteral("<Amount "), -1, true}, &L::amount},
    };
    for (int col = F::colFirstBlank; col < columns; ++col)
        table.append(ui::LineColumn<L>{{col, QString(), -1, true}});
    return table;
}

} // namespace assessmentForm_detail

AssessmentForm::AssessmentForm(AssessmentKind kind, QWidget *parent)
    : PatientHeaderForm(QString::fromLatin1(kind.formName), kind.caption, parent), m_kind(std::move(kind))
{
    auto *fraDepartments = ui::make<QGroupBox>(this, "fraDepartments", QStringLiteral("Department Codes"));
    lvwDepartments = ui::make<ui::ListView>(fraDepartments, "lvwDepartments");
    lvwDepartments->setColumnHeaders({QStringLiteral("Code"), QStringLiteral("Department")}, {1000, 2400});
    lblDeptCode = ui::make<QLabel>(this, "lblDeptCode");

    fraCharges = ui::make<QGroupBox>(this, "fraCharges");
    mshflexEntry = ui::make<ui::FlexGrid>(fraCharges, "mshflexEntry");
    mshflexEntry->setCols(m_kind.entryColumns);
    mshflexEntry->setRows(2);
    txtEntry = ui::make<QLineEdit>(fraCharges, "txtEntry");
    auto *fraMessage = ui::make<QGroupBox>(this, "fraMessage", QStringLiteral("Message"));
    lblMessage = ui::make<QLabel>(fraMessage, "lblMessage");
    lblMessage->setWordWrap(true);
    // The hint changes with every cell; a message column that followed its
    // length would resize the grid under the entry box just laid on it.
    fraMessage->setFixedWidth(fraMessage->fontMetrics().horizontalAdvance(QStringLiteral("Department Codes for the list)"))
                              + 40);
    cmdCDF = ui::make<QPushButton>(this, "cmdCDF", QStringLiteral("CDF"));

    fraList = ui::make<QGroupBox>(this, "fraList", QStringLiteral("List of Assessments Entered"));
    mshflexList = ui::make<ui::FlexGrid>(fraList, "mshflexList");
    txtMessage = ui::make<QLineEdit>(fraList, "txtMessage");
    txtMessage->setText(m_kind.noAssessments);
    txtMessage->setReadOnly(true);
    txtMessage->setAlignment(Qt::AlignCenter);
    txtMessage->hide();
    // The note's run of blanks broke its line where the window was narrower;
    // a wrapping label breaks it where it must.
    lblNote = ui::make<QLabel>(this, "lblNote", m_kind.note.simplified());
    lblNote->setWordWrap(true);

    ui::createButtonArray(this, Command1, QStringLiteral("Command1"),
                          {QStringLiteral("&Save"), QStringLiteral("&Ignore All"), QStringLiteral("&Close"),
                           QStringLiteral("&Refresh"), QStringLiteral("&Delete")},
                          [this](int index) { Command1_Click(index); });
    ui::createButtonArray(this, cmdOption, QStringLiteral("cmdOption"), {m_kind.reprintCaption, m_kind.revokeCaption},
                          [this](int index) { cmdOption_Click(index); });
    cmdClose = Command1[2];
    // Its saves are its own: a doubt asks at its Save before the checks and
    // the signature, and reads the list again; so does a kept assessment,
    // after its slip is printed.
    m_work.follow({.reread = [this] { LoadAssessmentList(); }, .controls = {Command1[0]}});
    // No charge after the final discharge order was sent, where the hospital
    // says so: another computer may send it while her window is open.
    m_work.relyOn(m_write, [this] {
        QList<db::Relied> relied;
        if (modStart::Parameters().NoChargesAfterDOrder())
            relied << lookups::finalOrderNotSent(
                m_patient, QStringLiteral("Sorry, discharge order was already sent for this patient."));
        return relied;
    });
    setCancelButton(cmdClose);

    using namespace ui::layout;
    Column { grow(mshflexEntry) }.attachTo(fraCharges);
    Column { lblMessage }.attachTo(fraMessage);
    Column { grow(mshflexList), txtMessage }.attachTo(fraList);
    Column { grow(lvwDepartments) }.attachTo(fraDepartments);
    Row { grow(Column { fraPatientInfo,
                        grow(Row { grow(fraCharges), Column { Command1[4], Command1[0], Command1[1], Command1[2],
                                                              fraMessage, cmdCDF, lblDeptCode, st } },
                             3),
                        grow(fraList, 2),
                        Row { grow(lblNote), Command1[3], cmdOption[0], cmdOption[1] } }),
          fraDepartments }
        .attachTo(this);
    cmdCDF->hide();
    cmdCDF->setEnabled(false);
    // The opener leaves the station's code here for whoever needs it; shown,
    // it read as a stray caption under the buttons.
    lblDeptCode->hide();
    // The header, the grid's columns and the list want most of the screen.
    resize(1340, 700);

    const ui::LineColumns<Line> table = assessmentForm_detail::entryTable(m_kind.entryColumns);
    m_entry = new ui::EntryGrid(mshflexEntry, txtEntry, ui::entryColumns(table), this);
    // Lines typed and not saved: Close and Escape ask the form's question
    // always, the window's X when the lines would be lost.
    ui::UnsavedWork typedLines = ui::unsavedEntry(*m_entry);
    typedLines.question = QStringLiteral("Entered charge(s) will not be saved. \r\n") + m_kind.closeQuestion;
    guardUnsavedWork(std::move(typedLines));
    // The quantity box refuses every character but digits, Escape too: the
    // form takes Escape before its boxes, so that it asks in every column.
    setEscapeBeforeControls(true);
    m_lines = &charges::ChargeLines::on(*m_entry, table);
    m_entry->setRowComplete([this](int row) { return IsRowComplete(row); });
    m_entry->setNumbering(ui::EntryGrid::Numbering::ByPlace);
    m_entry->connectHandlers(this, &AssessmentForm::mshflexEntry_EnterCell, &AssessmentForm::mshflexEntry_LeaveCell,
                             &AssessmentForm::txtEntry_KeyDown, &AssessmentForm::txtEntry_KeyPress,
                             &AssessmentForm::mshflexEntry_Scroll);

    m_steps = std::make_unique<charges::ChargeLineSteps>(*m_entry, *m_lines, *lvwDepartments, entryLineRules());
    m_steps->setPlaceBox([this] { mshflexEntry_EnterCell(); });
    m_entry->setOpenBoxStep([this] { return enterStep(mshflexEntry->Col()); });
    // A cash line's quantity not above zero is refused in the quantity
    // step's words, at Enter and at the save alike; the clinical form's
    // laboratory lines have words of their own for it.
    if (m_kind.cashLines)
        m_entry->setOwnWords(colQuantity, lookups::zeroQuantityWords());
    txtEntry->installEventFilter(this);

    ui::connect(lvwDepartments, &ui::ListView::DblClick, this, &AssessmentForm::lvwDepartments_DblClick);
    ui::connect(mshflexList, &ui::FlexGrid::Click, this, &AssessmentForm::mshflexList_Click);
    ui::connect(mshflexList, &ui::FlexGrid::DblClick, this, &AssessmentForm::mshflexList_DblClick);
    m_listChoice = new ui::ListChoice(*mshflexList);
    ui::connect(mshflexList, &ui::FlexGrid::KeyPress, this, &AssessmentForm::mshflexList_KeyPress);
    ui::connect(cmdCDF, &QPushButton::clicked, this, &AssessmentForm::cmdCDF_Click);

    // F3 deletes the current line wherever the focus is; an apostrophe
    // never reaches a box, as typed values end up in the assessment's calls.
    ui::EntryGrid::previewKeys(this, QString::fromLatin1(m_kind.formName) + QStringLiteral(".Form_KeyDown"),
                               [this] { DeleteEntryRow(); });

    ui::connect(this, &ui::Form::Load, this, &AssessmentForm::Form_Load);
    ui::connect(this, &ui::Form::Activate, this, &AssessmentForm::LoadAssessmentList);
}

void AssessmentForm::setPatient(const PatientInWork &patient)
{
    m_patient = patient;
    m_steps->setPatient(patient);
    showPatient(patient);
}

void AssessmentForm::Form_Load()
{
    InitEntryGrid();
}

// ---- The entry grid.

void AssessmentForm::InitEntryGrid()
{
    txtEntry->clear();

    ui::FlexGrid &grid = *mshflexEntry;
    m_entry->layOut(colDept);
    grid.setColWidth(colQuantity, 1000);
    grid.setColWidth(colNumber, grid.ColWidth(colDescription) / 3 + 50);
    const int codeWidth = 2 * grid.ColWidth(colNumber) - 300;
    grid.setColWidth(colDept, codeWidth);
    grid.setColWidth(colItem, codeWidth);
    grid.setColWidth(colDescription, 4 * grid.ColWidth(colQuantity));

    // The layout follows the settings as they are now: as read just after
    // a save, or read here.
    if (m_settingsRead) {
        const QList<db::Recordset> settings = *std::exchange(m_settingsRead, std::nullopt);
        modStart::ApplyHospitalSettings(settings.at(0), settings.at(1), settings.at(2));
    } else {
        modStart::LoadHospitalSettings();
    }
    const int amountWidth = modStart::IsShowAmount ? 1000 : 0;
    grid.setColWidth(colUnitPrice, amountWidth);
    grid.setColWidth(colAmount, amountWidth);
    for (int col = colFirstBlank; col < colFirstHidden; ++col)
        grid.setColWidth(col, 1);
    for (int col = colFirstHidden; col <= m_kind.lastHiddenColumn; ++col)
        grid.setColWidth(col, 0);
    grid.setRowHeightMin(grid.RowHeight(1));

    PlaceEntryBox(colDept, 1);
    mshflexList->setEnabled(false);
    cmdOption[0]->setEnabled(false);
    cmdOption[1]->setEnabled(false);

    const bool fund = modStart::ClientName == QStringLiteral("ZORV") && modCDF::ComputeCDF(m_patient.IdNum, m_patient.HospNum);
    cmdCDF->setEnabled(fund);
    cmdCDF->setVisible(fund);
}

bool AssessmentForm::IsLockedColumn(int col) const
{
    // The box serves columns 1 to 6; the price column stays shut while the
    // hospital hides prices, since the box would lie over nothing.
    if (col < colDept || col > colAmount)
        return true;
    if (col == colUnitPrice && !modStart::IsShowAmount)
        return true;
    return m_entry->isLocked(col);
}

void AssessmentForm::PlaceEntryBox(int col, int row)
{
    const Line &line = m_lines->line(row);
    if (!IsLockedColumn(col)) {
        if (col > colDept && line.department.trimmed().isEmpty())
            return;
        if (col > colDescription && line.description.trimmed().isEmpty())
            return;
        const QString hint = m_entry->prompt(col);
        if (!hint.isEmpty())
            lblMessage->setText(hint);
        m_entry->place(row, col);
    }
    txtEntry->setText(m_entry->cellText(row, col));
    ui::offerText(*txtEntry);
}

void AssessmentForm::mshflexEntry_EnterCell()
{
    enterCell();
}

void AssessmentForm::enterCell()
{
    const ui::FlexGrid &grid = *mshflexEntry;
    const int row = grid.Row();
    const int col = grid.Col();
    if (row < 1)
        return;
    // A doctor's fee, an item without a fixed rate, or a hospital that lets
    // nurses edit amounts opens the unit price.
    const Line &line = m_lines->line(row);
    const bool priceOpen = line.department == QStringLiteral("MD") || line.fixedRate == QStringLiteral("N")
                           || modStart::IsAllowEditAmount;
    m_entry->setLocked(colUnitPrice, !priceOpen);
    // The quantity box takes the line's own kind of quantity: decimals only
    // where the line may be charged in parts.
    if (col == colQuantity)
        m_entry->entry().setNumberKind(colQuantity, &charges::ChargeLineSteps::quantityKind(line),
                                       m_entry->numberName(colQuantity));
    const int length = m_entry->column(col).maxLength;
    txtEntry->setMaxLength(length > 0 ? length : 32767);
    txtEntry->setText(m_entry->cellText(row, col));
    ui::offerText(*txtEntry);
    PlaceEntryBox(col, row);
    if (txtEntry->isVisible())
        txtEntry->setFocus(Qt::OtherFocusReason);
}

void AssessmentForm::mshflexEntry_LeaveCell()
{
    m_entry->takeOpenNumber();
    m_entry->hide();
    if (!m_kind.addsLineOnLeave)
        return;
    const ui::FlexGrid &grid = *mshflexEntry;
    const int maxItems = modStart::AssessmentMaxItems;
    if ((maxItems == 0 || grid.Rows() <= maxItems) && grid.Col() <= colFirstBlank && IsRowComplete(grid.Row()))
        AddEntryRow(grid.Row());
}

void AssessmentForm::mshflexEntry_Scroll()
{
    // Laying the box brings its cell into view, which scrolls the grid
    // again: the box follows the first scroll only.
    if (m_followingScroll)
        return;
    const QScopedValueRollback following(m_followingScroll, true);
    // The box is laid again with its cell's text: a number typed there and
    // not entered goes into the cell first, as Enter takes it, rather than
    // being replaced by what the cell held.
    m_entry->takeOpenNumber();
    const ui::FlexGrid &grid = *mshflexEntry;
    if (grid.Row() >= 1)
        PlaceEntryBox(grid.Col(), grid.Row());
}

bool AssessmentForm::IsRowComplete(int row) const
{
    return row >= 1 && row <= m_lines->count() && charges::isAssessable(m_lines->line(row), m_kind.positiveAmounts);
}

void AssessmentForm::AddEntryRow(int row)
{
    m_entry->addRowIfComplete(row);
}

bool AssessmentForm::IsListedDepartment(const QString &code) const
{
    return m_steps->IsDepartmentListed(code);
}

bool AssessmentForm::IsDuplicateItem(const QString &itemCode) const
{
    return m_steps->IsDuplicateItem(itemCode);
}

bool AssessmentForm::RowHasEntries(int row) const
{
    return m_entry->hasData(row);
}

void AssessmentForm::DeleteEntryRow()
{
    const int row = mshflexEntry->Row();
    if (!m_entry->deleteAsked(row, m_lines->line(row).description, colDept))
        return;
    // The box waits until the nurse comes back to a cell.
    m_entry->hide();
    m_entry->returnKeyboard();
}

// ---- Typing.

bool AssessmentForm::eventFilter(QObject *watched, QEvent *event)
{
    // The box's length follows the column it lies on.
    if (watched == txtEntry && event->type() == QEvent::FocusIn) {
        const int length = m_entry->column(mshflexEntry->Col()).maxLength;
        txtEntry->setMaxLength(length > 0 ? length : 32767);
    }
    return PatientHeaderForm::eventFilter(watched, event);
}

void AssessmentForm::txtEntry_KeyPress(int &keyAscii)
{
    // Quantity and price: digits, the point and the slash; the rest in capitals.
    m_entry->filterKeyPress(keyAscii);
}

// ---- The other controls.

void AssessmentForm::lvwDepartments_DblClick()
{
    if (mshflexEntry->Col() != colDept)
        return;
    const int index = lvwDepartments->selectedIndex();
    if (index < 0)
        return;
    txtEntry->setText(lvwDepartments->itemText(index));
    txtEntry->setFocus(Qt::OtherFocusReason);
}

void AssessmentForm::Command1_Click(int index)
{
    switch (index) {
    case 0:
        SaveAssessment();
        break;
    case 1:
        // Asked only over typed lines, Enter keeping them.
        if (mayDrop(m_kind.ignoreQuestion, m_kind.ignoreTitle)) {
            InitEntryGrid();
            if (txtEntry->isVisible())
                txtEntry->setFocus(Qt::OtherFocusReason);
        }
        break;
    case 2:
        leaveConfirmed(m_kind.closeQuestion, QStringLiteral("Confirmation"));
        break;
    case 3:
        LoadAssessmentList();
        break;
    case 4:
        DeleteEntryRow();
        break;
    default:
        break;
    }
}

void AssessmentForm::cmdOption_Click(int index)
{
    if (index == 1)
        mshflexList_DblClick();
    else
        ui::guard(QString::fromLatin1(m_kind.formName) + QStringLiteral(".cmdOption_Click"), [this] { ReprintAssessment(); });
}

void AssessmentForm::cmdCDF_Click()
{
    ui::showModal(ui::form<frmCdfViewing>());
}

// ---- The list of assessments.

void AssessmentForm::LoadAssessmentList()
{
    ui::FlexGrid &list = *mshflexList;
    m_listFailed = true;
    list.setRedraw(false);
    // A read that fails leaves the list drawn as it stands.
    const auto redraw = qScopeGuard([&list] { list.setRedraw(true); });
    // Read anew (after a save or a revoke), the list keeps the line she
    // chose by its assessment and question, wherever it now stands; her
    // line gone, none is chosen and Enter revokes nothing.
    // Her line gone, Reprint and Revoke wait for her next choice (this runs
    // once her choice is given back, at the end).
    const auto buttons = qScopeGuard([this, &list] {
        if (list.chosenRow() < 0) {
            cmdOption[0]->setEnabled(false);
            cmdOption[1]->setEnabled(false);
        }
    });
    ui::KeptChoice kept(list, ui::FlexGrid::keyColumns({lcAssessment, lcQuestion}));
    // The rows a save read with its slip just after its COMMIT, or read here.
    const db::Recordset rows = m_listRead ? *std::exchange(m_listRead, std::nullopt)
                                          : db::shared().callProcedure(m_kind.statusProcedure, {m_patient.IdNum});
    list.Clear();
    list.setRows(2);
    list.setCols(int(m_kind.listWidths.size()));
    for (int col = 0; col < int(m_kind.listWidths.size()); ++col)
        list.setColWidth(col, col == lcQuestion && !modStart::IsShowAmount ? 0 : m_kind.listWidths[col]);
    if (rows.eof()) {
        // The empty list still says what it would show.
        for (int col = 1; col < list.Cols() && col - 1 < rows.fieldCount(); ++col)
            list.setTextMatrix(0, col, rows.fieldName(col - 1));
        list.setEnabled(false);
        txtMessage->show();
    } else {
        list.setDataSource(rows);
        txtMessage->hide();
        list.setEnabled(true);
        if (m_kind.selectsFirstRow)
            list.setRow(1);
    }
    // The status decides what the nurse may do with a line: it is shown
    // beside the line's particulars, not nine columns off to the right.
    QHeaderView &header = *list.view()->horizontalHeader();
    if (list.Cols() > lcStatus && header.visualIndex(lcStatus) != lcQuestion + 1)
        header.moveSection(header.visualIndex(lcStatus), lcQuestion + 1);
    m_listFailed = false;
}

void AssessmentForm::mshflexList_Click()
{
    // Slips are reprinted only where the hospital prints them.
    cmdOption[0]->setEnabled(modStart::IsPrintChargeSlip);
    cmdOption[1]->setEnabled(true);
}

void AssessmentForm::mshflexList_KeyPress(int &keyAscii)
{
    // The note under the list tells the nurse that Enter on a row revokes it:
    // a row she chose (clicked, or reached with the arrow keys), never the
    // one that stands current on a list she merely reached by Tab.
    if (keyAscii != 13)
        return;
    keyAscii = 0;
    if (!m_listChoice->made())
        return;
    mshflexList_Click();
    mshflexList_DblClick();
}

void AssessmentForm::mshflexList_DblClick()
{
    const ui::FlexGrid &list = *mshflexList;
    const int row = list.chosenRow();
    if (!list.isEnabled() || row < 1 || row >= list.Rows() || list.Cols() <= lcStatus)
        return;
    revoke({list.TextMatrix(row, lcAssessment), list.TextMatrix(row, lcQuestion), list.TextMatrix(row, lcStatus)});
}

QString AssessmentForm::revokeRefusal(const QString &status) const
{
    const QString upper = status.toUpper().trimmed();
    if (upper == QStringLiteral("REVOKED"))
        return m_kind.alreadyRevoked;
    // The cashier's receipt number ("OR...") or a slip already given out.
    if (status.left(2).toUpper().trimmed() == QStringLiteral("OR") || upper == QStringLiteral("GIVEN"))
        return m_kind.alreadyProcessed;
    return {};
}

std::optional<QString> AssessmentForm::statusNow(const QString &assessment) const
{
    // The list shows the procedure's columns from its second on.
    db::Recordset rows = db::shared().callProcedure(m_kind.statusProcedure, {m_patient.IdNum});
    for (; !rows.eof(); rows.moveNext()) {
        if (rows.field(lcAssessment - 1).toString().trimmed() == assessment.trimmed())
            return rows.field(lcStatus - 1).toString();
    }
    return std::nullopt;
}

void AssessmentForm::revoke(const ChosenAssessment &chosen)
{
    if (const QString refused = revokeRefusal(chosen.status); !refused.isEmpty()) {
        ui::MsgBox(refused, ui::vbExclamation, ui::kNotification);
        return;
    }
    if (ui::MsgBox(QStringLiteral("Are you sure you want to revoke ") + chosen.question + QLatin1Char('?'),
                   ui::vbQuestion | ui::vbYesNo, QStringLiteral("Confirmation"))
        == ui::vbNo) {
        if (m_kind.reloadsOnNo)
            LoadAssessmentList();
        return;
    }
    m_listFailed = false;
    // The nurse who signed must hold the right, whoever is logged in.
    const std::optional<modUserChecks::Signer> signer =
        modUserChecks::sign({.cancellation = true,
                             .retryQuestion = m_kind.validateAgain,
                             // Enter gives the revoke up: a signature that
                             // cannot be completed is not asked for again.
                             .retryIcon = ui::vbQuestion | ui::vbDefaultButton2,
                             .right = QStringLiteral("22"),
                             .noRightMessage = m_kind.noRevokeRight});
    // The list is read again as the signature's window closes. When the
    // database did not answer it, the boundary has told the nurse that
    // nothing was saved: so it must be, and the revoke stops here.
    if (!signer || m_listFailed)
        return;
    db::Connection &database = db::shared();
    const QString refused = m_revoke.run(database, [&] {
        // The list may be older than the assessment: one revoked or paid
        // meanwhile (at the cashier, or here by a revoke whose list could
        // not be read again) is not revoked again.
        const std::optional<QString> status = statusNow(chosen.assessment);
        const QString refusal = status ? revokeRefusal(*status) : m_kind.alreadyRevoked;
        if (refusal.isEmpty())
            database.callProcedure(QStringLiteral("STATION..sp_Nurse_Revoke_Assessment"),
                                   {m_patient.IdNum, chosen.assessment, signer->code, signer->reason});
        return refusal;
    });
    if (!refused.isEmpty()) {
        ui::MsgBox(refused, ui::vbExclamation, ui::kNotification);
        LoadAssessmentList();
        return;
    }
    cmdOption[1]->setEnabled(false);
    LoadAssessmentList();
    // The nurse is told it is done; the list shows the assessment revoked.
    ui::MsgBox(QStringLiteral("Assessment successfully revoked."), ui::vbInformation, ui::kNotification);
}
