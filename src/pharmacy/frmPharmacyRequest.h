#pragma once

// The pharmacy or supplies sub-menu of the patient in work: the caller sets
// IdNum, HospNum, SetRevenue ("PH" pharmacy, "CS" central supply) and the
// entry to open, and shows it modally.

#include "platform/ui/Forms.h"

#include <functional>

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

    /// Opens the request entry of the menu's kind behind the opener's checks
    /// (the workspace: central supply through its own entry point, pharmacy
    /// through the pharmacy entry that the settings choose).
    std::function<void(const QString &revenue)> OpenRequestEntry;

    QPushButton *cmdRequestEntry = nullptr;
    void cmdRequestEntry_Click();

private:
    QString m_revenue;
};
