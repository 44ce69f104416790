/*
 * Shows what was posted to an account, with its totals, and reprints the credit memo of a returned
 * line. Form_Load puts the account into the hidden txtFind and calls cmdFind_Click, which loads
 * the patient, fills the header, binds the posted list to the grid and adds up the totals from the
 * grid's texts. Clicking a returned row enables the reprint; GetChargeRecords then stages the
 * memo's lines under the current employee and opens the report. txtFind carries the account from
 * the load to the reprint. The emergency-room form shares all this but brings its own list query,
 * limited to its location.
 */
#include "returns/frmListPosted.h"

#include "components/Patient.h"
#include "components/clsDrug.h"
#include "components/clscurrentuser.h"
#include "lookups/LookupValues.h"
#include "lookups/modStartPharmacyChecks.h"
#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/SaveRun.h"
#include "platform/sys/Settings.h"
#include "platform/ui/Convert.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "returns/ReturnEntryForm.h"
#include "startup/modStart.h"
#include "startup/modStartReports.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

namespace {

// The fields of the posted list the window reads.
constexpr int RefField = 1;
// The kind of transaction decides which total a row's amount goes to and whether its memo can be
// reprinted.
constexpr int KindField = 5;
constexpr int AmountField = 7;
// The last of the 14 fields: InitPostedGrid gives it no width, and its text appears as the tooltip
// of the row under the mouse.
constexpr int ToolTipField = 13;

// Raises an error the callers can report instead of dereferencing a null pointer when the program
// runs without its patient component.
Patient &patientComponent()
{
    if (!modStart::PatientObject)
        throw db::DbError(QStringLiteral("The patient component is not available."), QStringLiteral("frmListPosted"));
    return *modStart::PatientObject;
}

} // namespace

frmListPosted::frmListPosted(QWidget *parent) : frmListPosted(QStringLiteral("frmListPosted"), parent) {}

// Takes the object name so that the emergency-room form can reuse the whole window under its own
// name.
frmListPosted::frmListPosted(const QString &name, QWidget *parent) : ui::Form(parent)
{
    setObjectName(name);
    build();
}

