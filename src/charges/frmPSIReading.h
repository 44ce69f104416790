#pragma once

#include "platform/ui/Forms.h"

#include <QPointer>

#include <array>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class FlexGrid;
}

/// "OXYGEN PSI READING": the tank number and the pressure before and after
/// use of one oxygen line, charged by the pressure it lost. The caller marks
/// the line as read by PSI ("1", no readings), asks the dialog for the item
/// and its description (ask) and puts the answer into the line.
///
/// Enter on the tank number looks up the tank's newest recorded use: a tank
/// in use continues from its last reading, which then cannot be changed.
/// Save answers the first reading, the last reading, the tank number and
/// the pressure consumed (rounded half to even); Close answers a line
/// without readings ("0", the readings empty, nothing consumed); the exit
/// picture and Escape answer nothing: the line stays as the caller prepared
/// it. Over a tank or readings typed, every way but Save asks first.
class frmPSIReading : public ui::Form
{
    Q_OBJECT

public:
    explicit frmPSIReading(QWidget *parent = nullptr);

    /// What Save and Close answer for the line: whether it was read by PSI
    /// ("1" after Save, "0" after Close), the readings and the tank.
    struct Readings
    {
        QString taken;
        QString initial;
        QString last;
        QString tank;
        /// 32 bits: a tank's pressure drop can pass 32767 PSI.
        qint32 consumed = 0;
    };
    /// Shows the dialog modally for the oxygen item `code`: its readings,
    /// or none when the nurse left by the exit picture.
    static std::optional<Readings> ask(const QString &code, const QString &description);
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

    /// What Save or Close answered; none while the dialog is open.
    std::optional<Readings> Answer;
    /// The tank number that the last lookup accepted, trimmed; empty while
    /// none did (or the box was changed since). Save writes no readings
    /// under any other tank.
    QString m_lookedUpTank;
};
