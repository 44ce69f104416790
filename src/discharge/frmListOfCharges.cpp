#include "discharge/frmListOfCharges.h"

#include "discharge/DischargeOrderFrame.h"

#include "lookups/modStartPatientProblems.h"
#include "platform/db/AsRead.h"
#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Convert.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LeaveGuard.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/SaveOutcome.h"
#include "startup/PatientInWork.h"
#include "startup/modUserChecks.h"
#include "startup/modStart.h"
#include "startup/modStartErrors.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace frmListOfCharges_detail {

/// Both grids' designed width in twips; two columns take a share of the
/// width the grid has.
constexpr int kChargeGridWidth = 7335;
/// The room the grids are given on screen: every shown column of the upper
/// grid without scrolling sideways.
constexpr int kChargeGridRoom = 10200;

/// Widths in twips per column: upper grid, lower grid. -1 leaves the grid's
/// default; 0 hides the column; the two shares are worked out from the
/// grid's width.
struct ChargeColumnWidth
{
    int upper;
    int lower;
};
constexpr int kShareOf15 = -15;
constexpr int kShareOf13 = -13;
constexpr std::array<ChargeColumnWidth, frmListOfCharges::ChargeColumns> kChargeWidths{{
    {0, 0},                   // row number
    {0, 0},                   // mark
    {kShareOf15, kShareOf15}, // department
    {kShareOf13, kShareOf13}, // item
    {5000, 5000},             // description
    {-1, -1},                 // slip
    {0, 0},                   // stock location
    {0, 0},                   // carried
    {0, 0},                   // copied
    {300, 0},                 // upper only
    {0, 0},                   // charge key
}};

/// A mark that leaves a charge out; any other counts as chosen.
const QString kNotChosen = QStringLiteral("1");
const QString kChosen = QStringLiteral("2");
const QString kCopiedDown = QStringLiteral("A");

bool isFilled(const QString &text)
{
    return !text.trimmed().isEmpty();
}

} // namespace frmListOfCharges_detail

frmListOfCharges::frmListOfCharges(QWidget *parent) : ui::Form(parent)
{
    using namespace frmListOfCharges_detail;
    setObjectName(QStringLiteral("frmListOfCharges"));
    setWindowTitle(QStringLiteral("List Of Charges"));
    lblPSI[0] = ui::make<QLabel>(this, "lblPSI(0)", QStringLiteral("List Of Charges"));
    lblPSI[1] = ui::make<QLabel>(this, "lblPSI(1)", QStringLiteral("Charges for Patient Problem"));
    for (QLabel *label : lblPSI) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    txtPP = ui::make<QLineEdit>(this, "txtPP");
    txtPP->setReadOnly(true);
    // The caller's problem shows whole, however long its description.
    connect(txtPP, &QLineEdit::textChanged, txtPP, [this](const QString &text) {
        txtPP->setMinimumWidth(txtPP->fontMetrics().horizontalAdvance(text) + 4 * txtPP->fontMetrics().averageCharWidth());
    });
    Label1 = ui::make<QLabel>(this, "Label1", QStringLiteral("Patient Problem"));
    cboPatientProblem = ui::make<QComboBox>(this, "cboPatientProblem");
    cboPatientProblem->setMinimumContentsLength(30);
    mshCharges = ui::make<ui::FlexGrid>(this, "mshCharges");
    mshChargesForPP = ui::make<ui::FlexGrid>(this, "mshChargesForPP");
    for (ui::FlexGrid *grid : {mshCharges, mshChargesForPP}) {
        grid->setCols(ChargeColumns);
        grid->setRowSelection(true);
        grid->setMinimumSize(ui::twipsToPixelsX(kChargeGridRoom), ui::twipsToPixelsY(2200));
    }
    cmdSave[0] = ui::make<QPushButton>(this, "cmdSave(0)", QStringLiteral("Save"));
    cmdSave[1] = ui::make<QPushButton>(this, "cmdSave(1)", QStringLiteral("Close"));
    setCancelButton(cmdSave[1]);
    using namespace ui::layout;
    Column {
        lblPSI[0],
        Row { grow(txtPP), Label1, cboPatientProblem },
        grow(mshCharges),
        lblPSI[1],
        grow(mshChargesForPP),
        Row { st, cmdSave[1], cmdSave[0] },
    }.attachTo(this);

    ui::connect(this, &ui::Form::Load, this, &frmListOfCharges::Form_Load);
    ui::connect(cboPatientProblem, &QComboBox::activated, this, &frmListOfCharges::cboPatientProblem_Click);
    ui::connect(mshCharges, &ui::FlexGrid::DblClick, this, &frmListOfCharges::mshCharges_DblClick);
    ui::connect(mshChargesForPP, &ui::FlexGrid::DblClick, this, &frmListOfCharges::mshChargesForPP_DblClick);
    for (int i = 0; i < 2; ++i)
        ui::connect(cmdSave[static_cast<size_t>(i)], &QPushButton::clicked, this, [this, i] { cmdSave_Click(i); },
                    QStringLiteral("frmListOfCharges.cmdSave"));
    // Charges marked and copied to the problem, not yet saved, ask before
    // Close, Escape, the window's X or another problem's lists drop them.
    guardUnsavedWork({[this] {
                          return QVariant(ui::typedValues({mshCharges, mshChargesForPP}));
                      },
                      ui::unsavedEntryQuestion()});
}

