#pragma once

/// The key-press companion: what the forms do to a typed character before
/// the box receives it. Character codes are those of the KeyPress events
/// (13 Enter, 8 backspace); start-up holds one in `KeyPressHelper`.
class KeyPress
{
public:
    /// The code of the character's upper-case form; any other code (digits,
    /// control characters, characters without a case) comes back unchanged.
    int AllUppers(int keyAscii) const;
    /// True for the digits 0 to 9.
    bool isNumber(int keyAscii) const;
};
