/*
 * Puts the properties and events the program's forms use on top of Qt widgets: tabs, dates, check
 * lists, tables, status and tool bars, picture lists, menu and button arrays. Qt's signals and
 * input events come in through connects and overridden handlers and leave as Click, Change,
 * ItemCheck and the like, with the row, key or index where there is one. In the check list a press
 * or the space bar runs through toggle and setSelected, while its delegate keeps measured sizes
 * and drawn rows under a Look, so a repeated row costs a lookup. The earlier tab and the blank
 * mark of a date are brought up to date before the signal goes out, so a handler reads them
 * current. List rows count from 0, status panels and pictures from 1.
 */
#include "platform/ui/Controls.h"

#include "platform/db/Clock.h"

#include "platform/ui/Convert.h"
#include "platform/ui/ErrorBoundary.h"

#include <QLineEdit>
#include <QAbstractItemView>
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPushButton>

#include <stdexcept>

namespace ui {

// ---- TabControl

TabControl::TabControl(QWidget *parent) : QTabWidget(parent)
{
    // Click carries the tab that was left, not the one now shown: going from tab 0 to tab 2 emits
    // Click(0), and a handler reads the new tab from currentIndex().
    connect(this, &QTabWidget::currentChanged, this, [this](int tab) {
        const int previous = m_previous;
        // Stored before the emit, so a handler that switches tabs again finds the right tab to be
        // left.
        m_previous = tab;
        // A negative index means no tab was shown before, so there is none to report as left.
        if (previous >= 0 && previous != tab)
            emit Click(previous);
    });
}

// Shows a tab by program. An index out of range is ignored, and the tab already shown raises no
// Click, because Qt then sends no currentChanged.
void TabControl::setTab(int tab)
{
    if (tab < 0 || tab >= count())
        return;
    // With no earlier tab noted, the one shown now is taken as the tab being left; otherwise the
    // change below would pass without a Click.
    if (m_previous < 0)
        m_previous = currentIndex();
    setCurrentIndex(tab);
}

// Undoes the doubling of setTabCaption: a tab text of "Lab && Ward" is answered as "Lab & Ward".
// An ampersand before a letter, which marks the shortcut key, comes back as it is.
QString TabControl::TabCaption(int tab) const
{
    QString caption = tabText(tab);
    return caption.replace(QLatin1String("&& "), QLatin1String("& "));
}

// Qt takes a single ampersand as the mark of a shortcut key, so one followed by a space is doubled
// to be drawn as itself: "Lab & Ward" is set as "Lab && Ward". "&Lab" keeps its shortcut, and an
// ampersand at the very end is left single.
void TabControl::setTabCaption(int tab, const QString &caption)
{
    QString shown;
    shown.reserve(caption.size() + 2);
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const QChar c = caption.at(i);
        const QChar next = i + 1 < caption.size() ? caption.at(i + 1) : QChar();
        shown += c;
        if (c != u'&')
            continue;
        // A pair already doubled is copied whole and the index moved past it, so its second half
        // is not looked at again and doubled once more.
        if (next == u'&')
            shown += caption.at(++i);
        else if (next == u' ')
            shown += u'&';
    }
    setTabText(tab, shown);
}

// ---- DatePicker

QString qtDateFormat(const QString &format)
{
    // Only the AM/PM marks are rewritten, the other letters pass as they are: "hh:mm tt" becomes
    // "hh:mm AP" and "h:mm t" becomes "h:mm A". The pattern for the lone mark wants no letter on
    // either side, so a "t" within a word stays.
    QString result = format;
    result.replace(QLatin1String("tt"), QLatin1String("AP"));
    // A lone "t" is the one-letter AM/PM mark.
    static const QRegularExpression loneT(QStringLiteral("(?<![A-Za-z])t(?![A-Za-z])"));
    result.replace(loneT, QStringLiteral("A"));
    return result;
}

DatePicker::DatePicker(QWidget *parent) : QDateTimeEdit(parent)
{
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    // Set before the connects below, so building the control raises no Change.
    setDateTime(db::Clock::computerNow());
    // A date picked or typed is a date again.
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] { setBlank(false); });
    // Connected after the handler that lifts the blank mark. Qt calls slots in the order they were
    // connected, so a Change handler already finds the picker no longer blank.
    connect(this, &QDateTimeEdit::dateTimeChanged, this, &DatePicker::Change);
}

