/*
 * Lists the active procedures whose code or description contains a key and passes the picked code,
 * description and unit back through a record in modStart. SetKey stores the key before loading,
 * because Form_Load runs the first query from the stored key and not from the text box. Later
 * searches copy the box into that record, then run FormatGrid and LoadRVSCodes in that order,
 * since the loader fills the grid from its last row on. Select copies the current grid row into
 * the record and hides the window; Close empties the record and unloads it.
 */
#include "lookups/frmPHICRVS.h"

#include "components/KeyPress.h"
#include "lookups/LookupValues.h"
#include "lookups/modStartSearch.h"
#include "platform/db/Connection.h"
#include "platform/db/LikeText.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStart.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include <exception>

namespace {

using ui::keyEnter;

// The key and the choice are kept in modStart and not in the dialog object, so the static getters
// work without an instance.
modStart::PHICRVSValues &phicRvsValues()
{
    return modStart::frmPHICRVSValues;
}

// Column 0 is hidden; the hospital fee is the package amount less the
// professional fee.
constexpr ui::FlexGrid::Column gridColumns[] = {
    {"", 0},           {"PHIC Code", 1100}, {"Description", 6500},
    {"Unit", 1000},    {"Hosp. Fee", 1200}, {"Prof. Fee", 1200},
};

/// A fee as plain number text: no grouping, decimals only as needed.
QString feeText(double amount)
{
    return ui::displayText(QVariant(amount));
}

} // namespace

QString frmPHICRVS::PHICCode()
{
    return phicRvsValues().code;
}

QString frmPHICRVS::PHICDescription()
{
    return phicRvsValues().description;
}

QString frmPHICRVS::Unit()
{
    return phicRvsValues().unit;
}

frmPHICRVS::frmPHICRVS(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmPHICRVS"));
    setWindowTitle(QStringLiteral("PHIC (RVS Code)"));

    Label1 = ui::make<QLabel>(this, "Label1", QStringLiteral("RVS Code/Description:"));
    txtKey = ui::make<QLineEdit>(this, "txtKey");
    cmdSearch = ui::make<QPushButton>(this, "cmdSearch");
    cmdSearch->setIcon(QApplication::style()->standardIcon(QStyle::SP_FileDialogContentsView));
    cmdSearch->setToolTip(QStringLiteral("Search"));
    mshflexEntry = ui::make<ui::FlexGrid>(this, "mshflexEntry");
    mshflexEntry->setMinimumSize(770, 300);
    cmdSelect = ui::make<QPushButton>(this, "cmdSelect", QStringLiteral("&Select"));
    cmdClose = ui::make<QPushButton>(this, "cmdClose", QStringLiteral("&Close"));

    using namespace ui::layout;
    Column {
        Row { Label1, grow(txtKey), cmdSearch },
        grow(mshflexEntry),
        Row { st, cmdSelect, cmdClose },
    }.attachTo(this);

    ui::KeyHook *keyKeys = ui::KeyHook::on(txtKey);
    ui::connect(this, &ui::Form::Load, this, &frmPHICRVS::Form_Load);
    ui::connect(cmdClose, &QPushButton::clicked, this, &frmPHICRVS::cmdClose_Click);
    ui::connect(cmdSelect, &QPushButton::clicked, this, &frmPHICRVS::cmdSelect_Click);
    ui::connect(cmdSearch, &QPushButton::clicked, this, &frmPHICRVS::cmdSearch_Click);
    ui::connect(mshflexEntry, &ui::FlexGrid::DblClick, this, &frmPHICRVS::mshflexEntry_DblClick);
    ui::connect(keyKeys, &ui::KeyHook::KeyPress, this, &frmPHICRVS::txtKey_KeyPress);
}

// The key has to be stored before load(), because Form_Load queries with it. The text box is
// filled last; it has no change handler here, so setting it starts no second query.
void frmPHICRVS::SetKey(const QString &key)
{
    phicRvsValues().key = key;
    load();
    txtKey->setText(key);
}

void frmPHICRVS::showEvent(QShowEvent *event)
{
    // A showing left by the window's close box chooses nothing: without
    // this the caller would write the previous showing's procedure.
    phicRvsValues().code.clear();
    phicRvsValues().description.clear();
    phicRvsValues().unit.clear();
    ui::Form::showEvent(event);
}

void frmPHICRVS::Form_Load()
{
    FormatGrid();
    LoadRVSCodes();
}

// Brings the grid to the state LoadRVSCodes expects: heading row 0 and one blank row 1. The column
// count comes from gridColumns, so a column added there widens the grid, but the cell numbers used
// in LoadRVSCodes and cmdSelect_Click must be kept in step by hand.
void frmPHICRVS::FormatGrid()
{
    mshflexEntry->Clear();
    mshflexEntry->setRows(2);
    mshflexEntry->setCols(int(std::size(gridColumns)));
    mshflexEntry->setColumns(gridColumns);
}

