#pragma once

// What the two return forms share: the ward's (frmReturn) and the emergency
// room's (frmReturnER). Both enter the lines of one return against the
// charge slips the items were issued on, and post them under one credit
// memo; they differ in how an item is picked, where it goes back to and
// whether the pharmacy hears of it.

#include "platform/db/Sql.h"
#include "platform/ui/EntryLines.h"
#include "platform/ui/Forms.h"
#include "platform/ui/WindowWork.h"
#include "startup/modUserChecks.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class clsDrug;
namespace db {
class Batch;
class Recordset;
}

/// Who a return is posted under: the nurse who signed it, the supervisor
/// who approved it where the hospital wants one (empty otherwise), and the
/// reason recorded (the nurse's, else the supervisor's).
struct ReturnPost
{
    modUserChecks::Signer nurse;
    QString supervisor;
    QString reason;
};

namespace ui {
class EntryGrid;
class FlexGrid;
class UpDown;
template <class Line>
class EntryLines;
namespace layout {
class Row;
}
} // namespace ui

/// The lines of a return: what each holds, the columns that show it, and
/// what a line must hold to be posted.
namespace returnLines {
enum ReturnColumn : int {
    ChargeSlip = 0,
    Code = 1,
    Description = 2,
    QtyIssued = 3,
    QtyReturned = 4,
    Stock = 5,
    Amount = 6,
    Remarks = 7,
};
inline constexpr int Columns = 8;
/// Rows 1 to 30 are lines; row 0 is the header.
inline constexpr int LastLine = 30;

/// One line of a return, as the grid shows it; the selling price and the
/// unit amount charged on the slip are kept for the amount and never shown.
struct Line
{
    QString chargeSlip;
    QString code;
    QString description;
    QString qtyIssued;
    QString qtyReturned;
    QString stock;
    QString amount;
    QString remarks;
    QString sellingPrice;
    QString unitAmount;
    /// The quantities and the amounts as numbers, read once from their texts
    /// whenever the lines write them (numbersOf()): the checks, the amount,
    /// the total and the post use these.
    std::optional<double> qtyIssuedValue, qtyReturnedValue, amountValue, unitAmountValue;
};

/// The numbers a return line keeps beside its texts
/// (ui::EntryLines::keepNumbers).
std::vector<ui::LineNumber<Line>> numbersOf();

/// A quantity returned, an amount and an item on a charge slip: the line
/// may be posted.
bool isComplete(const Line &line);
/// Nothing typed or looked up past the charge slip (a slip alone is the
/// pickers' starting point, not an entry).
bool isEmpty(const Line &line);
/// Why a returned quantity is refused, by the entry and by the post alike:
/// more than was issued on the line, or no number; empty when it may go.
QString quantityRefusal(const Line &line, const QString &quantity);
/// The words of a quantity returned beyond what is left of the issue.
inline const QString kBeyondIssued = QStringLiteral("Quantity returned is greater than quantity issued.");
/// What is left of the line's issue to admission `idNum` (one row, its
/// column Issued), its stock-card rows read under an update lock held to
/// the end of a save's transaction.
db::Sql issuedLeftQuestion(const QString &idNum, const Line &line);
/// The rows (1-based) holding an item picked from a slip but no quantity
/// yet: the post asks about each before it goes on.
QList<int> rowsAwaitingQuantity(const std::vector<Line> &lines);
/// The first line the post refuses (more returned than issued, or a
/// quantity that is no number), and why; row 0 when none.
struct Refusal
{
    int row = 0;
    QString message;
};
Refusal postRefusal(const std::vector<Line> &lines);
/// The complete lines, in order: what a post writes.
std::vector<Line> linesToPost(const std::vector<Line> &lines);
/// The amounts added up, "###0.00".
QString totalAmount(const std::vector<Line> &lines);
} // namespace returnLines

/// The patient of a return, as the patient component read it at load: the
/// header shows it and the post writes it.
struct ReturnPatient
{
    QString AdmissionNumber;
    QString HospitalNumber;
    QString PatientName;
    QString Doctor;
    QString RoomNumber;
    QString StationID;
    QString Station;
    QString Age;
    QString Sex;
};

