#pragma once

#include "platform/db/Connection.h"
#include "support/FaultSeam.h"

#include <QStringList>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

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
    /// The counter the save takes its number from, where it takes one (a
    /// slip, an assessment, a memo): a save that lands takes exactly one.
    std::function<qint64()> counter;
    /// Runs a step with the window open (for a window that closes after its
    /// save); by default the window stays open throughout.
    std::function<void(const std::function<void()> &)> inWindow = [](const std::function<void()> &step) { step(); };
};

namespace saveFaults_detail {

/// The program log's words of the runner, caught while a save runs.
inline QStringList *g_logged = nullptr;
inline QtMessageHandler g_programHandler = nullptr;

inline void keepLog(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (g_logged)
        *g_logged << message;
    if (g_programHandler)
        g_programHandler(type, context, message);
}

/// The statements a save sends, and a fault met at the `offset`-th
/// statement after BEGIN (BEGIN itself is 0) of each of its first `tries`
/// transactions: the fault of a save that is run again meets its second
/// run where it met the first.
class FaultEachTry
{
public:
    FaultEachTry(db::Connection &connection, db::FaultKind kind, int offset, int tries)
        : m_connection(connection), m_kind(kind), m_offset(offset), m_tries(tries)
    {
        db::setStatementTap(m_connection, [this](const QString &text) {
            m_texts << text;
            if (text.startsWith(QLatin1String("BEGIN")))
                m_sinceBegin = 0;
            else if (m_sinceBegin >= 0)
                ++m_sinceBegin;
            if (m_sinceBegin == m_offset && m_tries > 0) {
                --m_tries;
                // Planned for the statement being sent now.
                db::setPlannedFault(m_connection, m_kind, 1);
            }
        });
    }
    ~FaultEachTry()
    {
        db::setStatementTap(m_connection, nullptr);
        db::clearPlannedFault(m_connection);
    }
    FaultEachTry(const FaultEachTry &) = delete;
    FaultEachTry &operator=(const FaultEachTry &) = delete;

    const QStringList &texts() const { return m_texts; }
    int triesLeft() const { return m_tries; }

private:
    db::Connection &m_connection;
    db::FaultKind m_kind;
    int m_offset;
    int m_tries;
    int m_sinceBegin = -1;
    QStringList m_texts;
};

} // namespace saveFaults_detail

