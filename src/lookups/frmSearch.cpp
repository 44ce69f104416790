/*
 * Searches while the user types and returns the chosen row, either as a code in
 * modStart::frmSearchValues or, in the diet-remarks mode, through the RemarkChosen callback. The
 * caller sets caption, query, criteria and mode before the dialog loads, because Form_Load reads
 * them and runs the first listing. After that a key press sets m_typed, the text change it causes
 * stores the text as Criteria, and Search refills the grid through showRows. Moving through the
 * grid copies a cell into the search box with m_typed off, so that change starts no search.
 */
#include "lookups/frmSearch.h"

#include "components/KeyPress.h"
#include "lookups/SearchQuery.h"
#include "lookups/SearchTitle.h"
#include "lookups/modStartSearch.h"
#include "platform/db/Connection.h"
#include "platform/db/LikeText.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/Layout.h"
#include "startup/modStart.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <exception>

namespace {

using ui::keyEnter;

modStart::SearchDialogValues &searchValues()
{
    return modStart::frmSearchValues;
}

} // namespace

void frmSearch::setSearchCaption(const QString &caption)
{
    searchValues().SearchCaption = caption;
}

void frmSearch::setQuery(const QString &query)
{
    searchValues().Query = query;
}

void frmSearch::setCriteria(const QString &criteria)
{
    searchValues().Criteria = criteria;
}

QString frmSearch::ResultCode()
{
    return searchValues().ResultCode;
}

// Tells whether ResultCode belongs to the latest showing. Cancel leaves an earlier code in place,
// so this has to be checked before the code is used.
bool frmSearch::Valid()
{
    return searchValues().Valid;
}

bool frmSearch::blnSearchRemarks()
{
    return searchValues().blnSearchRemarks;
}

void frmSearch::setblnSearchRemarks(bool on)
{
    searchValues().blnSearchRemarks = on;
}

frmSearch::frmSearch(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmSearch"));

    lblHospital = ui::make<QLabel>(this, "lblHospital");
    lblTitle = ui::make<QLabel>(this, "lblTitle");
    lblSTitle = ui::make<QLabel>(this, "lblSTitle");
    txtSearchStr = ui::make<QLineEdit>(this, "txtSearchStr");
    chkAutoSearch = ui::make<QCheckBox>(this, "chkAutoSearch", QStringLiteral("AutoSearch"));
    chkAutoSearch->setChecked(true);
    fraDispWinFrame = ui::make<QGroupBox>(this, "fraDispWinFrame", QStringLiteral("Records List"));
    grdDispWindow = ui::make<ui::FlexGrid>(this, "grdDispWindow");
    grdDispWindow->setMinimumSize(420, 260);
    lblTotalCap = ui::make<QLabel>(this, "lblTotalCap", QStringLiteral("Total Records:"));
    lblTotal = ui::make<QLabel>(this, "lblTotal", QStringLiteral("0"));
    lblHelpTip = ui::make<QLabel>(
        this, "lblHelpTip", QStringLiteral("Press [Select]/Enter or Double-Click on Table to Select, Cancel to abort"));
    cmdSelect = ui::make<QPushButton>(this, "cmdSelect", QStringLiteral("&Select"));
    cmdCancel = ui::make<QPushButton>(this, "cmdCancel", QStringLiteral("&Cancel"));

    using namespace ui::layout;
    Column {
        lblHospital,
        lookups::titleWithShadow(this, lblTitle, lblSTitle),
        Row { grow(txtSearchStr), chkAutoSearch },
        grow(Group(fraDispWinFrame, Column { grdDispWindow, Row { st, lblTotalCap, lblTotal } })),
        lblHelpTip,
        Row { st, cmdSelect, cmdCancel },
    }.attachTo(this);

    ui::KeyHook *searchKeys = ui::KeyHook::on(txtSearchStr);
    ui::connect(this, &ui::Form::Load, this, &frmSearch::Form_Load);
    ui::connect(this, &ui::Form::Activate, this, &frmSearch::Form_Activate);
    // textChanged also fires when code sets the text, so its handler relies on m_typed, which the
    // KeyDown handler sets before the typed character reaches the box.
    ui::connect(txtSearchStr, &QLineEdit::textChanged, this, &frmSearch::txtSearchStr_Change);
    ui::connect(searchKeys, &ui::KeyHook::KeyDown, this, &frmSearch::txtSearchStr_KeyDown);
    ui::connect(searchKeys, &ui::KeyHook::KeyPress, this, &frmSearch::txtSearchStr_KeyPress);
    ui::connect(grdDispWindow, &ui::FlexGrid::RowColChange, this, &frmSearch::grdDispWindow_RowColChange);
    ui::connect(grdDispWindow, &ui::FlexGrid::DblClick, this, &frmSearch::grdDispWindow_DblClick);
    ui::connect(grdDispWindow, &ui::FlexGrid::KeyPress, this, &frmSearch::grdDispWindow_KeyPress);
    ui::connect(cmdSelect, &QPushButton::clicked, this, &frmSearch::cmdSelect_Click);
    ui::connect(cmdCancel, &QPushButton::clicked, this, &frmSearch::cmdCancel_Click);
}

// Both modes show their results here, which keeps the grid, m_dataRows, the total and the Select
// button in step. The double-click and Enter handlers of the grid rely on that button being
// disabled when there are no rows.
void frmSearch::showRows(const db::Recordset &rows)
{
    grdDispWindow->setDataSource(rows);
    m_dataRows = rows.recordCount();
    lblTotal->setText(QString::number(m_dataRows));
    cmdSelect->setEnabled(m_dataRows > 0);
}