/// An item picked from what was issued: its code, the charge slip it was
/// issued on, what is still issued on it and its net amount there. Empty
/// when the nurse left the picker without a choice.
struct IssuedPick
{
    QString ItemID;
    QString ChargeSlip;
    double IssuedQuantity = 0;
    double Amount = 0;
};

/// The return form: the patient header, the entry grid of the lines to
/// return with its cell editor (an entry box with a "..." button on the
/// code and an up-down control on the quantity), the totals and the post.
class ReturnEntryForm : public ui::Form
{
    Q_OBJECT

public:
    /// True: central-supply items ("Supplies"); false: medicines.
    bool isCSRMode = false;
    /// The account the items were issued to: the admission, or the
    /// emergency-room visit on the emergency-room form.
    QString PatientID;
    /// 1 a return (the current credit memo number), 2 an adjustment of
    /// posted items (the current adjustment slip number).
    qint16 ReturnOrAdjustment = 1;

    QGroupBox *fraPatInfo = nullptr;
    /// Header values (each after one blank) and their captions.
    std::array<QLabel *, 10> lblPatInfo{};
    std::array<QLabel *, 10> Label1{};
    QGroupBox *Frame1 = nullptr;
    ui::FlexGrid *flexMSEntry = nullptr;
    QLineEdit *txtEntry = nullptr;
    QPushButton *cmdEntry = nullptr;
    ui::UpDown *UpDown = nullptr;
    QPushButton *cmdClearRow = nullptr;
    QPushButton *cmdPrintSave = nullptr;
    QPushButton *cmdClose = nullptr;
    QPushButton *cmdPosted = nullptr;
    /// Hidden; switched on and off with cmdPrintSave.
    QPushButton *cmdSave = nullptr;

    // Moves that wait for the grid's next focus.
    bool PendingFirstFocus = false;
    bool PendingAdvance = false;
    bool PendingBack = false;
    bool PendingRowUp = false;
    bool PendingRowDown = false;
    bool PendingPageUp = false;
    bool PendingPageDown = false;
    bool MovedUp = false;
    bool MovedDown = false;
    // Where a post stands: the slip's staging rows are to be erased first;
    // the lines are written; the post is done.
    bool EraseCreditMemoFirst = false;
    bool ReturnsSaved = false;
    bool ReturnsPosted = false;

    const ReturnPatient &patient() const { return m_patient; }
    /// The number the lines will be posted under, as the header shows it.
    QString slipNumber() const { return m_slipNumber; }

    // Line tests.
    bool IsLockedColumn(int col) const;
    /// The first line holding the item on the charge slip; 0 when none.
    int FindEntryRow(const QString &code, const QString &chargeSlip) const;
    bool IsRowComplete(int row) const;
    bool IsRowEmpty(int row) const;
    bool HasCompleteRows() const;
    /// A quantity typed in the box over a line's quantity returned and not
    /// yet entered: Post takes it as Enter would.
    bool HasQuantityInBox() const;
    /// The Amount column added up, "###0.00".
    QString TotalReturnAmount() const;
    /// The lines of the grid's rows 1 .. LastLine, in order.
    const std::vector<returnLines::Line> &lines() const;
    const returnLines::Line &line(int row) const;
    /// Puts a line on a row and shows it.
    void setLine(int row, const returnLines::Line &line);
    /// The unit amount charged for the item on the charge slip, "0" when
    /// none was found (a failure is reported and answers what was read).
    QString GetActualAmount(const QString &chargeSlip, const QString &code);

    void Form_Load();
    /// Reads the slip's current number again (after a post in doubt).
    void ReadSlipNumber();
    void lblPatInfo_Change();
    void cmdClearRow_Click();
    void cmdClose_Click();
    void cmdEntry_Click();
    void cmdEntry_KeyDown(int &key, int shift);
    virtual void cmdPosted_Click() = 0;
    void cmdPrintSave_Click();
    void cmdSave_Click() {}
    void flexMSEntry_Click();
    void flexMSEntry_EnterCell();
    void flexMSEntry_GotFocus();
    void flexMSEntry_KeyDown(int &key, int shift);
    /// A quantity typed and not entered is taken into its line.
    void flexMSEntry_LeaveCell();
    void flexMSEntry_Scroll();
    void txtEntry_DblClick();
    void txtEntry_KeyDown(int &key, int shift);
    void txtEntry_KeyPress(int &keyAscii);
    void UpDown_DownClick();
    void UpDown_UpClick();

protected:
    ReturnEntryForm(const QString &name, QWidget *parent);

