// Revoking posted charges from Post Charges' list: a posted charge is never
// changed or deleted; it gets counter-entries. A medicine or supply gets a
// stock-card line that puts the quantity back and an adjustment record for
// billing; any other charge is cancelled through the charging procedure,
// and a tank charge closes its tank. One line at a time (double-click or
// Revoke), or every marked line under one validation.
//
// Each line's statements are written in one transaction, so a line is
// revoked whole or not at all.

#include "charges/PostedChargeList.h"
#include "charges/frmCharge.h"

#include "components/clsDrug.h"
#include "lookups/LookupValues.h"
#include "lookups/modStartAccountChecks.h"
#include "lookups/modStartPriceLookups.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "startup/clsParameters.h"
#include "startup/frmSupervisorAccessCode.h"
#include "startup/frmTransaction_UserValidation.h"
#include "startup/modStartComponents.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartErrors.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"
#include "startup/modRights.h"

#include <QPushButton>

namespace frmChargeRevoke_detail {

using ui::kNotification;
using namespace postedChargeList;

using ui::tell;

bool isMorva()
{
    return modStart::ClientName == QStringLiteral("MORVA");
}

/// Asks again until the nurse signs or gives up.
bool validateCancellation()
{
    for (;;) {
        frmTransaction_UserValidation &validation = ui::form<frmTransaction_UserValidation>();
        validation.PostOrCancel = 1;
        ui::showModal(validation);
        ui::unload<frmTransaction_UserValidation>();
        if (!modStart::ValidatedUserID.isEmpty())
            return true;
        if (ui::MsgBox(QStringLiteral("Selected charges will not be revoked. \r\nAre you sure you want to revoke this charge?"),
                       ui::vbQuestion | ui::vbYesNo, QStringLiteral("Confirmation"))
            == ui::vbNo)
            return false;
    }
}

/// The supervisor's approval where every revoke needs one; without it no
/// supervisor is named.
bool approveBySupervisor()
{
    if (!modStart::IsAllowSupervisorCodeForCancellationOfCharges) {
        modStart::SupervisorID.clear();
        return true;
    }
    for (;;) {
        ui::showModal(ui::form<frmSupervisorAccessCode>());
        ui::unload<frmSupervisorAccessCode>();
        if (!modStart::SupervisorID.trimmed().isEmpty())
            return true;
        if (ui::MsgBox(QStringLiteral("Selected charge(s) were not revoked. \r\nAre you sure you want to revoke this charge?"),
                       ui::vbQuestion | ui::vbYesNo, QStringLiteral("Confirmation"))
            == ui::vbNo)
            return false;
    }
}

} // namespace frmChargeRevoke_detail

using namespace frmChargeRevoke_detail;

bool frmCharge::revokeAuthorized()
{
    modStart::SupervisorID.clear();
    if (!validateCancellation())
        return false;
    if (!modStart::HasNurseRight(QStringLiteral("22"), modStart::ValidatedUserID)) {
        tell(QStringLiteral("Sorry, you don't have access right to revoke charges."));
        return false;
    }
    if (isMorva() && !modStart::HasNurseRight(QStringLiteral("38"), QString())) {
        tell(QStringLiteral("Sorry, you are not allowed to revoke packages."));
        return false;
    }
    return approveBySupervisor();
}

frmCharge::PostedLine frmCharge::postedLine(int row) const
{
    const ui::FlexGrid &list = *mshflexList;
    const auto cell = [&](int col) { return col < list.Cols() ? list.TextMatrix(row, col) : QString(); };
    return {cell(lcDept), cell(lcItem), cell(lcDescription), cell(lcQuantity), cell(lcAmount), cell(lcSlip),
            cell(lcLocation), cell(lcPackage), cell(lcDosage)};
}

bool frmCharge::revokeRefused(const PostedLine &line)
{
    const QString package = line.package.trimmed();
    if (modStart::Parameters().NoPackageItemExclude() && !package.isEmpty()) {
        tell(QStringLiteral("Sorry, you are not allowed to revoke package items."));
        return true;
    }
    if (isMorva() && lookups::leadingNumber(line.amount) == 0 && !package.isEmpty()) {
        tell(QStringLiteral("Sorry, this package is already revoked."));
        return true;
    }
    return false;
}

