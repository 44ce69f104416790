#pragma once

// The pharmacy or supplies menu of the patient in work: request entry,
// returns, take-home medicines and the reprint of request forms, placed and
// enabled by the hospital's settings. The caller sets IdNum, HospNum, the
// patient, SetRevenue ("PH" pharmacy, anything else central supply) and the
// entry to open, and shows it modally.

#include "platform/ui/Forms.h"
#include "startup/PatientInWork.h"

#include <QMap>

#include <functional>

class QLabel;
class QPushButton;

class frmPharmacyRequest : public ui::Form
{
    Q_OBJECT

public:
    explicit frmPharmacyRequest(QWidget *parent = nullptr);

    QString IdNum;
    QString HospNum;
    PatientInWork Patient;
    /// "PH" shows "Pharmacy Menu", any other "Supplies Menu".
    void SetRevenue(const QString &revenue);
    QString Revenue() const { return m_revenue; }
    bool isPharmacy() const { return m_revenue == QLatin1String("PH"); }

    /// Opens the request entry of the menu's kind behind the opener's checks
    /// (the workspace: central supply through its own entry point, pharmacy
    /// through the guards and the pharmacy entry the settings choose).
    /// Answers whether an entry was shown; a refused one leaves the menu open.
    std::function<bool(const QString &revenue)> OpenRequestEntry;

    QLabel *lblPharmacy = nullptr;
    /// 0 "Transcription Request Entry" (never shown), 1 "Request Entry",
    /// 2 "Close", 3 "Post Returned Medicines" (or Supplies), 4 "Take Home
    /// Medicines", 5 "Reprint Request Forms".
    QMap<int, QPushButton *> cmdRequest;

    void Form_Load();
    void Form_Activate();
    void cmdRequest_Click(int index);

private:
    /// Runs one button's command; answers whether the menu closes after it.
    bool runCommand(int index);

    QString m_revenue;
};
