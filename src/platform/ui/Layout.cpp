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

Item::Item(const Layout &nested) : m_kind(Kind::Nested), m_nested(std::make_shared<const Layout>(nested)) {}

Item grow(Item item, int factor)
{
    item.m_stretch = factor;
    return item;
}

Item span(int columns, Item item)
{
    item.m_columnSpan = columns;
    return item;
}

Group::Group(QWidget *box, const Layout &inside) : Item(box)
{
    m_nested = std::make_shared<const Layout>(inside);
}

QLayout *Layout::build() const
{
    QLayout *layout = nullptr;
    switch (m_kind) {
    case Kind::Row:
        layout = new QHBoxLayout;
        fillBox(layout);
        break;
    case Kind::Column:
        layout = new QVBoxLayout;
        fillBox(layout);
        break;
    case Kind::Grid:
        layout = new QGridLayout;
        fillGrid(layout);
        break;
    case Kind::Fields:
        layout = new QFormLayout;
        fillFields(layout);
        break;
    }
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

void Layout::fillBox(QLayout *layout) const
{
    auto *box = static_cast<QBoxLayout *>(layout);
    for (const Item &item : m_items) {
        switch (item.m_kind) {
        case Item::Kind::Stretch:
            box->addStretch(item.m_value);
            break;
        case Item::Kind::Space:
            box->addSpacing(item.m_value);
            break;
        case Item::Kind::Widget:
        case Item::Kind::QtLayout:
        case Item::Kind::Text:
        case Item::Kind::Nested: {
            const Placed placed = place(item);
            if (placed.widget)
                box->addWidget(placed.widget, item.m_stretch);
            else
                box->addLayout(placed.layout, item.m_stretch);
            break;
        }
        case Item::Kind::Break:
        case Item::Kind::Margins:
        case Item::Kind::Spacing:
            break;
        }
    }
}

void Layout::fillGrid(QLayout *layout) const
{
    auto *grid = static_cast<QGridLayout *>(layout);
    int row = 0;
    int column = 0;
    for (const Item &item : m_items) {
        switch (item.m_kind) {
        case Item::Kind::Break:
            ++row;
            column = 0;
            break;
        case Item::Kind::Stretch:
        case Item::Kind::Space:
            // An empty cell.
            ++column;
            break;
        case Item::Kind::Widget:
        case Item::Kind::QtLayout:
        case Item::Kind::Text:
        case Item::Kind::Nested: {
            const Placed placed = place(item);
            if (placed.widget)
                grid->addWidget(placed.widget, row, column, 1, item.m_columnSpan);
            else
                grid->addLayout(placed.layout, row, column, 1, item.m_columnSpan);
            column += item.m_columnSpan;
            break;
        }
        case Item::Kind::Margins:
        case Item::Kind::Spacing:
            break;
        }
    }
}

void Layout::fillFields(QLayout *layout) const
{
    auto *form = static_cast<QFormLayout *>(layout);
    std::vector<const Item *> row;
    const auto endRow = [&] {
        if (row.empty())
            return;
        if (row.size() == 1) {
            const Placed field = place(*row[0]);
            if (field.widget)
                form->addRow(field.widget);
            else
                form->addRow(field.layout);
        } else {
            const Item &label = *row[0];
            const Placed field = place(*row[1]);
            // A label text is made into its label by the form layout itself,
            // which then knows the label's field.
            if (label.m_kind == Item::Kind::Text) {
                if (field.widget)
                    form->addRow(label.m_text, field.widget);
                else
                    form->addRow(label.m_text, field.layout);
            } else {
                Q_ASSERT_X(label.m_widget, "ui::layout::Fields", "a row's label is a text or a control");
                if (field.widget)
                    form->addRow(label.m_widget, field.widget);
                else
                    form->addRow(label.m_widget, field.layout);
            }
        }
        row.clear();
    };
    for (const Item &item : m_items) {
        switch (item.m_kind) {
        case Item::Kind::Break:
            endRow();
            break;
        case Item::Kind::Widget:
        case Item::Kind::QtLayout:
        case Item::Kind::Text:
        case Item::Kind::Nested:
            Q_ASSERT_X(row.size() < 2, "ui::layout::Fields", "a row holds a label and one field");
            row.push_back(&item);
            break;
        case Item::Kind::Stretch:
        case Item::Kind::Space:
        case Item::Kind::Margins:
        case Item::Kind::Spacing:
            break;
        }
    }
    endRow();
}

} // namespace ui::layout
