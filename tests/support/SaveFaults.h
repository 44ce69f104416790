#pragma once

#include "platform/db/Connection.h"
#include "platform/db/FaultSeam.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

namespace testsupport {

/// One kind of save a nurse makes, as the fault table drives it through its
/// real window.
struct SaveUnderFaults
{
    /// Types the nurse's entries into the window and saves, answering what
    /// the save asks and, when `refused`, then the one box that tells the
    /// nurse her save was refused.
    std::function<void(bool refused)> fillAndSave;
    /// Saves again what the window holds, answering what the save asks.
    std::function<void()> saveAgain;
    /// The save's rows in the database.
    std::function<int()> written;
    /// Whether the nurse's entries are still in the window.
    std::function<bool()> typingKept;
    /// Every box shown so far.
    std::function<QStringList()> messages;
    /// Whether a deadlock's victim runs once more (its window lets the
    /// error reach the program's error boundary) rather than being told.
    bool deadlockRunsAgain = false;
    /// Runs a step with the window open (for a window that closes after its
    /// save); by default the window stays open throughout.
    std::function<void(const std::function<void()> &)> inWindow = [](const std::function<void()> &step) { step(); };
};

/// Runs one save kind through each fault of the table, at its place in the
/// save's transaction (found by a first, faultless save): a connection
/// dropped at the save's BEGIN (opened again, the save written), at its
/// first statement and at its COMMIT; a deadlock's victim at its first
/// statement and at its COMMIT; another program's lock outlasting the
/// command timeout at its BEGIN. A save refused writes nothing, tells the
/// nurse in her words that nothing was saved (or written), keeps her entries,
/// and goes through when she saves again; a deadlock's victim whose window
/// lets the error reach the error boundary runs once more and is written
/// whole.
inline void runFaultTable(db::Connection &connection, SaveUnderFaults &kind)
{
    int begin = 0;
    int commit = 0;
    kind.inWindow([&] {
        db::SentStatements sent(connection);
        kind.fillAndSave(false);
        for (int i = 0; i < sent.texts().size(); ++i) {
            const QString &text = sent.texts().at(i);
            if (begin == 0 && text.startsWith(QLatin1String("BEGIN")))
                begin = i + 1;
            if (text == QLatin1String("COMMIT"))
                commit = i + 1;
        }
    });
    ASSERT_GT(begin, 0) << "the save began no transaction";
    ASSERT_GT(commit, begin + 1) << "the save committed nothing";
    ASSERT_GT(kind.written(), 0) << "the faultless save wrote nothing";

    enum class Outcome { Written, Refused };
    const Outcome deadlock = kind.deadlockRunsAgain ? Outcome::Written : Outcome::Refused;
    const struct
    {
        db::FaultKind fault;
        const char *name;
        int at;
        const char *statement; ///< the start of the statement the fault meets
        Outcome outcome;
    } cases[] = {
        {db::FaultKind::DropConnection, "connection dropped at BEGIN", begin, "BEGIN", Outcome::Written},
        {db::FaultKind::DropConnection, "connection dropped at the first statement", begin + 1, "", Outcome::Refused},
        {db::FaultKind::DropConnection, "connection dropped at COMMIT", commit, "COMMIT", Outcome::Refused},
        {db::FaultKind::Deadlock, "deadlock at the first statement", begin + 1, "", deadlock},
        {db::FaultKind::Deadlock, "deadlock at COMMIT", commit, "COMMIT", deadlock},
        {db::FaultKind::LockTimeout, "lock held past the timeout at BEGIN", begin, "BEGIN", Outcome::Refused},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const int before = kind.written();
        const qsizetype shownBefore = kind.messages().size();
        kind.inWindow([&] {
            QString faulted;
            {
                db::SentStatements sent(connection);
                db::planFault(connection, c.fault, c.at);
                kind.fillAndSave(c.outcome == Outcome::Refused);
                db::clearPlannedFault(connection);
                faulted = sent.texts().value(c.at - 1);
            }
            EXPECT_TRUE(faulted.startsWith(QLatin1String(c.statement))) << "the fault met " << faulted.toStdString();
            EXPECT_FALSE(connection.inTransaction());
            const QString shown = kind.messages().mid(shownBefore).join(QStringLiteral("\n"));
            const bool told = shown.contains(QLatin1String("othing was saved")) || shown.contains(QLatin1String("othing was written"));
            const bool written = kind.written() > before;
            if (c.outcome == Outcome::Written) {
                EXPECT_TRUE(written);
                EXPECT_FALSE(told) << shown.toStdString();
                return;
            }
            EXPECT_EQ(kind.written(), before) << "half a save was written";
            EXPECT_TRUE(told) << "the nurse was not told: " << shown.toStdString();
            EXPECT_TRUE(kind.typingKept()) << "the nurse's entries were lost";
            kind.saveAgain();
            EXPECT_GT(kind.written(), before) << "saving again did not write the save";
        });
    }
}

} // namespace testsupport
