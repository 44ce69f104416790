// What a save holds of the rows its window read, declared as db::HeldRows:
// the database gives each row's digest with the row, the window holds the
// digest of the rows, and inside the save the database computes it again
// over the rows as they stand. Nothing read goes back as a value to compare,
// so a value the server would compare otherwise than as stored (a long text,
// a text column, a datetime with milliseconds, trailing blanks, 10.0) holds
// as it is stored: no refusal while nobody writes, a refusal for any change.

#include "platform/db/AsRead.h"
#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/db/SaveRun.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kTable = QStringLiteral("STATION..tbHeld");

class HeldRowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        const db::ConnectionSettings settings = db::ConnectionSettings::sqlite(m_dir.filePath(QStringLiteral("station.sqlite")));
        m_connection.open(settings);
        m_connection.execute(QStringLiteral(
            "CREATE TABLE \"STATION.tbHeld\" (IDNum TEXT COLLATE NOCASE NOT NULL, Remarks TEXT COLLATE NOCASE, "
            "Memo TEXT COLLATE NOCASE, Dose REAL, Qty INTEGER, TakenOn DATETIME COLLATE TSDATE, UserID TEXT COLLATE NOCASE)"));
        m_connection.execute(QStringLiteral("CREATE TABLE \"STATION.tbSaved\" (IDNum TEXT COLLATE NOCASE NOT NULL)"));
        m_other.open(settings);
    }

    static db::HeldRows held(const QString &idNum)
    {
        return db::HeldRows{.subject = QStringLiteral("The entry"),
                            .table = kTable,
                            .columns = {QStringLiteral("Remarks"), QStringLiteral("Memo"), QStringLiteral("Dose"),
                                        QStringLiteral("Qty"), QStringLiteral("TakenOn"), QStringLiteral("UserID")},
                            .where = QStringLiteral("IDNum = ?"),
                            .values = {idNum},
                            .who = QStringLiteral("UserID"),
                            .when = QStringLiteral("TakenOn")};
    }

    /// A save that writes one row after the check of what was read.
    db::SaveAnswer save(const db::AsRead &read)
    {
        db::Batch batch(m_connection);
        batch.refuseUnlessAsRead(read).add(QStringLiteral("INSERT INTO STATION..tbSaved (IDNum) VALUES (?)"), {QStringLiteral("saved")});
        return db::runSave(m_connection, QStringLiteral("test.save"), batch);
    }

    int saved()
    {
        return m_connection.query(QStringLiteral("SELECT count(*) FROM STATION..tbSaved")).value(0, 0).toInt();
    }

    QTemporaryDir m_dir;
    db::Connection m_connection;
    db::Connection m_other; ///< another station
};

} // namespace

// Each loose value as stored, held and checked while nobody writes, then
// changed by another station: the first save goes through, the second is
// refused in the read's words, and nothing of it is written.
TEST_F(HeldRowsTest, EveryValueHoldsAsStoredAndAnyChangeRefusesTheSave)
{
    const QString longText = QString(599, u'x') + u'a';
    const struct
    {
        const char *what;
        const char *column;
        QVariant stored;
        QVariant changed;
    } cases[] = {
        {"trailing blanks", "Remarks", QStringLiteral("eggs  "), QStringLiteral("eggs")},
        {"letter case", "Remarks", QStringLiteral("Eggs"), QStringLiteral("EGGS")},
        {"a number stored as 10.0", "Dose", 10.0, 10.01},
        {"a whole number", "Qty", 10, 11},
        {"a datetime with milliseconds", "TakenOn", QStringLiteral("2026-12-18 08:00:00.123"), QStringLiteral("2026-12-18 08:00:00.127")},
        {"null, then empty", "Remarks", QVariant(), QString()},
        {"empty, then null", "Remarks", QString(), QVariant()},
        {"a text of 600 characters", "Remarks", longText, QString(599, u'x') + u'b'},
        {"a text column", "Memo", longText + longText, longText + longText + u'.'},
        {"a quote that moves between columns", "Remarks", QStringLiteral("a\",\"b"), QStringLiteral("a\"")},
    };
    int id = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString idNum = QString::number(++id);
        m_connection.execute(QStringLiteral("INSERT INTO %1 (IDNum, %2, UserID) VALUES (?, ?, '10231')").arg(kTable, QLatin1String(c.column)),
                             {idNum, c.stored});
        const db::HeldRows rows = held(idNum);
        const db::AsRead read(rows, m_connection.query(rows.question()));
        ASSERT_EQ(read.rows().size(), 1);
        const int before = saved();
        EXPECT_FALSE(save(read).refusal) << "nobody wrote";
        EXPECT_EQ(saved(), before + 1);

        m_other.execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE IDNum = ?").arg(kTable, QLatin1String(c.column)), {c.changed, idNum});
        const db::SaveAnswer refused = save(read);
        ASSERT_TRUE(refused.refusal);
        EXPECT_EQ(*refused.refusal, read.refusal());
        EXPECT_EQ(saved(), before + 1) << "nothing of a refused save stays";
        EXPECT_FALSE(m_connection.inTransaction());
        EXPECT_FALSE(read.sameAs(m_connection.query(rows.question())));
    }
}