void frmCharge::revokeLine(const PostedLine &line)
{
    const clsParameters &settings = modStart::Parameters();
    db::Connection &database = db::shared();
    modStart::GetServerDate();
    const QString when = modStart::ServerDate.toString(QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
    const QString arCode = modStart::GetARCode(line.department, m_deptCode, QStringLiteral("2"));
    const QString &slip = line.slip;
    const QString user = modStart::ValidatedUserID.trimmed();

    db::Transaction revoke(database);
    if (!line.location.trimmed().isEmpty()) {
        QString kind = modStart::GetInventoryType(line.location) == QStringLiteral("C") ? QStringLiteral("CS")
                                                                                           : QStringLiteral("PH");
        QString revenue = kind;
        QString dosage = line.dosage;
        const double quantity = -lookups::leadingNumber(line.quantity);
        const double amount = -lookups::leadingNumber(line.amount);
        if (!modStart::Drug)
            throw db::DbError(QStringLiteral("The drug component is not available."), QStringLiteral("frmCharge"));
        modStart::Drug->AppendStockCard(m_patient.HospNum, m_patient.IdNum, line.item, when, slip, quantity, 0, amount, user,
                                        dosage, QString(), line.location, QString(), m_patient.RoomID, 1, kind, revenue, {},
                                        QStringLiteral("D"), {}, {}, QStringLiteral("I"));
        database.callProcedure(QStringLiteral("STATION..sp_Nurse_Append_tbBillAdjustInfo"),
                               {m_patient.IdNum.trimmed(), kind, line.item.trimmed(), amount,
                                modStart::SupervisorID.trimmed(), quantity, slip, modStart::TransactionReason.trimmed()});
        const QString package = line.package.trimmed();
        if (!package.isEmpty()) {
            const db::Recordset stockLine = database.query(
                QStringLiteral("SELECT SequenceNumber FROM INVENTORY..tbInvStockcard WHERE IDNum = ? and ItemId = ? and "
                               "RefNum = ? and Isnull(PackageID,'') = ''"),
                {m_patient.IdNum.trimmed(), line.item.trimmed(), slip.trimmed()});
            const QVariant sequence = stockLine.eof() ? QVariant(0) : stockLine.field(QStringLiteral("SequenceNumber"));
            if (lookups::toDouble(sequence) != 0)
                database.execute(db::Sql(QStringLiteral("UPDATE INVENTORY..tbInvStockcard SET PackageID = ? WHERE SequenceNumber = ?"),
                                         {package, sequence}));
        }
    } else {
        database.callProcedure(QStringLiteral("STATION..Nurse_UpdateCharging"),
                               {m_patient.HospNum, m_patient.IdNum, line.item, line.amount, line.quantity, when,
                                line.department, user, QStringLiteral("I"), QStringLiteral("C"), m_patient.RoomID, slip, arCode,
                                modStart::SupervisorID.trimmed(), modStart::TransactionReason.trimmed()});
        // The tank is closed with its time, whichever way it was revoked,
        // so that its oxygen can still be reckoned.
        if (!m_receivableMode && line.department.trimmed() == QStringLiteral("OX") && settings.AllowOpenCloseTank()
            && settings.OXTankItemCode() == line.item.trimmed())
            database.execute(db::Sql(QStringLiteral("Update Station..tbOpenClosetank Set Status = '0', ClosingTime = getdate(), "
                                                    "closeby = ? Where IDNum = ? And Refnum = ? and Status = 1"),
                                     {modStart::ValidatedUserID, m_patient.IdNum, slip}));
    }
    revoke.commit();
}

void frmCharge::RevokeCharge()
{
    ui::FlexGrid &list = *mshflexList;
    try {
        const int row = list.Row();
        if (row < 1 || row >= list.Rows() || list.TextMatrix(row, lcSlip).trimmed().isEmpty())
            return;
        // The line as the nurse chose it: the dialogs below reload the list.
        const PostedLine line = postedLine(row);
        if (!m_receivableMode && modStart::IsAccountClosed())
            return;
        if (revokeRefused(line))
            return;
        cmdOption[0]->setEnabled(false);
        cmdOption[1]->setEnabled(true);
        if (VerifyChargeAmount(m_patient.IdNum, line.item, line.slip, line.department, 0))
            return;
        if (ui::MsgBox(QStringLiteral("Are you sure you want to revoke ") + line.description + u'?',
                       ui::vbQuestion | ui::vbYesNo, QStringLiteral("Confirmation"))
            == ui::vbNo)
            return;
        if (!revokeAuthorized())
            return;
        revokeLine(line);
    } catch (const std::exception &error) {
        // The line was written whole or not at all; the list shows which.
        modStart::ShowError(error, QStringLiteral("frmCharge.RevokeCharge"));
    }
    ListPostedCharges();
}

void frmCharge::RevokeSelectedCharges()
{
    if (NoChargeMarked()) {
        tell(QStringLiteral("Please select items to revoke."));
        return;
    }
    // The marked lines as the nurse marked them: the dialogs below reload
    // the list, and its marks with it.
    QList<PostedLine> marked;
    const ui::FlexGrid &list = *mshflexList;
    for (int row = 1; row < list.Rows(); ++row) {
        if (list.TextMatrix(row, lcMark) == kMarked)
            marked << postedLine(row);
    }
    if (!m_receivableMode && modStart::IsAccountClosed())
        return;
    cmdOption[0]->setEnabled(false);
    if (!revokeAuthorized())
        return;
    for (const PostedLine &line : std::as_const(marked)) {
        // The same refusals as a single revoke, line by line.
        if (revokeRefused(line))
            continue;
        if (VerifyChargeAmount(m_patient.IdNum, line.item, line.slip, line.department, 0))
            continue;
        try {
            revokeLine(line);
        } catch (const std::exception &error) {
            // The failed line stays as it was, the lines before it stay
            // revoked, and the revoke stops here: the nurse learns which
            // line failed and that the marked lines after it are untouched.
            modStart::ShowError(line.description.trimmed() + QStringLiteral(" (") + line.item.trimmed()
                                    + QStringLiteral(") was not revoked: ") + modStart::ErrorDescription(error)
                                    + QStringLiteral("\r\n\r\nThe marked charges after it were not revoked."),
                                QString());
            break;
        }
    }
    ListPostedCharges();
}
