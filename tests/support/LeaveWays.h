#pragma once

// The ways a nurse leaves a window that holds typed work, walked over a
// table: each asks the window's question once, No keeps the window and its
// typing, Yes leaves; the window left untouched (or just saved) leaves
// without a word.

#include "platform/ui/DialogScript.h"
#include "platform/ui/Forms.h"
#include "platform/ui/LeaveGuard.h"
#include "platform/ui/MsgBox.h"

#include <QAbstractButton>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <functional>
#include <vector>

#include <gtest/gtest.h>

namespace testsupport {

/// One way out of a window of type W, named for the trace.
template <class W>
struct WayOut
{
    const char *name;
    std::function<void(W &)> leave;
    /// The window's X, where a window that confirms every leave asks
    /// nothing of an untouched window.
    bool byWindowX = false;
};

/// Its own Close button.
template <class W>
WayOut<W> closeButton(std::function<QAbstractButton *(W &)> button)
{
    return {"Close", [button](W &window) { button(window)->click(); }};
}

/// Escape typed where the nurse types (the widget `at` answers).
template <class W>
WayOut<W> escapeIn(std::function<QWidget *(W &)> at)
{
    return {"Escape", [at](W &window) {
                QWidget *widget = at(window);
                widget->setFocus();
                QTest::keyClick(widget, Qt::Key_Escape);
            }};
}

/// The window's X.
template <class W>
WayOut<W> windowX()
{
    return {"the window's X", [](W &window) { window.close(); }, true};
}

/// A window under test: how it is opened, typed into and saved.
template <class W>
struct LeaveCase
{
    /// Shows the window as its opener does and runs the step on it while it
    /// is shown (a modal window under the script's handler).
    std::function<void(const std::function<void(W &)> &step)> open;
    /// Types work into the window as a nurse does.
    std::function<void(W &)> type;
    /// The typing is still there.
    std::function<bool(W &)> typingKept;
    /// The window's question.
    QString question;
    /// Saves the typed work where the window stays open afterwards; empty
    /// where a save closes it (or there is none).
    std::function<void(W &)> save = {};
    /// What a window that confirms every leave asks at Close and Escape when
    /// nothing would be lost (answered Yes); empty for the others.
    QString confirmation = {};
};

/// Walks every way out over the window: typed, each asks once (No keeps,
/// Yes leaves); untouched, and just saved, none asks (but a window's own
/// confirmation of every leave).
template <class W>
void expectEveryWayOutAsksOnlyForTypedWork(ui::DialogScript &script, const LeaveCase<W> &window,
                                           const std::vector<WayOut<W>> &ways)
{
    for (const WayOut<W> &way : ways) {
        SCOPED_TRACE(way.name);
        script.clearShown();
        bool keptAfterNo = false, leftAfterYes = false;
        window.open([&](W &form) {
            QPointer<W> shown(&form);
            window.type(form);
            script.answer(ui::vbNo);
            way.leave(form);
            keptAfterNo = shown && shown->isVisible() && window.typingKept(form);
            script.answer(ui::vbYes);
            way.leave(form);
            leftAfterYes = !shown || !shown->isVisible();
        });
        EXPECT_TRUE(keptAfterNo);
        EXPECT_TRUE(leftAfterYes);
        EXPECT_EQ(script.messages(), (QStringList{window.question, window.question}));

        script.clearShown();
        const bool confirms = !window.confirmation.isEmpty() && !way.byWindowX;
        const QStringList untouchedAsks = confirms ? QStringList{window.confirmation} : QStringList{};
        bool leftUntouched = false;
        window.open([&](W &form) {
            QPointer<W> shown(&form);
            if (confirms)
                script.answer(ui::vbYes);
            way.leave(form);
            leftUntouched = !shown || !shown->isVisible();
        });
        EXPECT_TRUE(leftUntouched);
        EXPECT_EQ(script.messages(), untouchedAsks);

        if (!window.save)
            continue;
        bool leftSaved = false;
        QStringList afterSave;
        window.open([&](W &form) {
            QPointer<W> shown(&form);
            window.type(form);
            window.save(form);
            script.clearShown();
            if (confirms)
                script.answer(ui::vbYes);
            way.leave(form);
            afterSave = script.messages();
            leftSaved = !shown || !shown->isVisible();
        });
        EXPECT_TRUE(leftSaved);
        EXPECT_EQ(afterSave, untouchedAsks);
    }
}

/// Closes a window a test has finished with, where nothing a nurse typed is
/// at stake (the end of a modal form's script): no question is asked.
inline void closeUnasked(QWidget &window)
{
    const ui::LeaveGuard::Unasked unasked;
    window.close();
}

/// Unloads a default instance between the cases of a test, where nothing
/// a nurse typed is at stake: no question is asked.
template <class F>
void unloadBetweenCases()
{
    const ui::LeaveGuard::Unasked unasked;
    ui::unload<F>();
}

} // namespace testsupport
