#pragma once

#include <QAbstractButton>
#include <QPointer>

namespace ui {

/// A save's button greyed for the save under way, so that a second click
/// cannot send the same entries while the first is still being written, and
/// given back as the save ends unless the save was kept. A save that failed
/// (refused, rolled back, in doubt) leaves the window as it stood, Save
/// usable: the nurse saves again without changing a letter first.
///
///     ui::SaveButtonHeld held(cmdSave);
///     db::runSave(...);
///     held.kept(); // greyed until her next change, where the window says so
class SaveButtonHeld
{
public:
    explicit SaveButtonHeld(QAbstractButton *button) : m_button(button)
    {
        if (m_button)
            m_button->setEnabled(false);
    }
    ~SaveButtonHeld()
    {
        if (!m_kept && m_button)
            m_button->setEnabled(true);
    }
    SaveButtonHeld(const SaveButtonHeld &) = delete;
    SaveButtonHeld &operator=(const SaveButtonHeld &) = delete;

    /// The save was kept: the button stays as the window leaves it.
    void kept() { m_kept = true; }

private:
    QPointer<QAbstractButton> m_button;
    bool m_kept = false;
};

} // namespace ui
