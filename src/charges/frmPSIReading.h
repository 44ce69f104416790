#pragma once

#include "platform/ui/Forms.h"

#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class FlexGrid;
}

/// "OXYGEN PSI READING": the tank number and the first and last pressure
/// readings of an oxygen charge. The caller names the item, its description,
/// its entry grid and row, sets ConsumedPSI to 0 and shows it modally. Save
/// writes the readings into the row (first reading, last reading, tank
/// number in columns 12 to 14) and leaves the PSI consumed in ConsumedPSI;
/// Close marks the row as without readings ("0" in column 11).
class frmPSIReading : public ui::Form
{
    Q_OBJECT

public:
    explicit frmPSIReading(QWidget *parent = nullptr);

    QString Code;
    QString Description;
    QPointer<ui::FlexGrid> Grid;
    int SelectedRow = 0;

    QLabel *lblItem = nullptr;
    QLineEdit *txtTankNo = nullptr;
    QLineEdit *txtInitialReading = nullptr;
    QLineEdit *txtLastReading = nullptr;
    QPushButton *cmdSave = nullptr;
    QPushButton *cmdClose = nullptr;

    void Form_Load();
    void cmdSave_Click();
    void cmdClose_Click();

private:
    /// Save is open once the tank is named and both readings are whole
    /// numbers, the last not above the first.
    void updateSave();
};
