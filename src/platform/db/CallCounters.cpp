/*
 * Charges round trips to the outermost call alone, then sleeps the set latency for each trip, so
 * nested calls add neither.
 */
#include "platform/db/CallCounters.h"

#include <thread>

namespace db {

CallCounters::Trip::Trip(CallCounters &counters, int trips) : m_counters(counters)
{
    if (m_counters.m_tripDepth++ > 0 || trips == 0)
        return;
    m_counters.m_counts.roundTrips += quint64(trips);
    if (m_counters.m_latency.count() > 0)
        std::this_thread::sleep_for(m_counters.m_latency * trips);
}

} // namespace db
