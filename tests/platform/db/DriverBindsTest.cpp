// What the hospital's server gets of the values the program binds: Qt's own
// ODBC plug-in, through unixODBC's driver manager, binds each value with an
// SQL type the server's driver turns into the server's type. A text bound
// as SQL_WLONGVARCHAR becomes ntext, which the server cannot compare: a
// save that compares such a value fails on the server every time while the
// stand-in lets it through.
//
// No SQL Server runs here. What the trace proves is the binding itself: the
// driver manager records every SQLBindParameter the plug-in makes, with the
// SQL type it chose for the value, before any driver sees the value. The
// T-SQL itself will not run on SQLite, so the request's values are bound,
// marker by marker and in the same order, to a statement of as many markers
// that the SQLite ODBC driver prepares ("SELECT ?, ?, ..."); where each
// marker stands in the T-SQL (compared or not) is read from the T-SQL text.
// A helper process binds them, so that the driver manager reads the trace
// setting of the test's own odbcinst.ini whatever this program opened
// before.

#include "platform/db/AsRead.h"
#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlRequest.h"
#include "support/ComparedValues.h"
#include "support/HelperProcess.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kOdbcDriver = QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so");

/// The SQL types the driver manager recorded for each request's values, in
/// order ("SQL Type = -10" is SQL_WLONGVARCHAR).
QList<QList<int>> typesBound(const QList<QVariantList> &requests)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return {};
    {
        QFile ini(dir.filePath(QStringLiteral("odbcinst.ini")));
        if (!ini.open(QIODevice::WriteOnly))
            return {};
        ini.write(QStringLiteral("[ODBC]\nTrace=Yes\nTraceFile=%1\n").arg(dir.filePath(QStringLiteral("trace.log"))).toUtf8());
        QFile values(dir.filePath(QStringLiteral("values")));
        if (!values.open(QIODevice::WriteOnly))
            return {};
        QDataStream out(&values);
        out << requests;
    }
    QProcess helper;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ODBCSYSINI"), dir.path());
    environment.insert(QStringLiteral("STATION_BINDS_DIR"), dir.path());
    helper.setProcessEnvironment(environment);
    helper.start(QCoreApplication::applicationFilePath(), testsupport::helperArguments("BindsThroughTheDriverManager"));
    if (!helper.waitForFinished(180000) || helper.exitCode() != 0) {
        ADD_FAILURE() << "the binding helper failed: " << helper.readAllStandardError().toStdString();
        return {};
    }
    QFile trace(dir.filePath(QStringLiteral("trace.log")));
    if (!trace.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "the driver manager wrote no trace";
        return {};
    }
    // Each request is prepared, then its values bound one by one.
    static const QRegularExpression number(QStringLiteral("^\\s*Param Number = (\\d+)"));
    static const QRegularExpression type(QStringLiteral("^\\s*SQL Type = (-?\\d+)"));
    QList<QList<int>> types;
    int param = 0;
    while (!trace.atEnd()) {
        const QString line = QString::fromUtf8(trace.readLine());
        if (line.contains(QLatin1String("[SQLPrepare")) && line.contains(QLatin1String("]["))) {
            if (line.contains(QLatin1String("SQLPrepareW.c]")) || line.contains(QLatin1String("SQLPrepare.c]")))
                if (types.isEmpty() || !types.constLast().isEmpty())
                    types << QList<int>();
        } else if (const QRegularExpressionMatch m = number.match(line); m.hasMatch()) {
            param = m.captured(1).toInt();
        } else if (const QRegularExpressionMatch m = type.match(line); m.hasMatch() && !types.isEmpty()) {
            QList<int> &last = types.last();
            if (last.size() < param)
                last.resize(param);
            last[param - 1] = m.captured(1).toInt();
        }
    }
    return types;
}

