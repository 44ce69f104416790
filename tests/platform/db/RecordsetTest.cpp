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
