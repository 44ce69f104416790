#pragma once

#include "platform/db/Connection.h"
#include "platform/ui/DialogScript.h"
#include "support/FaultSeam.h"
#include "support/SaveFaults.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

/// One window whose Save writes back what it read (a list it replaces, a
/// record it rewrites), for the opening sweep (runOpeningSweep):
///
///     testsupport::OpeningSweepKind kind;
///     kind.name = "Case-rate fee lists";
///     kind.open = [&](ui::DialogScript &nurse, const std::function<void()> &inside) {
///         nurse.onModal("frmHBPSCaseRate", [&](QDialog &form) { order = ...; inside(); });
///         ui::showModal(...);
///     };
///     kind.clickSave = [&] { order->Command1[0]->click(); };
///     kind.stored = [&] { return ...every stored fee as a line of text...; };
///     kind.written = [&] { return ...the fee rows the saves have written...; };
///     testsupport::runOpeningSweep(db.connection(), kind);
struct OpeningSweepKind
{
    /// The name the sweep's counts are printed under.
    QString name;
    /// Makes the window before it opens, where making it reads on its own
    /// (its statements are not the opening's); empty: nothing to make.
    std::function<void()> prepare;
    /// Opens the window as the nurse opens it (its opening reads run here,
    /// modal forms through `nurse`), runs `inside` while it is open, and
    /// closes it.
    std::function<void(ui::DialogScript &nurse, const std::function<void()> &inside)> open;
    /// Clicks Save (or Send) as the nurse does, the window as it opened.
    std::function<void()> clickSave;
    /// The button the nurse presses on a box (0: its default, as Enter does).
    std::function<int(const ui::ShownDialog &box)> answer;
    /// Drives a modal form the save shows (the signature); closed if empty.
    ui::DialogScript::ModalHandler form;
    /// The stored rows the window's reads give it, each as a line of text.
    std::function<QStringList()> stored;
    /// Whether the window's Save is open to her click now; false while it
    /// is shut until the window is read again.
    std::function<bool()> saveOpen;
    /// How many writes of its save the database has seen (a save that
    /// writes the same rows again still counts).
    std::function<int()> written;
    /// The kinds of fault swept, each in turn; every kind when empty. A
    /// long opening swept one kind per case runs in as many processes.
    std::vector<SweepFault> faults = {};
};

/// What the opening sweep of one fault kind met.
struct OpeningSweepCounts
{
    int cases = 0;
    int lost = 0;     ///< a stored row gone after her Save: a failure
    int shut = 0;     ///< the window opened with its Save shut, or refused it, and wrote nothing
    int saved = 0;    ///< the window read whole and saved
    int readAgain = 0; ///< the window opened not read whole, read itself again before the save and saved
    int notSaved = 0; ///< neither saved nor refused, nothing lost (a check of the save's own stopped it)
    bool clean() const { return lost == 0; }
};

/// The opening sweep: a fault planted at every statement of a window's
/// opening reads, in turn, for each kind of fault, and then her Save as she
/// would click it, the window as it opened. Each case must end with every
/// stored row the window reads still stored: the Save shut (or refused) on a
/// window not read whole, or the window read again whole before it saved.
/// A row lost fails the test with its fault and statement; the counts per
/// kind are printed. The sweep also fails when no case met a shut Save: its
/// faults then never reached a read the Save writes back over.
inline std::vector<OpeningSweepCounts> runOpeningSweep(db::Connection &connection, OpeningSweepKind &kind)
{
    using saveFaults_detail::clearSweepFault;
    using saveFaults_detail::faultName;
    using saveFaults_detail::planSweepFault;
    std::vector<OpeningSweepCounts> all;
    const auto asNurse = [&](ui::DialogScript &nurse) {
        nurse.answerAsNurse({[&](const ui::ShownDialog &box) { return kind.answer ? kind.answer(box) : 0; }, kind.form});
    };

    // A faultless opening, counted, closed unsaved.
    QStringList texts;
    {
        ui::DialogScript nurse;
        asNurse(nurse);
        if (kind.prepare)
            kind.prepare();
        db::SentStatements sent(connection);
        kind.open(nurse, [&] { texts = sent.texts(); });
    }
    const QStringList before = kind.stored();
    if (texts.isEmpty() || before.isEmpty()) {
        ADD_FAILURE() << kind.name.toStdString() << ": the opening read nothing, or nothing is stored to lose";
        return all;
    }
    int shutInAll = 0;
    const std::vector<SweepFault> every{SweepFault::DropConnection, SweepFault::Deadlock, SweepFault::LockTimeout,
                                        SweepFault::Timeout, SweepFault::AnswerLost};
    for (const SweepFault fault : kind.faults.empty() ? every : kind.faults) {
        OpeningSweepCounts counts;
        for (int n = 1; n <= int(texts.size()); ++n) {
            ++counts.cases;
            const std::string where = kind.name.toStdString() + ", " + faultName(fault) + " at statement " + std::to_string(n)
                                      + " of the opening's " + std::to_string(texts.size()) + " ("
                                      + texts.value(n - 1).left(120).toStdString() + ")";
            const QStringList storedBefore = kind.stored();
            const int writtenBefore = kind.written();
            bool open = false;
            QStringList told;
            {
                ui::DialogScript nurse;
                asNurse(nurse);
                if (kind.prepare)
                    kind.prepare();
                planSweepFault(connection, fault, n);
                kind.open(nurse, [&] {
                    clearSweepFault(connection);
                    open = !kind.saveOpen || kind.saveOpen();
                    kind.clickSave();
                });
                clearSweepFault(connection);
                told = nurse.messages();
            }
            const QStringList after = kind.stored();
            QStringList gone;
            for (const QString &row : storedBefore) {
                if (!after.contains(row))
                    gone << row;
            }
            if (!gone.isEmpty()) {
                ++counts.lost;
                ADD_FAILURE() << where << ": stored rows lost: " << gone.join(QStringLiteral("; ")).toStdString()
                              << "\nshown: " << told.join(u'\n').toStdString();
            } else if (kind.written() > writtenBefore) {
                ++(open ? counts.saved : counts.readAgain);
            } else if (!open || std::any_of(told.begin(), told.end(), [](const QString &text) {
                           return text.contains(QLatin1String("could not be read"));
                       })) {
                ++counts.shut;
            } else {
                ++counts.notSaved;
            }
        }
        shutInAll += counts.shut + counts.readAgain;
        std::printf("[ opening  ] %s, %s: %d cases, %d stored rows lost, %d with Save shut, %d read again and saved, "
                    "%d read whole and saved, %d stopped otherwise\n",
                    qPrintable(kind.name), faultName(fault), counts.cases, counts.lost, counts.shut, counts.readAgain,
                    counts.saved, counts.notSaved);
        all.push_back(counts);
    }
    // A dropped connection at a read the Save writes back over shuts it, or
    // has the window read again: a sweep in which none did never reached one.
    const bool dropsSwept = kind.faults.empty()
                            || std::find(kind.faults.begin(), kind.faults.end(), SweepFault::DropConnection) != kind.faults.end();
    if (dropsSwept && shutInAll == 0)
        ADD_FAILURE() << kind.name.toStdString() << ": no fault of the opening shut its Save or had it read again";
    return all;
}

} // namespace testsupport
