#pragma once

// The requests of the station's patients that a department revoked during
// the last hours, acknowledged ones painted. Acknowledging one, in the name
// of the validated nurse, stops its notification on the patient list.

#include "platform/ui/WindowWork.h"
#include "station/AcknowledgementList.h"

#include <optional>

class frmRevokedRequests : public AcknowledgementList
{
    Q_OBJECT

public:
    explicit frmRevokedRequests(QWidget *parent = nullptr);

    /// One listed request, as loaded.
    struct Revoked
    {
        QString RequestNum;
        bool Acknowledged = false;
    };

    /// Columns: request number (hidden), names, exam, revocation, remarks,
    /// admission, acknowledgement, department, mark "A" (hidden), room.
    ui::FlexGrid *grdRevoked = nullptr;

    int LoadList() override;
    void cmdAcknowledge_Click() override;

private:
    void Form_Load();
    void FormatGrid();
    void ColorRows();
    /// The request on grid row `gridRow`; none for the header or a row
    /// beyond those loaded.
    std::optional<Revoked> revokedAt(int gridRow) const;

    ui::WindowWork m_work{this};
    const ui::WindowWork::Save m_acknowledge = m_work.declareSave(QStringLiteral("frmRevokedRequests.Acknowledge"));
};
