#pragma once

#include "platform/db/Recordset.h"
#include "platform/ui/Forms.h"
#include "returns/ReturnEntryForm.h"

class QGroupBox;
class QPushButton;

namespace ui {
class FlexGrid;
}

/// The issued-item picker by item: everything issued on an account at a
/// location, then the charge slips an item was issued on, then that slip's
/// transactions of the item. OK picks the item on the slip with its net
/// issued quantity and amount; Exit, Escape or the close box pick nothing.
class frmIssuedMedsByDrugs : public ui::Form
{
    Q_OBJECT

public:
    explicit frmIssuedMedsByDrugs(QWidget *parent = nullptr);

    /// The account, the location and the supplies mode of the lists.
    QString IdNum;
    QString LocationID;
    bool CSRMode = false;
    /// True gives the medicine wording, false the supply wording.
    bool DrugsOrCSR = true;
    QString ItemID;
    double IssuedQuantity = 0;
    double Amount = 0;
    QString ReferenceNumber;
    QString ChargeSlip;

    /// Shows a picker of its own for what the account was issued at the
    /// location (`supplies`: the supply lists and wording): the item picked
    /// on its charge slip, or none.
    static std::optional<IssuedPick> ask(const QString &idNum, const QString &locationID, bool supplies);

    QGroupBox *fraItems = nullptr;
    QGroupBox *fraCSlip = nullptr;
    QGroupBox *fraDetails = nullptr;
    ui::FlexGrid *flexMSHIssuedMeds = nullptr;
    ui::FlexGrid *flexMSHCSlip = nullptr;
    ui::FlexGrid *flexMSHDetails = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

    void ClearGrid();
    void ClearChargeSlip();
    void ClearDetails();
    void LoadCSlip(const QString &itemCode);
    void LoadDetails(const QString &itemCode, const QString &chargeSlip);
    double IssuedQty() const;
    double IssuedAmount() const;

    void Form_Load();
    void cmdOK_Click();
    void cmdCancel_Click();
    void flexMSHIssuedMeds_EnterCell();
    void flexMSHCSlip_EnterCell();

private:
    db::Recordset list(int mode, const QString &itemCode = {}, const QString &chargeSlip = {}) const;
    QString currentItem() const;

    std::optional<IssuedPick> m_pick;
};
