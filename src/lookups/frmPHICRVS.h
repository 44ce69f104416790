#pragma once

#include "platform/ui/Forms.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class FlexGrid;
}

/// "PHIC (RVS Code)": finds the insurer's procedure by its relative value
/// scale code or description, listing the active procedures with their
/// unit value and the hospital and professional fees of their case-rate
/// package, and hands the chosen code, description and unit back to the
/// case-rate discharge order. The choice belongs to the one dialog object
/// and stays readable after the window has closed; each showing starts
/// without one.
class frmPHICRVS : public ui::Form
{
    Q_OBJECT

public:
    explicit frmPHICRVS(QWidget *parent = nullptr);

    /// Stores the search key and puts it into the search box; the first use
    /// loads the dialog, which searches for it at once.
    void SetKey(const QString &key);
    /// The chosen RVS code, its description (in capitals) and unit value;
    /// empty after Close.
    static QString PHICCode();
    static QString PHICDescription();
    static QString Unit();

    QLabel *Label1 = nullptr;
    QLineEdit *txtKey = nullptr;
    QPushButton *cmdSearch = nullptr;
    ui::FlexGrid *mshflexEntry = nullptr;
    QPushButton *cmdSelect = nullptr;
    QPushButton *cmdClose = nullptr;

    void cmdClose_Click();
    void cmdSelect_Click();
    void cmdSearch_Click();
    void Form_Load();
    void mshflexEntry_DblClick();
    void txtKey_KeyPress(int &keyAscii);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void LoadRVSCodes();
    void FormatGrid();
};
