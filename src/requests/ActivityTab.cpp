#include "requests/ActivityTab.h"
#include "lookups/LookupValues.h"

#include "components/clsRequest.h"
#include "lookups/modStartExamChecks.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/sys/Settings.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MsgBox.h"
#include "requests/RequestTab.h"
#include "requests/SendRequests.h"
#include "requests/frmSOP.h"
#include "startup/modAutoLock.h"
#include "startup/modStartComponents.h"
#include "startup/modStartDatabase.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartErrors.h"
#include "startup/modStartReports.h"
#include "startup/modStartUser.h"
#include "startup/modUserChecks.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Convert.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Layout.h"
#include "startup/modStartSettings.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QShowEvent>
#include <QFont>
#include <QEvent>
#include <QGridLayout>
#include <QProgressBar>
#include <QGroupBox>
#include <QLabel>
#include <QLoggingCategory>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

#include <utility>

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
        list->add(ui::standardPicture(icon, 16), QLatin1String(key));
    return list;
}


using ui::kNotification;

/// One column of a request grid: its header and its width in twips, fixed
/// or following the grid (W its width, Z the width column 0 reports).
struct GridColumn
{
    const char *header;
    int fixed;
    /// A width that follows the grid: W divided by `perW` (0: none), plus
    /// Z when `plusZ`, plus `extra`.
    int perW = 0;
    bool plusZ = false;

    int width(int w, int z) const
    {
        if (perW)
            return qRound(double(w) / perW) + fixed;
        return plusZ ? z + fixed : fixed;
    }
};

GridColumn fixedWidth(const char *header, int width)
{
    return {header, width};
}
GridColumn afterZ(const char *header, int extra)
{
    return {header, extra, 0, true};
}
GridColumn partOfW(const char *header, int parts, int extra = 0)
{
    return {header, extra, parts, false};
}

QList<GridColumn> cancelledColumns(bool dosage)
{
    QList<GridColumn> columns{fixedWidth("ITEM DESCRIPTION", 3000)};
    if (dosage)
        columns << fixedWidth("DOSAGE", 1000);
    columns << fixedWidth("QTY", 450) << fixedWidth("DEPT", 450) << fixedWidth("REQUEST DATE/TIME", 2000)
            << fixedWidth("Code", 650) << fixedWidth("REQUESTED BY", 3000) << fixedWidth("PROCESS DATE/TIME", 2000)
            << fixedWidth("PROCESSED BY", 3000) << fixedWidth("RESULT DATE/TIME", 0) << fixedWidth("RESULT BY", 0)
            << fixedWidth("REMARKS", 3000);
    return columns;
}

QList<GridColumn> pendingColumns()
{
    return {afterZ("ITEM DESCRIPTION", 3000), partOfW("QTY", 13), partOfW("DEPT", 13),
            afterZ("REQUEST DATE/TIME", 2000), partOfW("Code", 13, 200), partOfW("REQUESTED BY", 5),
            fixedWidth("PROCESS DATE/TIME", 0), fixedWidth("PROCESSED BY", 0), fixedWidth("RESULT DATE/TIME", 0),
            fixedWidth("RESULT BY", 0), afterZ("REMARKS", 3000), fixedWidth("", 1000)};
}

QList<GridColumn> processedColumns()
{
    return {afterZ("ITEM DESCRIPTION", 3000), partOfW("QTY", 13), partOfW("DEPT", 13),
            afterZ("REQUEST DATE/TIME", 2000), partOfW("Code", 13, 200), partOfW("REQUESTED BY", 5),
            afterZ("PROCESS DATE/TIME", 2000), partOfW("PROCESSED BY", 5), afterZ("RESULT DATE/TIME", 2000),
            partOfW("RESULT BY", 5), afterZ("REMARKS", 3000)};
}

