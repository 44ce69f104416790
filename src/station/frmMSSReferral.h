#pragma once

// "Referral to ZORV-Medical Social Service": a referral of an admitted
// patient to the medical social service for the reasons ticked. The patient
// list opens it for a new referral of its chosen patient (ViewMode false);
// the referral list opens a stored one to read (ViewMode true, ReferralNo).
// The caller sets every property it uses before each showing.

#include "platform/ui/Forms.h"
#include "platform/ui/WindowWork.h"

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmMSSReferral : public ui::Form
{
    Q_OBJECT

public:
    explicit frmMSSReferral(QWidget *parent = nullptr);

    bool ViewMode = false;
    QString IDNo;
    QString HospNo;
    QString PName;
    QString Diagnosis;
    /// The stored referral shown in view mode.
    QString ReferralNo;

    QGroupBox *fraPatInfo = nullptr;
    /// 0 hospital number, 2 name, 3 diagnosis, 9 admission number (the
    /// other indexes are not used).
    std::array<QLabel *, 10> lblPatInfo{};
    /// The five reasons, in order; chk5 "Others" with txtOthers beside it.
    QCheckBox *chk1 = nullptr;
    QCheckBox *chk2 = nullptr;
    QCheckBox *chk3 = nullptr;
    QCheckBox *chk4 = nullptr;
    QCheckBox *chk5 = nullptr;
    /// chk1 to chk5, in order.
    std::array<QCheckBox *, 5> reasonBoxes() const { return {chk1, chk2, chk3, chk4, chk5}; }
    QLineEdit *txtOthers = nullptr;
    QPushButton *cmdSave = nullptr;
    QPushButton *cmdClose = nullptr;

    void Form_Load();
    /// Shows the ticks and others text of the stored referral.
    void LoadReferral();
    void cmdSave_Click();

private:
    ui::WindowWork m_work{this};
    const ui::WindowWork::Save m_saveReferral = m_work.declareSave(QStringLiteral("Station..SaveNurseMSSReferral"));
};