void frmListOfCharges::setPatient(const PatientInWork &patient)
{
    m_idNum = patient.IdNum;
    m_hospNum = patient.HospNum;
}

void frmListOfCharges::Form_Load()
{
    LoadClaimableProblems();
    LoadPostedCharges();
    LoadProblemCharges();
    m_problemShown = cboPatientProblem->currentIndex();
    markClean();
}

void frmListOfCharges::cboPatientProblem_Click()
{
    if (!mayLeave()) {
        cboPatientProblem->setCurrentIndex(m_problemShown);
        return;
    }
    m_problemCode = modStart::GetPatientProblemCode(cboPatientProblem->currentText());
    LoadPostedCharges();
    LoadProblemCharges();
    m_problemShown = cboPatientProblem->currentIndex();
    markClean();
}

void frmListOfCharges::mshCharges_DblClick()
{
    using namespace frmListOfCharges_detail;
    ui::FlexGrid &grid = *mshCharges;
    const int row = grid.Row();
    if (row < 1)
        return;
    grid.setRedraw(false);
    const QString mark = grid.TextMatrix(row, Mark) == kNotChosen ? kChosen : kNotChosen;
    grid.setTextMatrix(row, Mark, mark);
    const qint64 color = mark == kNotChosen ? qint64(ui::vbWindowText) : qint64(ui::vbRed);
    for (int col = Mark; col < grid.Cols(); ++col)
        grid.setCellForeColor(row, col, color);
    grid.setRedraw(true);
    MoveMarkedCharges();
}

void frmListOfCharges::mshChargesForPP_DblClick()
{
    // A database that did not answer is told by the error boundary and the
    // lists stay as they stand (a removal in doubt is looked for there); any
    // other failure is reported, and both lists are read again below.
    ui::exceptDatabaseFaults([this] { RemoveProblemCharge(); },
                             [](const std::exception &error) { modStart::ShowError(error); });
    // Whatever the nurse decided, both lists show the database again: marks
    // and copies not yet saved are gone.
    LoadPostedCharges();
    LoadProblemCharges();
    markClean();
}

void frmListOfCharges::cmdSave_Click(int index)
{
    if (index == 0)
        SaveProblemCharges();
    else if (index == 1)
        ui::Forms::Unload(this);
}

void frmListOfCharges::LoadClaimableProblems()
{
    m_problemCode = QStringLiteral("X");
    const db::Recordset rows = db::shared().query(QStringLiteral("SELECT B.DESCRIPTION as Description "
                                                                 "FROM STATION..tbPatientProblem A "
                                                                 "LEFT OUTER JOIN Build_File..tbPatientProblem B "
                                                                 "ON A.PPCODE = B.PPCODE "
                                                                 "WHERE A.idnum = ? "
                                                                 "AND B.AllowSeparateClaim = '1'"),
                                                  {m_idNum});
    if (rows.eof())
        return;
    cboPatientProblem->clear();
    for (int row = 0; row < rows.recordCount(); ++row)
        cboPatientProblem->addItem(rows.value(row, 0).toString());
    // The nurse chooses the problem; none is chosen for her.
    cboPatientProblem->setCurrentIndex(-1);
}

