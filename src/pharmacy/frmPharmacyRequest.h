#pragma once

// The pharmacy or supplies sub-menu of the patient in work: the caller sets
// IdNum, HospNum and SetRevenue ("PH" pharmacy, "CS" central supply) and
// shows it modally; it opens the request entry of its kind.

#include "platform/ui/Forms.h"

class QPushButton;

class frmPharmacyRequest : public ui::Form
{
    Q_OBJECT

public:
    explicit frmPharmacyRequest(QWidget *parent = nullptr);

    QString IdNum;
    QString HospNum;
    /// "PH" shows "Pharmacy Menu", "CS" "Supplies Menu".
    void SetRevenue(const QString &revenue);
    QString Revenue() const { return m_revenue; }

    QPushButton *cmdRequestEntry = nullptr;
    /// The request entry of the menu's kind, behind the workspace's checks:
    /// central supply through the workspace's own entry point, pharmacy
    /// through the pharmacy entry that the settings choose.
    void cmdRequestEntry_Click();

private:
    QString m_revenue;
};
