#pragma once

// The department's exam entry form: the nurse searches the whole catalogue of
// one department and accepts exams into the workspace's orders grid; nothing
// is written to the database before the requests are sent. The caller sets
// the caption to the department's entry title, txtDept and Department to the
// two-letter department code, and shows it modally.

#include "platform/ui/Forms.h"

class QLineEdit;

class frmRequest : public ui::Form
{
    Q_OBJECT

public:
    explicit frmRequest(QWidget *parent = nullptr);

    /// The department whose catalogue is searched.
    QString Department;
    QLineEdit *txtDept = nullptr;
};
