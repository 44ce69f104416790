#pragma once

#include <QString>

namespace db {

/// The text a nurse typed, made safe to stand in a LIKE pattern: "%", "_"
/// and "[" are wildcards or the start of a class on the server, so each is
/// put in a class of its own ("[%]", "[_]", "[[]") and matches only itself.
/// The caller adds its own wildcards around it as before:
///
///     db::shared().query("... WHERE Description LIKE ? + '%'", {db::likeText(typed)});
///
/// The stand-in's LIKE reads the classes as the server does.
QString likeText(const QString &typed);

} // namespace db
