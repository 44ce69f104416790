#include "pharmacy/PharmacyEntryForm.h"

#include "lookups/LookupValues.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Layout.h"
#include "startup/modStartDatabase.h"

#include <QLineEdit>
#include <QLocale>

PharmacyEntryForm::PharmacyEntryForm(const QString &formName, const QString &caption, QWidget *parent)
    : ui::Form(parent)
{
    setObjectName(formName);
    setWindowTitle(caption);
    txtIdNum = ui::make<QLineEdit>(this, "txtIdNum");
    txtIdNum->setReadOnly(true);
    txtHospNum = ui::make<QLineEdit>(this, "txtHospNum");
    txtHospNum->setReadOnly(true);
    lvwDepartments = ui::make<ui::ListView>(this, "lvwDepartments");
    setEscapeCloses(true);
    using namespace ui::layout;
    Column { Fields { "Adm. #", txtIdNum, br, "Hosp. #", txtHospNum }, lvwDepartments }.attachTo(this);
}

void PharmacyEntryForm::setIdNum(const QString &idNum)
{
    m_idNum = idNum;
    txtIdNum->setText(idNum);
}

void PharmacyEntryForm::setHospNum(const QString &hospNum)
{
    m_hospNum = hospNum;
    txtHospNum->setText(hospNum);
}

namespace pharmacyEntry {

bool cellsFilled(const ui::FlexGrid &grid, int row, const QList<int> &columns)
{
    for (int col : columns) {
        if (grid.TextMatrix(row, col).isEmpty())
            return false;
    }
    return true;
}

bool rowHasData(const ui::FlexGrid &grid, int row)
{
    for (int col = 1; col < grid.Cols(); ++col) {
        if (!grid.TextMatrix(row, col).trimmed().isEmpty())
            return true;
    }
    return false;
}

bool addRowIfComplete(ui::FlexGrid &grid, int row, const std::function<bool(int)> &complete, int &lineCounter)
{
    const int last = grid.Rows() - 1;
    const bool ready = last == 1 ? complete(row) : complete(last) && complete(row);
    if (!ready)
        return false;
    ++lineCounter;
    grid.setRows(grid.Rows() + 1);
    grid.setTextMatrix(grid.Rows() - 1, 0, QString::number(lineCounter));
    return true;
}

QList<int> incompleteRows(const ui::FlexGrid &grid, const std::function<bool(int)> &complete)
{
    QList<int> rows;
    for (int row = 1; row < grid.Rows(); ++row) {
        if (rowHasData(grid, row) && !complete(row))
            rows << row;
    }
    return rows;
}

QString incompleteRowsMessage(const QList<int> &rows)
{
    QStringList numbers;
    for (int row : rows)
        numbers << QString::number(row);
    return QStringLiteral("Please complete or delete row(s) ") + numbers.join(QStringLiteral(", ")) + QLatin1Char('.');
}

bool isItemInOtherRow(const ui::FlexGrid &grid, int codeCol, const QString &code, int exceptRow)
{
    for (int row = 1; row <= grid.Rows() - 2; ++row) {
        if (row != exceptRow && grid.TextMatrix(row, codeCol).trimmed() == code.trimmed())
            return true;
    }
    return false;
}

double sumColumn(const ui::FlexGrid &grid, int col)
{
    double sum = 0;
    for (int row = 1; row < grid.Rows(); ++row)
        sum += lookups::leadingNumber(grid.TextMatrix(row, col));
    return sum;
}

bool isWholeQuantity(const QString &text)
{
    // What reads as a number at all, and whole unless decimals are allowed:
    // "1/2" would otherwise be taken for 1.
    bool number = false;
    QLocale::c().toDouble(text.trimmed(), &number);
    return number && modStart::IsValidQuantity(text.trimmed());
}

} // namespace pharmacyEntry
