// Post Charges' list of the patient's posted charges, and the oxygen tanks
// that tank charges open: the list's colours and marks, what a click, a
// double-click and a right-click on it do, and the opening, PSI recording
// and closing of tanks.

#include "charges/PostedChargeList.h"
#include "charges/frmCharge.h"

#include "lookups/LookupValues.h"
#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/SaveRun.h"
#include "platform/ui/Convert.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ListChoice.h"
#include "platform/ui/MsgBox.h"
#include "records/frmCBGResult.h"
#include "startup/clsParameters.h"
#include "startup/modUserChecks.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartErrors.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"
#include "platform/ui/NumberValue.h"

#include <QScopeGuard>
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <cmath>

namespace frmChargeList_detail {

using namespace postedChargeList;

using ui::kNotification;

// Colour numbers (0x00BBGGRR).
constexpr qint64 kPackageRow = 0xC0C0FF;   // pink
constexpr qint64 kOpenTank = 0x80FF80;     // light green
constexpr qint64 kClosedTank = 0x0000FF;   // red

bool isTankLine(const ui::FlexGrid &list, int row)
{
    return list.TextMatrix(row, lcDept).trimmed() == QStringLiteral("OX")
           && list.TextMatrix(row, lcItem).trimmed() == modStart::Parameters().OXTankItemCode()
           && list.TextMatrix(row, lcPostedBy).trimmed() != QStringLiteral("AUTO");
}

} // namespace frmChargeList_detail

using namespace frmChargeList_detail;

// ---- The list.

void frmCharge::ListPostedCharges()
{
    ui::FlexGrid &list = *mshflexList;
    const clsParameters &settings = modStart::Parameters();
    m_postedListFailed = true;
    {
        // Read anew (after a save, a revoke, her return to the window), the
        // list keeps the line she chose by its slip, item, time and
        // quantity, wherever it now stands.
        ui::KeptChoice kept(list, ui::FlexGrid::keyColumns({lcSlip, lcDept, lcItem, lcDate, lcQuantity}));
        bool any = false;
        list.hide();
        {
            // A read that fails leaves the list shown as it stood.
            const auto showAgain = qScopeGuard([&list] { list.show(); });
            any = postedChargeList::Load(list, *txtMessage, m_patient.HospNum, m_patient.IdNum,
                                         settings.MultiCancel() ? 300 : 1);
        }
        HighlightNegativeCharges();
        if (settings.MultiCancel())
            InitMarkColumn();
        if (!m_receivableMode && settings.AllowOpenCloseTank() && any)
            ColorTankRows();
    }
    m_postedListFailed = false;
}

void frmCharge::HighlightNegativeCharges()
{
    ui::FlexGrid &list = *mshflexList;
    for (int row = 0; row < list.Rows(); ++row) {
        if (!list.TextMatrix(row, lcQuantity).startsWith(u'-'))
            continue;
        for (int col = 0; col < list.Cols(); ++col)
            list.setCellForeColor(row, col, qint64(ui::vbRed));
    }
}

void frmCharge::InitMarkColumn()
{
    ui::FlexGrid &list = *mshflexList;
    for (int row = 1; row < list.Rows(); ++row) {
        list.setTextMatrix(row, lcMark, kUnmarked);
        list.setCellAlignment(row, lcMark, ui::flexAlignCenterCenter);
    }
    list.setCol(1);
}

void frmCharge::ToggleChargeMark()
{
    ui::FlexGrid &list = *mshflexList;
    if (list.MouseCol() != lcMark)
        return;
    ToggleCurrentChargeMark();
}

void frmCharge::ToggleCurrentChargeMark()
{
    ui::FlexGrid &list = *mshflexList;
    cmdOption[0]->setEnabled(modStart::IsPrintChargeSlip);
    cmdOption[1]->setEnabled(true);
    cmdOption[1]->setVisible(true);
    const int row = list.chosenRow();
    if (row < 1)
        return;
    if (VerifyChargeAmount(m_patient.IdNum, list.TextMatrix(row, lcItem), list.TextMatrix(row, lcSlip),
                           list.TextMatrix(row, lcDept), 0))
        return;
    list.setTextMatrix(row, lcMark, list.TextMatrix(row, lcMark) == kUnmarked ? kMarked : kUnmarked);
}

