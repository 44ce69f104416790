#pragma once

#include "platform/ui/Forms.h"
#include "returns/ReturnEntryForm.h"

class QGroupBox;
class QPushButton;

namespace ui {
class FlexGrid;
}

/// The issued-item picker within one charge slip: the items issued on the
/// slip, and the transactions of the current one. OK picks the item with its
/// issued quantity and the net amount (LastPick); Exit picks nothing.
class frmIssuedMeds : public ui::Form
{
    Q_OBJECT

public:
    explicit frmIssuedMeds(QWidget *parent = nullptr);

    QString IdNum;
    /// The charge slip whose items are listed.
    QString ReferenceNumber;
    /// True: medicines (wording and list); false: supplies.
    bool DrugsOrCSR = true;
    QString LocationID;
    QString ItemID;
    double IssuedQuantity = 0;
    double Amount = 0;

    /// The pick of the last showing; empty when nothing was picked.
    static inline IssuedPick LastPick;

    QGroupBox *fraItems = nullptr;
    QGroupBox *fraDetails = nullptr;
    ui::FlexGrid *flexMSHIssuedMeds = nullptr;
    ui::FlexGrid *flexMSHDetails = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

    void ClearGrid();
    void ClearDetails();
    void LoadDetails(const QString &itemCode);

    void Form_Load();
    void cmdOK_Click();
    void cmdCancel_Click();
    void flexMSHIssuedMeds_EnterCell();
};
