#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"

#include <gtest/gtest.h>

TEST(Recordset, FieldsByNameIgnoreCaseAndKeepNulls)
{
    db::Recordset rs({"IDNum", "Remarks"}, {{QVariant("1001"), QVariant()}, {QVariant("1002"), QVariant("x")}});
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_FALSE(rs.eof());
    EXPECT_EQ(rs.field("idnum").toString(), "1001");
    EXPECT_TRUE(rs.field("REMARKS").isNull());
    rs.moveNext();
    EXPECT_EQ(rs.absolutePosition(), 2);
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    EXPECT_THROW(rs.field("IDNum"), db::DbError);
    EXPECT_THROW(db::Recordset({"a"}, {{1}}).field("b"), db::DbError);
}

// A wide row (a settings table's) is searched through an index; it must
// answer as the search of a narrow one: any case, a repeated name's first
// column, a renamed column under its new name only, and in the copies.
TEST(Recordset, AWideRowFindsItsColumnsAsANarrowOne)
{
    QStringList names;
    QVector<QVariant> values;
    for (int i = 0; i < 40; ++i) {
        names << QStringLiteral("Flag%1").arg(i);
        values << i;
    }
    names[30] = QStringLiteral("flag3"); // the same name as column 3
    names[31] = QStringLiteral("Año");
    db::Recordset rows(names, {values});
    EXPECT_EQ(rows.fieldIndex("FLAG7"), 7);
    EXPECT_EQ(rows.field("flag39").toInt(), 39);
    EXPECT_EQ(rows.fieldIndex("Flag3"), 3);
    EXPECT_EQ(rows.fieldIndex("Flag40"), -1);
    EXPECT_EQ(rows.fieldIndex(QStringLiteral("AÑO")), 31);
    EXPECT_THROW(rows.field("Flag40"), db::DbError);

    const db::Recordset before = rows;
    rows.setFieldName(7, QStringLiteral("Renamed"));
    EXPECT_EQ(rows.fieldIndex("renamed"), 7);
    EXPECT_EQ(rows.fieldIndex("Flag7"), -1);
    EXPECT_EQ(before.fieldIndex("Flag7"), 7);
    EXPECT_EQ(before.fieldIndex("Renamed"), -1);
}
