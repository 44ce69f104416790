#pragma once

#include "platform/ui/ClickMarks.h"

#include <QString>

#include <cstddef>
#include <exception>
#include <functional>

class QWidget;

namespace ui {

/// What follows a kept save of the click (the saves' outcome, SaveOutcome):
/// the click's marks themselves are the boundary's (ClickMarks.h).

/// What follows a kept save of a window's owner, run as the click's handler
/// ends, after the window's own words: its clear, its list read again (a
/// failed read tells savedButNotReadText(), the save kept), and the form
/// marked clean where the owner says so. When a later save of the click was
/// lost (`whole` false) the entries it did not save stay hers: only the
/// list is read again.
void followKeptSave(WindowWork &owner, bool whole);
/// Runs `refresh`, a read that follows a save the database has kept. When it
/// fails, the nurse is told that the save was kept and only the list could
/// not be read again (the cause goes to the program log). Answers whether
/// the refresh ran through. The windows declare their list instead
/// (WindowWork::follow), which the kit reads through this as a click ends.
bool refreshAfterSave(QWidget *window, const std::function<void()> &refresh);
/// Before a save of `owner`'s writes: when its last save was in doubt, asks
/// the nurse whether to save these entries again (Yes/No, No the default).
/// Answers whether the save goes on; a Yes forgets the doubt. The kit asks
/// it at a declared save control's click and before BEGIN.
bool confirmSaveAfterDoubt(WindowWork &owner);

/// When the click under way has kept a save and `error` is the database not
/// answering (a later save's COMMIT in doubt keeps its own words: the
/// question before the next save follows them), tells the nurse
/// savedButNotReadText() in place of the words for a save that did not
/// happen, logs the cause for IT, marks the click's form for its next
/// refresh and takes what it shows as holding nothing unsaved. When a later
/// save of the click was lost, she is told savedInPartText() instead and the
/// window keeps what it holds. Answers whether it told (nothing more is to
/// be said then).
bool tellKeptSaveFault(const QString &where, const std::exception &error);

} // namespace ui
