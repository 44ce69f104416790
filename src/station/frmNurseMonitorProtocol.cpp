/*
 * Shows the station's protocol patients and returns one to the caller through two public fields.
 * Form_Load resets those fields, and each Form_Activate reads the list anew. Double-click, Return
 * and OK all end in pick(), which fills the fields and unloads the form.
 */
#include "station/frmNurseMonitorProtocol.h"

#include "platform/db/Connection.h"
#include "platform/ui/Convert.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Layout.h"
#include "startup/modStartUser.h"

#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>

namespace frmNurseMonitorProtocol_detail {

/// The column a pick hands back.
constexpr int kChosenColumn = 2;
/// Widths by grid column (twips): 1 and 8, 9 shown, the rest hidden.
constexpr int kColumnWidths[] = {0, 8000, 0, 0, 0, 0, 0, 0, 1500, 1500};

// Stops at the shorter of the grid and the table, so it can run on any column count: a grid of 3
// columns gets 0, 8000 and 0, and one of 12 has only its first 10 set.
void setColumnWidths(ui::FlexGrid &grid)
{
    const int columns = std::min<int>(grid.Cols(), int(std::size(kColumnWidths)));
    for (int col = 0; col < columns; ++col)
        grid.setColWidth(col, kColumnWidths[col]);
}

} // namespace frmNurseMonitorProtocol_detail

frmNurseMonitorProtocol::frmNurseMonitorProtocol(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmNurseMonitorProtocol"));
    setWindowTitle(QStringLiteral("Nurse Monitoring Protocol"));
    Label1 = ui::make<QLabel>(this, "Label1", QStringLiteral("Nurse Monitoring Protocol"));
    QFont title = Label1->font();
    title.setBold(true);
    title.setPointSizeF(title.pointSizeF() * 1.4);
    Label1->setFont(title);
    mshflexList = ui::make<ui::FlexGrid>(this, "mshflexList");
    mshflexList->setRowSelection(true);
    mshflexList->setMinimumSize(ui::twipsToPixelsX(11500), ui::twipsToPixelsY(4500));
    lbl1 = ui::make<QLabel>(this, "lbl1", QStringLiteral("Rec. No."));
    lblRecNum = ui::make<QLabel>(this, "lblRecNum");
    cmdOK = ui::make<QPushButton>(this, "cmdOK", QStringLiteral("&Ok"));

    using namespace ui::layout;
    Column {
        Label1,
        grow(mshflexList),
        Row { lbl1, lblRecNum, st, cmdOK },
    }.attachTo(this);

    ui::connect(this, &ui::Form::Load, this, &frmNurseMonitorProtocol::Form_Load);
    ui::connect(this, &ui::Form::Activate, this, &frmNurseMonitorProtocol::Form_Activate);
    ui::connect(mshflexList, &ui::FlexGrid::DblClick, this, &frmNurseMonitorProtocol::mshflexList_DblClick);
    ui::connect(mshflexList, &ui::FlexGrid::KeyDown, this, &frmNurseMonitorProtocol::mshflexList_KeyDown);
    ui::connect(cmdOK, &QPushButton::clicked, this, &frmNurseMonitorProtocol::cmdOK_Click);
}

void frmNurseMonitorProtocol::Form_Load()
{
    // Cleared at load, so a form closed without a pick reports false and not the result of an
    // earlier showing.
    ProtocolPatientChosen = false;
    ChosenProtocolPatient.clear();
}

void frmNurseMonitorProtocol::Form_Activate()
{
    // Loading here and not in Form_Load means that coming back to the window also refreshes the
    // rows.
    LoadProtocolPatients();
    mshflexList->setFocus();
}

void frmNurseMonitorProtocol::LoadProtocolPatients()
{
    using namespace frmNurseMonitorProtocol_detail;
    ui::FlexGrid &grid = *mshflexList;
    grid.Clear();
    grid.setRows(2);
    grid.setCols(3);
    grid.setRedraw(false);
    // The guard turns drawing on again however the method ends; without it, an exception from the
    // database call would leave the grid frozen.
    const auto redraw = qScopeGuard([&grid] { grid.setRedraw(true); });
    setColumnWidths(grid);
    // Must precede the call below, which sends modStart::ServerDate as its second argument. The
    // format has no AM/PM mark, so hours run from 0 to 23: five past two in the afternoon goes as
    // 14:05.
    modStart::GetServerDate();
    const db::Recordset rows = db::shared().callProcedure(
        QStringLiteral("STATION..sp_GetList_Patients_Protocol"),
        {modStart::StationID, modStart::ServerDate.toString(QStringLiteral("MM/dd/yyyy hh:mm"))});
    grid.setDataSource(rows);
    // The rows bring their own columns: the widths hold for them too.
    setColumnWidths(grid);
    // The patients listed: an empty list keeps one blank row, which is none.
    lblRecNum->setText(QString::number(rows.recordCount()));
}

void frmNurseMonitorProtocol::pick()
{
    // Both results are set before the unload, so they are in place by the time the closing form
    // hands control back.
    ProtocolPatientChosen = true;
    ChosenProtocolPatient = mshflexList->TextMatrix(mshflexList->Row(), frmNurseMonitorProtocol_detail::kChosenColumn);
    ui::Forms::Unload(this);
}

void frmNurseMonitorProtocol::mshflexList_DblClick()
{
    pick();
}

void frmNurseMonitorProtocol::mshflexList_KeyDown(int &key, int shift)
{
    Q_UNUSED(shift);
    if (key == Qt::Key_Return)
        pick();
}

void frmNurseMonitorProtocol::cmdOK_Click()
{
    pick();
}
