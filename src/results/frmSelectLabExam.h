#pragma once

#include "platform/ui/Forms.h"

#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;

/// The historical laboratory report for one exam or for all: the caller
/// gives the patient's values and the period, then shows it modally; each
/// "&View" prints the report for the exam chosen, and the dialog stays open
/// for another exam until "&Cancel".
class frmSelectLabExam : public ui::Form
{
    Q_OBJECT

public:
    explicit frmSelectLabExam(QWidget *parent = nullptr);

    QString EndDate;
    QString StartDate;
    QString BloodType;
    QString Doctor;
    QString Age;
    QString Sex;
    QString PName;
    QString HospNo;

    QLineEdit *txtCode = nullptr;
    QLineEdit *txtExam = nullptr;
    QPushButton *cmdSearchExam = nullptr;
    QCheckBox *chkAllExams = nullptr;
    QPushButton *cmdView = nullptr;
    QPushButton *cmdCancel = nullptr;

    /// A laboratory exam the nurse picked from the code search.
    struct PickedExam
    {
        QString code;
        QString name;
    };
    /// Lets the nurse pick a laboratory exam starting from `text`; answers
    /// false when she picked none. Unset, the code search's laboratory
    /// listing is asked.
    static inline std::function<bool(const QString &text, PickedExam &picked)> SearchLabExam;

    void chkAllExams_Click();
    void cmdCancel_Click();
    void cmdSearchExam_Click();
    void cmdView_Click();

private:
    void Form_Load();
};
