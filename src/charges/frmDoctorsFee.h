#pragma once

#include "platform/ui/Forms.h"

class QGroupBox;
class QLabel;

namespace ui {
class FlexGrid;
}

/// The doctor's professional-fee picker: the doctor's active fees above
/// zero, by description. The caller names the doctor (DoctorCode,
/// DoctorName), asks SearchRecord whether there is a fee to pick and, when
/// there is, shows the form modally. A double-click or Enter on the list
/// picks a fee: SelectedDoctorFee holds its amount and HasPick() is true.
/// Closed without a pick, SelectedDoctorFee is 0 and HasPick() false, and
/// the caller drops the line rather than charge a fee nobody chose.
class frmDoctorsFee : public ui::Form
{
    Q_OBJECT

public:
    explicit frmDoctorsFee(QWidget *parent = nullptr);

    /// The doctor's name, shown in the list's caption.
    QString DoctorName;
    /// The doctor whose fees are listed.
    QString DoctorCode;
    /// The amount of the fee picked in this showing; 0 without a pick.
    double SelectedDoctorFee = 0;

    /// True when the doctor has at least one active fee above zero.
    bool SearchRecord();
    /// True when a fee was picked in this showing.
    bool HasPick() const { return m_picked; }

    /// The fees: hidden column 0, description (1) and amount (2).
    ui::FlexGrid *mshFlexDoctorsFee = nullptr;
    QLabel *lblDoctor = nullptr;
    QGroupBox *fraMessage = nullptr;
    QLabel *lblMsg = nullptr;

    void Form_Load();
    /// Fills the list from DoctorCode.
    void LoadDoctorFees();
    void mshFlexDoctorsFee_DblClick();
    void mshFlexDoctorsFee_KeyDown(int &key, int shift);

private:
    void pick();

    bool m_picked = false;
};
