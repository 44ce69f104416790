/*
 * Fills the picker's two grids from the station procedures and, at Accept, copies the chosen items
 * into the caller's charge lines. A click on a package loads its items and then switches Check All
 * on if it was off, whose handler marks the rows. The state column holds the choice: the marking
 * handlers write it, and Accept and the copy read it back, while picture and colour just show it.
 * readStock() has to run before refuseItem(), which compares against the stock left in m_onHand.
 * m_incomplete carries a shortage of stock to Accept until the next package is loaded.
 */
#include "charges/frmListPackage.h"

#include "charges/ChargeSaveChecks.h"
#include "lookups/LookupValues.h"
#include "lookups/frmSpecimenEntry.h"
#include "lookups/modStartExamChecks.h"
#include "lookups/modStartPharmacyChecks.h"
#include "lookups/modStartPriceLookups.h"
#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Convert.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "startup/clsParameters.h"
#include "startup/modStartErrors.h"
#include "startup/modStartSettings.h"
#include "platform/ui/NumberValue.h"

#include <QEvent>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTimer>

namespace frmListPackage_detail {

using ui::kNotification;

/// The station passes this to both package procedures.
constexpr int kNurseStation = 14;

constexpr qint64 kChosenItemColour = 0; // black
constexpr int kItemRowHeight = 280;

// The two values of the icState column. They are compared as text after trimming, and the item
// procedure can deliver them too: LoadPackageItems overwrites the state of refused rows and leaves
// the others as bound.
const QString kChosen = QStringLiteral("1");
const QString kLeftOut = QStringLiteral("2");

/// The item pictures, 16 pixels square: picture 2 a green tick on a white
/// box (chosen), picture 3 a red bar on a grey box (left out).
QPixmap itemPicture(int picture)
{
    QPixmap pixmap(16, 16);
    // A new QPixmap has undefined contents, so it is made transparent before the box is drawn;
    // otherwise the corners outside the rounded box could show rubbish.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(90, 90, 90), 1));
    painter.setBrush(picture == 2 ? QColor(Qt::white) : QColor(225, 225, 225));
    // The half-pixel offset puts the 1-wide pen on whole pixels: an edge centred at 1.5 covers 1
    // to 2 and stays sharp under antialiasing.
    painter.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 2, 2);
    if (picture == 2) {
        painter.setPen(QPen(QColor(0, 150, 0), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(QPolygonF{QPointF(4.5, 8.5), QPointF(7, 11), QPointF(12, 5)});
    } else {
        painter.setPen(QPen(QColor(210, 0, 0), 2.4, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(5, 8), QPointF(11, 8));
    }
    return pixmap;
}

/// Clears a radio button of an exclusive pair without raising its handler.
void clearOption(QRadioButton *option)
{
    // Qt refuses to uncheck the checked button of an auto-exclusive group, so exclusivity is
    // lifted for the moment of the change. The order matters: setChecked(false) before
    // setAutoExclusive(false) would do nothing. The blocker keeps toggled from being emitted
    // meanwhile.
    const QSignalBlocker blocker(option);
    option->setAutoExclusive(false);
    option->setChecked(false);
    option->setAutoExclusive(true);
}

/// Drawing off while the grid is filled or repainted; on again when the
/// answer goes out of scope, however the work ends.
[[nodiscard]] auto pauseRedraw(ui::FlexGrid &grid)
{
    // The caller must keep the returned guard in a named variable: a discarded one is destroyed at
    // once and drawing resumes before the work begins. The guard holds a reference, so the grid
    // has to outlive it. Early returns and exceptions restore drawing as well.
    grid.setRedraw(false);
    return qScopeGuard([&grid] { grid.setRedraw(true); });
}

} // namespace frmListPackage_detail

using namespace frmListPackage_detail;

// Builds the controls, lays them out and connects the handlers. No data is read here; that waits
// for Load, so the caller can still set SourceEntry and SourceLines on the finished form.
frmListPackage::frmListPackage(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmListPackage"));
    setWindowTitle(QStringLiteral("NURSE STATION PACKAGES"));
    lblTitle = ui::make<QLabel>(this, "lblTitle", QStringLiteral("NURSE STATION PACKAGES"));
    QFont titleFont = lblTitle->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    lblTitle->setFont(titleFont);

    mshflexPackage = ui::make<ui::FlexGrid>(this, "mshflexPackage");
    mshflexPackage->setRowSelection(true);
    mshflexPackage->setMinimumWidth(260);
    mshflexPackageItems = ui::make<ui::FlexGrid>(this, "mshflexPackageItems");
    mshflexPackageItems->setRowSelection(true);
    mshflexPackageItems->setMinimumWidth(520);
    lblCode = ui::make<QLabel>(this, "lblCode", QStringLiteral("Code"));
    lblPackageName = ui::make<QLabel>(this, "lblPackageName", QStringLiteral("Package Name"));
    lblPackageName->setWordWrap(true);
    lblGross = ui::make<QLabel>(this, "lblGross", QStringLiteral("Gross: Amount"));
    lblGuide = ui::make<QLabel>(this, "lblGuide", QStringLiteral("Click on the List of Packages to view the details."));
    QFont emphasis = lblCode->font();
    emphasis.setBold(true);
    for (QLabel *label : {lblCode, lblPackageName, lblGross})
        label->setFont(emphasis);

    // The position in this list is the index cmdOption_Click receives: 0 closes, 1 accepts. The
    // layout shows them in the other order, so moving a button on screen must not change its place
    // here.
    ui::createButtonArray(this, cmdOption, QStringLiteral("cmdOption"), {QStringLiteral("Close"), QStringLiteral("Accept ")},
                          [this](int index) { cmdOption_Click(index); });
    setCancelButton(cmdOption[0]);
    optCheckAll = ui::make<QRadioButton>(this, "optCheckAll", QStringLiteral("Check All"));
    optUncheckAll = ui::make<QRadioButton>(this, "optUncheckAll", QStringLiteral("Uncheck All"));

    // Pictures are asked for by number from 1, in the order added. Picture 1 is not shown by this
    // form but keeps the tick at 2 and the bar at 3, the numbers markItem and the legend use.
    ImageList1.add(itemPicture(1));
    ImageList1.add(itemPicture(2));
    ImageList1.add(itemPicture(3));
    auto *fraLegend = ui::make<QGroupBox>(this, "fraLegend");
    auto *lblLegend = ui::make<QLabel>(fraLegend, "lblLegend", QStringLiteral("LEGEND:"));
    imgLegend[0] = ui::make<QLabel>(fraLegend, "imgLegend(0)");
    imgLegend[0]->setPixmap(ImageList1.ListImage(2));
    imgLegend[1] = ui::make<QLabel>(fraLegend, "imgLegend(1)");
    imgLegend[1]->setPixmap(ImageList1.ListImage(3));
    auto *lblSelected = ui::make<QLabel>(fraLegend, "lblSelected", QStringLiteral("Selected Item"));
    auto *lblUnused = ui::make<QLabel>(fraLegend, "lblUnused", QStringLiteral("Un-used Item"));
    for (QLabel *picture : imgLegend)
        picture->installEventFilter(this);

    using namespace ui::layout;
    Row { lblLegend, imgLegend[0], lblSelected, imgLegend[1], lblUnused, st }.attachTo(fraLegend);
    Column { lblTitle,
             grow(Row { grow(Column { grow(mshflexPackage), lblGuide }, 1),
                        grow(Column { Row { lblCode, grow(lblPackageName), lblGross },
                                      grow(mshflexPackageItems),
                                      Row { optCheckAll, optUncheckAll, st, fraLegend } },
                             2) }),
             Row { st, cmdOption[1], cmdOption[0] } }
        .attachTo(this);
    resize(1000, 520);

    ui::connect(this, &ui::Form::Load, this, &frmListPackage::Form_Load);
    ui::connect(mshflexPackage, &ui::FlexGrid::Click, this, &frmListPackage::mshflexPackage_Click);
    ui::connect(mshflexPackageItems, &ui::FlexGrid::Click, this, &frmListPackage::mshflexPackageItems_Click);
    // An option runs as it becomes selected, not when clicked again.
    ui::connect(
        optCheckAll, &QRadioButton::toggled, this,
        [this](bool on) {
            if (on)
                optCheckAll_Click();
        },
        QStringLiteral("frmListPackage.optCheckAll_Click"));
    ui::connect(
        optUncheckAll, &QRadioButton::toggled, this,
        [this](bool on) {
            if (on)
                optUncheckAll_Click();
        },
        QStringLiteral("frmListPackage.optUncheckAll_Click"));
}

// A QLabel has no clicked signal, so the constructor installs this form as event filter on both
// legend pictures and a mouse release stands for the click. Returning true ends the event there;
// whatever is not a release on a legend picture goes on to the base class.
bool frmListPackage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        for (int i = 0; i < int(imgLegend.size()); ++i) {
            if (watched == imgLegend[i]) {
                // The call does not come through ui::connect, so it gets its own ui::guard with
                // the handler's name.
                ui::guard(QStringLiteral("frmListPackage.imgLegend_Click"), [this, i] { imgLegend_Click(i); });
                return true;
            }
        }
    }
    return ui::Form::eventFilter(watched, event);
}

