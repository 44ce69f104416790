#pragma once

// Word matching of the discharge sheets' own: a sound code, so that words
// that sound alike can be matched, and the edit distance between two texts.
// It is independent of the spell checker that the hospital suite supplies
// under the same class name (components/clsPhoneme.h), hence its namespace.

#include <QString>

namespace discharge {

/// Stateless: every call works on its arguments alone.
///
/// The sound code is the word's first character, upper-cased, then one digit
/// for each letter group in the order the groups first appear after it, at
/// most three, padded with blanks to four characters. Each group adds its
/// digit once per word, however far apart its letters stand. R adds "8"
/// where the common scheme adds "6": that is this class's code as it has
/// always been given, and nothing compares it with codes made elsewhere, so
/// it stays.
class clsPhoneme
{
public:
    /// The four-character sound code of the word; "" for an empty word.
    static QString GetSoundexWord(const QString &inputStr);
    /// Insertions, deletions and changes of one character each that turn
    /// one text into the other; the case of a letter counts.
    static int GetLevenshteinDistance(const QString &inputStr1, const QString &inputStr2);

private:
    static QString SoundexCode(const QString &word);
    static int MinOfThree(int a, int b, int c);
    /// Both texts non-empty.
    static int LevenshteinMatrix(const QString &s, const QString &t);
};

} // namespace discharge
