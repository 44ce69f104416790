#pragma once

// The columns and mark boxes of Post Charges' list of posted charges, read by
// the list itself and by the revoke that works on its marked rows.

#include <QString>

namespace postedChargeList {

// The mark column's boxes.
inline const QString kUnmarked = QStringLiteral("\u2610");
inline const QString kMarked = QStringLiteral("\u2611");

enum ListColumn { lcMark = 0, lcDept = 1, lcItem = 2, lcDescription = 3, lcQuantity = 4, lcAmount = 5, lcSlip = 6,
                  lcDate = 7, lcPostedBy = 8, lcLocation = 9, lcPackage = 10, lcDosage = 11 };

} // namespace postedChargeList