void frmListOfCharges::resetChargeGrid(ui::FlexGrid &grid, bool upper)
{
    using namespace frmListOfCharges_detail;
    grid.Clear();
    grid.setCols(ChargeColumns);
    grid.setRows(2);
    // The shares follow the width the grid has once shown, else its design.
    const int width = grid.isVisible() ? ui::pixelsToTwipsX(grid.width()) : kChargeGridWidth;
    for (int col = 0; col < ChargeColumns; ++col) {
        const int set = upper ? kChargeWidths[size_t(col)].upper : kChargeWidths[size_t(col)].lower;
        if (set == kShareOf15 || set == kShareOf13)
            grid.setColWidth(col, width / -set);
        else if (set >= 0)
            grid.setColWidth(col, set);
    }
}

void frmListOfCharges::LoadPostedCharges()
{
    resetChargeGrid(*mshCharges, true);
    m_postedRead = db::Recordset();
    const db::Recordset rows = db::shared().callProcedure(QStringLiteral("STATION..NURSE_ChargesPosted_forTesting"),
                                                          {m_idNum, m_hospNum, modStart::StationID, QStringLiteral("1"),
                                                           QString()});
    m_postedRead = rows;
    if (rows.eof())
        return;
    mshCharges->setDataSource(rows);
    mshCharges->AddItem(QString());
}

void frmListOfCharges::LoadProblemCharges()
{
    resetChargeGrid(*mshChargesForPP, false);
    m_problemRead = db::Recordset();
    const db::Recordset rows = db::shared().callProcedure(QStringLiteral("STATION..NURSE_ChargesPosted_forTesting"),
                                                          {m_idNum, m_hospNum, modStart::StationID, QStringLiteral("2"),
                                                           m_problemCode});
    m_problemRead = rows;
    if (rows.eof()) {
        // Nothing assigned yet: the headings of the posted charges name the
        // columns the copies fill.
        for (int col = 0; col < ChargeColumns; ++col)
            mshChargesForPP->setTextMatrix(0, col, mshCharges->TextMatrix(0, col));
        return;
    }
    // Two blank rows: copied charges go below the assigned ones, apart.
    mshChargesForPP->setDataSource(rows);
    mshChargesForPP->AddItem(QString());
    mshChargesForPP->AddItem(QString());
}

void frmListOfCharges::MoveMarkedCharges()
{
    using namespace frmListOfCharges_detail;
    ui::FlexGrid &upper = *mshCharges;
    ui::FlexGrid &lower = *mshChargesForPP;
    const int lastRow = upper.Rows() - 1;
    for (int row = 1; row <= lastRow; ++row) {
        const int target = isFilled(lower.TextMatrix(1, Department)) ? lower.Rows() - 1 : 1;
        if (upper.TextMatrix(row, Mark) != kChosen || upper.TextMatrix(row, Copied) == kCopiedDown ||
            upper.TextMatrix(row, Slip).trimmed() == lower.TextMatrix(target, Slip).trimmed())
            continue;
        lower.setTextMatrix(target, RowNumber, QString::number(lower.Rows() - 1));
        for (int col = Mark; col <= Carried; ++col)
            lower.setTextMatrix(target, col, upper.TextMatrix(row, col).trimmed());
        lower.AddItem(QString());
        lower.setTextMatrix(target, ChargeKey, upper.TextMatrix(row, ChargeKey).trimmed());
        upper.setTextMatrix(row, Copied, kCopiedDown);
    }
}

QVariantList frmListOfCharges::chargeArguments(int row, const QString &problemCode) const
{
    using namespace frmListOfCharges_detail;
    const ui::FlexGrid &lower = *mshChargesForPP;
    return {lower.TextMatrix(row, ChargeKey),
            lower.TextMatrix(row, Department),
            lower.TextMatrix(row, Item),
            lower.TextMatrix(row, Slip),
            problemCode,
            isFilled(lower.TextMatrix(row, StockLocation)) ? QStringLiteral("0") : QStringLiteral("1")};
}

