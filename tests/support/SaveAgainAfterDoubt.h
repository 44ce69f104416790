#pragma once

#include "support/SaveFaults.h"

#include <QScopeGuard>

#include <functional>

namespace testsupport {

/// A save whose COMMIT ran and whose answer was lost, through the real
/// window, and what the nurse's next Saves do with the same entries: told
/// in doubt with the save stored once; Save again asks first, and No
/// (Enter takes it) stores nothing and tells nothing more; Yes stores the
/// entries a second time, only because she said so.
///
/// The save's COMMIT is found by a faultless save (after one that primes
/// what later saves only change), as the fault sweep finds it; then in one
/// opening of the window: the fault, No, Yes.
/// The save's COMMIT, found by a faultless save after one that primes what
/// later saves only change: its place among the statements the click sends,
/// and the rows one save writes.
struct SaveCommit
{
    int at = 0;
    int once = 0;
};
inline SaveCommit findSaveCommit(db::Connection &connection, SaveSweepKind &kind, const std::function<void()> &save)
{
    kind.inWindow([&] {
        kind.fill();
        save();
    });
    SaveCommit commit;
    kind.inWindow([&] {
        const int before = kind.written();
        kind.fill();
        db::SentStatements sent(connection);
        save();
        commit.at = int(sent.texts().lastIndexOf(QStringLiteral("COMMIT"))) + 1;
        commit.once = kind.written() - before;
    });
    return commit;
}

/// After a save of the window in doubt its declared list is read again at
/// once, before the nurse reads the words that ask her to look at it: a
/// statement holding `listRead` follows the lost COMMIT, and her typing is
/// kept.
///
/// `readsSoFar` counts the list's reads (a list read only when it is next
/// shown counts its asks); `listRead`, a statement's words, where the list
/// reads at once.
inline void expectDoubtReadsListAgain(db::Connection &connection, SaveSweepKind &kind,
                                      const std::function<int()> &readsSoFar,
                                      const std::function<void()> &startCounting = {})
{
    SCOPED_TRACE(kind.name.toStdString());
    const auto save = [&] {
        ui::DialogScript nurse;
        nurse.answerAsNurse({[&](const ui::ShownDialog &box) { return kind.answer ? kind.answer(box) : 0; }, kind.form});
        kind.clickSave();
    };
    const SaveCommit commit = findSaveCommit(connection, kind, save);
    ASSERT_GT(commit.at, 0);
    kind.inWindow([&] {
        kind.fill();
        if (startCounting)
            startCounting();
        const int before = readsSoFar();
        db::planFault(connection, db::FaultKind::AnswerLost, commit.at);
        save();
        db::clearPlannedFault(connection);
        EXPECT_GT(readsSoFar(), before);
        EXPECT_TRUE(kind.typingKept());
    });
}
inline void expectDoubtReadsListAgain(db::Connection &connection, SaveSweepKind &kind, const QString &listRead)
{
    int reads = 0;
    const auto untap = qScopeGuard([&] { db::setStatementTap(connection, nullptr); });
    expectDoubtReadsListAgain(connection, kind, [&] { return reads; }, [&] {
        db::setStatementTap(connection, [&](const QString &text) {
            if (text.contains(listRead, Qt::CaseInsensitive))
                ++reads;
        });
    });
}

inline void expectSaveAgainAfterDoubtAsks(db::Connection &connection, SaveSweepKind &kind)
{
    SCOPED_TRACE(kind.name.toStdString());
    QStringList messages;
    QList<int> questions; ///< where in `messages` the question came
    int answer = ui::vbNo;
    const auto save = [&] {
        ui::DialogScript nurse;
        nurse.answerAsNurse({[&](const ui::ShownDialog &box) {
                                 if (box.text == ui::saveAgainAfterDoubtText()) {
                                     questions << int(messages.size());
                                     return answer;
                                 }
                                 return kind.answer ? kind.answer(box) : 0;
                             },
                             kind.form});
        kind.clickSave();
        for (const ui::ShownDialog &box : nurse.shown()) {
            if (box.kind == ui::DialogKind::Message)
                messages << box.text;
        }
    };

    const SaveCommit found = findSaveCommit(connection, kind, save);
    const int commit = found.at;
    const int once = found.once;
    ASSERT_GT(commit, 0);
    ASSERT_GT(once, 0);
    messages.clear();

    kind.inWindow([&] {
        kind.fill();
        const int before = kind.written();
        db::planFault(connection, db::FaultKind::AnswerLost, commit);
        save();
        db::clearPlannedFault(connection);
        EXPECT_TRUE(messages.join(u'\n').contains(QLatin1String("may or may not have"))) << messages.join(u'\n').toStdString();
        EXPECT_TRUE(questions.isEmpty());
        EXPECT_EQ(kind.written() - before, once);
        ASSERT_TRUE(kind.typingKept());

        messages.clear();
        answer = ui::vbNo;
        save();
        EXPECT_EQ(messages, QStringList{ui::saveAgainAfterDoubtText()});
        EXPECT_EQ(kind.written() - before, once);
        EXPECT_TRUE(kind.typingKept());

        messages.clear();
        questions.clear();
        answer = ui::vbYes;
        save();
        EXPECT_EQ(questions, QList<int>{0});
        EXPECT_EQ(kind.written() - before, 2 * once);
        EXPECT_EQ(connection.inTransaction(), false);
    });
}

} // namespace testsupport
