#pragma once

// The billing checklist of a discharge order: what billing wants settled
// before it closes the account, each item not marked (empty box), pending
// (red cross) or checked/done (green check). The grid holds the only working
// copy until the order is stored (the plain order stores it with its send,
// the case-rate order with its save too); items 1 to 5 carry their
// description into the order's remarks while they are pending.
//
// Both discharge orders own one, given their checklist frame, grid and
// remarks box. The case-rate order also gives it its Send button: while that
// button is disabled the order was sent, and a click on an item is refused.

#include "platform/db/AsRead.h"
#include "platform/ui/Controls.h"

#include <QPixmap>
#include <QString>

#include <vector>

namespace db {
class Batch;
class Recordset;
}

class QGroupBox;
class QPlainTextEdit;
class QPushButton;

namespace ui {
class FlexGrid;
}

namespace dischargeOrder {

class BillingCheckList
{
public:
    struct Controls
    {
        QGroupBox *frame = nullptr;
        ui::FlexGrid *grid = nullptr;
        QPlainTextEdit *remarks = nullptr;
    };

    /// `editLock`, when given, is the order's Send button: disabled, the
    /// order can no longer be changed.
    explicit BillingCheckList(Controls controls, const QPushButton *editLock = nullptr);

    /// The three status pictures, 20 by 18 pixels: 1 the empty box ("0"),
    /// 2 the green check ("2" and any unknown status), 3 the red cross ("1").
    static QPixmap picture(int number);
    const ui::ImageList &pictures() const { return m_pictures; }

    /// Reads the admission's items where the hospital lets nurses keep the
    /// checklist (otherwise the grid stays disabled and empty). A pending
    /// item 4 or 5 gives empty remarks its description. A failed read goes
    /// on to the caller; the grid keeps what it reached.
    void load(const QString &idNum);
    /// The load in two steps, for a caller that asks the items with its own
    /// questions in one trip: the grid laid out empty before the read (so a
    /// read that fails leaves the layout; false, the grid disabled, where
    /// the hospital does not let nurses keep the list), then the items as
    /// askItems() answered them.
    bool layOut();
    void fill(const db::Recordset &items);
    /// The question load() asks; none where the hospital does not let
    /// nurses keep the list.
    static bool askItems(db::Batch &batch, const QString &idNum);
    /// The nurse's click on the grid's current row: pending becomes checked,
    /// anything else pending; items 1 to 5 take their description out of the
    /// remarks or add it. Refused with a message once the order was sent.
    void click();
    /// Replaces the admission's stored checked/done items with the grid's,
    /// inside the caller's transaction; errors pass to the caller.
    void save(const QString &idNum, const QString &userId) const;
    /// The item codes the grid shows checked/done, in its order.
    std::vector<int> checkedItems() const;

    void setPicture(int row, int picture);

private:
    Controls m_controls;
    const QPushButton *m_editLock = nullptr;
    int m_designWidth = 0; // the grid's least width as the form laid it
    ui::ImageList m_pictures;
};

/// Replaces the admission's stored checklist with the items given, signed by
/// `userId`, inside the caller's transaction; errors pass to the caller.
void saveBillingCheckList(const QString &idNum, const std::vector<int> &items, const QString &userId);
/// The same replacement as statements of the caller's batch.
void addBillingCheckList(db::Batch &writes, const QString &idNum, const std::vector<int> &items, const QString &userId);
/// The stored checklist as a save that writes it back reads it.
db::HeldRows billingCheckListRows(const QString &idNum);

/// Tells the nurse that the order was sent and can no longer change.
void refuseSentOrder();

} // namespace dischargeOrder
