/*
 * Marks words missing from a fixed word list in a rich text box, and offers replacements from that
 * list. SpellCheck paints the whole text black, then turns each unknown word red. GetSuggestions
 * takes the word under the pointer, ranks the listed words by edit distance, puts the chosen one
 * in its place and runs SpellCheck again so that the colours fit the new text. Both use
 * isCheckable and IsKnownWord to decide whether a word counts as unknown. The word set and the
 * pattern are built on first use and shared by later calls.
 */
#include "components/clsPhoneme.h"

#include "platform/ui/MsgBox.h"
#include "platform/ui/RichTextBox.h"

#include <QMenu>
#include <QRegularExpression>
#include <QSet>
#include <QTextCursor>

#include <algorithm>
#include <array>

namespace clsPhoneme_detail {

// IsKnownWord and Suggestions are left out of this table, which names just the two methods that
// work on a box. The array has static storage, so the span that members() returns stays valid
// after the call.
constexpr ComponentMember kMembers[] = {
    {"SpellCheck", InvokeMethod},
    {"GetSuggestions", InvokeMethod},
};

// The words of discharge instructions, take-home medicines and follow-ups.
// Anything else (a drug's brand, a doctor's name) is marked for the nurse to
// look at; it is never changed without her choice.
constexpr const char *kWords[] = {
    "a", "about", "abdomen", "abdominal", "ache", "activities", "activity", "after", "again", "all", "allergy",
    "also", "am", "and", "any", "appointment", "are", "area", "as", "at", "avoid", "back", "bath", "bathe",
    "be", "bed", "bedtime", "before", "bid", "bleeding", "blood", "breakfast", "breath", "breathing", "by",
    "call", "can", "capsule", "capsules", "care", "change", "check", "checkup", "chest", "clean", "clinic",
    "cold", "come", "complete", "consult", "continue", "cough", "daily", "date", "day", "days", "diet",
    "dinner", "discharge", "discomfort", "dizziness", "do", "doctor", "dose", "doses", "dressing", "drink",
    "drops", "dry", "during", "each", "eat", "emergency", "every", "exercise", "extra", "eye", "fever",
    "fluid", "fluids", "follow", "followup", "food", "foods", "for", "free", "fresh", "from", "fruits",
    "further", "gently", "glass", "go", "good", "hand", "hands", "have", "head", "headache", "healing",
    "health", "heavy", "home", "hospital", "hour", "hours", "if", "in", "increase", "infection", "inhaler",
    "injection", "instructed", "instructions", "intake", "is", "it", "keep", "laboratory", "leg", "legs",
    "less", "lifting", "light", "liquid", "low", "lunch", "may", "meal", "meals", "medication",
    "medications", "medicine", "medicines", "mg", "milk", "ml", "monitor", "month", "months", "more",
    "morning", "mouth", "must", "nausea", "needed", "night", "no", "noon", "normal", "not", "notify", "of",
    "oil", "on", "once", "one", "or", "oral", "orally", "other", "out", "pain", "patient", "per", "physical",
    "pm", "prescribed", "prn", "rash", "reaction", "reading", "regular", "remove", "report", "rest", "result",
    "results", "return", "salt", "same", "schedule", "see", "seek", "shortness", "should", "shower",
    "signs", "site", "sleep", "slowly", "smoking", "soap", "soft", "solution", "stairs", "stop", "sugar",
    "swelling", "symptoms", "syrup", "tablet", "tablets", "take", "taking", "tea", "teaspoon", "than",
    "the", "then", "therapy", "these", "this", "three", "tid", "times", "to", "today", "tomorrow", "twice",
    "two", "until", "up", "urine", "use", "vegetables", "visit", "vomiting", "walk", "walking", "warm",
    "water", "week", "weeks", "weight", "wet", "when", "while", "with", "within", "without", "wound", "you",
    "your",
};

// The set is filled once from kWords and serves exact lookups, while Suggestions walks kWords
// itself because it needs the order. Entries must be lower case and without apostrophes, since
// IsKnownWord reduces a word to that form before looking it up.
const QSet<QString> &knownWords()
{
    static const QSet<QString> words = [] {
        QSet<QString> set;
        for (const char *word : kWords)
            set.insert(QString::fromLatin1(word));
        return set;
    }();
    return words;
}

// Letters' edits (insert, delete, change) from one word to another.
int editDistance(const QString &from, const QString &to)
{
    // Two rows are enough, because each row depends only on the one before it. Entry j holds the
    // edits that turn the letters of `from` read so far into the first j letters of `to`; the
    // extra entry stands for no letters, so back() is valid even for an empty `to`. From "tae" to
    // "tea" the last entry goes 3, 2, 1, 2, so two swapped letters cost 2.
    std::vector<int> previous(std::size_t(to.size()) + 1);
    std::vector<int> current(previous.size());
    for (std::size_t j = 0; j < previous.size(); ++j)
        previous[j] = int(j);
    for (qsizetype i = 1; i <= from.size(); ++i) {
        current[0] = int(i);
        for (qsizetype j = 1; j <= to.size(); ++j) {
            const int change = previous[std::size_t(j - 1)] + (from[i - 1] == to[j - 1] ? 0 : 1);
            current[std::size_t(j)] = std::min({previous[std::size_t(j)] + 1, current[std::size_t(j - 1)] + 1, change});
        }
        // After the swap the finished row is in `previous`, which is why the result is read from
        // there. With an empty `from` the loop is skipped and the result is the length of `to`.
        std::swap(previous, current);
    }
    return previous.back();
}

// A word to check: letters only; one with a digit (a dose, a date) is not.
const QRegularExpression &wordPattern()
{
    // Digits belong to the pattern so that "500mg" is found as one piece and isCheckable can
    // reject it whole; without them its letters would be checked as a separate word.
    static const QRegularExpression pattern(QStringLiteral("[\\p{L}\\d']+"));
    return pattern;
}

bool isCheckable(const QString &word)
{
    // The length test also turns away the empty string, which GetSuggestions relies on when the
    // pointer is not on a word.
    return word.size() > 1 && std::none_of(word.begin(), word.end(), [](QChar c) { return c.isDigit(); });
}

} // namespace clsPhoneme_detail

