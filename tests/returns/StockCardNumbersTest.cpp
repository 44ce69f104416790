// The stock card's sequence number as the hospital's server is sent it. Two
// stations' transactions interleave there, so each line takes the card's
// highest number plus one inside its own INSERT, under an update lock held
// to the end of the save; read apart from the insert, two stations would
// take the same number. (Stations writing at once on the stand-in: the
// credit memo numbers' test.)

#include "components/clsDrug.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <gtest/gtest.h>

// What the hospital's server is sent for a line: one statement that takes
// the number in the INSERT itself, under UPDLOCK and HOLDLOCK, with the
// line's values bound; no read of the highest number apart from it.
TEST(StockCardNumbers, TheServerTakesTheNumberInsideTheInsertUnderAnUpdateLock)
{
    db::Connection connection;
    QList<db::Sql> sent;
    connection.openOnWire([&](const QString &text, const QVariantList &values) {
        sent << db::Sql(text, values);
        return db::Recordset();
    });
    db::Connection *previous = db::hasShared() ? &db::shared() : nullptr;
    db::setShared(&connection);
    clsDrug drug;
    drug.InitConnect(connection);
    drug.Drug().AppendStockCard(QStringLiteral("H1"), QStringLiteral("1"), QStringLiteral("PH-PARA5"), QStringLiteral("12/10/2026 08:00:00"),
                                QStringLiteral("PH0000001"), 1, 2, 12.5, QStringLiteral("10231"), QString(), QString(),
                                QStringLiteral("20"), QString(), QStringLiteral("301"), 1, QStringLiteral("PC"),
                                QStringLiteral("PC"), QVariant(), QStringLiteral("C"), QVariant(), QVariant(), QVariant(),
                                QVariant(), 2, QStringLiteral("CM0000007"), 0, QVariant(), QStringLiteral("10231"));
    QString dosage = QStringLiteral("Q6H");
    QString kind = QStringLiteral("PH");
    QString revenue = QStringLiteral("PH");
    drug.AppendStockCard(QStringLiteral("H1"), QStringLiteral("1"), QStringLiteral("PH-PARA5"), QStringLiteral("12/10/2026 08:00:00 AM"),
                         QStringLiteral("CS0000009"), 2, 0, 25, QStringLiteral("10231"), dosage, QStringLiteral("PKG1"),
                         QStringLiteral("20"), QString(), QStringLiteral("301"), 1, kind, revenue);
    db::setShared(previous);

    ASSERT_EQ(sent.size(), 2);
    const QString returned = QStringLiteral(
        "INSERT INTO INVENTORY..tbInvStockcard (SequenceNumber, RefNum, CreditMemoNum, ChargeSlip, ItemID, LocationID, IDNum, "
        "HospNum, Quantity, Amount, TransDate, UserID, DoctorID, RoomID, Kind, RevenueID, TransactionType, PatientType) "
        "SELECT isnull(max(SequenceNumber), 0) + 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ? "
        "FROM INVENTORY..tbInvStockcard WITH (UPDLOCK, HOLDLOCK)");
    EXPECT_EQ(sent[0].text(), returned);
    EXPECT_EQ(sent[0].values().size(), 17);
    EXPECT_EQ(sent[0].values().at(0).toString(), QStringLiteral("CM0000007"));
    EXPECT_EQ(sent[0].values().at(7).toDouble(), 1.0);
    const QString charged = QStringLiteral(
        "INSERT INTO INVENTORY..tbInvStockcard (SequenceNumber, RefNum, ItemID, LocationID, IDNum, HospNum, Quantity, Amount, "
        "TransDate, UserID, DosageID, PackageID, RoomID, Kind, RevenueID, TransactionType, PatientType) "
        "SELECT isnull(max(SequenceNumber), 0) + 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ? "
        "FROM INVENTORY..tbInvStockcard WITH (UPDLOCK, HOLDLOCK)");
    EXPECT_EQ(sent[1].text(), charged);
    // A charge takes the quantity off the stock, with the line's package.
    EXPECT_EQ(sent[1].values().at(5).toDouble(), -2.0);
    EXPECT_EQ(sent[1].values().at(10).toString(), QStringLiteral("PKG1"));
}
