#pragma once

// "Catheterization Laboratory - Schedule Entry": the nurse asks the cath lab
// for a schedule for a patient (the one chosen in the patient list, or
// another current patient picked in the form), changes or revokes the
// station's requests still waiting, and looks at and prints the schedules
// the cath lab confirmed (of the patients still confined, or of one day).
// The cath lab confirms with its own program; nothing is confirmed here.

#include "platform/ui/Forms.h"
#include "platform/ui/WindowWork.h"

#include <QMap>

class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace ui {
class DatePicker;
class FlexGrid;
}

class frmCathlabSched : public ui::Form
{
    Q_OBJECT

public:
    explicit frmCathlabSched(QWidget *parent = nullptr);

    /// The patient the caller hands in ("LAST, FIRST MIDDLE", admission and
    /// hospital numbers). A patient picked in the form, or a request taken
    /// into edit, replaces them: a later clear leaves the patient empty.
    QString PxName;
    QString IDNo;
    QString HospNo;

    /// The key of the waiting request taken into edit; empty otherwise.
    QString EditRequestID;

    QGroupBox *fraSchedule = nullptr;
    QLineEdit *txtPxName = nullptr;
    QLineEdit *txtHosp = nullptr;
    QLineEdit *txtID = nullptr;
    QToolButton *cmdSearchPatient = nullptr;
    /// 0 the day, 1 the starting time.
    QMap<int, ui::DatePicker *> dtpSchedule;
    /// 1 the procedure; 0 never shown (its code, sent empty).
    QMap<int, QLineEdit *> txtOperation;
    QPlainTextEdit *txtRemarks = nullptr;
    /// "&Save", or "&Update" while a request is in edit.
    QPushButton *cmdSaveReq = nullptr;
    QPushButton *cmdCancel = nullptr;

    QGroupBox *fraPending = nullptr;
    /// 1 station, 2 room, 3 admission, 4 patient, 5 day, 6 time, 7 procedure,
    /// 8 remarks, 9 requested in, 10 requested by, 11 the request's key,
    /// 12 hospital number.
    ui::FlexGrid *grdPending = nullptr;
    QPushButton *cmdEdit = nullptr;
    QPushButton *cmdRevoke = nullptr;

    QGroupBox *fraConfirmed = nullptr;
    /// 0 "Currently Confined", 1 "By Schedule Date".
    QMap<int, QRadioButton *> optConfirmed;
    ui::DatePicker *dtpDateConfirmed = nullptr;
    /// Columns 1 to 10 as the pending grid, 11 confirmed in, 12 confirmed by.
    ui::FlexGrid *grdConfirmed = nullptr;
    QPushButton *cmdPrint = nullptr;
    QPushButton *cmdClose = nullptr;

    void Form_Load();
    void cmdSaveReq_Click();
    void cmdEdit_Click();
    void cmdCancel_Click();
    void cmdRevoke_Click();
    void cmdPrint_Click();
    void cmdSearchPatient_Click();
    void cmdClose_Click();
    void optConfirmed_Click(int Index);
    void dtpDateConfirmed_Change();

private:
    void ClearScheduleEntry();
    void InitScheduleGrids();
    void LoadScheduleRequests(const QString &Kind, const QString &Station, const QVariant &ListDate,
                              const QString &Mode);
    void FormatScheduleGrids();
    void ReloadLists();
    void LoadConfirmed();
    QString ConfirmedMode() const;
    void setEditMode(bool editing);
    /// Reads the request in edit (EditRequestID) as stored, holds it for
    /// its Update and shows it in the entry.
    void readRequestInEdit();

    /// The window's saves: a new request, an update and a revoke all send
    /// the cath lab's one procedure.
    ui::WindowWork m_work{this};
    const ui::WindowWork::Save m_saveRequest = m_work.declareSave(QStringLiteral("Schedule..SaveCLScheduleRequest"));
};
