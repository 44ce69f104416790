/*
 * Fills an upper grid with the patient's request transactions, fills a lower grid with the items
 * of the one clicked, and prints that transaction again. Both lists come from one stored
 * procedure, told apart by a mode argument. The state that ties the steps together is m_reference:
 * it changes only once the items of a click have arrived and been shown, so a reprint follows the
 * items on screen and not the row highlighted above. RevenueID and Patient must be set before the
 * Load event, because the first query and the column widths already depend on them.
 */
#include "pharmacy/frmRequestReprint.h"

#include "pharmacy/PharmacyStandIns.h"
#include "platform/db/Connection.h"
#include "platform/sys/Settings.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStart.h"
#include "startup/modStartReports.h"
#include "startup/modUserChecks.h"

#include <QGroupBox>
#include <QLoggingCategory>
#include <QPushButton>

namespace {

Q_LOGGING_CATEGORY(lcReprint, "station.pharmacy.reprint")

using ui::kNotification;
// The format string captions columns 0 to 3 only, and this fifth column gets width 0: the nurse
// never sees it, yet TextMatrix can still read the reference from it.
constexpr int kReferenceCol = 4;

/// Mode 1 lists the transactions, mode 0 the items of one.
db::Recordset requestsByRevenue(const QString &revenue, const QString &idNum, bool list, const QString &reference = {})
{
    pharmacy::registerStandInProcedures();
    QVariantList arguments{revenue, idNum, list ? 1 : 0};
    // Listing sends three arguments; asking for items sends a fourth, as in "PH", the admission,
    // 0, the reference.
    if (!list)
        arguments << reference;
    return db::shared().callProcedure(QStringLiteral("STATION..GetRequestByRevenueID"), arguments);
}

} // namespace

frmRequestReprint::frmRequestReprint(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmRequestReprint"));
    setWindowTitle(QStringLiteral("REQUEST FORM REPRINTING"));
    fraPerTransaction = ui::make<QGroupBox>(this, "fraPerTransaction", "List of Requests (per transaction)");
    fraDetailed = ui::make<QGroupBox>(this, "fraDetailed", "Detailed list");
    mshPerTransaction = ui::make<ui::FlexGrid>(this, "mshPerTransaction");
    mshPerTransaction->setRowSelection(true);
    mshDetailed = ui::make<ui::FlexGrid>(this, "mshDetailed");
    mshDetailed->setRowSelection(true);
    cmdPrint = ui::make<QPushButton>(this, "cmdPrint", "&Reprint");
    cmdClose = ui::make<QPushButton>(this, "cmdClose", "&Close");
    setCancelButton(cmdClose);
    resize(1000, 560);
    using namespace ui::layout;
    Column {
        Group(fraPerTransaction, Column { mshPerTransaction }),
        grow(Group(fraDetailed, Column { mshDetailed })),
        Row { st, cmdPrint, cmdClose },
    }.attachTo(this);
    ui::connect(this, &ui::Form::Load, this, &frmRequestReprint::Form_Load);
    ui::connect(mshPerTransaction, &ui::FlexGrid::Click, this, &frmRequestReprint::mshPerTransaction_Click);
    ui::connect(cmdPrint, &QPushButton::clicked, this, &frmRequestReprint::cmdPrint_Click);
    ui::connect(cmdClose, &QPushButton::clicked, this, [this] { ui::Forms::Unload(this); }, "frmRequestReprint.cmdClose");
}

