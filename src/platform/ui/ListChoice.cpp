#include "platform/ui/ListChoice.h"

#include "platform/ui/FlexGrid.h"

namespace ui {

ListChoice::ListChoice(FlexGrid &list) : QObject(&list), m_list(&list)
{
    // Read at the press, where the pointer is: the row pressed then scrolls
    // into view. A press below the last row, on a row that left the list,
    // or on a row a repaint had just put under the pointer leaves the
    // cursor where it stood: no choice.
    connect(&list, &FlexGrid::MouseDown, this, [this](int, int, int, int) {
        if (m_list && m_list->MouseRow() >= 1 && !m_list->pressUnseen())
            m_made = true;
    });
    connect(&list, &FlexGrid::KeyDown, this, [this](int &key, int) {
        switch (key) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
            m_made = true;
            break;
        default:
            break;
        }
    });
}

bool ListChoice::made() const
{
    return m_made && (!m_list || m_list->chosenRow() >= 0);
}

} // namespace ui
