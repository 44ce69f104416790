/*
 * Lets the user pick an issued item first and then the charge slip it was issued on, and returns
 * the pair with its net quantity and amount. Three grids depend on one another: the current item
 * decides the slips listed, and item and slip together decide the transactions. A move in an upper
 * grid therefore refills those below it, in that order. OK takes both figures from the
 * transactions grid, so they belong to the pick only because every move reloads that grid. ask()
 * sets the inputs, shows the window and returns m_pick, which stays empty unless OK stored a pick.
 */
#include "returns/frmIssuedMedsByDrugs.h"

#include "platform/db/Connection.h"
#include "platform/ui/Convert.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "returns/IssuedItemPicker.h"

#include <QGroupBox>
#include <QPushButton>

using issuedPicker::column;

namespace {
using ui::keyEnter;
} // namespace

frmIssuedMedsByDrugs::frmIssuedMedsByDrugs(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmIssuedMedsByDrugs"));
    fraItems = ui::make<QGroupBox>(this, "fraItems");
    fraCSlip = ui::make<QGroupBox>(this, "fraCSlip", "&Charge Slip");
    fraDetails = ui::make<QGroupBox>(this, "fraDetails", "&Details");
    flexMSHIssuedMeds = ui::make<ui::FlexGrid>(this, "flexMSHIssuedMeds");
    flexMSHIssuedMeds->setMinimumSize(480, 220);
    flexMSHCSlip = ui::make<ui::FlexGrid>(this, "flexMSHCSlip");
    flexMSHCSlip->setMinimumSize(180, 220);
    flexMSHDetails = ui::make<ui::FlexGrid>(this, "flexMSHDetails");
    flexMSHDetails->setMinimumSize(680, 180);
    cmdOK = ui::make<QPushButton>(this, "cmdOK", "&OK");
    cmdCancel = ui::make<QPushButton>(this, "cmdCancel", "E&xit");
    cmdCancel->setToolTip(QStringLiteral("Cancel"));

    using namespace ui::layout;
    Column {
        Row { grow(Group(fraItems, Column { grow(flexMSHIssuedMeds) }), 3), grow(Group(fraCSlip, Column { grow(flexMSHCSlip) })) },
        grow(Group(fraDetails, Column { grow(flexMSHDetails) })),
        Row { st, cmdOK, cmdCancel },
    }.attachTo(this);
    setCancelButton(cmdCancel);

    ui::connect(this, &ui::Form::Load, this, &frmIssuedMedsByDrugs::Form_Load);
    ui::connect(cmdOK, &QPushButton::clicked, this, &frmIssuedMedsByDrugs::cmdOK_Click);
    ui::connect(cmdCancel, &QPushButton::clicked, this, &frmIssuedMedsByDrugs::cmdCancel_Click);
    ui::connect(flexMSHIssuedMeds, &ui::FlexGrid::EnterCell, this, &frmIssuedMedsByDrugs::flexMSHIssuedMeds_EnterCell);
    ui::connect(flexMSHIssuedMeds, &ui::FlexGrid::GotFocus, this, &frmIssuedMedsByDrugs::flexMSHIssuedMeds_EnterCell);
    ui::connect(flexMSHIssuedMeds, &ui::FlexGrid::LeaveCell, this,
                [this] { issuedPicker::HighlightCurrentCell(*flexMSHIssuedMeds, false); }, QStringLiteral("frmIssuedMedsByDrugs.flexMSHIssuedMeds"));
    ui::connect(flexMSHCSlip, &ui::FlexGrid::EnterCell, this, &frmIssuedMedsByDrugs::flexMSHCSlip_EnterCell);
    ui::connect(flexMSHCSlip, &ui::FlexGrid::GotFocus, this, &frmIssuedMedsByDrugs::flexMSHCSlip_EnterCell);
    ui::connect(flexMSHCSlip, &ui::FlexGrid::LeaveCell, this,
                [this] { issuedPicker::HighlightCurrentCell(*flexMSHCSlip, false); }, QStringLiteral("frmIssuedMedsByDrugs.flexMSHCSlip"));
    // The slip loses its highlight when the focus leaves this grid as well as when the cell
    // changes; the GotFocus handler above puts it back.
    ui::connect(flexMSHCSlip, &ui::FlexGrid::LostFocus, this,
                [this] { issuedPicker::HighlightCurrentCell(*flexMSHCSlip, false); }, QStringLiteral("frmIssuedMedsByDrugs.flexMSHCSlip"));
    // Double-click and Enter confirm from the slip grid but not from the item grid, since an item
    // alone does not make a pick: the slip has to be chosen too.
    ui::connect(flexMSHCSlip, &ui::FlexGrid::DblClick, this, &frmIssuedMedsByDrugs::cmdOK_Click);
    ui::connect(flexMSHCSlip, &ui::FlexGrid::KeyPress, this, [this](int &keyAscii) {
        if (keyAscii == keyEnter)
            cmdOK_Click();
    }, QStringLiteral("frmIssuedMedsByDrugs.flexMSHCSlip"));
}

// One procedure call serves all three grids, and the mode says which: 5 lists the items, 4 the
// slips of an item, 3 the transactions of an item on a slip. Arguments a mode does not need go as
// empty strings. CSRMode chooses the procedure, while DrugsOrCSR affects only the wording.
db::Recordset frmIssuedMedsByDrugs::list(int mode, const QString &itemCode, const QString &chargeSlip) const
{
    return db::shared().callProcedure(CSRMode ? QStringLiteral("INVENTORY..Drug_ListPostedCSR")
                                              : QStringLiteral("INVENTORY..Drug_ListPostedDrugs"),
                                      {IdNum, mode, itemCode, chargeSlip, LocationID});
}

