#pragma once

// The station's bill claim slips that billing has left to print. A
// double-click prints the admission's slip after the nurse re-validates and
// marks every slip of that admission printed in her name.

#include "platform/ui/WindowWork.h"
#include "station/StationNoticeList.h"

#include <array>

class frmClaimBillSLip : public StationNoticeList
{
    Q_OBJECT

public:
    explicit frmClaimBillSLip(QWidget *parent = nullptr);

    QLabel *lblTitle = nullptr;
    QLabel *lblNote = nullptr;
    /// Hidden first column, then the procedure's columns: the admission
    /// number first.
    ui::FlexGrid *mshflexClaimBillSlip = nullptr;
    /// 0 "Close".
    std::array<QPushButton *, 1> lblExit{};

    /// Reads the station's slips; the list is usable only when there are
    /// some.
    int LoadClaimSlips();
    int LoadList() override { return LoadClaimSlips(); }

    void mshflexClaimBillSlip_DblClick();

private:
    /// Marks the admission's slips printed by the validated nurse and shows
    /// the slip in the report viewer.
    void PrintClaimSlip(const QString &idNum, const modUserChecks::Signer &nurse);

    ui::WindowWork m_work{this};
    const ui::WindowWork::Save m_printClaimSlip = m_work.declareSave(QStringLiteral("frmClaimBillSLip.PrintClaimSlip"));
};
