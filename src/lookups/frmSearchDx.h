#pragma once

#include "platform/ui/Forms.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class FlexGrid;
}

/// The doctor search by insurer role: lists doctors by name, optionally only
/// those of one role of the insurer's claim, and hands the chosen doctor to
/// the professional-fee list of the case-rate discharge order, where the
/// doctor's code is entered as if typed and the row takes the role's colour.
/// It returns nothing to its opener.
class frmSearchDx : public ui::Form
{
    Q_OBJECT

public:
    explicit frmSearchDx(QWidget *parent = nullptr);

    /// The search text of the first search (not shown in the search box).
    static void setSearchKey(const QString &searchKey);
    /// The role preselected in the role list; a role that is not blank
    /// also switches the role filter on.
    static void setRole(const QString &role);

    QLabel *lblTitle = nullptr;
    QLabel *lblSTitle = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *txtSearchStr = nullptr;
    QCheckBox *chkAutoSearch = nullptr;
    QCheckBox *chkFilter = nullptr;
    QComboBox *cboRoles = nullptr;
    QGroupBox *fraDispWinFrame = nullptr;
    ui::FlexGrid *grdDispWindow = nullptr;
    QLabel *lblTotalCap = nullptr;
    QLabel *lblTotal = nullptr;
    QPushButton *cmdSelect = nullptr;
    QPushButton *cmdCancel = nullptr;
    QLabel *lblHelpTip = nullptr;
    QLabel *lblCompany = nullptr;

    void Form_Load();
    void Form_KeyDown(int &keyCode, int shift);
    void txtSearchStr_Change();
    void txtSearchStr_KeyDown(int &keyCode, int shift);
    void grdDispWindow_EnterCell();
    void grdDispWindow_KeyDown(int &keyCode, int shift);
    void grdDispWindow_KeyPress(int &keyAscii);
    void grdDispWindow_DblClick();
    void cboRoles_Click();
    void cboRoles_KeyPress(int &keyAscii);
    void chkFilter_Click();
    void cmdSelect_Click();
    void cmdCancel_Click();

private:
    void FormatGrid();
    void LoadRoles();
    void SearchDxByRole(const QString &role, const QString &searchText);
    qint32 GetRoleColor(const QString &role);
    void ShowCurrentRow();
    /// The search the search box starts: the listed role while the role
    /// filter is on, any role otherwise.
    void searchFromBox();
    void paintRoleList(qint32 color);

    /// The search box holds a name copied from the grid: its change is no
    /// new search.
    bool m_copied = false;
};
