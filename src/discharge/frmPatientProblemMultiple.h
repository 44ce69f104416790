#pragma once

#include "platform/ui/Forms.h"
#include "platform/ui/WindowWork.h"

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class FlexGrid;
}

/// "Patient Problems": the problems recorded for an admission, with Add
/// (through frmPatientProblemSelection) and Delete. The caller hands the
/// patient over (setPatient) and shows it modally; the patient boxes only
/// show the patient.
class frmPatientProblemMultiple : public ui::Form
{
    Q_OBJECT

public:
    explicit frmPatientProblemMultiple(QWidget *parent = nullptr);

    /// Reads the admission's problems into the list: as the form loads, and
    /// again after each add and delete.
    void Form_Load();

    void setPatient(const QString &idNum, const QString &hospNum, const QString &name);
    /// The list shown modally for a patient named only by numbers, as the
    /// suite's class container opens its patient-problem screen: the name
    /// is read from the patient's record.
    static void showForPatient(const QString &hospNum, const QString &idNum);
    QString idNum() const { return m_idNum; }

    QLabel *lblTitle = nullptr;
    QGroupBox *fraPatient = nullptr;
    /// 0 the patient's name, 1 the admission number.
    std::array<QLineEdit *, 2> Text1{};
    /// Column 1 the description, column 2 the problem code (hidden).
    ui::FlexGrid *mshPatientProblems = nullptr;
    /// 0 "Delete", 1 "Close", 2 "Add".
    std::array<QPushButton *, 3> cmdButton{};

    void cmdButton_Click(int index);

private:
    void LoadPatientProblems();
    void DeleteSelectedProblem();

    QString m_idNum;
    QString m_hospNum;
    QString m_name;
    /// The window's saves and what follows them.
    ui::WindowWork m_work{this};
    /// Delete: every row of the admission with the chosen code. One in doubt
    /// leaves its chosen row to look at.
    const ui::WindowWork::Save m_remove =
        m_work.declareSave(QStringLiteral("frmPatientProblemMultiple.Remove"), ui::WindowWork::Doubt::LeavesTheRow);
};
