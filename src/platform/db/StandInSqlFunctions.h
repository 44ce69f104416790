#pragma once

#include <QString>

namespace db {

/// A scalar function of a hospital database (`STATION.dbo.fn_X(...)`) that
/// the stand-in answers with one SQLite expression over its arguments, ?1 to
/// ?n (each may be used more than once), for example
///
///     coalesce((SELECT ... FROM "PATIENT_DATA.tbPatient2" p2 WHERE p2."IDNum" = ?1), 'N')
///
/// The translator writes the expression into the statement that calls the
/// function, with each ?k replaced by the k-th argument as the caller wrote
/// it (the expression's own table aliases must differ from the caller's,
/// as it sits inside the caller's statement): the function's reads are then
/// part of that statement, as the server's
/// own function is, instead of a read per row from a C++ function
/// (registerStandInFunction). Register before the first statement that calls
/// it: translations are kept by text.
void registerStandInSqlFunction(const QString &name, int argumentCount, const QString &sqliteExpression);

/// The registered function of a name as the translator writes it
/// ("STATION.fn_X", any letter case).
struct StandInSqlFunction
{
    int argumentCount = -1;
    QString expression; ///< empty: none registered
};
StandInSqlFunction standInSqlFunction(const QString &name);

} // namespace db
