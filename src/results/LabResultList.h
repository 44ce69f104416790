#pragma once

// The station's patients by the state of their laboratory results: those
// whose results wait to be acknowledged as received (the nurse acknowledges
// them here, after signing again), and those already received. One window
// design for both lists; each opens under its own form name.

#include "platform/ui/Forms.h"
#include "platform/ui/WindowWork.h"

class QGroupBox;
class QLabel;
class QPushButton;

namespace db {
class Connection;
}
namespace ui {
class FlexGrid;
}

class LabResultList : public ui::Form
{
    Q_OBJECT

public:
    enum class Mode { Awaiting, Received };

    /// 0 hospital no., 1 admission no., 2 patient, 3 LabID, 4 exam, 5 room,
    /// 6-8 hidden (8 the result's key given back to the acknowledgement).
    ui::FlexGrid *grdNewPx = nullptr;
    QGroupBox *fraLegend = nullptr;
    QLabel *lblLegend = nullptr;
    QPushButton *cmdPrintList = nullptr;
    QPushButton *cmdAcknowledge = nullptr;
    QPushButton *cmdRefresh = nullptr;
    QPushButton *cmdClose = nullptr;

    Mode mode() const { return m_mode; }

    void cmdRefresh_Click();
    void cmdAcknowledge_Click();
    void cmdPrintList_Click();
    void cmdClose_Click();

protected:
    LabResultList(Mode mode, const QString &formName, QWidget *parent);

private:
    void Form_Load();
    /// Reads the list again, her result kept by its key; `asked`: Refresh,
    /// which lands in its order at once.
    void readList(bool asked);
    void InitLabResultGrid();
    void LoadLabResultList();
    QString modeText() const;
    /// Whether the station's awaiting list still holds the row's result.
    static bool stillAwaiting(db::Connection &connection, const QString &idNum, const QString &labId,
                              const QString &resultKey);

    Mode m_mode;

    /// The window's saves.
    ui::WindowWork m_work{this};
    const ui::WindowWork::Save m_acknowledge = m_work.declareSave(QStringLiteral("LabResultList.acknowledge"));
};
