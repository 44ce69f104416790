/*
 * Finds procedures by the text in the search box and opens the chosen one in a detail window.
 * Loading shapes the grid once and reads a first list; after that each change of the search text
 * reads the list again through LoadSOPList. A double click, Enter in the grid and the Select
 * button all end in cmdSelect_Click, which copies the current row into frmSOPDetails. The column
 * order of kSOPFields, the widths in SetupSOPGrid and the columns read in cmdSelect_Click must
 * therefore agree.
 */
#include "requests/frmSOP.h"

#include "components/KeyPress.h"
#include "platform/db/Connection.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "requests/frmSOPDetails.h"
#include "startup/modStartComponents.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

/// The fields of a procedure in the list's columns 1 to 5.
const char *const kSOPFields[] = {"SOPTitle", "SOPCode", "QPNumber", "SOPDescription", "Department"};

} // namespace

frmSOP::frmSOP(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmSOP"));
    setWindowTitle(QStringLiteral("Standard Operating Procedure"));
    lblHeading = ui::make<QLabel>(this, "lblHeading", "STANDARD OPERATING PROCEDURE");
    QFont heading = lblHeading->font();
    heading.setBold(true);
    lblHeading->setFont(heading);
    txtSearch = ui::make<QLineEdit>(this, "txtSearch");
    grid1 = ui::make<ui::FlexGrid>(this, "grid1");
    grid1->setRowSelection(true);
    grid1->setMinimumHeight(grid1->fontMetrics().height() * 16);
    cmdSelect = ui::make<QPushButton>(this, "cmdSelect", "&SELECT");
    cmdClose = ui::make<QPushButton>(this, "cmdClose", "&CLOSE");
    setCancelButton(cmdClose);

    using namespace ui::layout;
    Column {
        lblHeading,
        Fields { "Search", txtSearch },
        grow(grid1),
        Row { st, cmdSelect, cmdClose },
    }.attachTo(this);

    ui::connect(this, &ui::Form::Load, this, &frmSOP::Form_Load);
    ui::connect(txtSearch, &QLineEdit::textChanged, this, [this] { txtSearch_Change(); },
                QStringLiteral("frmSOP.txtSearch_Change"));
    // The hook hands the key over by reference, so txtSearch_KeyPress can replace a character by
    // writing to its argument.
    ui::KeyHook *searchKeys = ui::KeyHook::on(txtSearch);
    ui::connect(searchKeys, &ui::KeyHook::KeyDown, this, &frmSOP::txtSearch_KeyDown);
    ui::connect(searchKeys, &ui::KeyHook::KeyPress, this, &frmSOP::txtSearch_KeyPress);
    ui::connect(grid1, &ui::FlexGrid::DblClick, this, &frmSOP::grid1_DblClick);
    ui::connect(grid1, &ui::FlexGrid::KeyDown, this, &frmSOP::grid1_KeyDown);
    ui::connect(cmdSelect, &QPushButton::clicked, this, &frmSOP::cmdSelect_Click);
    ui::connect(cmdClose, &QPushButton::clicked, this, &frmSOP::cmdClose_Click);
}

void frmSOP::Form_Load()
{
    // The grid must have its six columns before the list is read, because LoadSOPList sets only
    // the number of rows.
    SetupSOPGrid();
    LoadSOPList();
}

void frmSOP::SetupSOPGrid()
{
    ui::FlexGrid &grid = *grid1;
    grid.Clear();
    // The format names just columns 0 to 2; the count is then set to six because LoadSOPList
    // writes up to column 5.
    grid.setFormatString(QStringLiteral(" |^SOP Title |^SOP Code "));
    grid.setCols(6);
    // A width of 0 hides a column but keeps its text, which cmdSelect_Click still reads from
    // columns 3 and 4.
    const int widths[] = {0, 6000, 1800, 0, 0, 0};
    for (int col = 0; col < 6; ++col)
        grid.setColWidth(col, widths[col]);
}

void frmSOP::LoadSOPList()
{
    m_searchText = txtSearch->text();
    // The text goes to the procedure as a value: a quote typed in the box is
    // searched for like any other character.
    const db::Recordset rows = db::shared().callProcedure(QStringLiteral("station..sp_LoadSOP"), {m_searchText});
    ui::FlexGrid &grid = *grid1;
    if (rows.recordCount() == 0) {
        // Nothing found: the list shows nothing rather than the last finds.
        grid.setRows(2);
        grid.blankRow(1);
        return;
    }
    // One row more than the records, for the heading: three records give four rows, with record 0
    // in row 1 and record 2 in row 3.
    grid.setRows(rows.recordCount() + 1);
    for (int i = 0; i < rows.recordCount(); ++i) {
        // Field n goes to column n + 1, so SOPDescription, at index 3, lands in column 4.
        for (int field = 0; field < 5; ++field)
            grid.setTextMatrix(i + 1, field + 1, rows.value(i, QLatin1String(kSOPFields[field])).toString());
        // The current row follows the filling, so the last record is the current row once the list
        // is read.
        grid.setRow(i + 1);
    }
}

void frmSOP::txtSearch_Change()
{
    LoadSOPList();
}

void frmSOP::txtSearch_KeyPress(int &KeyAscii)
{
    // Without the shared helper a temporary KeyPress does the same conversion, so typing works
    // either way.
    KeyAscii = modStart::KeyPressHelper ? modStart::KeyPressHelper->AllUppers(KeyAscii) : KeyPress().AllUppers(KeyAscii);
}

void frmSOP::txtSearch_KeyDown(int &KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    if (KeyCode != Qt::Key_Down)
        return;
    grid1->setFocus();
    grid1->setRow(1);
}

void frmSOP::grid1_KeyDown(int &KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    if (KeyCode == Qt::Key_Return || KeyCode == Qt::Key_Enter)
        cmdSelect_Click();
}

void frmSOP::grid1_DblClick()
{
    cmdSelect_Click();
}

void frmSOP::cmdSelect_Click()
{
    // The texts are set before the modal call, so the window opens already filled. The department
    // in column 5 is not handed over.
    const ui::FlexGrid &grid = *grid1;
    const int row = grid.Row();
    frmSOPDetails &details = ui::form<frmSOPDetails>();
    details.txtSOPCode->setText(grid.TextMatrix(row, 2));
    details.txtSOPNo->setText(grid.TextMatrix(row, 3));
    details.txtTitle->setText(grid.TextMatrix(row, 1));
    details.txtDescription->setPlainText(grid.TextMatrix(row, 4));
    ui::showModal(details);
}

void frmSOP::cmdClose_Click()
{
    ui::unload<frmSOP>();
}
