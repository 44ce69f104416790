/*
 * Runs a pick list that queries again on each text change and reports the picked row by its index.
 * The caller's search function supplies the rows, which are kept in m_rows and shown in the grid.
 * Every way of picking ends in choose(), which stores the index and accepts the dialog. That index
 * refers to the rows of the latest search, so Chosen() and Rows() must be read together.
 */
#include "components/frmCodeSearch.h"

#include "components/KeyPress.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/Layout.h"

#include <QLineEdit>
#include <QPushButton>

namespace {
using ui::keyEnter;
}

frmCodeSearch::frmCodeSearch(const QString &caption, std::function<db::Recordset(const QString &)> search,
                             QWidget *parent)
    : ui::Form(parent), m_search(std::move(search))
{
    setObjectName(QStringLiteral("frmCodeSearch"));
    setWindowTitle(caption);

    txtSearch = ui::make<QLineEdit>(this, "txtSearch");
    grdList = ui::make<ui::FlexGrid>(this, "grdList");
    grdList->setMinimumSize(460, 260);
    grdList->setRowSelection(true);
    cmdSelect = ui::make<QPushButton>(this, "cmdSelect", QStringLiteral("&Select"));
    cmdCancel = ui::make<QPushButton>(this, "cmdCancel", QStringLiteral("&Cancel"));
    setCancelButton(cmdCancel);

    using namespace ui::layout;
    Column {
        txtSearch,
        grow(grdList),
        Row { st, cmdSelect, cmdCancel },
    }.attachTo(this);

    // Typed names are searched as bound values; the apostrophe is kept out
    // as in the hospital's other search windows.
    ui::KeyHook::preview(this)->setSwallowApostrophe(true);
    ui::KeyHook *keys = ui::KeyHook::on(txtSearch);
    ui::connect(keys, &ui::KeyHook::KeyDown, this, &frmCodeSearch::txtSearch_KeyDown);
    ui::connect(keys, &ui::KeyHook::KeyPress, this, &frmCodeSearch::txtSearch_KeyPress);
    ui::connect(txtSearch, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!m_filling)
            Search(text);
    }, QStringLiteral("frmCodeSearch.txtSearch_Change"));
    ui::connect(grdList, &ui::FlexGrid::DblClick, this, &frmCodeSearch::grdList_DblClick);
    ui::connect(grdList, &ui::FlexGrid::KeyPress, this, &frmCodeSearch::grdList_KeyPress);
    ui::connect(cmdSelect, &QPushButton::clicked, this, &frmCodeSearch::cmdSelect_Click);
    ui::connect(cmdCancel, &QPushButton::clicked, this, &frmCodeSearch::cmdCancel_Click);
}

void frmCodeSearch::Search(const QString &text)
{
    // Typed text already equals the box and skips this. Text from a caller is put in with
    // m_filling set, so the change signal does not run the search a second time.
    if (txtSearch->text() != text) {
        m_filling = true;
        txtSearch->setText(text);
        m_filling = false;
    }
    // If the search raises, m_rows is not assigned, so the former rows and the grid still match.
    m_rows = m_search(text);
    grdList->Clear();
    grdList->setDataSource(m_rows);
    // Fields start at grid column 1, so column 0 is hidden along with those from 3 on.
    grdList->setColWidth(0, 0);
    grdList->setColWidth(1, 4500);
    grdList->setColWidth(2, 1200);
    for (int col = 3; col < grdList->Cols(); ++col)
        grdList->setColWidth(col, 0);
    cmdSelect->setEnabled(!m_rows.isEmpty());
    if (!m_rows.isEmpty())
        grdList->setRow(1);
}

void frmCodeSearch::txtSearch_KeyDown(int &keyCode, int shift)
{
    Q_UNUSED(shift);
    if (keyCode == Qt::Key_Return) {
        keyCode = 0;
        // With an empty list choose() refuses row 1 and the dialog stays open.
        choose(1);
    } else if (keyCode == Qt::Key_Down && !m_rows.isEmpty()) {
        grdList->setRow(1);
        grdList->setFocus();
    }
}

void frmCodeSearch::txtSearch_KeyPress(int &keyAscii)
{
    keyAscii = KeyPress().AllUppers(keyAscii);
}

void frmCodeSearch::grdList_DblClick()
{
    choose(grdList->Row());
}

void frmCodeSearch::grdList_KeyPress(int &keyAscii)
{
    if (keyAscii == keyEnter)
        choose(grdList->Row());
}

void frmCodeSearch::cmdSelect_Click()
{
    choose(grdList->Row());
}

void frmCodeSearch::cmdCancel_Click()
{
    // Drops any earlier pick, so Chosen() answers -1 after a cancel.
    m_chosen = -1;
    reject();
}

void frmCodeSearch::choose(int row)
{
    // Grid rows count from 1: with three records, rows 1 to 3 become 0 to 2, and row 0 is refused.
    if (row < 1 || row > m_rows.recordCount())
        return;
    m_chosen = row - 1;
    accept();
}