/// The fields the cancelled and processed grids show after the item
/// description (and the dosage), in their columns' order.
const QStringList kListFields{QStringLiteral("QTY"), QStringLiteral("Dept"), QStringLiteral("REQUEST DATE/TIME"),
                              QStringLiteral("Code"), QStringLiteral("REQUESTED BY"),
                              QStringLiteral("PROCESS DATE/TIME"), QStringLiteral("PROCESSED BY"),
                              QStringLiteral("RESULT DATE/TIME"), QStringLiteral("RESULT BY"),
                              QStringLiteral("Remarks")};

/// The layout of a cancelled or processed grid with nothing to show.
const QString kEmptyList = QStringLiteral(
    " |<ITEM DESCRIPTION                                     |QTY|DEPT|<DATE/TIME                     |<Code");

/// One list of the request component for the patient.
db::Recordset requestList(const PatientInWork &patient, const QString &kind)
{
    if (!modStart::RequestActivity)
        throw db::DbError(QStringLiteral("The request component is not available."), QStringLiteral("frmFinal"));
    return modStart::RequestActivity->GetRequests(QString(), patient.IdNum, kind);
}

/// Revokes the request under the nurse who signed, with the reason she
/// gave; the station goes with them where the hospital's procedure takes it.
/// A request revoked or processed since the list was read (a revocation
/// kept while the list could not be read again leaves it listed) is left as
/// it is and told in the check's words.
void revoke(const ui::WindowWork::Save &save, const QString &requestNum, const modUserChecks::Signer &signer)
{
    QVariantList values{requestNum, signer.code, signer.reason};
    if (modStart::GetProcParamCount(QStringLiteral("STATION"), QStringLiteral("sp_Nurse_Revoke_Request")) == 4)
        values << modStart::StationID;
    db::Connection &connection = db::shared();
    const bool revoked = save.run(connection, [&] {
        const db::Recordset request =
            connection.callProcedure(QStringLiteral("STATION..sp_Nurse_Check_Request"), {requestNum});
        const QString status = request.eof() ? QString() : lookups::codeKey(request.text(QStringLiteral("RecordStatus")));
        if (status == QLatin1String("R") || status == QLatin1String("X"))
            return false;
        connection.callProcedure(QStringLiteral("STATION..sp_Nurse_Revoke_Request"), values);
        return true;
    });
    if (!revoked)
        modStart::CheckRevokeRequest(requestNum);
}

} // namespace

/// The progress bar while the cancelled and processed lists fill. The bar
/// takes the percentage of every row, but is drawn at most once every
/// kRedrawMs, the first time kRedrawMs after the filling began, and once
/// more as a list is complete when it was drawn before. No event loop runs
/// while the lists fill, so each drawing is made on the spot, and with the
/// bar it draws every part of the window changed since the last one (the
/// grids just laid out): drawn at every percentage, the bar cost twice the
/// reading of the lists it reports on. A reload too short to see the bar
/// move leaves its drawing to the window's next paint.
class ActivityTab::MeterPace
{
public:
    /// Often enough that the nurse sees the bar move through a long reload.
    static constexpr int kRedrawMs = 40;

    explicit MeterPace(QProgressBar &bar) : m_bar(bar)
    {
        m_bar.setUpdatesEnabled(false);
        m_sinceDrawn.start();
    }
    /// The bar is drawn with its last value as the window is next painted.
    ~MeterPace() { m_bar.setUpdatesEnabled(true); }
    MeterPace(const MeterPace &) = delete;
    MeterPace &operator=(const MeterPace &) = delete;

    void show(int percent)
    {
        m_bar.setValue(percent);
        const bool due = m_sinceDrawn.hasExpired(kRedrawMs) || (percent >= 100 && m_drawnValue >= 0);
        if (!due || m_bar.value() == m_drawnValue)
            return;
        m_bar.setUpdatesEnabled(true);
        m_bar.repaint();
        m_bar.setUpdatesEnabled(false);
        m_drawnValue = m_bar.value();
        m_sinceDrawn.start();
    }

private:
    QProgressBar &m_bar;
    QElapsedTimer m_sinceDrawn;
    /// The value the bar was last drawn with in this reload, -1 before.
    int m_drawnValue = -1;
};

