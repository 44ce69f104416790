#pragma once

// Small shared routines of the start-up module that let one build of the
// program work against the stored procedures and result columns of each
// hospital's database, ask a companion component what it offers, and
// filter typed quantities.

#include <QString>

class CompanionComponent;

namespace db {
class Recordset;
class Sql;
}

namespace modStart {

/// The number of parameters of a stored procedure in `database` (always
/// "STATION"); 0 when it has none or does not exist. A failure is reported
/// through ShowError and answers 0, so the caller takes the older form of
/// the call; a database that did not answer (a db::DbError with a fault)
/// is raised to the caller, whose save stops before it writes.
qint16 GetProcParamCount(const QString &database, const QString &procedure);

/// GetProcParamCount's question, for the reads a save sends together
/// (raises DbError for a database name that is not a plain name), and the
/// count from its answer.
db::Sql ProcParamCountQuestion(const QString &database, const QString &procedure);
qint16 ProcParamCountFrom(const db::Recordset &rs);

/// True when `database` has no stored procedure named `procedure`. A
/// database that did not answer raises; any other failure is reported
/// through ShowError and answers True.
bool IsProcedureMissing(const QString &database, const QString &procedure);

/// True when the recordset has a field of that name, compared without
/// regard to case.
bool FieldExists(const db::Recordset &recordset, const QString &name);

/// True when the component's interface has a property (not a method) of that
/// name, compared without regard to case. Answers False for a null object.
bool HasProperty(const CompanionComponent *object, const QString &name);

/// The text with every single quote doubled, for the few places that hand
/// free text to a peer that expects it quoted.
QString SqlQuote(const QString &text);

/// Whether a typed quantity is acceptable: with the named setting
/// AllowDecimalQty on, every text is; otherwise only digits (an empty text
/// is valid).
bool IsValidQuantity(const QString &text);

} // namespace modStart