void frmSearch::Search()
{
    if (blnSearchRemarks()) {
        // The diet-remarks mode has no template of its own: typing narrows
        // the remarks as the first listing did.
        LoadRemarks(searchValues().Criteria);
        return;
    }
    // The statement is built before the grid is cleared, so a failure in building it leaves the
    // old list standing.
    const db::Sql sql = lookups::bindSearchText(searchValues().Query, searchValues().Criteria);
    grdDispWindow->Clear();
    showRows(db::shared().query(sql));
}

// Lists the remarks that begin with the text: "LOW" finds "LOW SALT" but not "VERY LOW SALT", and
// an empty text sets no limit. Painting is off while the grid is emptied and refilled, so both
// ways out have to switch it on again.
void frmSearch::LoadRemarks(const QString &text)
{
    grdDispWindow->setRedraw(false);
    grdDispWindow->Clear();
    try {
        showRows(db::shared().query(QStringLiteral("select Code [Code], Remarks [Description],[Status]from "
                                                   "BUILD_FILE..tbCoDietRemarks where Remarks like ? + '%'"),
                                    {db::likeText(text)}));
    } catch (...) {
        // Gives the grid its painting back; the caller reports the failure.
        grdDispWindow->setRedraw(true);
        throw;
    }
    grdDispWindow->setRedraw(true);
}

void frmSearch::Form_Load()
{
    // Reset at the start, so leaving by the window's close box counts as no choice.
    searchValues().Valid = false;
    lblHospital->setText(modStart::CompanyName);
    setWindowTitle(searchValues().SearchCaption);
    lblSTitle->setText(searchValues().SearchCaption);
    lblTitle->setText(searchValues().SearchCaption);
    if (blnSearchRemarks()) {
        // Uses the box and not Criteria, so a Criteria kept from an earlier use doesn't narrow the
        // first listing.
        LoadRemarks(txtSearchStr->text());
        grdDispWindow->setColWidth(0, 0);
        grdDispWindow->setColWidth(1, 800);
        grdDispWindow->setColWidth(2, 4500);
    } else {
        Search();
        // Row 0 holds the headings, so the first record is row 1.
        if (m_dataRows > 0)
            grdDispWindow->setRow(1);
        grdDispWindow->setCol(1);
        // Called directly so that the first row's text reaches the search box even if setting row
        // and column raised no event.
        grdDispWindow_RowColChange();
        grdDispWindow->setColWidth(0, 0);
        grdDispWindow->setColWidth(1, 4100);
        grdDispWindow->setColWidth(2, 1800);
    }
}

void frmSearch::Form_Activate()
{
    txtSearchStr->setFocus();
}

// Searches for typed changes alone. The flag is dropped before Search, so nothing the refill does
// to the box can be taken for typing.
void frmSearch::txtSearchStr_Change()
{
    if (!m_typed)
        return;
    m_typed = false;
    searchValues().Criteria = txtSearchStr->text();
    Search();
}

// Enter chooses the topmost visible row, not the current one, and Down moves into the grid at that
// same row. Other keys set m_typed for the next text change.
void frmSearch::txtSearchStr_KeyDown(int &keyCode, int shift)
{
    Q_UNUSED(shift);
    if (keyCode == Qt::Key_Return) {
        keyCode = 0;
        if (m_dataRows > 0) {
            // cmdSelect_Click reads the current row, so it has to be set first.
            grdDispWindow->setRow(grdDispWindow->TopRow());
            cmdSelect_Click();
        }
    } else if (keyCode == Qt::Key_Down) {
        grdDispWindow->setRow(grdDispWindow->TopRow());
        grdDispWindow->setFocus();
    } else {
        m_typed = true;
    }
}

void frmSearch::txtSearchStr_KeyPress(int &keyAscii)
{
    keyAscii = KeyPress().AllUppers(keyAscii);
}

// The flag must be cleared before setText, because textChanged runs inside that call. Otherwise
// browsing to a row would search for its text and shrink the list being browsed.
void frmSearch::grdDispWindow_RowColChange()
{
    m_typed = false;
    txtSearchStr->setText(grdDispWindow->TextMatrix(grdDispWindow->Row(), 1));
}

void frmSearch::grdDispWindow_DblClick()
{
    if (cmdSelect->isEnabled())
        cmdSelect_Click();
}

void frmSearch::grdDispWindow_KeyPress(int &keyAscii)
{
    if (keyAscii == keyEnter && cmdSelect->isEnabled())
        cmdSelect_Click();
}

// Accepts rows 1 to m_dataRows: with three records, rows 0 and 4 return and leave the dialog open.
void frmSearch::cmdSelect_Click()
{
    const int row = grdDispWindow->Row();
    if (m_dataRows == 0 || row < 1 || row > m_dataRows)
        return;
    // In the remarks mode column 2 is the remark and goes to the callback, leaving ResultCode and
    // Valid alone. Calling an empty std::function would throw, hence the test.
    if (blnSearchRemarks()) {
        if (RemarkChosen)
            RemarkChosen(grdDispWindow->TextMatrix(row, 2));
    } else {
        searchValues().ResultCode = grdDispWindow->TextMatrix(row, 2);
        searchValues().Valid = true;
    }
    // The mode outlives the window, so if it stayed set the next ordinary search would list diet
    // remarks. It is cleared after the branch above has read it.
    setblnSearchRemarks(false);
    ui::unload<frmSearch>();
}

void frmSearch::cmdCancel_Click()
{
    searchValues().Valid = false;
    setblnSearchRemarks(false);
    ui::unload<frmSearch>();
}
