#pragma once

// "Standard Operating Procedure": the hospital's standard operating
// procedures, looked up as the nurse types (in capitals) and opened one at a
// time in "SOP Details". Nothing is written.

#include "platform/ui/Forms.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class FlexGrid;
}

class frmSOP : public ui::Form
{
    Q_OBJECT

public:
    explicit frmSOP(QWidget *parent = nullptr);

    QLabel *lblHeading = nullptr;
    QLineEdit *txtSearch = nullptr;
    /// Column 1 the title, 2 the code; hidden 3 the procedure number, 4 the
    /// description, 5 the department.
    ui::FlexGrid *grid1 = nullptr;
    QPushButton *cmdSelect = nullptr;
    QPushButton *cmdClose = nullptr;

    void Form_Load();
    /// Looks the procedures up again for the text now in the search box.
    void txtSearch_Change();
    void txtSearch_KeyDown(int &KeyCode, int Shift);
    void txtSearch_KeyPress(int &KeyAscii);
    void grid1_DblClick();
    void grid1_KeyDown(int &KeyCode, int Shift);
    /// Opens the details of the current row.
    void cmdSelect_Click();
    void cmdClose_Click();

private:
    void SetupSOPGrid();
    void LoadSOPList();

    QString m_searchText;
};
