#pragma once

// The station's schedule requests that the cath lab ("CL") or the operating
// room (any other mode) has confirmed. The caller sets the mode before the
// modal show; acknowledging one marks the admission's confirmed schedules
// acknowledged in the name of the validated nurse.

#include "platform/ui/WindowWork.h"
#include "station/StationNoticeList.h"

#include <array>

class frmConfirmedRequests : public StationNoticeList
{
    Q_OBJECT

public:
    explicit frmConfirmedRequests(QWidget *parent = nullptr);

    /// "CL" for the cath lab, anything else for the operating room; kept
    /// between showings.
    void setMode(const QString &mode) { m_mode = mode; }
    QString mode() const { return m_mode; }

    /// "CATHLAB CONFIRMED REQUEST" or "OR CONFIRMED REQUEST".
    QLabel *Label1 = nullptr;
    /// Columns: admission number, room, hospital number, patient, schedule,
    /// procedure, physician, remarks.
    ui::FlexGrid *mshConfirmedList = nullptr;
    /// 0 "Acknowledge", 1 "Close".
    std::array<QPushButton *, 2> cmdAcknowledge{};

    int LoadList() override;
    void cmdAcknowledge_Click(int index);

private:
    bool cathLab() const { return m_mode == QLatin1String("CL"); }
    void SetModeCaption();
    void FormatGrid();
    void acknowledge();

    QString m_mode = QStringLiteral("OR");
    ui::WindowWork m_work{this};
    const ui::WindowWork::Save m_acknowledge = m_work.declareSave(QStringLiteral("frmConfirmedRequests.acknowledge"));
};
