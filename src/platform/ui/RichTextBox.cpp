/*
 * Turns RTF text into a QTextDocument and back, and gives a text box whose content and selection
 * are set through short calls. Reading is one pass over the characters: a stack of group states
 * follows the braces, control words change the state on top or insert text, and plain characters
 * go where the state's destination sends them. Writing walks the document's blocks and fragments,
 * collects the fonts and colours met, and puts their tables in front of the body. For pages and
 * grids the same reader fills a throwaway document, from which plain text and a list of marked
 * ranges are taken. Text that does not begin as RTF is passed through as plain text.
 */
#include "platform/ui/RichTextBox.h"

#include "platform/ui/Convert.h"

#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <optional>

namespace ui {

namespace {

// Where the characters of the current group go: into the document, into a font's name, into the
// colour table, or nowhere.
enum class Destination { Text, FontTable, ColorTable, Skip };

// What is in force inside one brace group. It is copied at '{' and put back at '}', so a change
// made inside a group ends with it.
struct GroupState
{
    Destination destination = Destination::Text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    // -1 while no font is chosen; format() then leaves the family to the document's default.
    int font = -1;
    // Size in half points, as \fs gives it: 24 is 12 points. 0 means none was given.
    int halfPoints = 0;
    // Position in m_colors; 0 stands for the automatic colour, for which format() sets nothing.
    int color = 0;
    int unicodeSkip = 1;
};

/// The destinations whose content is not text of the document.
bool isSkippedDestination(const QString &word)
{
    // The match is by exact, case-sensitive word. A word added here drops its whole group, nested
    // groups included, since they inherit the Skip state.
    static const QStringList skipped = {
        QStringLiteral("stylesheet"), QStringLiteral("info"), QStringLiteral("pict"),
        QStringLiteral("header"), QStringLiteral("headerl"), QStringLiteral("headerr"),
        QStringLiteral("headerf"), QStringLiteral("footer"), QStringLiteral("footerl"),
        QStringLiteral("footerr"), QStringLiteral("footerf"), QStringLiteral("footnote"),
        QStringLiteral("object"), QStringLiteral("fldinst"), QStringLiteral("listtable"),
        QStringLiteral("listoverridetable"), QStringLiteral("rsidtbl"), QStringLiteral("generator"),
        QStringLiteral("xmlnstbl"), QStringLiteral("themedata"), QStringLiteral("colorschememapping"),
        QStringLiteral("latentstyles"), QStringLiteral("datastore"), QStringLiteral("pgdsctbl"),
        QStringLiteral("filetbl"), QStringLiteral("revtbl"), QStringLiteral("mmathPr"),
        QStringLiteral("bkmkstart"), QStringLiteral("bkmkend"), QStringLiteral("nonshppict"),
        QStringLiteral("shp"), QStringLiteral("template"), QStringLiteral("userprops"),
        QStringLiteral("wgrffmtfilter"), QStringLiteral("pnseclvl")};
    return skipped.contains(word);
}

// Reads one RTF text into one document. It keeps a reference to the text, not a copy, so the text
// must outlive the reader.
class RtfReader
{
public:
    RtfReader(const QString &rtf, QTextDocument &document)
        : m_rtf(rtf), m_cursor(&document), m_decoder(QStringDecoder::System)
    {
        // Stored texts are written in the Windows Western code page.
        QStringDecoder cp1252("windows-1252");
        // Without this codec the system's own decoder from the constructor stays in use.
        if (cp1252.isValid())
            m_decoder = std::move(cp1252);
    }

