#pragma once

// "NURSE STATION PACKAGES": the nurse adds a whole admission package (a
// bundle of medicines, supplies, laboratory exams and services with their
// quantities and amounts) to Post Charges' entry grid in one step. The
// caller sets SourceEntry and SourceLines (its entry grid and lines) and
// PackageGrid, shows the picker modally and afterwards finds the chosen
// items as new lines of the entry grid, each with the package's code, and
// one blank line below them. The
// picker writes nothing to the database.
//
// The left grid lists the packages; a click lists the package's items on the
// right, each chosen or left out. An item is never chosen while it cannot be
// charged from the package: its quantity is zero, or, where the hospital
// checks stock, the package asks more than the stock room holds. That one
// rule is asked when the items load, when the nurse chooses an item, at
// Check All and once more at Accept.

#include "charges/ChargeLineSteps.h"
#include "platform/ui/Controls.h"
#include "platform/ui/EntryGrid.h"
#include "platform/ui/Forms.h"

#include <QPointer>

#include <array>
#include <optional>
#include <vector>

class QColor;
class QLabel;
class QPushButton;
class QRadioButton;

namespace ui {
class FlexGrid;
}

class frmListPackage : public ui::Form
{
    Q_OBJECT

public:
    explicit frmListPackage(QWidget *parent = nullptr);

    /// The item grid's columns: the state picture, the item, its revenue
    /// code, description, package quantity and amount of the line, stock
    /// room, state ("1" chosen, "2" left out), and for laboratory exams the
    /// specimen and the laboratory section.
    enum ItemColumn {
        icPicture = 1, icCode = 2, icRevenue = 3, icDescription = 4, icQuantity = 5, icAmount = 6,
        icLocation = 7, icState = 8, icSpecimen = 9, icSection = 10, ItemColumnCount = 11
    };

    // ---- What the caller sets before the picker shows.
    /// The caller's charge entry grid and its lines, which Accept reads and
    /// fills.
    QPointer<ui::EntryGrid> SourceEntry;
    charges::ChargeLines *SourceLines = nullptr;
    /// The caller's package grid; kept for the caller, never used here.
    QPointer<ui::FlexGrid> PackageGrid;

    // ---- Controls.
    QLabel *lblTitle = nullptr;
    /// The packages: code, name and (hidden) gross amount.
    ui::FlexGrid *mshflexPackage = nullptr;
    /// The chosen package's items (see ItemColumn).
    ui::FlexGrid *mshflexPackageItems = nullptr;
    QLabel *lblCode = nullptr;
    QLabel *lblPackageName = nullptr;
    QLabel *lblGross = nullptr;
    QLabel *lblGuide = nullptr;
    /// 0 "Close", 1 "Accept ".
    std::array<QPushButton *, 2> cmdOption{};
    QRadioButton *optCheckAll = nullptr;
    QRadioButton *optUncheckAll = nullptr;
    /// The legend's pictures: 0 chosen, 1 left out.
    std::array<QLabel *, 2> imgLegend{};
    /// Picture 2 chosen, picture 3 left out.
    ui::ImageList ImageList1;

    // ---- Handlers.
    void Form_Load();
    void mshflexPackage_Click();
    void mshflexPackageItems_Click();
    void optCheckAll_Click();
    void optUncheckAll_Click();
    void cmdOption_Click(int index);
    void imgLegend_Click(int index);

    /// Lists the package's items, each left out that cannot be charged.
    void LoadPackageItems(const QString &packageID);
    /// No item of the shown package is left to charge.
    bool AllPackageItemsExcluded() const;
    /// A row of the entry grid already carries the package's code.
    bool IsPackageInEntryGrid(const QString &packageID) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// Why an item cannot be charged from the package, if it cannot.
    enum class Refusal { None, ZeroQuantity, ShortOfStock };
    /// Asks whether the item can be charged and tells the nurse when not: a
    /// quantity of zero has no unit price, and where stock is checked the
    /// package may not ask more than the item's stock room holds (a package
    /// short of stock is incomplete).
    Refusal refuseItem(int row) const;
    bool isShortOfStock(int row) const;
    /// Reads the stock of every listed item where stock is checked: the
    /// stock rooms in one question, the items' stock in one more, not a
    /// read or two per row. Asked again before each look at the items, since
    /// stock moves while the picker is open.
    void readStock();
    /// Marks an item chosen (true) or left out, with its picture and colour.
    void markItem(int row, bool chosen);
    /// Paints the items' text: red when left out.
    void paintItemRow(int row, const QColor &color);
    /// The Check All and Uncheck All options only work on a listed package.
    bool itemsShown();
    /// Accept: the refusals, a last look at every chosen item, then the copy.
    void acceptPackage();
    /// Copies the chosen items into the entry grid.
    void copyChosenItems(const QString &packageID);

    bool m_incomplete = false;
    /// Each listed item's stock by row, as readStock() read it: none where
    /// its department has no stock room (its stock is not checked).
    std::vector<std::optional<qint32>> m_onHand;
};
