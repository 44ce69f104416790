#pragma once

#include <QColor>
#include <QList>
#include <QTextEdit>
#include <QTextLayout>

class QTextDocument;

namespace ui {

/// Reads rich text as the hospital's result and instruction texts are
/// stored: paragraphs and line breaks, bold, italic, underline, font, size
/// and colour, tabs, special characters (\'hh and \uN), and table rows as
/// lines with their cells separated by tabs. Pictures, headers and other
/// destinations are skipped. Answers false, leaving the document untouched,
/// when the text is not rich text.
bool readRtf(const QString &rtf, QTextDocument &document);
/// True when the text is stored rich text ("{\rtf...").
bool isRtf(const QString &text);
/// Writes a document as rich text of the same subset.
QString writeRtf(const QTextDocument &document);

/// A stored text as it reads: its characters (paragraphs separated by
/// '\n') and the runs that are bold, italic, underlined or coloured.
struct ReadableText
{
    QString text;
    QList<QTextLayout::FormatRange> formats; ///< empty for plain text
};
/// Stored rich text read as the rich-text box reads it; any other text as
/// it stands. Grids and reports show a stored interpretation this way,
/// never its rich-text source.
ReadableText readableText(const QString &stored);
/// The characters of `readableText`, for a grid cell or a printed field.
QString readablePlainText(const QString &stored);

/// The rich-text box: `setTextRTF` shows stored rich text formatted and
/// anything else as plain text; the Sel* members format what is typed or
/// appended next at the insertion point, as the clinical summary builds its
/// text run by run.
class RichTextBox : public QTextEdit
{
    Q_OBJECT

public:
    explicit RichTextBox(QWidget *parent = nullptr);

    QString Text() const { return toPlainText(); }
    void setText(const QString &text) { setPlainText(text); }
    QString TextRTF() const;
    void setTextRTF(const QString &text);

    /// Insertion point, in characters from the start.
    int SelStart() const;
    void setSelStart(int position);
    int SelLength() const;
    void setSelLength(int length);
    void setSelFontName(const QString &name);
    void setSelFontSize(double points);
    void setSelBold(bool bold);
    void setSelItalic(bool italic);
    void setSelUnderline(bool underline);
    void setSelColor(const QColor &color);
    void setSelColor(qint64 colorNumber);
    /// Replaces the selection (or inserts at the insertion point) with text
    /// in the formatting set by the Sel* members.
    void setSelText(const QString &text);
    /// Appends a run at the end in the given format ("" or <= 0 keeps the
    /// current one; bold and italic are always set).
    void appendRun(const QString &text, const QString &fontName = {}, double size = 0, const QColor &color = {},
                   bool bold = false, bool italic = false);
    int length() const;

private:
    void mergeSel(const QTextCharFormat &format);
};

} // namespace ui
