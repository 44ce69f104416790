#pragma once

// "Nurse Shift": the shift whose medication sheet prints, picked from the
// station's shifts in use.

#include "platform/ui/Forms.h"

#include <QMap>
#include <QString>

#include <optional>

class QComboBox;
class QPushButton;

namespace records {

/// Fills `box` with the station's shifts in use, the first one chosen. Without
/// any the box keeps what it has; a read that fails raises.
void fillStationShifts(QComboBox *box);

} // namespace records

class frmNurseShift : public ui::Form
{
    Q_OBJECT

public:
    explicit frmNurseShift(QWidget *parent = nullptr);

    /// The shift chosen, as the station stores it; none when cancelled or
    /// when there was nothing to choose.
    static std::optional<QString> ask();

    QComboBox *cboShifts = nullptr;
    /// 0 "OK", 1 "Cancel".
    QMap<int, QPushButton *> cmdOption;

    void Form_Load();
    void cmdOption_Click(int index);

private:
    void LoadShiftChoices();

    std::optional<QString> *m_answer = nullptr;
};
