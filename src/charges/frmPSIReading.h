#pragma once

#include "platform/ui/Forms.h"

#include <QPointer>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class FlexGrid;
}

/// "OXYGEN PSI READING": the tank number and the pressure before and after
/// use of one oxygen line, charged by the pressure it lost. The caller sets
/// ConsumedPSI to 0, marks the line ("1" in column 11, columns 12 to 14
/// empty), names the item, its description, its entry grid and row, and
/// shows the dialog modally.
///
/// Enter on the tank number looks up the tank's newest recorded use: a tank
/// in use continues from its last reading, which then cannot be changed.
/// Save writes the first reading, the last reading and the tank number into
/// columns 12 to 14 and leaves the pressure consumed (rounded half to even)
/// in ConsumedPSI; Close marks the line as without readings ("0" in column
/// 11, the readings emptied, ConsumedPSI 0); the exit picture leaves the
/// line as the caller prepared it.
class frmPSIReading : public ui::Form
{
    Q_OBJECT

public:
    explicit frmPSIReading(QWidget *parent = nullptr);

    /// The caller's entry grid, written by Save and Close.
    QPointer<ui::FlexGrid> Grid;
    /// The row of Grid that holds the oxygen line.
    int SelectedRow = 0;
    /// Item code and description of the oxygen line.
    QString Code;
    QString Description;

    QLabel *lblCode = nullptr;
    QLabel *lblDescription = nullptr;
    QLineEdit *txtTank = nullptr;
    QLineEdit *txtInitialReading = nullptr;
    QLineEdit *txtLastReading = nullptr;
    /// The pressure consumed, computed from the two readings.
    QLabel *lblConsumed = nullptr;
    /// 0 "Close", 1 "Save".
    std::array<QPushButton *, 2> lblExit{};
    /// The exit picture: leaves without writing anything.
    QLabel *imgLegend = nullptr;

    void Form_Load();
    /// Enter on the tank number: looks up the tank's newest use and opens
    /// the readings it allows.
    void ValidateTank();
    /// The initial reading as Save needs it (above 0, not below the last);
    /// false with the refusal shown.
    bool CheckInitialReading();
    /// The last reading as Save needs it (typed, 0 or more, below the
    /// initial); false with the refusal shown.
    bool CheckLastReading();
    void lblExit_Click(int Index);
    void imgLegend_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void txtInitialReading_Enter();
    void txtLastReading_Enter();
    /// Both readings closed to typing and empty, as before a lookup.
    void lockReadings();
    void openReading(QLineEdit *box);
    void refuse(const QString &message, QLineEdit *box, bool selectAll);

    /// The tank number that the last lookup accepted, trimmed; empty while
    /// none did (or the box was changed since). Save writes no readings
    /// under any other tank.
    QString m_lookedUpTank;
};
