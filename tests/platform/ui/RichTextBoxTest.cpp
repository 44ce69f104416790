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
    ASSERT_EQ(lines.size(), 6) << box.toPlainText().toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("CHEST PA"));
    EXPECT_EQ(lines[1], QStringLiteral("Findings: no active infiltrates."));
    EXPECT_EQ(lines[2], QStringLiteral("The heart is not enlarged; caf\u00e9 \u2014 sign"));
    EXPECT_EQ(lines[3], QStringLiteral("second line"));
    EXPECT_EQ(lines[4], QStringLiteral("Size\tNormal\t"));
    EXPECT_EQ(lines[5], QStringLiteral("IMPRESSION: {normal} chest"));

    const QString text = box.toPlainText();
    EXPECT_TRUE(formatAt(box, 0).fontWeight() >= QFont::Bold);
    EXPECT_EQ(formatAt(box, 0).fontPointSize(), 14);
    EXPECT_EQ(formatAt(box, 0).fontFamilies().toStringList().value(0), QStringLiteral("Arial"));
    EXPECT_EQ(box.document()->firstBlock().blockFormat().alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    const int red = int(text.indexOf(QStringLiteral("no active")));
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
    box.setTextRTF(QStringLiteral("No {\\b markup} here\r\nsecond"));
    EXPECT_EQ(box.toPlainText(), QStringLiteral("No {\\b markup} here\nsecond"));

    box.clear();
    box.appendRun(QStringLiteral("CLINICAL SUMMARY\r\n"), QStringLiteral("Arial"), 14, QColor(0, 0, 128), true);
    box.appendRun(QStringLiteral("Name: "), QStringLiteral("Arial"), 10, QColor(Qt::black), false);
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
    EXPECT_TRUE(formatAt(copy, patient).fontWeight() >= QFont::Bold);
}