    // Replaces the document's content with the text read. Braces left open at the end do no harm
    // to the loop: it ends with the characters, and the bytes still held are written after it.
    void read()
    {
        m_cursor.document()->clear();
        m_cursor = QTextCursor(m_cursor.document());
        m_cursor.beginEditBlock();
        GroupState state;
        QList<GroupState> stack;
        const int n = int(m_rtf.size());
        int i = 0;
        while (i < n) {
            const QChar c = m_rtf.at(i);
            if (c == QLatin1Char('{')) {
                // Bytes still waiting in m_bytes need no flush here: the inner group starts with
                // the same format, and controlWord() flushes before a word can change it.
                stack.append(state);
                ++i;
            } else if (c == QLatin1Char('}')) {
                // Characters given by their code-page bytes keep the format
                // of the group they stood in.
                flushBytes(state);
                // A font entry closed without its ';' is stored here; one that had it has already
                // set m_fontIndex back to -1.
                if (state.destination == Destination::FontTable && m_fontIndex >= 0)
                    commitFont();
                // A surplus '}' finds the stack empty and leaves the state as it is.
                if (!stack.isEmpty())
                    state = stack.takeLast();
                ++i;
            } else if (c == QLatin1Char('\\')) {
                i = controlWord(i + 1, state, stack.isEmpty() ? nullptr : &stack.last());
            } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
                // Raw line breaks only lay out the RTF source; paragraphs come from \par or an
                // escaped line break.
                ++i;
            } else {
                text(QString(c), state);
                ++i;
            }
        }
        flushBytes(state);
        // A closing paragraph mark leaves an empty last line: drop it.
        QTextBlock last = m_cursor.document()->lastBlock();
        if (last.isValid() && last.text().isEmpty() && last.previous().isValid()) {
            // Stepping back one character from the start of the empty block selects just the
            // paragraph separator, so removing it joins the two blocks. Only one goes: "a\par\par"
            // still keeps one blank line.
            QTextCursor remove(last);
            remove.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
            remove.removeSelectedText();
        }
        m_cursor.endEditBlock();
    }

private:
    // Handles what follows a backslash, `i` being the position just after it, and returns the
    // position of the first character not used up. For "\fs24 x" it reads the word "fs" and the
    // number 24, swallows the space and returns the position of "x".
    int controlWord(int i, GroupState &state, GroupState *outer)
    {
        const int n = int(m_rtf.size());
        // A backslash as the very last character has nothing to act on.
        if (i >= n)
            return i;
        const QChar c = m_rtf.at(i);
        if (!c.isLetter()) {
            switch (c.unicode()) {
            case '\'': {
                bool ok = false;
                // Two hex digits give one byte: \'e9 is 233. Digits that cannot be read add
                // nothing, but their places are still passed over. The bytes wait in m_bytes so
                // that a run of them is decoded together.
                const int byte = m_rtf.mid(i + 1, 2).toInt(&ok, 16);
                if (ok && state.destination == Destination::Text)
                    m_bytes.append(char(byte));
                else if (ok && state.destination == Destination::FontTable)
                    m_fontName += QChar(byte);
                return i + 3;
            }
            case '*':
                // \* marks a group that a reader may ignore if it does not know it; here each such
                // group is left out up to its closing brace.
                state.destination = Destination::Skip;
                return i + 1;
            case '~':
                // The non-breaking space.
                text(QString(QChar(0xA0)), state);
                return i + 1;
            case '_':
                text(QStringLiteral("-"), state);
                return i + 1;
            // An optional hyphen shows only where a line breaks, so nothing is inserted.
            case '-':
                return i + 1;
            case '\r':
            case '\n':
                // For a backslash before "\r\n" the '\r' makes the paragraph and read() then
                // passes over the '\n', so there is one break, not two.
                paragraph(state);
                return i + 1;
            default:
                // This is how the escaped characters \\, \{ and \} reach the text as themselves.
                text(QString(c), state);
                return i + 1;
            }
        }
        int end = i;
        while (end < n && m_rtf.at(end).isLetter())
            ++end;
        const QString word = m_rtf.mid(i, end - i);
        // Kept apart from 0 because a missing number means something else: \b turns bold on, \b0
        // turns it off.
        std::optional<int> param;
        int numberEnd = end;
        if (numberEnd < n && (m_rtf.at(numberEnd) == QLatin1Char('-') || m_rtf.at(numberEnd).isDigit())) {
            ++numberEnd;
            while (numberEnd < n && m_rtf.at(numberEnd).isDigit())
                ++numberEnd;
            param = m_rtf.mid(end, numberEnd - end).toInt();
        }
        // One space after a word only ends it; a second one is text.
        if (numberEnd < n && m_rtf.at(numberEnd) == QLatin1Char(' '))
            ++numberEnd;
        // What was typed before the word keeps the format it was typed in.
        flushBytes(state);
        apply(word, param, state, outer);
        if (word == QLatin1String("u") && param) {
            // Skip the stand-in characters written for readers without \u.
            int skip = state.unicodeSkip;
            int j = numberEnd;
            while (skip > 0 && j < n) {
                if (m_rtf.at(j) == QLatin1Char('\\') && j + 1 < n && m_rtf.at(j + 1) == QLatin1Char('\''))
                    j += 4;
                else if (m_rtf.at(j) == QLatin1Char('{') || m_rtf.at(j) == QLatin1Char('}'))
                    break;
                else
                    ++j;
                --skip;
            }
            return j;
        }
        return numberEnd;
    }

