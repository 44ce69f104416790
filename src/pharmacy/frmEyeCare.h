#pragma once

// "Ear Care and Eye Care Request Entry": items of the ear care ("HC") and eye
// care ("EC") centres requested for the patient in work, typed into a grid
// (department, item, quantity, remarks), priced by the class of the patient's
// room, and sent as request lines in one transaction after the requesting
// doctor is asked. The side menu sets the patient and shows it modally.

#include "platform/ui/EntryForm.h"
#include "platform/ui/WindowWork.h"
#include "startup/PatientInWork.h"

#include <QMap>

class QLabel;
class QPushButton;

class frmEyeCare : public ui::EntryForm
{
    Q_OBJECT

public:
    explicit frmEyeCare(QWidget *parent = nullptr);

    enum EntryColumn : int {
        colNumber = 0,
        colDept = 1,
        colCode = 2,
        colDescription = 3,
        colDosage = 4,
        colQuantity = 5,
        colAmount = 6,
        colRemarks = 7,
        colRate = 8,
    };

    /// Set before showing.
    PatientInWork Patient;

    /// 0 "&Save", 1 "&Close", 2 "&Delete".
    QMap<int, QPushButton *> cmdMedOption;

    void Form_Load();
    /// The column's prompt, then the box over the current cell.
    void mshflexEntry_EnterCell();
    void txtEntry_KeyDown(int &keyCode, int shift);
    void cmdMedOption_Click(int index);

private:
    void PositionEntryBox(int col, int row);
    bool enterStep(int col);
    /// enterStep() as Enter runs it: a failure is told.
    bool guardedStep(int col);
    bool codeStep();
    void SaveRequests();
    /// Tells the first complete line whose quantity the quantity step would
    /// refuse, the cursor on it; true when there was one.
    bool refuseQuantities();
    void DeleteEntryRow();

    /// The window's saves.
    ui::WindowWork m_work{this};
    const ui::WindowWork::Save m_send = m_work.declareSave(QStringLiteral("frmEyeCare.SaveRequests"));
};
