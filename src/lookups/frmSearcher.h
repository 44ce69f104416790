#pragma once

#include "platform/ui/Forms.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class FlexGrid;
}

/// The generic search dialog: runs its query template with the text the
/// nurse types (the "##" of the template, bound as a value), lists the rows
/// (description in column 1, code in column 2) and hands the chosen row
/// back. Its properties belong to the one dialog object and outlive the
/// window: a caller sets them before showing it and reads the choice after.
class frmSearcher : public ui::Form
{
    Q_OBJECT

public:
    explicit frmSearcher(QWidget *parent = nullptr);

    QLabel *lblHospital = nullptr;
    QLabel *lblTitle = nullptr;
    /// The title's shadow.
    QLabel *lblSTitle = nullptr;
    QLineEdit *txtSearchStr = nullptr;
    QGroupBox *fraDispWinFrame = nullptr;
    ui::FlexGrid *grdDispWindow = nullptr;
    QPushButton *cmdSelect = nullptr;
    QPushButton *cmdCancel = nullptr;

    // Properties.
    /// The query template; every "##" in it stands for the search text.
    static void setQuery(const QString &query);
    /// The search text of the first search, as the dialog loads.
    static void setCriteria(const QString &criteria);
    /// The window caption and the title.
    static void setSearchCaption(const QString &caption);
    /// True when the dialog was left by choosing a row.
    static bool Valid();
    /// Column 2 and column 1 of the chosen row.
    static QString Code();
    static QString Description();
    /// Nothing sets it: always empty.
    static QString FunctionType() { return {}; }

    void Search(const QString &text);

    void Form_Load();
    void Form_Activate();
    void txtSearchStr_GotFocus();
    void txtSearchStr_KeyDown(int &keyCode, int shift);
    void txtSearchStr_KeyPress(int &keyAscii);
    void grdDispWindow_RowColChange();
    void grdDispWindow_DblClick();
    void grdDispWindow_KeyPress(int &keyAscii);
    void cmdSelect_Click();
    void cmdCancel_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
