#pragma once

#include "platform/ui/Forms.h"
#include "platform/ui/WindowWork.h"

#include <QString>

#include <array>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;

/// The one design behind the two dialogs that record a single patient
/// problem for an admission: the nurse picks a description from the code
/// table (in the table's order), Save looks up its code and the patient's
/// hospital number, re-validates the nurse and adds the problem through
/// STATION..SavePatientProblem. frmPatientProblem shows the patient it
/// works on; frmPatientProblemSelection is opened over the problem list and
/// leaves the list to show the patient.
class PatientProblemEntry : public ui::Form
{
    Q_OBJECT

public:
    /// The admission the problem is recorded for, with the patient's hospital
    /// number and name as the caller has them. The saved hospital number is
    /// the admission's own (GetPatientHospNum), as the procedure expects.
    void setPatient(const QString &idNum, const QString &hospNum, const QString &name);
    QString idNum() const { return m_idNum; }

    /// The hospital number of an admission: from the out-patient records for
    /// a number ending in "B", else from the in-patient admissions; empty
    /// when neither has it (a failed read is reported and answers empty).
    static QString GetPatientHospNum(const QString &idNum);
    /// The large heading the patient-problem dialogs open with.
    static QLabel *makeHeading(QWidget *form, const QString &text);

    QLabel *lblTitle = nullptr;
    QComboBox *cboPatientProblem = nullptr;
    /// 0 "Cancel", 2 "Save" (index 1 is not used).
    std::array<QPushButton *, 3> cmdClick{};

    void Form_Load();
    void cmdClick_Click(int index);

signals:
    /// A problem was saved for the admission: a list that shows the
    /// admission's problems reads them again.
    void ProblemSaved();

protected:
    PatientProblemEntry(const char *objectName, const QString &heading, QWidget *parent);
    /// Set by the variant that adds to the admission's list: a problem the
    /// admission already has is refused, before the signature, with a
    /// notice. The variant that sets the problem saves it again, so that it
    /// becomes the latest.
    bool m_refusesListed = false;
    /// Shows the patient set by setPatient (the variant with patient boxes).
    virtual void showPatient(const QString &idNum, const QString &name);

private:
    /// The description of the admission's problem `problemCode` as its list
    /// shows it; none when the admission does not have it.
    static std::optional<QString> ListedProblem(const QString &idNum, const QString &problemCode);
    void LoadProblemDescriptions();
    QString GetProblemCode();
    void SavePatientProblemEntry();

    QString m_idNum;
    /// The dialog's save.
    ui::WindowWork m_work{this};
    /// Save: the problem started anew or added for the admission.
    const ui::WindowWork::Save m_saveProblem = m_work.declareSave(QStringLiteral("STATION..SavePatientProblem"));
};
