/*
 * Checks a rich text box in both directions: RTF read into a QTextDocument through setTextRTF or
 * ui::readRtf, and RTF written back by TextRTF. The first two tests look at the box through its
 * plain text and single character formats. The table tests give ui::readRtf a fresh document for
 * each row and compare its raw text or a style string with one entry per character. The round
 * trips read what a box wrote into a second document or box and compare the two. The tests share
 * nothing but the constant sample and the small helpers.
 */
#include "ScriptFailures.h"

#include "platform/ui/RichTextBox.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace ui;

namespace {

/// The format of the character at `position` of the box's document.
QTextCharFormat formatAt(const RichTextBox &box, int position)
{
    QTextCursor cursor(box.document());
    // charFormat() answers for the character before the cursor, so the cursor goes one past the
    // character asked about: position 0 needs the cursor at 1. The position must be an index found
    // in the text.
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

// An interpretation as a word processor stores it: font and colour tables,
// a style sheet and generator to skip, escapes and a two-cell table row.
const char *const Interpretation =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
    "{\\f1\\fmodern Courier New;}}\r\n"
    "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue128;}\r\n"
    "{\\stylesheet{\\s0 Normal;}}{\\*\\generator Riched20 10.0;}\\viewkind4\\uc1\r\n"
    "\\pard\\qc\\b\\f0\\fs28 CHEST PA\\b0\\fs20\\par\r\n"
    "\\pard Findings: {\\cf1 no active} infiltrates.\\par\r\n"
    "The heart is {\\i not} enlarged; caf\\'e9 \\u8212? sign\\line second line\\par\r\n"
    "\\trowd\\cellx2000\\cellx4000 Size\\cell {\\f1 Normal}\\cell\\row\r\n"
    "{\\ul IMPRESSION}: \\{normal\\} chest\\par\r\n}";

} // namespace

TEST(RichTextBox, ShowsStoredRichTextFormatted)
{
    RichTextBox box;
    box.setTextRTF(QString::fromLatin1(Interpretation));
    const QStringList lines = box.toPlainText().split(QLatin1Char('\n'));
    // Five paragraphs; the line break stays inside its paragraph.
    EXPECT_EQ(box.document()->blockCount(), 5);
    // Five paragraphs give six lines because toPlainText() turns both the paragraph mark and the
    // \line break into '\n'. A wrong count has to stop the test here, as the checks below index up
    // to lines[5].
    ASSERT_EQ(lines.size(), 6) << box.toPlainText().toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("CHEST PA"));
    EXPECT_EQ(lines[1], QStringLiteral("Findings: no active infiltrates."));
    EXPECT_EQ(lines[2], QStringLiteral("The heart is not enlarged; caf\u00e9 \u2014 sign"));
    EXPECT_EQ(lines[3], QStringLiteral("second line"));
    // Each \cell turns into a tab, the last one included, so two cells leave two tabs. \row then
    // ends the paragraph.
    EXPECT_EQ(lines[4], QStringLiteral("Size\tNormal\t"));
    EXPECT_EQ(lines[5], QStringLiteral("IMPRESSION: {normal} chest"));

