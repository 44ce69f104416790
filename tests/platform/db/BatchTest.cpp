// Statements sent as one batch, and the round trips counted as the
// hospital's server would see them: on a wire that answers in the server's
// place (the text and values exactly as they go), and on the stand-in (the
// statements run in order, in the caller's transaction, as one trip).

#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/SaveRun.h"
#include "platform/db/StandIn.h"
#include "support/FaultAtStatement.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <functional>
#include <tuple>

#include <gtest/gtest.h>

namespace {

const QString kInsert = QStringLiteral("INSERT INTO STATION..tbNote (IDNum, Remarks) VALUES (?, ?)");
const QString kUpdate = QStringLiteral("UPDATE STATION..tbNote SET Remarks = Remarks + ? WHERE IDNum = ?");
const QString kSelect = QStringLiteral("SELECT IDNum, Remarks FROM STATION..tbNote WHERE IDNum = ? ORDER BY IDNum");
const QString kAddNote = QStringLiteral("STATION..Test_BatchAddNote");

class ServerBatch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_connection.openOnWire([this](const QString &text, const QVariantList &values) {
            m_sent << db::Sql(text, values);
            if (text == QLatin1String("SELECT XACT_STATE()"))
                return db::Recordset({QStringLiteral("state")}, {{QVariant(1)}});
            if (text.contains(QLatin1String("SELECT")))
                return db::Recordset({QStringLiteral("IDNum")}, {{QVariant(QStringLiteral("answered"))}});
            return db::Recordset();
        });
    }

    QStringList sentTexts() const
    {
        QStringList texts;
        for (const db::Sql &sql : m_sent)
            texts << sql.text();
        return texts;
    }

    db::Connection m_connection;
    QList<db::Sql> m_sent;
};

/// The stand-in with the table the batches write, and a procedure of the
/// hospital's kind that a batch calls.
class StandInBatch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_connection.open(db::ConnectionSettings::sqlite(m_dir.filePath(QStringLiteral("station.sqlite"))));
        m_connection.execute(QStringLiteral(
            "CREATE TABLE \"STATION.tbNote\" (IDNum TEXT COLLATE NOCASE NOT NULL, Remarks TEXT COLLATE NOCASE)"));
        db::registerStandInProcedureSql(kAddNote, QStringLiteral("INSERT INTO \"STATION.tbNote\" (IDNum, Remarks) VALUES (?1, ?2)"));
    }
    void TearDown() override { db::unregisterStandInProcedure(kAddNote); }

    int notes() { return m_connection.query(QStringLiteral("SELECT count(*) FROM STATION..tbNote")).value(0, 0).toInt(); }

    QTemporaryDir m_dir;
    db::Connection m_connection;
};

} // namespace

// The server gets one T-SQL batch: its option first, then each statement
// and call in order, ended by ";", and the values in the same order. It is
// one round trip, and its answer is what the server sent back.
TEST_F(ServerBatch, StatementsAndCallsGoAsOneTextWithTheirValuesInOrder)
{
    const quint64 before = m_connection.counters().roundTrips;
    db::Batch batch(m_connection);
    batch.add(kInsert + QStringLiteral(" ;  "), {QStringLiteral("1"), QStringLiteral("a")})
        .call(kAddNote, {QStringLiteral("2"), QStringLiteral("b")})
        .call(QStringLiteral("STATION..sp_Nurse_Refresh"))
        .add(kSelect, {QStringLiteral("1")});
    const db::Recordset rows = batch.run();

    ASSERT_EQ(m_sent.size(), 1);
    EXPECT_EQ(m_sent[0].text(), QStringLiteral("SET NOCOUNT ON;\n") + kInsert + QStringLiteral(";\nEXEC ") + kAddNote
                                    + QStringLiteral(" ?, ?;\nEXEC STATION..sp_Nurse_Refresh;\n") + kSelect + QStringLiteral(";\n"));
    EXPECT_EQ(m_sent[0].values(), (QVariantList{QStringLiteral("1"), QStringLiteral("a"), QStringLiteral("2"), QStringLiteral("b"),
                                                QStringLiteral("1")}));
    EXPECT_EQ(m_connection.counters().roundTrips - before, 1u);
    EXPECT_EQ(rows.value(0, 0).toString(), QStringLiteral("answered"));
    // Sent and forgotten: an empty batch sends nothing.
    EXPECT_TRUE(batch.isEmpty());
    batch.run();
    EXPECT_EQ(m_sent.size(), 1);
}

