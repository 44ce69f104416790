#include "platform/report/ReportDocument.h"

#include "platform/ui/RichTextBox.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QLocale>
#include <QPaintDevice>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace report {

namespace {

constexpr qreal kMarginMm = 12.0;
constexpr qreal kFooterMm = 8.0;

QFont baseFont(qreal points)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSizeF(points);
    return font;
}

Qt::Alignment alignmentOf(const ColumnDef &column)
{
    const QString align = column.align.toLower();
    if (align == u"right")
        return Qt::AlignRight;
    if (align == u"center")
        return Qt::AlignHCenter;
    if (align == u"left")
        return Qt::AlignLeft;
    const QString format = column.format.toLower();
    return (format == u"money" || format == u"number") ? Qt::AlignRight : Qt::AlignLeft;
}

/// A value as it prints: a line break typed into a remark breaks the
/// printed line inside its paragraph or cell.
QString printable(const QString &text)
{
    if (!text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    QString result = text;
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(u'\r', u'\n');
    result.replace(u'\n', QChar::LineSeparator);
    return result;
}

} // namespace

QPageSize defaultPageSize()
{
    return QLocale::system().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize(QPageSize::Letter)
                                                                              : QPageSize(QPageSize::A4);
}

QPageLayout::Orientation orientationOf(const ReportDefinition &definition)
{
    return definition.landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

/// A text of one line is measured and shaped once per font for the whole
/// report, or for every printout of a print job: a column's dates, units
/// and names repeat from row to row, and shaping the letters was most of
/// the time a long report took.
class ShapedTexts
{
public:
    struct Shaped
    {
        qreal advance = 0;
        std::unique_ptr<QTextLayout> line; ///< made when the text is first printed on one line
        QList<QGlyphRun> glyphs;           ///< the line's letters, as they are painted
    };
    /// The texts of a font as a device resolves it. The map's entries stay
    /// where they are while it lives: the layouts keep pointers to them.
    std::unordered_map<QString, Shaped> &of(const QFont &font, const QPaintDevice *device)
    {
        const QString key = device ? QStringLiteral("%1@%2x%3")
                                         .arg(font.key())
                                         .arg(device->logicalDpiX())
                                         .arg(device->logicalDpiY())
                                   : font.key();
        return m_byFont[key];
    }

private:
    std::unordered_map<QString, std::unordered_map<QString, Shaped>> m_byFont;
};

std::shared_ptr<ShapedTexts> newShapedTexts()
{
    return std::make_shared<ShapedTexts>();
}

/// The report measured into strips (paragraph lines and table rows) and
/// dealt onto pages. Lengths are device pixels; spacings are given in
/// screen pixels (96 to the inch) and scaled to the device, so that a page
/// looks alike on the screen, in a PDF file and on a printer.
struct ReportDocument::Layout
{
    /// One text of a cell: a cell holds one, a signature two (the line and
    /// the caption under it).
    struct Segment
    {
        QString text;
        int font = 0;
        Qt::Alignment alignment = Qt::AlignLeft;
        qreal top = 0;     ///< space above
        qreal height = 0;
        qreal advance = 0; ///< width of a text that fits on one line
        std::unique_ptr<QTextLayout> wrapped; ///< set when the text takes more than one line
        const QTextLayout *shaped = nullptr;  ///< a text on one line, shaped once for the report
        const QList<QGlyphRun> *glyphs = nullptr; ///< its letters, when they may join the page's others
    };
    struct Cell
    {
        qreal x = 0; ///< left edge, from the body's left
        qreal width = 0;
        qreal indent = 0;
        std::vector<Segment> segments;
    };
    struct Row
    {
        std::vector<Cell> cells;
        qreal height = 0;
        qreal padding = 0;
        QColor shade; ///< invalid: not shaded
        bool ruled = false;
    };
    /// A piece of the report that is never split across pages: a line of a
    /// paragraph, a table row, or a page-long slice of a row taller than a page.
    struct Strip
    {
        enum class Kind { Line, Row };
        Kind kind = Kind::Line;
        int index = 0; ///< the paragraph or the row
        int line = 0;  ///< the paragraph's line; -1 for an empty paragraph
        qreal height = 0;
        qreal before = 0; ///< space above, merged with the space below the strip before it
        qreal after = 0;
        int heading = -1; ///< the strip of the column headings repeated above it on a new page
        bool keepWithNext = false;
        int group = -1; ///< the group entry whose heading this is
        qreal from = 0; ///< where on its row a slice of a row taller than a page begins
    };
    struct Placed
    {
        int strip = 0;
        qreal y = 0; ///< from the top of the body
    };

    QPaintDevice *device = nullptr;
    qreal unit = 1;  ///< device pixels per screen pixel
    qreal width = 0; ///< of the body
    qreal pageHeight = 0; ///< of the body
    std::vector<QFont> fonts;
    std::vector<QFontMetricsF> metrics;
    using Shaped = ShapedTexts::Shaped;
    std::shared_ptr<ShapedTexts> shapedTexts;
    std::vector<std::unordered_map<QString, Shaped> *> shaped; ///< by font, in shapedTexts
    Shaped &measured(int font, const QString &text);
    /// `entry` (the text's, in `font`) shaped on one line, once.
    const Shaped &shapedLine(Shaped &entry, int font, const QString &text);
    std::vector<std::unique_ptr<QTextLayout>> paragraphs;
    std::vector<Row> rows;
    std::vector<Strip> strips;
    std::vector<std::vector<Placed>> pages;
    QVector<GroupEntry> groups;
    QStringList text;

    int font(qreal points, bool bold, bool underline = false);
    void paragraph(const QString &line, int font, Qt::Alignment alignment, qreal before, qreal after,
                   bool keepWithNext = false);
    void segment(Cell &cell, qreal padding, const QString &text, int font, Qt::Alignment alignment, qreal top = 0,
                 const QList<QTextLayout::FormatRange> &formats = {});
    int row(Row &&row, qreal before = 0, qreal after = 0, int heading = -1, bool keepWithNext = false);
    void fitDatesAndTimes(const TableBlock &table, std::vector<qreal> &widths, int plain, qreal padding);
    void table(const TableBlock &table);
    void form(const FormBlock &form);
    void paginate();

    void paint(QPainter &painter, const std::vector<Placed> &page) const;
};

int ReportDocument::Layout::font(qreal points, bool bold, bool underline)
{
    for (int i = 0; i < int(fonts.size()); ++i) {
        const QFont &known = fonts[size_t(i)];
        if (qFuzzyCompare(known.pointSizeF(), points) && known.bold() == bold && known.underline() == underline)
            return i;
    }
    QFont made = baseFont(points);
    made.setBold(bold);
    made.setUnderline(underline);
    fonts.push_back(made);
    metrics.push_back(device ? QFontMetricsF(made, device) : QFontMetricsF(made));
    shaped.push_back(&shapedTexts->of(made, device));
    return int(fonts.size()) - 1;
}

ReportDocument::Layout::Shaped &ReportDocument::Layout::measured(int fontIndex, const QString &text)
{
    std::unordered_map<QString, Shaped> &known = *shaped[size_t(fontIndex)];
    auto it = known.find(text);
    if (it == known.end()) {
        Shaped made;
        made.advance = metrics[size_t(fontIndex)].horizontalAdvance(text);
        it = known.emplace(text, std::move(made)).first;
    }
    return it->second;
}

const ReportDocument::Layout::Shaped &ReportDocument::Layout::shapedLine(Shaped &entry, int fontIndex,
                                                                         const QString &text)
{
    if (!entry.line) {
        // Laid out as the painter lays out a text it is given: left to
        // right on one line, its left end where it is drawn.
        auto layout = std::make_unique<QTextLayout>(text, fonts[size_t(fontIndex)], device);
        QTextOption option(Qt::AlignLeft);
        option.setWrapMode(QTextOption::NoWrap);
        option.setTextDirection(Qt::LeftToRight);
        layout->setTextOption(option);
        layout->setCacheEnabled(true);
        layout->beginLayout();
        layout->createLine();
        layout->endLayout();
        entry.glyphs = layout->glyphRuns();
        entry.line = std::move(layout);
    }
    return entry;
}

void ReportDocument::Layout::paragraph(const QString &line, int fontIndex, Qt::Alignment alignment, qreal before,
                                       qreal after, bool keepWithNext)
{
    text << line;
    auto layout = std::make_unique<QTextLayout>(printable(line), fonts[size_t(fontIndex)], device);
    QTextOption option(alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    qreal y = 0;
    for (QTextLine textLine = layout->createLine(); textLine.isValid(); textLine = layout->createLine()) {
        textLine.setLineWidth(width);
        textLine.setPosition(QPointF(0, y));
        y += textLine.height();
    }
    layout->endLayout();

    const int index = int(paragraphs.size());
    const int lines = layout->lineCount();
    paragraphs.push_back(std::move(layout));
    if (lines == 0) {
        strips.push_back(Strip{Strip::Kind::Line, index, -1, metrics[size_t(fontIndex)].height(), before * unit,
                               after * unit, -1, keepWithNext});
        return;
    }
    for (int i = 0; i < lines; ++i) {
        const bool last = i == lines - 1;
        // A paragraph may break between any two of its lines, as a long
        // interpretation must; only its last line is held to what follows.
        strips.push_back(Strip{Strip::Kind::Line, index, i, paragraphs.back()->lineAt(i).height(),
                               i == 0 ? before * unit : 0, last ? after * unit : 0, -1, last && keepWithNext});
    }
}

void ReportDocument::Layout::segment(Cell &cell, qreal padding, const QString &value, int fontIndex,
                                     Qt::Alignment alignment, qreal top, const QList<QTextLayout::FormatRange> &formats)
{
    Segment piece;
    piece.text = printable(value);
    piece.font = fontIndex;
    piece.alignment = alignment;
    piece.top = top * unit;
    const QFontMetricsF &measure = metrics[size_t(fontIndex)];
    const qreal room = std::max<qreal>(1, cell.width - 2 * padding - cell.indent);
    Shaped &entry = measured(fontIndex, piece.text);
    piece.advance = entry.advance;
    if (piece.advance <= room && !piece.text.contains(QChar::LineSeparator) && formats.isEmpty()) {
        piece.height = measure.height();
        // A tab is the painter's own business: such a text is drawn as given.
        if (!piece.text.isEmpty() && !piece.text.contains(u'\t')) {
            const Shaped &shaped = shapedLine(entry, fontIndex, piece.text);
            piece.shaped = shaped.line.get();
            // An underlined text keeps its own run: its line is drawn
            // under its own letters only.
            if (!fonts[size_t(fontIndex)].underline() && !fonts[size_t(fontIndex)].strikeOut())
                piece.glyphs = &shaped.glyphs;
        }
    } else {
        // Too long for its column, or with runs of its own: wrapped inside
        // the cell, which grows downwards, never over its neighbour.
        piece.wrapped = std::make_unique<QTextLayout>(piece.text, fonts[size_t(fontIndex)], device);
        piece.wrapped->setFormats(formats);
        QTextOption option(alignment);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        piece.wrapped->setTextOption(option);
        piece.wrapped->setCacheEnabled(true);
        piece.wrapped->beginLayout();
        for (QTextLine line = piece.wrapped->createLine(); line.isValid(); line = piece.wrapped->createLine()) {
            line.setLineWidth(room);
            line.setPosition(QPointF(0, piece.height));
            piece.height += line.height();
        }
        piece.wrapped->endLayout();
    }
    cell.segments.push_back(std::move(piece));
}

int ReportDocument::Layout::row(Row &&made, qreal before, qreal after, int heading, bool keepWithNext)
{
    // Where each printed line of the row lies, so that a row too tall for
    // a page is cut between lines, never through one.
    std::vector<std::pair<qreal, qreal>> lines;
    qreal tallest = 0;
    QStringList cells;
    for (const Cell &cell : made.cells) {
        qreal height = made.padding;
        QStringList texts;
        for (const Segment &piece : cell.segments) {
            height += piece.top;
            if (piece.wrapped) {
                for (int i = 0; i < piece.wrapped->lineCount(); ++i) {
                    const QTextLine line = piece.wrapped->lineAt(i);
                    lines.emplace_back(height + line.y(), height + line.y() + line.height());
                }
            } else {
                lines.emplace_back(height, height + piece.height);
            }
            height += piece.height;
            texts << QString(piece.text).replace(QChar::LineSeparator, u'\n');
        }
        tallest = std::max(tallest, height - made.padding);
        cells << texts.join(u' ');
    }
    made.height = tallest + 2 * made.padding;
    text << cells.join(u'\t');
    const int index = int(rows.size());
    rows.push_back(std::move(made));
    const qreal total = rows.back().height;
    const int firstStrip = int(strips.size());

    // A row taller than a page (a long interpretation) starts a page of its
    // own and runs on over the next ones, its column headings above each.
    const qreal room = pageHeight - (heading >= 0 ? strips[size_t(heading)].height : 0);
    qreal from = 0;
    while (from < total) {
        qreal to = total;
        if (total - from > room) {
            to = from + room;
            for (const auto &[top, bottom] : lines) {
                if (top < to && bottom > to && top > from)
                    to = top;
            }
        }
        const bool first = from == 0;
        const bool last = to >= total;
        strips.push_back(Strip{Strip::Kind::Row, index, 0, to - from, first ? before * unit : 0,
                               last ? after * unit : 0, heading, keepWithNext && last, -1, from});
        from = to;
    }
    return firstStrip;
}

void ReportDocument::Layout::fitDatesAndTimes(const TableBlock &table, std::vector<qreal> &widths, int plain,
                                              qreal padding)
{
    // A date or a time never breaks across two lines: its column is as wide
    // as its widest value, and the columns of other texts, which may wrap,
    // give the room back in proportion. A column of dates drawn narrower
    // than its dates printed every row's time over two lines.
    std::vector<qreal> fitted = widths;
    std::vector<bool> fixed(widths.size(), false);
    qreal grown = 0;
    for (size_t c = 0; c < widths.size(); ++c) {
        const QString format = table.columns[qsizetype(c)].format.toLower();
        if (format != u"date" && format != u"datetime" && format != u"time")
            continue;
        fixed[c] = true;
        qreal widest = 0;
        for (const TableRow &line : table.rows) {
            if (line.kind == TableRow::Kind::Data)
                widest = std::max(widest, measured(plain, printable(line.cells.value(qsizetype(c)))).advance);
        }
        const qreal needed = std::ceil(widest + 2 * padding + unit);
        if (needed > fitted[c]) {
            grown += needed - fitted[c];
            fitted[c] = needed;
        }
    }
    qreal flexible = 0;
    for (size_t c = 0; c < widths.size(); ++c)
        flexible += fixed[c] ? 0 : widths[c];
    // The other columns keep at least half their room; past that the dates
    // wrap as the definition draws them.
    if (grown <= 0 || grown > flexible / 2)
        return;
    for (size_t c = 0; c < widths.size(); ++c)
        widths[c] = fixed[c] ? fitted[c] : widths[c] - grown * widths[c] / flexible;
}

void ReportDocument::Layout::table(const TableBlock &table)
{
    if (!table.title.isEmpty())
        paragraph(table.title, font(10, true), Qt::AlignLeft, 8, 4, true);
    if (table.rows.isEmpty() && !table.emptyText.isEmpty()) {
        paragraph(table.emptyText, font(9, false), Qt::AlignLeft, 6, 6);
        return;
    }
    const int columns = int(table.columns.size());
    if (columns == 0)
        return;
    double totalWidth = 0;
    for (const ColumnDef &column : table.columns)
        totalWidth += column.width;
    const qreal padding = 2 * unit;
    const int plain = font(9, false);
    const int bold = font(9, true);
    std::vector<qreal> widths(static_cast<size_t>(columns));
    for (int c = 0; c < columns; ++c)
        widths[size_t(c)] = width * (totalWidth > 0 ? table.columns[c].width / totalWidth : 1.0 / columns);
    fitDatesAndTimes(table, widths, plain, padding);
    std::vector<qreal> left(size_t(columns) + 1, 0);
    for (int c = 0; c < columns; ++c)
        left[size_t(c) + 1] = left[size_t(c)] + widths[size_t(c)];
    const auto cellOver = [&](int first, int span) {
        Cell cell;
        cell.x = left[size_t(first)];
        cell.width = left[size_t(first + span)] - left[size_t(first)];
        return cell;
    };

    Row headings;
    headings.padding = padding;
    headings.ruled = true;
    headings.shade = QColor(0xE4, 0xE4, 0xE4);
    for (int c = 0; c < columns; ++c) {
        Cell cell = cellOver(c, 1);
        segment(cell, padding, table.columns[c].caption, bold, alignmentOf(table.columns[c]));
        headings.cells.push_back(std::move(cell));
    }
    const int headingStrip = row(std::move(headings), 4, 0, -1, true);

    for (int r = 0; r < table.rows.size(); ++r) {
        const TableRow &line = table.rows[r];
        const qreal after = r == table.rows.size() - 1 ? 6 : 0;
        Row made;
        made.padding = padding;
        made.ruled = true;
        if (line.kind == TableRow::Kind::Group) {
            made.shade = QColor(0xF2, 0xF2, 0xF2);
            Cell cell = cellOver(0, columns);
            cell.indent = line.level * 10 * unit;
            segment(cell, padding, line.caption, bold, Qt::AlignLeft);
            made.cells.push_back(std::move(cell));
            const int strip = row(std::move(made), 0, after, headingStrip, true);
            strips[size_t(strip)].group = int(groups.size());
            groups << GroupEntry{line.caption, line.level, 0};
            continue;
        }
        const bool totals = line.kind != TableRow::Kind::Data;
        for (int c = 0; c < columns; ++c) {
            const QString value = line.cells.value(c);
            int span = 1;
            // A total's caption ("Patients: 12") runs on over the empty
            // cells after it instead of wrapping in one column.
            if (totals && !value.isEmpty()) {
                while (c + span < columns && c + span < line.cells.size() && line.cells[c + span].isEmpty())
                    ++span;
            }
            Cell cell = cellOver(c, span);
            // A reading stored as rich text keeps its bold, italic and
            // underlined runs, as the result pane shows them.
            const QVariant stored = line.values.value(c);
            if (!totals && stored.typeId() == QMetaType::QString && ui::isRtf(stored.toString())) {
                const ui::ReadableText readable = ui::readableText(stored.toString());
                segment(cell, padding, readable.text, plain, alignmentOf(table.columns[c]), 0, readable.formats);
            } else {
                segment(cell, padding, value, totals ? bold : plain, alignmentOf(table.columns[c]));
            }
            made.cells.push_back(std::move(cell));
            c += span - 1;
        }
        row(std::move(made), 0, after, headingStrip);
    }
}

void ReportDocument::Layout::form(const FormBlock &form)
{
    if (!form.title.isEmpty())
        paragraph(form.title, font(12, true), Qt::AlignHCenter, 8, 8, true);
    if (!form.fields.isEmpty()) {
        // Label and value pairs side by side, the value underlined as a
        // filled-in blank (an empty one still shows its blank).
        const int columns = std::max(1, form.columns);
        const qreal padding = 3 * unit;
        const int label = font(9, true);
        const int value = font(9, false, true);
        const qreal pair = width / columns;
        for (int first = 0; first < form.fields.size(); first += columns) {
            Row made;
            made.padding = padding;
            for (int c = 0; c < columns; ++c) {
                Cell labelCell;
                labelCell.x = c * pair;
                labelCell.width = pair * 0.35;
                Cell valueCell;
                valueCell.x = labelCell.x + labelCell.width;
                valueCell.width = pair * 0.65;
                if (first + c < form.fields.size()) {
                    const auto &[caption, shown] = form.fields[first + c];
                    segment(labelCell, padding, caption + QStringLiteral(":"), label, Qt::AlignLeft);
                    segment(valueCell, padding, shown.isEmpty() ? QStringLiteral("          ") : shown, value,
                            Qt::AlignLeft);
                }
                made.cells.push_back(std::move(labelCell));
                made.cells.push_back(std::move(valueCell));
            }
            row(std::move(made));
        }
    }
    for (const QString &paragraphText : form.paragraphs)
        paragraph(paragraphText, font(10, false), Qt::AlignJustify, 6, 6);
    if (!form.signatures.isEmpty()) {
        const int count = int(form.signatures.size());
        const int perRow = std::min(count, 3);
        const qreal padding = 6 * unit;
        const int rule = font(9, false);
        const int caption = font(8, false);
        for (int first = 0; first < count; first += perRow) {
            Row made;
            made.padding = padding;
            for (int c = 0; c < perRow && first + c < count; ++c) {
                Cell cell;
                cell.x = c * width / perRow;
                cell.width = width / perRow;
                segment(cell, padding, QStringLiteral("______________________________"), rule, Qt::AlignHCenter, 18);
                segment(cell, padding, form.signatures[first + c], caption, Qt::AlignHCenter);
                made.cells.push_back(std::move(cell));
            }
            row(std::move(made), first == 0 ? 24 : 0);
        }
    }
}

void ReportDocument::Layout::paginate()
{
    pages.clear();
    pages.emplace_back();
    qreal y = 0;
    bool empty = true;
    qreal lastAfter = 0;
    const auto gapBefore = [&](size_t i) { return empty ? 0 : std::max(lastAfter, strips[i].before); };
    for (size_t i = 0; i < strips.size(); ++i) {
        const Strip &strip = strips[i];
        // A heading stays with what it heads: the strips tied to this one
        // go to the next page together when they do not fit here (and
        // would fit there).
        const qreal own = gapBefore(i) + strip.height;
        qreal needed = own;
        for (size_t j = i; strips[j].keepWithNext && j + 1 < strips.size(); ++j)
            needed += std::max(strips[j].after, strips[j + 1].before) + strips[j + 1].height;
        const bool keptTogether = y + needed > pageHeight && needed - own + strip.height <= pageHeight;
        if (!empty && (y + own > pageHeight || keptTogether)) {
            pages.emplace_back();
            y = 0;
            empty = true;
            lastAfter = 0;
            if (strip.heading >= 0) {
                pages.back().push_back(Placed{strip.heading, 0});
                y = strips[size_t(strip.heading)].height;
                empty = false;
            }
        }
        y += gapBefore(i);
        pages.back().push_back(Placed{int(i), y});
        y += strip.height;
        lastAfter = strip.after;
        empty = false;
        if (strip.group >= 0)
            groups[strip.group].page = int(pages.size()) - 1;
    }
}

void ReportDocument::Layout::paint(QPainter &painter, const std::vector<Placed> &page) const
{
    // Shading first, then the text over it, then the rules: one pen for
    // all the rules of a page keeps a printed page small and quick to
    // write (a page of results holds some forty rows of five cells).
    for (const Placed &placed : page) {
        const Strip &strip = strips[size_t(placed.strip)];
        if (strip.kind == Strip::Kind::Row && rows[size_t(strip.index)].shade.isValid())
            painter.fillRect(QRectF(0, placed.y, width, strip.height), rows[size_t(strip.index)].shade);
    }

    painter.setPen(Qt::black);
    int currentFont = -1;
    // The one-line texts of a page are painted together, one run of letters
    // per font: a printed page then carries each font's text once instead
    // of once per cell, and is smaller and quicker to write and to send.
    struct Letters
    {
        QRawFont font;
        QGlyphRun::GlyphRunFlags flags;
        QList<quint32> glyphs;
        QList<QPointF> positions;
    };
    std::vector<Letters> together;
    const auto join = [&together](const QList<QGlyphRun> &runs, const QPointF &at) {
        for (const QGlyphRun &run : runs) {
            const QRawFont font = run.rawFont();
            auto same = std::find_if(together.begin(), together.end(), [&](const Letters &known) {
                return known.font == font && known.flags == run.flags();
            });
            if (same == together.end())
                same = together.insert(together.end(), Letters{font, run.flags(), {}, {}});
            same->glyphs += run.glyphIndexes();
            for (const QPointF &position : run.positions())
                same->positions << position + at;
        }
    };
    for (const Placed &placed : page) {
        const Strip &strip = strips[size_t(placed.strip)];
        if (strip.kind == Strip::Kind::Line) {
            if (strip.line >= 0) {
                const QTextLine line = paragraphs[size_t(strip.index)]->lineAt(strip.line);
                line.draw(&painter, QPointF(0, placed.y - line.y()));
            }
            continue;
        }
        const Row &row = rows[size_t(strip.index)];
        // A slice of a row taller than a page prints the lines that lie
        // wholly within it; the cut between slices falls between lines.
        const bool slice = strip.height < row.height;
        const qreal origin = placed.y - strip.from;
        const auto within = [&](qreal top, qreal height) {
            return !slice || (top - origin >= strip.from - 0.01 && top - origin + height <= strip.from + strip.height + 0.01);
        };
        for (const Cell &cell : row.cells) {
            const qreal left = cell.x + row.padding + cell.indent;
            const qreal room = cell.width - 2 * row.padding - cell.indent;
            qreal top = origin + row.padding;
            for (const Segment &piece : cell.segments) {
                top += piece.top;
                if (piece.wrapped && !slice) {
                    piece.wrapped->draw(&painter, QPointF(left, top));
                } else if (piece.wrapped) {
                    for (int i = 0; i < piece.wrapped->lineCount(); ++i) {
                        const QTextLine line = piece.wrapped->lineAt(i);
                        if (within(top + line.y(), line.height()))
                            line.draw(&painter, QPointF(left, top));
                    }
                } else if (!piece.text.isEmpty() && within(top, piece.height)) {
                    qreal x = left;
                    if (piece.alignment & Qt::AlignRight)
                        x += room - piece.advance;
                    else if (piece.alignment & Qt::AlignHCenter)
                        x += (room - piece.advance) / 2;
                    const qreal baseline = top + metrics[size_t(piece.font)].ascent();
                    if (piece.shaped) {
                        // On the baseline where the painter would put the text.
                        const QTextLine line = piece.shaped->lineAt(0);
                        const QPointF at(x, baseline - line.y() - line.ascent());
                        if (piece.glyphs)
                            join(*piece.glyphs, at);
                        else
                            line.draw(&painter, at);
                    } else {
                        if (piece.font != currentFont) {
                            painter.setFont(fonts[size_t(piece.font)]);
                            currentFont = piece.font;
                        }
                        painter.drawText(QPointF(x, baseline), piece.text);
                    }
                }
                top += piece.height;
            }
        }
    }

    for (Letters &letters : together) {
        QGlyphRun run;
        run.setRawFont(letters.font);
        run.setFlags(letters.flags);
        run.setGlyphIndexes(letters.glyphs);
        run.setPositions(letters.positions);
        painter.drawGlyphRun(QPointF(0, 0), run);
    }

    // Neighbouring rows share the rule between them, and a column's rule
    // runs down the rows it divides as one line: a page of results holds
    // some forty rows of five cells.
    QVector<QLineF> rules;
    struct Upright
    {
        qreal x, top, bottom;
    };
    std::vector<Upright> uprights;
    for (size_t i = 0; i < page.size(); ++i) {
        const Strip &strip = strips[size_t(page[i].strip)];
        if (strip.kind != Strip::Kind::Row || !rows[size_t(strip.index)].ruled)
            continue;
        const Row &row = rows[size_t(strip.index)];
        const qreal top = page[i].y;
        const qreal bottom = top + strip.height;
        rules << QLineF(0, top, width, top);
        uprights.push_back({0, top, bottom});
        uprights.push_back({width, top, bottom});
        for (size_t c = 1; c < row.cells.size(); ++c)
            uprights.push_back({row.cells[c].x, top, bottom});
        const bool joined = i + 1 < page.size() && strips[size_t(page[i + 1].strip)].kind == Strip::Kind::Row &&
                            rows[size_t(strips[size_t(page[i + 1].strip)].index)].ruled &&
                            qFuzzyCompare(page[i + 1].y, bottom);
        if (!joined)
            rules << QLineF(0, bottom, width, bottom);
    }
    std::stable_sort(uprights.begin(), uprights.end(), [](const Upright &a, const Upright &b) { return a.x < b.x; });
    for (size_t i = 0; i < uprights.size();) {
        Upright line = uprights[i];
        for (++i; i < uprights.size() && uprights[i].x == line.x && std::abs(uprights[i].top - line.bottom) < 0.01;
             ++i)
            line.bottom = uprights[i].bottom;
        rules << QLineF(line.x, line.top, line.x, line.bottom);
    }
    if (!rules.isEmpty()) {
        painter.setPen(QPen(QColor(0x90, 0x90, 0x90), 0.5 * unit));
        painter.drawLines(rules);
    }
}

ReportDocument::ReportDocument(const ReportContent &content, const QDateTime &printDate, QPaintDevice *device,
                               const QPageSize &pageSize, QPageLayout::Orientation orientation,
                               std::shared_ptr<ShapedTexts> shared)
    : m_layout(std::make_unique<Layout>()), m_printDate(printDate)
{
    m_layout->shapedTexts = shared ? std::move(shared) : std::make_shared<ShapedTexts>();
    m_dpi = device ? device->logicalDpiY() : 96;
    const QPageLayout layout(pageSize, orientation, QMarginsF());
    m_pagePixels = layout.fullRectPixels(int(m_dpi)).size();
    const qreal margin = kMarginMm / 25.4 * m_dpi;
    const qreal footer = kFooterMm / 25.4 * m_dpi;
    m_body = QRectF(margin, margin, m_pagePixels.width() - 2 * margin, m_pagePixels.height() - 2 * margin - footer);

    m_layout->device = device;
    m_layout->unit = m_dpi / 96.0;
    m_layout->width = m_body.width();
    m_layout->pageHeight = m_body.height();
    build(content);
    m_layout->paginate();
}

ReportDocument::~ReportDocument() = default;

void ReportDocument::build(const ReportContent &content)
{
    Layout &layout = *m_layout;
    for (const ContentBlock &block : content.blocks) {
        switch (block.kind) {
        case ContentBlock::Kind::Heading:
            // The hospital's name large, the report's own title last and
            // bold, the lines between (address, period) plain.
            for (int i = 0; i < block.lines.size(); ++i) {
                const bool name = i == 0;
                const bool last = i == block.lines.size() - 1;
                layout.paragraph(block.lines[i], layout.font(name ? 13 : (last ? 11 : 9), name || last),
                                 Qt::AlignHCenter, 0, last ? 10 : 1, !last);
            }
            break;
        case ContentBlock::Kind::Title:
            for (const QString &line : block.lines)
                layout.paragraph(line, layout.font(11, true), Qt::AlignHCenter, 14, 6, true);
            break;
        case ContentBlock::Kind::Text:
            for (const QString &line : block.lines)
                layout.paragraph(line, layout.font(9, false), Qt::AlignLeft, 4, 4);
            break;
        case ContentBlock::Kind::Form:
            layout.form(block.form);
            break;
        case ContentBlock::Kind::Table:
            layout.table(block.table);
            break;
        }
    }
}

int ReportDocument::pageCount() const
{
    return std::max(1, int(m_layout->pages.size()));
}

void ReportDocument::paintPage(QPainter &painter, int page) const
{
    painter.save();
    painter.fillRect(QRectF(QPointF(0, 0), m_pagePixels), Qt::white);

    // The body: the strips dealt onto this page.
    if (page >= 0 && page < int(m_layout->pages.size())) {
        painter.save();
        painter.translate(m_body.topLeft());
        m_layout->paint(painter, m_layout->pages[size_t(page)]);
        painter.restore();
    }

    // The footer: when it was printed and where the page stands.
    QFont font = baseFont(7.5);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const qreal footerTop = m_body.bottom() + 2.0 / 25.4 * m_dpi;
    const QRectF footer(m_body.left(), footerTop, m_body.width(), kFooterMm / 25.4 * m_dpi);
    painter.drawText(footer, Qt::AlignLeft | Qt::AlignTop,
                     QStringLiteral("Printed: %1").arg(m_printDate.toString(QStringLiteral("MM/dd/yyyy hh:mm AP"))));
    painter.drawText(footer, Qt::AlignRight | Qt::AlignTop,
                     QStringLiteral("Page %1 of %2").arg(page + 1).arg(pageCount()));
    painter.restore();
}

QVector<GroupEntry> ReportDocument::groups() const
{
    return m_layout->groups;
}

QString ReportDocument::plainText() const
{
    return m_layout->text.join(u'\n');
}

} // namespace report
