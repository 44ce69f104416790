#pragma once

// A stored-procedure call whose input parameters carry declared types, for
// the few calls where the receiving procedure relies on them (the staging of
// credit-memo lines for the credit-memo slip). Every other call passes its
// arguments through db::Connection::callProcedure as they are.

#include <QList>
#include <QString>
#include <QVariant>

namespace db {
class Batch;
}

namespace lookups {

/// The declared type of an input parameter.
enum class ParameterType {
    VarChar,  ///< text, with a declared size
    Double,   ///< 8-byte floating-point number
    Currency, ///< money: an amount kept to four decimals
    Integer,  ///< 32-bit whole number
};

struct ProcedureParameter
{
    QString name; ///< "@strUserID"; the procedure receives the parameters in list order
    ParameterType type = ParameterType::VarChar;
    int size = 0; ///< declared size of a VarChar; texts are sent as given
    QVariant value;
};

/// Converts each value to its declared type (raising db::DbError when it
/// cannot: a null number, text that is no number, an integer out of 32 bits)
/// and runs the procedure once with the values bound in list order. Whatever
/// rows it returns are released unread. Failures raise db::DbError. Given a
/// batch, the call is added to it instead, to go with the batch's run.
void executeProcedure(const QString &procedure, const QList<ProcedureParameter> &parameters, db::Batch *batch = nullptr);

/// The value as the procedure receives it (null stays null for text).
QVariant typedValue(const ProcedureParameter &parameter);

} // namespace lookups
