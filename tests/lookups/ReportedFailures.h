#pragma once

#include "platform/ui/DialogScript.h"

#include <QString>

#include <gtest/gtest.h>

/// Checks that what the script recorded is `count` failures reported through
/// the common error handler (each starting with `description` when one is
/// given), then forgets them.
inline void expectReportedFailures(ui::DialogScript &script, int count = 1, const QString &description = {})
{
    ASSERT_EQ(script.shown().size(), count);
    for (const ui::ShownDialog &box : script.shown()) {
        EXPECT_TRUE(box.text.endsWith(QStringLiteral("\r\n\r\nPlease notify your IT department."))) << box.text.toStdString();
        if (!description.isEmpty())
            EXPECT_TRUE(box.text.startsWith(description)) << box.text.toStdString();
    }
    script.clearShown();
}