// Brings the form to its state before a package is chosen, then lists the packages. The item grid
// and Accept are shut first, so they are already off if the query fails and the catch leaves
// early.
void frmListPackage::Form_Load()
{
    lblPackageName->clear();
    lblGross->clear();
    cmdOption[1]->setEnabled(false);
    // Two columns is how itemsShown() recognises that no package has been loaded; LoadPackageItems
    // widens the grid to ItemColumnCount.
    mshflexPackageItems->setCols(2);
    mshflexPackageItems->setRows(2);
    mshflexPackageItems->setEnabled(false);
    try {
        ui::FlexGrid &grid = *mshflexPackage;
        grid.Clear();
        grid.setCols(4);
        grid.setRows(2);
        const db::Recordset packages =
            db::shared().callProcedure(QStringLiteral("STATION..sp_Get_AdmPackages"), {kNurseStation});
        if (!packages.eof()) {
            grid.setDataSource(packages);
            grid.setEnabled(true);
        } else {
            grid.setEnabled(false);
        }
        // Widths of 0 hide a column but keep its text: the last one is the gross amount, which
        // mshflexPackage_Click reads for the label.
        grid.setColumns({{"", 0}, {"Code", 500}, {"Description", 2500}, {"", 0}});
    } catch (const std::exception &error) {
        // Closes the picker once shown: one without its packages is of no use.
        modStart::ShowError(error);
        QTimer::singleShot(0, this, [this] { ui::Forms::Unload(this); });
        return;
    }
    const bool marksOpen = !modStart::Parameters().NoPackageItemExclude();
    optCheckAll->setVisible(marksOpen);
    optUncheckAll->setVisible(marksOpen);
}