// The server takes so many parameters per request: a batch of more values
// goes in as few requests as hold them, each a whole batch of its own with
// no statement split, the values still in order.
TEST_F(ServerBatch, ABatchOfMoreValuesThanARequestTakesGoesInFewRequests)
{
    db::Batch batch(m_connection);
    QVariantList all;
    const int lines = 1500; // two values each: 3,000 values
    for (int i = 0; i < lines; ++i) {
        const QVariantList values{QString::number(i), QStringLiteral("r%1").arg(i)};
        batch.add(kInsert, values);
        all += values;
    }
    const quint64 before = m_connection.counters().roundTrips;
    batch.run();
    const int perRequest = db::Batch::kMaxValues / 2;
    const int requests = (lines + perRequest - 1) / perRequest;
    ASSERT_EQ(m_sent.size(), requests);
    QVariantList sentValues;
    int statements = 0;
    for (const db::Sql &request : m_sent) {
        EXPECT_LE(request.values().size(), db::Batch::kMaxValues);
        EXPECT_TRUE(request.text().startsWith(QLatin1String("SET NOCOUNT ON;\n")));
        EXPECT_TRUE(request.text().endsWith(QLatin1String(";\n")));
        EXPECT_EQ(request.text().count(u'?'), request.values().size());
        statements += int(request.text().count(QLatin1String("INSERT")));
        sentValues += request.values();
    }
    EXPECT_EQ(statements, lines);
    EXPECT_EQ(sentValues, all);
    EXPECT_EQ(m_connection.counters().roundTrips - before, quint64(requests));
}

// A procedure's name is pasted into the text: one that is not a plain name
// is refused before anything is sent.
TEST_F(ServerBatch, AProcedureNameThatIsNotAPlainNameIsRefused)
{
    db::Batch batch(m_connection);
    for (const char *name : {"STATION..sp_X; DROP TABLE STATION..tbNote", "STATION..sp X", "[STATION]..sp_X", ""})
        EXPECT_THROW(batch.call(QString::fromLatin1(name), {1}), db::DbError) << name;
    EXPECT_TRUE(batch.isEmpty());
    EXPECT_TRUE(m_sent.isEmpty());
}

