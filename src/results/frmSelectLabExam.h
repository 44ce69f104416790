#pragma once

#include "platform/ui/Forms.h"

/// The laboratory exam chooser of the historical laboratory report: the
/// caller gives the patient's values and the period, then shows it modally;
/// its View prints the report for the exam chosen (or for all).
class frmSelectLabExam : public ui::Form
{
    Q_OBJECT

public:
    explicit frmSelectLabExam(QWidget *parent = nullptr);

    QString HospNo;
    QString PName;
    QString Sex;
    QString Age;
    QString Doctor;
    QString BloodType;
    QString StartDate;
    QString EndDate;
};
