// Three stations post credit memos into one stand-in file at the same
// moment, each a program of its own that takes its number as a post does:
// inside the memo's transaction, with its stock-card lines and the counter's
// step. Billing audits the numbers: every memo must get one of its own and
// together they must run without a gap. The stock card's sequence numbers,
// each line's taken as the line is written, run on the same way: on the
// hospital's server two stations' transactions interleave, and a number
// read apart from its line's insert would be taken twice.

#include "components/clsDrug.h"
#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "returns/ReturnEntryForm.h"
#include "support/HelperProcess.h"
#include "support/StandInDatabase.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

const char *const kFileVariable = "STATION_TEST_MEMOS_FILE";
constexpr int kStations = 3;
constexpr int kMemos = 200;
constexpr int kLinesPerMemo = 2;

} // namespace

// A station: says it is ready, waits for the start file, posts its memos.
STATION_TEST_HELPER(CreditMemoStation)
{
    const QString file = qEnvironmentVariable(kFileVariable);
    if (file.isEmpty())
        return 2;
    db::Connection connection;
    connection.open(db::ConnectionSettings::sqlite(file));
    db::setShared(&connection);
    clsDrug drug;
    drug.InitConnect(connection);
    testsupport::helperReadyAndWaitForStart(file + QStringLiteral(".go"));
    int errors = 0;
    for (int i = 0; i < kMemos; ++i) {
        try {
            db::Transaction memo(connection);
            const QString number = ReturnEntryForm::TakeCreditMemoNumber(drug);
            // Every other memo sends its lines as one batch, as a post does.
            db::Batch batch(connection);
            for (int line = 0; line < kLinesPerMemo; ++line)
                drug.Drug().AppendStockCard(QStringLiteral("H1"), QString::number(QCoreApplication::applicationPid()),
                                            QStringLiteral("PH-PARA5"), QStringLiteral("12/10/2026 08:00:00"),
                                            QStringLiteral("PH0000001"), 1, 2, 12.5, QStringLiteral("10231"), QString(),
                                            QString(), QStringLiteral("20"), QString(), QStringLiteral("301"), 1,
                                            QStringLiteral("PC"), QStringLiteral("PC"), QVariant(), QStringLiteral("C"),
                                            QVariant(), QVariant(), QVariant(), QVariant(), 2, number, 0, QVariant(),
                                            QStringLiteral("10231"), i % 2 == 0 ? &batch : nullptr);
            batch.run();
            drug.Drug().ChargeSlip().UpdateCreditMemo();
            memo.commit();
        } catch (const db::DbError &error) {
            ++errors;
            std::printf("error: %s\n", qPrintable(error.description()));
        }
    }
    db::setShared(nullptr);
    std::printf("errors=%d\n", errors);
    std::fflush(stdout);
    return errors == 0 ? 0 : 1;
}

TEST(CreditMemoNumbers, ThreeStationsPostingAtOnceLeaveNoGapAndNoNumberTwice)
{
    testsupport::StandInDatabase db(testsupport::StandInDatabase::Options{false, true});
    const QString file = db.filePath();
    // A memo posted before, whose number the counter was never stepped past,
    // its line far up the stock card.
    db.insert(QStringLiteral("INVENTORY..tbInvStockcard"),
              QVariantMap{{"RefNum", "CM0000001"}, {"CreditMemoNum", "CM0000001"}, {"ItemID", "PH-PARA5"}, {"IDNum", "0"},
                          {"SequenceNumber", 500}});

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kFileVariable), file);
    for (const testsupport::HelperRun &station :
         testsupport::runTogether("CreditMemoStation", kStations, environment, file + QStringLiteral(".go")))
        EXPECT_EQ(station.exitCode, 0) << station.output.constData();

    const db::Recordset memos = db.connection().query(
        QStringLiteral("SELECT CreditMemoNum, count(*) AS Lines FROM INVENTORY..tbInvStockcard WHERE IDNum <> '0' "
                       "GROUP BY CreditMemoNum ORDER BY CreditMemoNum"));
    ASSERT_EQ(memos.recordCount(), kStations * kMemos);
    QStringList gaps;
    for (int i = 0; i < memos.recordCount(); ++i) {
        EXPECT_EQ(memos.value(i, QStringLiteral("Lines")).toInt(), kLinesPerMemo);
        // CM0000001 was used before: the memos run from CM0000002 on.
        const QString expected = QStringLiteral("CM%1").arg(i + 2, 7, 10, QLatin1Char('0'));
        if (memos.value(i, QStringLiteral("CreditMemoNum")).toString() != expected)
            gaps << expected;
    }
    EXPECT_TRUE(gaps.isEmpty()) << "first number missing or given twice: " << gaps.value(0).toStdString();
    EXPECT_EQ(db.rows(QStringLiteral("INVENTORY..tbInvReturnSlipNumbers"), QStringLiteral("SlipType = 'CM'"))
                  .value(0, QStringLiteral("CurrentNumber"))
                  .toInt(),
              kStations * kMemos + 2);
    const db::Recordset lines =
        db.rows(QStringLiteral("INVENTORY..tbInvStockcard"), QStringLiteral("IDNum <> '0' ORDER BY SequenceNumber"));
    ASSERT_EQ(lines.recordCount(), kStations * kMemos * kLinesPerMemo);
    for (int i = 0; i < lines.recordCount(); ++i)
        ASSERT_EQ(lines.value(i, QStringLiteral("SequenceNumber")).toLongLong(), 501 + i) << "stock-card line " << i;
}
