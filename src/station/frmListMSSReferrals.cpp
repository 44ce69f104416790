/*
 * Lists a station's referrals, colours the statuses it knows and lets the nurse view, print or
 * revoke the one chosen. LoadList fetches the rows into m_rows, binds them to the grid and colours
 * them, then mshReferrals_Click sets the buttons from the choice. The actions read the chosen
 * referral from m_rows through chosen() and referralAt(), not from the grid's text, so grid and
 * recordset must keep the same row order. While a reload paints, m_painting keeps grid events from
 * touching the buttons.
 */
#include "station/frmListMSSReferrals.h"

#include "lookups/modStartPatientLookups.h"
#include "platform/db/Connection.h"
#include "platform/sys/Settings.h"
#include "platform/ui/Convert.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartErrors.h"
#include "startup/modStartReports.h"
#include "startup/modStartUser.h"
#include "startup/modUserChecks.h"
#include "station/frmMSSReferral.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>

#include <exception>

namespace frmListMSSReferrals_detail {

// Grid columns stand one higher than the recordset's fields, because column 0 of the grid holds no
// field: ColStatus, 6, is read from field 5.
enum ReferralColumn : int { ColReferralNo = 1, ColIdNum = 2, ColPatient = 3, ColStatus = 6, ColHospNum = 7 };

// Ties a status, spelled as the list spells it, to its legend caption and the colour of its rows.
struct StatusLegend
{
    const char *status;
    const char *legend;
    QColor color; // invalid: the system button face
};

// The constructor reads one entry for each lblLegend label by index, so this table and that array
// must grow together.
const StatusLegend kStatuses[] = {
    {"PENDING", "Pending", QColor()},
    {"INCLUDE TO BILL", "Include To Bill", QColor(128, 255, 128)},
    {"CASH-BASIS", "Cash-basis", QColor(192, 192, 255)},
    {"DISAPPROVED", "Disapproved", QColor(255, 128, 128)},
    {"REVOKED", "Revoked", QColor(255, 192, 128)},
};

} // namespace frmListMSSReferrals_detail

frmListMSSReferrals::frmListMSSReferrals(QWidget *parent) : ui::Form(parent)
{
    using namespace frmListMSSReferrals_detail;
    setObjectName(QStringLiteral("frmListMSSReferrals"));
    setWindowTitle(QStringLiteral("List of MSS Referrals (Currently Admitted)"));
    fraReferrals = ui::make<QGroupBox>(this, "fraReferrals");
    mshReferrals = ui::make<ui::FlexGrid>(fraReferrals, "mshReferrals");
    mshReferrals->setRowSelection(true);
    // The list shows its columns whole on a laptop's screen.
    mshReferrals->setMinimumSize(ui::twipsToPixelsX(17500), ui::twipsToPixelsY(4500));
    // A caption's position is the index cmdPending_Click switches on. The layout below puts
    // Refresh, index 3, before Close, index 2, without changing either number.
    const char *const captions[] = {"&Print", "&Revoke", "&Close", "Refresh"};
    for (int i = 0; i < int(cmdPending.size()); ++i)
        cmdPending[i] = ui::make<QPushButton>(this, QStringLiteral("cmdPending(%1)").arg(i), QString::fromLatin1(captions[i]));
    for (int i = 0; i < int(lblLegend.size()); ++i) {
        lblLegend[i] = ui::make<QLabel>(this, QStringLiteral("lblLegend(%1)").arg(i), QString::fromLatin1(kStatuses[i].legend));
        lblLegend[i]->setAutoFillBackground(true);
        lblLegend[i]->setMargin(3);
        QPalette palette = lblLegend[i]->palette();
        // The legend takes its colour from the same lookup as the rows, so the two cannot drift
        // apart.
        palette.setColor(QPalette::Window, statusColor(QString::fromLatin1(kStatuses[i].status)));
        lblLegend[i]->setPalette(palette);
    }

    using namespace ui::layout;
    Column {
        Group(fraReferrals, Column { grow(mshReferrals) }),
        Row { "Legend:", lblLegend[0], lblLegend[1], lblLegend[2], lblLegend[3], lblLegend[4], st },
        Row { cmdPending[0], cmdPending[1], cmdPending[3], st, cmdPending[2] },
    }.attachTo(this);
    setCancelButton(cmdPending[2]);

    ui::connect(this, &ui::Form::Load, this, &frmListMSSReferrals::Form_Load);
    ui::connect(mshReferrals, &ui::FlexGrid::Click, this, &frmListMSSReferrals::mshReferrals_Click);
    // The buttons follow the row she chose, by a click or the arrows.
    ui::connect(mshReferrals, &ui::FlexGrid::SelChange, this, &frmListMSSReferrals::mshReferrals_Click);
    ui::connect(mshReferrals, &ui::FlexGrid::DblClick, this, &frmListMSSReferrals::mshReferrals_DblClick);
    // The lambda captures i by value, so each button keeps its own index after the loop has ended.
    for (int i = 0; i < int(cmdPending.size()); ++i)
        ui::connect(cmdPending[i], &QPushButton::clicked, this, [this, i] { cmdPending_Click(i); },
                    QStringLiteral("frmListMSSReferrals.cmdPending_Click"));
}

