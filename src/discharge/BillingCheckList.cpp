#include "discharge/BillingCheckList.h"

#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStart.h"
#include "startup/modStartSettings.h"

#include <QGroupBox>
#include <QScopeGuard>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>

namespace dischargeOrder {

namespace billingCheckList_detail {

constexpr int kPictureCol = 1;
constexpr int kDescriptionCol = 2;
constexpr int kNumberCol = 3;
constexpr int kStatusCol = 4;
constexpr int kItemRowHeight = 280;

/// Drawing stays off while rows are decorated, and comes back on however the
/// step ends: a failed read must not leave the list frozen.
class RedrawPause
{
public:
    explicit RedrawPause(ui::FlexGrid *grid) : m_grid(grid) { m_grid->setRedraw(false); }
    ~RedrawPause() { m_grid->setRedraw(true); }
    RedrawPause(const RedrawPause &) = delete;
    RedrawPause &operator=(const RedrawPause &) = delete;

private:
    ui::FlexGrid *m_grid;
};

bool carriesRemarks(int item)
{
    return item >= 1 && item <= 5;
}

} // namespace billingCheckList_detail

using namespace billingCheckList_detail;

void refuseSentOrder()
{
    ui::MsgBox(QStringLiteral("Sorry, discharge order was already sent. You can no longer modify the data."),
               ui::vbCritical, QStringLiteral("Notification"));
}

BillingCheckList::BillingCheckList(Controls controls, const QPushButton *editLock)
    : m_controls(controls), m_editLock(editLock), m_designWidth(controls.grid->minimumWidth())
{
    for (int number = 1; number <= 3; ++number)
        m_pictures.add(picture(number));
}

QPixmap BillingCheckList::picture(int number)
{
    QPixmap pixmap(20, 18);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(3, 2, 13, 13);
    if (number == 2) {
        painter.setPen(QPen(QColor(0, 160, 0), 2.5));
        painter.drawPolyline(QPolygonF{QPointF(5.5, 8.5), QPointF(8.5, 12), QPointF(14.5, 4.5)});
    } else if (number == 3) {
        painter.setPen(QPen(QColor(220, 0, 0), 2.2));
        painter.drawLine(QPointF(6, 5), QPointF(13, 12));
        painter.drawLine(QPointF(13, 5), QPointF(6, 12));
    }
    return pixmap;
}

void BillingCheckList::setPicture(int row, int picture)
{
    m_controls.grid->setCellPicture(row, kPictureCol, m_pictures.ListImage(picture));
}

bool BillingCheckList::askItems(db::Batch &batch, const QString &idNum)
{
    if (!modStart::IsAllowBillingCheckListEntry)
        return false;
    batch.call(QStringLiteral("STATION..sp_Nurse_Get_Patient_BillingCheckList"), {idNum.trimmed()});
    return true;
}

void BillingCheckList::load(const QString &idNum)
{
    if (!layOut())
        return;
    fill(db::shared().callProcedure(QStringLiteral("STATION..sp_Nurse_Get_Patient_BillingCheckList"), {idNum.trimmed()}));
}

bool BillingCheckList::layOut()
{
    ui::FlexGrid *grid = m_controls.grid;
    if (!modStart::IsAllowBillingCheckListEntry) {
        grid->setEnabled(false);
        return false;
    }
    m_controls.frame->setEnabled(true);
    grid->setEnabled(true);
    // The items are a few long lines the nurse reads whole: the list takes
    // the width of its longest from the window, never less than the form
    // gave it, also when the read failed.
    const auto widen = qScopeGuard([&] { grid->setMinimumWidth(qMax(m_designWidth, grid->widthForTexts())); });
    RedrawPause pause(grid);
    // The hospital's list may bring columns of its own after the five
    // the order reads; they keep the grid's default width.
    grid->Clear();
    grid->setCols(10);
    grid->setRows(2);
    const int widths[] = {0, 300, 3400, 0, 0};
    for (int col = 0; col < 5; ++col)
        grid->setColWidth(col, widths[col]);
    return true;
}

void BillingCheckList::fill(const db::Recordset &items)
{
    ui::FlexGrid *grid = m_controls.grid;
    const auto widen = qScopeGuard([&] { grid->setMinimumWidth(qMax(m_designWidth, grid->widthForTexts())); });
    RedrawPause pause(grid);
    grid->setDataSource(items);
    for (int row = 1; row <= items.recordCount(); ++row) {
        grid->setRow(row);
        grid->setCol(kPictureCol);
        grid->setRowHeight(row, kItemRowHeight);
        const QString status = grid->TextMatrix(row, kStatusCol).trimmed();
        if (status == QLatin1String("0")) {
            setPicture(row, 1);
        } else if (status == QLatin1String("1")) {
            setPicture(row, 3);
            const int item = grid->TextMatrix(row, kNumberCol).trimmed().toInt();
            // The first pending item 4 or 5 tells billing what is
            // outstanding when the order carries no remarks of its own.
            if ((item == 4 || item == 5) && m_controls.remarks->toPlainText().trimmed().isEmpty())
                m_controls.remarks->setPlainText(grid->TextMatrix(row, kDescriptionCol).trimmed());
        } else {
            setPicture(row, 2);
        }
    }
}

void BillingCheckList::click()
{
    ui::FlexGrid *grid = m_controls.grid;
    if (m_editLock && !m_editLock->isEnabled()) {
        refuseSentOrder();
        return;
    }
    const int row = grid->Row();
    if (row < 1 || grid->TextMatrix(row, kNumberCol).trimmed().isEmpty())
        return;
    RedrawPause pause(grid);
    grid->setCol(kPictureCol);
    const int item = grid->TextMatrix(row, kNumberCol).trimmed().toInt();
    const QString description = grid->TextMatrix(row, kDescriptionCol).trimmed();
    QPlainTextEdit *remarksBox = m_controls.remarks;
    QString remarks = remarksBox->toPlainText();
    if (grid->TextMatrix(row, kStatusCol).trimmed() == QLatin1String("1")) {
        setPicture(row, 2);
        grid->setTextMatrix(row, kStatusCol, QStringLiteral("2"));
        if (carriesRemarks(item)) {
            if (!description.isEmpty())
                remarks.remove(description, Qt::CaseSensitive);
            remarksBox->setPlainText(remarks.trimmed());
        }
    } else {
        setPicture(row, 3);
        grid->setTextMatrix(row, kStatusCol, QStringLiteral("1"));
        if (carriesRemarks(item)) {
            remarks = remarks.isEmpty() ? description : remarks + QLatin1Char(' ') + description;
            remarksBox->setPlainText(remarks.trimmed());
        }
    }
}

void BillingCheckList::save(const QString &idNum, const QString &userId) const
{
    saveBillingCheckList(idNum, checkedItems(), userId);
}

std::vector<int> BillingCheckList::checkedItems() const
{
    const ui::FlexGrid *grid = m_controls.grid;
    std::vector<int> items;
    for (int row = 1; row < grid->Rows(); ++row) {
        if (grid->TextMatrix(row, kStatusCol).trimmed().toDouble() == 2)
            items.push_back(grid->TextMatrix(row, kNumberCol).trimmed().toInt());
    }
    return items;
}

void saveBillingCheckList(const QString &idNum, const std::vector<int> &items, const QString &userId)
{
    // The list goes to the server together, not a trip per item.
    db::Batch writes(db::shared());
    addBillingCheckList(writes, idNum, items, userId);
    writes.run();
}

void addBillingCheckList(db::Batch &writes, const QString &idNum, const std::vector<int> &items, const QString &userId)
{
    const QString admission = idNum.trimmed();
    writes.add(QStringLiteral("DELETE STATION..tbNurse_BillingCheckList Where IDNum = ?"), {admission});
    for (const int item : items)
        writes.call(QStringLiteral("STATION..sp_Nurse_Save_Patient_BillingCheckList"), {admission, item, userId.trimmed()});
}

db::HeldRows billingCheckListRows(const QString &idNum)
{
    return {.subject = QStringLiteral("The billing checklist"),
            .table = QStringLiteral("STATION..tbNurse_BillingCheckList"),
            .columns = {QStringLiteral("ItemNo"), QStringLiteral("UserID"), QStringLiteral("TransDate")},
            .where = QStringLiteral("IDNum = ?"),
            .values = {idNum.trimmed()},
            .who = QStringLiteral("UserID"),
            .when = QStringLiteral("TransDate")};
}

} // namespace dischargeOrder
