/*
 * Matches exam codes between two grids: a stored procedure fills the profile grid, the checks scan
 * it for a code, and the two removers delete the rows that match. The grids hold the state and
 * nothing is kept here between calls, so a profile's members must be loaded before a check or a
 * removal can find them. Scans start at row 1 and read the cells trimmed. Both removers start over
 * after each deletion, because the rows below it move up.
 */
#include "lookups/modStartLabProfiles.h"

#include "lookups/LookupValues.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"

#include <limits>

namespace modStart {

namespace {

// Profile grid columns.
constexpr int kExamId = 1;
constexpr int kExamName = 2;
constexpr int kProfileId = 3;
constexpr int kProfileName = 4;

// The workspace's orders grid: the exam code is in column 2, and an order
// ticked in the laboratory list keeps that entry's text and index.
constexpr int kWorkspaceExamCol = 2;
constexpr int kListEntryText = 10;
constexpr int kListEntryIndex = 11;

/// A grid of two rows whose row 1 has an empty column 1 holds nothing.
bool holdsNothing(const ui::FlexGrid &grid)
{
    return grid.Rows() == 2 && grid.TextMatrix(1, 1).isEmpty();
}

QString trimmedCell(const ui::FlexGrid &grid, int row, int col)
{
    return grid.TextMatrix(row, col).trimmed();
}

void warn(const QString &text)
{
    ui::MsgBox(text, ui::vbExclamation | ui::vbOKOnly, QStringLiteral("Notification"));
}

/// The list index kept in the orders grid, a 16-bit number as the list box
/// takes it.
int listIndex(const QString &cell)
{
    const qint32 index = lookups::toLong(cell);
    // The bounds are -32768 and 32767: a cell that reads as 40000 raises error 6 here instead of
    // being narrowed to some other entry's index.
    if (index < std::numeric_limits<qint16>::min() || index > std::numeric_limits<qint16>::max())
        throw db::DbError(QStringLiteral("Overflow"), QStringLiteral("RemoveOrdersInProfile"), 6);
    return index;
}

/// Puts the laboratory list entry of a withdrawn order back, unticked, in the
/// list's own order.
void restoreListEntry(const ui::FlexGrid &ordersGrid, int row, ui::CheckListBox &list)
{
    // The removal comes first because the stored index counts entries of the list as it stands
    // now; adding the text first could move the entry that the index points at.
    list.RemoveItem(listIndex(ordersGrid.TextMatrix(row, kListEntryIndex)));
    list.AddItem(ordersGrid.TextMatrix(row, kListEntryText));
    list.update();
}

} // namespace

bool LoadProfileExams(const QString &examCode, ui::FlexGrid &profileGrid)
{
    db::Recordset rows =
        db::shared().callProcedure(QStringLiteral("STATION..sp_Nurse_Get_ProfileList"), {examCode.trimmed()});
    // No rows means that the exam is not a profile. Leaving before the loop is what keeps the grid
    // untouched in that case.
    if (rows.eof())
        return false;
    for (; !rows.eof(); rows.moveNext()) {
        int row = 1;
        // Tested again for each member: on an empty grid the first member goes into row 1, the
        // second grows the grid to three rows and takes row 2, the third takes row 3. Rows already
        // there are not compared, so loading the same profile twice lists its members twice.
        if (!profileGrid.TextMatrix(1, kExamId).isEmpty()) {
            profileGrid.setRows(profileGrid.Rows() + 1);
            row = profileGrid.Rows() - 1;
        }
        profileGrid.setTextMatrix(row, kExamId, rows.text(QStringLiteral("ExamID")));
        profileGrid.setTextMatrix(row, kExamName, rows.text(QStringLiteral("ExamName")));
        profileGrid.setTextMatrix(row, kProfileId, rows.text(QStringLiteral("ProfileID")));
        profileGrid.setTextMatrix(row, kProfileName, rows.text(QStringLiteral("ProfileName")));
    }
    return true;
}

bool IsOrderInProfile(ui::FlexGrid &profileGrid, ui::FlexGrid &ordersGrid, int examCol)
{
    // The codes are gathered as they stand in the cells; the overload that takes the list trims
    // each one when it compares.
    QStringList codes;
    for (int order = 1; order < ordersGrid.Rows(); ++order)
        codes << ordersGrid.TextMatrix(order, examCol);
    return IsOrderInProfile(profileGrid, codes);
}

bool IsCoveredByProfile(const QString &examCode, const ui::FlexGrid &profileGrid)
{
    const QString code = examCode.trimmed();
    for (int member = 1; member < profileGrid.Rows(); ++member) {
        if (code == trimmedCell(profileGrid, member, kExamId))
            return true;
    }
    return false;
}

bool IsOrderInProfile(ui::FlexGrid &profileGrid, const QStringList &orderCodes)
{
    const int profileRows = profileGrid.Rows();
    // The orders form the outer loop, so the warning names the first covered order in the order of
    // the list, not the first member of the profile grid. The search ends there, and the user sees
    // one message however many orders are covered.
    for (const QString &orderCode : orderCodes) {
        for (int member = 1; member < profileRows; ++member) {
            if (orderCode.trimmed() != trimmedCell(profileGrid, member, kExamId))
                continue;
            warn(QStringLiteral("The Exam ") + trimmedCell(profileGrid, member, kExamName)
                 + QStringLiteral(" in the ORDER LIST is included in this Profile(")
                 + trimmedCell(profileGrid, member, kProfileName) + QStringLiteral(")"));
            return true;
        }
    }
    return false;
}

void RemoveOrdersInProfile(ui::FlexGrid &profileGrid, ui::FlexGrid &ordersGrid, int examCol,
                           ui::CheckListBox *laboratoryList)
{
    // Each pass removes one order at most. With orders in rows 1 to 3, removing row 2 moves the
    // third order into row 2 and makes the row count taken at the start of the pass too high, so
    // both loops stop and a new pass counts again. The scan ends with a pass that removes nothing.
    bool rescan = true;
    while (rescan) {
        rescan = false;
        const int orderRows = ordersGrid.Rows();
        const int profileRows = profileGrid.Rows();
        for (int order = 1; order < orderRows && !rescan; ++order) {
            for (int member = 1; member < profileRows && !rescan; ++member) {
                // Once the last order has been blanked, the members still to be compared are
                // skipped here, so the blank row is not handled as an order again.
                if (holdsNothing(ordersGrid))
                    continue;
                if (trimmedCell(ordersGrid, order, examCol) != trimmedCell(profileGrid, member, kExamId))
                    continue;
                // The list entry is restored before the row goes, because its text and index are
                // read from that row. An empty index cell marks an order that was not ticked in
                // the laboratory list.
                if (examCol == kWorkspaceExamCol && laboratoryList
                    && !ordersGrid.TextMatrix(order, kListEntryIndex).isEmpty())
                    restoreListEntry(ordersGrid, order, *laboratoryList);
                if (ordersGrid.Rows() > 2) {
                    ordersGrid.RemoveItem(order);
                    rescan = true;
                } else {
                    // The grid keeps its one data row: every cell of the
                    // covered order is blanked (none of it may be read as an
                    // order later), and the scan goes on over an empty grid.
                    ordersGrid.blankRow(1);
                }
            }
        }
    }
}

bool IsExamInProfile(const QString &examCode, ui::FlexGrid &profileGrid)
{
    const int profileRows = profileGrid.Rows();
    for (int member = 1; member < profileRows; ++member) {
        // Only the grid's cell is trimmed: a code passed with a trailing blank does not match,
        // unlike in IsCoveredByProfile.
        if (examCode != trimmedCell(profileGrid, member, kExamId))
            continue;
        warn(QStringLiteral("This Exam ") + trimmedCell(profileGrid, member, kExamName)
             + QStringLiteral(" is included in this Profile(") + trimmedCell(profileGrid, member, kProfileName)
             + QStringLiteral(")"));
        return true;
    }
    return false;
}

void RemoveProfileExams(const QString &profileCode, ui::FlexGrid &profileGrid)
{
    // Same restart as in RemoveOrdersInProfile: a deletion shifts the later members up, so the
    // scan begins again with a fresh row count.
    bool rescan = true;
    while (rescan) {
        rescan = false;
        const int profileRows = profileGrid.Rows();
        for (int member = 1; member < profileRows && !rescan; ++member) {
            if (holdsNothing(profileGrid))
                continue;
            if (profileCode.trimmed() != trimmedCell(profileGrid, member, kProfileId))
                continue;
            if (profileGrid.Rows() > 2) {
                profileGrid.RemoveItem(member);
                rescan = true;
            } else {
                // Blanking column 1 is what marks the grid as empty, so that the next
                // LoadProfileExams writes into this row again.
                profileGrid.blankRow(1, kExamId, kProfileName);
            }
        }
    }
}

} // namespace modStart