// Loads the clicked package, shows its code, name and gross amount, and paints its row red and
// bold while the other rows return to normal. A failure anywhere in this work turns Accept off
// again and skips the Check All step at the end.
void frmListPackage::mshflexPackage_Click()
{
    ui::FlexGrid &grid = *mshflexPackage;
    const int clicked = grid.Row();
    // Row 0 is the caption row, and an empty list still has a blank row 1 from setRows(2); neither
    // names a package.
    if (clicked < 1 || grid.TextMatrix(clicked, 1).trimmed().isEmpty())
        return;
    lblPackageName->clear();
    lblGross->clear();
    // Provisional: LoadPackageItems settles whether Accept stays on, from the rows it finds and
    // the stock.
    cmdOption[1]->setEnabled(true);
    try {
        const auto resume = pauseRedraw(grid);
        LoadPackageItems(grid.TextMatrix(clicked, 1));
        lblCode->setText(grid.TextMatrix(clicked, 1));
        lblPackageName->setText(grid.TextMatrix(clicked, 2));
        lblGross->setText(QStringLiteral("Gross: ") + grid.TextMatrix(clicked, 3).trimmed());
        const QColor windowText = palette().color(QPalette::WindowText);
        for (int row = 1; row < grid.Rows(); ++row) {
            for (int col = 1; col < grid.Cols(); ++col) {
                if (row == clicked)
                    grid.setCellForeColor(row, col, qint64(ui::vbRed));
                else
                    grid.setCellForeColor(row, col, windowText);
                grid.setCellFontBold(row, col, row == clicked);
            }
        }
        // The current row has to end on the clicked package, because acceptPackage takes the
        // package code from it and not from the label.
        grid.setRow(clicked);
    } catch (const std::exception &error) {
        // Keeps Accept off: items half looked at are not offered.
        cmdOption[1]->setEnabled(false);
        modStart::ShowError(error, QStringLiteral("frmListPackage.mshflexPackage_Click"));
        return;
    }
    // A package freshly chosen starts with every item it can charge chosen.
    if (!optCheckAll->isChecked())
        optCheckAll->setChecked(true);
}

