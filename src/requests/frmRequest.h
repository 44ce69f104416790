#pragma once

// The department's exam entry form: the nurse types the exams of one
// department into a grid, one a row, through a box laid over the current
// cell, and accepts them into the patient's batch of orders; nothing is
// written to the database before the requests are sent. The caller sets the
// caption to the department's entry title, txtDept and Department to the
// two-letter department code, the patient, the batch and the workspace's
// profile list, and shows it modally; Accept and Close unload it.
//
// In CODE the nurse types a code or the start of an exam's name and presses
// Enter: the department's catalogue is searched, the exam checked against
// the rows of the form and the orders, priced, and its request details asked
// in the remarks dialog. QTY, STAT and REMARKS follow; Home, End and the
// arrows move and throw away what was typed and not entered.
//
// While a supervisor's approval of a cash-basis STAT request is held
// (modStart::CashBasisBypass) every exam entered is a STAT request, the STAT
// column is passed over and each order carries the supervisor; at the
// hospitals that restrict per exam, a cash-basis patient's restricted exams
// are refused as they are entered.

#include "platform/ui/Forms.h"
#include "startup/PatientInWork.h"

#include <QHash>

#include <array>

struct ExamFound;
class OrderBatch;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class EntryGrid;
class FlexGrid;
}

class frmRequest : public ui::Form
{
    Q_OBJECT

public:
    explicit frmRequest(QWidget *parent = nullptr);

    /// The entry grid's columns.
    enum EntryColumn : int {
        colNumber = 0,
        colCode,
        colDescription,
        colQuantity,
        colAmount,
        colSection,
        colStat,
        colRemarks,
        colSpecimen,
        colTransplant,
        colDialysis,
        colMorningPickUp,
        colPortable,
        colReason,
        colRequestingDoctor,
        colOnCallDoctor,
        colToInclude,
        EntryColumns,
    };

    /// The department whose catalogue is searched.
    QString Department;
    /// The patient the exams are priced for, and the batch Accept adds to.
    PatientInWork Patient;
    OrderBatch *Orders = nullptr;
    /// The workspace's list of the members of the laboratory profiles among
    /// its orders (ExamID, ExamName, ProfileID, ProfileName in columns 1 to
    /// 4): searched for exams a profile already covers, and given this
    /// form's profile members on Accept.
    ui::FlexGrid *WorkspaceProfileList = nullptr;
    QLineEdit *txtDept = nullptr;

    /// Holds the entry grid and the entry box.
    QFrame *fraReq = nullptr;
    /// The exams entered, one a row from row 1 (columns as EntryColumn names them).
    ui::FlexGrid *mshflexEntry = nullptr;
    /// The box laid over the current cell; Enter enters its text.
    QLineEdit *txtEntry = nullptr;
    /// The members of the laboratory profiles entered on this form:
    /// ExamID, ExamName, ProfileID, ProfileName in columns 1 to 4.
    ui::FlexGrid *mshflexProfileList = nullptr;
    /// What to type in the current column.
    QLabel *lblMessage = nullptr;
    /// "&Accept", "&Close", "&Delete".
    std::array<QPushButton *, 3> cmdOption{};

    void Form_Load();
    void Form_Activate();
    void Form_KeyDown(int &KeyCode, int Shift);
    void mshflexEntry_EnterCell();
    void mshflexEntry_LeaveCell();
    void mshflexEntry_Scroll();
    void txtEntry_GotFocus();
    void txtEntry_KeyDown(int &KeyCode, int Shift);
    void txtEntry_KeyPress(int &KeyAscii);
    void cmdOption_Click(int Index);

    /// Lays the entry box over the cell with the column's hint; a column
    /// passed over, or a cell right of CODE in a row without an exam, gets
    /// no box.
    void PutTextBox(int col, int row);
    bool ExcemptCol(int col) const;
    /// CODE, DESCRIPTION, QTY and AMOUNT all filled.
    bool CompleteRow(int row) const;
    /// Appends an empty numbered row when the row and the grid's last row
    /// are complete.
    void AddRow(int row);
    /// F3: blanks the first row, removes any other, without a question.
    void DeleteRow(int row);
    /// True when another row of the form (the last row not counted) holds
    /// the exam.
    bool IsInEntryGrid(const QString &code) const;
    /// True when the batch of orders already holds the department's exam.
    bool IsInOrdersList(const QString &code) const;
    bool RowHasEntries(int row) const;
    /// Hands this form's profile members to the workspace's profile list.
    void CopyProfileList();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Lookup { Placed, Stopped };
    /// The CODE lookup of the department: search, restriction, price.
    Lookup LookUpExam(int row);
    /// The price of the exam found, by the patient's rate letter, HMO and
    /// station prices and the international surcharge, into AMOUNT.
    void PriceRow(int row, const QString &deptCode, const ExamFound &exam);
    bool EnterCode(int row);
    bool EnterQuantity(int row);
    void EnterStat(int row);
    /// Empties every cell of a refused row; the box stays where it is.
    void RefuseRow(int row);
    /// Completes the row and moves to the next column that takes input.
    void CompleteAndAdvance(int row, int col);
    /// Re-enters the current cell (the box shows the cell's text again).
    void ReenterCell();

    /// The box's maximum length follows the column.
    void txtGotFocusLength(int col);

    ui::EntryGrid *m_entry = nullptr;
    /// The exams' prices for a quantity of one as the lookup found them, by
    /// exam code (an exam is requested once per form), so that a second
    /// quantity multiplies the price and not the total, whichever rows came
    /// and went since.
    QHash<QString, double> m_unitPrice;
};
