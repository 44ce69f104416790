// The day view: rooms as columns, the day's slots as rows, and where each
// booking lands, read back from the view's model.

#include "platform/ui/DayView.h"

#include <QSignalSpy>
#include <QStandardItemModel>

#include <gtest/gtest.h>

namespace {

/// Three rooms, a day from 7 AM for six hours in half-hour slots.
class DayViewTest : public ::testing::Test
{
protected:
    DayViewTest()
    {
        for (const char *room : {"OR 1", "OR 2", "OR 3"})
            view.AddRoom(QLatin1String(room));
        view.setDayStart(QDateTime(QDate(1900, 1, 1), QTime(7, 0)));
        view.setDayLength(360);
        view.setTimeIncrement(30);
    }

    QString cell(int row, int column) const { return view.model()->index(row, column).data().toString(); }
    QVariant booking(int row, int column) const
    {
        return view.model()->index(row, column).data(ui::DayView::BookingRole);
    }
    void book(const QString &room, QTime start, int length, const QString &text, const QString &category = "ELECTIVE")
    {
        view.AddBooking(QString(), day, room, QDateTime(day, start), length, text, category);
    }

    const QDate day{2026, 12, 12};
    ui::DayView view;
};

TEST_F(DayViewTest, RoomsAreColumnsAndSlotsAreRows)
{
    QAbstractItemModel &model = *view.model();
    ASSERT_EQ(model.columnCount(), 3);
    ASSERT_EQ(model.rowCount(), 12);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "OR 2");
    EXPECT_EQ(model.headerData(0, Qt::Vertical).toString(), "7:00 AM");
    EXPECT_EQ(model.headerData(11, Qt::Vertical).toString(), "12:30 PM");

    // A new room list or day replaces the old one and keeps the bookings.
    book("OR 2", QTime(8, 0), 60, "HERNIORRHAPHY");
    view.ClearRooms();
    view.AddRoom("OR 2");
    view.setTimeIncrement(60);
    EXPECT_EQ(model.columnCount(), 1);
    EXPECT_EQ(model.rowCount(), 6);
    EXPECT_EQ(cell(1, 0), "HERNIORRHAPHY");
}

TEST_F(DayViewTest, BookingsTakeTheirRoomAndSlots)
{
    book("OR 2", QTime(9, 0), 90, "APPENDECTOMY", "EMERGENCY");
    book("OR 1", QTime(7, 15), 10, "SHORT ONE");
    book("OR 3", QTime(6, 0), 120, "BEGAN BEFORE THE DAY");
    book("OR 1", QTime(12, 30), 120, "RUNS PAST THE DAY");

    // Its first slot holds the text and category; the slots it takes are
    // one cell with it.
    EXPECT_EQ(cell(4, 1), "APPENDECTOMY");
    EXPECT_EQ(view.model()->index(4, 1).data(ui::DayView::CategoryRole).toString(), "EMERGENCY");
    EXPECT_EQ(view.rowSpan(4, 1), 3);
    EXPECT_EQ(booking(6, 1), QVariant(0));
    EXPECT_FALSE(booking(7, 1).isValid());
    EXPECT_FALSE(booking(3, 1).isValid());
    // A start inside a slot shows in that slot; a short one takes one slot.
    EXPECT_EQ(cell(0, 0), "SHORT ONE");
    EXPECT_EQ(view.rowSpan(0, 0), 1);
    // Bookings reaching over the day's edges show for the part inside it.
    EXPECT_EQ(cell(0, 2), "BEGAN BEFORE THE DAY");
    EXPECT_EQ(view.rowSpan(0, 2), 2);
    EXPECT_EQ(cell(11, 0), "RUNS PAST THE DAY");
    EXPECT_EQ(view.rowSpan(11, 0), 1);

    // Bookings of another category get another colour.
    EXPECT_NE(view.model()->index(4, 1).data(Qt::BackgroundRole), view.model()->index(0, 0).data(Qt::BackgroundRole));
}

TEST_F(DayViewTest, BookingsWithoutAPlaceAreKeptButNotShown)
{
    book("OR 9", QTime(9, 0), 60, "UNKNOWN ROOM");
    book("OR 1", QTime(14, 0), 60, "AFTER HOURS");
    book("OR 1", QTime(5, 0), 60, "BEFORE HOURS");
    book("OR 1", QTime(8, 0), 60, "FIRST");
    book("OR 1", QTime(8, 30), 60, "OVERLAPS THE FIRST");

    EXPECT_EQ(view.Bookings().size(), 5);
    QStringList shown;
    for (int row = 0; row < view.model()->rowCount(); ++row) {
        for (int column = 0; column < view.model()->columnCount(); ++column) {
            if (!cell(row, column).isEmpty())
                shown << cell(row, column);
        }
    }
    // An overlapping booking shows in the slots its room has free.
    EXPECT_EQ(shown, QStringList({"FIRST", "OVERLAPS THE FIRST"}));
    EXPECT_EQ(cell(4, 0), "OVERLAPS THE FIRST");

    view.ClearBookings();
    EXPECT_TRUE(view.Bookings().isEmpty());
    EXPECT_TRUE(cell(2, 0).isEmpty());
}

TEST_F(DayViewTest, PickingACellNamesItsBooking)
{
    book("OR 2", QTime(9, 0), 90, "APPENDECTOMY", "EMERGENCY");
    QSignalSpy picks(&view, &ui::DayView::ItemClick);

    emit view.clicked(view.model()->index(4, 1));
    ASSERT_EQ(picks.size(), 1);
    EXPECT_EQ(picks.at(0), QVariantList({4, 1, true}));
    const ui::DayBooking picked = view.PickedBooking();
    EXPECT_EQ(picked.text, "APPENDECTOMY");
    EXPECT_EQ(picked.room, "OR 2");
    EXPECT_EQ(picked.day, day);
    EXPECT_EQ(picked.start.time(), QTime(9, 0));
    EXPECT_EQ(picked.length, 90);

    // A free slot is an empty pick, and adds nothing.
    emit view.clicked(view.model()->index(0, 0));
    EXPECT_EQ(picks.at(1), QVariantList({0, 0, false}));
    EXPECT_TRUE(view.PickedBooking().text.isEmpty());
    EXPECT_EQ(view.Bookings().size(), 1);

    // The view is read only.
    EXPECT_EQ(view.editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_FALSE(view.model()->index(4, 1).flags() & Qt::ItemIsEditable);
}

} // namespace