// Rebuilds the item grid for one package: bind the rows, set captions and widths, read the stock
// once, then judge each row. Refused rows become left out, and the picture is drawn last, from the
// final state. Exceptions pass to mshflexPackage_Click, which turns Accept off.
void frmListPackage::LoadPackageItems(const QString &packageID)
{
    const clsParameters &settings = modStart::Parameters();
    ui::FlexGrid &grid = *mshflexPackageItems;
    grid.hide();
    grid.Clear();
    grid.setCols(ItemColumnCount);
    grid.setRows(2);
    grid.show();
    // Reset before the query, so a shortage in the package shown before cannot block this one.
    m_incomplete = false;

    const db::Recordset items = db::shared().callProcedure(QStringLiteral("STATION..sp_Get_ADMPackage_Items"),
                                                           {packageID.trimmed(), kNurseStation});
    // An empty package leaves one blank row in a disabled grid, and itemsShown() reads the
    // disabled grid as no package.
    if (!items.eof()) {
        grid.setDataSource(items);
        grid.setEnabled(true);
        cmdOption[1]->setEnabled(true);
    } else {
        cmdOption[1]->setEnabled(false);
        grid.setEnabled(false);
    }
    // The captions after the rows: binding names the columns by field.
    const bool marksOpen = !settings.AllowExcludePackageItems() && !settings.NoPackageItemExclude();
    // One entry per grid column in ItemColumn order, column 0 first. Width 0 hides a column whose
    // text is still needed: icState and icLocation are read later, and icAmount still supplies the
    // unit price when HidePackageItemPrice is on.
    const struct
    {
        const char *caption;
        int width;
    } columns[ItemColumnCount] = {{"", 0},           {"", marksOpen ? 350 : 0},
                                  {"Code", 600},     {"Revenue", 800},
                                  {"Description", 3500}, {"Qty", 400},
                                  {"Amt", settings.HidePackageItemPrice() ? 0 : 800},
                                  {"Location", 0},   {"", 0},
                                  {"Specimen", 1000}, {"", 1000}};
    for (int col = 0; col < ItemColumnCount; ++col) {
        grid.setTextMatrix(0, col, QString::fromLatin1(columns[col].caption));
        grid.setColWidth(col, columns[col].width);
    }
    const auto resume = pauseRedraw(grid);
    if (!items.eof())
        readStock();
    // The eof test keeps the blank placeholder row of an empty package from being judged as an
    // item of zero quantity, which would raise a message.
    for (int row = 1; !items.eof() && row < grid.Rows(); ++row) {
        // The first field names the package again; its column shows the
        // item's picture instead.
        grid.setTextMatrix(row, icPicture, QString());
        if (const Refusal refusal = refuseItem(row); refusal != Refusal::None) {
            // Just a shortage of stock makes the package incomplete, and just under
            // DontAllowINCPackage; an item of zero quantity is left out without blocking the rest.
            grid.setTextMatrix(row, icState, kLeftOut);
            if (refusal == Refusal::ShortOfStock && settings.DontAllowINCPackage())
                m_incomplete = true;
        }
        // Laboratory rows get a specimen and a section here; copyChosenItems later takes them into
        // the charge line's specimen and dosage.
        if (modStart::IsAllowOPDShowLabSpecimen && grid.TextMatrix(row, icRevenue) == QStringLiteral("LB")) {
            grid.setTextMatrix(row, icSpecimen, frmSpecimenEntry::ask(grid.TextMatrix(row, icCode)));
            grid.setTextMatrix(row, icSection, modStart::GetLabSectionID(grid.TextMatrix(row, icCode)));
        }
        grid.setRowHeight(row, kItemRowHeight);
        const QString state = grid.TextMatrix(row, icState).trimmed();
        // A state that is neither "1" nor "2" gets an empty picture.
        grid.setCellPicture(row, icPicture,
                            state == kChosen ? ImageList1.ListImage(2)
                                             : state == kLeftOut ? ImageList1.ListImage(3) : QPixmap());
    }
    // Under this setting one item short of stock shuts Accept for the whole package, even when the
    // other items could be charged.
    if (settings.DontAllowINCPackage())
        cmdOption[1]->setEnabled(!m_incomplete);
}