// Answers false and leaves the date and the blank mark as they were when the value is invalid or
// outside the minimum and maximum.
bool DatePicker::setValue(const QDateTime &value)
{
    if (!value.isValid() || value < minimumDateTime() || value > maximumDateTime())
        return false;
    // Needed beside the handler in the constructor: setting the date the picker already holds
    // sends no dateTimeChanged, and a blank picker would then stay blank.
    setBlank(false);
    setDateTime(value);
    return true;
}

void DatePicker::setBlank(bool blank)
{
    // The constructor's handler calls this on each change of date; without this return the text
    // would be written anew each time, even while the user types.
    if (m_blank == blank)
        return;
    m_blank = blank;
    // The text comes from textFromDateTime, which reads m_blank, so the mark must be set before
    // this line.
    lineEdit()->setText(textFromDateTime(dateTime()));
}

QString DatePicker::textFromDateTime(const QDateTime &value) const
{
    return m_blank ? QString() : QDateTimeEdit::textFromDateTime(value);
}

void DatePicker::setMinDate(const QDate &date)
{
    setMinimumDate(date);
}

void DatePicker::setMaxDate(const QDate &date)
{
    setMaximumDate(date);
}

void DatePicker::setCustomFormat(const QString &format)
{
    setDisplayFormat(qtDateFormat(format));
}

QPixmap standardPicture(QStyle::StandardPixmap picture, int size)
{
    // Kept to the end of the program; never destroyed after the application.
    static auto *decoded = new QHash<QPair<int, int>, QPixmap>;
    // The size is part of the key, so one picture asked for at 16 and at 32 pixels is kept twice.
    // The style in force at the first call for a pair decides the pixmap that later calls get.
    const QPair<int, int> key(int(picture), size);
    auto found = decoded->constFind(key);
    if (found == decoded->constEnd())
        found = decoded->insert(key, QApplication::style()->standardIcon(picture).pixmap(size, size));
    return *found;
}

// ---- CheckListDelegate

size_t qHash(const CheckListDelegate::Look &look, size_t seed)
{
    // Serves the stores of sizes and of drawn pictures alike. Looks that compare equal must hash
    // equal, so a field may be added here only if the comparison of looks takes it in too.
    return qHashMulti(seed, look.text, look.font, look.palette, look.background, look.itemBackground,
                      look.size.width(), look.size.height(), look.pixelRatio, look.format, look.checkState,
                      look.state, look.features, look.alignment, look.elide, look.direction, look.position,
                      look.icon, look.decorationSize.width(), look.decorationSize.height(), look.decorationSelected);
}

namespace {

/// What of an item's option its measured size depends on: not its state,
/// colours or tick, only whether it has a check box.
CheckListDelegate::Look measuredLook(const QStyleOptionViewItem &option)
{
    // Fields left out keep their defaults, so a ticked and an unticked row with the same text
    // share one measured size. paint() starts from this look as well and fills in the rest.
    CheckListDelegate::Look look;
    look.text = option.text;
    look.font = option.font;
    look.features = int(option.features);
    look.alignment = int(option.displayAlignment);
    look.direction = int(option.direction);
    look.position = int(option.decorationPosition);
    // Only whether there is an icon counts here, as its room is given by decorationSize; paint()
    // puts the icon's own key in its place.
    look.icon = option.icon.isNull() ? 0 : 1;
    look.decorationSize = option.decorationSize;
    // Wrapped text is measured within the item's width.
    if (option.features & QStyleOptionViewItem::WrapText)
        look.size = QSize(option.rect.width(), 0);
    return look;
}

QStyle *styleOf(const QStyleOptionViewItem &option)
{
    return option.widget ? option.widget->style() : QApplication::style();
}

} // namespace

