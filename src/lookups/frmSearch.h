#pragma once

#include "platform/ui/Forms.h"

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace db {
class Recordset;
}
namespace ui {
class FlexGrid;
}

/// The twin of the generic search dialog that searches as the nurse types.
/// Its one use is the diet-remarks mode of the diet order: it lists the
/// hospital's diet remarks and appends the chosen one to the order's
/// remarks. In its normal mode it runs its query template ("##" bound to
/// the search text) and hands back the chosen row's code. Its properties
/// belong to the one dialog object and outlive the window.
class frmSearch : public ui::Form
{
    Q_OBJECT

public:
    explicit frmSearch(QWidget *parent = nullptr);

    QLabel *lblHospital = nullptr;
    QLabel *lblTitle = nullptr;
    QLabel *lblSTitle = nullptr;
    QLineEdit *txtSearchStr = nullptr;
    QCheckBox *chkAutoSearch = nullptr;
    QGroupBox *fraDispWinFrame = nullptr;
    ui::FlexGrid *grdDispWindow = nullptr;
    QLabel *lblTotalCap = nullptr;
    QLabel *lblTotal = nullptr;
    QLabel *lblHelpTip = nullptr;
    QPushButton *cmdSelect = nullptr;
    QPushButton *cmdCancel = nullptr;

    // Properties.
    static void setSearchCaption(const QString &caption);
    static void setQuery(const QString &query);
    static void setCriteria(const QString &criteria);
    /// Column 2 of the row chosen in the normal mode.
    static QString ResultCode();
    static bool Valid();
    /// The diet-remarks mode, set by the diet order before it shows the
    /// dialog; cleared when the dialog is left by Select or Cancel.
    static bool blnSearchRemarks();
    static void setblnSearchRemarks(bool on);
    /// Where the diet-remarks mode hands the chosen remark (the diet order
    /// appends it to its remarks).
    std::function<void(const QString &remark)> RemarkChosen;

    /// Searches with Criteria: the template in the normal mode, the diet
    /// remarks beginning with it in the diet-remarks mode.
    void Search();

    void Form_Load();
    void Form_Activate();
    void txtSearchStr_Change();
    void txtSearchStr_KeyDown(int &keyCode, int shift);
    void txtSearchStr_KeyPress(int &keyAscii);
    void grdDispWindow_RowColChange();
    void grdDispWindow_DblClick();
    void grdDispWindow_KeyPress(int &keyAscii);
    void cmdSelect_Click();
    void cmdCancel_Click();

private:
    void LoadRemarks(const QString &text);
    void showRows(const db::Recordset &rows);

    /// A key was typed into the search box since the last search, so the
    /// next change of its text searches again (a row copied into the box
    /// from the grid does not).
    bool m_typed = false;
    int m_dataRows = 0;
};
