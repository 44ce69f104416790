#pragma once

// The smaller controls of the forms: thin layers over Qt widgets that keep
// the members and events the forms are written against. Indexes are as the
// forms count them: tabs, list items and list-view items from 0, status-bar
// panels and image-list pictures from 1.

#include <QDateTimeEdit>
#include <QCache>
#include <QFont>
#include <QHash>
#include <QListWidget>
#include <QMap>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QStatusBar>
#include <QStyle>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>

#include <array>
#include <functional>

class QLabel;
class QPushButton;

namespace ui {

/// Tab control. `Tab` is the current tab; setting it from code raises
/// `Click` with the tab left, as a click on a tab does. Per tab: Qt's
/// setTabVisible / setTabEnabled and the caption.
class TabControl : public QTabWidget
{
    Q_OBJECT

public:
    explicit TabControl(QWidget *parent = nullptr);

    int Tab() const { return currentIndex(); }
    void setTab(int tab);
    int Tabs() const { return count(); }
    QString TabCaption(int tab) const;
    /// An ampersand marks the next letter as the access key; one before a
    /// space ("In & Out") marks none and shows as itself.
    void setTabCaption(int tab, const QString &caption);

signals:
    void Click(int previousTab);

private:
    int m_previous = -1;
};

/// Date and time picker with the earliest and latest date the form allows.
/// A value outside them is refused (the picker keeps its value) without a
/// message, as the nurses know it.
class DatePicker : public QDateTimeEdit
{
    Q_OBJECT

public:
    explicit DatePicker(QWidget *parent = nullptr);

    QDateTime Value() const { return dateTime(); }
    /// Answers false, changing nothing, for a value out of range.
    bool setValue(const QDateTime &value);
    bool setValue(const QDate &value) { return setValue(QDateTime(value, time())); }
    QDate MinDate() const { return minimumDate(); }
    void setMinDate(const QDate &date);
    /// The earliest moment the picker takes, to the second (a schedule
    /// that may not start in the past).
    QDateTime MinDateTime() const { return minimumDateTime(); }
    void setMinDateTime(const QDateTime &moment) { setMinimumDateTime(moment); }
    QDate MaxDate() const { return maximumDate(); }
    void setMaxDate(const QDate &date);
    /// A display format as the forms write it ("MM/dd/yyyy hh:mm tt"):
    /// MM month, mm minute, hh 12-hour, HH 24-hour, tt AM/PM.
    void setCustomFormat(const QString &format);
    /// A picker with no date to show (a Null stored date): its box stays
    /// empty until a value is given or the nurse picks one. The value it
    /// keeps meanwhile is not the stored date: callers ask isBlank().
    void setBlank(bool blank);
    bool isBlank() const { return m_blank; }

signals:
    void Change();

protected:
    QString textFromDateTime(const QDateTime &value) const override;

private:
    bool m_blank = false;
};

/// Converts a picker display format to Qt's.
QString qtDateFormat(const QString &format);

/// A font whose characters all have one width, so that codes kept at fixed
/// character places line up in a list: the desktop's own fixed font when it
/// truly is fixed-pitch, else the first installed of the common fixed-pitch
/// families, else any fixed-pitch family installed.
QFont fixedPitchFont();

/// One of the style's standard pictures at a square size, decoded once per
/// program: forms built for every patient show the same few pictures.
QPixmap standardPicture(QStyle::StandardPixmap picture, int size);
/// The first family of `preferred`, then of `installed`, that
/// `isFixedPitch` confirms; "" when none does.
QString firstFixedPitchFamily(const QStringList &preferred, const QStringList &installed,
                              const std::function<bool(const QString &)> &isFixedPitch);

/// The way a check list draws its items. The lists of a form are kept from
/// one patient to the next and show the same items each time, yet drawing an
/// item afresh lays out and shapes its text three times over: an item is
/// drawn once for each look it takes (its text, tick, state, colours and
/// size) and kept as a picture, and its size is measured once per text.
/// The pictures are what the style draws, pixel for pixel; an item whose
/// look cannot be kept (a background that is not one plain colour, a
/// painter that scales) is drawn afresh. A list that shows only part of each
/// item's text derives from it and adjusts initStyleOption.
class CheckListDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    /// What sets one look of an item apart from another.
    struct Look
    {
        QString text;
        QFont font;
        qint64 palette = 0;
        QRgb background = 0;
        QRgb itemBackground = 0;
        QSize size;
        qreal pixelRatio = 1;
        int format = 0;
        int checkState = -1;
        int state = 0;
        int features = 0;
        int alignment = 0;
        int elide = 0;
        int direction = 0;
        int position = 0;
        qint64 icon = 0;
        QSize decorationSize;
        bool decorationSelected = false;
        bool operator==(const Look &other) const = default;
    };

private:
    /// Pictures of the looks drawn, in kilobytes: a few hundred items' worth.
    mutable QCache<Look, QImage> m_drawn{2048};
    mutable QHash<Look, QSize> m_sizes;
};

size_t qHash(const CheckListDelegate::Look &look, size_t seed = 0);

/// A list box whose items may carry check marks, several at once, kept in
/// sorted order when asked. The items of the exam lists carry codes at fixed
/// character positions and show in a fixed-pitch font so they line up.
/// A click by the nurse toggles the item's mark, then raises `ItemCheck`
/// and `Click`.
class CheckListBox : public QListWidget
{
    Q_OBJECT

public:
    explicit CheckListBox(QWidget *parent = nullptr);