QSize CheckListDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // A size the model gives goes before any measuring and is not stored.
    const QVariant given = index.data(Qt::SizeHintRole);
    if (given.isValid())
        return given.toSize();
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const Look look = measuredLook(opt);
    const auto found = m_sizes.constFind(look);
    if (found != m_sizes.constEnd())
        return *found;
    const QSize size = styleOf(opt)->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), opt.widget);
    // A list whose texts keep changing does not grow the store without end.
    if (m_sizes.size() >= 4096)
        m_sizes.clear();
    m_sizes.insert(look, size);
    return size;
}

void CheckListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    QStyle *style = styleOf(opt);
    // The plain way of drawing, straight onto the target. Each case below that a kept picture
    // cannot match ends here.
    const auto drawHere = [&] { style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget); };

    // A picture stands for the item only where what lies under it is the
    // list's own plain background and it lands on whole pixels. The current,
    // selected or hovered item (one at a time) is drawn afresh: the style's
    // shading of it rounds a shade differently when drawn at another place.
    const auto *view = qobject_cast<const QAbstractItemView *>(opt.widget);
    const QWidget *viewport = view ? view->viewport() : nullptr;
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    const QTransform &transform = painter->worldTransform();
    constexpr QStyle::State highlighted = QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver;
    // A list that does not fill its own background, a scaled or turned painter, an offset such as
    // 10.5, a pixel ratio such as 1.25 and an empty rectangle are all drawn directly too.
    if (!viewport || !viewport->autoFillBackground() || (opt.state & highlighted)
        || transform.type() > QTransform::TxTranslate
        || transform.dx() != qRound(transform.dx()) || transform.dy() != qRound(transform.dy()) || ratio != qRound(ratio)
        || opt.rect.isEmpty()) {
        drawHere();
        return;
    }
    // The picture is opaque and covers what lies beneath it, so it can stand in only where that is
    // one solid colour; a gradient or a texture would depend on the row's place.
    const QBrush under = viewport->palette().brush(viewport->backgroundRole());
    const Qt::BrushStyle own = opt.backgroundBrush.style();
    if (under.style() != Qt::SolidPattern || !under.isOpaque() || (own != Qt::NoBrush && own != Qt::SolidPattern)) {
        drawHere();
        return;
    }

    // The picture is drawn in the pixel format of what it is drawn onto:
    // blending the antialiased edges in another format can round a shade
    // differently.
    const QPaintDevice *target = painter->paintEngine() ? painter->paintEngine()->paintDevice() : nullptr;
    // Stays invalid for a target that is neither an image nor a pixmap, such as a printer, and the
    // item is then drawn directly.
    QImage::Format format = QImage::Format_Invalid;
    if (target && target->devType() == QInternal::Image)
        format = static_cast<const QImage *>(target)->format();
    else if (target && target->devType() == QInternal::Pixmap)
        format = static_cast<const QPixmap *>(target)->hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                          : QImage::Format_RGB32;
    if (format == QImage::Format_Invalid || format == QImage::Format_Mono || format == QImage::Format_MonoLSB) {
        drawHere();
        return;
    }

    // What changes the drawn pixels must be in this look, or a row would be shown with the picture
    // of another. The place of the row is left out on purpose, so equal rows share a picture
    // wherever they stand.
    Look look = measuredLook(opt);
    look.palette = opt.palette.cacheKey();
    // The list's background and the item's own, which the picture holds.
    look.background = under.color().rgba();
    look.itemBackground = own == Qt::SolidPattern ? opt.backgroundBrush.color().rgba() : 0;
    look.size = opt.rect.size();
    look.pixelRatio = ratio;
    look.format = int(format);
    // -1 keeps a row without a check box apart from an unticked one, whose state is 0.
    look.checkState = (opt.features & QStyleOptionViewItem::HasCheckIndicator) ? int(opt.checkState) : -1;
    look.state = int(opt.state);
    look.elide = int(opt.textElideMode);
    look.icon = opt.icon.cacheKey();
    look.decorationSelected = opt.showDecorationSelected;
    if (const QImage *drawn = m_drawn.object(look)) {
        painter->drawImage(opt.rect.topLeft(), *drawn);
        return;
    }

    // The picture holds device pixels: a row of 200 by 20 at a ratio of 2 needs 400 by 40. With
    // the ratio set on it, it is still drawn in the row's own units.
    auto *picture = new QImage(opt.rect.size() * ratio, format);
    picture->setDevicePixelRatio(ratio);
    picture->fill(under.color());
    {
        // This painter lives in a block of its own so that it has finished before the picture is
        // drawn or stored.
        QPainter on(picture);
        // A new painter starts with defaults, so what the style may take from the caller's painter
        // is copied over.
        on.setRenderHints(painter->renderHints());
        on.setFont(painter->font());
        on.setPen(painter->pen());
        on.setLayoutDirection(painter->layoutDirection());
        QStyleOptionViewItem at = opt;
        // The picture's coordinates start at its own corner, not at the row's place in the list.
        at.rect.moveTo(0, 0);
        style->drawControl(QStyle::CE_ItemViewItem, &at, &on, opt.widget);
    }
    painter->drawImage(opt.rect.topLeft(), *picture);
    // Comes after the drawing because the store takes ownership and may delete the picture at once
    // if it costs more than the store holds. The cost is in kilobytes, at least 1: the 400 by 40
    // picture at 4 bytes a pixel is 64000 bytes and costs 62.
    m_drawn.insert(look, picture, int(qMax<qsizetype>(1, picture->sizeInBytes() / 1024)));
}