// Compares without regard to case or outer spaces, so " pending " still gives the button face. A
// status not in the table gives an invalid colour, which ColorRows takes to mean that the row
// stays unpainted.
QColor frmListMSSReferrals::statusColor(const QString &status) const
{
    for (const auto &known : frmListMSSReferrals_detail::kStatuses) {
        if (status.trimmed().compare(QLatin1String(known.status), Qt::CaseInsensitive) == 0)
            return known.color.isValid() ? known.color : palette().color(QPalette::Button);
    }
    return QColor();
}

void frmListMSSReferrals::Form_Load()
{
    LoadList();
}

// Resets the grid to its header and one blank row, which is also what a failed load leaves on
// screen. It must run before the rows are bound, since it clears whatever the grid held.
void frmListMSSReferrals::FormatGrid()
{
    ui::FlexGrid &grid = *mshReferrals;
    grid.Clear();
    grid.setCols(9);
    grid.setRows(2);
    const char *const headers[] = {"", "", "Admission No.", "Patient", "Referral Date", "Referred By", "Status", "", "MSS Remarks"};
    // Headers and widths need one entry for each of the nine columns. A width of 0 hides columns
    // 0, 1 and 7 but keeps their text readable: LoadList still looks up the referral number in
    // column 1.
    const int widths[] = {0, 0, 1300, 3000, 2500, 3000, 1200, 0, 4000};
    for (int c = 0; c < 9; ++c) {
        grid.setTextMatrix(0, c, QString::fromLatin1(headers[c]));
        grid.setColWidth(c, widths[c]);
        grid.setColAlignment(c, ui::flexAlignLeftCenter);
    }
}

void frmListMSSReferrals::LoadList()
{
    using namespace frmListMSSReferrals_detail;
    ui::FlexGrid &grid = *mshReferrals;
    // A reload (Refresh, a revocation) keeps the referral she chose by its
    // number, wherever it now stands, or chooses none when it went; nothing
    // is chosen until she chooses one: Print and Revoke act on the chosen
    // referral only, the one highlighted.
    const ui::FlexGrid::RowKey key = ui::FlexGrid::keyColumns({ColReferralNo});
    grid.setRowKey(key);
    if (grid.rowKey(grid.chosenRow()).isEmpty())
        grid.clearChoice();
    {
        // Locals are destroyed in reverse order, so kept ends while m_painting is still true. Only
        // after this block does mshReferrals_Click see it false and set the buttons, once, for the
        // finished list.
        const QScopedValueRollback painting(m_painting, true);
        ui::KeptChoice kept(grid, key);
        FormatGrid();
        // The old rows are dropped before the call, so a failed read leaves no earlier referral
        // for chosen() to return beside a blank grid.
        m_rows = db::Recordset();
        try {
            m_rows = db::shared().callProcedure(QStringLiteral("STATION..GetNurseMSSReferrals"), {modStart::StationID});
            if (!m_rows.eof())
                grid.setDataSource(m_rows);
        } catch (const std::exception &error) {
            // The list stays empty and disabled below, with nothing chosen.
            modStart::ShowError(error, QString(), QString());
        }
        // The header and one blank row make two rows, the sign that nothing was loaded. A list of
        // one referral also has two rows, but its referral number is filled, so it does not count
        // as empty.
        const bool empty = grid.TextMatrix(1, ColReferralNo).isEmpty() && grid.Rows() <= 2;
        if (empty)
            grid.setRows(2);
        grid.setEnabled(!empty);
        ColorRows();
    }
    mshReferrals_Click();
}

