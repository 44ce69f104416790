#pragma once

// Central Supply Request Entry: the supplies the nurse requests for the
// patient in work. The workspace loads the station's charging departments
// into lvwDepartments, in whose stock locations the entry looks up an item's
// stock on hand, and shows the form modally. A request made while a
// supervisor's cash-basis approval is held (CashBasisBypassApproved) is a
// STAT request, and its save records the supervisor (SupervisorID).

#include "platform/ui/Forms.h"

class QPushButton;

namespace ui {
class ListView;
}

class frmCSREntry : public ui::Form
{
    Q_OBJECT

public:
    explicit frmCSREntry(QWidget *parent = nullptr);

    /// The departments whose stock the entry reads ("Code", "Department").
    ui::ListView *lvwDepartments = nullptr;
    QPushButton *cmdClose = nullptr;
};