    // Acts on one control word. The order of the branches matters: a skipped group ignores all
    // words, and the tables are asked before the formatting words, because \f declares a font
    // inside the font table but chooses one in the text.
    void apply(const QString &word, std::optional<int> param, GroupState &state, GroupState *outer)
    {
        Q_UNUSED(outer);
        // A switch written without a number, such as \b, counts as on.
        const int value = param.value_or(1);
        if (state.destination == Destination::Skip)
            return;
        if (word == QLatin1String("fonttbl")) {
            state.destination = Destination::FontTable;
        } else if (word == QLatin1String("colortbl")) {
            state.destination = Destination::ColorTable;
            m_colors.clear();
            // -1 means that the entry has not given this part of the colour yet.
            m_red = m_green = m_blue = -1;
        } else if (isSkippedDestination(word)) {
            state.destination = Destination::Skip;
        } else if (state.destination == Destination::FontTable) {
            if (word == QLatin1String("f")) {
                // An entry still open when the next \f begins is stored first, or its name would
                // be lost to the clear below.
                if (m_fontIndex >= 0)
                    commitFont();
                m_fontIndex = value;
                m_fontName.clear();
            }
        } else if (state.destination == Destination::ColorTable) {
            if (word == QLatin1String("red"))
                m_red = value;
            else if (word == QLatin1String("green"))
                m_green = value;
            else if (word == QLatin1String("blue"))
                m_blue = value;
        } else if (word == QLatin1String("par") || word == QLatin1String("row")) {
            // Tables are flattened: a row ends as a paragraph does, and \cell below becomes a tab.
            paragraph(state);
        } else if (word == QLatin1String("line")) {
            // A line break inside the paragraph: the block, and with it the alignment, stays the
            // same.
            text(QString(QChar::LineSeparator), state);
        } else if (word == QLatin1String("tab") || word == QLatin1String("cell")) {
            text(QStringLiteral("\t"), state);
        } else if (word == QLatin1String("b")) {
            state.bold = value != 0;
        } else if (word == QLatin1String("i")) {
            state.italic = value != 0;
        } else if (word == QLatin1String("ul")) {
            state.underline = value != 0;
        } else if (word == QLatin1String("ulnone")) {
            state.underline = false;
        } else if (word == QLatin1String("plain")) {
            state.bold = state.italic = state.underline = false;
            state.halfPoints = 0;
            state.color = 0;
            state.font = -1;
        } else if (word == QLatin1String("fs")) {
            state.halfPoints = value;
        } else if (word == QLatin1String("cf")) {
            state.color = value;
        } else if (word == QLatin1String("f")) {
            state.font = value;
        } else if (word == QLatin1String("uc")) {
            state.unicodeSkip = qMax(0, value);
        } else if (word == QLatin1String("u") && param) {
            // RTF writes the code as a signed 16-bit number, so codes from 32768 up arrive
            // negative: -4096 becomes 61440.
            text(QString(QChar(ushort(*param < 0 ? *param + 65536 : *param))), state);
        } else if (word == QLatin1String("pard")) {
            // The alignment belongs to the reader and not to the group state, so a closing brace
            // does not restore it; it holds until the next alignment word or \pard.
            m_alignment = Qt::AlignLeft;
            setBlockAlignment();
        } else if (word == QLatin1String("ql")) {
            m_alignment = Qt::AlignLeft;
            setBlockAlignment();
        } else if (word == QLatin1String("qc")) {
            m_alignment = Qt::AlignHCenter;
            setBlockAlignment();
        } else if (word == QLatin1String("qr")) {
            m_alignment = Qt::AlignRight;
            setBlockAlignment();
        } else if (word == QLatin1String("qj")) {
            m_alignment = Qt::AlignJustify;
            setBlockAlignment();
        } else if (word == QLatin1String("emdash")) {
            text(QString(QChar(0x2014)), state);
        } else if (word == QLatin1String("endash")) {
            text(QString(QChar(0x2013)), state);
        } else if (word == QLatin1String("bullet")) {
            text(QString(QChar(0x2022)), state);
        } else if (word == QLatin1String("lquote")) {
            text(QString(QChar(0x2018)), state);
        } else if (word == QLatin1String("rquote")) {
            text(QString(QChar(0x2019)), state);
        } else if (word == QLatin1String("ldblquote")) {
            text(QString(QChar(0x201C)), state);
        } else if (word == QLatin1String("rdblquote")) {
            text(QString(QChar(0x201D)), state);
        }
    }