void frmListMSSReferrals::ColorRows()
{
    ui::FlexGrid &grid = *mshReferrals;
    // Starts below the header row; the inner loop likewise starts at 1 and leaves column 0
    // uncoloured.
    for (int row = 1; row < grid.Rows(); ++row) {
        const QColor color = statusColor(grid.TextMatrix(row, frmListMSSReferrals_detail::ColStatus));
        if (!color.isValid())
            continue;
        for (int col = 1; col < grid.Cols(); ++col)
            grid.setCellBackColor(row, col, color);
    }
}

// Turns a grid row into a record: grid row 3 is record 2, and the header, row 0, becomes -1 and
// gives none. The upper bound covers the blank row of an empty list, where recordCount is 0. The
// numbers are trimmed because they serve as keys in later queries; patient and status are returned
// as loaded.
std::optional<frmListMSSReferrals::Referral> frmListMSSReferrals::referralAt(int gridRow) const
{
    using namespace frmListMSSReferrals_detail;
    const int row = gridRow - 1;
    if (row < 0 || row >= m_rows.recordCount())
        return std::nullopt;
    const auto text = [&](int column) { return m_rows.value(row, column - 1).toString(); };
    return Referral{text(ColReferralNo).trimmed(), text(ColIdNum).trimmed(), text(ColPatient), text(ColStatus),
                    text(ColHospNum).trimmed()};
}

std::optional<frmListMSSReferrals::Referral> frmListMSSReferrals::chosen() const
{
    return referralAt(mshReferrals->chosenRow());
}

// Switches both buttons off first, so no choice, or a status such as DISAPPROVED or REVOKED,
// leaves them off. PENDING then enables Revoke alone, and CASH-BASIS or INCLUDE TO BILL enables
// Print alone.
void frmListMSSReferrals::mshReferrals_Click()
{
    if (m_painting)
        return;
    cmdPending[0]->setEnabled(false);
    cmdPending[1]->setEnabled(false);
    const std::optional<Referral> referral = chosen();
    if (!referral)
        return;
    const QString status = referral->Status.trimmed();
    const auto is = [&status](const char *text) { return status.compare(QLatin1String(text), Qt::CaseInsensitive) == 0; };
    cmdPending[1]->setEnabled(is("PENDING"));
    cmdPending[0]->setEnabled(is("CASH-BASIS") || is("INCLUDE TO BILL"));
}

void frmListMSSReferrals::mshReferrals_DblClick()
{
    // The row pressed, by its key (the kit chooses it before this runs).
    const std::optional<Referral> referral = chosen();
    if (!referral)
        return;
    frmMSSReferral &view = ui::form<frmMSSReferral>();
    // These must be set before showModal: the form's Form_Load copies them into its labels, and
    // ViewMode and ReferralNo decide whether a stored referral is read and which one.
    view.ViewMode = true;
    view.IDNo = referral->IdNum;
    view.HospNo = referral->HospNum;
    view.PName = referral->Patient;
    view.ReferralNo = referral->ReferralNo;
    const QString finalDiagnosis = modStart::GetFinalDiagnosis(referral->IdNum).trimmed();
    // The final diagnosis wins; the admitting one is looked up only when the final one is blank.
    view.Diagnosis = finalDiagnosis.isEmpty() ? modStart::GetAdmittingDiagnosis(referral->IdNum) : finalDiagnosis;
    ui::showModal(view);
}

