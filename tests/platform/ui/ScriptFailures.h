#pragma once

#include "platform/ui/DialogScript.h"
#include "support/AppFixture.h"

#include <QStringList>

#include <gtest/gtest.h>

/// Collects the failures the script reports while it lives, for tests of the
/// seam's own fault reporting; restores GoogleTest reporting afterwards.
class CapturedScriptFailures
{
public:
    CapturedScriptFailures()
    {
        ui::DialogScript::setFailureHandler([this](const QString &message) { messages << message; });
    }
    ~CapturedScriptFailures()
    {
        testsupport::routeScriptFailuresToGTest();
    }
    QStringList messages;
};
