#include "discharge/clsPhoneme.h"

#include <algorithm>
#include <array>
#include <vector>

namespace discharge {

namespace clsPhoneme_detail {

// The letter groups of the sound code and the digit each adds.
struct SoundGroup
{
    const char *letters;
    QChar digit;
};
constexpr std::array<SoundGroup, 6> kSoundGroups{{
    {"BFPV", u'1'},
    {"CGJKQSXZ", u'2'},
    {"DT", u'3'},
    {"L", u'4'},
    {"MN", u'5'},
    {"R", u'8'},
}};

// The group of an upper-case character; -1 when it adds nothing (vowels, H,
// W, Y, digits, blanks, punctuation and letters outside A to Z).
int soundGroupOf(QChar c)
{
    if (c < u'A' || c > u'Z')
        return -1;
    for (std::size_t g = 0; g < kSoundGroups.size(); ++g)
        for (const char *letter = kSoundGroups[g].letters; *letter; ++letter)
            if (c == QLatin1Char(*letter))
                return int(g);
    return -1;
}

constexpr qsizetype kSoundCodeLength = 4;

} // namespace clsPhoneme_detail

QString clsPhoneme::GetSoundexWord(const QString &inputStr)
{
    if (inputStr.isEmpty())
        return QString();
    return SoundexCode(inputStr);
}

QString clsPhoneme::SoundexCode(const QString &word)
{
    using namespace clsPhoneme_detail;
    // Each character is upper-cased on its own, so a letter whose capital is
    // two letters (German sharp s) stays one character that adds nothing.
    QString code(word.front().toUpper());
    std::array<bool, kSoundGroups.size()> added{};
    for (qsizetype i = 1; i < word.size(); ++i) {
        const int group = soundGroupOf(word[i].toUpper());
        if (group < 0 || added[std::size_t(group)])
            continue;
        added[std::size_t(group)] = true;
        code += kSoundGroups[std::size_t(group)].digit;
    }
    if (code.size() > kSoundCodeLength)
        code.truncate(kSoundCodeLength);
    return code.leftJustified(kSoundCodeLength, u' ');
}

int clsPhoneme::GetLevenshteinDistance(const QString &inputStr1, const QString &inputStr2)
{
    if (inputStr1.isEmpty())
        return int(inputStr2.size());
    if (inputStr2.isEmpty())
        return int(inputStr1.size());
    return LevenshteinMatrix(inputStr1, inputStr2);
}

int clsPhoneme::MinOfThree(int a, int b, int c)
{
    return std::min(a, std::min(b, c));
}

int clsPhoneme::LevenshteinMatrix(const QString &s, const QString &t)
{
    const std::size_t n = std::size_t(s.size());
    const std::size_t m = std::size_t(t.size());
    // d(i, j): the distance between the first i characters of s and the
    // first j of t, row by row.
    std::vector<int> d((n + 1) * (m + 1));
    const auto at = [&d, m](std::size_t i, std::size_t j) -> int & { return d[i * (m + 1) + j]; };
    for (std::size_t i = 0; i <= n; ++i)
        at(i, 0) = int(i);
    for (std::size_t j = 0; j <= m; ++j)
        at(0, j) = int(j);
    for (std::size_t i = 1; i <= n; ++i)
        for (std::size_t j = 1; j <= m; ++j) {
            const int cost = s[qsizetype(i - 1)] == t[qsizetype(j - 1)] ? 0 : 1;
            at(i, j) = MinOfThree(at(i - 1, j) + 1, at(i, j - 1) + 1, at(i - 1, j - 1) + cost);
        }
    return at(n, m);
}

} // namespace discharge
