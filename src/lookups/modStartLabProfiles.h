#pragma once

// Laboratory profiles among a patient's orders. A profile is one orderable
// laboratory exam that stands for a set of member exams: once a profile is
// ordered its members must not stand as orders of their own, a member of an
// ordered profile may not be ordered again, and withdrawing the profile
// forgets its members. The request forms keep the members of the profiles
// they hold in a profile grid beside their orders grid:
//
//   column 1 ExamID, 2 ExamName, 3 ProfileID, 4 ProfileName
//
// Both grids keep one data row at the least: a grid of two rows whose row 1
// has an empty column 1 holds nothing. Exam codes compare exactly after
// trimming, except where said.
//
// Failures are not trapped: a database error of LoadProfileExams, or a stale
// list index in the orders grid, passes to the calling form; the grids are
// left as far as the operation got.

#include <QString>
#include <QStringList>

namespace ui {
class CheckListBox;
class FlexGrid;
}

namespace modStart {

/// Appends the members of a profile exam to the profile grid (into row 1
/// while that is empty); true when the exam is a profile. An exam that is
/// not a profile leaves the grid as it was.
bool LoadProfileExams(const QString &examCode, ui::FlexGrid &profileGrid);

/// True, after a warning naming the first one, when an order of the orders
/// grid (exam code in column `examCol`) is a member of a profile in the
/// profile grid.
bool IsOrderInProfile(ui::FlexGrid &profileGrid, ui::FlexGrid &ordersGrid, int examCol);
/// The same for the exam codes of a batch of orders.
bool IsOrderInProfile(ui::FlexGrid &profileGrid, const QStringList &orderCodes);
/// True, silently, when a profile in the profile grid covers the exam
/// (compared trimmed).
bool IsCoveredByProfile(const QString &examCode, const ui::FlexGrid &profileGrid);

/// Removes every order that a profile in the profile grid covers; the last
/// order is blanked instead, in every column. For the workspace's orders grid (`examCol` 2) an order picked
/// from the laboratory list puts its list entry back, unticked, into `laboratoryList`. No message.
void RemoveOrdersInProfile(ui::FlexGrid &profileGrid, ui::FlexGrid &ordersGrid, int examCol,
                           ui::CheckListBox *laboratoryList = nullptr);

/// True, after a warning, when the exam (compared as passed, blanks and all)
/// is a member of a profile in the profile grid.
bool IsExamInProfile(const QString &examCode, ui::FlexGrid &profileGrid);

/// Removes the member rows of a withdrawn profile; the last row is blanked
/// instead (columns 1 to 4). No message.
void RemoveProfileExams(const QString &profileCode, ui::FlexGrid &profileGrid);

} // namespace modStart