// A save whose whole work is one batch is one request: its BEGIN and COMMIT
// go inside the one parameterised call (which ends with the transaction
// count it found), an error inside rolls it all back and is raised again as
// it was, a check raises the server's error 50000 with its words bound. The
// batch is kept, so a save run again sends the same. A save that sends
// anything else first sends its BEGIN and COMMIT as before, and inside a
// caller's save the batch goes as a batch of the caller's.
TEST_F(ServerBatch, ASaveOfOneBatchIsOneRequestWithItsBeginAndCommitInside)
{
    const QString acknowledged = QStringLiteral("This note was already acknowledged.");
    const QString gone = QStringLiteral("This note is no longer there.");
    db::Batch batch(m_connection);
    batch.add(kInsert, {QStringLiteral("1"), QStringLiteral("a")})
        .addOrRefuse(db::Sql(kUpdate, {QStringLiteral("x"), QStringLiteral("1")}), acknowledged)
        .refuseUnlessFound(db::Sql(kSelect, {QStringLiteral("1")}), gone)
        .refuseIfFound(db::Sql(kSelect, {QStringLiteral("9")}), gone)
        .call(kAddNote, {QStringLiteral("2"), QStringLiteral("b")});
    const quint64 before = m_connection.counters().roundTrips;
    const db::SaveAnswer answer = db::runSave(m_connection, QStringLiteral("test.save"), batch);

    EXPECT_FALSE(answer.refusal);
    EXPECT_FALSE(m_connection.inTransaction());
    EXPECT_EQ(m_connection.counters().roundTrips - before, 1u);
    ASSERT_EQ(m_sent.size(), 1) << sentTexts().join(u'\n').toStdString();
    EXPECT_EQ(m_sent[0].text(), QStringLiteral("SET XACT_ABORT ON;\nSET NOCOUNT ON;\nBEGIN TRY\nBEGIN TRANSACTION;\n") + kInsert
                                    + QStringLiteral(";\n") + kUpdate + QStringLiteral(";\nIF @@ROWCOUNT = 0 THROW 50000, ?, 1;\n")
                                    + QStringLiteral("IF NOT EXISTS (") + kSelect + QStringLiteral(") THROW 50000, ?, 1;\n")
                                    + QStringLiteral("IF EXISTS (") + kSelect + QStringLiteral(") THROW 50000, ?, 1;\n")
                                    + QStringLiteral("EXEC ") + kAddNote + QStringLiteral(" ?, ?;\n")
                                    + QStringLiteral("COMMIT TRANSACTION;\nEND TRY\nBEGIN CATCH\nIF @@TRANCOUNT > 0 ROLLBACK "
                                                     "TRANSACTION;\nTHROW;\nEND CATCH;\n"));
    EXPECT_EQ(m_sent[0].values(), (QVariantList{QStringLiteral("1"), QStringLiteral("a"), QStringLiteral("x"), QStringLiteral("1"),
                                                acknowledged, QStringLiteral("1"), gone,
                                                QStringLiteral("9"), gone, QStringLiteral("2"), QStringLiteral("b")}));
    EXPECT_EQ(m_sent[0].text().count(u'?'), m_sent[0].values().size());
    EXPECT_EQ(batch.size(), 5) << "the batch a save sent is kept";

    // A save that sends a statement of its own first: BEGIN, the statement,
    // COMMIT, each a trip as before.
    m_sent.clear();
    db::runSave(m_connection, QStringLiteral("test.save"), [&] { m_connection.execute(kUpdate, {QStringLiteral("x"), QStringLiteral("1")}); });
    EXPECT_EQ(sentTexts(), (QStringList{QStringLiteral("BEGIN TRANSACTION"), kUpdate, QStringLiteral("COMMIT TRANSACTION")}));

    // Inside a caller's save: a save point, then the batch as a batch.
    m_sent.clear();
    db::runSave(m_connection, QStringLiteral("test.outer"), [&] { db::runSave(m_connection, QStringLiteral("test.save"), batch); });
    ASSERT_EQ(m_sent.size(), 4) << sentTexts().join(u'\n').toStdString();
    EXPECT_EQ(m_sent[1].text(), QStringLiteral("SAVE TRANSACTION station_1"));
    EXPECT_EQ(m_sent[2].text(), batch.requests().first().text());
    EXPECT_EQ(m_sent[2].values(), batch.requests().first().values());
    EXPECT_TRUE(m_sent[2].text().startsWith(QLatin1String("SET NOCOUNT ON;\n")));
    EXPECT_FALSE(m_sent[2].text().contains(QLatin1String("BEGIN TRANSACTION")));
    EXPECT_EQ(m_sent[3].text(), QStringLiteral("COMMIT TRANSACTION"));
}

// A check refuses only with its words: a batch without them is refused as
// it is built, before anything is sent.
TEST_F(ServerBatch, ACheckWithoutItsWordsIsRefused)
{
    db::Batch batch(m_connection);
    EXPECT_THROW(batch.refuseUnlessFound(db::Sql(kSelect, {QStringLiteral("1")}), QStringLiteral("  ")), db::DbError);
    EXPECT_THROW(batch.addOrRefuse(db::Sql(QStringLiteral(" ; ")), QStringLiteral("words")), db::DbError);
    EXPECT_TRUE(batch.isEmpty());
}

namespace {

/// What a save of the program sends: the transaction, a save point, single
/// statements, a call, a counter, a batch, a question of the current
/// database and a switch back to it.
void aSave(db::Connection &connection)
{
    const QString database = connection.currentDatabase();
    connection.restoreCurrentDatabase(database);
    db::Transaction save(connection);
    connection.execute(kInsert, {QStringLiteral("1"), QStringLiteral("a")});
    {
        db::Transaction line(connection);
        connection.callProcedure(kAddNote, {QStringLiteral("2"), QStringLiteral("b")});
        line.commit();
    }
    {
        db::Transaction undone(connection);
        connection.execute(kUpdate, {QStringLiteral("x"), QStringLiteral("1")});
    }
    db::Batch batch(connection);
    batch.add(kUpdate, {QStringLiteral("y"), QStringLiteral("1")}).call(kAddNote, {QStringLiteral("3"), QStringLiteral("c")}).add(kSelect, {QStringLiteral("1")});
    batch.run();
    connection.query(kSelect, {QStringLiteral("2")});
    save.commit();
}

} // namespace

