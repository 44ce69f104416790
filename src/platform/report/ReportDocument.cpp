#include "platform/report/ReportDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QFontDatabase>
#include <QLocale>
#include <QPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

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

QTextCharFormat charFormat(qreal points, bool bold = false)
{
    QTextCharFormat format;
    format.setFont(baseFont(points));
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    return format;
}

QTextBlockFormat blockFormat(Qt::Alignment alignment, qreal topMargin = 0, qreal bottomMargin = 0)
{
    QTextBlockFormat format;
    format.setAlignment(alignment);
    format.setTopMargin(topMargin);
    format.setBottomMargin(bottomMargin);
    return format;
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

ReportDocument::ReportDocument(const ReportContent &content, const QDateTime &printDate, QPaintDevice *device,
                               const QPageSize &pageSize, QPageLayout::Orientation orientation)
    : m_document(std::make_unique<QTextDocument>()), m_printDate(printDate)
{
    m_dpi = device ? device->logicalDpiY() : 96;
    const QPageLayout layout(pageSize, orientation, QMarginsF());
    m_pagePixels = layout.fullRectPixels(int(m_dpi)).size();
    const qreal margin = kMarginMm / 25.4 * m_dpi;
    const qreal footer = kFooterMm / 25.4 * m_dpi;
    m_body = QRectF(margin, margin, m_pagePixels.width() - 2 * margin, m_pagePixels.height() - 2 * margin - footer);

    if (device)
        m_document->documentLayout()->setPaintDevice(device);
    m_document->setDocumentMargin(0);
    m_document->setDefaultFont(baseFont(9));
    build(content);
    m_document->setPageSize(m_body.size());
}

ReportDocument::~ReportDocument() = default;

void ReportDocument::build(const ReportContent &content)
{
    QTextCursor cursor(m_document.get());
    // One edit block: the document is laid out once, not after every cell.
    cursor.beginEditBlock();
    bool firstBlock = true;
    const auto newParagraph = [&](const QTextBlockFormat &format, const QTextCharFormat &chars) {
        if (firstBlock) {
            cursor.setBlockFormat(format);
            cursor.setBlockCharFormat(chars);
            firstBlock = false;
        } else {
            cursor.insertBlock(format, chars);
        }
    };
    const auto moveToEnd = [&]() { cursor.movePosition(QTextCursor::End); };

    for (const ContentBlock &block : content.blocks) {
        switch (block.kind) {
        case ContentBlock::Kind::Heading:
            for (int i = 0; i < block.lines.size(); ++i) {
                const bool name = i == 0;
                newParagraph(blockFormat(Qt::AlignHCenter, 0, i == block.lines.size() - 1 ? 10 : 1),
                             charFormat(name ? 13 : (i == block.lines.size() - 1 ? 11 : 9), name || i == block.lines.size() - 1));
                cursor.insertText(block.lines[i]);
            }
            break;
        case ContentBlock::Kind::Title:
            for (const QString &line : block.lines) {
                newParagraph(blockFormat(Qt::AlignHCenter, 14, 6), charFormat(11, true));
                cursor.insertText(line);
            }
            break;
        case ContentBlock::Kind::Text:
            for (const QString &line : block.lines) {
                newParagraph(blockFormat(Qt::AlignLeft, 4, 4), charFormat(9));
                cursor.insertText(line);
            }
            break;
        case ContentBlock::Kind::Form: {
            const FormBlock &form = block.form;
            if (!form.title.isEmpty()) {
                newParagraph(blockFormat(Qt::AlignHCenter, 8, 8), charFormat(12, true));
                cursor.insertText(form.title);
            }
            if (!form.fields.isEmpty()) {
                newParagraph(blockFormat(Qt::AlignLeft), charFormat(9));
                const int columns = std::max(1, form.columns);
                const int rows = int((form.fields.size() + columns - 1) / columns);
                QTextTableFormat tableFormat;
                tableFormat.setBorder(0);
                tableFormat.setCellPadding(3);
                tableFormat.setCellSpacing(0);
                tableFormat.setWidth(QTextLength(QTextLength::PercentageLength, 100));
                QList<QTextLength> widths;
                for (int c = 0; c < columns; ++c) {
                    widths << QTextLength(QTextLength::PercentageLength, 35.0 / columns);
                    widths << QTextLength(QTextLength::PercentageLength, 65.0 / columns);
                }
                tableFormat.setColumnWidthConstraints(widths);
                QTextTable *table = cursor.insertTable(rows, columns * 2, tableFormat);
                for (int i = 0; i < form.fields.size(); ++i) {
                    const int r = i / columns;
                    const int c = (i % columns) * 2;
                    QTextCursor label = table->cellAt(r, c).firstCursorPosition();
                    label.insertText(form.fields[i].first + QStringLiteral(":"), charFormat(9, true));
                    QTextCursor value = table->cellAt(r, c + 1).firstCursorPosition();
                    QTextCharFormat underlined = charFormat(9);
                    underlined.setFontUnderline(true);
                    value.insertText(form.fields[i].second.isEmpty() ? QStringLiteral("          ") : form.fields[i].second,
                                     underlined);
                }
                moveToEnd();
            }
            for (const QString &paragraph : form.paragraphs) {
                QTextBlockFormat format = blockFormat(Qt::AlignJustify, 6, 6);
                newParagraph(format, charFormat(10));
                cursor.insertText(paragraph);
            }
            if (!form.signatures.isEmpty()) {
                newParagraph(blockFormat(Qt::AlignLeft, 24), charFormat(9));
                QTextTableFormat tableFormat;
                tableFormat.setBorder(0);
                tableFormat.setCellPadding(6);
                tableFormat.setWidth(QTextLength(QTextLength::PercentageLength, 100));
                const int count = int(form.signatures.size());
                const int perRow = std::min(count, 3);
                const int rows = (count + perRow - 1) / perRow;
                QTextTable *table = cursor.insertTable(rows, perRow, tableFormat);
                for (int i = 0; i < count; ++i) {
                    QTextCursor cell = table->cellAt(i / perRow, i % perRow).firstCursorPosition();
                    cell.setBlockFormat(blockFormat(Qt::AlignHCenter, 18));
                    cell.insertText(QStringLiteral("______________________________"), charFormat(9));
                    cell.insertBlock(blockFormat(Qt::AlignHCenter), charFormat(8));
                    cell.insertText(form.signatures[i]);
                }
                moveToEnd();
            }
            break;
        }
        case ContentBlock::Kind::Table: {
            const TableBlock &table = block.table;
            if (!table.title.isEmpty()) {
                newParagraph(blockFormat(Qt::AlignLeft, 8, 4), charFormat(10, true));
                cursor.insertText(table.title);
            }
            if (table.rows.isEmpty() && !table.emptyText.isEmpty()) {
                newParagraph(blockFormat(Qt::AlignLeft, 6, 6), charFormat(9));
                cursor.insertText(table.emptyText);
                break;
            }
            newParagraph(blockFormat(Qt::AlignLeft), charFormat(9));
            const int columns = int(table.columns.size());
            QTextTableFormat format;
            format.setBorder(0.5);
            format.setBorderBrush(QColor(0x90, 0x90, 0x90));
            format.setBorderCollapse(true);
            format.setCellPadding(2);
            format.setCellSpacing(0);
            format.setHeaderRowCount(1);
            format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
            double totalWidth = 0;
            for (const ColumnDef &column : table.columns)
                totalWidth += column.width;
            QList<QTextLength> widths;
            for (const ColumnDef &column : table.columns)
                widths << QTextLength(QTextLength::PercentageLength, column.width * 100.0 / totalWidth);
            format.setColumnWidthConstraints(widths);

            QTextTable *grid = cursor.insertTable(int(table.rows.size()) + 1, columns, format);
            QTextCharFormat headerChars = charFormat(9, true);
            for (int c = 0; c < columns; ++c) {
                QTextTableCell cell = grid->cellAt(0, c);
                QTextCharFormat shade = cell.format();
                shade.setBackground(QColor(0xE4, 0xE4, 0xE4));
                cell.setFormat(shade);
                QTextCursor text = cell.firstCursorPosition();
                text.setBlockFormat(blockFormat(alignmentOf(table.columns[c])));
                text.insertText(table.columns[c].caption, headerChars);
            }
            for (int r = 0; r < table.rows.size(); ++r) {
                const TableRow &row = table.rows[r];
                const int gridRow = r + 1;
                if (row.kind == TableRow::Kind::Group) {
                    grid->mergeCells(gridRow, 0, 1, columns);
                    QTextTableCell cell = grid->cellAt(gridRow, 0);
                    QTextCharFormat shade = cell.format();
                    shade.setBackground(QColor(0xF2, 0xF2, 0xF2));
                    cell.setFormat(shade);
                    QTextCursor text = cell.firstCursorPosition();
                    QTextBlockFormat indent = blockFormat(Qt::AlignLeft);
                    indent.setLeftMargin(row.level * 10);
                    text.setBlockFormat(indent);
                    text.insertText(row.caption, charFormat(9, true));
                    m_groupPositions.append({GroupEntry{row.caption, row.level, 0}, text.position()});
                    continue;
                }
                const bool bold = row.kind != TableRow::Kind::Data;
                if (bold) {
                    // A total's caption ("Patients: 12") runs on over the
                    // empty cells after it instead of wrapping in one column.
                    for (int c = 0; c < columns && c < row.cells.size(); ++c) {
                        if (row.cells[c].isEmpty())
                            continue;
                        int span = 1;
                        while (c + span < columns && c + span < row.cells.size() && row.cells[c + span].isEmpty())
                            ++span;
                        if (span > 1)
                            grid->mergeCells(gridRow, c, 1, span);
                        c += span - 1;
                    }
                }
                for (int c = 0; c < columns && c < row.cells.size(); ++c) {
                    if (grid->cellAt(gridRow, c).column() != c)
                        continue; // covered by a merged caption
                    QTextCursor text = grid->cellAt(gridRow, c).firstCursorPosition();
                    text.setBlockFormat(blockFormat(alignmentOf(table.columns[c])));
                    text.insertText(row.cells[c], charFormat(9, bold));
                }
            }
            moveToEnd();
            break;
        }
        }
    }
    cursor.endEditBlock();
}

int ReportDocument::pageCount() const
{
    return std::max(1, m_document->pageCount());
}

void ReportDocument::paintPage(QPainter &painter, int page) const
{
    painter.save();
    painter.fillRect(QRectF(QPointF(0, 0), m_pagePixels), Qt::white);

    // The body: the slice of the laid-out document that falls on this page.
    painter.save();
    painter.translate(m_body.left(), m_body.top() - page * m_body.height());
    const QRectF clip(0, page * m_body.height(), m_body.width(), m_body.height());
    painter.setClipRect(clip);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = clip;
    context.palette.setColor(QPalette::Text, Qt::black);
    m_document->documentLayout()->draw(&painter, context);
    painter.restore();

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
    QVector<GroupEntry> entries;
    auto *layout = m_document->documentLayout();
    for (const auto &[entry, position] : m_groupPositions) {
        GroupEntry placed = entry;
        const QTextBlock block = m_document->findBlock(position);
        const QRectF rect = layout->blockBoundingRect(block);
        placed.page = std::max(0, int(rect.top() / m_body.height()));
        entries << placed;
    }
    return entries;
}

QString ReportDocument::plainText() const
{
    return m_document->toPlainText();
}

} // namespace report
