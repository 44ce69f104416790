#pragma once

// The query templates of the search dialogs. A template is T-SQL in which
// "##" stands for the text the nurse typed; the text always travels as a
// bound value, never pasted into the statement, so that a name such as
// O'BRIEN or a typed "%" cannot change what the statement does.

#include "platform/db/Connection.h"

#include <QString>

namespace lookups {

/// The statement of a template with `searchText` bound at every "##".
/// A placeholder that stands alone between quotes ('##') becomes one bound
/// value; one inside a longer literal ('%##%') becomes the literal's parts
/// joined to the value with "+" ('%' + ? + '%'), as the server joins text.
/// Outside quotes "##" is the value itself. A literal that follows LIKE
/// binds the text with its "%", "_" and "[" escaped (db::likeText), so that
/// they match themselves while the literal's own wildcards still work. A
/// template without "##" binds nothing.
db::Sql bindSearchText(const QString &queryTemplate, const QString &searchText);

} // namespace lookups