bool isLongType(int sqlType)
{
    // SQL_WLONGVARCHAR, SQL_LONGVARCHAR, SQL_LONGVARBINARY
    return sqlType == -10 || sqlType == -1 || sqlType == -4;
}

/// The faults of requests, as the server would meet them: each value that
/// the driver binds as a long type where the T-SQL compares it.
QStringList longValuesCompared(const QList<db::Sql> &requests)
{
    QList<QVariantList> values;
    for (const db::Sql &request : requests)
        values << request.values();
    const QList<QList<int>> types = typesBound(values);
    if (types.size() != requests.size()) {
        ADD_FAILURE() << "the trace shows " << types.size() << " requests of " << requests.size();
        return {};
    }
    QStringList faults;
    for (qsizetype r = 0; r < requests.size(); ++r) {
        const QList<bool> compared = testsupport::comparedPlaceholders(requests.at(r).text());
        EXPECT_EQ(compared.size(), requests.at(r).values().size()) << requests.at(r).text().toStdString();
        for (qsizetype i = 0; i < compared.size() && i < types.at(r).size(); ++i) {
            if (compared.at(i) && isLongType(types.at(r).at(i)))
                faults << QStringLiteral("value %1 (SQL type %2) of:\n%3").arg(i + 1).arg(types.at(r).at(i)).arg(requests.at(r).text());
        }
    }
    return faults;
}

/// The server form of a save: one request, its transaction inside it, or
/// several inside one transaction when the values are more than one takes.
QList<db::Sql> serverForm(const db::Batch &batch)
{
    const QList<QList<db::BatchStatement>> requests = batch.requestStatements();
    if (requests.size() == 1)
        return {db::serverSaveRequest(requests.first())};
    QList<db::Sql> sent;
    for (const QList<db::BatchStatement> &request : requests)
        sent << db::serverRequest(request);
    return sent;
}

db::Recordset answered(const QStringList &columns, const QVariantList &row)
{
    QStringList names = columns;
    names << db::kRowDigestColumn;
    QVector<QVariant> values(row.cbegin(), row.cend());
    values << QVariant(QString(64, u'0'));
    return db::Recordset(names, {values});
}

} // namespace

STATION_TEST_HELPER(BindsThroughTheDriverManager)
{
    const QString dir = qEnvironmentVariable("STATION_BINDS_DIR");
    QFile file(dir + QStringLiteral("/values"));
    if (!file.open(QIODevice::ReadOnly))
        return 2;
    QDataStream in(&file);
    QList<QVariantList> requests;
    in >> requests;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), QStringLiteral("binds"));
        database.setDatabaseName(QStringLiteral("DRIVER=%1;Database=%2/binds.sqlite").arg(kOdbcDriver, dir));
        if (!database.open())
            return 3;
        for (const QVariantList &values : requests) {
            QSqlQuery query(database);
            QStringList marks(values.size(), QStringLiteral("?"));
            if (!query.prepare(QStringLiteral("SELECT ") + (marks.isEmpty() ? QStringLiteral("1") : marks.join(u','))))
                return 4;
            for (const QVariant &value : values)
                query.addBindValue(value);
            // Whether SQLite runs it is no matter: the binding is traced.
            query.exec();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("binds"));
    return 0;
}

// The tests' rule (ComparedValues) takes a value as long where the driver
// manager's trace shows the plug-in binding it as a long type: a text from
// 127 characters on (its bytes with the closing NUL past 254), any byte
// array; a date with milliseconds as a timestamp (datetime2 on the server).
TEST(DriverBinds, TheRuleOfLongValuesIsWhatThePlugInBinds)
{
    if (!QFile::exists(kOdbcDriver))
        GTEST_SKIP() << "the SQLite ODBC driver (libsqliteodbc) is not installed";
    const QVariantList values{QString(126, u'a'),
                              QString(127, u'b'),
                              QString(600, u'c'),
                              QVariant(QMetaType::fromType<QString>()),
                              QString(),
                              QByteArray("xy"),
                              QDateTime(QDate(2026, 12, 18), QTime(8, 0, 0, 123)),
                              10.5,
                              qlonglong(10)};
    const QList<QList<int>> types = typesBound({values});
    ASSERT_EQ(types.size(), 1);
    ASSERT_EQ(types.first().size(), values.size());
    for (qsizetype i = 0; i < values.size(); ++i)
        EXPECT_EQ(testsupport::bindsAsLongType(values.at(i)), isLongType(types.first().at(i)))
            << "value " << i << ": SQL type " << types.first().at(i);
    EXPECT_EQ(types.first().at(6), 11) << "a date goes as a timestamp";
}

