#pragma once

#include "platform/ui/Forms.h"

/// The search of discharged patients: in receivable mode for late charges to
/// accounts not yet invoiced, in discharge mode (DischargeMode true) for the
/// results and history of previous admissions. The caller sets DischargeMode
/// and shows it modally; the search list comes with the late-charge work.
class frmSearchRecievable : public ui::Form
{
    Q_OBJECT

public:
    explicit frmSearchRecievable(QWidget *parent = nullptr);

    /// True: previous records for result viewing; false: receivable entry.
    bool DischargeMode = false;

    void Form_Load();
    /// A double-click on a listed patient outside discharge mode: opens Post
    /// Charges for the admission as "RECEIVABLE UPDATE", unless billing has
    /// already invoiced the account. Errors are reported, never raised.
    void OpenReceivableUpdate(const QString &idNum, const QString &hospNum);
};