// Appends the matching procedures to a grid that FormatGrid has just reset.
void frmPHICRVS::LoadRVSCodes()
{
    const QString &key = phicRvsValues().key;
    // The outer joins keep a procedure that has no unit row or no package; its missing amounts
    // become 0 through isnull.
    db::Sql sql(QStringLiteral(
        "SELECT MP.RVSCODE, MP.DESCRIPTION, MP.PACKAGEID, RVS.UNIT, isnull(P.Amount,0) as Amount, "
        "isnull(P.PF,0) as PF FROM MEDICARE..tbMed_Procedures AS MP "
        "LEFT OUTER JOIN MEDICARE..tbMedRVS AS RVS ON RVS.NODE_KEY = MP.RVSCODE "
        "LEFT OUTER JOIN MEDICARE..tbMedPackage AS P ON P.PackageID = MP.PackageID "));
    // Trimming serves the test alone: a key of blanks lists all active procedures, while any other
    // key is bound with its spaces. The same text fills both placeholders and may stand anywhere,
    // so "594" finds code 59400 as well as a description containing 594.
    if (!key.trimmed().isEmpty())
        sql.add(QStringLiteral("WHERE (MP.RVSCODE LIKE '%' + ? + '%' OR MP.DESCRIPTION LIKE '%' + ? + '%') "
                               "and MP.Status = '1'"),
                {db::likeText(key), db::likeText(key)});
    else
        sql.add(QStringLiteral("WHERE MP.Status = '1'"));

    db::Recordset rows = db::shared().query(sql);
    // The grid then stays as FormatGrid left it, with its headings and one blank row.
    if (rows.isEmpty()) {
        ui::MsgBox(QStringLiteral("Sorry, no match for code or description was found."),
                   ui::vbInformation | ui::vbOKOnly, QStringLiteral("Notification"));
        return;
    }
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        // The last row is the blank one to fill, and a new blank row is added after it. With three
        // procedures, rows 1 to 3 are filled and Rows() grows from 2 to 5, leaving row 4 blank.
        const int r = mshflexEntry->Rows() - 1;
        for (int c = 1; c <= 3; ++c)
            mshflexEntry->setColAlignment(c, ui::flexAlignLeftCenter);
        mshflexEntry->setTextMatrix(r, 1, rows.text(QStringLiteral("RVSCode")));
        mshflexEntry->setTextMatrix(r, 2, rows.text(QStringLiteral("Description")).toUpper());
        mshflexEntry->setTextMatrix(r, 3, ui::displayText(rows.field(QStringLiteral("Unit"))));
        const double amount = lookups::toDouble(rows.field(QStringLiteral("Amount")));
        const double professionalFee = lookups::toDouble(rows.field(QStringLiteral("PF")));
        // An amount of 10000 with a professional fee of 4000 shows 6000 here and 4000 in the next
        // column.
        mshflexEntry->setTextMatrix(r, 4, feeText(amount - professionalFee));
        mshflexEntry->setTextMatrix(r, 5, feeText(professionalFee));
        mshflexEntry->setRows(mshflexEntry->Rows() + 1);
    }
}

// LoadRVSCodes reads the stored key, so the box is copied first. Without the reset by FormatGrid
// the new rows would be added below those of the previous search.
void frmPHICRVS::cmdSearch_Click()
{
    phicRvsValues().key = txtKey->text();
    FormatGrid();
    LoadRVSCodes();
}

// The code is converted before the test for Enter. Setting it to 0 uses the key up, so Enter does
// nothing but search.
void frmPHICRVS::txtKey_KeyPress(int &keyAscii)
{
    keyAscii = KeyPress().AllUppers(keyAscii);
    if (keyAscii == keyEnter) {
        keyAscii = 0;
        cmdSearch_Click();
    }
}

// The values are taken from the grid, so the description is returned in the capitals LoadRVSCodes
// gave it.
void frmPHICRVS::cmdSelect_Click()
{
    const int row = mshflexEntry->Row();
    phicRvsValues().code = mshflexEntry->TextMatrix(row, 1);
    phicRvsValues().description = mshflexEntry->TextMatrix(row, 2);
    phicRvsValues().unit = mshflexEntry->TextMatrix(row, 3);
    // Hiding ends the caller's modal showing; the caller unloads the dialog.
    hide();
}

void frmPHICRVS::mshflexEntry_DblClick()
{
    cmdSelect_Click();
}

// The emptied record tells the caller that nothing was chosen. Unloading comes last because the
// dialog may be gone afterwards.
void frmPHICRVS::cmdClose_Click()
{
    phicRvsValues().code.clear();
    phicRvsValues().description.clear();
    phicRvsValues().unit.clear();
    ui::unload<frmPHICRVS>();
}
