#include "returns/frmPendingReturnedItems.h"

#include "platform/db/Connection.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "returns/ReturnEntryForm.h"
#include "startup/modStart.h"
#include "startup/modUserChecks.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {

enum PendingColumn : int { RefNo = 2, Code = 3, Description = 4, Status = 7, CreditMemo = 8 };
constexpr std::array<int, 9> Widths{0, 2000, 1000, 700, 3000, 500, 1100, 1000, 1300};

using ui::tell;

} // namespace

frmPendingReturnedItems::frmPendingReturnedItems(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmPendingReturnedItems"));
    setWindowTitle(QStringLiteral("Pending Requests for Returned Items"));
    fraPatInfo = ui::make<QGroupBox>(this, "fraPatInfo", "Patient Information");
    static const std::array<const char *, 8> captions{"Admission No.", "Hospital No.", "Station", "Name",
                                                       "Doctor", "Room No.", "Sex", "Age"};
    std::array<QLabel *, 8> captionLabels{};
    for (int i = 0; i < 8; ++i) {
        lblPatInfo[i] = ui::make<QLabel>(this, QStringLiteral("lblPatInfo%1").arg(i));
        lblPatInfo[i]->setFrameShape(QFrame::StyledPanel);
        lblPatInfo[i]->setMinimumWidth(120);
        captionLabels[i] = ui::make<QLabel>(this, QStringLiteral("Label1%1").arg(i), QString::fromLatin1(captions[i]));
    }
    fraList = ui::make<QGroupBox>(this, "fraList", "List of Pending Requests");
    grdPending = ui::make<ui::FlexGrid>(this, "grdPending");
    grdPending->setMinimumSize(780, 260);
    grdPending->setRowSelection(true);
    cmdRefresh = ui::make<QPushButton>(this, "cmdRefresh", "&Refresh");
    cmdRevoke = ui::make<QPushButton>(this, "cmdRevoke", "&Revoke");
    cmdClose = ui::make<QPushButton>(this, "cmdClose", "&Close");

    using namespace ui::layout;
    Column {
        Group(fraPatInfo, Grid { captionLabels[0], lblPatInfo[0], captionLabels[1], lblPatInfo[1], captionLabels[2], lblPatInfo[2], br,
                                 captionLabels[3], lblPatInfo[3], captionLabels[4], lblPatInfo[4], captionLabels[5], lblPatInfo[5], br,
                                 captionLabels[6], lblPatInfo[6], captionLabels[7], lblPatInfo[7] }),
        grow(Group(fraList, Column { grow(grdPending) })),
        Row { cmdRefresh, cmdRevoke, st, cmdClose },
    }.attachTo(this);

    ui::connect(this, &ui::Form::Load, this, &frmPendingReturnedItems::Form_Load);
    ui::connect(cmdRefresh, &QPushButton::clicked, this, &frmPendingReturnedItems::cmdRefresh_Click);
    ui::connect(cmdRevoke, &QPushButton::clicked, this, &frmPendingReturnedItems::cmdRevoke_Click);
    ui::connect(cmdClose, &QPushButton::clicked, this, &frmPendingReturnedItems::cmdClose_Click);
}

void frmPendingReturnedItems::setPatient(const ReturnPatient &patient)
{
    m_idNum = patient.AdmissionNumber;
    m_idNum.remove(QLatin1Char(' '));
    m_hospNo = patient.HospitalNumber;
    m_room = patient.RoomNumber;
    m_station = patient.StationID + QStringLiteral(" - ") + patient.Station;
    m_name = patient.PatientName;
    m_doctor = patient.Doctor;
    m_age = patient.Age;
    m_sex = patient.Sex.left(1);
}

void frmPendingReturnedItems::Form_Load()
{
    const std::array<QString, 8> values{m_idNum, m_hospNo, m_station, m_name, m_doctor, m_room, m_sex, m_age};
    for (int i = 0; i < 8; ++i)
        lblPatInfo[i]->setText(QStringLiteral(" ") + values[i]);
    LoadList();
}

