#pragma once

// "Nurse Supervisor Daily Monitoring Entry": the nurse supervisors' tally of
// their activities for a date, a count per 8-hour shift with the row total,
// and the supervisor on duty in each shift. The sheet of a date is one
// stored record, whichever station saves it; it can be reset and printed.

#include "platform/ui/Forms.h"
#include "records/RecordSave.h"
#include "records/SupervisorSheet.h"

#include <QDate>
#include <QVariant>

#include <array>

class QLineEdit;
class QPushButton;
namespace ui {
class DatePicker;
class FlexGrid;
class GridEntry;
}

class frmDailyMonitoring : public ui::Form
{
    Q_OBJECT

public:
    explicit frmDailyMonitoring(QWidget *parent = nullptr);

    ui::DatePicker *dtpDate = nullptr;
    /// Activity, the three shifts' counts and the total; one empty row last.
    ui::FlexGrid *grdActivities = nullptr;
    /// The count being typed, laid over a count cell of a row with an activity.
    QLineEdit *txtEntry = nullptr;
    /// The supervisors on duty: 0 6AM-2PM, 1 2PM-10PM, 2 10PM-6AM.
    std::array<QLineEdit *, 3> txtSupervisor{};
    QPushButton *cmdSave = nullptr;
    QPushButton *cmdPrint = nullptr;
    QPushButton *cmdReset = nullptr;
    QPushButton *cmdClose = nullptr;

    /// Rebuilds the sheet of the picked date from its stored record, or
    /// from the active activities when the date has none.
    void LoadDailyActivities();

    void Form_Load();
    /// Answers whether the sheet was written.
    bool cmdSave_Click();
    void cmdPrint_Click();
    void cmdReset_Click();
    void grdActivities_EnterCell();
    void txtEntry_KeyDown(int &key, int shift);

private:
    void FillActivitiesFromValue(const QString &value);
    void ColorShiftColumns();
    void ComputeActivityTotals();
    void PlaceEntryBox(int col, int row);
    /// Puts a count still in the entry box into its cell (and its total).
    void CommitEntryBox();
    /// A count as the nurse's messages name it: "6AM-2PM count of WARD ROUNDS".
    QString countName(int row, int col) const;
    /// Tells of the first count of the sheet that is none and lays the box
    /// over it; answers whether there was one.
    bool refusesACount();
    /// The picked date as the statements send it.
    QDateTime sheetDate() const;
    QString dateText() const;

    ui::GridEntry *m_entry = nullptr;
    /// The counts and the supervisors as they stand, a count still in the
    /// entry box included: compared with what the date loaded or the last
    /// save wrote before the sheet is left.
    QVariantList typedSheet() const;
    /// The date whose sheet is shown, kept when the nurse stays on it.
    QDate m_shownDate;
    /// The counts as the sheet was stored, row by row: a count left as it
    /// was stands, whatever it reads.
    QList<SupervisorSheet::ActivityCounts> m_storedCounts;
    /// Reads the picked date's sheet through the window's owner: Save
    /// replaces the date's stored record, so it stays shut over a sheet not
    /// read.
    void readSheet();

    ui::WindowWork m_work{this};
    /// Save: the date's record replaced whole.
    const ui::WindowWork::Save m_replace = m_work.declareSave(RecordSave::kReplace);
    /// Reset: the date's record deleted with its log line. It writes back
    /// nothing the sheet read, so a sheet not read still resets.
    const ui::WindowWork::Save m_reset = m_work.declareSave(RecordSave::kDeleteLogged, ui::WindowWork::Doubt::ReadsAgain,
                                                             ui::WindowWork::WritesBack::Apart);
};
