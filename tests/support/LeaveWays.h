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

/// A step of a window that would replace or clear the typing: a tab, a
/// list click, a refresh, a reload, a reset, Ignore All, a Cancel, the save
/// of another part.
template <class W>
struct DroppingStep
{
    const char *name;
    /// Takes the step as the nurse does.
    std::function<void(W &)> take;
    /// What the step asks over typed work.
    QString question;
    /// Scripts what the step shows before its question (a signature, a
    /// message, a printout); none for most steps.
    std::function<void(W &)> prepare = {};
    /// Scripts what the step shows after the nurse agrees to drop her
    /// typing (the step's own confirmation that follows); none for most.
    std::function<void(W &)> agreed = {};
};

/// How many of the boxes shown asked `question`; each of them must offer
/// Yes and No with No, the answer that keeps the typing, as the default.
inline int keepingQuestionsAsked(const ui::DialogScript &script, const QString &question)
{
    int asked = 0;
    for (const ui::ShownDialog &shown : script.shown()) {
        if (shown.kind != ui::DialogKind::Message || shown.text != question)
            continue;
        ++asked;
        EXPECT_EQ(shown.buttons, ui::vbYesNo) << question.toStdString();
        EXPECT_EQ(shown.defaultButton, 2) << "Enter keeps the typing: " << question.toStdString();
    }
    return asked;
}

/// Walks each step over the window, typed: the step asks its question
/// every time, Enter and No keep the typing (the step does not happen),
/// Yes lets the step drop it. Untouched, no step asks.
template <class W>
void expectEveryStepAsksOverTypedWork(ui::DialogScript &script, const LeaveCase<W> &window,
                                      const std::vector<DroppingStep<W>> &steps)
{
    for (const DroppingStep<W> &step : steps) {
        SCOPED_TRACE(step.name);
        script.clearShown();
        bool keptAfterEnter = false, keptAfterNo = false, droppedAfterYes = false;
        const auto takeAnswering = [&](W &form, const std::function<void()> &answer) {
            if (step.prepare)
                step.prepare(form);
            answer();
            step.take(form);
        };
        window.open([&](W &form) {
            window.type(form);
            takeAnswering(form, [&] { script.pressOnBox(Qt::Key_Return); });
            keptAfterEnter = window.typingKept(form);
            takeAnswering(form, [&] { script.answer(ui::vbNo); });
            keptAfterNo = window.typingKept(form);
            takeAnswering(form, [&] {
                script.answer(ui::vbYes);
                if (step.agreed)
                    step.agreed(form);
            });
            droppedAfterYes = !window.typingKept(form);
        });
        EXPECT_TRUE(keptAfterEnter) << "Enter keeps the typing";
        EXPECT_TRUE(keptAfterNo) << "No keeps the typing";
        EXPECT_TRUE(droppedAfterYes) << "Yes lets the step go on";
        EXPECT_EQ(keepingQuestionsAsked(script, step.question), 3) << script.messages().join(u'|').toStdString();

        script.clearShown();
        window.open([&](W &form) { takeAnswering(form, [] {}); });
        EXPECT_EQ(keepingQuestionsAsked(script, step.question), 0) << "untouched, nothing to lose";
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