    const QString text = box.toPlainText();
    EXPECT_TRUE(formatAt(box, 0).fontWeight() >= QFont::Bold);
    // \fs counts half points: \fs28 is 14 points.
    EXPECT_EQ(formatAt(box, 0).fontPointSize(), 14);
    EXPECT_EQ(formatAt(box, 0).fontFamilies().toStringList().value(0), QStringLiteral("Arial"));
    EXPECT_EQ(box.document()->firstBlock().blockFormat().alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    // An index into toPlainText() serves as a document position because a paragraph mark or line
    // break takes one character in both.
    const int red = int(text.indexOf(QStringLiteral("no active")));
    // The colour table opens with an empty entry, which is number 0, so \cf1 is the red one that
    // follows it.
    EXPECT_EQ(formatAt(box, red).foreground().color(), QColor(255, 0, 0));
    EXPECT_FALSE(formatAt(box, red).fontWeight() >= QFont::Bold);
    EXPECT_TRUE(formatAt(box, int(text.indexOf(QStringLiteral("not enlarged")))).fontItalic());
    EXPECT_EQ(formatAt(box, int(text.indexOf(QStringLiteral("Normal")))).fontFamilies().toStringList().value(0),
              QStringLiteral("Courier New"));
    EXPECT_TRUE(formatAt(box, int(text.indexOf(QStringLiteral("IMPRESSION")))).fontUnderline());
}

TEST(RichTextBox, PlainTextStaysPlainAndAppendedRunsKeepTheirFormat)
{
    RichTextBox box;
    // The braces and \b look like RTF, but the text does not open with an RTF header, so it has to
    // go in literally, with \r\n counted as one line end.
    box.setTextRTF(QStringLiteral("No {\\b markup} here\r\nsecond"));
    EXPECT_EQ(box.toPlainText(), QStringLiteral("No {\\b markup} here\nsecond"));

    box.clear();
    // The line end inside the run closes the paragraph, so the next run starts on a line of its
    // own.
    box.appendRun(QStringLiteral("CLINICAL SUMMARY\r\n"), QStringLiteral("Arial"), 14, QColor(0, 0, 128), true);
    box.appendRun(QStringLiteral("Name: "), QStringLiteral("Arial"), 10, QColor(Qt::black), false);
    // No family, size 0 and an invalid colour are passed here. The size check below expects the 10
    // points of the run before it to carry on, while bold follows this run's own flag.
    box.appendRun(QStringLiteral("DELA CRUZ, JUAN"), {}, 0, {}, true);
    EXPECT_EQ(box.toPlainText(), QStringLiteral("CLINICAL SUMMARY\nName: DELA CRUZ, JUAN"));
    EXPECT_TRUE(formatAt(box, 0).fontWeight() >= QFont::Bold);
    EXPECT_EQ(formatAt(box, 0).fontPointSize(), 14);
    EXPECT_EQ(formatAt(box, 0).foreground().color(), QColor(0, 0, 128));
    const int name = int(box.toPlainText().indexOf(QStringLiteral("Name")));
    EXPECT_EQ(formatAt(box, name).fontPointSize(), 10);
    EXPECT_FALSE(formatAt(box, name).fontWeight() >= QFont::Bold);
    const int patient = int(box.toPlainText().indexOf(QStringLiteral("DELA")));
    EXPECT_TRUE(formatAt(box, patient).fontWeight() >= QFont::Bold);
    EXPECT_EQ(formatAt(box, patient).fontPointSize(), 10);

    // What the box writes it reads back the same.
    RichTextBox copy;
    copy.setTextRTF(box.TextRTF());
    EXPECT_EQ(copy.toPlainText(), box.toPlainText());
    EXPECT_EQ(formatAt(copy, 0).foreground().color(), QColor(0, 0, 128));
    // The index found in the first box is good for the copy as well, since both hold the same
    // text.
    EXPECT_TRUE(formatAt(copy, patient).fontWeight() >= QFont::Bold);
}

namespace {

/// The document's text with its line breaks (U+2028), hard blanks and
/// paragraph marks as they stand.
QString rawText(const QTextDocument &document)
{
    // toPlainText() would turn U+2028 and U+2029 both into '\n' and a hard blank into an ordinary
    // one, so \line could not be told from \par.
    return document.toRawText();
}

/// "biu" for a character's bold, italic and underline, "-" for each one off.
QString styleAt(const QTextDocument &document, int position)
{
    // QTextCursor takes a non-const document even for reading; nothing is changed through it here.
    QTextCursor cursor(const_cast<QTextDocument *>(&document));
    cursor.setPosition(position + 1);
    const QTextCharFormat f = cursor.charFormat();
    return QString(f.fontWeight() >= QFont::Bold ? u'b' : u'-') + (f.fontItalic() ? u'i' : u'-')
           + (f.fontUnderline() ? u'u' : u'-');
}

/// The style of every character but the paragraph marks, as styleAt gives
/// it, joined by blanks.
QString styles(const QTextDocument &document)
{
    const QString text = rawText(document);
    QStringList each;
    // The index in the raw text is also the document position. It counts UTF-16 units, so a
    // character outside the basic plane gives two entries; a line break (U+2028) gives one, unlike
    // a paragraph mark.
    for (int i = 0; i < int(text.size()); ++i) {
        if (text.at(i) != QChar::ParagraphSeparator)
            each << styleAt(document, i);
    }
    return each.join(u' ');
}

} // namespace

TEST(RichTextBox, ReadsTheEscapesAndSkipsWhatIsNotText)
{
    const struct
    {
        const char *name;
        // Raw literals keep the RTF backslashes single. The two rows about line ends use ordinary
        // literals because they need real CR and LF characters.
        const char *rtf;
        QString text;
    } cases[] = {
        {"plain words", R"({\rtf1\ansi plain words})", QStringLiteral("plain words")},
        {"paragraphs and a line break", R"({\rtf1 a\par b\line c})", QStringLiteral("a\u2029b\u2028c")},
        {"the closing paragraph mark leaves no empty line", R"({\rtf1 a\par })", QStringLiteral("a")},
        {"an empty paragraph between two stays", R"({\rtf1 a\par\par b})", QStringLiteral("a\u2029\u2029b")},
        {"escaped braces and backslash", R"({\rtf1 \{x\}\\y})", QStringLiteral("{x}\\y")},
        {"code-page characters", R"({\rtf1 caf\'e9 \'80 \'93q\'94})", QStringLiteral("caf\u00e9 \u20ac \u201cq\u201d")},
        {"unicode with its stand-in skipped", R"({\rtf1 \u8364?x \uc2\u8212\'97\'97y \uc0\u945 z})",
         QStringLiteral("\u20acx \u2014y \u03b1z")},
        {"a negative code stands for the upper half", R"({\rtf1 \u-3971?})", QStringLiteral("\uf07d")},
        {"a character outside the basic plane, as two halves", R"({\rtf1 \u-10179?\u-8704?!})",
         QStringLiteral("\U0001F600!")},
        {"tabs, cells, hard blanks and hyphens", R"({\rtf1 a\tab b\cell c\~d\_e\-f})",
         QStringLiteral("a\tb\tc\u00a0d-ef")},
        {"named punctuation", R"({\rtf1 \emdash\endash\bullet\lquote\rquote\ldblquote\rdblquote})",
         QStringLiteral("\u2014\u2013\u2022\u2018\u2019\u201c\u201d")},
        {"a control word ends at a blank, which it takes", R"({\rtf1 \b bold\b0  two})", QStringLiteral("bold two")},
        {"destinations that are not text",
         R"({\rtf1{\fonttbl{\f0 Arial;}}{\colortbl;\red1\green2\blue3;}{\stylesheet{\s0 Normal;}}{\info{\title T}})"
         R"({\*\unknown hidden}{\pict 89504e47}{\header head}{\*\generator W;}shown})",
         QStringLiteral("shown")},
        {"line ends in the file are no text", "{\\rtf1 a\r\nb\nc}", QStringLiteral("abc")},
        {"an escaped line end is a paragraph", "{\\rtf1 a\\\r\nb}", QStringLiteral("a\u2029b")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument document;
        ASSERT_TRUE(ui::readRtf(QString::fromLatin1(c.rtf), document));
        EXPECT_EQ(rawText(document), c.text);
    }

    // Anything else is not rich text, and the document keeps what it had.
    for (const QString &text : {QStringLiteral("plain {\\b x}"), QStringLiteral(" rtf1"), QString()}) {
        // The document starts with content so that a refused read can be seen to leave it alone;
        // an empty one would look the same either way.
        QTextDocument document(QStringLiteral("kept"));
        EXPECT_FALSE(ui::readRtf(text, document)) << text.toStdString();
        EXPECT_FALSE(ui::isRtf(text));
        EXPECT_EQ(document.toPlainText(), QStringLiteral("kept"));
    }
    // Blanks before the opening brace are allowed, whereas " rtf1" above fails for want of the
    // brace and backslash.
    EXPECT_TRUE(ui::isRtf(QStringLiteral("  {\\rtf1 x}")));
}

TEST(RichTextBox, EachCharacterKeepsTheFormatOfItsGroup)
{
    // In the first row b gets bold, c adds italic, d loses bold, and e swaps italic for underline:
    // "b-- bi- -i- --u". The two code-page rows require \'e9 to take the format in force where it
    // stands, even when the group closes or a switch follows directly after it.
    const struct
    {
        const char *name;
        const char *rtf;
        QString styles; ///< per character: bold, italic, underline
    } cases[] = {
        {"switched on and off", R"({\rtf1 a\b b\i c\b0 d\i0\ul e\ulnone f})", QStringLiteral("--- b-- bi- -i- --u ---")},
        {"a group's format ends with the group", R"({\rtf1 {\b a{\i b}c}d})", QStringLiteral("b-- bi- b-- ---")},
        {"plain resets everything", R"({\rtf1 \b\i\ul a\plain b})", QStringLiteral("biu ---")},
        {"a code-page character at the end of its group", R"({\rtf1 {\b x\'e9}y})", QStringLiteral("b-- b-- ---")},
        {"a code-page character before a switch", R"({\rtf1 \'e9\b x})", QStringLiteral("--- b--")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument document;
        ASSERT_TRUE(ui::readRtf(QString::fromLatin1(c.rtf), document));
        EXPECT_EQ(styles(document), c.styles) << rawText(document).toStdString();
    }

    // Sizes, fonts and colours by their tables; an unknown entry keeps the default.
    QTextDocument document;
    // Colours count from 0 by semicolons: 0 is empty, 1 red, 2 empty, 3 blue. The blank after each
    // control word belongs to the word, so the document's text is just "abcd", at positions 0 to
    // 3.
    ASSERT_TRUE(ui::readRtf(QStringLiteral(R"({\rtf1{\fonttbl{\f0\froman Times New Roman;}{\f1 Courier New;}})"
                                           R"({\colortbl;\red255\green0\blue0;;\red0\green0\blue255;})"
                                           R"(\f1\fs24\cf1 a\f0\fs17\cf3 b\f9\cf2 c\cf7 d})"),
                            document));
    const auto format = [&document](int position) {
        QTextCursor cursor(&document);
        cursor.setPosition(position + 1);
        return cursor.charFormat();
    };
    EXPECT_EQ(format(0).fontFamilies().toStringList(), QStringList{QStringLiteral("Courier New")});
    EXPECT_EQ(format(0).fontPointSize(), 12);
    EXPECT_EQ(format(0).foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(format(1).fontFamilies().toStringList(), QStringList{QStringLiteral("Times New Roman")});
    // \fs17 is an odd number of half points, so the size must keep its fraction: 17 / 2 = 8.5.
    EXPECT_EQ(format(1).fontPointSize(), 8.5);
    EXPECT_EQ(format(1).foreground().color(), QColor(0, 0, 255));
    // The character before it was in Times New Roman, so an unknown font number has to drop the
    // family instead of leaving the last one in force. hasProperty() is asked because a getter
    // also returns a value for a property that was not set.
    EXPECT_FALSE(format(2).hasProperty(QTextFormat::FontFamilies)) << "no font 9";
    EXPECT_FALSE(format(2).hasProperty(QTextFormat::ForegroundBrush)) << "colour 2 is the automatic one";
    EXPECT_FALSE(format(3).hasProperty(QTextFormat::ForegroundBrush)) << "no colour 7";
}

TEST(RichTextBox, WhatItWritesReadsBackTheSame)
{
    const struct
    {
        const char *name;
        QString text;
    } cases[] = {
        {"characters rich text marks", QStringLiteral("a{b}c\\d")},
        {"tabs and line breaks", QStringLiteral("a\tb\u2028c")},
        {"paragraphs, one empty", QStringLiteral("first\u2029\u2029third")},
        {"beyond ASCII", QStringLiteral("caf\u00e9 \u20ac \u2014 \u03b1\u03b2 \U0001F600")},
        {"blanks at the ends", QStringLiteral("  two blanks  ")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RichTextBox box;
        // Three characters go in as a formatted run and the rest through the selection after
        // italic is switched on, so the text is split: "a{b}c\d" becomes "a{b" and "}c\d", with
        // characters to escape in both parts.
        box.appendRun(c.text.left(3), QStringLiteral("Arial"), 11, QColor(0, 128, 0), true);
        box.setSelItalic(true);
        box.setSelText(c.text.mid(3));
        box.selectAll();
        box.setSelUnderline(true);
        const QString written = box.TextRTF();

        QTextDocument read;
        ASSERT_TRUE(ui::readRtf(written, read)) << written.toStdString();
        // Compared with what the box holds, not with the table's text, so the check is on writing
        // and reading back alone.
        EXPECT_EQ(rawText(read), rawText(*box.document())) << written.toStdString();
        EXPECT_EQ(styles(read), styles(*box.document())) << written.toStdString();
        QTextCursor first(&read);
        // One past the first character, for the same reason as in formatAt.
        first.setPosition(1);
        EXPECT_EQ(first.charFormat().foreground().color(), QColor(0, 128, 0));
        EXPECT_EQ(first.charFormat().fontPointSize(), 11);
        EXPECT_EQ(first.charFormat().fontFamilies().toStringList().value(0), QStringLiteral("Arial"));
    }

    // Centred and right-aligned paragraphs keep their alignment.
    RichTextBox box;
    box.setPlainText(QStringLiteral("TITLE\nbody\nsigned"));
    QTextCursor cursor(box.document()->firstBlock());
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    // With no selection this sets the format of the block the cursor stands in, so the other
    // paragraphs keep theirs.
    cursor.setBlockFormat(centred);
    QTextCursor last(box.document()->lastBlock());
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    last.setBlockFormat(right);
    QTextDocument read;
    ASSERT_TRUE(ui::readRtf(box.TextRTF(), read));
    ASSERT_EQ(read.blockCount(), 3);
    EXPECT_EQ(read.findBlockByNumber(0).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // The centring of the first paragraph must not run on into this one. Qt reports AlignLeft for
    // a block without an alignment too, so it does not matter whether left was written out.
    EXPECT_EQ(read.findBlockByNumber(1).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(read.findBlockByNumber(2).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}
