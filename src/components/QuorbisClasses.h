#pragma once

// The suite's class container that the current-user component hands out: the
// insurer's claim form 4 and the per-patient charge, drug and patient-problem
// screens of the discharge orders. The patient-problem screen is the
// program's own list; the charge and drug screens are safe no-ops.

#include "components/CompanionComponent.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

/// The insurer's claim form 4 of the suite, held for the run when the named
/// setting ShowCF4 is on.
class clsCF4 : public CompanionComponent
{
public:
    QString className() const override { return QStringLiteral("clsCF4"); }
    std::span<const ComponentMember> members() const override;

    // What the patient list and the discharge orders hand it.
    QString IdNum;
    QString StationID;
    QString Title;
    bool ShowPrint = false;
    QString HospitalName;
    QString HospitalAddress;
    QString ReportPath;
    QString EmployeeCode;
    bool NonModal = true;

    /// Shows the claim-form entry screen (arrives with the discharge work).
    void ShowEntry() {}
    /// Whether the admission meets the insurer's claim-form requirements.
    /// No requirement is recorded yet: it answers RequirementsMet (true, so
    /// nothing holds a discharge order back) and counts the calls.
    bool ValidateRequirements()
    {
        ++ValidateRequirementsCalls;
        return RequirementsMet;
    }
    bool RequirementsMet = true;
    int ValidateRequirementsCalls = 0;
};

/// The container reached as CurrentUser->QuorbisClasses().
class QuorbisClassContainer
{
public:
    QuorbisClassContainer();
    ~QuorbisClassContainer();

    /// Set to true at the end of the start-up, before InitWithDB().
    bool UseClasses = false;

    /// Prepares the classes on the shared connection; answers whether they
    /// can work (the connection is open and UseClasses is set).
    bool InitWithDB();
    bool initialised() const { return m_initialised; }

    /// The claim-form class: the same object at every read.
    std::shared_ptr<::clsCF4> clsCF4() const { return m_cf4; }

    /// The patient the next Charges/Drugs/PatientProblems call works on:
    /// hospital number, admission number, a text and a flag the callers pass
    /// as "" and false.
    void SetPatient(const QString &hospNum, const QString &idNum, const QString &text = {}, bool flag = false);
    QString patientIdNum() const { return m_idNum; }
    QString patientHospNum() const { return m_hospNum; }

    /// The patient's charges, drugs and patient problems. The charge and
    /// drug screens are the suite's own and do nothing here.
    void Charges();
    void Drugs();
    /// Opens the patient-problem screen for the patient last set: the
    /// program's own problem list, which the program installs at start
    /// (setPatientProblemsScreen); nothing opens before it has.
    void PatientProblems();
    using PatientScreen = std::function<void(const QString &hospNum, const QString &idNum)>;
    static void setPatientProblemsScreen(PatientScreen screen);
    /// The screens asked for so far, in order ("Charges", "Drugs",
    /// "PatientProblems"), each after the patient it was for ("SetPatient
    /// <hospital number> <admission>").
    const QStringList &calls() const { return m_calls; }

private:
    std::shared_ptr<::clsCF4> m_cf4;
    bool m_initialised = false;
    QString m_idNum;
    QString m_hospNum;
    QString m_text;
    bool m_flag = false;
    QStringList m_calls;
};
