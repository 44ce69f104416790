#pragma once

// A typed number on its way to the statement that stores it.

#include <QVariant>

namespace ui {

class NumberField;

/// A number as a save binds it: a whole number as a whole one, so a text
/// column stores "120" as the nurse typed it, never "120.0".
QVariant boundNumber(double value);

/// What a save writes for a held box: the text as it was stored while the
/// nurse has not changed the box (a value of another program stands as it
/// is), an empty text for a blank box, else the number typed.
QVariant savedValue(const NumberField &field);

} // namespace ui