// The server form of real saves, each with its text over 127 characters and
// its held stamp with milliseconds, binds no long value where it compares:
// the held rows go as the server's own digest (a read still held by its
// text compares a long text by its SHA-256, a stamp as the datetime its
// text is). The check as it was (the
// held values sent back and compared with EXCEPT) is what the trace shows
// failing, which shows that the trace bites.
TEST(DriverBinds, NoSaveComparesAValueTheDriverBindsAsLong)
{
    if (!QFile::exists(kOdbcDriver))
        GTEST_SKIP() << "the SQLite ODBC driver (libsqliteodbc) is not installed";
    db::Connection connection;
    connection.openOnWire([](const QString &, const QVariantList &) { return db::Recordset(); });
    const QString history(600, u'h');
    const QString idNum = QStringLiteral("000123A");
    const QDateTime stamp(QDate(2026, 12, 18), QTime(8, 0, 0, 123));

    // The profile: its history of 600 characters held and written back.
    const db::HeldRows profileRows{.subject = QStringLiteral("The patient's profile"),
                                   .table = QStringLiteral("STATION..tbNurseProfile"),
                                   .columns = {QStringLiteral("BriefHistory"), QStringLiteral("PH1")},
                                   .where = QStringLiteral("IDNum = ?"),
                                   .values = {idNum}};
    db::Batch profile(connection);
    profile.refuseUnlessAsRead(db::AsRead(profileRows, answered({QStringLiteral("BriefHistory"), QStringLiteral("PH1")},
                                                                {history, QStringLiteral("x")})))
        .add(QStringLiteral("UPDATE STATION..tbNurseProfile SET BriefHistory = ?, PH1 = ? WHERE IDNum = ?"),
             {history + u'.', QStringLiteral("y"), idNum});

    // A corrected note: the entry held by its key as the list showed it.
    const db::HeldRows noteRows{.subject = QStringLiteral("This nurse's note"),
                                .table = QStringLiteral("STATION..tbNurseNotes"),
                                .columns = {QStringLiteral("TransNum"), QStringLiteral("Notes"), QStringLiteral("Transdate"),
                                            QStringLiteral("UserID")},
                                .where = QStringLiteral("TransNum = ?"),
                                .values = {qlonglong(7)},
                                .who = QStringLiteral("UserID"),
                                .when = QStringLiteral("Transdate")};
    db::Batch note(connection);
    note.refuseUnlessAsRead(
            db::AsRead(noteRows,
                       answered({QStringLiteral("TransNum"), QStringLiteral("Notes"), QStringLiteral("Transdate"), QStringLiteral("UserID")},
                                {qlonglong(7), history, stamp, QStringLiteral("10231")}),
                       0))
        .addOrRefuse({QStringLiteral("UPDATE STATION..tbNurseNotes SET Notes = ? WHERE TransNum = ?"), {history + u'!', qlonglong(7)}},
                     QStringLiteral("This note was deleted at another station."));

    // The discharge notice: its final diagnosis held and written.
    const db::HeldRows noticeRows{.subject = QStringLiteral("The discharge notice"),
                                  .table = QStringLiteral("STATION..tbNurseDischargeNotice"),
                                  .columns = {QStringLiteral("FinalDiagnosis"), QStringLiteral("NoticeDate"), QStringLiteral("UserID")},
                                  .where = QStringLiteral("IDNum = ?"),
                                  .values = {idNum}};
    db::Batch notice(connection);
    notice.refuseUnlessAsRead(db::AsRead(noticeRows, answered({QStringLiteral("FinalDiagnosis"), QStringLiteral("NoticeDate"),
                                                               QStringLiteral("UserID")},
                                                              {history, stamp, QStringLiteral("10231")})))
        .add(QStringLiteral("UPDATE STATION..tbNurseDischargeNotice SET FinalDiagnosis = ?, NoticeDate = ? WHERE IDNum = ?"),
             {history, stamp, idNum});

    // A long list held whole: many lines, more values than one request takes.
    db::Batch lines(connection);
    for (int line = 0; line < 1100; ++line)
        lines.add(QStringLiteral("UPDATE STATION..tbNurseUnitDose SET Remarks = ? WHERE IDNum = ? AND ItemID = ?"),
                  {QStringLiteral("STOPPED"), idNum, QString::number(line)});

    for (const auto &[what, batch] : {std::pair{"the profile", &profile}, std::pair{"a corrected note", &note},
                                      std::pair{"the discharge notice", &notice}, std::pair{"the unit-dose lines", &lines}}) {
        SCOPED_TRACE(what);
        const QList<db::Sql> requests = serverForm(*batch);
        for (const db::Sql &request : requests) {
            EXPECT_LE(request.values().size(), db::kServerMaxValues);
            EXPECT_EQ(testsupport::valueComparedOtherThanStored(request.text(), request.values()), std::nullopt);
        }
        EXPECT_EQ(longValuesCompared(requests), QStringList());
    }

    // The check as it was: the held text sent back and compared.
    const db::Sql sentBack(QStringLiteral("IF EXISTS (SELECT * FROM (SELECT BriefHistory FROM STATION..tbNurseProfile WITH (UPDLOCK, "
                                          "HOLDLOCK) WHERE IDNum = ?) AS asRead EXCEPT SELECT * FROM (VALUES (?)) AS heldRows (c0)) "
                                          "THROW 50000, ?, 1"),
                           {idNum, history, QStringLiteral("The patient's profile was changed at another station.")});
    EXPECT_EQ(longValuesCompared({sentBack}).size(), 1);
}

