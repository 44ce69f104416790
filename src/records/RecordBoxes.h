#pragma once

// The box rules the per-admission nursing records share: letters typed
// upper-case through the key-press component and a doctor looked up by code
// or name into a box.


#include <vector>

class QLineEdit;


namespace RecordBoxes {

/// The boxes whose typed letters arrive upper-case (AllUppers).
void upperCaseKeys(const std::vector<QLineEdit *> &boxes);

/// Looks the box's trimmed text up among the doctors (code search kind 1);
/// a doctor found becomes "LASTNAME, FIRSTNAME" in the box, nothing found
/// leaves the box as typed. A failing search is reported, not raised.
void lookupDoctor(QLineEdit *box);

} // namespace RecordBoxes
