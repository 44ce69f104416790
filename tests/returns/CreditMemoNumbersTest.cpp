// Three stations post credit memos into one stand-in file at the same
// moment, each a program of its own that takes its number as a post does:
// inside the memo's transaction, with its stock-card line and the counter's
// step. Billing audits the numbers: every memo must get one of its own and
// together they must run without a gap.

#include "components/clsDrug.h"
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
            connection.execute(QStringLiteral("INSERT INTO INVENTORY..tbInvStockcard (RefNum, CreditMemoNum, ItemID, IDNum, "
                                              "Quantity) VALUES (?, ?, 'PH-PARA5', ?, 1)"),
                               {number, number, QString::number(QCoreApplication::applicationPid())});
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
    // A memo posted before, whose number the counter was never stepped past.
    db.insert(QStringLiteral("INVENTORY..tbInvStockcard"),
              QVariantMap{{"RefNum", "CM0000001"}, {"CreditMemoNum", "CM0000001"}, {"ItemID", "PH-PARA5"}, {"IDNum", "0"}});

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kFileVariable), file);
    for (const testsupport::HelperRun &station :
         testsupport::runTogether("CreditMemoStation", kStations, environment, file + QStringLiteral(".go")))
        EXPECT_EQ(station.exitCode, 0) << station.output.constData();

    const db::Recordset memos =
        db.rows(QStringLiteral("INVENTORY..tbInvStockcard"), QStringLiteral("IDNum <> '0' ORDER BY CreditMemoNum"));
    ASSERT_EQ(memos.recordCount(), kStations * kMemos);
    QStringList gaps;
    for (int i = 0; i < memos.recordCount(); ++i) {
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
}