void frmRequestReprint::Form_Load()
{
    // A form loaded again starts with no choice: an old reference left here would belong to items
    // the cleared grid no longer shows.
    m_reference.clear();
    mshPerTransaction->Clear();
    mshPerTransaction->setCols(5);
    mshPerTransaction->setRows(2);
    mshPerTransaction->setFormatString(
        QStringLiteral("<# |<Date/Time Requested |<Requesting Nurse    |<No. of Items  "));
    for (const auto &[col, width] : {std::pair{0, 0}, {1, 4000}, {2, 4000}, {3, 1200}, {4, 0}})
        mshPerTransaction->setColWidth(col, width);

    mshDetailed->Clear();
    mshDetailed->setCols(6);
    // Row 0 carries the captions and row 1 stays blank until data arrives, so the handlers test
    // for empty text as well as for the row.
    mshDetailed->setRows(2);
    mshDetailed->setFormatString(QStringLiteral("<# |<Code |<Description    |<Frequency   |<Quantity  |<Remarks"));
    // Supplies are not taken by a frequency.
    const bool supplies = RevenueID == QLatin1String("CS");
    // "CS" gives column 3 the width 0, any other revenue 1300. The column is hidden and not
    // dropped, so the later columns keep their numbers for both kinds.
    for (const auto &[col, width] : {std::pair{0, 0}, {1, 1000}, {2, 5000}, {3, supplies ? 0 : 1300}, {4, 1500}, {5, 2000}})
        mshDetailed->setColWidth(col, width);

    // A reprint prints the transaction whose items the nurse sees: none yet.
    cmdPrint->setEnabled(false);
    LoadRequestTransactions();
}

void frmRequestReprint::LoadRequestTransactions()
{
    // An empty result is not bound: the grid keeps its blank row after a load, or the former list
    // after a reprint.
    const db::Recordset transactions = requestsByRevenue(RevenueID, Patient.IdNum, true);
    if (transactions.recordCount() > 0)
        mshPerTransaction->setDataSource(transactions);
}

void frmRequestReprint::mshPerTransaction_Click()
{
    LoadTransactionItems();
}

void frmRequestReprint::LoadTransactionItems()
{
    const int row = mshPerTransaction->Row();
    const QString reference = mshPerTransaction->TextMatrix(row, kReferenceCol).trimmed();
    // A click on the captions or on the blank row changes nothing below.
    if (row < 1 || reference.isEmpty())
        return;
    try {
        const db::Recordset items = requestsByRevenue(RevenueID, Patient.IdNum, false, reference);
        if (items.recordCount() == 0)
            return;
        // The order matters: the reference moves on only after the grid took the new items. If
        // transaction A is shown and reading B fails, A's items stay and a reprint still prints A.
        mshDetailed->setDataSource(items);
        m_reference = reference;
        cmdPrint->setEnabled(true);
    } catch (const std::exception &error) {
        // The list keeps the items it showed, and the reprint the transaction
        // they belong to; the nurse may click again.
        qCWarning(lcReprint) << "The items of a request transaction could not be read:" << error.what();
    }
}

void frmRequestReprint::cmdPrint_Click()
{
    // The current row of the lower grid must also hold an item code, so a blank row there is
    // refused even when a reference is set.
    if (m_reference.isEmpty() || mshDetailed->TextMatrix(mshDetailed->Row(), 1).isEmpty()) {
        ui::MsgBox(QStringLiteral("Please select request transaction to reprint."), ui::vbInformation, kNotification);
        return;
    }
    const auto signer = modUserChecks::sign();
    if (!signer)
        return;
    ReprintRequestForm(*signer);
    // Reached even when the report failed, since ReprintRequestForm() handles that itself. The
    // items and m_reference stay, so the same form can be printed again.
    LoadRequestTransactions();
}

void frmRequestReprint::ReprintRequestForm(const modUserChecks::Signer &signer)
{
    try {
        // The report takes its values by position, so their order must not change. Age and sex
        // share one value: "45" and "F" become "45/F".
        modStart::OpenReport(sys::programFolder() + QStringLiteral("\\Reports\\PHCSRequest.RPT"),
                             {QStringLiteral("DUPLICATE COPY"), Patient.DisplayName(), Patient.HospNum,
                              Patient.Age + QStringLiteral("/") + Patient.Sex, QString(), Patient.Account,
                              Patient.RoomID, signer.name, RevenueID, Patient.IdNum, signer.code, true,
                              m_reference});
        modStart::ShowReport(false,
                             RevenueID == QLatin1String("PH") ? QStringLiteral("PHARMACY REQUEST FORM")
                                                              : QStringLiteral("CENTRAL SUPPLIES REQUEST FORM"),
                             false, false);
    } catch (const std::exception &error) {
        // Keeps the reload of the transactions that follows the reprint.
        modStart::ShowError(error, QString(), QString());
    }
}
