#pragma once

// "Ear Care and Eye Care Request Entry": items of the ear care ("HC") and eye
// care ("EC") centres requested for the patient in work, typed into a grid
// (department, item, quantity, remarks), priced by the class of the patient's
// room, and sent as request lines in one transaction after the requesting
// doctor is asked. The side menu sets the patient and shows it modally.

#include "platform/ui/Forms.h"
#include "startup/PatientInWork.h"

#include <QMap>
#include <QVector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class FlexGrid;
class GridEntry;
}

class frmEyeCare : public ui::Form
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

    ui::FlexGrid *mshflexEntry = nullptr;
    QLineEdit *txtEntry = nullptr;
    QLabel *lblMessage = nullptr;
    /// 0 "&Save", 1 "&Close", 2 "&Delete".
    QMap<int, QPushButton *> cmdMedOption;

    void Form_Load();
    void mshflexEntry_EnterCell();
    void mshflexEntry_LeaveCell();
    void txtEntry_KeyDown(int &keyCode, int shift);
    void txtEntry_KeyPress(int &keyAscii);
    void cmdMedOption_Click(int index);

    /// Department, quantity and amount given, and an item the code search
    /// resolved (its description): only such a line is sent.
    bool IsEntryRowComplete(int row) const;
    bool EntryRowHasData(int row) const;

private:
    bool ExcemptCol(int col) const;
    void PositionEntryBox(int col, int row);
    void AddEntryRow(int row);
    bool enterStep(int col);
    bool codeStep();
    void SaveRequests();
    void DeleteEntryRow();

    ui::GridEntry *m_entry = nullptr;
    int LineCount = 1;
};
