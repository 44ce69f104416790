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
#include "startup/modStartComponents.h"
#include "startup/modStartErrors.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"
#include "startup/modRights.h"
#include "startup/modUserChecks.h"
#include "platform/ui/NumberValue.h"
#include "platform/ui/SaveOutcome.h"

#include <QPushButton>

namespace frmChargeRevoke_detail {

using ui::kNotification;
using namespace postedChargeList;

using ui::tell;

bool isMorva()
{
    return modStart::ClientName == QStringLiteral("MORVA");
}

} // namespace frmChargeRevoke_detail

using namespace frmChargeRevoke_detail;

std::optional<postedChargeList::Revoker> frmCharge::revokeAuthorized()
{
    m_postedListFailed = false;
    const std::optional<postedChargeList::Revoker> by = revokeSigned();
    // The posted list is read again as the signature's window closes. When
    // the database did not answer it, the boundary has told the nurse that
    // nothing was saved: so it must be, and the revoke stops here.
    if (m_postedListFailed)
        return std::nullopt;
    return by;
}

std::optional<postedChargeList::Revoker> frmCharge::revokeSigned()
{
    const std::optional<modUserChecks::Signer> signer = modUserChecks::sign(
        {.cancellation = true,
         .retryQuestion =
             QStringLiteral("Selected charges will not be revoked. \r\nAre you sure you want to revoke this charge?"),
         // Enter gives the revoke up: a signature that cannot be completed
         // is not asked for again and again.
         .retryIcon = ui::vbQuestion | ui::vbDefaultButton2,
         .right = QStringLiteral("22"),
         .noRightMessage = QStringLiteral("Sorry, you don't have access right to revoke charges.")});
    if (!signer)
        return std::nullopt;
    if (isMorva() && !modStart::HasNurseRight(QStringLiteral("38"), QString())) {
        tell(QStringLiteral("Sorry, you are not allowed to revoke packages."));
        return std::nullopt;
    }
    return postedChargeList::ApproveCancellation(
        *signer, QStringLiteral("Selected charge(s) were not revoked. \r\nAre you sure you want to revoke this charge?"),
        ui::vbQuestion);
}

frmCharge::PostedLine frmCharge::postedLine(int row) const
{
    return postedChargeList::LineAt(*mshflexList, row);
}

bool frmCharge::revokeRefused(const PostedLine &line)
{
    const QString package = line.package.trimmed();
    if (modStart::Parameters().NoPackageItemExclude() && !package.isEmpty()) {
        tell(QStringLiteral("Sorry, you are not allowed to revoke package items."));
        return true;
    }
    if (isMorva() && ui::lineNumber(line.amount).value_or(0) == 0 && !package.isEmpty()) {
        tell(QStringLiteral("Sorry, this package is already revoked."));
        return true;
    }
    return false;
}

bool frmCharge::revokeLine(const PostedLine &line, const postedChargeList::Revoker &by)
{
    const clsParameters &settings = modStart::Parameters();
    db::Connection &database = db::shared();
    modStart::GetServerDate();
    const QString when = modStart::ServerDate.toString(QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
    const postedChargeList::Reversal reversal{m_patient.HospNum,
                                              m_patient.IdNum,
                                              QStringLiteral("I"),
                                              m_patient.RoomID,
                                              m_patient.RoomID,
                                              when,
                                              when,
                                              modStart::GetARCode(line.department, m_deptCode, QStringLiteral("2")),
                                              std::nullopt};
    return m_revokeLine.run(database, [&] {
        // The list may be older than the line: a second click on a line
        // revoked meanwhile writes nothing.
        if (postedChargeList::NothingLeftToRevoke(m_patient.IdNum, line, modStart::AllowZeroMD))
            return false;
        postedChargeList::WriteReversal(database, reversal, line, by);
        // The tank is closed with its time, whichever way it was revoked, so
        // that its oxygen can still be reckoned.
        if (line.location.trimmed().isEmpty() && !m_receivableMode && line.department.trimmed() == QStringLiteral("OX")
            && settings.AllowOpenCloseTank() && settings.OXTankItemCode() == line.item.trimmed())
            database.execute(db::Sql(QStringLiteral("Update Station..tbOpenClosetank Set Status = '0', ClosingTime = getdate(), "
                                                    "closeby = ? Where IDNum = ? And Refnum = ? and Status = 1"),
                                     {by.user, m_patient.IdNum, line.slip}));
        return true;
    });
}

void frmCharge::RevokeCharge()
{
    ui::FlexGrid &list = *mshflexList;
    const int row = list.chosenRow();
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
    const std::optional<postedChargeList::Revoker> by = revokeAuthorized();
    if (!by)
        return;
    // A database that does not answer is told by the error boundary; the
    // line was written whole or not at all.
    if (!revokeLine(line, *by))
        ui::MsgBox(kAlreadyZeroText, ui::vbCritical, kNotification);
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
    const std::optional<postedChargeList::Revoker> by = revokeAuthorized();
    if (!by)
        return;
    for (const PostedLine &line : std::as_const(marked)) {
        try {
            // The same refusals as a single revoke, line by line.
            if (revokeRefused(line))
                continue;
            if (VerifyChargeAmount(m_patient.IdNum, line.item, line.slip, line.department, 0))
                continue;
            if (!revokeLine(line, *by))
                ui::MsgBox(kAlreadyZeroText, ui::vbCritical, kNotification);
        } catch (const std::exception &error) {
            // A database that did not answer is told in the words every
            // window gives it (those of the error boundary); the list read
            // below shows which lines were revoked before it.
            if (ui::isDatabaseFault(error)) {
                modStart::ShowError(error, QStringLiteral("frmCharge.RevokeSelectedCharges"));
                break;
            }
            // Keeps the lines before it revoked and stops here: the failed
            // line stays as it was, and the nurse learns which line failed
            // and that the marked lines after it are untouched.
            modStart::ShowError(line.description.trimmed() + QStringLiteral(" (") + line.item.trimmed()
                                    + QStringLiteral(") was not revoked: ") + modStart::ErrorDescription(error)
                                    + QStringLiteral("\r\n\r\nThe marked charges after it were not revoked."),
                                QString());
            break;
        }
    }
    ListPostedCharges();
}
