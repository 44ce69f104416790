#pragma once

#include <QString>
#include <QVariant>

#include <functional>

namespace ui {

/// What a window that takes typing says of itself: a snapshot of its typed
/// work and the question it asks before that work goes. The snapshot is a
/// value (the box texts and grid lines, e.g. a QVariantList) compared with
/// the one taken when the window was loaded or last saved, so that no
/// handler has to remember to raise or lower a flag. A window whose parts
/// are saved on their own (two sections, a sheet and its plan) answers a
/// list with one value per part, so that the save of one part leaves the
/// typing of the others unsaved (markPartClean).
struct UnsavedWork {
    /// The window's typed values as they stand now.
    std::function<QVariant()> snapshot;
    /// "You have unsaved entry.  Do you wish to exit?", asked Yes/No.
    QString question;
    /// The box's title; empty gives the program's name.
    QString title = {};
    /// The question offers to stay ("Do you want to save the data
    /// entered?"): Yes keeps the window, No leaves.
    bool yesStays = false;
};

/// "You have unsaved entry.  Do you wish to exit?", the question of a
/// window whose own words name none.
inline QString unsavedEntryQuestion()
{
    return QStringLiteral("You have unsaved entry.  Do you wish to exit?");
}

/// While one lives, no window asks about its typed work (the tests'
/// unloading of every form between cases, where nothing a nurse typed is at
/// stake).
class UnaskedLeaves
{
public:
    UnaskedLeaves() { ++depth(); }
    ~UnaskedLeaves() { --depth(); }
    UnaskedLeaves(const UnaskedLeaves &) = delete;
    UnaskedLeaves &operator=(const UnaskedLeaves &) = delete;

    static bool active() { return depth() > 0; }

private:
    static int &depth()
    {
        static int count = 0;
        return count;
    }
};

} // namespace ui
