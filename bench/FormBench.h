#pragma once

// What the benchmarks of saves through their windows share: the hospital's
// discharged admissions given a row of the table a save writes (so a save
// that reads beyond its own admission grows with the hospital), the ward's
// settings with the signature answered at once, and the timing of one
// action through a window made or reset before each iteration.

#include "BenchHospital.h"
#include "BenchLoop.h"

#include "platform/db/Connection.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/Forms.h"
#include "startup/modStart.h"
#include "startup/modUserChecks.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <functional>
#include <optional>

namespace bench {

/// Gives every discharged admission of the hospital a row of `table`: the
/// columns named, filled by `values` (SQL over the admission's row of
/// PATIENT_DATA..tbPatient).
inline void fillDischarged(db::Connection &connection, const QString &table, const QString &columns, const QString &values)
{
    connection.execute(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NOT NULL")
                           .arg(table, columns, values));
}

/// The bench ward's settings, and the signature of every window that asks
/// through the user checks answered by `nurse` at once, as the tests' stub
/// answers it; the windows are unloaded at the end.
class SignedWard
{
public:
    SignedWard(BenchHospital &hospital, const QString &nurse)
    {
        modStart::StationID = hospital.stationID();
        modStart::ClientName.clear();
        modStart::LoadHospitalSettings();
        modUserChecks::setSigning(signingAs(nurse));
    }
    ~SignedWard()
    {
        ui::Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        modUserChecks::setSigning({});
    }
    SignedWard(const SignedWard &) = delete;
    SignedWard &operator=(const SignedWard &) = delete;
};

/// Times one action through a window: `open` (untimed) makes or resets the
/// window, fills it and queues the script's answers for round 1, 2, ...;
/// `act` presses the button, timed; `stored` (untimed) checks what the round
/// left. Every queued answer must be used. The windows are unloaded after
/// each round.
template <class Form>
void timeFormAction(benchmark::State &state, db::Connection &connection,
                    const std::function<Form &(ui::DialogScript &, int round)> &open, const std::function<void(Form &)> &act,
                    const std::function<bool(int round)> &stored)
{
    std::optional<ui::DialogScript> script;
    Form *form = nullptr;
    int round = 0;
    bool done = true;
    timeStatements(
        state, connection, [&] { act(*form); }, Settle::Events,
        {.before =
             [&] {
                 ++round;
                 script.emplace();
                 form = &open(*script, round);
                 settleEvents();
             },
         .after =
             [&] {
                 done = done && stored(round) && script->pending() == 0;
                 script.reset();
                 ui::Forms::unloadAll();
             }});
    if (!done)
        state.SkipWithError("the action did not store what it said");
}

} // namespace bench
