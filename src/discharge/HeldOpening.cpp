/*
 * Reads a window's data and the rows its saves will overwrite in one batch, asking for the latter
 * at both ends. If the two readings agree, the first is handed to the saves and returned with the
 * window's own answers. If they differ, the whole batch is rebuilt and sent again, and after
 * kReads attempts an error is raised with the saves' earlier holdings untouched.
 */
#include "discharge/HeldOpening.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <QSet>

namespace discharge {

namespace {

/// How many times an opening is read before the window gives up on rows
/// another station keeps writing.
constexpr int kReads = 3;

} // namespace

OpeningAnswers readOpening(ui::WindowWork &work, const QList<WrittenBack> &writtenBack,
                           const std::function<void(db::Batch &)> &ask, const db::Batch::Asked &asked)
{
    const qsizetype heldCount = writtenBack.size();
    for (int read = 0; read < kReads; ++read) {
        db::Batch batch(db::shared());
        for (const WrittenBack &rows : writtenBack)
            batch.add(rows.rows.question());
        ask(batch);
        // Whatever the callback added is counted by difference. With 2 held and 5 shown questions,
        // answers 0-1 are the first reading, 2-6 the window's, 7-8 the second reading.
        const qsizetype shownCount = batch.size() - heldCount;
        for (const WrittenBack &rows : writtenBack)
            batch.add(rows.rows.question());
        const QList<db::Recordset> answers = batch.answerEach(asked);

        bool still = true;
        for (qsizetype i = 0; i < heldCount && still; ++i)
            still = db::AsRead(writtenBack.at(i).rows, answers.at(i)).sameAs(answers.at(heldCount + shownCount + i));
        if (!still)
            continue;

        OpeningAnswers opening;
        opening.held = answers.mid(0, heldCount);
        opening.shown = answers.mid(heldCount, shownCount);
        // One save may stand in several entries. All forgetting is done before any holding, since
        // forgetting inside the holding loop would drop rows just held for an earlier entry.
        QSet<const ui::WindowWork::Save *> forgotten;
        for (const WrittenBack &rows : writtenBack) {
            for (const ui::WindowWork::Save *save : rows.saves) {
                if (!forgotten.contains(save)) {
                    work.forgetAsRead(*save);
                    forgotten.insert(save);
                }
            }
        }
        for (qsizetype i = 0; i < heldCount; ++i) {
            for (const ui::WindowWork::Save *save : writtenBack.at(i).saves)
                work.holdAsRead(*save, db::AsRead(writtenBack.at(i).rows, opening.held.at(i)));
        }
        return opening;
    }
    const QString subject = writtenBack.isEmpty() ? QString() : writtenBack.first().rows.subject;
    throw db::DbError(QStringLiteral("%1 kept changing at another station while this window read it. "
                                     "Please open it again.")
                          .arg(subject),
                      asked.source);
}

} // namespace discharge