// Where a value stands decides whether the server compares it: a value
// stored, assigned, handed to a procedure or thrown is not; one beside a
// comparison, in LIKE, IN, BETWEEN, WHEN, GROUP BY or a derived VALUES row
// is.
TEST(DriverBinds, ThePlacesWhereTheServerComparesAValue)
{
    const struct
    {
        const char *tsql;
        QList<bool> compared;
    } cases[] = {
        {"UPDATE t SET a = ?, b = ? WHERE c = ? AND ? <> d", {false, false, true, true}},
        {"INSERT INTO t (a, b) VALUES (?, ?)", {false, false}},
        {"SELECT a FROM t WHERE b LIKE ? AND c IN (?, ?) AND d BETWEEN ? AND ? AND e = 'x?'", {true, true, true, true, true}},
        {"EXEC STATION..sp_Save ?, ?; SELECT CASE a WHEN ? THEN ? END FROM t GROUP BY ?", {false, false, true, false, true}},
        {"IF (SELECT COUNT(*) FROM t WHERE a = ?) <> ? OR EXISTS (SELECT * FROM t EXCEPT SELECT * FROM (VALUES (?, ?)) AS h (a, b)) "
         "THROW 50000, ?, 1",
         {true, true, true, true, false}},
        {"DECLARE @n int = ?; UPDATE t SET @n = c = c + 1 WHERE k = ? -- a = ?", {false, true}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(testsupport::comparedPlaceholders(QString::fromLatin1(c.tsql)), c.compared) << c.tsql;
}