using namespace clsPhoneme_detail;

std::span<const ComponentMember> clsPhoneme::members() const
{
    return kMembers;
}

bool clsPhoneme::IsKnownWord(const QString &word)
{
    QString plain = word.toLower();
    // Dropping the apostrophe lets "day's" match the listed "days".
    plain.remove(QLatin1Char('\''));
    return knownWords().contains(plain);
}

QStringList clsPhoneme::Suggestions(const QString &word, int limit)
{
    const QString lower = word.toLower();
    std::vector<std::pair<int, QString>> near;
    for (const char *known : kWords) {
        const QString candidate = QString::fromLatin1(known);
        // Each letter of difference in length costs at least one edit, so these words could not
        // pass the limit of 2 and the costlier comparison is spared.
        if (std::abs(candidate.size() - lower.size()) > 2)
            continue;
        if (const int distance = editDistance(lower, candidate); distance <= 2)
            near.emplace_back(distance, candidate);
    }
    // A stable sort keeps words of equal distance in the order of kWords. For "fevr", "fever" at
    // distance 1 comes ahead of "for" at distance 2.
    std::stable_sort(near.begin(), near.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    const bool upper = word == word.toUpper();
    QStringList words;
    for (const auto &[distance, candidate] : near) {
        if (words.size() >= limit)
            break;
        words << (upper ? candidate.toUpper() : candidate);
    }
    return words;
}

void clsPhoneme::SpellCheck(ui::RichTextBox &box) const
{
    const QString text = box.toPlainText();
    QTextCursor cursor(box.document());
    cursor.beginEditBlock();
    QTextCharFormat black;
    black.setForeground(Qt::black);
    // Blackening everything first clears the marks of words corrected since the last run. Merging
    // changes the colour alone, so bold or font size stays.
    cursor.select(QTextCursor::Document);
    cursor.mergeCharFormat(black);
    QTextCharFormat marked;
    marked.setForeground(Qt::red);
    for (auto match = wordPattern().globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch word = match.next();
        if (!isCheckable(word.captured()) || IsKnownWord(word.captured()))
            continue;
        // The first call drops the previous selection and the second extends to the end of the
        // word. Offsets taken from `text` stay right through the loop because only formats change,
        // never characters.
        cursor.setPosition(int(word.capturedStart()));
        cursor.setPosition(int(word.capturedEnd()), QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(marked);
    }
    cursor.endEditBlock();
    // What the nurse types next is written in black again.
    QTextCursor typing = box.textCursor();
    QTextCharFormat next = typing.charFormat();
    next.setForeground(Qt::black);
    typing.setCharFormat(next);
    // textCursor() hands out a copy, so the changed format takes effect only once the cursor is
    // set back.
    box.setTextCursor(typing);
}

void clsPhoneme::GetSuggestions(ui::RichTextBox &box) const
{
    // cursorForPosition expects viewport coordinates, hence the mapping from the screen position.
    const QPoint pointer = box.viewport()->mapFromGlobal(QCursor::pos());
    QTextCursor cursor = box.cursorForPosition(pointer);
    cursor.select(QTextCursor::WordUnderCursor);
    const QString word = cursor.selectedText();
    if (!isCheckable(word) || IsKnownWord(word))
        return;
    QMenu menu(&box);
    const QStringList near = Suggestions(word);
    if (near.isEmpty())
        menu.addAction(QStringLiteral("(no suggestions)"))->setEnabled(false);
    for (const QString &candidate : near)
        menu.addAction(candidate);
    const QAction *chosen = ui::PopupMenu(menu);
    // No choice leaves the text alone. The enabled test keeps the "(no suggestions)" entry from
    // ever being inserted as a word.
    if (!chosen || !chosen->isEnabled())
        return;
    // The cursor still selects the old word, so inserting replaces it. The new word can take over
    // the red of the old one until SpellCheck repaints it.
    cursor.insertText(chosen->text());
    SpellCheck(box);
}