// Rebuilds m_onHand with one entry per grid row, the caption row included, so that a row number is
// also its index. Entries stay empty where stock is not checked, and isShortOfStock() takes an
// empty entry as not short. Callers run it before refuseItem().
void frmListPackage::readStock()
{
    const ui::FlexGrid &grid = *mshflexPackageItems;
    m_onHand.assign(size_t(qMax(grid.Rows(), 0)), std::nullopt);
    // Stock is read when AllowZeroOnHand is true; otherwise all entries stay empty and no item is
    // refused for stock. The column test covers a grid that has no item codes yet.
    if (!modStart::AllowZeroOnHand || grid.Cols() <= icCode)
        return;
    QStringList revenues;
    for (int row = 1; row < grid.Rows(); ++row)
        revenues << grid.TextMatrix(row, icRevenue).trimmed();
    const QHash<QString, QString> locations = modStart::GetRevenueLocations(revenues);
    std::vector<int> asked;
    db::Batch batch(db::shared());
    for (int row = 1; row < grid.Rows(); ++row) {
        // revenues starts with row 1 at index 0, hence row - 1. The code goes through codeKey to
        // match the keys of the returned map; a revenue code without a stock room yields an empty
        // location and is skipped.
        const QString location = locations.value(lookups::codeKey(revenues.at(row - 1)));
        if (location.isEmpty())
            continue;
        modStart::AskDrugOnHand(batch, location, grid.TextMatrix(row, icCode));
        // Remembers which row each question belongs to, since skipped rows leave gaps. With rows 1
        // to 3 and no stock room for row 2, asked is {1, 3}: answer 0 goes to row 1 and answer 1
        // to row 3.
        asked.push_back(row);
    }
    if (asked.empty())
        return;
    const QList<db::Recordset> answers = batch.runResults();
    for (size_t i = 0; i < asked.size(); ++i) {
        const int row = asked[i];
        // A stock room that answers other than one result per item cannot be
        // read that way: each item is then asked on its own.
        m_onHand[size_t(row)] = answers.size() == qsizetype(asked.size())
                                    ? modStart::DrugOnHandFrom(answers.at(qsizetype(i)))
                                    : modStart::GetDrugOnHand(locations.value(lookups::codeKey(revenues.at(row - 1))),
                                                              grid.TextMatrix(row, icCode));
    }
}

// Compares the quantity with the last stock read, not with the database. A row outside m_onHand,
// or one without a stock figure, is not short.
bool frmListPackage::isShortOfStock(int row) const
{
    const ui::FlexGrid &grid = *mshflexPackageItems;
    if (!modStart::AllowZeroOnHand || row < 0 || size_t(row) >= m_onHand.size() || !m_onHand[size_t(row)])
        return false;
    // Asking for exactly what is there is allowed: with 5 on hand a quantity of 5 passes and 6 is
    // short. Text that is not a number counts as 0.
    return ui::lineNumber(grid.TextMatrix(row, icQuantity)).value_or(0) > *m_onHand[size_t(row)];
}

