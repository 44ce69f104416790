#pragma once

#include "platform/ui/Forms.h"
#include "platform/ui/WindowWork.h"

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

/// "Charge Slip Sequence Number": looks at and sets the next charge-slip
/// number of a nurse station. A number already on a posted slip is never
/// stored: the counter moves past it to the first free number, which the
/// dialog stores and names. A user of every station may pick another
/// station.
class frmChargeSlipVerification : public ui::Form
{
    Q_OBJECT

public:
    explicit frmChargeSlipVerification(QWidget *parent = nullptr);

    QLabel *lblHeading = nullptr;
    QLineEdit *txtChargeSlip = nullptr;
    /// 0 the station's code, 1 its name.
    std::array<QLabel *, 2> lblStation{};
    QPushButton *imgSearch = nullptr;
    /// 0 "Close", 1 "Save".
    std::array<QPushButton *, 2> lblExit{};
    QPushButton *imgLegend = nullptr;

    /// Stores the first free number from the one in the box on, for the
    /// station shown, and names it. False when nothing was stored (no
    /// counter for the station, or a failure, which it reports).
    bool SaveChargeSlipNumber();

    void Form_Activate();
    void imgSearch_Click();
    void lblExit_Click(int index);

private:
    void txtChargeSlip_KeyPress(int &keyAscii);
    /// Shows the counter of `stationID` in the box; a missing row leaves the
    /// box as it was.
    void ShowCounter(const QString &stationID);
    QString shownStation() const;

    /// The window's saves.
    ui::WindowWork m_work{this};
    /// Save: the station's counter set to the first free number
    /// (charges::StoreFreeChargeSlipNumber).
    const ui::WindowWork::Save m_storeNumber = m_work.declareSave(QStringLiteral("charges.StoreFreeChargeSlipNumber"));
};
