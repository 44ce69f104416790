#pragma once

// The box rules the per-admission nursing records share: letters typed
// upper-case through the key-press component, a doctor looked up by code or
// name into a box, and the typed values a record's leave question compares.

#include <QString>
#include <QVariant>

#include <vector>

class QLineEdit;
class QWidget;

namespace RecordBoxes {

/// The boxes whose typed letters arrive upper-case (AllUppers).
void upperCaseKeys(const std::vector<QLineEdit *> &boxes);

/// Looks the box's trimmed text up among the doctors (code search kind 1);
/// a doctor found becomes "LASTNAME, FIRSTNAME" in the box, nothing found
/// leaves the box as typed. A failing search is reported, not raised.
void lookupDoctor(QLineEdit *box);

/// The question a record asks before typed work that is not saved goes.
inline const QString kUnsavedQuestion = QStringLiteral("You have unsaved entry.  Do you wish to exit?");

/// What the boxes hold now, in their order: the text of a box or a list,
/// whether an option is chosen, the date and time of a picker. A record's
/// leave question compares it with what the record loaded or last saved.
QVariantList typedValues(const std::vector<QWidget *> &boxes);

} // namespace RecordBoxes
