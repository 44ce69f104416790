#include "platform/ui/NumberValue.h"

#include "platform/ui/NumberField.h"

#include <QLineEdit>

#include <cmath>

namespace ui {

QVariant boundNumber(double value)
{
    // Beyond 2^53 a double holds no fraction either; the kinds stop far below.
    if (std::trunc(value) == value && std::fabs(value) < 9.0e15)
        return QVariant(qlonglong(value));
    return QVariant(value);
}

QVariant savedValue(const NumberField &field)
{
    if (!field.changedByNurse())
        return QVariant(field.box().text());
    if (const std::optional<double> value = field.value())
        return boundNumber(*value);
    return QVariant(QString());
}

} // namespace ui
