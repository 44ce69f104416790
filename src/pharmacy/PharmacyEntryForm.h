#pragma once

// What the pharmacy and supply request entries share: the admission and
// hospital numbers the caller hands over, the station's charging departments
// (in whose stock locations an item's stock on hand is looked up), and the
// routines of their entry grids (pharmacyEntry below), which every entry
// applies to its own columns.

#include "platform/ui/Forms.h"

#include <QList>
#include <QString>

#include <functional>

class QLineEdit;

namespace ui {
class FlexGrid;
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
/// Whether a quantity reads whole as a number (no "1/2", no "2.5" unless
/// the hospital allows decimals, no letters): the quantity refusal's test.
bool isWholeQuantity(const QString &text);

} // namespace pharmacyEntry

class PharmacyEntryForm : public ui::Form
{
    Q_OBJECT

public:
    /// The admission and hospital numbers of the patient, kept as given.
    void setIdNum(const QString &idNum);
    void setHospNum(const QString &hospNum);
    QString idNum() const { return m_idNum; }
    QString hospNum() const { return m_hospNum; }

    /// The departments whose stock the entry reads ("Code", "Department").
    ui::ListView *lvwDepartments = nullptr;
    QLineEdit *txtIdNum = nullptr;
    QLineEdit *txtHospNum = nullptr;

protected:
    PharmacyEntryForm(const QString &formName, const QString &caption, QWidget *parent);

private:
    QString m_idNum;
    QString m_hospNum;
};