// Every trip counted is a text the server backend sends, and the stand-in
// counts the same save the same, though it runs it its own way (the
// procedure's own statements and transaction, save points released, the
// batch's statements one by one, no question for the current database).
TEST(RoundTrips, TheStandInCountsASaveAsTheServerIsSentIt)
{
    db::Connection server;
    QStringList sent;
    server.openOnWire([&](const QString &text, const QVariantList &) {
        sent << text;
        return text.startsWith(QLatin1String("SELECT DB_NAME()")) ? db::Recordset({QStringLiteral("db")}, {{QVariant(QStringLiteral("STATION"))}})
                                                                   : db::Recordset();
    });
    aSave(server);
    EXPECT_EQ(server.counters().roundTrips, quint64(sent.size())) << sent.join(u'\n').toStdString();

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    db::Connection standIn;
    standIn.open(db::ConnectionSettings::sqlite(dir.filePath(QStringLiteral("station.sqlite"))));
    standIn.execute(QStringLiteral("CREATE TABLE \"STATION.tbNote\" (IDNum TEXT COLLATE NOCASE NOT NULL, Remarks TEXT COLLATE NOCASE)"));
    standIn.execute(QStringLiteral("USE STATION"));
    db::registerStandInProcedureSql(kAddNote, QStringLiteral("INSERT INTO \"STATION.tbNote\" (IDNum, Remarks) VALUES (?1, ?2)"));
    const quint64 before = standIn.counters().roundTrips;
    aSave(standIn);
    db::unregisterStandInProcedure(kAddNote);
    EXPECT_EQ(standIn.counters().roundTrips - before, quint64(sent.size()));
    EXPECT_EQ(standIn.query(QStringLiteral("SELECT Remarks FROM STATION..tbNote WHERE IDNum = '1'")).value(0, 0).toString(),
              QStringLiteral("ay"));
}

// The latency a benchmark gives the stand-in is paid once per trip, for a
// batch of many statements as for one.
TEST(RoundTrips, TheLatencyIsPaidOncePerTrip)
{
    db::Connection connection;
    connection.openOnWire([](const QString &, const QVariantList &) { return db::Recordset(); });
    connection.counting().setRoundTripLatency(std::chrono::milliseconds(20));
    QElapsedTimer timer;
    timer.start();
    db::Batch batch(connection);
    for (int i = 0; i < 50; ++i)
        batch.add(kInsert, {i, i});
    batch.run();
    connection.execute(kUpdate, {1, 2});
    const qint64 elapsed = timer.elapsed();
    EXPECT_GE(elapsed, 40);
    EXPECT_LT(elapsed, 500);
    EXPECT_EQ(connection.counters().roundTrips, 2u);
}

// On the stand-in the statements run in order (a later one sees what an
// earlier one wrote), each with its own values, a call as the procedure,
// and the answer is the last result's rows.
TEST_F(StandInBatch, StatementsRunInOrderWithTheirOwnValuesAndAnswerTheLastRows)
{
    const quint64 before = m_connection.counters().roundTrips;
    db::Transaction save(m_connection);
    db::Batch batch(m_connection);
    batch.add(kInsert, {QStringLiteral("1"), QStringLiteral("a")})
        .call(kAddNote, {QStringLiteral("2"), QStringLiteral("b")})
        .add(kUpdate, {QStringLiteral("c"), QStringLiteral("2")})
        .add(kSelect, {QStringLiteral("2")})
        .add(kUpdate, {QStringLiteral("d"), QStringLiteral("1")});
    const db::Recordset rows = batch.run();
    save.commit();
    EXPECT_EQ(m_connection.counters().roundTrips - before, 3u); // BEGIN, the batch, COMMIT
    ASSERT_EQ(rows.recordCount(), 1);
    EXPECT_EQ(rows.field(QStringLiteral("Remarks")).toString(), QStringLiteral("bc"));
    const db::Recordset stored = m_connection.query(QStringLiteral("SELECT IDNum, Remarks FROM STATION..tbNote ORDER BY IDNum"));
    ASSERT_EQ(stored.recordCount(), 2);
    EXPECT_EQ(stored.value(0, 1).toString(), QStringLiteral("ad"));
    EXPECT_EQ(stored.value(1, 1).toString(), QStringLiteral("bc"));
}

