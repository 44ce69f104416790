#pragma once

// "List of MSS Referrals (Currently Admitted)": the station's referrals to the
// medical social service, coloured by status. A double-click shows one
// read-only; "&Print" prints the approval of an approved one (cash-basis or
// include to bill); "&Revoke" revokes a pending one. The buttons act on the
// referral the nurse chose, as the list loaded it.

#include "platform/db/Recordset.h"
#include "platform/ui/Forms.h"
#include "platform/ui/WindowWork.h"

#include <array>
#include <optional>

class QGroupBox;
class QLabel;
class QPushButton;
namespace ui {
class FlexGrid;
}

class frmListMSSReferrals : public ui::Form
{
    Q_OBJECT

public:
    explicit frmListMSSReferrals(QWidget *parent = nullptr);

    QGroupBox *fraReferrals = nullptr;
    /// Referral number (hidden), admission, patient, referral date, referring
    /// nurse, status, hospital number (hidden), the service's remarks.
    ui::FlexGrid *mshReferrals = nullptr;
    /// 0 "&Print", 1 "&Revoke", 2 "&Close", 3 "Refresh".
    std::array<QPushButton *, 4> cmdPending{};
    /// "Pending", "Include To Bill", "Cash-basis", "Disapproved", "Revoked".
    std::array<QLabel *, 5> lblLegend{};

    void Form_Load();
    void FormatGrid();
    void LoadList();
    void ColorRows();
    void mshReferrals_Click();
    void mshReferrals_DblClick();
    void cmdPending_Click(int index);
    /// Opens the approval of the referral in the report viewer.
    void PrintReferral(const QString &referralNo, const QString &patientName);
    /// "Last, First" of an employee; empty when unknown. A failed read raises.
    QString GetEmployeeName(const QString &employeeID);

    /// The colour of a status's rows; invalid for a status of no colour.
    QColor statusColor(const QString &status) const;

private:
    struct Referral
    {
        QString ReferralNo;
        QString IdNum;
        QString Patient;
        QString Status;
        QString HospNum;
    };
    std::optional<Referral> referralAt(int gridRow) const;
    /// The referral of the row she chose; none while nothing is chosen.
    std::optional<Referral> chosen() const;
    void revoke(const Referral &referral);

    db::Recordset m_rows;
    /// The list is being painted: the buttons wait for the paint's end.
    bool m_painting = false;
    ui::WindowWork m_work{this};
    const ui::WindowWork::Save m_revoke = m_work.declareSave(QStringLiteral("frmListMSSReferrals.revoke"));
};
