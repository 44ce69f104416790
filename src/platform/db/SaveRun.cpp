/*
 * Sends a batch as one save, in one round trip where it can. The direct path keeps its own retry
 * loop and watcher calls; the other hands a body to the template runner, which does both. The
 * variant with trailing reads builds on either and falls back to the bare batch.
 */
#include "platform/db/SaveRun.h"

namespace db {

SaveAnswer runSave(Connection &connection, const QString &what, const Batch &batch)
{
    const QList<QList<BatchStatement>> requests = batch.requestStatements();
    // Past this branch exactly one request exists, which `requests.first()` below relies on; an
    // empty list goes this way too.
    if (connection.inTransaction() || requests.size() != 1) {
        SaveAnswer answer;
        runSave(connection, what, [&](Transaction &save) {
            answer = SaveAnswer();
            Batch sent = batch;
            try {
                answer.results = sent.runResults();
                if (!answer.results.isEmpty())
                    answer.rows = answer.results.constLast();
            } catch (const DbError &error) {
                answer.refusal = batch.refusalOf(error);
                if (!answer.refusal)
                    throw;
                // Ending the transaction here changes its depth, so the runner neither commits nor
                // reports the save kept.
                save.rollback();
            }
        });
        return answer;
    }
    SaveWatcher *const watcher = saveWatcher();
    if (watcher)
        watcher->beforeSave(what);
    for (int attempt = 1;; ++attempt) {
        try {
            SaveAnswer answer;
            answer.rows = connection.runBatchAsSave(requests.first(), &answer.results);
            if (watcher)
                watcher->saveKept(what);
            return answer;
        } catch (const DbError &error) {
            // Asked before the retry rule, so a refusal is never run again.
            if (std::optional<QString> refusal = batch.refusalOf(error))
                return SaveAnswer{std::move(refusal), {}, {}};
            if (!policy::saveRunsAgain(what, error, attempt, connection.inTransaction())) {
                if (watcher)
                    watcher->saveFailed(what, error);
                throw;
            }
        }
    }
}

SaveAnswer runSaveThenRead(Connection &connection, const QString &what, const Batch &batch,
                           const std::function<qsizetype(Batch &reads)> &addReads)
{
    Batch saveAndReads = batch;
    const qsizetype reads = addReads(saveAndReads);
    if (reads <= 0)
        return runSave(connection, what, batch);
    try {
        SaveAnswer answer = runSave(connection, what, saveAndReads);
        // With 5 results and 3 reads, `sliced(2)` keeps the last 3; the size test prevents a
        // negative start.
        answer.results = answer.refusal || answer.results.size() < reads ? QList<Recordset>()
                                                                         : answer.results.sliced(answer.results.size() - reads);
        return answer;
    } catch (const DbError &error) {
        // After a connection fault the COMMIT may have taken effect, so running again could write
        // twice.
        if (error.fault() != DbError::Fault::None)
            throw;
    }
    SaveAnswer answer = runSave(connection, what, batch);
    answer.results.clear();
    return answer;
}

} // namespace db