    // Aligns the whole paragraph the cursor stands in, even when the word comes after some of its
    // text.
    void setBlockAlignment()
    {
        QTextBlockFormat block = m_cursor.blockFormat();
        block.setAlignment(m_alignment);
        m_cursor.setBlockFormat(block);
    }

    // Stores the collected name under the open font number and closes the entry. The index goes
    // back to -1 so that the ';' and the closing brace of one entry do not store it twice.
    void commitFont()
    {
        QString name = m_fontName.trimmed();
        if (name.endsWith(QLatin1Char(';')))
            name.chop(1);
        m_fonts.insert(m_fontIndex, name.trimmed());
        m_fontIndex = -1;
        m_fontName.clear();
    }

    // Builds the character format for a state. Weight, italic and underline are set either way;
    // size, family and colour only where the text gives a usable one, so that the document's
    // defaults show through elsewhere.
    QTextCharFormat format(const GroupState &state) const
    {
        QTextCharFormat f;
        f.setFontWeight(state.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(state.italic);
        f.setFontUnderline(state.underline);
        if (state.halfPoints > 0)
            f.setFontPointSize(state.halfPoints / 2.0);
        // A font number that the table does not name, or names with nothing, is left out.
        if (state.font >= 0 && m_fonts.contains(state.font) && !m_fonts.value(state.font).isEmpty())
            f.setFontFamilies({m_fonts.value(state.font)});
        // Numbers past the end of the table and entries without a colour fall back to the default
        // as well.
        if (state.color > 0 && state.color < m_colors.size() && m_colors.at(state.color).isValid())
            f.setForeground(m_colors.at(state.color));
        return f;
    }

    // Writes the bytes collected from \'xx escapes. It has to run before other text is inserted
    // and before the format changes; otherwise the characters would land out of order or in the
    // wrong format.
    void flushBytes(const GroupState &state)
    {
        if (m_bytes.isEmpty())
            return;
        const QString decoded = m_decoder.decode(m_bytes);
        m_bytes.clear();
        m_cursor.insertText(decoded, format(state));
    }

    void text(const QString &s, const GroupState &state)
    {
        switch (state.destination) {
        case Destination::Skip:
            return;
        case Destination::FontTable:
            // read() hands characters over one at a time, so the ';' that ends a font name arrives
            // alone and can be compared whole.
            if (s == QLatin1String(";") && m_fontIndex >= 0)
                commitFont();
            else
                m_fontName += s;
            return;
        case Destination::ColorTable:
            if (s == QLatin1String(";")) {
                // Each ';' ends an entry, and an entry without a red part is kept as an invalid
                // colour. The usual lone ';' at the start of the table therefore takes position 0,
                // and "\red255\green0\blue0;" after it is \cf1.
                m_colors.append(m_red < 0 ? QColor() : QColor(m_red, qMax(0, m_green), qMax(0, m_blue)));
                m_red = m_green = m_blue = -1;
            }
            return;
        case Destination::Text:
            flushBytes(state);
            m_cursor.insertText(s, format(state));
            return;
        }
    }

    void paragraph(const GroupState &state)
    {
        // Paragraph marks inside tables and skipped groups must not break the document's text.
        if (state.destination != Destination::Text)
            return;
        flushBytes(state);
        // A fresh block format carries the alignment alone, so nothing else passes over from the
        // paragraph before.
        QTextBlockFormat block;
        block.setAlignment(m_alignment);
        m_cursor.insertBlock(block, format(state));
    }

    const QString &m_rtf;
    QTextCursor m_cursor;
    QStringDecoder m_decoder;
    // Bytes from \'xx escapes not yet decoded; empty again after flushBytes().
    QByteArray m_bytes;
    QHash<int, QString> m_fonts;
    // Number of the font entry being read, -1 while none is open.
    int m_fontIndex = -1;
    QString m_fontName;
    // In table order, so that a \cf number is the position here.
    QList<QColor> m_colors;
    int m_red = -1, m_green = -1, m_blue = -1;
    Qt::Alignment m_alignment = Qt::AlignLeft;
};

QString escapeRtf(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '{': out += QLatin1String("\\{"); break;
        case '}': out += QLatin1String("\\}"); break;
        // The space ends the control word and is not text; without it a following letter would
        // become part of the word.
        case '\t': out += QLatin1String("\\tab "); break;
        case 0x2028: out += QLatin1String("\\line "); break;
        default:
            if (c.unicode() < 0x80)
                out += c;
            else
                out += QStringLiteral("\\u%1?").arg(qint16(c.unicode()));
        }
    }
    return out;
}

} // namespace

