#pragma once

#include "platform/ui/Forms.h"

/// A patient's cath-lab schedule requests: the caller sets PxName, IDNo and
/// HospNo and shows it modally. The requests come with the scheduling work.
class frmCathlabSched : public ui::Form
{
    Q_OBJECT

public:
    explicit frmCathlabSched(QWidget *parent = nullptr);

    QString PxName;
    QString IDNo;
    QString HospNo;
};