void frmListMSSReferrals::cmdPending_Click(int index)
{
    // Print and Revoke are enabled only for a chosen referral of their
    // status; a click that lands as the list is read again acts on the
    // row chosen then, or on none.
    const std::optional<Referral> referral = chosen();
    switch (index) {
    case 0:
        if (referral && cmdPending[0]->isEnabled())
            PrintReferral(referral->ReferralNo, referral->Patient);
        break;
    case 1:
        if (referral && cmdPending[1]->isEnabled())
            revoke(*referral);
        break;
    case 2:
        close();
        break;
    // Refresh, index 3, arrives here.
    default:
        LoadList();
        break;
    }
}

// Asks for a signature before touching the table, so a cancelled signing changes nothing. The
// signer's code is then used for the log line.
void frmListMSSReferrals::revoke(const Referral &referral)
{
    const auto signer = modUserChecks::sign({.cancellation = true});
    if (!signer)
        return;
    // Only a referral still pending is revoked: one the social service
    // decided on since the list was read keeps its decision.
    const int changed = m_revoke.run([&] {
        // The status test is part of the UPDATE, so check and change happen in one statement and a
        // decision cannot slip in between. A null status counts as pending.
        return db::shared().execute(QStringLiteral("UPDATE STATION..TBNURSEMSSREFERRAL SET STATUS = 'R' "
                                                   "WHERE ReferralNo = ? AND ISNULL(STATUS, 'P') = 'P'"),
                                    {referral.ReferralNo});
    });
    // No row matched, so the list on screen is out of date. It is read again, and no log line is
    // written, because nothing was revoked here.
    if (changed == 0) {
        ui::MsgBox(QStringLiteral("This request is no longer pending."), ui::vbInformation, ui::kNotification);
        LoadList();
        return;
    }
    // The referral's number stands in the admission's place of the log; best
    // effort: the referral is revoked whether or not its line is written.
    modStart::WriteStationLog(referral.ReferralNo, QStringLiteral("Revoke MSS Referral"), signer->code,
                              modStart::StationID);
    LoadList();
}

// ISNULL keeps one missing name from making the whole joined text null: without a first name, the
// last name and its comma still come back.
QString frmListMSSReferrals::GetEmployeeName(const QString &employeeID)
{
    // The approver's name goes on the printed referral: a read that failed
    // ends the print, rather than print the referral without it.
    const db::Recordset employee = db::shared().query(
        QStringLiteral("SELECT ISNULL(LASTNAME,'') + ', ' + ISNULL(FIRSTNAME,'') AS Employee FROM PASSWORD..TBPASSWORDMASTER "
                       "WHERE EMPLOYEEID = ?"),
        {employeeID});
    return employee.eof() ? QString() : employee.text(QStringLiteral("Employee"));
}

// Reads the approval afresh by referral number, since the grid does not carry all of its fields.
// Style 101 gives dates as mm/dd/yyyy, exactly the ten characters allowed. When no row is found,
// only the patient's name is filled in.
void frmListMSSReferrals::PrintReferral(const QString &referralNo, const QString &patientName)
{
    QString approved, re, category, others, schedule, approver;
    const db::Recordset approval = db::shared().query(
        QStringLiteral("SELECT Others,convert(varchar(10),DateApproved,101) as DateApproved, Re, Category, "
                       "convert(varchar(10),ScheduleDate,101) as ScheduleDate, ApprovedBy  FROM STATION..TBNURSEMSSREFERRAL "
                       "WHERE REFERRALNO = ?"),
        {referralNo});
    if (!approval.eof()) {
        approved = approval.text(QStringLiteral("DateApproved"));
        re = approval.text(QStringLiteral("Re"));
        category = approval.text(QStringLiteral("Category"));
        others = approval.text(QStringLiteral("Others"));
        schedule = approval.text(QStringLiteral("ScheduleDate"));
        approver = GetEmployeeName(approval.text(QStringLiteral("ApprovedBy")));
    }
    // The values go by position, so their order must stay the one the report expects. The approver
    // was looked up above, so a failed lookup ends the method before the report is opened.
    modStart::OpenReport(sys::programFolder() + QStringLiteral("\\Reports\\MSSReferral.RPT"),
                         {approved, re, category, patientName, others, schedule, approver});
    modStart::ShowReport(false, QStringLiteral("Referral to Medical Team"), false, false);
}
