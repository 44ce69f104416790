#include "requests/ActivityTab.h"

#include "platform/db/Connection.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Layout.h"
#include "startup/modStartSettings.h"

#include <QApplication>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

Q_LOGGING_CATEGORY(lcActivity, "station.requests")

namespace {

/// A picture of the report list drawn over another one: the white of the
/// upper picture lets the lower one show through.
QPixmap drawnOver(const QPixmap &upper, const QPixmap &lower)
{
    QPixmap result = lower;
    QPixmap top = upper;
    top.setMask(top.createMaskFromColor(Qt::white));
    QPainter painter(&result);
    painter.drawPixmap(0, 0, top);
    return result;
}

/// The picture of a row of the report list. The pictures follow the rows'
/// places in the name-sorted list, not the reports: the hospital keeps its
/// station reports in this order.
QPixmap reportPicture(const ui::ImageList &pictures, int row)
{
    switch (row) {
    case 1:
    case 2:
    case 5:
        return pictures.ListImage(row);
    case 3:
        return drawnOver(pictures.ListImage(4), pictures.ListImage(3));
    case 4:
        return drawnOver(pictures.ListImage(5), pictures.ListImage(6));
    default:
        return row >= 6 && row <= 10 ? pictures.ListImage(row + 1) : QPixmap();
    }
}

/// The eleven pictures of the station report list, with their keys.
std::unique_ptr<ui::ImageList> reportPictures()
{
    const std::pair<const char *, QStyle::StandardPixmap> pictures[] = {
        {"Census", QStyle::SP_FileDialogListView},  {"Diet", QStyle::SP_FileDialogContentsView},
        {"Home", QStyle::SP_DirHomeIcon},           {"Run", QStyle::SP_MediaPlay},
        {"Cash", QStyle::SP_DialogSaveButton},      {"Document", QStyle::SP_FileIcon},
        {"Medicine", QStyle::SP_DialogApplyButton}, {"Orders", QStyle::SP_FileDialogDetailedView},
        {"Supplies", QStyle::SP_DirIcon},           {"Notice", QStyle::SP_MessageBoxInformation},
        {"View", QStyle::SP_FileDialogInfoView},
    };
    auto list = std::make_unique<ui::ImageList>();
    for (const auto &[key, icon] : pictures)
        list->add(QApplication::style()->standardIcon(icon).pixmap(16, 16), QLatin1String(key));
    return list;
}

} // namespace

ActivityTab::ActivityTab(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ActivityTab"));
    for (int kind : {0, 1, 2})
        mshflexProcessed[kind] = ui::make<ui::FlexGrid>(this, QStringLiteral("mshflexProcessed(%1)").arg(kind));
    lblPendingRequest[0] = ui::make<QLabel>(this, "lblPendingRequest(0)", "Pending Requests");
    lblPendingRequest[1] = ui::make<QLabel>(this, "lblPendingRequest(1)");
    mshflexReports = ui::make<ui::FlexGrid>(this, "mshflexReports");
    mshflexReports->setRowSelection(true);
    imgListReports = reportPictures();
    cmdViewSOP = ui::make<QPushButton>(this, "cmdViewSOP", "View SOP");
    using namespace ui::layout;
    Grid {
        grow(mshflexProcessed[0]), grow(mshflexProcessed[1]), br,
        grow(mshflexProcessed[2]), Column { Row { lblPendingRequest[0], lblPendingRequest[1], st },
                                            grow(mshflexReports), Row { st, cmdViewSOP } },
    }.attachTo(this);
}

void ActivityTab::ApplySettings()
{
    PrintPendingEnabled = false;
    if (modStart::Parameters().NurseEnablePrintRequested()) {
        QLabel *label = lblPendingRequest.value(1);
        label->setText(QStringLiteral("Print Pending Requests."));
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
        PrintPendingEnabled = true;
    }
}

void ActivityTab::Get_CanPenProc() {}

void ActivityTab::Reload_PendingRequests() {}

void ActivityTab::ArrangeRequestGrids() {}

void ActivityTab::LoadReportList()
{
    ui::FlexGrid &grid = *mshflexReports;
    grid.hide();
    grid.Clear();
    grid.setCols(4);
    grid.setRows(2);
    grid.setTextMatrix(0, 1, QString());
    grid.setTextMatrix(0, 2, QStringLiteral("Report Name"));
    const int widths[] = {0, 0, 350, 4800};
    for (int col = 0; col < 4; ++col)
        grid.setColWidth(col, widths[col]);
    const db::Recordset reports = db::shared().query(
        QStringLiteral("Select ReportType,'',ReportName [Report Name] From STATION..tbNurse_ReportList "
                       "Where RecordStatus=1 Order By ReportName"));
    if (reports.eof()) {
        grid.setEnabled(false);
    } else {
        grid.setDataSource(reports);
        // Bound to the list, the header shows the list's column names.
        for (int field = 0; field < reports.fieldCount(); ++field)
            grid.setTextMatrix(0, field + 1, reports.fieldName(field));
        grid.setEnabled(true);
    }

    // The pictures are the list's decoration: one that cannot be drawn
    // leaves the list as it is.
    try {
        for (int row = 1; row < grid.Rows(); ++row) {
            grid.setRowHeight(row, 280);
            grid.setCellPicture(row, 2, reportPicture(*imgListReports, row));
        }
    } catch (const std::exception &error) {
        qCWarning(lcActivity) << "Station report list: the report pictures were skipped:" << error.what();
    }
    grid.show();
}

void ActivityTab::LayoutActivityTab()
{
    if (!modStart::NurseResolutionAutoResize)
        return;
    // Two columns of equal width: the processed and cancelled requests on
    // the left, the pending requests and the station's reports on the right.
    auto *grid = qobject_cast<QGridLayout *>(layout());
    if (!grid)
        return;
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
}
