#pragma once

#include "discharge/PatientProblemEntry.h"

#include <array>

class QGroupBox;
class QLineEdit;

/// "Patient Problem": sets one problem for an admission, for the discharge
/// order's check of the patient problems. The caller hands the patient over
/// (setPatient), may preset the admission's latest problem, and shows it
/// modally; the patient boxes only show the patient.
class frmPatientProblem : public PatientProblemEntry
{
    Q_OBJECT

public:
    explicit frmPatientProblem(QWidget *parent = nullptr);

    /// Loads the choices, then puts `description` into the problem box, so
    /// that Save without a choice keeps the caller's problem.
    void presetProblem(const QString &description);

    QGroupBox *fraPatient = nullptr;
    /// 0 the patient's name, 1 the admission number.
    std::array<QLineEdit *, 2> Text1{};

protected:
    void showPatient(const QString &idNum, const QString &name) override;
};