bool HasPendingRequests(const PatientInWork &patient)
{
    return !db::shared()
                .callProcedure(QStringLiteral("STATION..List_PendingRequest"), {patient.IdNum.trimmed()})
                .eof();
}

ActivityTab::ActivityTab(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ActivityTab"));
    for (int kind : {0, 1, 2}) {
        mshflexProcessed[kind] = ui::make<ui::FlexGrid>(this, QStringLiteral("mshflexProcessed(%1)").arg(kind));
        ui::connect(mshflexProcessed[kind], &ui::FlexGrid::DblClick, this,
                    [this, kind] { mshflexProcessed_DblClick(kind); }, QStringLiteral("frmFinal.mshflexProcessed"));
        ui::connect(mshflexProcessed[kind], &ui::FlexGrid::MouseMove, this, [] { modStart::TouchAutoLock(); },
                    QStringLiteral("frmFinal.mshflexProcessed_MouseMove"));
    }
    const QPixmap enlarge = style()->standardIcon(QStyle::SP_TitleBarMaxButton).pixmap(16, 16);
    for (int index : {0, 1, 2, 3}) {
        imgRequest[index] = ui::make<QLabel>(this, QStringLiteral("imgRequest(%1)").arg(index));
        imgRequest[index]->setPixmap(enlarge);
        if (index > 0) {
            imgRequest[index]->setToolTip(QStringLiteral("Enlarge or restore the list"));
            imgRequest[index]->setCursor(Qt::PointingHandCursor);
            imgRequest[index]->installEventFilter(this);
        }
    }
    imgRequest[0]->hide();
    const QPixmap printer = style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(16, 16);
    const char *const tips[] = {"View All Pending Request in current Station", "View All Pending Request in All Station"};
    for (int index : {0, 1}) {
        imgPendingRequest[index] = ui::make<QLabel>(this, QStringLiteral("imgPendingRequest(%1)").arg(index));
        imgPendingRequest[index]->setPixmap(printer);
        imgPendingRequest[index]->setToolTip(QLatin1String(tips[index]));
        imgPendingRequest[index]->setCursor(Qt::PointingHandCursor);
        imgPendingRequest[index]->installEventFilter(this);
    }
    lblPendingRequest[0] = ui::make<QLabel>(this, "lblPendingRequest(0)", "Pending Requests Current Station             ");
    lblPendingRequest[1] = ui::make<QLabel>(this, "lblPendingRequest(1)", " Pending Requests All Station          ");
    lblPendingRequest[1]->installEventFilter(this);
    fraList = ui::make<QGroupBox>(this, "fraList", "List of Assessment Entered");
    mshflexList = ui::make<ui::FlexGrid>(this, "mshflexList");
    ui::connect(mshflexList, &ui::FlexGrid::MouseMove, this, [] { modStart::TouchAutoLock(); },
                QStringLiteral("frmFinal.mshflexList_MouseMove"));
    txtMessage = ui::make<QLabel>(this, "txtMessage", "No Assessment Entered");
    txtMessage->hide();
    cmdView[0] = ui::make<QPushButton>(this, "cmdView(0)", "Refresh");
    ui::connect(cmdView[0], &QPushButton::clicked, this, [this] { cmdView_Click(0); },
                QStringLiteral("frmFinal.cmdView_Click"));
    mshflexReports = ui::make<ui::FlexGrid>(this, "mshflexReports");
    mshflexReports->setRowSelection(true);
    imgListReports = reportPictures();
    cmdViewSOP = ui::make<QPushButton>(this, "cmdViewSOP", "View SOP");
    ProgressBarMeter = ui::make<QProgressBar>(this, "ProgressBarMeter");
    ProgressBarMeter->setRange(0, 100);
    ProgressBarMeter->setValue(0);
    ProgressBarMeter->setMaximumWidth(160);
    ui::connect(mshflexReports, &ui::FlexGrid::DblClick, this, [this] { mshflexReports_DblClick(); },
                QStringLiteral("frmFinal.mshflexReports_DblClick"));
    ui::connect(mshflexReports, &ui::FlexGrid::MouseMove, this, [this] { mshflexReports_MouseMove(); },
                QStringLiteral("frmFinal.mshflexReports_MouseMove"));
    ui::connect(cmdViewSOP, &QPushButton::clicked, this, [this] { cmdViewSOP_Click(); },
                QStringLiteral("frmFinal.cmdViewSOP_Click"));

    using namespace ui::layout;
    const auto cell = [this](int kind, int icon) {
        auto *holder = new QWidget(this);
        Column { Row { imgRequest[icon], st }, grow(mshflexProcessed[kind]) }.attachTo(holder);
        holder->layout()->setContentsMargins(0, 0, 0, 0);
        m_cellWidgets[kind] = holder;
    };
    cell(0, 1);
    cell(1, 2);
    cell(2, 3);
    Column { grow(mshflexList), txtMessage }.attachTo(fraList);
    // Two columns: the cancelled and processed requests over the
    // assessments on the left; the pending requests over the station's
    // reports on the right.
    auto *grids = new QGridLayout;
    m_cells = {{0, QRect(0, 0, 1, 1)}, {1, QRect(1, 0, 1, 2)}, {2, QRect(0, 1, 1, 1)}};
    for (int kind : {0, 1, 2}) {
        const QRect place = m_cells.value(kind);
        grids->addWidget(m_cellWidgets.value(kind), place.y(), place.x(), place.height(), place.width());
    }
    grids->addWidget(fraList, 2, 0);
    auto *reports = new QVBoxLayout;
    reports->addWidget(mshflexReports, 1);
    reports->addLayout(Row { st, cmdViewSOP }.build());
    grids->addLayout(reports, 2, 1);
    for (int row : {0, 1, 2})
        grids->setRowStretch(row, 1);
    m_grids = grids;
    auto *page = new QVBoxLayout(this);
    page->addLayout(Row { cmdView[0], imgRequest[0], ProgressBarMeter, st, imgPendingRequest[0], lblPendingRequest[0],
                          imgPendingRequest[1], lblPendingRequest[1] }.build());
    page->addLayout(grids, 1);
}

