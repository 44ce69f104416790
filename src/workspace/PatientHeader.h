#pragma once

#include "startup/PatientInWork.h"

#include <QGroupBox>

#include <array>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

/// The workspace's patient header: read-only boxes that show the patient in
/// work, the insurer line, the doctors' button and the patient's latest
/// problem. It only shows the patient value it is given; nothing reads a
/// box of it back. The workspace keeps its boxes reachable under their
/// established names (frmFinal::txtId, ...).
class PatientHeader : public QGroupBox
{
    Q_OBJECT

public:
    explicit PatientHeader(QWidget *parent = nullptr);

    /// Fills the boxes from the patient value.
    void showPatient(const PatientInWork &patient);
    /// The patient's latest problem beside its marker, whole in its tooltip.
    void showLatestProblem(const QString &problem);

    /// The admission number (a number ending in "B" is an out-patient visit).
    QLineEdit *txtId = nullptr;
    QLineEdit *txtPno = nullptr;
    QLineEdit *txtPatient = nullptr;
    QLineEdit *txtSex = nullptr;
    QLineEdit *txtStatus = nullptr;
    QLineEdit *txtDob = nullptr;
    QLineEdit *txtAge = nullptr;
    QLineEdit *txtRoom = nullptr;
    QLineEdit *txtDateAdmitted = nullptr;
    QLineEdit *txtDateDischarged = nullptr;
    QLineEdit *txtDiagnosis = nullptr;
    QLineEdit *txtHt = nullptr;
    QLineEdit *txtWt = nullptr;
    QLineEdit *txtBloodType = nullptr;
    QLineEdit *txtAdiet = nullptr;
    /// Admitting doctor; txtDoctor2 and txtDoctor3 the two attending doctors.
    QLineEdit *txtDoctor1 = nullptr;
    QLineEdit *txtDoctor2 = nullptr;
    QLineEdit *txtDoctor3 = nullptr;
    QLineEdit *txtPxAccount = nullptr;
    /// 0 the caption "PHIC TYPE ", 1 the insurer line.
    std::array<QLabel *, 2> lblPhilhealth{};
    QPushButton *cmdShowdoctor = nullptr;
    /// The marker and the label of the patient's latest patient problem;
    /// hidden unless the hospital shows patient problems.
    QFrame *Shape2 = nullptr;
    QLabel *Label2 = nullptr;
};
