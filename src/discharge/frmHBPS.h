#pragma once

// The discharge order without case rates ("Discharge Order"), as far as the
// workspace opens it: the admission and the patient's name are handed over
// before the modal show. The order's own entry, save and send grow here.

#include "platform/ui/Forms.h"

class QLineEdit;

class frmHBPS : public ui::Form
{
    Q_OBJECT

public:
    explicit frmHBPS(QWidget *parent = nullptr);

    /// The admission the order is for (txtIDNum shows it).
    void SetIDNum(const QString &value);
    /// The patient's name (txtPxName shows it).
    void SetPxName(const QString &value);

    QLineEdit *txtIDNum = nullptr;
    QLineEdit *txtPxName = nullptr;
};
