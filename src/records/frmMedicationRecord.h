#pragma once

// The medication record of the patient in work, as far as the side menu
// opens it: the caller fills the six patient details and shows it modally.
// The record's own entry grows here.

#include "platform/ui/Forms.h"

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;

class frmMedicationRecord : public ui::Form
{
    Q_OBJECT

public:
    explicit frmMedicationRecord(QWidget *parent = nullptr);

    /// 0 the patient's name, 1 the attending doctor, 2 the hospital number,
    /// 3 the admission number, 4 the station, 5 the room.
    QGroupBox *fraPxDetails = nullptr;
    std::array<QLineEdit *, 6> txtPxDetails{};
    std::array<QLabel *, 6> lblPxDetails{};
};