// Tests the quantity before the stock, so an item failing both gives one message. It changes
// neither grid nor flags: the caller marks the row and decides whether the package is incomplete.
// Each refusal shows a message box, so call it once per row and look.
frmListPackage::Refusal frmListPackage::refuseItem(int row) const
{
    const ui::FlexGrid &grid = *mshflexPackageItems;
    const QString description = grid.TextMatrix(row, icDescription);
    // A line of no quantity has no unit price to charge it at.
    if (ui::lineNumber(grid.TextMatrix(row, icQuantity)).value_or(0) == 0) {
        ui::MsgBox(QStringLiteral("Quantity of ") + description
                       + QStringLiteral(" is zero(0). The item will not be included in the request."),
                   ui::vbCritical, kNotification);
        return Refusal::ZeroQuantity;
    }
    if (isShortOfStock(row)) {
        ui::MsgBox(QStringLiteral("There is no stock left for ") + description
                       + QStringLiteral(". The item will not be included in the request."),
                   ui::vbCritical, kNotification);
        return Refusal::ShortOfStock;
    }
    return Refusal::None;
}

// Starts at column 1 because column 0 is hidden.
void frmListPackage::paintItemRow(int row, const QColor &color)
{
    ui::FlexGrid &grid = *mshflexPackageItems;
    for (int col = 1; col < grid.Cols(); ++col)
        grid.setCellForeColor(row, col, color);
}

// Picture and state are written together, since the nurse sees the one and Accept reads the other.
// The text colour is left to paintItemRow, which callers run next.
void frmListPackage::markItem(int row, bool chosen)
{
    ui::FlexGrid &grid = *mshflexPackageItems;
    grid.setCellPicture(row, icPicture, ImageList1.ListImage(chosen ? 2 : 3));
    grid.setTextMatrix(row, icState, chosen ? kChosen : kLeftOut);
}

// Switches the clicked item between chosen and left out. An item that is refused while being
// chosen ends as left out, with picture and red text set again to match.
void frmListPackage::mshflexPackageItems_Click()
{
    const clsParameters &settings = modStart::Parameters();
    // Under either setting a click on an item does nothing; LoadPackageItems hides the picture
    // column by the same test.
    if (settings.AllowExcludePackageItems() || settings.NoPackageItemExclude())
        return;
    ui::FlexGrid &grid = *mshflexPackageItems;
    const int row = grid.Row();
    if (row < 1 || grid.Cols() <= icState)
        return;
    const auto resume = pauseRedraw(grid);
    // Choosing an item asks whether it can be charged; leaving one out
    // needs no question.
    const bool choose = grid.TextMatrix(row, icState).trimmed() != kChosen;
    if (choose)
        readStock();
    // The && matters: an item being left out does not reach refuseItem(), so it raises no message
    // and needs no stock read.
    const bool chosen = choose && refuseItem(row) == Refusal::None;
    markItem(row, chosen);
    paintItemRow(row, chosen ? palette().color(QPalette::WindowText) : ui::colorFromNumber(qint64(ui::vbRed)));
    grid.setRow(row);
}

// Both tests are needed: before the first package the grid has 2 columns, and after an empty
// package it has all its columns but is disabled.
bool frmListPackage::itemsShown()
{
    return mshflexPackageItems->Cols() > 2 && mshflexPackageItems->isEnabled();
}

