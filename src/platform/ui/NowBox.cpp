#include "platform/ui/NowBox.h"

#include "platform/ui/Controls.h"

#include <QScopedValueRollback>
#include <QTimer>

namespace ui {

NowBox::NowBox(DatePicker *date, DatePicker *time) : QObject(date), m_date(date), m_time(time), m_timer(new QTimer(this))
{
    setObjectName(date->objectName() + QStringLiteral(".now"));
    // A second's tick: the seconds the time box shows move as a clock's do.
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &NowBox::tick);
    for (DatePicker *picker : {m_date, m_time}) {
        if (!picker)
            continue;
        connect(picker, &DatePicker::Change, this, [this] {
            if (!m_setting && !m_held) {
                m_held = true;
                emit setByNurse();
            }
            emit momentChanged();
        });
    }
}

void NowBox::show(const QDateTime &moment)
{
    if (!moment.isValid())
        return;
    const QScopedValueRollback setting(m_setting, true);
    moveToday();
    if (m_time) {
        m_date->setValue(moment.date());
        // The time picker keeps its own day: only its time is shown.
        m_time->setValue(QDateTime(m_time->Value().date(), moment.time()));
    } else {
        m_date->setValue(moment);
    }
}

void NowBox::moveToday()
{
    if (!m_latestIsToday || !m_server.isValid())
        return;
    const QDate today = m_server.now().date();
    if (m_date->MaxDate() != today) {
        const QScopedValueRollback setting(m_setting, true);
        m_date->setMaxDate(today);
    }
}

void NowBox::follow(const QDateTime &serverNow)
{
    if (!serverNow.isValid())
        return;
    m_server = db::ServerMoment::from(serverNow);
    if (!m_timer->isActive())
        m_timer->start();
    tick();
}

void NowBox::restart(const QDateTime &serverNow)
{
    m_held = false;
    follow(serverNow);
}

void NowBox::hold(const QDateTime &moment)
{
    m_held = true;
    show(moment);
}

void NowBox::setLatestIsToday(bool latestIsToday)
{
    m_latestIsToday = latestIsToday;
    moveToday();
}

QDateTime NowBox::shown() const
{
    const QDate day = m_date->Value().date();
    const QTime time = (m_time ? m_time : m_date)->Value().time();
    return QDateTime(day, QTime(time.hour(), time.minute(), time.second()));
}

QDateTime NowBox::momentAtSave()
{
    if (!m_held)
        show(m_server.nowToTheSecond());
    return shown();
}

void NowBox::tick()
{
    moveToday();
    if (m_held || !m_server.isValid())
        return;
    // A box she is in stays as it is under her keys; it moves on once she
    // leaves it without setting it.
    for (const DatePicker *picker : {m_date, m_time}) {
        if (picker && picker->hasFocus())
            return;
    }
    show(m_server.nowToTheSecond());
}

} // namespace ui
