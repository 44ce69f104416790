#pragma once

// Post Charges: the nurse enters chargeable items of a department, one a row,
// and saves them as one charge slip. For now it holds the entry grid that the
// shared credit-line check reads; the form grows around it.

#include "platform/ui/Forms.h"

namespace ui {
class FlexGrid;
}

class frmCharge : public ui::Form
{
    Q_OBJECT
public:
    explicit frmCharge(QWidget *parent = nullptr);

    /// The charges about to be saved, one a row from row 1; column 6
    /// ("Amount") holds quantity times unit price.
    ui::FlexGrid *mshflexEntry = nullptr;
};