void frmListPosted::build()
{
    setWindowTitle(QStringLiteral("List of Posted Medicines ( INPATIENT )"));
    fraPatInfo = ui::make<QGroupBox>(this, "fraPatInfo", "Patient Information");
    // The order here fixes what each index means in lblPatInfo and Label1, and cmdFind_Click fills
    // the values by the same indexes: 0 is the hospital number, 7 the admission number. The layout
    // below places them in another order, so a caption moved here must move in both places.
    static const std::array<const char *, 8> captions{"Hospital No.", "Name", "Doctor", "Station",
                                                       "Room No.", "Age", "Sex", "Admission No."};
    for (int i = 0; i < 8; ++i) {
        lblPatInfo[i] = ui::make<QLabel>(this, QStringLiteral("lblPatInfo%1").arg(i), QStringLiteral(" "));
        lblPatInfo[i]->setFrameShape(QFrame::StyledPanel);
        lblPatInfo[i]->setMinimumWidth(120);
        Label1[i] = ui::make<QLabel>(this, QStringLiteral("Label1%1").arg(i), QString::fromLatin1(captions[i]));
    }
    fraList = ui::make<QGroupBox>(this, "fraList", "&List of Posted Medicines");
    flexMSHList = ui::make<ui::FlexGrid>(this, "flexMSHList");
    flexMSHList->setMinimumSize(980, 300);
    lblTotalPosted = ui::make<QLabel>(this, "lblTotalPosted");
    lblTotalReturn = ui::make<QLabel>(this, "lblTotalReturn");
    lblAdjusted = ui::make<QLabel>(this, "lblAdjusted");
    lblTotal = ui::make<QLabel>(this, "lblTotal");
    for (QLabel *total : {lblTotalPosted, lblTotalReturn, lblAdjusted, lblTotal}) {
        total->setFrameShape(QFrame::StyledPanel);
        total->setMinimumWidth(110);
        total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    cmdPrint = ui::make<QPushButton>(this, "cmdPrint", "&Reprint CM");
    cmdPrint->setToolTip(QStringLiteral("Print Charge Slip/Credit Memo"));
    // Off until a returned row is clicked.
    cmdPrint->setEnabled(false);
    cmdClose = ui::make<QPushButton>(this, "cmdClose", "&Close");
    cmdClose->setToolTip(QStringLiteral("Close this Window"));
    // Never shown, but not idle: it holds the account number that cmdFind_Click looks up and
    // cmdPrint_Click passes to the reprint.
    txtFind = ui::make<QLineEdit>(this, "txtFind");
    txtFind->hide();
    txtFind->setEnabled(false);
    cmdFind = ui::make<QPushButton>(this, "cmdFind");
    cmdFind->hide();
    cmdFind->setEnabled(false);

    using namespace ui::layout;
    Column {
        Group(fraPatInfo, Grid { Label1[7], lblPatInfo[7], Label1[0], lblPatInfo[0], Label1[1], lblPatInfo[1], br,
                                 Label1[2], lblPatInfo[2], Label1[4], lblPatInfo[4], Label1[3], lblPatInfo[3], br,
                                 Label1[5], lblPatInfo[5], Label1[6], lblPatInfo[6] }),
        grow(Group(fraList, Column { grow(flexMSHList) })),
        Row { "Total Posted:", lblTotalPosted, "Total Returned:", lblTotalReturn, "Total Adjusted:", lblAdjusted,
              "Total:", lblTotal, st, cmdPrint, cmdClose, txtFind, cmdFind },
    }.attachTo(this);

    // The form's own Escape handling is turned off so that the key goes through cmdClose_Click,
    // which also lets go of the posted list. Setting key to 0 keeps the keystroke from going
    // further.
    setEscapeCloses(false);
    ui::connect(ui::KeyHook::preview(this), &ui::KeyHook::KeyDown, this, [this](int &key, int) {
        if (key == Qt::Key_Escape) {
            key = 0;
            cmdClose_Click();
        }
    }, QStringLiteral("frmListPosted.Form_KeyDown"));
    ui::connect(this, &ui::Form::Load, this, &frmListPosted::Form_Load);
    ui::connect(cmdPrint, &QPushButton::clicked, this, &frmListPosted::cmdPrint_Click);
    ui::connect(cmdClose, &QPushButton::clicked, this, &frmListPosted::cmdClose_Click);
    ui::connect(flexMSHList, &ui::FlexGrid::Click, this, &frmListPosted::flexMSHList_Click);
    ui::connect(flexMSHList, &ui::FlexGrid::EnterCell, this, [this] { HighlightCurrentCell(*flexMSHList, true); }, QStringLiteral("frmListPosted.flexMSHList"));
    ui::connect(flexMSHList, &ui::FlexGrid::GotFocus, this, [this] { HighlightCurrentCell(*flexMSHList, true); }, QStringLiteral("frmListPosted.flexMSHList"));
    ui::connect(flexMSHList, &ui::FlexGrid::LeaveCell, this, [this] { HighlightCurrentCell(*flexMSHList, false); }, QStringLiteral("frmListPosted.flexMSHList"));
    ui::connect(flexMSHList, &ui::FlexGrid::MouseMove, this, &frmListPosted::flexMSHList_MouseMove);
}

// Empties the grid and sets its wording and widths for supplies or medicines. It runs at load and
// again whenever the header is cleared, so it must not depend on a patient being loaded.
void frmListPosted::InitPostedGrid()
{
    const QString word = isCSRMode ? QStringLiteral("Supplies") : QStringLiteral("Medicines");
    setWindowTitle(QStringLiteral("List of Posted ") + word);
    fraList->setTitle(QStringLiteral("List of Posted ") + word);
    flexMSHList->Clear();
    // Column 0, hidden below, and the 14 fields of the list.
    flexMSHList->setCols(15);
    // The header and one blank row, so that row 1 exists to be selected even when nothing was
    // posted.
    flexMSHList->setRows(2);
    flexMSHList->setFormatString(
        isCSRMode ? QStringLiteral("|<Trans. Date |<Ref. # |<Issued by |<Supply Name |<Item Code |<Transaction |<Quantity |<Encoder")
                  : QStringLiteral("|<Trans. Date |<Ref. # |<Issued by |<Drug Name |<Drug Code |<Transaction |<Quantity |<Encoder"));
    // The unit is an eleventh of the grid's width, and the minimum width stands in while the grid
    // is still narrower. At 15 twips to the pixel, 980 pixels are 14700 twips and w is 1336: the
    // first field gets 1536, a wide one 3908. The widths add up to 20 units, so the grid scrolls
    // sideways.
    const int w = qRound(ui::pixelsToTwipsX(qMax(flexMSHList->width(), flexMSHList->minimumWidth())) / 11.0);
    const std::array<int, 14> widths{w + 200, w + 100, 3 * w - 100, 3 * w - 100, w, w + 100, w,
                                     w, w, 3 * w - 100, 3 * w - 100, w, 0, 0};
    flexMSHList->setColWidth(0, 0);
    for (int field = 0; field < 14; ++field)
        flexMSHList->setColWidth(column(field), widths[field]);
}

// Clears txtFind too, so a caller must copy the account before calling this and write it back
// afterwards, as cmdFind_Click does.
void frmListPosted::ClearPatientHeader()
{
    txtFind->clear();
    for (QLabel *label : lblPatInfo)
        label->clear();
    InitPostedGrid();
}

// Colours the current cell of the grid; a grid without rows has none, so nothing is done.
void frmListPosted::HighlightCurrentCell(ui::FlexGrid &grid, bool on)
{
    if (grid.Rows() < 1)
        return;
    grid.setCellBackColor(qint64(on ? ui::vbInfoBackground : ui::vbWindowBackground));
    grid.setCellForeColor(qint64(ui::vbWindowText));
}

// Without an account the window opens with an empty grid and no lookup is made.
void frmListPosted::Form_Load()
{
    InitPostedGrid();
    if (!IdNum.isEmpty()) {
        txtFind->setText(IdNum.trimmed());
        cmdFind_Click();
    }
}

// Asks the drug component for the account's list in mode 2, with no location given.
db::Recordset frmListPosted::postedList(const QString &account)
{
    clsDrug &drug = returnsDrug();
    return isCSRMode ? drug.Drug().ListPostedCSR(account, 2) : drug.Drug().ListPostedDrugs(account, 2);
}

// Calls the procedures directly so that the location can go along as the fifth argument; the item
// and the charge slip before it are left empty and so do not narrow the list.
db::Recordset frmListPostedER::postedList(const QString &account)
{
    return db::shared().callProcedure(isCSRMode ? QStringLiteral("INVENTORY..Drug_ListPostedCSR")
                                                : QStringLiteral("INVENTORY..Drug_ListPostedDrugs"),
                                      {account, 2, QString(), QString(), LocationID});
}

void frmListPosted::cmdFind_Click()
{
    const QString account = txtFind->text().trimmed();
    if (account.isEmpty())
        return;
    Patient &patient = patientComponent();
    // The lookup comes before anything is cleared: an unknown number gets the message and leaves
    // the window as it was.
    if (!patient.LoadInfo(account)) {
        ui::MsgBox(QStringLiteral("Patient number not found."), ui::vbInformation, QStringLiteral("Notification"));
        return;
    }
    ClearPatientHeader();
    flexMSHList->setRedraw(false);
    // Replaces the number looked up with the patient's admission number, which the list query and
    // the reprint then use. The leading blank matches the header labels, so readers of this box
    // trim it.
    txtFind->setText(QStringLiteral(" ") + patient.AdmissionNumber());
    const auto show = [this](int label, const QString &text) { lblPatInfo[label]->setText(QStringLiteral(" ") + text); };
    show(7, patient.AdmissionNumber());
    show(0, patient.HospitalNumber());
    show(1, patient.PatientName());
    show(2, patient.Doctor());
    show(4, patient.RoomNumber() + QStringLiteral(" - ") + patient.Room());
    show(3, patient.StationID() + QStringLiteral(" - ") + patient.Station());
    show(5, patient.Age());
    show(6, patient.Sex().left(1));
    m_posted = postedList(txtFind->text().trimmed());
    if (m_posted.recordCount() == 0) {
        InitPostedGrid();
    } else {
        flexMSHList->setDataSource(m_posted);
        flexMSHList->setColWidth(0, 0);
        // Must follow the binding, because the totals are read from the grid's cells and not from
        // the recordset.
        ComputePostedTotals();
    }
    flexMSHList->setRedraw(true);
    flexMSHList->setRow(1);
    flexMSHList->setCol(column(0));
    HighlightCurrentCell(*flexMSHList, true);
}

// Sorts each row's amount into one of three sums by its kind; a kind that is neither issued nor
// adjusted, a blank one included, counts as returned. The last label shows what remains: 1500
// issued, 100 adjusted and 250 returned give 1,150.00.
void frmListPosted::ComputePostedTotals()
{
    double posted = 0;
    double returned = 0;
    double adjusted = 0;
    for (int row = 1; row < flexMSHList->Rows(); ++row) {
        // An amount that is no number adds nothing to the totals.
        const double amount = lookups::storedNumber(flexMSHList->TextMatrix(row, column(AmountField))).value_or(0);
        const QString kind = flexMSHList->TextMatrix(row, column(KindField)).trimmed().toUpper();
        if (kind == QStringLiteral("ISSUED"))
            posted += amount;
        else if (kind == QStringLiteral("ADJUSTED"))
            adjusted += amount;
        else
            returned += amount;
    }
    const QString pattern = QStringLiteral("###,###,##0.00");
    lblTotalPosted->setText(ui::formatNumber(posted, pattern));
    lblTotalReturn->setText(ui::formatNumber(returned, pattern));
    lblAdjusted->setText(ui::formatNumber(adjusted, pattern));
    lblTotal->setText(ui::formatNumber(posted - adjusted - returned, pattern));
}

// The button follows the row clicked: it goes on for a row whose kind reads exactly "Returned" and
// off for any other.
void frmListPosted::flexMSHList_Click()
{
    cmdPrint->setEnabled(flexMSHList->TextMatrix(flexMSHList->Row(), column(KindField)).trimmed()
                         == QStringLiteral("Returned"));
}

void frmListPosted::flexMSHList_MouseMove(int, int, int, int)
{
    const int row = flexMSHList->MouseRow();
    // Row 0 is the header; over it the tooltip keeps its last text.
    if (row >= 1)
        flexMSHList->setToolTipText(flexMSHList->TextMatrix(row, column(ToolTipField)));
}

void frmListPosted::cmdPrint_Click()
{
    // Keeps a second press from starting another reprint while this one runs.
    cmdPrint->setEnabled(false);
    // Back on however the reprint ended: one the database did not answer is
    // asked for again.
    const auto enable = qScopeGuard([this] { cmdPrint->setEnabled(true); });
    const int row = flexMSHList->Row();
    // The kind is tested again because the current row may have changed since the click that
    // enabled the button.
    if (flexMSHList->TextMatrix(row, column(KindField)).trimmed() == QStringLiteral("Returned"))
        GetChargeRecords(txtFind->text().trimmed(), flexMSHList->TextMatrix(row, column(RefField)).trimmed());
}

void frmListPosted::cmdClose_Click()
{
    m_posted = db::Recordset();
    ui::Forms::Unload(this);
}

// Works in three stages: read the memo's lines and describe each, stage them for the report, then
// load the patient and show the slip. A memo with no lines ends quietly before anything is staged.
// Database errors from the lines onward are raised again under this form's error source; the
// remarks query runs before that and keeps its own.
void frmListPosted::GetChargeRecords(const QString &IdNum, const QString &RefNum)
{
    using namespace modStart;
    QString remarks;
    const db::Recordset remarkRows =
        db::shared().query(QStringLiteral("Select Isnull(Remarks,'') As Remarks From BILLING..tbBillAdjustInfo Where Refnum = ?;"),
                           {RefNum.trimmed()});
    // A memo without a remarks row prints with empty remarks.
    if (!remarkRows.eof())
        remarks = remarkRows.text(QStringLiteral("Remarks"));
    try {
        const db::Recordset lines = db::shared().callProcedure(QStringLiteral("Inventory.dbo.Pharma_GetCMPrint"),
                                                               {IdNum.trimmed(), RefNum.trimmed()});
        if (lines.eof())
            return;
        // The dispenser and the encoder are taken from the first line and stand for the whole
        // memo.
        const QString dispenser = lines.value(0, QStringLiteral("DispenserName")).toString().trimmed();
        const QString encoder = lines.value(0, QStringLiteral("Encoder")).toString().trimmed();
        // The staged lines are erased and added under this code, so both calls below must be given
        // the same one; it is empty when there is no current user.
        const QString employee = CurrentUser ? CurrentUser->EmployeeCode() : QString();
        clsDrug &drug = returnsDrug();
        QString location = reprintLocation();
        // Each line's description is read first: the staging then goes to the
        // server as one save, the memo's old lines erased and its lines added
        // together, so the slip never prints half a memo or another's lines.
        QStringList descriptions;
        for (int row = 0; row < lines.recordCount(); ++row) {
            const QString item = lines.value(row, QStringLiteral("ItemID")).toString();
            QString description;
            // A successful search leaves the item in the drug component, and the names and
            // classification below are read from it, so they must be used before the next line's
            // search.
            if (drug.Drug().SearchDrug(item, location)) {
                // Words joined by one blank; a description the item lacks
                // leaves no gap.
                const auto joined = [](const QString &first, const QString &second) {
                    return second.trimmed().isEmpty() ? first.trimmed() : first.trimmed() + QLatin1Char(' ') + second.trimmed();
                };
                // With generic name G, description D and drug name N the slip reads "G D (N)";
                // without a generic name it reads "N D".
                description = drug.GenericName().trimmed().isEmpty()
                                  ? joined(drug.DrugName(), drug.Description())
                                  : joined(drug.GenericName(), drug.Description()) + QStringLiteral(" (")
                                        + drug.DrugName().trimmed() + QLatin1Char(')');
                if (drug.Classification().ClassificationCode == QStringLiteral("I"))
                    description += QStringLiteral(" (") + drug.Classification().Classification + QLatin1Char(')');
            } else {
                // An item the drug component does not find at the location
                // (an emergency-room item, one since withdrawn) is still on
                // the memo: it keeps the description the inventory has.
                const db::Recordset master = db::shared().query(
                    QStringLiteral("SELECT isnull(Description, '') AS Description FROM INVENTORY..tbInvMaster WHERE ItemID = ?"),
                    {item.trimmed()});
                description = master.eof() ? item.trimmed() : master.text(QStringLiteral("Description")).trimmed();
            }
            // Exactly one entry is added per line, found or not, because the staging loop pairs
            // descriptions and lines by row number.
            descriptions << description;
        }
        m_stageMemo.run([&] {
            db::Batch staging(db::shared());
            // The erase goes into the batch ahead of the new lines, so reprinting the same memo
            // replaces its staged lines instead of doubling them. The batch is sent by its run()
            // after the loop.
            ErasePharmacyCreditMemo(employee, IdNum.trimmed(), RefNum.trimmed(), &staging);
            // The quantity is staged without its sign, so -3 becomes 3, while the amount keeps its
            // own. Either counts as 0 when it is no number.
            for (int row = 0; row < lines.recordCount(); ++row)
                AppendPharmacyCreditMemo(employee, RefNum, descriptions.at(row),
                                         std::abs(lookups::storedNumber(lines.value(row, QStringLiteral("Quantity"))).value_or(0)),
                                         lookups::storedNumber(lines.value(row, QStringLiteral("Amount"))).value_or(0),
                                         lines.value(row, QStringLiteral("RefNum")).toString(), 0, IdNum.trimmed(), &staging);
            staging.run();
        });
        Patient &patient = patientComponent();
        // The patient component is shared by the program, so the memo's patient is loaded again
        // before the header values are read from it. If that fails, no slip is shown.
        if (!patient.LoadInfo(IdNum))
            return;
        // The values go to the report as a plain list without names, so their order is part of the
        // contract with CMSlip.rpt.
        OpenReport(sys::programFolder() + QStringLiteral("\\Reports\\CMSlip.rpt"),
                   {patient.PatientName().trimmed(), patient.AdmissionNumber().trimmed(), patient.RoomNumber().trimmed(),
                    patient.HospitalNumber().trimmed(), dispenser, encoder, employee.trimmed(), RefNum.trimmed(),
                    CompanyName, CompanyAddress, remarks});
        ShowReport(false, QStringLiteral("Reprint Credit Memo Slip"), false, false);
    } catch (const db::DbError &error) {
        // Names the list the reprint failed in, for the error log.
        // The fault goes with it: the boundary tells a busy or lost
        // database in the program's one set of words.
        throw db::DbError(error.description(), errorSource(), error.number(), error.fault());
    }
}

// The location under which the reprint looks up item descriptions, one for supplies and one for
// medicines. An item missing there falls back to the inventory master's description.
QString frmListPosted::reprintLocation() const
{
    return isCSRMode ? QStringLiteral("21") : QStringLiteral("20");
}

// Differs from the base in its object name and in postedList.
frmListPostedER::frmListPostedER(QWidget *parent) : frmListPosted(QStringLiteral("frmListPostedER"), parent) {}