bool frmCharge::NoChargeMarked() const
{
    for (int row = 1; row < mshflexList->Rows(); ++row) {
        if (mshflexList->TextMatrix(row, lcMark) == kMarked)
            return false;
    }
    return true;
}

bool frmCharge::VerifyChargeAmount(const QString &IDNum, const QString &ItemID, const QString &RefNum,
                                   const QString &RevenueID, int mode)
{
    // A read that fails is told by the boundary, and the line is not
    // marked on a question nobody answered.
    const std::optional<double> total = postedChargeList::PostedTotal(IDNum, ItemID, RefNum, RevenueID);
    if (!total || *total > 0)
        return false;
    // A doctor's fee may stand at zero where the hospital allows it.
    if (RevenueID == QStringLiteral("MD") && modStart::AllowZeroMD)
        return false;
    if (mode == 0)
        ui::MsgBox(kAlreadyZeroText, ui::vbCritical, kNotification);
    else
        ui::MsgBox(QStringLiteral("Can't edit revoked exams."), ui::vbInformation, kNotification);
    return true;
}

void frmCharge::MarkPackageRows()
{
    ui::FlexGrid &grid = *mshflexEntry;
    for (int row = 1; row < grid.Rows(); ++row) {
        if (!IsPackageRow(row))
            continue;
        for (int col = 1; col < grid.Cols(); ++col)
            grid.setCellBackColor(row, col, kPackageRow);
    }
    if (modStart::Parameters().HidePackageItemPrice())
        HidePackagePrices();
}

void frmCharge::HidePackagePrices()
{
    // Painted in the row's own colour: the prices stay in the cells and are
    // saved as they are, but the nurse does not read them.
    ui::FlexGrid &grid = *mshflexEntry;
    for (int row = 1; row < grid.Rows(); ++row) {
        if (!IsPackageRow(row))
            continue;
        grid.setCellForeColor(row, colUnitPrice, kPackageRow);
        grid.setCellForeColor(row, colAmount, kPackageRow);
    }
}

void frmCharge::mshflexList_Click()
{
    ui::FlexGrid &list = *mshflexList;
    const clsParameters &settings = modStart::Parameters();
    if (!m_receivableMode) {
        cmdCloseTank->setEnabled(false);
        if (settings.AllowOpenCloseTank() && isTankLine(list, list.chosenRow()))
            cmdCloseTank->setEnabled(true);
    }
    cmdOption[0]->setEnabled(modStart::IsPrintChargeSlip);
    if (settings.MultiCancel()) {
        ToggleChargeMark();
    } else {
        cmdOption[1]->setEnabled(true);
        cmdOption[1]->setVisible(true);
    }
}

void frmCharge::mshflexList_DblClick()
{
    if (modStart::Parameters().MultiCancel())
        mshflexList_Click();
    else
        RevokeCharge();
}

void frmCharge::mshflexList_KeyPress(int &keyAscii)
{
    if (keyAscii != 13)
        return;
    keyAscii = 0;
    // Only a line she chose (clicked, or reached with the arrow keys): the
    // first line stands current on a list she merely reached by Tab.
    if (!m_listChoice->made())
        return;
    if (modStart::Parameters().MultiCancel())
        ToggleCurrentChargeMark();
    else
        RevokeCharge();
}

void frmCharge::mshflexList_MouseDown(int button, int, int, int)
{
    const clsParameters &settings = modStart::Parameters();
    if (settings.GlucoseCode().isEmpty() || settings.GlucoseRevenue().isEmpty() || button != ui::vbRightButton)
        return;
    ui::FlexGrid &list = *mshflexList;
    list.setFocus();
    const int row = list.MouseRow();
    if (row < 1)
        return;
    list.setRow(row);
    list.setColSel(list.Cols() - 1);
    if (list.TextMatrix(row, lcDept) == settings.GlucoseRevenue() && list.TextMatrix(row, lcItem) == settings.GlucoseCode())
        ui::PopupMenu(*mnuPop);
}