    void setSorted(bool sorted);
    bool Sorted() const { return m_sorted; }
    void setCheckBoxes(bool on);
    void setFixedPitch(bool on);

    /// Adds an item (unchecked) at its sorted place, at the end, or before
    /// `index`; answers its index (the original's NewIndex).
    int AddItem(const QString &text, int index = -1);
    /// Removes an item; an index out of range raises std::out_of_range, as
    /// the original raised an error to the caller.
    void RemoveItem(int index);
    void Clear() { clear(); }
    int ListCount() const { return count(); }
    QString List(int index) const;
    int ListIndex() const { return currentRow(); }
    void setListIndex(int index);
    /// The check mark (or selection, without check boxes) of an item.
    bool Selected(int index) const;
    void setSelected(int index, bool selected);
    int SelCount() const;

    /// Characters `first` to `last` of an item text, counted from 1 as the
    /// forms read codes out of the items (blanks kept).
    static QString field(const QString &text, int first, int last);

signals:
    void Click();
    void ItemCheck(int index);
    void DblClick();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void toggle(int index);

    bool m_sorted = false;
    bool m_checkBoxes = true;
};

/// The department list of the entry forms: a report view with the code as
/// the item text and the name as its first sub-item.
class ListView : public QTreeWidget
{
    Q_OBJECT

public:
    explicit ListView(QWidget *parent = nullptr);

    void setColumnHeaders(const QStringList &headers, const QList<int> &widthsTwips = {});
    /// Adds an item at the end; answers its index.
    int addItem(const QString &text, const QStringList &subItems = {});
    int itemCount() const { return topLevelItemCount(); }
    QString itemText(int index) const;
    /// Sub-item `n` (from 1) of an item.
    QString subItem(int index, int n) const;
    int selectedIndex() const;
    void setSelectedIndex(int index);
    void Clear() { clear(); }

signals:
    void ItemClick(int index);
    void DblClick();
};

/// Status bar with numbered panels (from 1).
class StatusBar : public QStatusBar
{
    Q_OBJECT

public:
    explicit StatusBar(QWidget *parent = nullptr);

    void setPanelCount(int count);
    int panelCount() const { return int(m_panels.size()); }
    QString Panel(int index) const;
    void setPanel(int index, const QString &text);
    QLabel *panelLabel(int index) const;

private:
    QList<QLabel *> m_panels;
};

/// Toolbar whose buttons are known by key; a press raises `ButtonClick`.
class ToolBar : public QToolBar
{
    Q_OBJECT

public:
    explicit ToolBar(QWidget *parent = nullptr);

    QAction *addButton(const QString &key, const QString &caption, const QString &toolTip = {},
                       const QPixmap &picture = {});
    QAction *button(const QString &key) const { return m_buttons.value(key); }

signals:
    void ButtonClick(const QString &key);

private:
    QHash<QString, QAction *> m_buttons;
};

/// Pictures by number (from 1) and by key.
class ImageList
{
public:
    int add(const QPixmap &picture, const QString &key = {});
    int count() const { return int(m_pictures.size()); }
    QPixmap ListImage(int index) const { return m_pictures.value(index - 1); }
    QPixmap ListImage(const QString &key) const;

private:
    QList<QPixmap> m_pictures;
    QHash<QString, int> m_keys;
};

/// Menu items made at run time under one name, each carrying its number
/// (the original's menu control array, `mnuReport(3)`): a choice raises
/// `Click` with the number.
class MenuArray : public QObject
{
    Q_OBJECT

public:
    MenuArray(QMenu *menu, const QString &name);

    /// Adds (or replaces) item `index` with a caption; "-" adds a separator.
    QAction *load(int index, const QString &caption);
    /// Removes item `index`.
    void unload(int index);
    QAction *item(int index) const { return m_items.value(index); }
    QList<int> indexes() const { return m_items.keys(); }
    int count() const { return int(m_items.size()); }

signals:
    void Click(int index);

private:
    QPointer<QMenu> m_menu;
    QString m_name;
    QMap<int, QAction *> m_items;
};

/// A control array of buttons (`cmdOption(0)`, `cmdOption(1)`, ...): one
/// button per caption, named "name(index)", each click calling
/// `click(index)` as the form's `name_Click(Index)` handler expects.
template <std::size_t N>
void createButtonArray(QWidget *form, std::array<QPushButton *, N> &buttons, const QString &name,
                       const std::array<QString, N> &captions, const std::function<void(int)> &click);

namespace detail {
QPushButton *createArrayButton(QWidget *form, const QString &name, int index, const QString &caption,
                               const std::function<void(int)> &click);
}

template <std::size_t N>
void createButtonArray(QWidget *form, std::array<QPushButton *, N> &buttons, const QString &name,
                       const std::array<QString, N> &captions, const std::function<void(int)> &click)
{
    for (std::size_t i = 0; i < N; ++i)
        buttons[i] = detail::createArrayButton(form, name, int(i), captions[i], click);
}


/// The up-down control beside an entry box: two small arrow buttons that
/// step a value; the box beside it holds the value, the control only says
/// which way (UpClick, DownClick).
class UpDown : public QWidget
{
    Q_OBJECT

public:
    explicit UpDown(QWidget *parent = nullptr);

    QPushButton *upButton() const { return m_up; }
    QPushButton *downButton() const { return m_down; }

signals:
    void UpClick();
    void DownClick();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPushButton *m_up = nullptr;
    QPushButton *m_down = nullptr;
};

} // namespace ui