// A request as large as the server takes is one round trip on the stand-in
// too, which reads it in parts of as many values as its numbering takes.
TEST_F(StandInBatch, ARequestOfAsManyValuesAsTheServerTakesIsOneTrip)
{
    db::Transaction save(m_connection);
    db::Batch batch(m_connection);
    const int lines = (db::Batch::kMaxValues - 1) / 2; // and the select's value
    for (int i = 0; i < lines; ++i)
        batch.add(kInsert, {QString::number(i), QStringLiteral("r%1").arg(i)});
    batch.add(kSelect, {QString::number(lines - 1)});
    ASSERT_EQ(batch.requests().size(), 1);
    EXPECT_GT(batch.requests().first().values().size(), db::Batch::kStandInMaxValues);
    const quint64 before = m_connection.counters().roundTrips;
    const db::Recordset rows = batch.run();
    save.commit();
    EXPECT_EQ(m_connection.counters().roundTrips - before, 2u); // the batch, COMMIT
    EXPECT_EQ(notes(), lines);
    ASSERT_EQ(rows.recordCount(), 1);
    EXPECT_EQ(rows.field(QStringLiteral("Remarks")).toString(), QStringLiteral("r%1").arg(lines - 1));
}

// A save too large for one request goes in several inside its one
// transaction, none over the server's 2,100 values: it lands whole, and a
// fault in the second request leaves nothing of the first. A request over
// 2,100 values is refused as the server refuses it, never run in parts.
TEST_F(StandInBatch, ASaveLargerThanOneRequestLandsWholeOrNotAtAll)
{
    const auto large = [&](const QString &last) {
        db::Batch batch(m_connection);
        for (int i = 0; i < 1499; ++i)
            batch.add(kInsert, {QString::number(i), QStringLiteral("r%1").arg(i)});
        batch.add(QStringLiteral("INSERT INTO STATION..tbNote (Remarks, IDNum) VALUES (?, ?)"), {last, QStringLiteral("last")});
        return batch;
    };
    const db::Batch batch = large(QStringLiteral("whole"));
    const QList<db::Sql> requests = batch.requests();
    ASSERT_EQ(requests.size(), 2);
    for (const db::Sql &request : requests)
        EXPECT_LE(request.values().size(), db::kServerMaxValues);

    {
        testsupport::FaultAtStatement fault(m_connection, QStringLiteral("(Remarks, IDNum)"), db::FaultKind::DropConnection, 2);
        EXPECT_THROW(db::runSave(m_connection, QStringLiteral("test.large"), large(QStringLiteral("faulted"))), db::DbError);
        EXPECT_GE(fault.met(), 1);
    }
    EXPECT_FALSE(m_connection.inTransaction());
    EXPECT_EQ(notes(), 0) << "the first request's rows were rolled back with the second's fault";

    const db::SaveAnswer answer = db::runSave(m_connection, QStringLiteral("test.large"), batch);
    EXPECT_FALSE(answer.refusal);
    EXPECT_EQ(notes(), 1500);

    QStringList marks;
    QVariantList values;
    for (int i = 0; i <= db::kServerMaxValues; ++i) {
        marks << QStringLiteral("?");
        values << QString::number(i);
    }
    try {
        m_connection.query(QStringLiteral("SELECT count(*) FROM STATION..tbNote WHERE IDNum IN (%1)").arg(marks.join(u',')), values);
        ADD_FAILURE() << "a request of 2,101 values ran";
    } catch (const db::DbError &error) {
        EXPECT_EQ(error.description(), QStringLiteral("The incoming request has too many parameters. The server supports a maximum of "
                                                      "2100 parameters. Reduce the number of parameters and resend the request."));
        EXPECT_EQ(error.number(), 8003);
    }
}

// A statement that fails fails the batch, and the rollback of the save
// undoes all the batch wrote; a nested save's rollback only its own part,
// the save around it going on and keeping what it wrote before. Nothing
// runs after the failed statement here (the server may run the rest, which
// the rollback undoes as well).
TEST_F(StandInBatch, AFailedStatementFailsTheBatchAndTheRollbackUndoesAllItWrote)
{
    const QVariant missing; // NULL into a column that takes none
    const auto failing = [&] {
        db::Batch batch(m_connection);
        batch.add(kInsert, {QStringLiteral("1"), QStringLiteral("a")})
            .call(kAddNote, {missing, QStringLiteral("b")})
            .add(kInsert, {QStringLiteral("3"), QStringLiteral("c")});
        return batch;
    };
    {
        db::Transaction save(m_connection);
        m_connection.execute(kInsert, {QStringLiteral("0"), QStringLiteral("before")});
        EXPECT_THROW(failing().run(), db::DbError);
    }
    EXPECT_FALSE(m_connection.inTransaction());
    EXPECT_EQ(notes(), 0);

    {
        db::Transaction save(m_connection);
        m_connection.execute(kInsert, {QStringLiteral("0"), QStringLiteral("before")});
        {
            db::Transaction line(m_connection);
            EXPECT_THROW(failing().run(), db::DbError);
        }
        EXPECT_FALSE(m_connection.transactionLost());
        m_connection.execute(kInsert, {QStringLiteral("4"), QStringLiteral("after")});
        save.commit();
    }
    const db::Recordset kept = m_connection.query(QStringLiteral("SELECT IDNum FROM STATION..tbNote ORDER BY IDNum"));
    ASSERT_EQ(kept.recordCount(), 2);
    EXPECT_EQ(kept.value(0, 0).toString(), QStringLiteral("0"));
    EXPECT_EQ(kept.value(1, 0).toString(), QStringLiteral("4"));
}