void frmCharge::mnuEditResult_Click()
{
    const ui::FlexGrid &list = *mshflexList;
    const int row = list.chosenRow();
    if (list.TextMatrix(row, lcSlip).isEmpty()) {
        ui::MsgBox(QStringLiteral("Please select examination to edit result."), ui::vbInformation, kNotification);
        return;
    }
    if (VerifyChargeAmount(m_patient.IdNum, list.TextMatrix(row, lcItem), list.TextMatrix(row, lcSlip),
                           list.TextMatrix(row, lcDept), 1))
        return;
    frmCBGResult &result = ui::form<frmCBGResult>();
    result.setCharge(m_patient, list.TextMatrix(row, lcSlip));
    ui::showModal(result);
    ui::unload<frmCBGResult>();
}

// ---- Oxygen tanks.

bool frmCharge::HasOpenTank(const QString &IDNum)
{
    // A read that fails stops the quantity step: a second tank must not be
    // opened on a question nobody answered.
    return !db::shared()
                .query(QStringLiteral("SELECT 1 FROM STATION..tbOpenClosetank WHERE IDNUM = ? AND STATUS = 1"), {IDNum})
                .eof();
}

bool frmCharge::IsTankClosed(const QString &RefNum, const QString &IDNum, bool silent)
{
    // A read that fails stops the close before its question, told once by
    // the boundary.
    const bool open = !db::shared()
                           .query(QStringLiteral("SELECT 1 FROM STATION..tbOpenClosetank WHERE IDNUM = ? and "
                                                 "Refnum = ? and Status = 1"),
                                  {IDNum, RefNum})
                           .eof();
    if (open)
        return false;
    if (!silent)
        ui::MsgBox(QStringLiteral("Sorry, this tank is already closed."), ui::vbCritical, QStringLiteral("Warning"));
    return true;
}

QHash<QString, bool> frmCharge::TankSlips(const QString &IDNum)
{
    // A slip may name more than one tank row; it counts as open while any
    // of them is, as the close asks of it.
    QHash<QString, bool> tanks;
    try {
        const db::Recordset rows = db::shared().query(
            QStringLiteral("SELECT Refnum, Status FROM STATION..tbOpenClosetank WHERE IDNum = ?"), {IDNum});
        for (int row = 0; row < rows.recordCount(); ++row) {
            const QString slip = lookups::codeKey(rows.value(row, QStringLiteral("Refnum")).toString());
            const bool open = rows.value(row, QStringLiteral("Status")).toString().trimmed() == QStringLiteral("1");
            tanks[slip] = tanks.value(slip, false) || open;
        }
    } catch (const std::exception &) {
        // Answers "no tanks" on a failed read: the list is painted without
        // its tank colours rather than left half painted.
        tanks.clear();
    }
    return tanks;
}

bool frmCharge::IsTankCharge(const QHash<QString, bool> &tanks, const QString &RefNum)
{
    return tanks.contains(lookups::codeKey(RefNum));
}

void frmCharge::ColorTankRows()
{
    ui::FlexGrid &list = *mshflexList;
    std::optional<QHash<QString, bool>> tanks;
    for (int row = 1; row < list.Rows(); ++row) {
        if (!isTankLine(list, row) || ui::lineNumber(list.TextMatrix(row, lcQuantity)).value_or(0) <= 0)
            continue;
        // Read at the first tank line, so that a list without one asks nothing.
        if (!tanks)
            tanks = TankSlips(m_patient.IdNum);
        const QString slip = list.TextMatrix(row, lcSlip);
        if (!IsTankCharge(*tanks, slip))
            continue;
        const qint64 colour = tanks->value(lookups::codeKey(slip)) ? kOpenTank : kClosedTank;
        for (int col = 0; col < list.Cols(); ++col)
            list.setCellBackColor(row, col, colour);
    }
}