// Blanks before the opening brace are tolerated; the check looks no further than the first word.
bool isRtf(const QString &text)
{
    return text.trimmed().startsWith(QLatin1String("{\\rtf"));
}

// Returns false and leaves the document untouched when the text is not RTF, so that the caller can
// fall back to plain text.
bool readRtf(const QString &rtf, QTextDocument &document)
{
    if (!isRtf(rtf))
        return false;
    RtfReader(rtf, document).read();
    return true;
}

// The body is built first, because the font and colour tables, which must stand before it, are
// known only once all fragments have been seen.
QString writeRtf(const QTextDocument &document)
{
    QStringList fonts;
    QList<QColor> colors;
    QString body;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().alignment() & Qt::AlignHCenter)
            body += QLatin1String("\\qc ");
        else if (block.blockFormat().alignment() & Qt::AlignRight)
            body += QLatin1String("\\qr ");
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            // A fragment is a run of one character format. Each is written as its own group, so
            // its format ends with its closing brace.
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat f = fragment.charFormat();
            QString family = f.fontFamilies().toStringList().value(0);
            if (family.isEmpty())
                family = document.defaultFont().family();
            if (!fonts.contains(family))
                fonts.append(family);
            int color = 0;
            if (f.hasProperty(QTextFormat::ForegroundBrush)) {
                const QColor c = f.foreground().color();
                if (!colors.contains(c))
                    colors.append(c);
                // One is added because position 0 is the empty entry written at the head of the
                // colour table; the first colour met is \cf1.
                color = int(colors.indexOf(c)) + 1;
            }
            // A run without a size of its own is written with the default font's, so the RTF does
            // not depend on the box that shows it.
            const double points = f.fontPointSize() > 0 ? f.fontPointSize() : document.defaultFont().pointSizeF();
            // A bold 12-point run in the first font without a colour opens as "{\f0\fs24\cf0\b ";
            // the space ends the last control word.
            body += QStringLiteral("{\\f%1\\fs%2\\cf%3%4%5%6 ")
                        .arg(fonts.indexOf(family))
                        .arg(qRound(points * 2))
                        .arg(color)
                        .arg(f.fontWeight() >= QFont::Bold ? QStringLiteral("\\b") : QString())
                        .arg(f.fontItalic() ? QStringLiteral("\\i") : QString())
                        .arg(f.fontUnderline() ? QStringLiteral("\\ul") : QString());
            body += escapeRtf(fragment.text()) + QLatin1Char('}');
        }
        // \par stands between blocks, not after the last. \pard sets the next block back to left
        // before its own alignment word, if it has one.
        if (block.next().isValid())
            body += QLatin1String("\\par\\pard\n");
    }
    QString rtf = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl");
    for (int i = 0; i < fonts.size(); ++i)
        rtf += QStringLiteral("{\\f%1 %2;}").arg(i).arg(fonts.at(i));
    // The ';' right after the word is the empty entry 0, the automatic colour.
    rtf += QStringLiteral("}{\\colortbl;");
    for (const QColor &c : colors)
        rtf += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(c.red()).arg(c.green()).arg(c.blue());
    rtf += QStringLiteral("}\n") + body + QStringLiteral("}");
    return rtf;
}

