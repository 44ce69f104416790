#pragma once

// The form kit: each control of a form is made once, with its name, and the
// form's layout is written as what it looks like.
//
//     txtEmployeeCode = ui::make<QLineEdit>(this, "txtEmployeeCode");
//     cmdOK = ui::make<QPushButton>(this, "cmdOK", "OK");
//     ...
//     using namespace ui::layout;
//     Column {
//         lblServer,
//         Fields { "Employee Code", txtEmployeeCode, br,
//                  "Access Code", txtAccessCode },
//         Row { st, cmdOK, cmdCancel },
//     }.attachTo(this);

#include <QString>

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

class QBoxLayout;
class QFormLayout;
class QGridLayout;
class QLayout;
class QWidget;

namespace ui {

/// Makes a control (or a timer, an action) of a form with its name: the
/// arguments are those of the control's constructor before its parent
/// ("OK" for a button's caption, "FROM" for a label's text).
///
///     lblFrom = ui::make<QLabel>(this, "lblFrom", "FROM");
///     Timer1 = ui::make<QTimer>(this, "Timer1");
template <class T, class Parent, class... Args>
T *make(Parent *parent, const QString &name, Args &&...args)
{
    T *control = new T(std::forward<Args>(args)..., parent);
    control->setObjectName(name);
    return control;
}

/// Frees a control of the fixed size its form gave it, so that a layout
/// sizes it from then on.
void unpin(QWidget *widget);

namespace layout {

class Layout;

/// Ends a row of a Grid or of Fields.
struct Break
{
};
inline constexpr Break br;

/// Stretchable empty space in a Row or a Column; an empty cell of a Grid.
struct Stretch
{
    int factor = 1;
};
inline constexpr Stretch st;

/// Fixed empty space in a Row or a Column, in pixels.
struct Space
{
    int size = 0;
};

/// The margins around a layout's items, in pixels.
struct Margins
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};
inline constexpr Margins noMargin{};

/// The space between a layout's items, in pixels.
struct Spacing
{
    int size = 0;
};

/// One entry of a layout: a control, a label text, a nested layout, a Qt
/// layout made elsewhere (a form's answer-button row), or one of the marks
/// above.
class Item
{
public:
    Item(QWidget *widget);
    Item(QLayout *layout);
    /// A label showing the text; in Fields, the label of its row.
    Item(const QString &text);
    Item(const char *text);
    Item(Break);
    Item(Stretch stretch);
    Item(Space space);
    Item(Margins margins);
    Item(Spacing spacing);
    Item(const Layout &nested);

private:
    friend class Layout;
    friend Item grow(Item item, int factor);
    friend Item span(int columns, Item item);
    friend class Group;

    enum class Kind { Widget, QtLayout, Text, Break, Stretch, Space, Margins, Spacing, Nested };
    Kind m_kind;
    QWidget *m_widget = nullptr;
    QLayout *m_qtLayout = nullptr;
    QString m_text;
    int m_value = 0;
    Margins m_margins;
    /// A nested layout; with m_widget, the layout inside that widget.
    std::shared_ptr<const Layout> m_nested;
    int m_stretch = 0;
    int m_columnSpan = 1;
};

/// An item that takes the room left over in its Row or Column, shared with
/// the other growing items by their factors.
Item grow(Item item, int factor = 1);
/// An item that spans `columns` columns of its Grid.
Item span(int columns, Item item);

/// A group box or frame of the form holding its own layout.
///
///     Group(fraDates, Grid { lblFrom, dtpFrom, br, lblTo, dtpTo })
class Group : public Item
{
public:
    Group(QWidget *box, const Layout &inside);
};

/// Items laid out in order: side by side (Row), one under the other
/// (Column), in a grid whose rows end with `br` (Grid), or in rows of a
/// label and its field ending with `br` (Fields).
class Layout
{
public:
    /// Makes the Qt layout. The controls in it become children of the widget
    /// that the layout is finally set on.
    QLayout *build() const;
    /// Lays the items out in `widget`, which has no layout yet.
    void attachTo(QWidget *widget) const;

protected:
    enum class Kind { Row, Column, Grid, Fields };
    Layout(Kind kind, std::initializer_list<Item> items) : m_kind(kind), m_items(items) {}

private:
    /// What an item puts into a cell or a row: a widget or a layout.
    struct Placed
    {
        QWidget *widget = nullptr;
        QLayout *layout = nullptr;
    };
    static bool isPlaced(const Item &item);
    static Placed place(const Item &item);
    QLayout *fillBox(QBoxLayout *box) const;
    QLayout *fillGrid(QGridLayout *grid) const;
    QLayout *fillFields(QFormLayout *form) const;

    Kind m_kind;
    std::vector<Item> m_items;
};

class Row : public Layout
{
public:
    Row(std::initializer_list<Item> items) : Layout(Kind::Row, items) {}
};

class Column : public Layout
{
public:
    Column(std::initializer_list<Item> items) : Layout(Kind::Column, items) {}
};

class Grid : public Layout
{
public:
    Grid(std::initializer_list<Item> items) : Layout(Kind::Grid, items) {}
};

class Fields : public Layout
{
public:
    Fields(std::initializer_list<Item> items) : Layout(Kind::Fields, items) {}
};

} // namespace layout
} // namespace ui
