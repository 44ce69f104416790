#pragma once

// A read-only day planner: one column per room, one row per time slot of the
// day, and the bookings of the day laid over the slots they take.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTableView>

class QStandardItemModel;

namespace ui {

/// One booking of the day view, as it was added.
struct DayBooking
{
    QString key;
    QDate day;
    QString room;
    /// Only its time of day places the booking.
    QDateTime start;
    /// In minutes, as the day length and the increment.
    int length = 0;
    QString text;
    QString category;
};

/// The day view of the operating rooms (and any other rooms booked by the
/// hour): rooms as columns, the day from its start in rows of one time
/// increment, each booking shown in the cells of its room from its starting
/// slot for as many slots as its length takes, coloured by its category.
/// The nurse only looks and picks: nothing can be added, moved or edited.
///
/// Its model (model()) is what it shows: the header of column c is the
/// room's name, the header of row r the slot's time ("7:30 AM"), and a
/// booking's first cell holds its text (Qt::DisplayRole), its category
/// (CategoryRole) and its index in Bookings() (BookingRole); its other cells
/// are spanned into the first.
class DayView : public QTableView
{
    Q_OBJECT

public:
    enum Role : int { CategoryRole = Qt::UserRole + 1, BookingRole };

    explicit DayView(QWidget *parent = nullptr);

    // Rooms, in the order added.
    void ClearRooms();
    void AddRoom(const QString &name);
    QStringList Rooms() const { return m_rooms; }

    /// The first slot of the day (its time of day counts), the day's length
    /// and the slot increment, both in minutes.
    void setDayStart(const QDateTime &start);
    QDateTime DayStart() const { return m_dayStart; }
    void setDayLength(int minutes);
    int DayLength() const { return m_dayLength; }
    void setTimeIncrement(int minutes);
    int TimeIncrement() const { return m_increment; }

    // Bookings.
    void ClearBookings();
    /// Adds a booking; one of a room the view does not list, or wholly
    /// outside the day's hours, is kept but not shown.
    void AddBooking(const QString &key, const QDate &day, const QString &room, const QDateTime &start, int length,
                    const QString &text, const QString &category);
    const QList<DayBooking> &Bookings() const { return m_bookings; }

    /// The booking under the cell last picked; an empty booking (no text)
    /// when the nurse picked a free slot or nothing yet.
    DayBooking PickedBooking() const;
    /// Forgets the pick.
    void ClearPick();

    /// The slot (row) that a time of day falls in; -1 before the day start
    /// or at or after its end.
    int SlotOf(const QTime &time) const;

signals:
    /// The nurse picked a cell: its slot, its room column and whether a
    /// booking lies under it.
    void ItemClick(int slot, int room, bool booked);
    /// The mouse moved over the view (button, shift state, x, y).
    void MouseMove(int button, int shift, int x, int y);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void rebuild();
    void place(int booking);
    void pick(const QModelIndex &index);

    QStandardItemModel *m_model;
    QStringList m_rooms;
    QDateTime m_dayStart;
    int m_dayLength = 24 * 60;
    int m_increment = 30;
    QList<DayBooking> m_bookings;
    QStringList m_categories;
    int m_picked = -1;
};

} // namespace ui