void frmPendingReturnedItems::LoadList()
{
    // Read again (a refresh, a revoke), the list keeps the request she
    // chose by its reference, item and credit memo, wherever it now stands.
    ui::KeptChoice kept(*grdPending, ui::FlexGrid::keyColumns({RefNo, PendingColumn::Code, CreditMemo}));
    grdPending->Clear();
    grdPending->setCols(9);
    grdPending->setRows(2);
    grdPending->setFormatString(
        QStringLiteral("  |<Date/Time Requested|<Ref. No. |<Code |<Description |<Qty |Net Amount|Status|Credit Memo"));
    for (int col = 0; col < 9; ++col)
        grdPending->setColWidth(col, Widths[col]);
    const db::Recordset rows = db::shared().callProcedure(QStringLiteral("STATION..LoadPendingReturnedItems"), {m_idNum});
    if (rows.recordCount() > 0)
        grdPending->setDataSource(rows);
    for (int col = 0; col < 9; ++col)
        grdPending->setColWidth(col, Widths[col]);
    // Requests the pharmacy has acted on, or the station revoked, in red.
    for (int row = 1; row < grdPending->Rows() && rows.recordCount() > 0; ++row) {
        const bool pending = grdPending->TextMatrix(row, Status).toUpper() == QStringLiteral("PENDING");
        for (int col = 0; col < 9; ++col)
            grdPending->setCellForeColor(row, col, pending ? QColor(Qt::black) : QColor(255, 0, 0));
    }
}

void frmPendingReturnedItems::cmdRefresh_Click()
{
    LoadList();
}

void frmPendingReturnedItems::cmdRevoke_Click()
{
    using namespace modStart;
    // Her request as she chose it, none when a reread took it from the list.
    const int row = grdPending->chosenRow();
    const QString refNo = grdPending->TextMatrix(row, RefNo);
    if (row < 1 || refNo.trimmed().isEmpty()) {
        tell(QStringLiteral("Please select item to revoke."));
        return;
    }
    const QString noLongerPending = QStringLiteral("Sorry, you can't revoke this item. It's no longer pending.");
    if (grdPending->TextMatrix(row, Status).toUpper() != QStringLiteral("PENDING")) {
        tell(noLongerPending);
        return;
    }
    const auto signer = modUserChecks::sign({.cancellation = true});
    if (!signer)
        return;
    const QString code = grdPending->TextMatrix(row, PendingColumn::Code);
    const QString creditMemo = grdPending->TextMatrix(row, CreditMemo);
    const QString description = grdPending->TextMatrix(row, PendingColumn::Description);
    {
        db::Connection &db = db::shared();
        const bool revokedHere = m_revoke.run(db, [&] {
            // Only a request the pharmacy has not taken up meanwhile is revoked.
            const int revoked = db.execute(QStringLiteral("UPDATE INVENTORY..tbPharmaCommunication "
                                                          "SET RecordStatus = 'R', isPosted = 0 "
                                                          "WHERE IDNum = ? and ChargeSlip = ? and ItemID = ? and CreditMemo = ? "
                                                          "and isnull(RecordStatus,'') = ''"),
                                           {m_idNum, refNo, code, creditMemo});
            if (revoked == 0)
                return false;
            // Inside the transaction: the revocation stands only with its log line.
            WriteStationLogWithSave(m_idNum,
                                    QStringLiteral("REVOKED POST RETURN REQUEST:") + refNo + QLatin1Char(':') + code
                                        + QLatin1Char(':') + creditMemo + QLatin1Char(':') + signer->reason,
                                    signer->code, StationID);
            return true;
        });
        if (!revokedHere) {
            tell(noLongerPending);
            LoadList();
            return;
        }
    }
    tell(QStringLiteral("You have successfully revoked ") + description + QLatin1Char('.'));
    LoadList();
}

void frmPendingReturnedItems::cmdClose_Click()
{
    ui::Forms::Unload(this);
}
