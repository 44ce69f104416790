#pragma once

#include "components/CompanionComponent.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Forms.h"

#include <QString>

class QLabel;
class QPushButton;

namespace ui {
class FlexGrid;
}

/// The pick list of the issued-medicines component: the issues of one
/// account, a row per item and charge slip with what is still issued on it.
/// A double-click, Enter or OK picks the current row; Exit or Escape none.
class frmIssuedItems : public ui::Form
{
    Q_OBJECT

public:
    frmIssuedItems(const QString &caption, const db::Recordset &rows, QWidget *parent = nullptr);

    QLabel *lblPatient = nullptr;
    ui::FlexGrid *grdIssued = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

    /// The row picked (0-based in the rows given), or -1 when none was.
    int Chosen() const { return m_chosen; }

    void cmdOK_Click();
    void cmdCancel_Click();
    void grdIssued_KeyPress(int &keyAscii);

private:
    db::Recordset m_rows;
    int m_chosen = -1;
};

/// The issued-medicines component: the modal pickers of the items issued to
/// an admission, for the return of medicines or supplies. After a pick,
/// ChargeSlip and IssuedQuantity describe the issue chosen.
class clsIssuedMedicines : public CompanionComponent
{
public:
    QString className() const override { return QStringLiteral("clsIssuedMedicines"); }
    std::span<const ComponentMember> members() const override;

    /// Takes the shared connection; answers whether the component can work.
    virtual bool InitConnection(db::Connection &connection);

    /// True lists the pharmacy's medicines, false central supply's items.
    bool DrugsOrCSR = true;

    /// Everything issued to the admission, under the window title `title`;
    /// answers the code of the item picked, empty when none was. Raises
    /// db::DbError.
    QString ListIssuedbyDrugs(const QString &IDNum, const QString &title);
    /// The items issued to the admission on one charge slip, with the
    /// patient's name from `patientName`; answers the code picked. Raises
    /// db::DbError.
    QString ShowList(const QString &IDNum, const QString &chargeSlip, const QLabel *patientName);

    /// The charge slip of the issue picked last.
    QString ChargeSlip() const { return m_chargeSlip; }
    /// What is still issued of the item on that slip.
    double IssuedQuantity() const { return m_issuedQuantity; }

private:
    QString pick(const QString &title, const QString &IDNum, const QString &chargeSlip, const QString &patientName);

    QString m_chargeSlip;
    double m_issuedQuantity = 0;
};
