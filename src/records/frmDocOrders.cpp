#include "records/frmDocOrders.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "records/frmDocCompliance.h"
#include "startup/modStartGlobals.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"

#include <QLineEdit>

frmDocOrders::frmDocOrders(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmDocOrders"));
    setWindowTitle(QStringLiteral("Doc Orders"));
    MSHOrderList = ui::make<ui::FlexGrid>(this, "MSHOrderList");
    MSHOrderList->setRowSelection(true);
    Text1 = ui::make<QLineEdit>(this, "Text1");
    Text1->setReadOnly(true);
    using namespace ui::layout;
    Column { grow(MSHOrderList), Row { "Transaction #", Text1, st } }.attachTo(this);
    resize(1100, 480);
    ui::connect(this, &ui::Form::Load, this, &frmDocOrders::Form_Load);
    ui::connect(MSHOrderList, &ui::FlexGrid::Click, this, &frmDocOrders::MSHOrderList_Click);
    ui::connect(MSHOrderList, &ui::FlexGrid::DblClick, this, &frmDocOrders::MSHOrderList_DblClick);
}

void frmDocOrders::Form_Load()
{
    LoadDoctorOrders();
    ReadSelectedOrder();
}

namespace {

/// The order's number, the key of the list's rows: the procedure's seventh
/// column, after the grid's fixed one.
constexpr int kOrderTransNumColumn = 7;

} // namespace

void frmDocOrders::LoadDoctorOrders()
{
    ui::FlexGrid &grid = *MSHOrderList;
    // Read again (after an order is complied with), the list keeps the
    // order she chose by its number, wherever it now stands.
    ui::KeptChoice kept(grid, ui::FlexGrid::keyColumns({kOrderTransNumColumn}));
    grid.Clear();
    grid.setRows(2);
    grid.setCols(9);
    static constexpr int widths[] = {2000, 1000, 1000, 3000, 3000, 1000, 3000, 3000, 0};
    for (int col = 0; col < 9; ++col)
        grid.setColWidth(col, widths[col]);
    m_orders.clear();
    const db::Recordset orders =
        db::shared().callProcedure(QStringLiteral("STATION..Nurse_Get_DoctorOrders"), {modStart::StationID});
    if (orders.eof())
        return;
    grid.setDataSource(orders);
    // The orders are kept as they came: the compliance dialog is handed
    // these values, never what a cell shows.
    m_orders.reserve(orders.recordCount());
    for (int row = 0; row < orders.recordCount(); ++row) {
        const auto text = [&](int col) { return orders.value(row, col).toString(); };
        m_orders.append({text(0), text(1), text(2), text(3), text(4), text(5), text(6), text(7)});
    }
}

frmDocOrders::DoctorOrder frmDocOrders::ReadSelectedOrder()
{
    const int row = MSHOrderList->chosenRow();
    m_selected = row >= 1 && row <= m_orders.size() ? m_orders.at(row - 1) : DoctorOrder{};
    return m_selected;
}

void frmDocOrders::MSHOrderList_Click()
{
    Text1->setText(ReadSelectedOrder().TransNum);
}

void frmDocOrders::MSHOrderList_DblClick()
{
    const DoctorOrder order = ReadSelectedOrder();
    // An empty list has no order to answer: a note saved "on" it would be
    // written nowhere.
    if (order.TransNum.isEmpty())
        return;
    frmDocCompliance &compliance = ui::form<frmDocCompliance>();
    compliance.NurseID = order.NurseID;
    compliance.AdmNum = order.AdmNum;
    compliance.PatientName = order.PatientName;
    compliance.HospNum = order.HospNum;
    compliance.Doctor = order.Doctor;
    compliance.Room = order.Room;
    compliance.DocOrder = order.DocOrder;
    compliance.TransNum = order.TransNum;
    ui::showModal(compliance);
    ui::unload<frmDocCompliance>();
}