void frmIssuedMedsByDrugs::ClearGrid()
{
    issuedPicker::resetItemGrid(*flexMSHIssuedMeds, DrugsOrCSR);
}

void frmIssuedMedsByDrugs::ClearChargeSlip()
{
    issuedPicker::reset(*flexMSHCSlip, QStringLiteral("<Charge Slip #"));
    // The width follows the grid's fixed minimum and not its current size. At 15 twips to the
    // pixel, 180 pixels give 2700, and 60 less leaves 2640.
    flexMSHCSlip->setColWidth(column(0), ui::pixelsToTwipsX(flexMSHCSlip->minimumWidth()) - 60);
    issuedPicker::HighlightCurrentCell(*flexMSHCSlip, true);
}

void frmIssuedMedsByDrugs::ClearDetails()
{
    issuedPicker::resetDetailGrid(*flexMSHDetails, DrugsOrCSR);
}

// All three grids are emptied before the item list is read, so an account with nothing issued
// shows blank grids. Otherwise the handler called at the end fills the slips and the transactions
// for the current item.
void frmIssuedMedsByDrugs::Form_Load()
{
    const QString caption =
        DrugsOrCSR ? QStringLiteral("Issued Medicines by Drug Name") : QStringLiteral("Issued Supplies by Item Name");
    setWindowTitle(caption);
    fraItems->setTitle(caption);
    ItemID.clear();
    IssuedQuantity = 0;
    Amount = 0;
    flexMSHIssuedMeds->setRedraw(false);
    ClearGrid();
    ClearChargeSlip();
    ClearDetails();
    const db::Recordset items = list(5);
    if (items.recordCount() > 0)
        flexMSHIssuedMeds->setDataSource(items);
    flexMSHIssuedMeds->setRedraw(true);
    if (items.recordCount() > 0)
        flexMSHIssuedMeds_EnterCell();
}

QString frmIssuedMedsByDrugs::currentItem() const
{
    return flexMSHIssuedMeds->TextMatrix(flexMSHIssuedMeds->Row(), column(1));
}

// The old slips go before the new ones are read; an item without slips then leaves a blank slip
// cell, which makes OK pick nothing.
void frmIssuedMedsByDrugs::LoadCSlip(const QString &itemCode)
{
    flexMSHCSlip->setRedraw(false);
    ClearChargeSlip();
    const db::Recordset slips = list(4, itemCode);
    if (slips.recordCount() > 0)
        flexMSHCSlip->setDataSource(slips);
    flexMSHCSlip->setRedraw(true);
}

void frmIssuedMedsByDrugs::LoadDetails(const QString &itemCode, const QString &chargeSlip)
{
    flexMSHDetails->setRedraw(false);
    ClearDetails();
    const db::Recordset details = list(3, itemCode, chargeSlip);
    if (details.recordCount() > 0)
        flexMSHDetails->setDataSource(details);
    flexMSHDetails->setRedraw(true);
}

// The slips must be loaded before the transactions, because the slip number passed to LoadDetails
// is read from the slip grid's current row. Reversed, the new item would be asked for with the
// previous item's slip.
void frmIssuedMedsByDrugs::flexMSHIssuedMeds_EnterCell()
{
    issuedPicker::HighlightCurrentCell(*flexMSHIssuedMeds, true);
    LoadCSlip(currentItem());
    issuedPicker::HighlightCurrentCell(*flexMSHCSlip, true);
    LoadDetails(currentItem(), flexMSHCSlip->TextMatrix(flexMSHCSlip->Row(), column(0)));
}

// The item stays the same here, so only the transactions are read again.
void frmIssuedMedsByDrugs::flexMSHCSlip_EnterCell()
{
    issuedPicker::HighlightCurrentCell(*flexMSHCSlip, true);
    LoadDetails(currentItem(), flexMSHCSlip->TextMatrix(flexMSHCSlip->Row(), column(0)));
}

// Reads the transactions grid as it stands, so it answers for the item and slip loaded last.
double frmIssuedMedsByDrugs::IssuedQty() const
{
    return issuedPicker::netOfDetails(*flexMSHDetails, 6);
}

double frmIssuedMedsByDrugs::IssuedAmount() const
{
    return issuedPicker::netOfDetails(*flexMSHDetails, 7);
}

// The pick needs both an item and a slip; with either blank the window closes and m_pick stays
// empty.
void frmIssuedMedsByDrugs::cmdOK_Click()
{
    // OK on an empty list picks nothing.
    const QString item = currentItem().trimmed();
    const QString slip = flexMSHCSlip->TextMatrix(flexMSHCSlip->Row(), column(0)).trimmed();
    if (!item.isEmpty() && !slip.isEmpty())
        m_pick = IssuedPick{item, slip, IssuedQty(), IssuedAmount()};
    ui::Forms::Unload(this);
}

// The two flags are set as opposites here so that the lists read and the wording shown agree.
std::optional<IssuedPick> frmIssuedMedsByDrugs::ask(const QString &idNum, const QString &locationID, bool supplies)
{
    frmIssuedMedsByDrugs picker;
    picker.IdNum = idNum;
    picker.LocationID = locationID;
    picker.CSRMode = supplies;
    picker.DrugsOrCSR = !supplies;
    ui::showModal(picker);
    return picker.m_pick;
}

// Leaves m_pick as it is, so ask() returns no pick.
void frmIssuedMedsByDrugs::cmdCancel_Click()
{
    ItemID.clear();
    IssuedQuantity = 0;
    Amount = 0;
    ui::Forms::Unload(this);
}
