#include "lookups/ProcedureCommand.h"

#include "lookups/LookupValues.h"
#include "platform/db/Batch.h"
#include "platform/db/Connection.h"

#include <cmath>

namespace lookups {

QVariant typedValue(const ProcedureParameter &parameter)
{
    switch (parameter.type) {
    case ParameterType::VarChar:
        return parameter.value.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(parameter.value.toString());
    case ParameterType::Double:
        return toDouble(parameter.value);
    case ParameterType::Currency:
        // Money keeps four decimals; the amount goes out as the server keeps it.
        return std::round(toDouble(parameter.value) * 10000.0) / 10000.0;
    case ParameterType::Integer:
        return toLong(parameter.value);
    }
    return parameter.value;
}

void executeProcedure(const QString &procedure, const QList<ProcedureParameter> &parameters, db::Batch *batch)
{
    QVariantList values;
    values.reserve(parameters.size());
    for (const ProcedureParameter &parameter : parameters)
        values << typedValue(parameter);
    if (batch)
        batch->call(procedure, values);
    else
        db::shared().callProcedure(procedure, values);
}

} // namespace lookups
