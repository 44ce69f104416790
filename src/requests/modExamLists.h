#pragma once

// The items of the request tab's exam lists and of the department pickers.
// An item is plain text in which the fields stand at fixed character places
// (counted from 1), because the list clicks, the pickers and the orders
// grid read them back out of the text:
//
//   1-50   the display description (first letter upper case, the rest lower
//          case, cut to 45 characters), then blanks up to 50 characters
//   51-52  the department code ("LB", "XR", "US", "PT", "CT", "PA", "AU",
//          "HS", "NU", "NE")
//   53-55  laboratory only: the section code, padded to 3 characters (one of
//          3 or more characters is written as stored and pushes the code on)
//   53     other departments: one blank
//   56-    laboratory exam code; from 54 for the other departments. A code of
//          more than 4 characters is led by one blank per extra character.
//
// With codes of one to four characters the fields read back as: description
// 1-45, department 51-52, section 53-55, laboratory code 56-59, other code
// 54-57 (all trimmed).
//
// An item of the other-departments list is the department's name, 100 blanks
// (which keep the code out of sight) and its two-letter code, read back as
// the item's last two characters.

#include <QString>
#include <QVariant>

namespace ui {
class CheckListBox;
}

namespace modExamLists {

/// The item of a laboratory exam. A null description leaves the description
/// field blank; a null section is taken as none; a null code ends the item
/// after the section.
QString LabExamItem(const QVariant &description, const QVariant &sectionCode, const QVariant &code);

/// The item of an exam of another department; `department` is the two
/// letters and the blank of the list ("XR ", "CT ", ...). A null description
/// is taken as empty.
QString ExamItem(const QVariant &description, const QString &department, const QVariant &code);

/// The item of a department in the other-departments list. A null code
/// gives the name and the blanks only.
QString OtherDepartmentItem(const QVariant &itemName, const QVariant &revenueId);

/// Gives the entry at `index` back unticked: it is removed and its text
/// added again, so that the sorted list files it at its place. The nurse's
/// place in the list stays on it: an entry that was the current one is
/// current again, so the next Space ticks the same exam and not the one
/// that moved up under the cursor.
void GiveBack(ui::CheckListBox &list, int index, const QString &itemText);

} // namespace modExamLists
