// The sheets' own word matching: the sound code of a word and the edit
// distance between two texts.

#include "discharge/clsPhoneme.h"

#include <gtest/gtest.h>

namespace {

TEST(PhonemeTest, TheSoundCodeIsTheFirstCharacterAndEachGroupsDigitOnceInFourCharacters)
{
    struct Case
    {
        const char *word;
        const char *code;
    };
    const Case cases[] = {
        {"", ""},
        {"a", "A   "},
        {"Lee", "L   "},
        // The first letter's own group still adds its digit later.
        {"BOB", "B1  "},
        // Z and K add nothing once C has added the group's 2.
        {"Tymczak", "T52 "},
        {"Robert", "R183"},
        // Cut from P1238 and A2813.
        {"Pfister", "P123"},
        {"Ashcraft", "A281"},
        {" smith", " 253"},
        // A group adds its digit once however far apart its letters stand.
        {"Tatted", "T3  "},
        // Digits, blanks, punctuation and letters outside A to Z add nothing;
        // a sharp s stays one character.
        {"ß-9 ü'n", "ß5  "},
    };
    for (const Case &c : cases)
        EXPECT_EQ(discharge::clsPhoneme::GetSoundexWord(QString::fromUtf8(c.word)), QString::fromUtf8(c.code)) << c.word;

    // The caller's word is left as it was.
    const QString word = QStringLiteral("robert");
    EXPECT_EQ(discharge::clsPhoneme::GetSoundexWord(word), QStringLiteral("R183"));
    EXPECT_EQ(word, QStringLiteral("robert"));
}

TEST(PhonemeTest, TheEditDistanceCountsInsertionsDeletionsAndChangesWithCase)
{
    struct Case
    {
        const char *from;
        const char *to;
        int distance;
    };
    const Case cases[] = {
        {"", "abc", 3},
        {"abc", "", 3},
        {"", "", 0},
        {"kitten", "mitten", 1},
        {"saturday", "sunday", 3},
        {"flaw", "lawn", 2},
        {"abc", "ABC", 3},
        // No transposition step: two letters swapped cost two changes.
        {"ab", "ba", 2},
        {"PARACETAMOL", "PARACETAMOL", 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(discharge::clsPhoneme::GetLevenshteinDistance(QString::fromUtf8(c.from), QString::fromUtf8(c.to)), c.distance)
            << c.from << " / " << c.to;
        EXPECT_EQ(discharge::clsPhoneme::GetLevenshteinDistance(QString::fromUtf8(c.to), QString::fromUtf8(c.from)), c.distance)
            << c.to << " / " << c.from;
    }
}

} // namespace
