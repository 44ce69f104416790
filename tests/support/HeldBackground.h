#pragma once

// The background thread held by a read of its own, as a read behind a short
// lock holds it (up to a second and a half): the reads the windows hand
// over meanwhile wait their turn. Released at once by release() or the end
// of the scope, so that a test moves the window on first and then lets the
// older answers arrive, without waiting on the clock.

#include "platform/db/BackgroundThread.h"

#include <QObject>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include <gtest/gtest.h>

namespace testsupport {

class HeldBackground
{
public:
    explicit HeldBackground(int ms = 1500) : m_hold(std::make_shared<Hold>())
    {
        const bool posted = db::BackgroundThread::post(&m_owner, QStringLiteral("a read held %1 ms").arg(ms),
                                                       [hold = m_hold, ms] {
                                                           std::unique_lock<std::mutex> lock(hold->mutex);
                                                           hold->running = true;
                                                           hold->changed.notify_all();
                                                           hold->changed.wait_for(lock, std::chrono::milliseconds(ms),
                                                                                  [&] { return hold->released; });
                                                           return db::BackgroundThread::Paint();
                                                       });
        EXPECT_TRUE(posted) << "the background thread took no read";
        std::unique_lock<std::mutex> lock(m_hold->mutex);
        EXPECT_TRUE(m_hold->changed.wait_for(lock, std::chrono::seconds(10), [this] { return m_hold->running; }))
            << "the held read never began";
    }

    ~HeldBackground() { release(); }
    HeldBackground(const HeldBackground &) = delete;
    HeldBackground &operator=(const HeldBackground &) = delete;

    /// The held read ends: the reads behind it run.
    void release()
    {
        std::lock_guard<std::mutex> lock(m_hold->mutex);
        m_hold->released = true;
        m_hold->changed.notify_all();
    }

private:
    struct Hold
    {
        std::mutex mutex;
        std::condition_variable changed;
        bool running = false;
        bool released = false;
    };
    std::shared_ptr<Hold> m_hold;
    QObject m_owner;
};

} // namespace testsupport