// ---- CheckListBox

CheckListBox::CheckListBox(QWidget *parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(new CheckListDelegate(this));
}

void CheckListBox::setSorted(bool sorted)
{
    m_sorted = sorted;
    if (sorted)
        sortItems();
}

void CheckListBox::setCheckBoxes(bool on)
{
    m_checkBoxes = on;
    for (int i = 0; i < count(); ++i) {
        // Writing back the state just read looks idle but is what brings up the box: an item
        // without a stored state reads as unticked, and a box is drawn only once a state is
        // stored. Removing the state below takes the box away, and the tick with it.
        if (on)
            item(i)->setCheckState(item(i)->checkState());
        else
            item(i)->setData(Qt::CheckStateRole, QVariant());
    }
}

QString firstFixedPitchFamily(const QStringList &preferred, const QStringList &installed,
                              const std::function<bool(const QString &)> &isFixedPitch)
{
    // The preferred families are tried in their order before the installed ones, and the first to
    // pass is taken. The result is empty when none passes.
    for (const QStringList *families : {&preferred, &installed}) {
        for (const QString &family : *families) {
            if (!family.isEmpty() && isFixedPitch(family))
                return family;
        }
    }
    return {};
}

namespace {

/// True when the font that `family` resolves to draws every character with
/// one width. The desktop's "fixed" font may be a proportional one where no
/// fixed-pitch font is configured, so the drawn widths decide.
bool drawsFixedPitch(const QString &family)
{
    QFont font(family);
    font.setStyleHint(QFont::TypeWriter);
    // QFontInfo tells of the font really used, which may be a substitute when the family is not
    // installed.
    if (!QFontInfo(font).fixedPitch())
        return false;
    const QFontMetricsF metrics(font);
    const qreal width = metrics.horizontalAdvance(QLatin1Char('W'));
    // Narrow characters are held against the wide W: in a proportional font "i" or "." is
    // narrower, and the family is refused.
    for (const QChar c : {QLatin1Char('i'), QLatin1Char('1'), QLatin1Char(' '), QLatin1Char('.')}) {
        if (!qFuzzyCompare(metrics.horizontalAdvance(c), width))
            return false;
    }
    return true;
}

} // namespace

