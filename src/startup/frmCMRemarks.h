#pragma once

#include "platform/ui/Forms.h"

class QLabel;

namespace ui {
class FlexGrid;
}

/// The picker of credit-memo remarks ("List of CM Remarks"): a double-click
/// or Enter on a row picks its remark and closes the picker; a click on the
/// legend image closes it without a choice.
class frmCMRemarks : public ui::Form
{
    Q_OBJECT

public:
    explicit frmCMRemarks(QWidget *parent = nullptr);

    QLabel *lblHeading = nullptr;
    QLabel *imgLegend = nullptr;
    ui::FlexGrid *mshFlexCMRemarks = nullptr;

    /// The remark picked at the last showing; empty when the picker was
    /// closed without a choice. Kept by the class, so that the caller reads
    /// it after the picker has unloaded itself.
    static inline QString SelectedRemarks;

    void Form_Load();
    void mshFlexCMRemarks_DblClick();
    void mshFlexCMRemarks_KeyPress(int &keyAscii);
    void imgLegend_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pickCurrentRow();
};
