#pragma once

#include "platform/ui/Forms.h"

#include <array>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace ui {
class FlexGrid;
}

/// "Mark-Up Entry": the nurse picks an additional mark-up for one charge
/// line from the active mark-up types (ask). Cancel, the close box, OK
/// without a type or a type whose mark-up is not a positive number or whose
/// operation is neither "*" nor "+" answer none. The holiday box and the
/// STAT/Scheduled options only guide the nurse; nothing reads them.
class frmMarkUp : public ui::Form
{
    Q_OBJECT

public:
    explicit frmMarkUp(QWidget *parent = nullptr);

    /// The mark-up chosen: a rate ("*", 0.3 for 30%) or an amount ("+").
    struct MarkUp
    {
        double rate = 0;
        /// 1 a rate, 2 an amount.
        int mode = 0;
    };
    /// Shows the dialog modally: the mark-up chosen, or none.
    static std::optional<MarkUp> ask();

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

    std::optional<MarkUp> m_answer;
};
