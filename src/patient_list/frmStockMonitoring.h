#pragma once

// The station's stock report, for its medicines ("EM") or its supplies
// ("RS"): the nurse chooses which and views it. The report can be neither
// printed nor exported from its viewer: it is a look at the shelves, not a
// document of record.

#include "platform/ui/Forms.h"

#include <array>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

class frmStockMonitoring : public ui::Form
{
    Q_OBJECT

public:
    explicit frmStockMonitoring(QWidget *parent = nullptr);

    QGroupBox *fraRevenue = nullptr;
    QLabel *lblRevenue = nullptr;
    /// 0 "Nurse Station Medicines" (EM), 1 "Nurse Station Supplies" (RS).
    std::array<QRadioButton *, 2> optLocations{};
    /// 0 "View", 1 "Close".
    std::array<QPushButton *, 2> cmdBtn{};

private:
    void cmdBtn_Click(int Index);
};
