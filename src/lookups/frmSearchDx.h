#pragma once

#include "platform/ui/Forms.h"

#include <QString>

#include <optional>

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
/// those of one role of the insurer's claim, and answers the chosen doctor
/// with his role, which the case-rate discharge order enters in its
/// professional-fee list as if typed, the row in the role's colour.
class frmSearchDx : public ui::Form
{
    Q_OBJECT

public:
    /// The doctor of the chosen row: his code as listed and his role.
    struct ChosenDoctor
    {
        QString code;
        QString role;
    };

    explicit frmSearchDx(QWidget *parent = nullptr);

    /// Shows the search with `role` preselected in the role list (a role
    /// that is not blank also switches the role filter on) and `searchKey`
    /// as the text of the first search (not shown in the search box).
    /// Answers the doctor of the row chosen by Select, Enter or a
    /// double-click; none for a row without a doctor, Cancel or Esc.
    static std::optional<ChosenDoctor> ask(const QString &role = {}, const QString &searchKey = {});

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
    /// The role to filter by (cleared when the filter is switched off) and
    /// the first search's text, as ask() was given them.
    QString m_role;
    QString m_searchKey;
    /// Where Select writes the chosen doctor while ask() waits.
    std::optional<ChosenDoctor> *m_answer = nullptr;
};
