#pragma once

// "Take Home Meds Request Entry": the medicines the patient in work takes
// home on discharge. The upper grid takes the lines as the pharmacy request
// entry does (fewer checks, no mark-up); the save sends every complete line
// in one transaction under numbers the database gives out; the lower list
// shows the admission's take-home requests, and a pending one is revoked
// there. The pharmacy menu sets the patient and shows it modally.

#include "pharmacy/PharmacyEntryForm.h"
#include "platform/ui/EntryForm.h"
#include "platform/ui/EntryLines.h"
#include "platform/ui/WindowWork.h"
#include "startup/PatientInWork.h"

#include <QMap>

class QGroupBox;
class QLabel;
class QPushButton;

class frmHomeMeds : public ui::EntryForm
{
    Q_OBJECT

public:
    explicit frmHomeMeds(QWidget *parent = nullptr);

    /// The entry grid's columns.
    enum EntryColumn : int {
        colNumber = 0,
        colCode = 1,
        colDescription = 2,
        colFrequency = 3,
        colQuantity = 4,
        colAmount = 5,
        colRemarks = 6,
        colGeneric = 7,
        colUnitPrice = 8,
        colStat = 9,
    };

    using Line = pharmacyEntry::Line;
    /// The lines of the entry grid (rows 1 .. Rows-1, the last the blank one).
    ui::EntryLines<Line> &lines() { return *m_lines; }
    /// What the save asks of the lines: a frequency, as the pharmacy's.
    static pharmacyEntry::SaveRules saveRules();

    /// Set before showing.
    PatientInWork Patient;

    QGroupBox *fraList = nullptr;
    ui::FlexGrid *mshflexList = nullptr;
    /// 0 "&Save", 1 "&Close", 2 "&Delete" (also F3, without the question).
    QMap<int, QPushButton *> cmdMedOption;
    /// "Revoke": enabled once the list had the focus.
    QPushButton *cmdOption = nullptr;
    QPushButton *Command1 = nullptr;

    void Form_Load();
    void LoadHomeMedsList();
    void txtEntry_KeyDown(int &keyCode, int shift);
    void cmdMedOption_Click(int index);
    void cmdOption_Click();
    void Command1_Click();

private:
    /// Enter in a column; false when a refusal stops the key.
    bool enterStep(int col);
    bool codeStep();
    bool quantityStep();
    void afterEnter(int col);
    void ShowHighAlertNotice();
    /// F3: the current line removed (line 1 only emptied), no question.
    void DeleteEntryRow();
    /// The Delete button: asks first, then renumbers the lines.
    void DeleteEntryRowAsked();
    void SaveRequests();
    void ResetEntryGrid();
    void Revoke();

    ui::EntryLines<Line> *m_lines = nullptr;

    /// The window's saves.
    ui::WindowWork m_work{this};
    const ui::WindowWork::Save m_send = m_work.declareSave(QStringLiteral("frmHomeMeds.SaveRequests"));
    const ui::WindowWork::Save m_revoke = m_work.declareSave(QStringLiteral("frmHomeMeds.Revoke"));
};
