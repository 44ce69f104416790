#pragma once

#include "platform/ui/Forms.h"
#include "returns/ReturnEntryForm.h"

#include <optional>

class QGroupBox;
class QPushButton;

namespace ui {
class FlexGrid;
}

/// The issued-item picker within one charge slip: the items issued on the
/// slip, and the transactions of the current one. OK picks the item with its
/// issued quantity and the net amount; Exit picks nothing.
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

    /// Shows a picker of its own for the items issued on the charge slip
    /// `slip` of the account at the location: the item picked on that slip,
    /// or none.
    static std::optional<IssuedPick> ask(const QString &idNum, const QString &locationID, bool medicines,
                                         const QString &slip);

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

private:
    std::optional<IssuedPick> m_pick;
};
