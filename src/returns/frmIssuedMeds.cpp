/*
 * Lets the user pick one item issued on a single charge slip and hands it back with its quantity
 * and net amount. ask() fills in the account and the slip and shows the window; Form_Load then
 * lists the slip's items, and moving through them reloads the transactions below. OK reads the
 * quantity from the item list but nets the amount from the transactions grid, so both grids must
 * stand on the same item when it runs. The result travels in m_pick, which stays empty unless OK
 * found an item code on the current row.
 */
#include "returns/frmIssuedMeds.h"

#include "components/clsDrug.h"
#include "lookups/LookupValues.h"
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

frmIssuedMeds::frmIssuedMeds(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmIssuedMeds"));
    setWindowTitle(QStringLiteral("Issued Medicines"));
    fraItems = ui::make<QGroupBox>(this, "fraItems", "&List of Issued Medicines");
    fraDetails = ui::make<QGroupBox>(this, "fraDetails", "&Details");
    flexMSHIssuedMeds = ui::make<ui::FlexGrid>(this, "flexMSHIssuedMeds");
    flexMSHIssuedMeds->setMinimumSize(560, 200);
    flexMSHDetails = ui::make<ui::FlexGrid>(this, "flexMSHDetails");
    flexMSHDetails->setMinimumSize(680, 180);
    cmdOK = ui::make<QPushButton>(this, "cmdOK", "&OK");
    cmdCancel = ui::make<QPushButton>(this, "cmdCancel", "E&xit");
    cmdCancel->setToolTip(QStringLiteral("Cancel"));

    using namespace ui::layout;
    Column {
        grow(Group(fraItems, Column { grow(flexMSHIssuedMeds) })),
        grow(Group(fraDetails, Column { grow(flexMSHDetails) })),
        Row { st, cmdOK, cmdCancel },
    }.attachTo(this);
    setCancelButton(cmdCancel);

    ui::connect(this, &ui::Form::Load, this, &frmIssuedMeds::Form_Load);
    ui::connect(cmdOK, &QPushButton::clicked, this, &frmIssuedMeds::cmdOK_Click);
    ui::connect(cmdCancel, &QPushButton::clicked, this, &frmIssuedMeds::cmdCancel_Click);
    ui::connect(flexMSHIssuedMeds, &ui::FlexGrid::EnterCell, this, &frmIssuedMeds::flexMSHIssuedMeds_EnterCell);
    // Taking the focus runs the same handler as moving to a cell: the highlight comes back and the
    // transactions are read again for the current item.
    ui::connect(flexMSHIssuedMeds, &ui::FlexGrid::GotFocus, this, &frmIssuedMeds::flexMSHIssuedMeds_EnterCell);
    ui::connect(flexMSHIssuedMeds, &ui::FlexGrid::LeaveCell, this,
                [this] { issuedPicker::HighlightCurrentCell(*flexMSHIssuedMeds, false); }, QStringLiteral("frmIssuedMeds.flexMSHIssuedMeds"));
    ui::connect(flexMSHIssuedMeds, &ui::FlexGrid::DblClick, this, &frmIssuedMeds::cmdOK_Click);
    ui::connect(flexMSHIssuedMeds, &ui::FlexGrid::KeyPress, this, [this](int &keyAscii) {
        if (keyAscii == keyEnter)
            cmdOK_Click();
    }, QStringLiteral("frmIssuedMeds.flexMSHIssuedMeds"));
}

void frmIssuedMeds::ClearGrid()
{
    issuedPicker::resetItemGrid(*flexMSHIssuedMeds, DrugsOrCSR);
}

void frmIssuedMeds::ClearDetails()
{
    issuedPicker::resetDetailGrid(*flexMSHDetails, DrugsOrCSR);
}

// The outputs are reset and both grids emptied before the query, so a slip with no items shows
// blank grids. When there are items the handler is called directly at the end, which loads the
// current item's transactions before the user has moved.
void frmIssuedMeds::Form_Load()
{
    setWindowTitle(DrugsOrCSR ? QStringLiteral("Issued Medicines") : QStringLiteral("Issued Supplies"));
    ItemID.clear();
    IssuedQuantity = 0;
    Amount = 0;
    flexMSHIssuedMeds->setRedraw(false);
    ClearGrid();
    ClearDetails();
    clsDrug &drug = returnsDrug();
    const db::Recordset items = DrugsOrCSR ? drug.Drug().ListPostedDrugs(IdNum.trimmed(), {}, {}, ReferenceNumber)
                                           : drug.Drug().ListPostedCSR(IdNum.trimmed(), {}, {}, ReferenceNumber);
    if (items.recordCount() > 0)
        flexMSHIssuedMeds->setDataSource(items);
    flexMSHIssuedMeds->setRedraw(true);
    if (items.recordCount() > 0)
        flexMSHIssuedMeds_EnterCell();
}

// The grid is reset first because data is set only when rows came back: without the reset, an item
// with no transactions would keep the previous item's rows, and OK would net those into its
// amount.
void frmIssuedMeds::LoadDetails(const QString &itemCode)
{
    flexMSHDetails->setRedraw(false);
    ClearDetails();
    clsDrug &drug = returnsDrug();
    const db::Recordset details = DrugsOrCSR
                                      ? drug.Drug().ListPostedDrugs(IdNum.trimmed(), 3, itemCode.trimmed(), ReferenceNumber)
                                      : drug.Drug().ListPostedCSR(IdNum.trimmed(), 3, itemCode.trimmed(), ReferenceNumber);
    if (details.recordCount() > 0)
        flexMSHDetails->setDataSource(details);
    flexMSHDetails->setRedraw(true);
}

void frmIssuedMeds::flexMSHIssuedMeds_EnterCell()
{
    issuedPicker::HighlightCurrentCell(*flexMSHIssuedMeds, true);
    LoadDetails(flexMSHIssuedMeds->TextMatrix(flexMSHIssuedMeds->Row(), column(1)));
}

void frmIssuedMeds::cmdOK_Click()
{
    const int row = flexMSHIssuedMeds->Row();
    const QString item = flexMSHIssuedMeds->TextMatrix(row, column(1)).trimmed();
    // OK on an empty list picks nothing.
    if (!item.isEmpty()) {
        ItemID = item;
        // A quantity text that is no number counts as 0; the item is still picked.
        IssuedQuantity = lookups::storedNumber(flexMSHIssuedMeds->TextMatrix(row, column(2))).value_or(0);
        Amount = 0 + issuedPicker::netOfDetails(*flexMSHDetails, 7);
        m_pick = IssuedPick{ItemID, ReferenceNumber, IssuedQuantity, Amount};
    }
    ui::Forms::Unload(this);
}

std::optional<IssuedPick> frmIssuedMeds::ask(const QString &idNum, const QString &locationID, bool medicines,
                                             const QString &slip)
{
    frmIssuedMeds picker;
    picker.IdNum = idNum;
    picker.LocationID = locationID;
    picker.DrugsOrCSR = medicines;
    picker.ReferenceNumber = slip;
    // The picker is a local of this call, so m_pick can still be read once showModal has returned
    // from the closed window.
    ui::showModal(picker);
    return picker.m_pick;
}

// m_pick is not touched here, so ask() returns no pick.
void frmIssuedMeds::cmdCancel_Click()
{
    ItemID.clear();
    IssuedQuantity = 0;
    Amount = 0;
    ui::Forms::Unload(this);
}
