#pragma once

#include "platform/ui/Forms.h"

#include <array>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace ui {
class FlexGrid;
}

/// "Mark-Up Entry": the nurse picks an additional mark-up for one charge
/// line from the active mark-up types. Shown modally with nothing set; its
/// answer is MarkUpRate and MarkUpMode (0 none, 1 a rate "*", 2 an amount
/// "+"), which every opening resets to no mark-up, so Cancel or the close
/// box answers none. The holiday box and the STAT/Scheduled options only
/// guide the nurse; nothing reads them.
class frmMarkUp : public ui::Form
{
    Q_OBJECT

public:
    explicit frmMarkUp(QWidget *parent = nullptr);

    QCheckBox *chkHoliday = nullptr;
    /// 1 "60% for STAT", 0 "30% for Scheduled".
    std::array<QRadioButton *, 2> opt30{};
    QCheckBox *chkMarkup = nullptr;
    /// The active types: description (column 1), mark-up and operation
    /// (hidden columns 2 and 3).
    ui::FlexGrid *mshFlexMarkUp = nullptr;
    QPushButton *cmdOption = nullptr;
    QPushButton *cmdCancel = nullptr;

    void Form_Load();
    void chkHoliday_Click();
    void chkMarkup_Click();
    void cmdOption_Click();
    void cmdCancel_Click();

private:
    void clearOptions();
};