void frmCharge::cmdCloseTank_Click()
{
    const ui::FlexGrid &list = *mshflexList;
    const int row = list.chosenRow();
    const QString department = list.TextMatrix(row, lcDept).trimmed();
    const QString item = list.TextMatrix(row, lcItem).trimmed();
    const QString slip = list.TextMatrix(row, lcSlip).trimmed();
    if (item != modStart::Parameters().OXTankItemCode() || department != QStringLiteral("OX")) {
        ui::MsgBox(QStringLiteral("Please select oxygen tank to close."), ui::vbInformation, kNotification);
        return;
    }
    if (IsTankClosed(slip, m_patient.IdNum, false))
        return;
    if (ui::MsgBox(QStringLiteral("Are you sure you want to close this tank?"),
                   ui::vbInformation | ui::vbYesNo | ui::vbDefaultButton2, QStringLiteral("Confirmation"))
        != ui::vbYes)
        return;
    const std::optional<modUserChecks::Signer> signer = modUserChecks::sign();
    if (!signer)
        return;
    // The tank is closed first, only while still open, and the pipe
    // oxygen is computed only for the close that changed it: another
    // computer's close in between computes nothing twice, and a failure
    // leaves the tank open and uncharged.
    db::Connection &database = db::shared();
    // Closed meanwhile: the save ends with nothing written.
    struct ClosedMeanwhile
    {
    };
    bool closedHere = true;
    try {
        m_closeTank.run(database, [&] {
            const int closed = database.execute(db::Sql(
                QStringLiteral("Update Station..tbOpenCloseTank Set CloseBy = ?, Status = '0', ClosingTime = getdate() "
                               "Where IDNum = ? and RefNum = ? And Status = 1"),
                {signer->code, m_patient.IdNum, slip}));
            if (closed != 1)
                throw ClosedMeanwhile{};
            database.callProcedure(QStringLiteral("Station..Nurse_ComputePipeOxygen"), {m_patient.IdNum});
        });
    } catch (const ClosedMeanwhile &) {
        closedHere = false;
    }
    if (!closedHere) {
        ui::MsgBox(QStringLiteral("Sorry, this tank is already closed."), ui::vbCritical, QStringLiteral("Warning"));
        ListPostedCharges();
        return;
    }
    ui::MsgBox(QStringLiteral("Oxygen tank successfully closed."), ui::vbInformation, kNotification);
    cmdCloseTank->setEnabled(false);
    ListPostedCharges();
}

bool frmCharge::OpenTank(const Line &line, const QString &slip, const QString &when, const QString &user, db::Batch &batch)
{
    const clsParameters &settings = modStart::Parameters();
    const QString item = line.item;
    if (m_receivableMode || line.department.trimmed() != QStringLiteral("OX")
        || !settings.AllowOpenCloseTank() || item.trimmed() != settings.OXTankItemCode())
        return false;
    batch.call(QStringLiteral("Station..sp_OpenCloseTank"),
               {modStart::StationID, m_patient.HospNum, m_patient.IdNum, item, when, user, QStringLiteral("0")});
    batch.add(db::Sql(QStringLiteral("Update Station..tbOpenClosetank Set Refnum = ?, Quantity = ?, Amount = ? "
                                     "Where IDNum = ? And Status = 1"),
                      {slip, ui::boundLineNumber(line.quantityValue, line.quantity, QStringLiteral("quantity")), ui::boundLineNumber(line.unitPriceValue, line.unitPrice, QStringLiteral("unit price")), m_patient.IdNum}));
    if (settings.PipeOXNoInitialCharge()) {
        // The tank's own line is not charged; its oxygen is, at the close.
        batch.add(db::Sql(QStringLiteral("Update Station..tbNurseLogBook Set Amount = 0 "
                                         "Where IDNum = ? And ReferenceNum = ? and ItemID = ?"),
                          {m_patient.IdNum, slip, item}));
        batch.add(db::Sql(QStringLiteral("Update Billing..tbBillDailyBill Set Amount = 0 "
                                         "Where IDNum = ? And RefNum = ? and ItemID = ?"),
                          {m_patient.IdNum, slip, item}));
    }
    return true;
}

void frmCharge::RecordPSIReadings(const Line &line, const QString &slip, const QString &user, db::Batch &batch)
{
    postedChargeList::RecordOxygenReadings(batch, line, m_patient.IdNum, slip, user);
}
