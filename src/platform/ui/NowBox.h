#pragma once

// A date and time the program fills in for the nurse: the server's now,
// moving on, date and time together, until she sets it herself.

#include "platform/db/Clock.h"

#include <QDateTime>
#include <QObject>
#include <QVariant>

class QTimer;

namespace ui {

class DatePicker;

/// Keeps one or two pickers (the day, and the time of day; one picker where
/// it shows both) on the server's now. It moves on every second from the
/// last read of the server's clock it was given, the date with the time, so
/// that a box left open across midnight shows the new day. Once the nurse
/// changes either picker the moment is hers and stands still. At a save,
/// `momentAtSave` brings a moment she never touched to the server's now
/// first, so that what the boxes show is what is stored. Where the latest
/// date is today, today moves at midnight.
class NowBox : public QObject
{
    Q_OBJECT

public:
    /// `date` shows the day; `time` the time of day, or null where `date`
    /// shows both.
    explicit NowBox(DatePicker *date, DatePicker *time = nullptr);

    /// The server's time as a read just brought it: the boxes move on from
    /// it (unless she set them), and so does today.
    void follow(const QDateTime &serverNow);
    /// A new entry: the boxes show the server's now and move with it again.
    void restart(const QDateTime &serverNow);
    /// A stored moment shown for correction (or one kept from her last
    /// entry): it stands still, as one she set.
    void hold(const QDateTime &moment);

    /// The date box takes no day after the server's today, which moves at
    /// midnight.
    void setLatestIsToday(bool latestIsToday);

    /// She set the date or the time by hand (or a stored moment is held).
    bool isHeld() const { return m_held; }
    /// The moment the boxes show.
    QDateTime shown() const;
    /// The moment as a window's unsaved-work guard compares it: null while
    /// it follows the clock (the clock moving is no typing of hers), the
    /// moment shown once it is held.
    QVariant typedValue() const { return m_held ? QVariant(shown()) : QVariant(); }
    /// The moment to store: the server's now when she never set the boxes
    /// (shown in them first), else the one she set.
    QDateTime momentAtSave();
    /// The server's date and time now, to the second; invalid before the
    /// first read.
    QDateTime serverNow() const { return m_server.nowToTheSecond(); }

    /// The second's tick: the boxes and today follow the server's clock.
    void tick();

signals:
    /// The nurse set the date or the time by hand.
    void setByNurse();
    /// The moment shown changed, by the clock or by her hand.
    void momentChanged();

private:
    void show(const QDateTime &moment);
    void moveToday();

    DatePicker *m_date;
    DatePicker *m_time;
    QTimer *m_timer;
    db::ServerMoment m_server;
    bool m_held = false;
    bool m_latestIsToday = false;
    bool m_setting = false;
};

} // namespace ui