void ActivityTab::ApplySettings()
{
    // Both ways: the workspace is kept for the station, and a setting may
    // have changed since the last opening.
    PrintPendingEnabled = modStart::Parameters().NurseEnablePrintRequested();
    QLabel *label = lblPendingRequest.value(1);
    label->setText(PrintPendingEnabled ? QStringLiteral("Print Pending Requests.")
                                       : QStringLiteral(" Pending Requests All Station          "));
    QFont font = label->font();
    font.setBold(PrintPendingEnabled);
    label->setFont(font);
}

// ---- The request grids

void ActivityTab::layOutRequestGrid(int kind)
{
    ui::FlexGrid &grid = *mshflexProcessed.value(kind);
    const bool dosage = kind == 0 && modStart::Parameters().ShowDosageRequests();
    const QList<GridColumn> columns = kind == 0 ? cancelledColumns(dosage) : kind == 1 ? pendingColumns() : processedColumns();
    grid.Clear();
    grid.setRows(2);
    grid.setCols(int(columns.size()) + 1);
    grid.setColWidth(0, 1);
    // The moving widths follow the grid: W its own width, Z what column 0
    // reports once set.
    const int w = ui::pixelsToTwipsX(grid.width());
    const int z = grid.ColWidth(0);
    for (int col = 1; col <= columns.size(); ++col) {
        const GridColumn &column = columns[col - 1];
        grid.setColWidth(col, column.width(w, z));
        grid.setTextMatrix(0, col, QLatin1String(column.header));
    }
}

