#pragma once

// The laboratory results of the station's patients that carry a panic value,
// opened from the patient list's panic-value notice: the nurse picks a result
// and the laboratory viewer opens on it.

#include "platform/ui/Forms.h"
#include "platform/ui/WindowWork.h"

class LabResultViewer;
class QPushButton;

namespace ui {
class FlexGrid;
}

class frmPanicValues : public ui::Form
{
    Q_OBJECT

public:
    explicit frmPanicValues(QWidget *parent = nullptr);

    /// 1 hospital no., 2 admission no., 3-5 last, first and middle name,
    /// 6 reference (charge slip), 7 exam, 8 panic value, 9 result, 10 unit,
    /// 11 result date, 12 (hidden) the request number.
    ui::FlexGrid *mshPx = nullptr;
    QPushButton *cmdViewResult = nullptr;
    QPushButton *cmdRefresh = nullptr;
    QPushButton *cmdClose = nullptr;

    /// A data row whose request and reference numbers are both given.
    bool isViewable(int row) const;

    void cmdRefresh_Click();
    void cmdViewResult_Click();
    void mshPx_Click();
    void mshPx_DblClick();
    void cmdClose_Click();

private:
    void Form_Load();
    void LoadPanicValues();
    /// Reads the list again and shades it, her row kept by its request and
    /// exam; `asked`: she pressed Refresh, and it lands in its order.
    void readAgain(bool asked);
    void ShadePanicValueRows();
    /// Hands the viewer the row's patient; every patient value an earlier
    /// viewing left is replaced or emptied.
    void handRowToViewer(LabResultViewer &viewer, int row) const;

    ui::WindowWork m_work{this};
    /// The viewing of a panic value, recorded in the laboratory's view
    /// history by the viewer as it reads the results.
    const ui::WindowWork::Save m_recordView = m_work.declareSave(QStringLiteral("LabResultViewer.Show_Results"));
};