QFont fixedPitchFont()
{
    // Families of the hospital's Windows computers and of the usual Linux
    // desktops, after the desktop's own fixed font.
    const QFont system = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const QStringList preferred{system.family(),         QStringLiteral("Consolas"),
                                QStringLiteral("Courier New"), QStringLiteral("DejaVu Sans Mono"),
                                QStringLiteral("Liberation Mono"), QStringLiteral("Noto Sans Mono"),
                                QStringLiteral("Cousine"),       QStringLiteral("Nimbus Mono PS"),
                                QStringLiteral("FreeMono"),      QStringLiteral("Courier")};
    QStringList installed = QFontDatabase::families();
    // Thins the list by the database's own mark first, so fewer families have their widths
    // measured.
    installed.removeIf([](const QString &family) { return !QFontDatabase::isFixedPitch(family); });
    const QString family = firstFixedPitchFamily(preferred, installed, drawsFixedPitch);
    // With no fixed-pitch family at all, the font still asks for one.
    QFont font = family.isEmpty() || family == system.family() ? system : QFont(family);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

void CheckListBox::setFixedPitch(bool on)
{
    // A default QFont sets nothing of its own, so the list goes back to the font it inherits.
    setFont(on ? fixedPitchFont() : QFont());
}

// Answers the row the text landed in. A sorted list ignores `index`; an unsorted one appends when
// it is out of range.
int CheckListBox::AddItem(const QString &text, int index)
{
    auto *entry = new QListWidgetItem(text);
    // The items are not made user-checkable, so Qt does not flip a tick by itself; toggle() would
    // otherwise undo it or be undone.
    entry->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (m_checkBoxes)
        entry->setCheckState(Qt::Unchecked);
    int row = count();
    if (m_sorted) {
        // The sorted list's own order: by text, regardless of letter case.
        row = 0;
        // Passes equal texts too, so a duplicate goes after those already there: "beta" added to
        // Alpha, Beta, Gamma lands in row 2.
        while (row < count() && QString::compare(item(row)->text(), text, Qt::CaseInsensitive) <= 0)
            ++row;
    } else if (index >= 0 && index <= count()) {
        row = index;
    }
    insertItem(row, entry);
    return row;
}

void CheckListBox::RemoveItem(int index)
{
    if (index < 0 || index >= count())
        throw std::out_of_range("Invalid list index");
    // takeItem hands the item over to the caller, so it must be deleted here.
    delete takeItem(index);
}

QString CheckListBox::List(int index) const
{
    const QListWidgetItem *entry = item(index);
    return entry ? entry->text() : QString();
}

void CheckListBox::setListIndex(int index)
{
    setCurrentRow(index);
}

// With check boxes the tick counts, not the highlight; without them the highlight does. An index
// out of range answers false.
bool CheckListBox::Selected(int index) const
{
    const QListWidgetItem *entry = item(index);
    if (!entry)
        return false;
    return m_checkBoxes ? entry->checkState() == Qt::Checked : entry->isSelected();
}

void CheckListBox::setSelected(int index, bool selected)
{
    QListWidgetItem *entry = item(index);
    if (!entry)
        return;
    if (m_checkBoxes) {
        entry->setCheckState(selected ? Qt::Checked : Qt::Unchecked);
        // Sent for changes by program as well as by the user, and even when the tick was already
        // in the asked state.
        emit ItemCheck(index);
    } else {
        entry->setSelected(selected);
    }
}

int CheckListBox::SelCount() const
{
    int n = 0;
    for (int i = 0; i < count(); ++i)
        n += Selected(i) ? 1 : 0;
    return n;
}

QString CheckListBox::field(const QString &text, int first, int last)
{
    if (first < 1 || last < first)
        return {};
    // Positions count from 1 and both ends are included: 3 to 5 of "ABCDEFG" is mid(2, 3), "CDE".
    // A text that ends sooner gives what there is.
    return text.mid(first - 1, last - first + 1);
}

void CheckListBox::toggle(int index)
{
    // The row becomes current first, then the tick changes and ItemCheck goes out, and Click comes
    // last, so a Click handler reads both the new row and the new tick.
    setCurrentRow(index);
    if (m_checkBoxes)
        setSelected(index, !Selected(index));
    emit Click();
}

// A left press on a row is handled here whole and not passed on; other buttons and presses on
// empty room go to the list's own handling.
void CheckListBox::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid()) {
        toggle(index.row());
        return;
    }
    QListWidget::mousePressEvent(event);
}

void CheckListBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid()) {
        // The second press of a double-click toggles too, as a click does.
        toggle(index.row());
        emit DblClick();
        return;
    }
    QListWidget::mouseDoubleClickEvent(event);
}

void CheckListBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space && currentRow() >= 0) {
        toggle(currentRow());
        return;
    }
    QListWidget::keyPressEvent(event);
}

// ---- ListView

ListView::ListView(QWidget *parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setColumnCount(2);
    setHeaderLabels({QStringLiteral("Code"), QStringLiteral("Department")});
    connect(this, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item, int) { emit ItemClick(indexOfTopLevelItem(item)); });
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this] { emit DblClick(); });
}

void ListView::setColumnHeaders(const QStringList &headers, const QList<int> &widthsTwips)
{
    // The columns must exist before their widths are set. With fewer widths than headers, the
    // remaining columns keep the widths they have.
    setColumnCount(int(headers.size()));
    setHeaderLabels(headers);
    for (int i = 0; i < widthsTwips.size(); ++i)
        setColumnWidth(i, twipsToPixelsX(widthsTwips.at(i)));
}

int ListView::addItem(const QString &text, const QStringList &subItems)
{
    // The text goes into column 0, so the first sub-item is column 1, the number subItem() takes
    // for it.
    QStringList columns{text};
    columns += subItems;
    addTopLevelItem(new QTreeWidgetItem(columns));
    return topLevelItemCount() - 1;
}

QString ListView::itemText(int index) const
{
    const QTreeWidgetItem *entry = topLevelItem(index);
    return entry ? entry->text(0) : QString();
}

QString ListView::subItem(int index, int n) const
{
    const QTreeWidgetItem *entry = topLevelItem(index);
    return entry ? entry->text(n) : QString();
}

int ListView::selectedIndex() const
{
    // Goes by the current item, and is -1 when there is none.
    return currentItem() ? indexOfTopLevelItem(currentItem()) : -1;
}

void ListView::setSelectedIndex(int index)
{
    // An index that names no row is ignored, so passing -1 leaves the current row as it is.
    if (QTreeWidgetItem *entry = topLevelItem(index))
        setCurrentItem(entry);
}

// ---- StatusBar

StatusBar::StatusBar(QWidget *parent) : QStatusBar(parent) {}

void StatusBar::setPanelCount(int count)
{
    // Adds or deletes at the end only, so the panels that stay keep their numbers and texts. The
    // equal stretch shares the width among them.
    while (m_panels.size() < count) {
        auto *label = new QLabel(this);
        label->setObjectName(QStringLiteral("Panel%1").arg(m_panels.size() + 1));
        addPermanentWidget(label, 1);
        m_panels.append(label);
    }
    while (m_panels.size() > count)
        delete m_panels.takeLast();
}

QString StatusBar::Panel(int index) const
{
    const QLabel *label = panelLabel(index);
    return label ? label->text() : QString();
}

void StatusBar::setPanel(int index, const QString &text)
{
    // Writing past the last panel adds the missing ones: setPanel(3, ...) on a bar with one panel
    // makes the second, empty, and the third.
    if (index > m_panels.size())
        setPanelCount(index);
    if (QLabel *label = panelLabel(index))
        label->setText(text);
}

QLabel *StatusBar::panelLabel(int index) const
{
    // Panel 1 is at position 0. A number with no panel, 0 included, gives null, which the callers
    // check.
    return m_panels.value(index - 1);
}

// ---- ToolBar