// Judges each row afresh against newly read stock, so items the nurse had left out by hand are
// chosen again if they can be charged. It also runs when mshflexPackage_Click checks the option
// for a new package.
void frmListPackage::optCheckAll_Click()
{
    if (!itemsShown()) {
        ui::MsgBox(QStringLiteral("Please select package from the left pane."), ui::vbInformation, kNotification);
        // Left checked, the option would not toggle on the next click, and mshflexPackage_Click
        // would take Check All as already done.
        clearOption(optCheckAll);
        return;
    }
    ui::FlexGrid &grid = *mshflexPackageItems;
    const auto resume = pauseRedraw(grid);
    readStock();
    for (int row = 1; row < grid.Rows(); ++row) {
        const bool chosen = refuseItem(row) == Refusal::None;
        markItem(row, chosen);
        paintItemRow(row, ui::colorFromNumber(chosen ? kChosenItemColour : qint64(ui::vbRed)));
    }
}

// Leaves out each item without reading stock, as no item is being chosen. Accept then refuses
// until at least one item is chosen again.
void frmListPackage::optUncheckAll_Click()
{
    if (!itemsShown()) {
        ui::MsgBox(QStringLiteral("Please select package from the left pane."), ui::vbInformation, kNotification);
        // Cleared for the same reason as in Check All: a checked option would not run again when
        // clicked.
        clearOption(optUncheckAll);
        return;
    }
    ui::FlexGrid &grid = *mshflexPackageItems;
    const auto resume = pauseRedraw(grid);
    for (int row = 1; row < grid.Rows(); ++row) {
        markItem(row, false);
        paintItemRow(row, ui::colorFromNumber(qint64(ui::vbRed)));
    }
}

// Counts down from the item rows, the caption row taken off. With 4 rows there are 3 items: two
// left out leaves 1 and the answer is false, three leaves 0 and it is true. States other than "2"
// count as remaining.
bool frmListPackage::AllPackageItemsExcluded() const
{
    const ui::FlexGrid &grid = *mshflexPackageItems;
    int remaining = grid.Rows() - 1;
    for (int row = 1; row < grid.Rows(); ++row) {
        if (grid.TextMatrix(row, icState).trimmed() == kLeftOut)
            --remaining;
    }
    return remaining < 1;
}

// The line's code is trimmed but packageID is not, so the caller passes it trimmed. Without lines
// to search the answer is false.
bool frmListPackage::IsPackageInEntryGrid(const QString &packageID) const
{
    if (!SourceLines)
        return false;
    for (const charges::ChargeLine &line : SourceLines->lines()) {
        if (line.package.trimmed() == packageID)
            return true;
    }
    return false;
}

void frmListPackage::cmdOption_Click(int index)
{
    if (index == 1) {
        acceptPackage();
        return;
    }
    ui::Forms::Unload(this);
}

// The index is ignored: a click on either picture closes the form without adding anything, as
// Close does.
void frmListPackage::imgLegend_Click(int)
{
    ui::Forms::Unload(this);
}