// A question asked of many rows at once: every call's answer comes back in
// the order of the calls, one that found nothing as an empty result, so the
// caller can tell which row each answer belongs to.
TEST_F(StandInBatch, EveryCallsResultComesBackInOrderAnEmptyOneToo)
{
    const QString find = QStringLiteral("STATION..Test_BatchFindNote");
    db::registerStandInProcedureSql(find, QStringLiteral("SELECT IDNum, Remarks FROM \"STATION.tbNote\" WHERE IDNum = ?1"));
    m_connection.execute(kInsert, {QStringLiteral("2"), QStringLiteral("two")});
    m_connection.execute(kInsert, {QStringLiteral("4"), QStringLiteral("four")});
    db::Batch batch(m_connection);
    const QStringList asked{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};
    for (const QString &id : asked)
        batch.call(find, {id});
    batch.add(kUpdate, {QStringLiteral("!"), QStringLiteral("4")}); // answers no result
    batch.add(kSelect, {QStringLiteral("4")});
    const quint64 before = m_connection.counters().roundTrips;
    const QList<db::Recordset> results = batch.runResults();
    db::unregisterStandInProcedure(find);
    EXPECT_EQ(m_connection.counters().roundTrips - before, 1u);
    ASSERT_EQ(results.size(), 5);
    const QList<int> found{0, 1, 0, 1, 1};
    for (int i = 0; i < results.size(); ++i) {
        EXPECT_EQ(results[i].recordCount(), found[i]) << i;
        EXPECT_EQ(results[i].fieldCount(), 2) << i;
    }
    EXPECT_EQ(results[1].field(QStringLiteral("Remarks")).toString(), QStringLiteral("two"));
    EXPECT_EQ(results[4].field(QStringLiteral("Remarks")).toString(), QStringLiteral("four!"));
}