// Splits a stored text into plain characters and the ranges that carry marks. Plain text comes
// back unchanged with no ranges.
ReadableText readableText(const QString &stored)
{
    QTextDocument document;
    if (!readRtf(stored, document))
        return {stored, {}};
    ReadableText readable;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin())
            readable.text += QLatin1Char('\n');
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat source = fragment.charFormat();
            // The page or grid keeps its own font and size; what the
            // radiologist marked (bold, italic, underline, colour) carries.
            QTextCharFormat marks;
            if (source.fontWeight() >= QFont::Bold)
                marks.setFontWeight(QFont::Bold);
            if (source.fontItalic())
                marks.setFontItalic(true);
            if (source.fontUnderline())
                marks.setFontUnderline(true);
            // Black is not carried as a mark, so such text takes the colour of the page or grid it
            // is shown in.
            if (source.hasProperty(QTextFormat::ForegroundBrush) && source.foreground().color() != Qt::black)
                marks.setForeground(source.foreground());
            // Positions count in the joined text, line breaks included: after a first line
            // "Lungs", a bold "Clear" starts at 6 with length 5.
            const int start = int(readable.text.size());
            readable.text += fragment.text();
            if (!marks.properties().isEmpty())
                readable.formats.append({start, int(fragment.text().size()), marks});
        }
    }
    return readable;
}

// Plain text is handed back without building a document for it.
QString readablePlainText(const QString &stored)
{
    if (!isRtf(stored))
        return stored;
    return readableText(stored).text;
}

// Pasted or dropped content comes in as plain text; formatting set through the methods below is
// not affected.
RichTextBox::RichTextBox(QWidget *parent) : QTextEdit(parent)
{
    setAcceptRichText(false);
}

// The result is RTF even when the box was filled with plain text.
QString RichTextBox::TextRTF() const
{
    return writeRtf(*document());
}

void RichTextBox::setTextRTF(const QString &text)
{
    if (!readRtf(text, *document()))
        setPlainText(text);
    // Shows the beginning of the text, with nothing selected.
    moveCursor(QTextCursor::Start);
}

