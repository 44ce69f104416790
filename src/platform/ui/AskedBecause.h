#pragma once

#include <QString>

namespace ui {

/// While one lives, every message box says under its text why it is asked:
/// for the questions that something other than her own click puts to the
/// nurse (another start of the program asking this copy to close).
class AskedBecause
{
public:
    explicit AskedBecause(const QString &why);
    ~AskedBecause();
    AskedBecause(const AskedBecause &) = delete;
    AskedBecause &operator=(const AskedBecause &) = delete;

    /// Why the boxes shown now are asked; "" for her own click.
    static QString current();

private:
    QString m_previous;
};

} // namespace ui