// One question per item: one round trip, one answer per item in order;
// answers that cannot be told to their items (a call that answered no
// result) are refused, naming what was asked.
TEST_F(StandInBatch, AskEachAnswersOneResultPerItemOrRefuses)
{
    m_connection.execute(QStringLiteral("INSERT INTO STATION..tbNote (IDNum, Remarks) VALUES ('a', 'first'), ('c', 'third')"));
    const QStringList ids{QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a")};
    const quint64 trips = m_connection.counters().roundTrips;
    const QList<db::Recordset> answers = db::Batch(m_connection).askEach(
        ids, [](db::Batch &batch, const QString &id) { batch.add("SELECT Remarks FROM STATION..tbNote WHERE IDNum = ?", {id}); },
        {"notes", "ids", QStringLiteral("STATION..tbNote")});
    EXPECT_EQ(m_connection.counters().roundTrips, trips + 1);
    ASSERT_EQ(answers.size(), 3);
    EXPECT_EQ(answers[0].text(QStringLiteral("Remarks")), QStringLiteral("third"));
    EXPECT_TRUE(answers[1].eof());
    EXPECT_EQ(answers[2].text(QStringLiteral("Remarks")), QStringLiteral("first"));

    try {
        db::Batch(m_connection).askEach(
            ids, [](db::Batch &batch, const QString &id) { batch.call(kAddNote, {id, QStringLiteral("x")}); },
            {"notes", "ids", QStringLiteral("STATION..tbNote")});
        ADD_FAILURE() << "answers that fit no item were taken";
    } catch (const db::DbError &error) {
        EXPECT_EQ(error.description(), QStringLiteral("The notes answered 0 results for 3 ids."));
        EXPECT_EQ(error.source(), QStringLiteral("STATION..tbNote"));
    }
}

// On the stand-in a save of one batch is one trip too: its BEGIN, the
// statements and its COMMIT run within it. A check runs its question in its
// turn and refuses the save in its own words, as the server's error 50000
// does: nothing of the save stays written, and the watcher is told neither
// kept nor failed. The rows changed by a write that re-checks its row count
// decide it the same way.
TEST_F(StandInBatch, ASaveOfOneBatchIsOneTripAndACheckRefusesItInItsWordsWritingNothing)
{
    const QString already = QStringLiteral("This note was already acknowledged.");
    const QString gone = QStringLiteral("This note is no longer there.");
    const QString ack = QStringLiteral("UPDATE STATION..tbNote SET Remarks = ? WHERE IDNum = ? AND Remarks IS NULL");
    const auto save = [&](const QString &id, const QString &remarks) {
        db::Batch batch(m_connection);
        batch.add(kInsert, {id + QStringLiteral("-log"), QStringLiteral("log")})
            .refuseUnlessFound(db::Sql(kSelect, {id}), gone)
            .refuseIfFound(db::Sql(QStringLiteral("SELECT IDNum FROM STATION..tbNote WHERE IDNum = ? AND Remarks = 'locked'"), {id}), gone)
            .addOrRefuse(db::Sql(ack, {remarks, id}), already)
            .add(kInsert, {id + QStringLiteral("-after"), QStringLiteral("after")});
        return db::runSave(m_connection, QStringLiteral("test.acknowledge"), batch);
    };
    m_connection.execute(QStringLiteral("INSERT INTO STATION..tbNote (IDNum) VALUES ('1')"));
    m_connection.execute(QStringLiteral("INSERT INTO STATION..tbNote (IDNum, Remarks) VALUES ('2', 'locked')"));

    const quint64 before = m_connection.counters().roundTrips;
    EXPECT_FALSE(save(QStringLiteral("1"), QStringLiteral("seen")).refusal);
    EXPECT_EQ(m_connection.counters().roundTrips - before, 1u);
    EXPECT_FALSE(m_connection.inTransaction());
    EXPECT_EQ(notes(), 4);

    const struct
    {
        const char *id;
        QString words;
    } refused[] = {{"1", already}, {"3", gone}, {"2", gone}};
    for (const auto &c : refused) {
        SCOPED_TRACE(c.id);
        const db::SaveAnswer answer = save(QString::fromLatin1(c.id), QStringLiteral("again"));
        ASSERT_TRUE(answer.refusal);
        EXPECT_EQ(*answer.refusal, c.words);
        EXPECT_FALSE(m_connection.inTransaction());
        EXPECT_EQ(notes(), 4) << "a refused save left a row";
    }
    EXPECT_EQ(m_connection.query(QStringLiteral("SELECT Remarks FROM STATION..tbNote WHERE IDNum = '1'")).value(0, 0).toString(),
              QStringLiteral("seen"));
}

// On the stand-in the check computes the rows' digest in its turn, as the
// server does: the rows as read let the save through; a row changed (in
// letters or blanks too), a null filled, a row added or gone refuses it in
// the read's words, nothing written.
TEST_F(StandInBatch, AReadHeldLetsTheSaveThroughOnlyWhileItsRowsAreAsRead)
{
    m_connection.execute(QStringLiteral("INSERT INTO STATION..tbNote (IDNum, Remarks) VALUES ('1', 'eggs ')"));
    m_connection.execute(QStringLiteral("INSERT INTO STATION..tbNote (IDNum, Remarks) VALUES ('1', NULL)"));
    const db::HeldRows note{.subject = QStringLiteral("The note"),
                            .table = QStringLiteral("STATION..tbNote"),
                            .columns = {QStringLiteral("IDNum"), QStringLiteral("Remarks")},
                            .where = QStringLiteral("IDNum = ?"),
                            .values = {QStringLiteral("1")}};
    const db::AsRead held(note, m_connection.query(note.question()));
    const auto save = [&] {
        db::Batch batch(m_connection);
        batch.refuseUnlessAsRead(held).add(kInsert, {QStringLiteral("9"), QStringLiteral("saved")});
        return db::runSave(m_connection, QStringLiteral("test.save"), batch);
    };
    const auto count9 = [&] {
        return m_connection.query(QStringLiteral("SELECT count(*) FROM STATION..tbNote WHERE IDNum = '9'")).value(0, 0).toInt();
    };

    EXPECT_FALSE(save().refusal) << "nobody wrote";
    EXPECT_EQ(count9(), 1);

    const struct
    {
        const char *what;
        const char *change;
        const char *undo;
    } changes[] = {
        {"a row changed", "UPDATE STATION..tbNote SET Remarks = 'shrimps' WHERE Remarks = 'eggs '",
         "UPDATE STATION..tbNote SET Remarks = 'eggs ' WHERE Remarks = 'shrimps'"},
        {"the same text written in capitals without its blank", "UPDATE STATION..tbNote SET Remarks = 'EGGS' WHERE Remarks = 'eggs '",
         "UPDATE STATION..tbNote SET Remarks = 'eggs ' WHERE Remarks = 'EGGS'"},
        {"a null filled", "UPDATE STATION..tbNote SET Remarks = 'x' WHERE IDNum = '1' AND Remarks IS NULL",
         "UPDATE STATION..tbNote SET Remarks = NULL WHERE Remarks = 'x'"},
        {"a row added", "INSERT INTO STATION..tbNote (IDNum, Remarks) VALUES ('1', 'eggs')",
         "DELETE FROM STATION..tbNote WHERE rowid = (SELECT max(rowid) FROM STATION..tbNote)"},
        {"a row gone", "DELETE FROM STATION..tbNote WHERE IDNum = '1' AND Remarks IS NULL",
         "INSERT INTO STATION..tbNote (IDNum, Remarks) VALUES ('1', NULL)"},
    };
    for (const auto &c : changes) {
        SCOPED_TRACE(c.what);
        m_connection.execute(QString::fromLatin1(c.change));
        const db::SaveAnswer answer = save();
        ASSERT_TRUE(answer.refusal);
        EXPECT_EQ(*answer.refusal, held.refusal());
        EXPECT_EQ(count9(), 1) << "nothing of a refused save stays";
        EXPECT_FALSE(m_connection.inTransaction());
        m_connection.execute(QString::fromLatin1(c.undo));
    }
    EXPECT_FALSE(save().refusal) << "the rows as read again";

    // Rows not declared as held rows are never sent back to be compared.
    db::Batch byValues(m_connection);
    EXPECT_THROW(byValues.refuseUnlessAsRead(db::AsRead(QStringLiteral("The note"), note.lockedRead(),
                                                        m_connection.query(note.lockedRead()))),
                 db::DbError);
}

// The words name what changed, and who and when where the rows record it.
TEST(AsReadWords, TheNurseIsToldWhatChangedByWhomAndWhen)
{
    const QStringList columns{QStringLiteral("Diet"), QStringLiteral("UserID"), QStringLiteral("StampDate")};
    db::AsRead held(QStringLiteral("The patient's diet"), db::Sql(QStringLiteral("SELECT 1")),
                    db::Recordset(columns, {{QVariant(QStringLiteral("SOFT DIET")), QVariant(QStringLiteral("10231")),
                                             QVariant(QDateTime(QDate(2026, 12, 18), QTime(8, 0)))}}));
    held.stampedBy(QStringLiteral("UserID"), QStringLiteral("StampDate"));
    const db::Recordset now(columns, {{QVariant(QStringLiteral("NPO")), QVariant(QStringLiteral("10232")),
                                       QVariant(QDateTime(QDate(2026, 12, 18), QTime(9, 15)))}});
    EXPECT_FALSE(held.sameAs(now));
    EXPECT_EQ(held.changedWords(now),
              QStringLiteral("The patient's diet was changed at another station since this window read it (by 10232, "
                             "12/18/2026 9:15 AM). Nothing was saved; your entries are still on the screen."));
    EXPECT_EQ(held.refusal(),
              QStringLiteral("The patient's diet was changed at another station since this window read it. Nothing was saved."));
    for (const auto &[a, b, same] : std::initializer_list<std::tuple<QVariant, QVariant, bool>>{
             {QVariant(2), QVariant(2.0), true},
             {QVariant(QStringLiteral("2.50")), QVariant(2.5), true},
             {QVariant(QStringLiteral("007")), QVariant(QStringLiteral("7")), false},
             {QVariant(), QVariant(QString()), false},
             {QVariant(QStringLiteral("2026-12-18T09:15:00")), QVariant(QDateTime(QDate(2026, 12, 18), QTime(9, 15))), true},
         })
        EXPECT_EQ(db::sameStoredValue(a, b), same) << a.toString().toStdString() << " / " << b.toString().toStdString();
}
