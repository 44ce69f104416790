#pragma once

#include <QObject>
#include <QPointer>

namespace ui {

class FlexGrid;

/// Whether the nurse chose a row of a list herself since the list was last
/// filled: a press on a row, or a key that moved the cursor to one (the
/// arrows, Page Up and Down, Home and End). A key that acts on the chosen
/// row (Return revoking a posted line) does nothing on a list she only
/// reached by Tab, where the first row stands current by default.
class ListChoice : public QObject
{
    Q_OBJECT

public:
    explicit ListChoice(FlexGrid &list);

    /// False again once a repaint took her row from the list (see
    /// KeptChoice): a line kept by its key stays chosen.
    bool made() const;

private:
    QPointer<FlexGrid> m_list;
    bool m_made = false;
};

} // namespace ui