// Runs the refusals that need no database first, then the last look at stock, then the copy. Each
// refusal returns with the picker still open, so the nurse can change the choice; the form closes
// after a copy.
void frmListPackage::acceptPackage()
{
    if (!SourceEntry || !SourceLines)
        return;
    const clsParameters &settings = modStart::Parameters();
    const charges::ChargeLine &first = SourceLines->line(1);
    if (AllPackageItemsExcluded()) {
        ui::MsgBox(QStringLiteral("Please select package items."), ui::vbCritical, kNotification);
        return;
    }
    // The first line alone tells what kind of chargeslip this is. With neither package nor
    // department it counts as blank, and neither mixing rule applies.
    const bool firstRowIsPackage = !first.package.trimmed().isEmpty();
    if (settings.DontMixPackages() && !firstRowIsPackage && !first.department.trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("Please don't mix non-package and package items."), ui::vbInformation, kNotification);
        return;
    }
    const QString packageID = mshflexPackage->TextMatrix(mshflexPackage->Row(), 1).trimmed();
    // This holds whatever DontMixPackages says. It stands before the rule on several packages so
    // that a repeated package gets its own message.
    if (IsPackageInEntryGrid(packageID)) {
        ui::MsgBox(QStringLiteral("Package was previously added to the list of charges."), ui::vbInformation,
                   kNotification);
        return;
    }
    if (settings.DontMixPackages() && firstRowIsPackage) {
        ui::MsgBox(QStringLiteral("Please don't mix two or more packages in a single chargeslip."), ui::vbInformation,
                   kNotification);
        return;
    }

    // Stock moves while the picker is open: every chosen item is asked once
    // more before anything reaches the entry grid, and a failed look leaves
    // the entry grid as it was.
    ui::FlexGrid &items = *mshflexPackageItems;
    readStock();
    for (int row = 1; row < items.Rows(); ++row) {
        // Items left out are skipped, so they raise no message again.
        if (items.TextMatrix(row, icState).trimmed() != kChosen)
            continue;
        const Refusal refusal = refuseItem(row);
        if (refusal == Refusal::None)
            continue;
        markItem(row, false);
        paintItemRow(row, ui::colorFromNumber(qint64(ui::vbRed)));
        // From here the flag can only be raised. Leaving the short item out does not lower it;
        // loading a package does.
        if (refusal == Refusal::ShortOfStock && settings.DontAllowINCPackage())
            m_incomplete = true;
    }
    // The picker stays open with Accept off, and the entry grid has not been touched. Clicking a
    // package loads it again and settles Accept anew.
    if (settings.DontAllowINCPackage() && m_incomplete) {
        cmdOption[1]->setEnabled(false);
        return;
    }
    // Asked a second time because the last look may just have left out the items that passed the
    // first test.
    if (AllPackageItemsExcluded()) {
        ui::MsgBox(QStringLiteral("Please select package items."), ui::vbCritical, kNotification);
        return;
    }
    copyChosenItems(packageID);
    ui::Forms::Unload(this);
}

// Adds one charge line per chosen item, in grid order. acceptPackage must have judged the items
// just before: the unit price divides by the quantity, and the refusal of zero quantities keeps
// that divisor from being 0.
void frmListPackage::copyChosenItems(const QString &packageID)
{
    ui::EntryGrid &entry = *SourceEntry;
    charges::ChargeLines &lines = *SourceLines;
    const ui::FlexGrid &items = *mshflexPackageItems;
    for (int item = 1; item < items.Rows(); ++item) {
        if (items.TextMatrix(item, icState).trimmed() != kChosen)
            continue;
        auto cell = [&](int col) { return items.TextMatrix(item, col).trimmed(); };
        int target = 1;
        if (!lines.line(1).department.trimmed().isEmpty()) {
            target = lines.count();
            // A line the nurse has begun to type stays hers: the item goes
            // on a new line below it.
            if (charges::hasData(lines.line(target)))
                target = entry.appendRow(QString::number(lines.count() + 1));
        }
        // The grid gives the amount of the whole line, so the price is worked back from it: an
        // amount of 150 for a quantity of 3 gives 50. The same figure goes into unitPrice and
        // packagePrice.
        const QString unitPrice =
            lookups::numberText(ui::lineNumber(cell(icAmount)).value_or(0) / ui::lineNumber(cell(icQuantity)).value_or(0));
        entry.setNumber(target, QString::number(target));
        lines.change(target, [&](charges::ChargeLine &line) {
            line.department = cell(icRevenue);
            line.item = cell(icCode);
            line.description = cell(icDescription);
            line.quantity = cell(icQuantity);
            line.unitPrice = unitPrice;
            line.amount = cell(icAmount);
            line.location = cell(icLocation);
            // Fields a package item does not supply are emptied, here and below, so that nothing
            // the line held before stays on it.
            line.arCode.clear();
            line.listPrice.clear();
            line.packagePrice = unitPrice;
            line.psiFlag.clear();
            line.firstReading.clear();
            line.lastReading.clear();
            line.tank.clear();
            // This code is what IsPackageInEntryGrid and the mixing rules look for at a later
            // Accept.
            line.package = packageID;
            line.specimen = cell(icSpecimen);
            // The dosage column shows the laboratory section of an exam.
            line.dosage = cell(icSection);
        });
        // The next item uses this blank line; after the last item it remains as the empty line
        // below the package.
        entry.appendRow(QString::number(lines.count() + 1));
    }
}
