/*
 * Turns a form's written description, a tree of items, into Qt layouts. The constructors record
 * what each entry is; no Qt layout is made until build() runs, which picks the filler for its kind
 * and then applies margins and spacing. The fillers pass each entry that takes up room to place(),
 * which yields a widget or a layout and builds nested descriptions on the way, so the tree is
 * built from the inside out. attachTo() sets the finished layout on a widget, which then becomes
 * the parent of the controls in it.
 */
#include "platform/ui/Layout.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QWidget>

namespace ui::layout {

Item::Item(QWidget *widget) : m_kind(Kind::Widget), m_widget(widget) {}

Item::Item(QLayout *layout) : m_kind(Kind::QtLayout), m_qtLayout(layout) {}

Item::Item(const QString &text) : m_kind(Kind::Text), m_text(text) {}

Item::Item(const char *text) : m_kind(Kind::Text), m_text(QString::fromUtf8(text)) {}

Item::Item(Break) : m_kind(Kind::Break) {}

Item::Item(Stretch stretch) : m_kind(Kind::Stretch), m_value(stretch.factor) {}

Item::Item(Space space) : m_kind(Kind::Space), m_value(space.size) {}

Item::Item(Margins margins) : m_kind(Kind::Margins), m_margins(margins) {}

Item::Item(Spacing spacing) : m_kind(Kind::Spacing), m_value(spacing.size) {}

// Copies the description, since the nested one is usually a temporary that ends with the
// expression. Only the Layout part is copied, which loses nothing: Row, Column, Grid and Fields
// add no fields of their own.
Item::Item(const Layout &nested) : m_kind(Kind::Nested), m_nested(std::make_shared<const Layout>(nested)) {}

// Only fillBox() reads the factor; in a Grid or in Fields it has no effect.
Item grow(Item item, int factor)
{
    item.m_stretch = factor;
    return item;
}

// Only fillGrid() reads the span.
Item span(int columns, Item item)
{
    item.m_columnSpan = columns;
    return item;
}

// The kind stays Widget although m_nested is set too; place() relies on that pair to lay out the
// box's inside.
Group::Group(QWidget *box, const Layout &inside) : Item(box)
{
    m_nested = std::make_shared<const Layout>(inside);
}

QLayout *Layout::build() const
{
    QLayout *layout = nullptr;
    switch (m_kind) {
    case Kind::Row:
        layout = fillBox(new QHBoxLayout);
        break;
    case Kind::Column:
        layout = fillBox(new QVBoxLayout);
        break;
    case Kind::Grid:
        layout = fillGrid(new QGridLayout);
        break;
    case Kind::Fields:
        layout = fillFields(new QFormLayout);
        break;
    }
    // A second pass, so these two marks may stand anywhere among the items; if one is repeated,
    // the last wins.
    for (const Item &item : m_items) {
        if (item.m_kind == Item::Kind::Margins)
            layout->setContentsMargins(item.m_margins.left, item.m_margins.top, item.m_margins.right,
                                       item.m_margins.bottom);
        else if (item.m_kind == Item::Kind::Spacing)
            layout->setSpacing(item.m_value);
    }
    return layout;
}

void Layout::attachTo(QWidget *widget) const
{
    Q_ASSERT_X(!widget->layout(), "ui::layout::Layout::attachTo", "the widget has a layout already");
    widget->setLayout(build());
}

Layout::Placed Layout::place(const Item &item)
{
    if (item.m_widget) {
        // A group box or frame gets its own layout before it is placed.
        if (item.m_nested)
            item.m_nested->attachTo(item.m_widget);
        return {item.m_widget, nullptr};
    }
    if (item.m_qtLayout)
        return {nullptr, item.m_qtLayout};
    if (item.m_nested)
        return {nullptr, item.m_nested->build()};
    return {new QLabel(item.m_text), nullptr};
}

// False for the marks, which must not reach place(): it would make an empty label of them.
bool Layout::isPlaced(const Item &item)
{
    return item.m_kind == Item::Kind::Widget || item.m_kind == Item::Kind::QtLayout ||
           item.m_kind == Item::Kind::Text || item.m_kind == Item::Kind::Nested;
}

QLayout *Layout::fillBox(QBoxLayout *box) const
{
    for (const Item &item : m_items) {
        if (item.m_kind == Item::Kind::Stretch) {
            box->addStretch(item.m_value);
        } else if (item.m_kind == Item::Kind::Space) {
            box->addSpacing(item.m_value);
        } else if (isPlaced(item)) {
            const Placed placed = place(item);
            if (placed.widget)
                box->addWidget(placed.widget, item.m_stretch);
            else
                box->addLayout(placed.layout, item.m_stretch);
        }
    }
    return box;
}

QLayout *Layout::fillGrid(QGridLayout *grid) const
{
    // The grid { lblFrom, dtpFrom, br, lblTo, dtpTo } fills cells (0,0), (0,1), (1,0) and (1,1).
    int row = 0;
    int column = 0;
    for (const Item &item : m_items) {
        if (item.m_kind == Item::Kind::Break) {
            ++row;
            column = 0;
        } else if (item.m_kind == Item::Kind::Stretch || item.m_kind == Item::Kind::Space) {
            ++column; // an empty cell
        } else if (isPlaced(item)) {
            const Placed placed = place(item);
            if (placed.widget)
                grid->addWidget(placed.widget, row, column, 1, item.m_columnSpan);
            else
                grid->addLayout(placed.layout, row, column, 1, item.m_columnSpan);
            // After an item spanning 2 columns from column 0, the next one lands in column 2.
            column += item.m_columnSpan;
        }
    }
    return grid;
}

QLayout *Layout::fillFields(QFormLayout *form) const
{
    const auto addRow = [form](const auto &label, const Placed &field) {
        if (field.widget)
            form->addRow(label, field.widget);
        else
            form->addRow(label, field.layout);
    };
    // Pointers into m_items, which stays unchanged while the layout is built.
    std::vector<const Item *> row;
    const auto endRow = [&] {
        // A lone item takes the whole width of the form; an empty row adds nothing, so a `br` at
        // the end does no harm.
        if (row.size() == 1) {
            const Placed field = place(*row[0]);
            if (field.widget)
                form->addRow(field.widget);
            else
                form->addRow(field.layout);
        } else if (row.size() == 2) {
            // A label text is made into its label by the form layout itself,
            // which then knows the label's field.
            const Item &label = *row[0];
            Q_ASSERT_X(label.m_kind == Item::Kind::Text || label.m_widget, "ui::layout::Fields",
                       "a row's label is a text or a control");
            if (label.m_kind == Item::Kind::Text)
                addRow(label.m_text, place(*row[1]));
            else
                addRow(label.m_widget, place(*row[1]));
        }
        row.clear();
    };
    for (const Item &item : m_items) {
        if (item.m_kind == Item::Kind::Break) {
            endRow();
        } else if (isPlaced(item)) {
            Q_ASSERT_X(row.size() < 2, "ui::layout::Fields", "a row holds a label and one field");
            row.push_back(&item);
        }
    }
    // The last row needs no `br` after it.
    endRow();
    return form;
}

} // namespace ui::layout

namespace ui {

void unpin(QWidget *widget)
{
    // A fixed size is a minimum and a maximum that are equal, so both go back to Qt's defaults.
    widget->setMinimumSize(0, 0);
    widget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

} // namespace ui
