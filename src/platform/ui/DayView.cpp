/*
 * Lays a day's bookings out as a table of rooms by time slots. The table model is derived from the
 * lists of rooms and bookings and the day's hours: changing the rooms or hours, or clearing the
 * bookings, goes through rebuild(), which empties the model and places each booking again, while a
 * new booking is placed alone. Cells carry their booking's index in m_bookings, which pick() reads
 * back into m_picked.
 */
#include "platform/ui/DayView.h"

#include "platform/ui/KeyHook.h"

#include <QHeaderView>
#include <QLocale>
#include <QMouseEvent>
#include <QStandardItemModel>

#include <iterator>

namespace ui {

namespace {

// Light colours the booking text stays readable on, given to the categories
// in the order they first appear in the day.
const QColor kCategoryColours[] = {
    QColor(0xC0, 0xE0, 0xFF), QColor(0xC8, 0xF0, 0xC8), QColor(0xFF, 0xE0, 0xB0), QColor(0xF0, 0xC8, 0xF0),
    QColor(0xFF, 0xFF, 0xB8), QColor(0xD0, 0xD0, 0xF8), QColor(0xB8, 0xF0, 0xF0), QColor(0xF8, 0xC8, 0xC8),
};

// Gives each button a bit of its own, so that combinations stay distinct: left and middle together
// make 1 | 4 = 5.
int mouseButtons(Qt::MouseButtons buttons)
{
    int code = 0;
    if (buttons & Qt::LeftButton)
        code |= 1;
    if (buttons & Qt::RightButton)
        code |= 2;
    if (buttons & Qt::MiddleButton)
        code |= 4;
    return code;
}

} // namespace

DayView::DayView(QWidget *parent) : QTableView(parent), m_model(new QStandardItemModel(this))
{
    m_dayStart = QDateTime(QDate::currentDate(), QTime(0, 0));
    setModel(m_model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);
    setAcceptDrops(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setWordWrap(true);
    // Without tracking, Qt sends move events only while a button is held, and MouseMove would miss
    // a pointer merely passing over.
    setMouseTracking(true);
    verticalHeader()->setDefaultSectionSize(24);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setDefaultSectionSize(150);
    connect(this, &QAbstractItemView::clicked, this, &DayView::pick);
    rebuild();
}

void DayView::ClearRooms()
{
    m_rooms.clear();
    rebuild();
}

void DayView::AddRoom(const QString &name)
{
    m_rooms << name;
    rebuild();
}

void DayView::setDayStart(const QDateTime &start)
{
    m_dayStart = start;
    rebuild();
}

void DayView::setDayLength(int minutes)
{
    m_dayLength = minutes;
    rebuild();
}

void DayView::setTimeIncrement(int minutes)
{
    m_increment = minutes;
    rebuild();
}

void DayView::ClearBookings()
{
    m_bookings.clear();
    m_categories.clear();
    rebuild();
}

void DayView::AddBooking(const QString &key, const QDate &day, const QString &room, const QDateTime &start, int length,
                         const QString &text, const QString &category)
{
    m_bookings.append(DayBooking{key, day, room, start, length, text, category});
    // The category must be listed before place() runs, which looks up its position to choose the
    // colour.
    if (!m_categories.contains(category))
        m_categories << category;
    place(int(m_bookings.size()) - 1);
}

DayBooking DayView::PickedBooking() const
{
    return m_bookings.value(m_picked);
}

void DayView::ClearPick()
{
    m_picked = -1;
    clearSelection();
}

int DayView::SlotOf(const QTime &time) const
{
    // A zero or negative increment or length would make no rows; the view
    // then shows no slots rather than dividing by nothing.
    if (m_increment <= 0 || m_dayLength <= 0 || !time.isValid())
        return -1;
    const int minutes = m_dayStart.time().secsTo(time) / 60;
    if (minutes < 0 || minutes >= m_dayLength)
        return -1;
    return minutes / m_increment;
}

void DayView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    emit MouseMove(mouseButtons(event->buttons()), shiftState(event->modifiers()), at.x(), at.y());
    QTableView::mouseMoveEvent(event);
}

void DayView::rebuild()
{
    m_picked = -1;
    clearSpans();
    m_model->clear();
    // Rounds up, so that a shorter last slot still gets a row: 100 minutes in steps of 30 make 129
    // / 30 = 4 rows.
    const int slotCount = (m_increment > 0 && m_dayLength > 0) ? (m_dayLength + m_increment - 1) / m_increment : 0;
    m_model->setColumnCount(int(m_rooms.size()));
    m_model->setRowCount(slotCount);
    m_model->setHorizontalHeaderLabels(m_rooms);
    const QLocale c = QLocale::c();
    QStringList times;
    for (int slot = 0; slot < slotCount; ++slot)
        times << c.toString(m_dayStart.time().addSecs(60 * slot * m_increment), QStringLiteral("h:mm AP"));
    m_model->setVerticalHeaderLabels(times);
    for (int booking = 0; booking < m_bookings.size(); ++booking)
        place(booking);
}

void DayView::place(int booking)
{
    const DayBooking &entry = m_bookings.at(booking);
    const int column = int(m_rooms.indexOf(entry.room));
    // The model has no rows when the increment is zero or negative, so this also keeps the
    // division by m_increment below from being reached.
    if (column < 0 || m_model->rowCount() == 0)
        return;
    // A booking that began before the day start shows from the first slot.
    const QTime startTime = entry.start.time();
    const int fromStart = m_dayStart.time().secsTo(startTime) / 60;
    const int endMinutes = fromStart + qMax(entry.length, 0);
    if (endMinutes <= 0 || fromStart >= m_dayLength)
        return;
    const int first = fromStart < 0 ? 0 : SlotOf(startTime);
    // The minute before the end decides the last row, so a booking that ends on a slot boundary
    // leaves the next slot free. With a 7:00 start and steps of 30, 7:45 for 60 minutes ends at
    // minute 105 and takes rows 45 / 30 = 1 to 104 / 30 = 3.
    const int last = qMin(m_model->rowCount() - 1, qMax(first, (endMinutes - 1) / m_increment));
    // Where bookings of one room overlap, the earlier keeps its cells and
    // the later shows in the free ones only.
    int row = first;
    while (row <= last && m_model->item(row, column))
        ++row;
    if (row > last)
        return;
    // Takes only the first unbroken run of free cells: wanting rows 1 to 4 with row 3 taken, the
    // booking shows in rows 1 and 2.
    int end = row;
    while (end < last && !m_model->item(end + 1, column))
        ++end;

    auto *item = new QStandardItem(entry.text);
    const QColor colour = kCategoryColours[std::size_t(m_categories.indexOf(entry.category)) % std::size(kCategoryColours)];
    item->setBackground(colour);
    item->setData(entry.category, CategoryRole);
    item->setData(booking, BookingRole);
    item->setToolTip(entry.category.isEmpty() ? entry.text : entry.category + QStringLiteral("\n") + entry.text);
    item->setEditable(false);
    m_model->setItem(row, column, item);
    // Covered cells need items too, because a cell without one counts as free and a later booking
    // would be placed underneath this span.
    for (int covered = row + 1; covered <= end; ++covered) {
        auto *filler = new QStandardItem;
        filler->setData(booking, BookingRole);
        filler->setEditable(false);
        m_model->setItem(covered, column, filler);
    }
    if (end > row)
        setSpan(row, column, end - row + 1, 1);
}

void DayView::pick(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    const QVariant booking = index.data(BookingRole);
    // A free cell has no item and gives an invalid variant, which toInt() alone would turn into 0,
    // the first booking's index. The pick is stored before the signal, so that a handler of
    // ItemClick can call PickedBooking().
    m_picked = booking.isValid() ? booking.toInt() : -1;
    emit ItemClick(index.row(), index.column(), m_picked >= 0);
}

} // namespace ui
