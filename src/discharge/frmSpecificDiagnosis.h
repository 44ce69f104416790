#pragma once

// The dialogs in which the nurse settles the final description of a coded
// row of the case-rate order: "Entry for ICD Description" for a diagnosis
// (frmSpecificDiagnosis) and for a procedure (frmSpecificProcedure). The
// caller fills the code and the texts, shows a fresh dialog modally, and the
// dialog answers through a target: OK writes the description into the
// target's current row by the column rule, Cancel tells the target to
// abandon the entry. Neither dialog knows the order.

#include "platform/ui/Forms.h"

class QLineEdit;
class QPushButton;

namespace ui {
class FlexGrid;
}

namespace dischargeOrder {

/// The current row of a diagnosis grid, as the description dialogs write it.
class DescriptionTarget
{
public:
    virtual ~DescriptionTarget() = default;
    /// A cell of the current row.
    virtual QString rowText(int col) const = 0;
    virtual void setRowText(int col, const QString &text) = 0;
    /// The nurse abandoned the dialog (the order's blnCanceled).
    virtual void cancelEntry() = 0;
};

/// A character typed into a description: in capitals unless the hospital
/// keeps the nurse's spelling (DisableAutoUCaseHBPS).
void upperCaseDescriptionKey(int &keyAscii);
/// Where the hospital keeps descriptions in its own columns (ZORV).
bool descriptionsAtZORV();

} // namespace dischargeOrder

class frmSpecificDiagnosis : public ui::Form
{
    Q_OBJECT

public:
    explicit frmSpecificDiagnosis(dischargeOrder::DescriptionTarget &target, QWidget *parent = nullptr);

    /// Lists the code's sub-descriptions, or the pieces of its case-rate
    /// description split at ";".
    void SplitDiagnosis(const QString &Description, const QString &Code);
    /// Lists the one description given.
    void SetDiagnosis(const QString &Description);

    QLineEdit *txtICD = nullptr;
    ui::FlexGrid *flxDiagnoses = nullptr;
    QLineEdit *txtFinal = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

    /// The final description opens when it holds a text.
    void Form_Activate();
    void cmdOK_Click();
    void cmdCancel_Click();
    void flxDiagnoses_DblClick();
    void txtFinal_KeyPress(int &KeyAscii);

protected:
    void showEvent(QShowEvent *event) override;

private:
    /// The final description is grey and closed while it is empty.
    void setFinalOpen(bool open);

    dischargeOrder::DescriptionTarget &m_target;
};
