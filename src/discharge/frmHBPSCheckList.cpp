// The billing checklist of the discharge order: what billing wants settled
// before it closes the account, each item not marked, pending (red cross) or
// checked/done (green check). The grid holds the only working copy until the
// order is sent; items 1 to 5 carry their description into the remarks while
// they are pending.

#include "discharge/frmHBPS.h"

#include "platform/db/Connection.h"
#include "platform/ui/FlexGrid.h"
#include "startup/modStart.h"
#include "startup/modStartSettings.h"

#include <QGroupBox>
#include <QPlainTextEdit>

namespace {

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

} // namespace

void frmHBPS::setCheckListPicture(int row, int picture)
{
    mshFlexCheckList->setCellPicture(row, kPictureCol, ImageList1.ListImage(picture));
}

void frmHBPS::LoadBillingCheckList()
{
    if (!modStart::IsAllowBillingCheckListEntry) {
        mshFlexCheckList->setEnabled(false);
        return;
    }
    fraCheckList->setEnabled(true);
    mshFlexCheckList->setEnabled(true);
    try {
        RedrawPause pause(mshFlexCheckList);
        mshFlexCheckList->Clear();
        mshFlexCheckList->setCols(5);
        mshFlexCheckList->setRows(2);
        const int widths[] = {0, 300, 3400, 0, 0};
        for (int col = 0; col < 5; ++col)
            mshFlexCheckList->setColWidth(col, widths[col]);
        const db::Recordset items = db::shared().callProcedure(
            QStringLiteral("STATION..sp_Nurse_Get_Patient_BillingCheckList"), {m_patient.IdNum.trimmed()});
        mshFlexCheckList->setDataSource(items);
        for (int row = 1; row <= items.recordCount(); ++row) {
            mshFlexCheckList->setRow(row);
            mshFlexCheckList->setCol(kPictureCol);
            mshFlexCheckList->setRowHeight(row, kItemRowHeight);
            const QString status = mshFlexCheckList->TextMatrix(row, kStatusCol).trimmed();
            if (status == QLatin1String("0")) {
                setCheckListPicture(row, 1);
            } else if (status == QLatin1String("1")) {
                setCheckListPicture(row, 3);
                const int item = mshFlexCheckList->TextMatrix(row, kNumberCol).trimmed().toInt();
                // The first pending item 4 or 5 tells billing what is
                // outstanding when the order carries no remarks of its own.
                if ((item == 4 || item == 5) && txtRemarks->toPlainText().trimmed().isEmpty())
                    txtRemarks->setPlainText(mshFlexCheckList->TextMatrix(row, kDescriptionCol).trimmed());
            } else {
                setCheckListPicture(row, 2);
            }
        }
    } catch (const std::exception &error) {
        modStart::ShowError(error);
    }
}

void frmHBPS::mshFlexCheckList_Click()
{
    const int row = mshFlexCheckList->Row();
    if (row < 1 || mshFlexCheckList->TextMatrix(row, kNumberCol).trimmed().isEmpty())
        return;
    try {
        RedrawPause pause(mshFlexCheckList);
        mshFlexCheckList->setCol(kPictureCol);
        const int item = mshFlexCheckList->TextMatrix(row, kNumberCol).trimmed().toInt();
        const QString description = mshFlexCheckList->TextMatrix(row, kDescriptionCol).trimmed();
        QString remarks = txtRemarks->toPlainText();
        if (mshFlexCheckList->TextMatrix(row, kStatusCol).trimmed() == QLatin1String("1")) {
            setCheckListPicture(row, 2);
            mshFlexCheckList->setTextMatrix(row, kStatusCol, QStringLiteral("2"));
            if (carriesRemarks(item)) {
                if (!description.isEmpty())
                    remarks.remove(description, Qt::CaseSensitive);
                txtRemarks->setPlainText(remarks.trimmed());
            }
        } else {
            setCheckListPicture(row, 3);
            mshFlexCheckList->setTextMatrix(row, kStatusCol, QStringLiteral("1"));
            if (carriesRemarks(item)) {
                remarks = remarks.isEmpty() ? description : remarks + QLatin1Char(' ') + description;
                txtRemarks->setPlainText(remarks.trimmed());
            }
        }
    } catch (const std::exception &error) {
        modStart::ShowError(error);
    }
}

void frmHBPS::SaveBillingCheckList()
{
    const QString idNum = m_patient.IdNum.trimmed();
    db::Connection &connection = db::shared();
    connection.execute(QStringLiteral("DELETE STATION..tbNurse_BillingCheckList Where IDNum = ?;"), {idNum});
    for (int row = 1; row < mshFlexCheckList->Rows(); ++row) {
        if (mshFlexCheckList->TextMatrix(row, kStatusCol).trimmed().toDouble() != 2)
            continue;
        connection.callProcedure(QStringLiteral("STATION..sp_Nurse_Save_Patient_BillingCheckList"),
                                 {idNum, mshFlexCheckList->TextMatrix(row, kNumberCol).trimmed().toInt(),
                                  modStart::ValidatedUserID.trimmed()});
    }
}
