#pragma once

// The parenteral record of the patient in work: a frame of the six patient
// details that the side menu fills before showing the form modally. It only
// shows them until the nurse closes it.

#include "platform/ui/Forms.h"

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;

namespace records {

/// The six patient details of the records the side menu opens, in the
/// order the menu fills them: 0 the patient's name, 1 the attending doctor,
/// 2 the hospital number, 3 the admission number, 4 the station, 5 the room.
struct PatientDetails
{
    QGroupBox *frame = nullptr;
    std::array<QLineEdit *, 6> boxes{};
    std::array<QLabel *, 6> labels{};
};

/// Makes the details' frame (the boxes read-only) on the form.
PatientDetails makePatientDetails(QWidget *form, const QString &frameName);

} // namespace records

class frmParenteralRecord : public ui::Form
{
    Q_OBJECT

public:
    explicit frmParenteralRecord(QWidget *parent = nullptr);

    QGroupBox *fraPxDetails = nullptr;
    std::array<QLineEdit *, 6> txtPxDetails{};
    std::array<QLabel *, 6> lblPxDetails{};
};
