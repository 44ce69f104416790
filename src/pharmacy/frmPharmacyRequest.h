#pragma once

// The pharmacy or supplies sub-menu of the patient in work: the caller sets
// IdNum, HospNum and SetRevenue ("PH" pharmacy, "CS" central supply) and
// shows it modally; it opens the request entry of its kind.

#include "platform/ui/Forms.h"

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

private:
    QString m_revenue;
};
