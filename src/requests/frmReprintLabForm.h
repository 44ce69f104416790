#pragma once

#include "platform/ui/Forms.h"

/// The requested laboratory exams of one admission, to reprint the
/// laboratory request form: the caller sets PxName and SetIDNum and shows it
/// modally. The list comes with the request-tracking work.
class frmReprintLabForm : public ui::Form
{
    Q_OBJECT

public:
    explicit frmReprintLabForm(QWidget *parent = nullptr);

    QString PxName;
    QString SetIDNum;
};
