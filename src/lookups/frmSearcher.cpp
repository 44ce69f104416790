#include "lookups/frmSearcher.h"

#include "components/KeyPress.h"
#include "lookups/SearchQuery.h"
#include "lookups/SearchTitle.h"
#include "lookups/modStartSearch.h"
#include "platform/db/Connection.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/Layout.h"
#include "platform/ui/OfferText.h"
#include "startup/modStart.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using ui::keyEnter;

modStart::SearcherDialogValues &searcherValues()
{
    return modStart::frmSearcherValues;
}

} // namespace

void frmSearcher::setQuery(const QString &query)
{
    searcherValues().Query = query;
}

void frmSearcher::setCriteria(const QString &criteria)
{
    searcherValues().Criteria = criteria;
}

void frmSearcher::setSearchCaption(const QString &caption)
{
    searcherValues().SearchCaption = caption;
}

bool frmSearcher::Valid()
{
    return searcherValues().Valid;
}

QString frmSearcher::Code()
{
    return searcherValues().Code;
}

QString frmSearcher::Description()
{
    return searcherValues().Description;
}

frmSearcher::frmSearcher(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmSearcher"));

    lblHospital = ui::make<QLabel>(this, "lblHospital");
    lblTitle = ui::make<QLabel>(this, "lblTitle");
    lblSTitle = ui::make<QLabel>(this, "lblSTitle");
    txtSearchStr = ui::make<QLineEdit>(this, "txtSearchStr");
    fraDispWinFrame = ui::make<QGroupBox>(this, "fraDispWinFrame", QStringLiteral("Records List"));
    grdDispWindow = ui::make<ui::FlexGrid>(this, "grdDispWindow");
    grdDispWindow->setMinimumSize(460, 260);
    cmdSelect = ui::make<QPushButton>(this, "cmdSelect", QStringLiteral("SELECT"));
    cmdCancel = ui::make<QPushButton>(this, "cmdCancel", QStringLiteral("CANCEL"));
    setCancelButton(cmdCancel);

    using namespace ui::layout;
    Column {
        lblHospital,
        lookups::titleWithShadow(this, lblTitle, lblSTitle),
        txtSearchStr,
        grow(Group(fraDispWinFrame, Column { grdDispWindow })),
        Row { st, cmdSelect, cmdCancel },
    }.attachTo(this);

    // The apostrophe never reaches the search box, as in the hospital's
    // other search windows (the text would be searched safely as a bound
    // value either way).
    ui::KeyHook::preview(this)->setSwallowApostrophe(true);
    ui::KeyHook *searchKeys = ui::KeyHook::on(txtSearchStr);
    txtSearchStr->installEventFilter(this);

    ui::connect(this, &ui::Form::Load, this, &frmSearcher::Form_Load);
    ui::connect(this, &ui::Form::Activate, this, &frmSearcher::Form_Activate);
    ui::connect(searchKeys, &ui::KeyHook::KeyDown, this, &frmSearcher::txtSearchStr_KeyDown);
    ui::connect(searchKeys, &ui::KeyHook::KeyPress, this, &frmSearcher::txtSearchStr_KeyPress);
    ui::connect(grdDispWindow, &ui::FlexGrid::RowColChange, this, &frmSearcher::grdDispWindow_RowColChange);
    ui::connect(grdDispWindow, &ui::FlexGrid::DblClick, this, &frmSearcher::grdDispWindow_DblClick);
    ui::connect(grdDispWindow, &ui::FlexGrid::KeyPress, this, &frmSearcher::grdDispWindow_KeyPress);
    ui::connect(cmdSelect, &QPushButton::clicked, this, &frmSearcher::cmdSelect_Click);
    ui::connect(cmdCancel, &QPushButton::clicked, this, &frmSearcher::cmdCancel_Click);
}

void frmSearcher::Search(const QString &text)
{
    const db::Sql sql = lookups::bindSearchText(searcherValues().Query, text);
    grdDispWindow->Clear();
    const db::Recordset rows = db::shared().query(sql);
    grdDispWindow->setDataSource(rows);
    cmdSelect->setEnabled(!rows.isEmpty());
}

void frmSearcher::Form_Load()
{
    // Every showing starts without a choice, so that leaving by Escape or
    // the close box never hands back the row of an earlier showing.
    searcherValues().Valid = false;
    Search(searcherValues().Criteria);
    lblHospital->setText(modStart::CompanyName);
    setWindowTitle(searcherValues().SearchCaption);
    lblSTitle->setText(searcherValues().SearchCaption);
    lblTitle->setText(searcherValues().SearchCaption);
    if (cmdSelect->isEnabled())
        grdDispWindow->setRow(1);
    grdDispWindow->setCol(1);
    grdDispWindow_RowColChange();
    grdDispWindow->setColWidth(0, 200);
    grdDispWindow->setColWidth(1, 4150);
    grdDispWindow->setColWidth(2, 2000);
}

void frmSearcher::Form_Activate()
{
    txtSearchStr->setFocus();
}

void frmSearcher::txtSearchStr_GotFocus()
{
    ui::offerText(*txtSearchStr);
}

void frmSearcher::txtSearchStr_KeyDown(int &keyCode, int shift)
{
    Q_UNUSED(shift);
    if (keyCode == Qt::Key_Return) {
        Search(txtSearchStr->text());
    } else if (keyCode == Qt::Key_Down) {
        grdDispWindow->setRow(grdDispWindow->TopRow());
        grdDispWindow->setFocus();
    }
}

void frmSearcher::txtSearchStr_KeyPress(int &keyAscii)
{
    if (keyAscii == keyEnter) {
        // Enter moves on, as Tab does, once the search has run.
        keyAscii = 0;
        focusNextChild();
        return;
    }
    keyAscii = KeyPress().AllUppers(keyAscii);
}

void frmSearcher::grdDispWindow_RowColChange()
{
    txtSearchStr->setText(grdDispWindow->TextMatrix(grdDispWindow->Row(), 1));
}

void frmSearcher::grdDispWindow_DblClick()
{
    if (cmdSelect->isEnabled())
        cmdSelect_Click();
}

void frmSearcher::grdDispWindow_KeyPress(int &keyAscii)
{
    if (keyAscii == keyEnter && cmdSelect->isEnabled())
        cmdSelect_Click();
}

void frmSearcher::cmdSelect_Click()
{
    const int row = grdDispWindow->Row();
    searcherValues().Code = grdDispWindow->TextMatrix(row, 2);
    searcherValues().Description = grdDispWindow->TextMatrix(row, 1);
    searcherValues().Valid = true;
    ui::unload<frmSearcher>();
}

void frmSearcher::cmdCancel_Click()
{
    ui::unload<frmSearcher>();
}

bool frmSearcher::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtSearchStr && event->type() == QEvent::FocusIn)
        ui::guard(QStringLiteral("frmSearcher.txtSearchStr_GotFocus"), [this] { txtSearchStr_GotFocus(); });
    return ui::Form::eventFilter(watched, event);
}