void ActivityTab::fillRequests(int kind, MeterPace &meter)
{
    ui::FlexGrid &grid = *mshflexProcessed.value(kind);
    db::Recordset rows = requestList(m_patient, kind == 0 ? QStringLiteral("1") : QStringLiteral("3"));
    if (rows.eof()) {
        grid.setFormatString(kEmptyList);
        grid.setRows(2);
        grid.setEnabled(false);
        return;
    }
    grid.setEnabled(true);
    // Drawn once filled, with each column as wide as its longest text.
    struct DrawWhenFilled
    {
        ui::FlexGrid &grid;
        explicit DrawWhenFilled(ui::FlexGrid &g) : grid(g) { grid.setRedraw(false); }
        ~DrawWhenFilled() { grid.setRedraw(true); }
    } drawing(grid);
    const bool dosage = kind == 0 && modStart::Parameters().ShowDosageRequests();
    QStringList fields{QStringLiteral("ITEM DESCRIPTION")};
    if (dosage)
        fields << QStringLiteral("Dosage");
    fields << kListFields;
    const int leftAligned = kind == 0 ? 3 : 1;
    int target = 1;
    const int count = rows.recordCount();
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        meter.show(count > 0 ? target * 100 / count : 0);
        if (target >= grid.Rows())
            grid.setRows(target + 1);
        for (int col = 1; col <= leftAligned; ++col)
            grid.setCellAlignment(target, col, ui::flexAlignLeftCenter);
        for (int i = 0; i < fields.size(); ++i)
            grid.setTextMatrix(target, i + 1, rows.text(fields[i]));
        ++target;
    }
}

namespace {

/// A row's key of its cells `first`..`last` (from the end when negative).
QString activityCellsKey(const ui::FlexGrid &grid, int row, int first, int last)
{
    QString key;
    for (int col = first < 0 ? grid.Cols() + first : first; col <= (last < 0 ? grid.Cols() + last : last); ++col)
        key += grid.TextMatrix(row, col).trimmed() + u'\t';
    return key.trimmed().isEmpty() ? QString() : key;
}

/// A pending request is its request number, the grid's last column.
QString pendingRequestKey(const ui::FlexGrid &grid, int row)
{
    return activityCellsKey(grid, row, -1, -1);
}

/// A line of the cancelled or processed lists, which carry no request
/// number, is all its cells.
QString requestLineKey(const ui::FlexGrid &grid, int row)
{
    return activityCellsKey(grid, row, grid.FixedCols(), -1);
}

} // namespace

void ActivityTab::Reload_PendingRequests()
{
    // Read again (a request cancelled, a send from another tab), the list
    // keeps the request she chose by its number, wherever it now stands.
    ui::KeptChoice kept(*mshflexProcessed.value(1), pendingRequestKey);
    layOutRequestGrid(1);
    ui::FlexGrid &grid = *mshflexProcessed.value(1);
    const db::Recordset rows = requestList(m_patient, QStringLiteral("2"));
    if (rows.eof()) {
        grid.setRows(2);
        grid.setEnabled(false);
        return;
    }
    grid.setDataSource(rows);
    grid.setEnabled(true);
}

void ActivityTab::loadAssessments()
{
    ui::FlexGrid &grid = *mshflexList;
    grid.Clear();
    grid.setRows(2);
    grid.setCols(12);
    const int widths[] = {1, 0, 0, 1000, 0, modStart::IsShowAmount ? 3000 : 0, 0, 0, 2500, 1000, 0, 1000};
    for (int col = 0; col < 12; ++col)
        grid.setColWidth(col, widths[col]);
    const db::Recordset rows = db::shared().callProcedure(QStringLiteral("STATION..sp_Nurse_Clinical_AssessmentStatus"),
                                                          {m_patient.IdNum});
    if (rows.eof()) {
        grid.setRows(1);
        txtMessage->show();
        return;
    }
    grid.setDataSource(rows);
    txtMessage->hide();
    grid.setRow(1);
}