// The rows in any order, none, or many: the digest the window holds (its
// rows' digests combined on the client) is the one the database computes
// inside the save; a row added or gone refuses, and the words name who
// changed the rows and when.
TEST_F(HeldRowsTest, TheRowsHoldWhateverTheirNumberAndARowAddedOrGoneRefuses)
{
    const db::HeldRows none = held(QStringLiteral("none"));
    const db::AsRead readNone(none, m_connection.query(none.question()));
    EXPECT_FALSE(save(readNone).refusal);

    for (int row = 0; row < 40; ++row)
        m_connection.execute(QStringLiteral("INSERT INTO STATION..tbHeld (IDNum, Remarks, Qty) VALUES ('many', ?, ?)"),
                             {QStringLiteral("line %1").arg(39 - row), row});
    const db::HeldRows many = held(QStringLiteral("many"));
    const db::AsRead readMany(many, m_connection.query(many.question()));
    EXPECT_EQ(readMany.rows().size(), 40);
    EXPECT_FALSE(save(readMany).refusal);

    m_other.execute(QStringLiteral("INSERT INTO STATION..tbHeld (IDNum, Remarks, UserID, TakenOn) VALUES ('none', 'x', '10232', "
                                   "'2026-12-18 09:15:00')"));
    m_other.execute(QStringLiteral("DELETE FROM STATION..tbHeld WHERE IDNum = 'many' AND Qty = 7"));
    for (const db::AsRead *read : {&readNone, &readMany}) {
        SCOPED_TRACE(read->rows().size());
        const db::SaveAnswer answer = save(*read);
        ASSERT_TRUE(answer.refusal);
        EXPECT_EQ(*answer.refusal, read->refusal());
    }
    EXPECT_EQ(readNone.changedWords(m_connection.query(none.question())),
              QStringLiteral("The entry was changed at another station since this window read it (by 10232, 12/18/2026 9:15 AM). "
                             "Nothing was saved; your entries are still on the screen."));
}

// A correction by key holds the one entry as the list showed it: the list
// was read with the question of the whole patient; the entry's own question
// asks it again by its key.
TEST_F(HeldRowsTest, OneEntryOfAListIsHeldAsTheListShowedIt)
{
    m_connection.execute(QStringLiteral("INSERT INTO STATION..tbHeld (IDNum, Remarks, Qty) VALUES ('1', 'first', 1), ('1', 'second', 2)"));
    db::HeldRows list = held(QStringLiteral("1"));
    const db::Recordset shown = m_connection.query(list.question());
    ASSERT_EQ(shown.recordCount(), 2);
    const int second = shown.value(0, QStringLiteral("Qty")).toInt() == 2 ? 0 : 1;
    db::HeldRows entry = list;
    entry.where = QStringLiteral("IDNum = ? AND Qty = ?");
    entry.values = {QStringLiteral("1"), 2};
    const db::AsRead read(entry, shown, second);
    EXPECT_FALSE(save(read).refusal);

    m_other.execute(QStringLiteral("UPDATE STATION..tbHeld SET Remarks = 'other' WHERE Qty = 1"));
    EXPECT_FALSE(save(read).refusal) << "another entry of the list changed, not hers";
    m_other.execute(QStringLiteral("UPDATE STATION..tbHeld SET Remarks = 'corrected' WHERE Qty = 2"));
    EXPECT_TRUE(save(read).refusal);
}

// On the server the check is the server's own digest compared with the one
// held: the question's values, the digest (64 characters) and the words go
// bound, and none of the rows' values.
TEST(HeldRowsOnTheServer, TheCheckSendsTheDigestAndNoValueRead)
{
    db::Connection connection;
    QList<db::Sql> sent;
    connection.openOnWire([&](const QString &text, const QVariantList &values) {
        sent << db::Sql(text, values);
        return db::Recordset();
    });
    const db::HeldRows rows{.subject = QStringLiteral("The patient's profile"),
                            .table = QStringLiteral("STATION..tbNurseProfile"),
                            .columns = {QStringLiteral("P.History"), QStringLiteral("D.Description AS DietName")},
                            .where = QStringLiteral("P.IDNum = ?"),
                            .values = {QStringLiteral("7")},
                            .alias = QStringLiteral("P"),
                            .joins = QStringLiteral("LEFT JOIN BUILD_FILE..tbCoDiet AS D ON D.DietID = P.DietID")};
    const QString history(600, u'h');
    const QString digest(64, u'A');
    const db::AsRead read(rows, db::Recordset({QStringLiteral("History"), QStringLiteral("DietName"), db::kRowDigestColumn},
                                              {{QVariant(history), QVariant(QStringLiteral("SOFT")), QVariant(digest)}}));
    db::Batch batch(connection);
    batch.refuseUnlessAsRead(read);
    const db::Sql request = batch.requests().first();
    EXPECT_EQ(request.values(), (QVariantList{QStringLiteral("7"), db::AsRead::combinedDigest({digest}), read.refusal()}));
    EXPECT_TRUE(request.text().contains(QStringLiteral(
        "CONVERT(CHAR(64), HASHBYTES('SHA2_256', ISNULL(N'\"' + REPLACE(CONVERT(NVARCHAR(MAX), P.History, 126), N'\"', N'\"\"') + "
        "N'\"', N'-') + N',' + ISNULL(N'\"' + REPLACE(CONVERT(NVARCHAR(MAX), D.Description, 126), N'\"', N'\"\"') + N'\"', N'-')), 2) "
        "AS HeldRowDigest FROM STATION..tbNurseProfile AS P WITH (UPDLOCK, HOLDLOCK) LEFT JOIN")))
        << request.text().toStdString();
    EXPECT_TRUE(request.text().contains(QStringLiteral(") AS asRead) <> ? THROW 50000, ?, 1;"))) << request.text().toStdString();
    EXPECT_EQ(request.text().count(u'?'), request.values().size());
}
