#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace ui {

/// The key events of one control, or of a whole form before any of its
/// controls (key preview), as the forms handle them: `KeyDown` and `KeyUp`
/// with the key (Qt::Key_*, the keypad Enter reported as Qt::Key_Return) and
/// the shift state (vbShiftMask, vbCtrlMask, vbAltMask), `KeyPress` with the
/// typed character's code (13 Enter, 8 backspace, 27 Escape). A handler
/// that sets the key or character to 0 swallows it; one that changes the
/// character makes the control receive the new one (upper-casing).
///
/// A form's preview runs before the control's own hook, and both before the
/// control itself. Tab and Shift+Tab reach no hook: they move the focus.
/// The hook belongs to the widget it watches.
class KeyHook : public QObject
{
    Q_OBJECT

public:
    /// The hook of one control (created on first use).
    static KeyHook *on(QWidget *control);
    /// The key preview of a form (created on first use).
    static KeyHook *preview(QWidget *form);

    /// Form preview: the apostrophe never reaches a control of the form,
    /// where typed text is later placed between quotes.
    void setSwallowApostrophe(bool on) { m_swallowApostrophe = on; }
    /// Form preview: Enter in a box moves to the next control, as Tab does
    /// (buttons still take their Enter; multi-line boxes keep it).
    void setEnterAsTab(bool on) { m_enterAsTab = on; }

    QWidget *widget() const { return m_widget; }
    bool isPreview() const { return m_preview; }

signals:
    void KeyDown(int &key, int shift);
    void KeyPress(int &keyAscii);
    void KeyUp(int &key, int shift);

private:
    KeyHook(QWidget *widget, bool preview);
    friend class KeyDispatcher;

    QPointer<QWidget> m_widget;
    bool m_preview;
    bool m_swallowApostrophe = false;
    bool m_enterAsTab = false;
};

/// The character code KeyPress reports for Enter.
inline constexpr int keyEnter = 13;

/// The shift state of the key events (vbShiftMask | vbCtrlMask | vbAltMask).
int shiftState(Qt::KeyboardModifiers modifiers);

} // namespace ui