void frmListOfCharges::RemoveProblemCharge()
{
    // The charge double-clicked is the one asked about; Enter keeps it.
    if (ui::MsgBox(QStringLiteral("Are you sure you want to remove this item? "),
                   ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2, ui::kConfirmation) != ui::vbYes)
        return;
    if (!modUserChecks::sign({.retryQuestion = QStringLiteral("Changes not saved. ") + ui::kCrLf
                                               + QStringLiteral("Are you sure you want to save these charges?")}))
        return;
    using namespace frmListOfCharges_detail;
    const int row = mshChargesForPP->Row();
    const QString key = mshChargesForPP->TextMatrix(row, ChargeKey).trimmed();
    const bool fromStock = isFilled(mshChargesForPP->TextMatrix(row, StockLocation));
    // The list may be older than the table (another station's removal, or a
    // removal kept whose list could not be read again), and a copy not yet
    // saved is no charge of the problem: the procedure would take the charge
    // off whatever problem holds it. Only a charge the problem still holds
    // goes; otherwise nothing is written and the nurse is told so.
    db::Connection &connection = db::shared();
    const bool removed = m_removeCharge.run(connection, [&] {
        const db::Recordset held = connection.callProcedure(QStringLiteral("STATION..NURSE_ChargesPosted_forTesting"),
                                                            {m_idNum, m_hospNum, modStart::StationID, QStringLiteral("2"),
                                                             m_problemCode});
        // The procedure's k-th column fills grid column k: field k - 1.
        bool holds = false;
        for (int i = 0; i < held.recordCount() && !holds; ++i)
            holds = held.value(i, ChargeKey - 1).toString().trimmed() == key
                    && isFilled(held.value(i, StockLocation - 1).toString()) == fromStock;
        if (!holds)
            return false;
        connection.callProcedure(QStringLiteral("STATION..Nurse_RemovePatientProblemCode"), chargeArguments(row, QString()));
        return true;
    });
    if (!removed)
        ui::MsgBox(QStringLiteral("This charge is no longer assigned to the patient problem. Nothing was changed."),
                   ui::vbInformation, ui::kNotification);
}

bool frmListOfCharges::chargesAsShown(db::Connection &connection) const
{
    db::Batch now(connection);
    for (const char *mode : {"1", "2"})
        now.call(QStringLiteral("STATION..NURSE_ChargesPosted_forTesting"),
                 {m_idNum, m_hospNum, modStart::StationID, QLatin1String(mode), mode[0] == '2' ? m_problemCode : QString()});
    const QList<db::Recordset> answers =
        now.answerEach({"charges by problem", "questions", QStringLiteral("STATION..NURSE_ChargesPosted_forTesting")});
    const auto rowsOf = [](const db::Recordset &read) {
        QList<QVariantList> rows;
        for (const QVector<QVariant> &row : read.rows())
            rows << QVariantList(row.cbegin(), row.cend());
        return rows;
    };
    return db::sameRows(rowsOf(m_postedRead), answers.at(0)) && db::sameRows(rowsOf(m_problemRead), answers.at(1));
}

bool frmListOfCharges::IsChargeRowComplete(int row) const
{
    // Untrimmed, as the rows the procedure returns are judged.
    return !mshChargesForPP->TextMatrix(row, Description).isEmpty() &&
           !mshChargesForPP->TextMatrix(row, Department).isEmpty();
}

void frmListOfCharges::SaveProblemCharges()
{
    m_problemCode = modStart::GetPatientProblemCode(cboPatientProblem->currentText());
    // A description not in the code table has been refused already; the
    // charges would otherwise be assigned to no problem.
    if (m_problemCode.isEmpty())
        return;
    if (!modUserChecks::sign({.retryQuestion = QStringLiteral("Charges were not saved. ") + ui::kCrLf
                                               + QStringLiteral("Are you sure you want to save these charges?")}))
        return;
    // Every complete row goes, the charges already assigned as well: the
    // procedure sets the same problem on them again. All rows or none, the
    // calls sent to the server as one batch rather than a trip each. The
    // rows go only over the lists as she saw them: a charge another station
    // assigned or took off since would otherwise be moved back unseen.
    db::Connection &connection = db::shared();
    const bool saved = m_saveCharges.run(connection, [&] {
        if (!chargesAsShown(connection))
            return false;
        db::Batch batch(connection);
        const int lastRow = mshChargesForPP->Rows() - 1;
        for (int row = 1; row <= lastRow; ++row) {
            if (IsChargeRowComplete(row))
                batch.call(QStringLiteral("STATION..Nurse_AppendPatientProblemID_forTesting"), chargeArguments(row, m_problemCode));
        }
        batch.run();
        return true;
    });
    if (!saved) {
        ui::MsgBox(QStringLiteral("The charges of the patient problem were changed at another station since this window "
                                  "read them. Nothing was saved; your entries are still on the screen."),
                   ui::vbInformation, ui::kNotification);
        return;
    }
    markClean();
    ui::tell(QStringLiteral("Successffuly Saved"), ui::vbInformation);
    ui::Forms::Unload(this);
}
