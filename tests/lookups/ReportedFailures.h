#pragma once

#include "platform/db/DbError.h"
#include "platform/ui/DialogScript.h"

#include <QString>

#include <gtest/gtest.h>

/// Checks that what the script recorded is `count` failures reported through
/// the common error handler, each naming `description` (the failure the
/// test provoked: the table it broke, the error it expects), then forgets
/// them.
inline void expectReportedFailures(ui::DialogScript &script, const QString &description, int count = 1)
{
    ASSERT_FALSE(description.trimmed().isEmpty()) << "say which failure is expected";
    ASSERT_EQ(script.shown().size(), count);
    for (const ui::ShownDialog &box : script.shown()) {
        EXPECT_TRUE(box.text.endsWith(QStringLiteral("\r\n\r\nPlease notify your IT department."))) << box.text.toStdString();
        EXPECT_TRUE(box.text.contains(description, Qt::CaseInsensitive))
            << box.text.toStdString() << " does not name " << description.toStdString();
    }
    script.clearShown();
}

/// Checks that `read` raised its failure, naming `description` (the table
/// the test broke, the error it expects), to the caller, having told nothing
/// itself and answered nothing in its place.
template <class Read>
void expectRaised(ui::DialogScript &script, Read &&read, const QString &description)
{
    ASSERT_FALSE(description.trimmed().isEmpty()) << "say which failure is expected";
    try {
        read();
        ADD_FAILURE() << "answered instead of raising " << description.toStdString();
    } catch (const db::DbError &error) {
        EXPECT_TRUE(error.description().contains(description, Qt::CaseInsensitive))
            << error.description().toStdString() << " does not name " << description.toStdString();
    }
    EXPECT_TRUE(script.shown().isEmpty()) << "a check that raises tells nothing itself";
}
