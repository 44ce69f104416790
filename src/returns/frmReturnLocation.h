#pragma once

#include "platform/ui/Forms.h"

#include <array>

class QLabel;
class QPushButton;

/// Chooses where the emergency-room account's items go back to: the main
/// dispensing location of medicines or supplies, or the emergency room's
/// own stock. It stays open while the return form runs, so the nurse can
/// return to another location afterwards.
class frmReturnLocation : public ui::Form
{
    Q_OBJECT

public:
    explicit frmReturnLocation(QWidget *parent = nullptr);

    qint16 ReturnOrAdjustment = 1;
    bool CSRMode = false;
    /// The emergency-room account.
    QString PatientID;

    QLabel *lblPharmacy = nullptr;
    /// 1 the main dispensing, 2 Close, 3 the emergency room's stock (index
    /// 0 is not used).
    std::array<QPushButton *, 4> cmdRequest{};

    void Form_Load();
    void cmdRequest_Click(int Index);
};
