#pragma once

// What the two return forms share: the ward's (frmReturn) and the emergency
// room's (frmReturnER). Both enter the lines of one return against the
// charge slips the items were issued on, and post them under one credit
// memo; they differ in how an item is picked, where it goes back to and
// whether the pharmacy hears of it.

#include "platform/ui/Forms.h"

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class clsDrug;

namespace ui {
class EntryGrid;
class FlexGrid;
class UpDown;
} // namespace ui

/// The columns of the entry grid, and what a line must hold to be posted.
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
    SellingPrice = 8,
    UnitAmount = 10,
};
inline constexpr int Columns = 12;
/// Rows 1 to 30 are lines; row 0 is the header.
inline constexpr int LastLine = 30;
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
    /// The complete lines, copied just before a post (never shown).
    ui::FlexGrid *mshflexReturnDrugs = nullptr;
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
    /// The Amount column added up, "###0.00".
    QString TotalReturnAmount() const;
    void BuildReturnList();
    /// The unit amount charged for the item on the charge slip, "0" when
    /// none was found (a failure is reported and answers what was read).
    QString GetActualAmount(const QString &chargeSlip, const QString &code);

    void Form_Load();
    void Form_KeyDown(int &key, int shift);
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
    /// Why a line's returned quantity is refused, by its entry and by the
    /// post alike: more than was issued, or no number; empty when it may go.
    QString quantityRefusal(int row, const QString &quantity) const;
    /// The posting of the built lines (SaveReturns, PostReturns).
    void postLines();

public:
    /// The credit memo number of a post, taken inside the post's
    /// transaction: the counter's current number, held until the
    /// transaction ends, past any number already on the stock card. The post
    /// steps the counter once after its first line.
    static QString TakeCreditMemoNumber(clsDrug &drug);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    /// The Form_QueryUnload question: false keeps the form.
    bool Form_QueryUnload();

private:
    QString cell(int row, int col) const;
    void setCell(int row, int col, const QString &text);
    void placeEditor();
    void ShowCellEditor(int row, int col);
    void hideEditor();
    void updateButtons();
    void initReturnList();
    void layOutEntryGrid();
    void setSlipNumber(const QString &number);
    /// The quantity typed for the current line against what was issued:
    /// writes the amount and the total; false (with the message) when it
    /// is more than was issued.
    bool acceptQuantity(int row, const QString &typed);
    void showSlip(const QString &number, const QString &reason, const QString &encoder);

    ui::EntryGrid *m_entry = nullptr;
    ReturnPatient m_patient;
    QString m_slipNumber;
};

/// The drug component of the run; raises db::DbError when it is missing.
clsDrug &returnsDrug();
