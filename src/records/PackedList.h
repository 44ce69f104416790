#pragma once

// The packed list: how the pre-operative checklist and the pre-anesthetic
// evaluation keep a repeated group of boxes or yes/no buttons in one text
// column. Every element is written as ":;" followed by its text, in index
// order, so three elements A, empty and C are stored as ":;A:;:;C". The
// hospital's reports and older rows read that format; it is fixed.
//
// The readers split the stored text at ":;" and at "~", so an element that
// holds either would shift every later element on the next load. Such
// elements are escaped with a control character no box can type, and rows
// written before (which hold neither) read exactly as they always did.

#include <QString>
#include <QStringList>

namespace PackedList {

/// The stored text of `elements`.
QString pack(const QStringList &elements);

/// The first `count` elements of a stored text, in order. A text of one
/// character or less (a null column too) yields no element: the boxes keep
/// what they show. A text with fewer elements yields fewer; elements beyond
/// `count` have no box and are dropped.
QStringList unpack(const QString &text, int count);

} // namespace PackedList
