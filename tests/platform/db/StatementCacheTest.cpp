// The connection's prepared statements, long IN lists, and the stand-in's
// functions written into the statement that calls them.

#include "support/StandInDatabase.h"

#include "platform/db/Backend.h"
#include "platform/db/DbError.h"
#include "platform/db/InList.h"
#include "platform/db/StandInSqlFunctions.h"

#include <gtest/gtest.h>

namespace {

class StatementCache : public ::testing::Test
{
protected:
    // The layer's own statements, run by the test: none is a save of the
    // program's.
    const testsupport::TestsOwnRows m_testsOwnRows;
    void SetUp() override
    {
        m_db.exec(QStringLiteral("CREATE TABLE \"STATION.tbCacheTest\" (IDNum TEXT COLLATE NOCASE PRIMARY KEY, Qty INTEGER)"));
        for (int i = 1; i <= 3; ++i)
            m_db.exec(QStringLiteral("INSERT INTO STATION..tbCacheTest (IDNum, Qty) VALUES (?, ?)"), {QStringLiteral("A%1").arg(i), i});
    }

    db::Connection &c() { return m_db.connection(); }

    testsupport::StandInDatabase m_db;
};

TEST_F(StatementCache, ATextRunAgainIsBoundAndRunWithoutPreparingIt)
{
    const QString text = QStringLiteral("SELECT Qty FROM STATION..tbCacheTest WHERE IDNum = ?");
    const quint64 before = c().counters().prepared;
    // Each run answers for its own values, never the run before's.
    EXPECT_EQ(c().query(text, {QStringLiteral("A1")}).value(0, 0).toInt(), 1);
    EXPECT_EQ(c().query(text, {QStringLiteral("a3")}).value(0, 0).toInt(), 3);
    EXPECT_TRUE(c().query(text, {QStringLiteral("none")}).isEmpty());
    EXPECT_EQ(c().counters().prepared - before, 1u);

    // A write run twice in a transaction, and the read after it, see each other.
    {
        db::Transaction transaction(c());
        for (const QString &id : {QStringLiteral("B1"), QStringLiteral("B2")})
            c().execute(QStringLiteral("INSERT INTO STATION..tbCacheTest (IDNum, Qty) VALUES (?, ?)"), {id, 7});
        transaction.commit();
    }
    EXPECT_EQ(c().query(QStringLiteral("SELECT count(*) FROM STATION..tbCacheTest WHERE Qty = ?"), {7}).value(0, 0).toInt(), 2);
}

TEST_F(StatementCache, ASchemaChangeOrAFailureMakesTheTextPreparedAfresh)
{
    const QString all = QStringLiteral("SELECT * FROM STATION..tbCacheTest WHERE IDNum = ?");
    EXPECT_EQ(c().query(all, {QStringLiteral("A1")}).fieldCount(), 2);
    quint64 before = c().counters().prepared;
    c().execute(QStringLiteral("ALTER TABLE \"STATION.tbCacheTest\" ADD COLUMN Remarks TEXT"));
    const db::Recordset after = c().query(all, {QStringLiteral("A1")});
    EXPECT_EQ(after.fieldCount(), 3) << "the added column shows";
    EXPECT_EQ(c().counters().prepared - before, 2u) << "the ALTER and the select prepared again";

    // A duplicate key fails the insert; the same text then runs prepared afresh.
    const QString insert = QStringLiteral("INSERT INTO STATION..tbCacheTest (IDNum, Qty) VALUES (?, ?)");
    EXPECT_THROW(c().execute(insert, {QStringLiteral("A1"), 9}), db::DbError);
    before = c().counters().prepared;
    EXPECT_EQ(c().execute(insert, {QStringLiteral("C1"), 9}), 1);
    EXPECT_EQ(c().counters().prepared - before, 1u);
    EXPECT_EQ(c().query(QStringLiteral("SELECT Qty FROM STATION..tbCacheTest WHERE IDNum = 'C1'")).value(0, 0).toInt(), 9);

    // A table dropped and made again with other columns.
    c().execute(QStringLiteral("DROP TABLE \"STATION.tbCacheTest\""));
    c().execute(QStringLiteral("CREATE TABLE \"STATION.tbCacheTest\" (IDNum TEXT, Ward TEXT, Bed TEXT, Qty INTEGER)"));
    c().execute(QStringLiteral("INSERT INTO STATION..tbCacheTest (IDNum, Ward, Bed, Qty) VALUES ('A1', '4SW', '2', 5)"));
    const db::Recordset remade = c().query(all, {QStringLiteral("A1")});
    EXPECT_EQ(remade.fieldCount(), 4);
    EXPECT_EQ(remade.value(0, QStringLiteral("Ward")).toString(), QStringLiteral("4SW"));
}

TEST_F(StatementCache, TheCacheStaysBounded)
{
    for (int i = 0; i < db::Backend::kStatementCacheSize + 40; ++i)
        c().query(QStringLiteral("SELECT %1 AS n").arg(i));
    EXPECT_LE(c().counters().cachedStatements, db::Backend::kStatementCacheSize);
    // The most recent texts are kept.
    const quint64 before = c().counters().prepared;
    c().query(QStringLiteral("SELECT %1 AS n").arg(db::Backend::kStatementCacheSize + 39));
    EXPECT_EQ(c().counters().prepared, before);
}

TEST_F(StatementCache, AnInListOfAnyLengthRunsInSlicesBelowThePlaceholderLimit)
{
    {
        db::Transaction transaction(c());
        for (int i = 4; i <= 2400; ++i)
            c().execute(QStringLiteral("INSERT INTO STATION..tbCacheTest (IDNum, Qty) VALUES (?, ?)"), {QStringLiteral("A%1").arg(i), i});
        transaction.commit();
    }
    QVariantList ids;
    for (int i = 1; i <= 2400; i += 2)
        ids << QStringLiteral("A%1").arg(i);
    struct Case
    {
        qsizetype count;
        quint64 statements;
    } cases[] = {{0, 0}, {1, 1}, {db::kInListSlice, 1}, {db::kInListSlice + 1, 2}, {1200, 3}};
    for (const Case &k : cases) {
        const quint64 before = c().counters().statements;
        const db::Recordset rows = db::queryInSlices(
            c(), QStringLiteral("SELECT IDNum, Qty FROM STATION..tbCacheTest WHERE Qty > ? AND IDNum IN ({in}) ORDER BY Qty"),
            ids.mid(0, k.count), {0});
        EXPECT_EQ(c().counters().statements - before, k.statements) << k.count;
        ASSERT_EQ(rows.recordCount(), k.count);
        if (k.count > 0) {
            EXPECT_EQ(rows.fieldNames(), (QStringList{QStringLiteral("IDNum"), QStringLiteral("Qty")}));
            EXPECT_EQ(rows.value(int(k.count) - 1, 1).toInt(), 2 * int(k.count) - 1);
        }
    }
}

TEST_F(StatementCache, AStandInFunctionWrittenAsAnExpressionIsPartOfTheCallingStatement)
{
    db::registerStandInSqlFunction(QStringLiteral("STATION.dbo.fn_CacheTestLabel"), 2,
                                   QStringLiteral("coalesce((SELECT ?2 || ':' || t.Qty || ':' || ?2 FROM \"STATION.tbCacheTest\" t "
                                                  "WHERE t.IDNum = ?1), 'none')"));
    const quint64 before = c().counters().statements;
    // A bound value used twice by the expression, and one before and after
    // the call, all keep their places.
    const db::Recordset rows = c().query(
        QStringLiteral("SELECT ? AS a, station..fn_CacheTestLabel(o.IDNum, ?) AS label, ? AS b "
                       "FROM STATION..tbCacheTest o WHERE o.IDNum IN ('A1', 'A2') ORDER BY o.IDNum"),
        {QStringLiteral("first"), QStringLiteral("x"), QStringLiteral("last")});
    EXPECT_EQ(c().counters().statements - before, 1u);
    ASSERT_EQ(rows.recordCount(), 2);
    EXPECT_EQ(rows.value(0, 0).toString(), QStringLiteral("first"));
    EXPECT_EQ(rows.value(0, 1).toString(), QStringLiteral("x:1:x"));
    EXPECT_EQ(rows.value(1, 1).toString(), QStringLiteral("x:2:x"));
    EXPECT_EQ(rows.value(1, 2).toString(), QStringLiteral("last"));
    EXPECT_EQ(c().query(QStringLiteral("SELECT Station.dbo.fn_CacheTestLabel('Z9', 'y')")).value(0, 0).toString(),
              QStringLiteral("none"));
    EXPECT_THROW(c().query(QStringLiteral("SELECT Station.dbo.fn_CacheTestLabel('A1')")), db::DbError);
}

} // namespace