/// Runs one save kind through each fault of the table, at its place in the
/// save's transaction (found by a second faultless save, which every save
/// after it repeats): a connection dropped at the save's BEGIN (opened again, the save written), at its
/// first statement and at its COMMIT; a deadlock's victim at its first
/// statement and at its COMMIT, on the first run only (run once more and
/// written once, the log telling IT) and on both runs (refused); another
/// program's lock outlasting the command timeout at its BEGIN. A save
/// refused writes nothing, tells the nurse in her words that nothing was
/// saved (or written), keeps her entries, and goes through when she saves
/// again. A save that lands writes the rows of one save, no more, and takes
/// one number.
inline void runFaultTable(db::Connection &connection, SaveUnderFaults &kind)
{
    // A first save, then a second whose statements and writes every save
    // after it repeats (the first may write what later saves only change):
    // where its transaction begins and ends, and what one save writes and
    // takes.
    kind.inWindow([&] { kind.fillAndSave(false); });
    ASSERT_GT(kind.written(), 0) << "the faultless save wrote nothing";
    int begin = 0;
    int commit = 0;
    const int rowsBefore = kind.written();
    const qint64 counterBefore = kind.counter ? kind.counter() : 0;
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
    const int rowsOfOneSave = kind.written() - rowsBefore;
    const qint64 numbersOfOneSave = kind.counter ? kind.counter() - counterBefore : 0;

    enum class Outcome { Written, Refused };
    const struct
    {
        db::FaultKind fault;
        const char *name;
        int offset;            ///< statements after BEGIN (0: BEGIN itself)
        int tries;             ///< runs of the save that meet the fault
        const char *statement; ///< the start of the statement the fault meets
        Outcome outcome;
        bool ranAgain;         ///< the log says the save ran once more
    } cases[] = {
        {db::FaultKind::DropConnection, "connection dropped at BEGIN", 0, 1, "BEGIN", Outcome::Written, false},
        {db::FaultKind::DropConnection, "connection dropped at the first statement", 1, 1, "", Outcome::Refused, false},
        {db::FaultKind::DropConnection, "connection dropped at COMMIT", commit - begin, 1, "COMMIT", Outcome::Refused, false},
        {db::FaultKind::Deadlock, "deadlock at the first statement", 1, 1, "", Outcome::Written, true},
        {db::FaultKind::Deadlock, "deadlock at COMMIT", commit - begin, 1, "COMMIT", Outcome::Written, true},
        {db::FaultKind::Deadlock, "deadlock at the first statement of both runs", 1, 2, "", Outcome::Refused, true},
        {db::FaultKind::Deadlock, "deadlock at COMMIT of both runs", commit - begin, 2, "COMMIT", Outcome::Refused, true},
        {db::FaultKind::LockTimeout, "lock held past the timeout at BEGIN", 0, 1, "BEGIN", Outcome::Refused, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const int before = kind.written();
        const qint64 numbersBefore = kind.counter ? kind.counter() : 0;
        const qsizetype shownBefore = kind.messages().size();
        kind.inWindow([&] {
            QStringList logged;
            QString faulted;
            {
                saveFaults_detail::FaultEachTry fault(connection, c.fault, c.offset, c.tries);
                saveFaults_detail::g_logged = &logged;
                saveFaults_detail::g_programHandler = qInstallMessageHandler(saveFaults_detail::keepLog);
                kind.fillAndSave(c.outcome == Outcome::Refused);
                qInstallMessageHandler(saveFaults_detail::g_programHandler);
                saveFaults_detail::g_logged = nullptr;
                EXPECT_EQ(fault.triesLeft(), 0) << "the save met the fault fewer times than planned";
                // The reads before the save may differ from one save to the next.
                for (qsizetype i = 0; i < fault.texts().size() && faulted.isNull(); ++i) {
                    if (fault.texts().at(i).startsWith(QLatin1String("BEGIN")))
                        faulted = fault.texts().value(i + c.offset, QStringLiteral(""));
                }
            }
            EXPECT_TRUE(faulted.startsWith(QLatin1String(c.statement))) << "the fault met " << faulted.toStdString();
            EXPECT_FALSE(connection.inTransaction());
            const bool ranAgain = logged.filter(QStringLiteral("runs once more")).size() == 1;
            EXPECT_EQ(ranAgain, c.ranAgain) << logged.join(u'\n').toStdString();
            const QString shown = kind.messages().mid(shownBefore).join(QStringLiteral("\n"));
            const bool told = shown.contains(QLatin1String("othing was saved")) || shown.contains(QLatin1String("othing was written"));
            if (c.outcome == Outcome::Written) {
                EXPECT_EQ(kind.written(), before + rowsOfOneSave) << "the save did not land once";
                if (kind.counter) {
                    EXPECT_EQ(kind.counter() - numbersBefore, numbersOfOneSave) << "the save took another number";
                }
                EXPECT_FALSE(told) << shown.toStdString();
                return;
            }
            EXPECT_EQ(kind.written(), before) << "half a save was written";
            if (kind.counter) {
                EXPECT_EQ(kind.counter(), numbersBefore) << "a refused save kept its number";
            }
            EXPECT_TRUE(told) << "the nurse was not told: " << shown.toStdString();
            if (c.fault == db::FaultKind::Deadlock) {
                EXPECT_TRUE(shown.contains(QLatin1String("Another station was saving the same records at the same moment")))
                    << shown.toStdString();
            }
            EXPECT_TRUE(kind.typingKept()) << "the nurse's entries were lost";
            kind.saveAgain();
            EXPECT_EQ(kind.written(), before + rowsOfOneSave) << "saving again did not write the save once";
        });
    }
}

} // namespace testsupport
