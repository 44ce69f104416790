#pragma once

#include "platform/ui/Forms.h"

class QLineEdit;

/// The final diagnosis of an admission, to be edited and coded: the caller
/// sets IdNum and the caption ("Edit Final Diagnosis - " and the patient's
/// name) and shows it modally. The editing and coding come with the
/// case-rate order's work.
class frmEditDiagnosis : public ui::Form
{
    Q_OBJECT

public:
    explicit frmEditDiagnosis(QWidget *parent = nullptr);

    void setIdNum(const QString &value);
    QString IdNum() const { return m_idNum; }

    QLineEdit *txtIdNum = nullptr;

private:
    QString m_idNum;
};
