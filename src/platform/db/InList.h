#pragma once

#include "platform/db/Connection.h"

namespace db {

/// Values bound per statement of an IN list: below SQLite's limit of 999
/// bound values and the server's of 2,100, with room for the statement's
/// other values.
constexpr int kInListSlice = 500;

/// Runs a statement whose IN list holds many values, once per slice of
/// `values` (at most kInListSlice each), and answers the rows of all the
/// slices in order. `text` holds "{in}" where the placeholders go:
///
///     db::queryInSlices(connection, "SELECT IDNum, PrecautionID FROM Patient_Data..tbPatient "
///                                   "WHERE IDNum IN ({in})", idNums);
///
/// `before` and `after` are the values of the placeholders written before and
/// after the list; every slice binds them again. No values: no statement,
/// no rows. Raises DbError as query() does.
Recordset queryInSlices(Connection &connection, const QString &text, const QVariantList &values,
                        const QVariantList &before = {}, const QVariantList &after = {});

} // namespace db