// Without a selection this is the cursor's position.
int RichTextBox::SelStart() const
{
    return textCursor().selectionStart();
}

// Moving the cursor drops the selection, so a caller sets the start first and the length after it.
void RichTextBox::setSelStart(int position)
{
    QTextCursor cursor = textCursor();
    cursor.setPosition(qBound(0, position, length()));
    setTextCursor(cursor);
}

int RichTextBox::SelLength() const
{
    const QTextCursor cursor = textCursor();
    return cursor.selectionEnd() - cursor.selectionStart();
}

void RichTextBox::setSelLength(int length)
{
    QTextCursor cursor = textCursor();
    const int start = cursor.selectionStart();
    cursor.setPosition(start);
    // The end is held within the text: from start 3, a length of 100 in a text of 10 characters
    // selects 3 to 10. A negative length selects nothing.
    cursor.setPosition(qBound(start, start + length, this->length()), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

// Qt counts a closing paragraph separator even in an empty document, hence the one less. Each
// break between paragraphs counts as one character.
int RichTextBox::length() const
{
    return document()->characterCount() - 1;
}

// Changes only the properties set in `format` and keeps the others. With nothing selected, the
// current format takes them on for the text inserted next, which appendRun() relies on.
void RichTextBox::mergeSel(const QTextCharFormat &format)
{
    QTextCursor cursor = textCursor();
    cursor.mergeCharFormat(format);
    mergeCurrentCharFormat(format);
}

// Like the setters below, it fills in a single property, so that mergeSel() leaves the rest of the
// selection's look alone.
void RichTextBox::setSelFontName(const QString &name)
{
    QTextCharFormat f;
    f.setFontFamilies({name});
    mergeSel(f);
}

void RichTextBox::setSelFontSize(double points)
{
    QTextCharFormat f;
    f.setFontPointSize(points);
    mergeSel(f);
}

void RichTextBox::setSelBold(bool bold)
{
    QTextCharFormat f;
    f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    mergeSel(f);
}

void RichTextBox::setSelItalic(bool italic)
{
    QTextCharFormat f;
    f.setFontItalic(italic);
    mergeSel(f);
}

void RichTextBox::setSelUnderline(bool underline)
{
    QTextCharFormat f;
    f.setFontUnderline(underline);
    mergeSel(f);
}

void RichTextBox::setSelColor(const QColor &color)
{
    QTextCharFormat f;
    f.setForeground(color);
    mergeSel(f);
}

void RichTextBox::setSelColor(qint64 colorNumber)
{
    setSelColor(colorFromNumber(colorNumber));
}

// Replaces the selection, or inserts at the cursor, in the current format, and leaves the cursor
// after the new text.
void RichTextBox::setSelText(const QString &text)
{
    QTextCursor cursor = textCursor();
    const QTextCharFormat format = currentCharFormat();
    QString normalized = text;
    // The pair "\r\n" has to go first: replacing a lone '\r' before it would turn each pair into
    // two line breaks.
    normalized.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    cursor.insertText(normalized, format);
    setTextCursor(cursor);
}

// Adds text at the end in a format of its own. An empty font name, a size of 0 or an invalid
// colour keeps what is in force at the end of the text.
void RichTextBox::appendRun(const QString &text, const QString &fontName, double size, const QColor &color,
                            bool bold, bool italic)
{
    // Going to the end first also clears any selection, which the setters below would otherwise
    // reformat.
    setSelStart(length());
    if (!fontName.isEmpty())
        setSelFontName(fontName);
    if (size > 0)
        setSelFontSize(size);
    if (color.isValid())
        setSelColor(color);
    // Set both ways, since a bold or italic run before this one would otherwise carry over into
    // it.
    setSelBold(bold);
    setSelItalic(italic);
    setSelText(text);
}

} // namespace ui
