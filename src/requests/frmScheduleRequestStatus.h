#pragma once

// "List of OR Schedule Requests": the operation-schedule requests the nurses
// of the station sent to the operating room, red once revoked and dark blue
// once confirmed, and the revocation of one still waiting, behind the nurse's
// validation. The operation-schedule tab shows it modally.

#include "platform/ui/Forms.h"
#include "platform/ui/WindowWork.h"

#include <QMap>

class QGroupBox;
class QLabel;
class QPushButton;

namespace ui {
class FlexGrid;
}

class frmScheduleRequestStatus : public ui::Form
{
    Q_OBJECT

public:
    explicit frmScheduleRequestStatus(QWidget *parent = nullptr);

    /// The colours of a revoked and of a confirmed request's text.
    static constexpr qint64 kRevokedColor = 255;
    static constexpr qint64 kConfirmedColor = 12582912;

    QGroupBox *fraPendingRequest = nullptr;
    ui::FlexGrid *mshflexPending = nullptr;
    /// 1 "&Revoke" (off until a row is clicked), 2 "&Close".
    QMap<int, QPushButton *> cmdPending;
    QLabel *lbl1 = nullptr;
    QLabel *lblRecNum = nullptr;
    QLabel *lblInstructions = nullptr;

    void Form_Load();
    void cmdPending_Click(int index);
    void mshflexPending_Click();
    void mshflexPending_EnterCell();

private:
    void FormatRequestGrid();
    void ColorRequestRows();
    void LoadRequests();
    void RevokeRequest();

    /// The window's saves.
    ui::WindowWork m_work{this};
    const ui::WindowWork::Save m_revoke = m_work.declareSave(QStringLiteral("frmScheduleRequestStatus.RevokeRequest"));
};