ToolBar::ToolBar(QWidget *parent) : QToolBar(parent)
{
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

QAction *ToolBar::addButton(const QString &key, const QString &caption, const QString &toolTip,
                            const QPixmap &picture)
{
    QAction *action = addAction(caption);
    action->setObjectName(key);
    action->setToolTip(toolTip.isEmpty() ? caption : toolTip);
    if (!picture.isNull())
        action->setIcon(QIcon(picture));
    // The key is copied into the handler, so the button goes on reporting it after the caller's
    // string is gone.
    connect(action, &QAction::triggered, this, [this, key] { emit ButtonClick(key); });
    m_buttons.insert(key, action);
    return action;
}

// ---- ImageList

int ImageList::add(const QPixmap &picture, const QString &key)
{
    m_pictures.append(picture);
    if (!key.isEmpty())
        m_keys.insert(key, int(m_pictures.size()));
    // The size after appending is the new picture's number, counted from 1, and the same number
    // was stored under the key. A picture without a key can be reached by number only.
    return int(m_pictures.size());
}

QPixmap ImageList::ListImage(const QString &key) const
{
    // An unknown key is looked up as 0, a number that add() never gives out.
    return ListImage(m_keys.value(key, 0));
}

// ---- MenuArray

MenuArray::MenuArray(QMenu *menu, const QString &name) : QObject(menu), m_menu(menu), m_name(name) {}

QAction *MenuArray::load(int index, const QString &caption)
{
    // Loading a number already in use replaces its item instead of adding a second one.
    unload(index);
    QAction *action = new QAction(caption, m_menu);
    action->setObjectName(QStringLiteral("%1(%2)").arg(m_name).arg(index));
    action->setData(index);
    if (caption == QLatin1String("-"))
        action->setSeparator(true);
    // Items stay in the order of their numbers.
    QAction *before = nullptr;
    // Finds the item with the next higher number: with 1 and 5 loaded, 3 goes before 5. For 7
    // there is none, and a null `before` puts the item at the end of the menu.
    auto next = m_items.upperBound(index);
    if (next != m_items.end())
        before = next.value();
    m_menu->insertAction(before, action);
    connect(action, &QAction::triggered, this, [this, index] { emit Click(index); });
    m_items.insert(index, action);
    return action;
}

void MenuArray::unload(int index)
{
    if (QAction *action = m_items.take(index)) {
        if (m_menu)
            m_menu->removeAction(action);
        // Deleted only once control is back in the event loop, so a Click handler may unload the
        // very item that was clicked.
        action->deleteLater();
    }
}

// ---- control arrays

QPushButton *detail::createArrayButton(QWidget *form, const QString &name, int index, const QString &caption,
                                       const std::function<void(int)> &click)
{
    auto *button = new QPushButton(caption, form);
    button->setObjectName(QStringLiteral("%1(%2)").arg(name).arg(index));
    // The form's handler runs inside the error boundary and as the nurse's
    // click, as every handler connected through the form kit does: whether
    // the button was clicked, pressed by its key or clicked by the program,
    // a fault after a kept save is told as kept.
    const QString where = QStringLiteral("%1.%2_Click").arg(QString::fromLatin1(form->metaObject()->className()), name);
    // The form is the context of the connection as well as the button's parent, so the handler is
    // not called once the form is gone.
    QObject::connect(button, &QPushButton::clicked, form, [form, button, click, index, where] {
        const ClickUnderWay underWay(form);
        auto run = [&] { click(index); };
        detail::runClick(button, run, [&where] { return where; });
    });
    return button;
}


UpDown::UpDown(QWidget *parent) : QWidget(parent)
{
    m_up = new QPushButton(QString(QChar(0x25B2)), this);
    m_down = new QPushButton(QString(QChar(0x25BC)), this);
    for (QPushButton *button : {m_up, m_down}) {
        // The arrows take no focus, so it stays with the field the user is in.
        button->setFocusPolicy(Qt::NoFocus);
        // An arrow held down keeps sending clicked, and so UpClick or DownClick, until it is let
        // go.
        button->setAutoRepeat(true);
        QFont small = button->font();
        // 60 percent of the font's size but at least 5 points: 9 gives 5.4, 8 gives 5. A font set
        // in pixels reports -1 and gets 5 as well.
        small.setPointSizeF(qMax(5.0, small.pointSizeF() * 0.6));
        button->setFont(small);
    }
    m_up->setObjectName(QStringLiteral("upButton"));
    m_down->setObjectName(QStringLiteral("downButton"));
    setFixedWidth(qMax(14, twipsToPixelsX(255)));
    connect(m_up, &QPushButton::clicked, this, &UpDown::UpClick);
    connect(m_down, &QPushButton::clicked, this, &UpDown::DownClick);
}

void UpDown::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int half = height() / 2;
    m_up->setGeometry(0, 0, width(), half);
    // The lower button takes the odd pixel, so no gap is left: a height of 21 is split into 10 and
    // 11.
    m_down->setGeometry(0, half, width(), height() - half);
}

} // namespace ui
