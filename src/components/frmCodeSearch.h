#pragma once

// The pick list of the code-search component.

#include "platform/db/Recordset.h"
#include "platform/ui/Forms.h"

#include <functional>

class QLineEdit;
class QPushButton;

namespace ui {
class FlexGrid;
}

/// Lists the rows of one code table whose name begins with the typed text,
/// narrowing as the nurse types (in capitals), and hands back the row she
/// picks: Enter in the box takes the top row, a double-click or Enter in the
/// list takes the row, Cancel or Escape takes none. The first column shown
/// is the name, the second the code; further columns of the rows are kept
/// for the caller but not shown.
class frmCodeSearch : public ui::Form
{
    Q_OBJECT

public:
    /// `search` answers the rows for a text (name first, code second).
    frmCodeSearch(const QString &caption, std::function<db::Recordset(const QString &)> search,
                  QWidget *parent = nullptr);

    QLineEdit *txtSearch = nullptr;
    ui::FlexGrid *grdList = nullptr;
    QPushButton *cmdSelect = nullptr;
    QPushButton *cmdCancel = nullptr;

    /// Lists the rows for `text` (also put into the box).
    void Search(const QString &text);
    /// The row picked (0-based in Rows()), or -1 when none was.
    int Chosen() const { return m_chosen; }
    const db::Recordset &Rows() const { return m_rows; }

    void txtSearch_KeyDown(int &keyCode, int shift);
    void txtSearch_KeyPress(int &keyAscii);
    void grdList_DblClick();
    void grdList_KeyPress(int &keyAscii);
    void cmdSelect_Click();
    void cmdCancel_Click();

private:
    void choose(int row);

    std::function<db::Recordset(const QString &)> m_search;
    db::Recordset m_rows;
    int m_chosen = -1;
    /// The box's text is being set by the list, not typed.
    bool m_filling = false;
};
