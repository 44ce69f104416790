#pragma once

// What the pharmacy and supply request entries share: the admission and
// hospital numbers the caller hands over, the station's charging departments
// (in whose stock locations an item's stock on hand is looked up), and the
// routines of their entry grids (pharmacyEntry below), which every entry
// applies to its own columns.

#include "platform/ui/Forms.h"
#include "startup/PatientInWork.h"

#include <QList>
#include <QMap>
#include <QVector>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class FlexGrid;
class GridEntry;
class ListView;
}

/// The grid routines of the request entries: rows 1 .. Rows-1 hold the
/// lines, column 0 their numbers, the last row is kept blank for the next
/// line.
namespace pharmacyEntry {

/// Whether a row's cells in `columns` all hold text (untrimmed).
bool cellsFilled(const ui::FlexGrid &grid, int row, const QList<int> &columns);
/// Any cell of columns 1 .. Cols-1 of the row non-blank after trimming.
bool rowHasData(const ui::FlexGrid &grid, int row);
/// With one data row, when `row` is complete; with more, when both the last
/// row and `row` are: appends a blank row numbered with the raised
/// `lineCounter`. Answers whether it did.
bool addRowIfComplete(ui::FlexGrid &grid, int row, const std::function<bool(int)> &complete, int &lineCounter);
/// The rows that hold something but are not complete, by their number
/// (1-based), as the refusal names them.
QList<int> incompleteRows(const ui::FlexGrid &grid, const std::function<bool(int)> &complete);
/// "Please complete or delete row(s) 2, 4."
QString incompleteRowsMessage(const QList<int> &rows);
/// Another row than `exceptRow`, among all but the last row, holds `code`
/// in `codeCol` (both trimmed).
bool isItemInOtherRow(const ui::FlexGrid &grid, int codeCol, const QString &code, int exceptRow);
/// The sum of the numbers of a column over the data rows.
double sumColumn(const ui::FlexGrid &grid, int col);
/// Whether the station's charging departments (`departments`, in list order)
/// still hold the item: the first whose location carries it decides. A
/// failed read is told and counts as no stock.
bool stationHoldsStock(const ui::ListView &departments, const QString &code);
/// Whether an item is restricted for cash-basis patients (its Unrestricted
/// flag 0); an item without a master row is not.
bool isItemRestricted(const QString &code);
/// Whether a quantity reads whole as a number (no "1/2", no "2.5" unless
/// the hospital allows decimals, no letters): the quantity refusal's test.
bool isWholeQuantity(const QString &text);
/// Why a save refuses a complete line, in the entry steps' words, checked
/// for every line before the first is written: an item the inventory does
/// not know ("Code does not exist."), a quantity the quantity step would
/// refuse, an amount that is no number (the line counts as incomplete).
/// Empty when the line may go.
QString savedLineRefusal(const ui::FlexGrid &grid, int row, int codeCol, int quantityCol, int amountCol);
/// The first complete line's refusal, told; true when there was one.
bool refusesALine(const ui::FlexGrid &grid, const std::function<bool(int)> &complete, int codeCol, int quantityCol,
                  int amountCol);

} // namespace pharmacyEntry

/// "Pharmacy Request Entry": the medicines the nurse requests from the
/// pharmacy for the patient in work, in a grid of ten columns, sent in one
/// transaction behind the requesting doctor and the nurse's validation, then
/// the request form and the antimicrobial stewardship forms printed. The
/// three entries (plain, with a dosage, with a route) are this form.
class PharmacyEntryForm : public ui::Form
{
    Q_OBJECT

public:
    /// The grid's columns.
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

    /// The admission and hospital numbers of the patient, kept as given.
    void setIdNum(const QString &idNum);
    void setHospNum(const QString &hospNum);
    QString idNum() const { return m_idNum; }
    QString hospNum() const { return m_hospNum; }
    /// The patient in work (name, room, account for the printouts).
    PatientInWork Patient;

    /// The departments whose stock the entry reads ("Code", "Department").
    ui::ListView *lvwDepartments = nullptr;
    QLineEdit *txtIdNum = nullptr;
    QLineEdit *txtHospNum = nullptr;
    ui::FlexGrid *mshflexEntry = nullptr;
    QLineEdit *txtEntry = nullptr;
    QLabel *lblMessage = nullptr;
    QLabel *Label1 = nullptr;
    /// 0 "&Save" ("Save/&Print" where the form is printed), 1 "&Close",
    /// 2 "&Delete" (also F3).
    QMap<int, QPushButton *> cmdMedOption;
    QPushButton *cmdZPackage = nullptr;

    void Form_Load();
    void mshflexEntry_EnterCell();
    void mshflexEntry_LeaveCell();
    void txtEntry_KeyDown(int &keyCode, int shift);
    void txtEntry_KeyPress(int &keyAscii);
    void cmdMedOption_Click(int index);
    void cmdZPackage_Click();
    /// True, after telling the nurse, when earlier requests of the item are
    /// not yet administered where the hospital requires it.
    bool CheckUnadministeredMedicines(const QString &itemCode);

    bool IsEntryRowComplete(int row) const;
    bool EntryRowHasData(int row) const;
    void AddEntryRowIfComplete(int row);
    double SumEntryAmounts() const;
    /// The unit price of a medicine for the patient: the selling price,
    /// marked up 35 % on the stations that add it (not for a brand chosen by
    /// name), or the company price of a company account where the hospital
    /// uses them (the marked-up or selling price when the item has none).
    double MedicineUnitPrice(const QString &code, double sellingPrice, bool markUp);

    /// Read by the keyboard entry.
    bool InventorySwitch89 = false;
    bool ZPackagePatient = false;

protected:
    PharmacyEntryForm(const QString &formName, const QString &caption, QWidget *parent);

    bool IsLockedColumn(int col) const;
    void PositionEntryBox(int col, int row);
    void PrintRequestForm();
    void PrintAntimicrobialStewardship(const QString &itemID, const QString &requestNum);
    /// Shows the open report as the request's stewardship form: the viewer
    /// stamps the request's logbook rows when the nurse prints it.
    void ShowAntimicrobialReport(bool showGroupTree, const QString &caption, bool directPrint, bool disablePrintExport,
                                 const QString &requestNum);

    ui::GridEntry *m_entry = nullptr;
    QVector<int> ColumnMaxLength;
    QVector<int> LockedColumns;
    int LineCounter = 1;

private:
    /// Enter in the Code column: the look-up, the checks and the row's fill;
    /// false when a check refused the item.
    bool codeStep();
    bool dosageStep();
    bool quantityStep();
    bool statStep();
    void afterEnter(int col);
    void commonTail();
    /// Blanks the current line (or removes it when it is not the last) and
    /// puts the cursor on the Code cell of the last line.
    void ClearEntryRow();
    void ShowHighAlertNotice();
    void ShowZPackageNotice();
    QString defaultStat() const;
    void DeleteEntryRow();
    void SaveRequests();
    /// What the save refuses before it asks anything; empty when it may go on.
    bool refusedBeforeSave();

    QString m_idNum;
    QString m_hospNum;
};
