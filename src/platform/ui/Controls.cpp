#include "platform/ui/Controls.h"

#include "platform/ui/Convert.h"
#include "platform/ui/ErrorBoundary.h"

#include <QLineEdit>
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QMouseEvent>
#include <QPushButton>

#include <stdexcept>

namespace ui {

// ---- TabControl

TabControl::TabControl(QWidget *parent) : QTabWidget(parent)
{
    connect(this, &QTabWidget::currentChanged, this, [this](int tab) {
        const int previous = m_previous;
        m_previous = tab;
        if (previous >= 0 && previous != tab)
            emit Click(previous);
    });
}

void TabControl::setTab(int tab)
{
    if (tab < 0 || tab >= count())
        return;
    if (m_previous < 0)
        m_previous = currentIndex();
    setCurrentIndex(tab);
}

QString TabControl::TabCaption(int tab) const
{
    QString caption = tabText(tab);
    return caption.replace(QLatin1String("&& "), QLatin1String("& "));
}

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
    setDateTime(QDateTime::currentDateTime());
    // A date picked or typed is a date again.
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] { setBlank(false); });
    connect(this, &QDateTimeEdit::dateTimeChanged, this, &DatePicker::Change);
}

bool DatePicker::setValue(const QDateTime &value)
{
    if (!value.isValid() || value < minimumDateTime() || value > maximumDateTime())
        return false;
    setBlank(false);
    setDateTime(value);
    return true;
}

void DatePicker::setBlank(bool blank)
{
    if (m_blank == blank)
        return;
    m_blank = blank;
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
    const QPair<int, int> key(int(picture), size);
    auto found = decoded->constFind(key);
    if (found == decoded->constEnd())
        found = decoded->insert(key, QApplication::style()->standardIcon(picture).pixmap(size, size));
    return *found;
}

// ---- CheckListBox

CheckListBox::CheckListBox(QWidget *parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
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
        if (on)
            item(i)->setCheckState(item(i)->checkState());
        else
            item(i)->setData(Qt::CheckStateRole, QVariant());
    }
}

QString firstFixedPitchFamily(const QStringList &preferred, const QStringList &installed,
                              const std::function<bool(const QString &)> &isFixedPitch)
{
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
    if (!QFontInfo(font).fixedPitch())
        return false;
    const QFontMetricsF metrics(font);
    const qreal width = metrics.horizontalAdvance(QLatin1Char('W'));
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
    setFont(on ? fixedPitchFont() : QFont());
}

int CheckListBox::AddItem(const QString &text, int index)
{
    auto *entry = new QListWidgetItem(text);
    entry->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (m_checkBoxes)
        entry->setCheckState(Qt::Unchecked);
    int row = count();
    if (m_sorted) {
        // The sorted list's own order: by text, regardless of letter case.
        row = 0;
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
    return text.mid(first - 1, last - first + 1);
}

void CheckListBox::toggle(int index)
{
    setCurrentRow(index);
    if (m_checkBoxes)
        setSelected(index, !Selected(index));
    emit Click();
}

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
    setColumnCount(int(headers.size()));
    setHeaderLabels(headers);
    for (int i = 0; i < widthsTwips.size(); ++i)
        setColumnWidth(i, twipsToPixelsX(widthsTwips.at(i)));
}

int ListView::addItem(const QString &text, const QStringList &subItems)
{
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
    return currentItem() ? indexOfTopLevelItem(currentItem()) : -1;
}

void ListView::setSelectedIndex(int index)
{
    if (QTreeWidgetItem *entry = topLevelItem(index))
        setCurrentItem(entry);
}

// ---- StatusBar

StatusBar::StatusBar(QWidget *parent) : QStatusBar(parent) {}

void StatusBar::setPanelCount(int count)
{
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
    if (index > m_panels.size())
        setPanelCount(index);
    if (QLabel *label = panelLabel(index))
        label->setText(text);
}

QLabel *StatusBar::panelLabel(int index) const
{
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
    return int(m_pictures.size());
}

QPixmap ImageList::ListImage(const QString &key) const
{
    return ListImage(m_keys.value(key, 0));
}

// ---- MenuArray

MenuArray::MenuArray(QMenu *menu, const QString &name) : QObject(menu), m_menu(menu), m_name(name) {}

QAction *MenuArray::load(int index, const QString &caption)
{
    unload(index);
    QAction *action = new QAction(caption, m_menu);
    action->setObjectName(QStringLiteral("%1(%2)").arg(m_name).arg(index));
    action->setData(index);
    if (caption == QLatin1String("-"))
        action->setSeparator(true);
    // Items stay in the order of their numbers.
    QAction *before = nullptr;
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
        action->deleteLater();
    }
}

// ---- control arrays

QPushButton *detail::createArrayButton(QWidget *form, const QString &name, int index, const QString &caption,
                                       const std::function<void(int)> &click)
{
    auto *button = new QPushButton(caption, form);
    button->setObjectName(QStringLiteral("%1(%2)").arg(name).arg(index));
    // The form's handler runs inside the error boundary, as every handler does.
    const QString where = QStringLiteral("%1.%2_Click").arg(QString::fromLatin1(form->metaObject()->className()), name);
    QObject::connect(button, &QPushButton::clicked, form,
                     [click, index, where] { guard(where, [&] { click(index); }); });
    return button;
}


UpDown::UpDown(QWidget *parent) : QWidget(parent)
{
    m_up = new QPushButton(QString(QChar(0x25B2)), this);
    m_down = new QPushButton(QString(QChar(0x25BC)), this);
    for (QPushButton *button : {m_up, m_down}) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRepeat(true);
        QFont small = button->font();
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
    m_down->setGeometry(0, half, width(), height() - half);
}

} // namespace ui
