#pragma once

#include "platform/ui/DialogScript.h"

#include <QStringList>

#include <gtest/gtest.h>

/// Routes dialog-script failures to GoogleTest for every test of this folder
/// (the shared test main may do the same; either way a stray box fails).
inline const bool scriptFailuresGoToGTest = [] {
    ui::DialogScript::setFailureHandler([](const QString &message) { ADD_FAILURE() << message.toStdString(); });
    return true;
}();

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
        ui::DialogScript::setFailureHandler(
            [](const QString &message) { ADD_FAILURE() << message.toStdString(); });
    }
    QStringList messages;
};
