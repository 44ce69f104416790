#pragma once

#include "components/CompanionComponent.h"

#include <QStringList>

namespace ui {
class RichTextBox;
}

/// The spell checker of the free-text boxes, created when the hospital
/// switches spell checking on. It knows a small list of the words nurses
/// write on discharge sheets; any other word is marked in red, and a marked
/// word offers the known words closest to it.
class clsPhoneme : public CompanionComponent
{
public:
    QString className() const override { return QStringLiteral("clsPhoneme"); }
    std::span<const ComponentMember> members() const override;

    /// Marks every word of the box that the list lacks in red and every
    /// other word in black; the text and the insertion point stay as they
    /// are.
    void SpellCheck(ui::RichTextBox &box) const;
    /// Offers, in a pop-up menu at the pointer, the known words closest to
    /// the word under the pointer; the one chosen replaces it. Nothing is
    /// offered for a known word or where there is no word.
    void GetSuggestions(ui::RichTextBox &box) const;

    /// Whether the list holds the word (case does not count).
    static bool IsKnownWord(const QString &word);
    /// The known words at most two letters' edits away from `word`, the
    /// closest first; at most `limit` of them, in upper case when the word
    /// is written so.
    static QStringList Suggestions(const QString &word, int limit = 6);
};
