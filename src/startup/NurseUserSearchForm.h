#pragma once

#include "platform/ui/Forms.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class FlexGrid;
}

/// What the rights editor and the user picker share: the heading, the search
/// of nurse users (the search text, which also shows the picked code, the
/// search button and the picked name) and the frame with the users found.
/// Down-arrow in the search text goes to the users found; the apostrophe is
/// never typed. Each form lays them out and searches in its own way.
class NurseUserSearchForm : public ui::Form
{
    Q_OBJECT

public:
    QLabel *lblHeading = nullptr;
    QLineEdit *txtEmployeeID = nullptr;
    QPushButton *cmdSearch = nullptr;
    QLineEdit *txtEmployee = nullptr;
    /// Hidden until a search shows it.
    QFrame *fmeUsers = nullptr;
    ui::FlexGrid *grdUsers = nullptr;

    void txtEmployeeID_KeyDown(int &key, int shift);

protected:
    NurseUserSearchForm(const QString &name, const QString &heading, QWidget *parent);
};
