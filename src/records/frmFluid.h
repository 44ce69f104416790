#pragma once

#include "platform/ui/Forms.h"
#include "platform/db/AsRead.h"
#include "platform/ui/WindowWork.h"
#include "records/RecordSave.h"

#include <QDate>
#include <QVariant>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
namespace ui {
class DatePicker;
}

/// "Fluid Intake and Output Entry": a patient's fluid balance of a chosen
/// date, the intake (oral, parenteral, total) and the output (urine,
/// drainage, others, total) of each of the day's three shifts and of the 24
/// hours. Each column is saved on its own; the sheet prints for the date or
/// for every date. The caller sets IdNum (the admission), lblID and
/// lblPatient and shows it modally.
class frmFluid : public ui::Form
{
    Q_OBJECT

public:
    explicit frmFluid(QWidget *parent = nullptr);

    /// The admission whose balance is kept; set before the form loads.
    QString IdNum;

    QLabel *lblID = nullptr;
    QLabel *lblPatient = nullptr;
    ui::DatePicker *dtpDate = nullptr;
    /// The station's own header text above the three shift columns, when
    /// it keeps one.
    QLabel *Label29 = nullptr;
    /// The heading of each column: the shift's hours, or its place in the
    /// day; index 3 the 24 hours.
    std::array<QLabel *, 4> lblShift{};

    /// Index 0 to 2 the day's shifts, 3 the 24-hour total: the stored Shift.
    using ShiftBoxes = std::array<QLineEdit *, 4>;
    ShiftBoxes txtOral{};
    ShiftBoxes txtParenteral{};
    ShiftBoxes txtInputTotal{};
    ShiftBoxes txtUrine{};
    ShiftBoxes txtDrainage{};
    ShiftBoxes txtOthers{};
    ShiftBoxes txtOutputTotal{};
    std::array<QPushButton *, 4> cmdSave{};
    /// 0 "Close", 1 "Print", 2 "Print All".
    std::array<QPushButton *, 3> Command1{};

    void Form_Load();
    void dtpDate_Change();
    void cmdSave_Click(int Index);
    void Command1_Click(int Index);
    void LoadFluidEntries(const QString &dateText);
    void ClearFluidEntries();

    /// The chosen date as stored and sent to the report (mm/dd/yyyy).
    QString dateText() const;

    /// The most a volume box takes, in ml.
    static constexpr int kMaxVolume = 30000;
    /// Fills the column's two totals from its volumes: empty while none is
    /// given, and while one is no volume.
    void showTotals(int Index);

private:
    /// The five boxes a nurse types a volume in, in the stored column order.
    std::array<ShiftBoxes *, 5> volumes();
    /// Refuses, with its message and the focus on it, the first box of the
    /// column that holds no volume; true when every box is empty or one.
    bool checkVolumes(int Index);
    /// The seven boxes of a row of the table, in the stored column order.
    std::array<ShiftBoxes *, 7> rows();
    /// The volumes typed in one column, in the stored column order.
    QVariantList columnVolumes(int Index);
    /// The shift columns whose volumes differ from what the date loaded or
    /// their own Save last wrote: each column is saved on its own, so a save
    /// leaves the others' typing still to lose.
    QVariantList unsavedColumns();

    /// Each column's volumes as loaded or last saved.
    std::array<QVariantList, 4> m_savedColumns;
    /// The date whose entries are shown, kept when the nurse stays on them.
    QDate m_shownDate;
    /// What each column's Save goes over: its own shift's row of the date,
    /// as the column was filled from it (or as its last Save stored it).
    /// Another nurse's Save of another shift of the same day is no change
    /// to this one's.
    std::array<db::AsRead, 4> m_heldShift;
    /// The question of one shift's stored row of `date` (date text).
    db::HeldRows shiftRow(int Index, const QString &date) const;
    /// Reads the picked date's entries through the window's owner: a
    /// shift's Save replaces its stored row for the date, so the columns
    /// stay shut over a date not read.
    void readDate();

    ui::WindowWork m_work{this};
    /// A shift's Save: its row for the date replaced whole.
    const ui::WindowWork::Save m_replace = m_work.declareSave(RecordSave::kReplace);
};
