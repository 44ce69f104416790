#pragma once

#include "platform/ui/Forms.h"
#include "platform/ui/WindowWork.h"

#include <array>

class QGroupBox;
class QLabel;
class QPushButton;
struct ReturnPatient;

namespace ui {
class FlexGrid;
}

/// The return requests of an admission that the station sent the pharmacy,
/// each with its status; a request still pending can be revoked.
class frmPendingReturnedItems : public ui::Form
{
    Q_OBJECT

public:
    explicit frmPendingReturnedItems(QWidget *parent = nullptr);

    /// The patient of the return form: numbers, room, station, name,
    /// doctor, age, sex. The admission number is kept without blanks.
    void setPatient(const ReturnPatient &patient);
    QString IdNum() const { return m_idNum; }

    QGroupBox *fraPatInfo = nullptr;
    std::array<QLabel *, 8> lblPatInfo{};
    QGroupBox *fraList = nullptr;
    ui::FlexGrid *grdPending = nullptr;
    QPushButton *cmdRefresh = nullptr;
    QPushButton *cmdRevoke = nullptr;
    QPushButton *cmdClose = nullptr;

    void Form_Load();
    void LoadList();
    void cmdRefresh_Click();
    void cmdRevoke_Click();
    void cmdClose_Click();

private:
    QString m_idNum;
    QString m_hospNo, m_room, m_station, m_name, m_doctor, m_age, m_sex;
    /// The window's saves.
    ui::WindowWork m_work{this};
    /// Revoke: the chosen pending request revoked with its log line.
    const ui::WindowWork::Save m_revoke = m_work.declareSave(QStringLiteral("frmPendingReturnedItems.cmdRevoke_Click"));
};