    /// The window caption of a load.
    virtual QString loadCaption() const = 0;
    /// What the load sets beyond the common controls.
    virtual void loadExtras() {}
    /// The inventory location the items go back to.
    virtual QString locationID() const = 0;
    /// Whether a line's return is sent to the pharmacy's communication file.
    virtual bool writesCommunicationFile() const = 0;
    /// Whether the total label is emptied after a post.
    virtual bool emptiesTotalAfterPost() const = 0;
    /// Picks an issued item for a line without a valid code; `lineSlip` is
    /// the line's charge slip (empty on a new line).
    virtual IssuedPick pickIssuedItem(const QString &lineSlip) = 0;
    /// True when the item may not be entered (a pending return request);
    /// the form has said why.
    virtual bool refusesItem(const QString &, const QString &) { return false; }

    /// "Supplies" or "Medicines".
    QString wording() const;
    /// Lays the window out as both return windows look: the patient's box
    /// over the lines, and the window's own row of buttons below them.
    void layOutWindow(const ui::layout::Row &buttons);
    /// The posting of the complete lines (SaveReturns, PostReturns) under
    /// the nurse, supervisor and reason of `post`.
    /// Posts the lines as one credit memo. False, nothing written, when a
    /// line returns more than is left of its issue as the post finds it
    /// (another station's return of the same issue since it was picked).
    bool postLines(const std::vector<returnLines::Line> &lines, const ReturnPost &post);
    /// After a post refused for a quantity beyond its issue: each line's
    /// issue read again into its "Qty. Issued", so that the post's own
    /// check names the line.
    void ReadIssuedAgain();

public:
    /// The credit memo number of a post, taken inside the post's
    /// transaction: the counter's current number, held until the
    /// transaction ends, past any number already on the stock card. The post
    /// steps the counter once after its first line.
    static QString TakeCreditMemoNumber(clsDrug &drug);
    /// The same, its first trip carrying what `first` (a batch of the post)
    /// holds and asking whether `likely` (the number the window shows) is on
    /// the stock card: another trip only when the counter stands elsewhere
    /// or on a number used.
    /// What the first trip answered goes to `firstAnswers` when given.
    static QString TakeCreditMemoNumber(clsDrug &drug, db::Batch &first, const QString &likely,
                                        QList<db::Recordset> *firstAnswers = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeEditor();
    void ShowCellEditor(int row, int col);
    void hideEditor();
    void updateButtons();
    void layOutEntryGrid();
    void setSlipNumber(const QString &number);
    /// The quantity typed for the current line against what was issued:
    /// writes the amount and the total; false (with the message) when it
    /// is more than was issued.
    bool acceptQuantity(int row, const QString &typed);
    /// The box's quantity checked and put into the line of `row` as Enter
    /// puts it, the box left where it is; false when it was refused.
    bool takeTypedQuantity(int row);
    /// The credit memo slip of a post, naming the nurse who encoded it.
    void showSlip(const QString &number, const QString &reason, const modUserChecks::Signer &encoder);

    ui::EntryGrid *m_entry = nullptr;
    ReturnPatient m_patient;
    ui::EntryLines<returnLines::Line> *m_lines = nullptr;
    QString m_slipNumber;
    /// The window's saves and what follows them.
    ui::WindowWork m_work{this};
    /// Print/Save: the lines posted under one credit memo. Its doubt asks
    /// at Print/Save and reads the slip's number again.
    const ui::WindowWork::Save m_post = m_work.declareSave(QStringLiteral("ReturnEntryForm.postLines"));
};

/// The drug component of the run; raises db::DbError when it is missing.
clsDrug &returnsDrug();
