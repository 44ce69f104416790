/*
 * Tests a nurse's rights and the administrator's code, and fills a grid with the nurse users a
 * search finds. A rights test has three parts: build the query, run it, search the text it
 * returns. HasNurseRight does all three, and a caller with a batch of reads uses the outer two
 * around its own trip. Nothing is kept between calls.
 */
#include "startup/modRights.h"

#include "components/clscurrentuser.h"
#include "platform/db/Connection.h"
#include "platform/db/LikeText.h"
#include "platform/sys/Settings.h"
#include "platform/ui/FlexGrid.h"
#include "startup/modEncryption.h"
#include "startup/modStart.h"

namespace modStart {

bool RightsTextGrants(const QString &rightsText, const QString &right)
{
    // The shortest text that can hold a right is a bar and one character.
    if (rightsText.size() < 2)
        return false;
    const QString wanted = right.trimmed();
    const QStringList pieces = rightsText.split(QLatin1Char('|'));
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        // Whole pieces are compared, so "|14|29" does not grant "4".
        if (pieces[i].trimmed() == wanted)
            return true;
    }
    return false;
}

bool HasNurseRight(const QString &right, const QString &employeeId)
{
    return HasNurseRightFrom(db::shared().query(NurseRightsQuestion(employeeId)), right);
}

db::Sql NurseRightsQuestion(const QString &employeeId)
{
    QString employee = employeeId.trimmed();
    // With no employee given and nobody logged in, the query still runs, with an empty ID.
    if (employee.isEmpty() && CurrentUser)
        employee = CurrentUser->EmployeeCode().trimmed();
    return db::Sql(QStringLiteral("SELECT EmployeeRights FROM STATION..tbNurseUserRights WHERE EmployeeID = ?"), {employee});
}

bool HasNurseRightFrom(const db::Recordset &rows, const QString &right)
{
    // An employee without a row holds no right.
    const QString rightsText = rows.eof() ? QString() : rows.text(QStringLiteral("EmployeeRights"));
    return RightsTextGrants(rightsText, right);
}

bool IsAdministratorAccessCode(const QString &typed)
{
    // The program holds no code of its own: the setting names it (the one
    // every installation starts with comes with the shipped defaults), and
    // where it is blank no code opens the gate.
    const QString kept = sys::GetSetting(QStringLiteral("AdministratorAccessCode")).trimmed();
    if (kept.isEmpty())
        return false;
    // The typed code is enciphered and compared in that form; the stored one is never deciphered.
    const QString enciphered =
        modEncryption::EncryptDecrypt(QStringLiteral("E"), modEncryption::AccessCodeKey(), typed.trimmed().toUpper());
    return enciphered.trimmed() == kept;
}

void FormatNurseUserGrid(ui::FlexGrid &grid)
{
    grid.Clear();
    // No rows of an earlier search stay behind: the header and one empty row.
    grid.setRows(2);
    // The rights editor takes the code from column 1 and the name from column 2 of the picked row,
    // so this order must stay.
    grid.setFormatString(QStringLiteral(" | Employee Code | Employee Name | Position "));
    grid.setColWidth(0, 80);
    grid.setColWidth(1, 1200);
    grid.setColWidth(2, 3000);
    grid.setColWidth(3, 1900);
}

int SearchNurseUsers(ui::FlexGrid &grid, const QString &stationId, const QString &searchText)
{
    const db::Recordset users =
        db::shared().callProcedure(QStringLiteral("STATION..spNurse_SearchNurseUsers"),
                                    {stationId, db::likeText(searchText)});
    // The grid is touched only after the search has answered: a search that raises leaves the
    // earlier rows in place.
    FormatNurseUserGrid(grid);
    if (users.isEmpty())
        return 0;
    grid.setDataSource(users);
    return users.recordCount();
}

} // namespace modStart