void ActivityTab::Get_CanPenProc()
{
    // Opening a patient, and every send from another tab, asks for the
    // lists: read them only when the nurse can see them.
    if (!isVisible()) {
        m_listsWaiting = true;
        return;
    }
    loadLists();
}

void ActivityTab::ForgetPatient()
{
    for (ui::FlexGrid *grid : std::as_const(mshflexProcessed)) {
        grid->Clear();
        grid->setRows(2);
    }
    mshflexList->Clear();
    mshflexList->setRows(2);
    txtMessage->hide();
    m_listsWaiting = true;
}

void ActivityTab::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (std::exchange(m_listsWaiting, false))
        ui::guard(QStringLiteral("frmFinal.Get_CanPenProc"), [this] { loadLists(); });
}

void ActivityTab::loadLists()
{
    // The header stays still while the lists are read, and the screen shows
    // it so before the reading holds the window; both come back however the
    // reading ends.
    struct WorkspaceHeld
    {
        const std::function<void(bool)> &enable;
        explicit WorkspaceHeld(const std::function<void(bool)> &e) : enable(e)
        {
            if (enable)
                enable(false);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        ~WorkspaceHeld()
        {
            if (enable)
                enable(true);
        }
    } held(EnableWorkspace);
    // The lines she chose stay chosen, wherever they now stand.
    ui::KeptChoice keptCancelled(*mshflexProcessed.value(0), requestLineKey);
    ui::KeptChoice keptProcessed(*mshflexProcessed.value(2), requestLineKey);
    layOutRequestGrid(0);
    layOutRequestGrid(2);
    Reload_PendingRequests();
    {
        MeterPace meter(*ProgressBarMeter);
        fillRequests(0, meter);
        fillRequests(2, meter);
    }
    loadAssessments();
    ArrangeRequestGrids();
}

// ---- Enlarging a grid

void ActivityTab::ToggleRequestGrid(bool visible)
{
    for (QLabel *icon : imgRequest)
        icon->setVisible(visible && icon != imgRequest.value(0));
    for (QWidget *cell : m_cellWidgets)
        cell->setVisible(visible);
    fraList->setVisible(visible);
    mshflexReports->setVisible(visible);
    cmdViewSOP->setVisible(visible && modStart::isshowSOP);
}

void ActivityTab::restoreGrid()
{
    ToggleRequestGrid(true);
    if (EnlargedGrid >= 0) {
        QWidget *cell = m_cellWidgets.value(EnlargedGrid);
        const QRect place = m_cells.value(EnlargedGrid);
        m_grids->removeWidget(cell);
        m_grids->addWidget(cell, place.y(), place.x(), place.height(), place.width());
    }
    EnlargedGrid = -1;
    RequestGridMaximised = false;
}

void ActivityTab::ArrangeRequestGrids()
{
    if (RequestGridMaximised)
        restoreGrid();
}

void ActivityTab::imgRequest_Click(int index)
{
    if (index < 1 || index > 3)
        return;
    if (RequestGridMaximised) {
        restoreGrid();
        return;
    }
    const int kind = index - 1;
    ToggleRequestGrid(false);
    QWidget *cell = m_cellWidgets.value(kind);
    imgRequest.value(index)->show();
    cell->show();
    // The grid reaches from the cancelled grid's top left corner to the
    // pending grid's right edge and the assessments' bottom: the place of
    // the three grids, the assessments and the report list. Its icon rides
    // on its top left corner.
    m_grids->removeWidget(cell);
    m_grids->addWidget(cell, 0, 0, 3, 2);
    EnlargedGrid = kind;
    RequestGridMaximised = true;
}

void ActivityTab::cmdView_Click(int index)
{
    if (index == 0)
        Get_CanPenProc();
}

// ---- Printouts

void ActivityTab::PrintPendingRequests(const QString &stationId)
{
    requestSend::PrintPendingRequests(m_patient, stationId);
}

void ActivityTab::imgPendingRequest_Click(int index)
{
    if (index == 1 && PrintPendingEnabled) {
        PrintPendingRequests(modStart::StationID);
        return;
    }
    const bool thisStation = index == 0;
    modStart::OpenReport(sys::programFolder() + QStringLiteral("\\Reports\\List_Of_All_PendingRequest_ByAll_Station.Rpt"),
                         {thisStation ? modStart::StationID : QString()});
    modStart::ShowReport(false,
                         thisStation ? QStringLiteral("List of All Pending Requests By Station")
                                     : QStringLiteral("List of All Pending Requests By All Station"),
                         false, false);
}

void ActivityTab::lblPendingRequest_Click(int index)
{
    if (index == 1 && PrintPendingEnabled)
        PrintPendingRequests(modStart::StationID);
}

bool ActivityTab::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        for (auto it = imgRequest.cbegin(); it != imgRequest.cend(); ++it) {
            if (watched == it.value())
                ui::guard(QStringLiteral("frmFinal.imgRequest_Click"), [&] { imgRequest_Click(it.key()); });
        }
        for (auto it = imgPendingRequest.cbegin(); it != imgPendingRequest.cend(); ++it) {
            if (watched == it.value())
                ui::guard(QStringLiteral("frmFinal.imgPendingRequest_Click"), [&] { imgPendingRequest_Click(it.key()); });
        }
        if (watched == lblPendingRequest.value(1))
            ui::guard(QStringLiteral("frmFinal.lblPendingRequest_Click"), [&] { lblPendingRequest_Click(1); });
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Cancelling a pending request

void ActivityTab::mshflexProcessed_DblClick(int index)
{
    if (index != 1)
        return;
    ui::FlexGrid &grid = *mshflexProcessed.value(1);
    const int row = grid.chosenRow();
    const QString item = grid.TextMatrix(row, 1);
    const QString requestNum = grid.TextMatrix(row, grid.Cols() - 1);
    // An empty grid has no request to cancel.
    if (row < 1 || requestNum.trimmed().isEmpty())
        return;
    if (modStart::Parameters().DisableLBCancellation() && grid.TextMatrix(row, 3).trimmed() == QLatin1String("LB")) {
        ui::MsgBox(QStringLiteral("Sorry, cancellation of laboratory requests was disabled by your administrator.\r\n\r\n"
                                  "Please notify the laboratory department to do the cancellation instead."),
                   ui::vbInformation, kNotification);
        return;
    }
    if (!modUserChecks::HasNurseRight(QStringLiteral("2"))) {
        ui::MsgBox(QStringLiteral("Sorry, you don't have access right to cancel requested exams."), ui::vbInformation,
                   kNotification);
        return;
    }
    if (!modStart::CheckRevokeRequest(requestNum)
        && ui::MsgBox(QStringLiteral("Are you sure you want to cancel ") + item + u'?', ui::vbQuestion | ui::vbYesNo,
                      QStringLiteral("Confirmation"))
               == ui::vbYes) {
        const auto signer = modUserChecks::sign(
            {.cancellation = true,
             .retryQuestion = QStringLiteral("Request was not canceled. \r\nAre you sure you want to cancel ") + item + u'?'});
        if (signer)
            revoke(m_revoke, requestNum.trimmed(), *signer);
    }
    // An enlarged pending grid stays enlarged and shows the new state.
    if (RequestGridMaximised && EnlargedGrid == 1)
        Reload_PendingRequests();
    else
        Get_CanPenProc();
}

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
    const db::Recordset reports = requestTab::StationReportList();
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
        // The list is shown without its pictures.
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
    m_grids->setColumnStretch(0, 1);
    m_grids->setColumnStretch(1, 1);
}

void ActivityTab::cmdViewSOP_Click()
{
    ui::showModal(ui::form<frmSOP>());
}
