#include "platform/ui/ColumnFit.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>

#include <cstddef>

namespace ui {

namespace {

/// A grid measures at most this many texts per font before it forgets them
/// and starts again: a station that stays open for weeks keeps its memory.
constexpr qsizetype measuredLimit = 50000;

} // namespace

ColumnFit::ColumnFit(const QTableView *view, std::function<void()> stale) : m_view(view), m_onStale(std::move(stale))
{
}

void ColumnFit::setColumnCount(int cols)
{
    const int before = int(m_cells.size());
    m_cells.resize(cols);
    m_captions.resize(cols);
    m_cellsStale.resize(cols);
    m_captionStale.resize(cols);
    for (int c = before; c < cols; ++c) {
        m_cells[c] = 0;
        m_captions[c] = 0;
        m_cellsStale[c] = true;
        m_captionStale[c] = true;
    }
    markStale();
}

void ColumnFit::cellTextChanged(int col, const QString &before, const QString &after)
{
    if (col < 0 || col >= m_cells.size() || m_cellsStale[col])
        return;
    const int widest = m_cells[col];
    int afterPixels = 0;
    if (!after.isEmpty() && mayBeWider(after, widest, m_view->font())) {
        afterPixels = cellPixels(after);
        if (afterPixels > widest) {
            m_cells[col] = afterPixels;
            markStale();
            return;
        }
    }
    // The text that made the column widest went: it may narrow.
    if (!before.isEmpty() && mayBeWider(before, widest - 1, m_view->font()) && cellPixels(before) >= widest
        && afterPixels < widest)
        rescanColumn(col);
}

void ColumnFit::rescanColumn(int col)
{
    if (col < 0 || col >= m_cells.size())
        return;
    m_cellsStale[col] = true;
    markStale();
}

void ColumnFit::rescanCaption(int col)
{
    if (col < 0 || col >= m_captions.size())
        return;
    m_captionStale[col] = true;
    markStale();
}

void ColumnFit::rescanAll()
{
    m_cellsStale.fill(true);
    m_captionStale.fill(true);
    markStale();
}

void ColumnFit::fontsChanged()
{
    m_measured.clear();
    m_lastMeasured = 0;
    m_cellMargin = -1;
    rescanAll();
}

void ColumnFit::relay()
{
    markStale();
}

void ColumnFit::markStale()
{
    if (m_stale)
        return;
    m_stale = true;
    if (m_onStale)
        m_onStale();
}

int ColumnFit::cap(int room) const
{
    // Two thirds of the room, and never so little that a few words do not
    // fit a column of a grid not laid out yet.
    return qMax(room * 2 / 3, 40 * QFontMetrics(m_view->font()).averageCharWidth());
}

QVector<int> ColumnFit::lay(const QVector<int> &design, int fixedCols, int room, const Scan &scan)
{
    const int cols = int(design.size());
    if (m_cells.size() != cols)
        setColumnCount(cols);
    m_stale = false;
    const int limit = cap(room);
    QVector<int> widths(cols, 0);
    int total = 0;
    for (int c = 0; c < cols; ++c) {
        if (design[c] <= 0)
            continue; // a hidden column stays hidden
        if (m_cellsStale[c]) {
            m_cells[c] = scan.cells(c);
            m_cellsStale[c] = false;
        }
        if (m_captionStale[c]) {
            m_captions[c] = scan.caption(c);
            m_captionStale[c] = false;
        }
        widths[c] = qMax(design[c], qMin(qMax(m_cells[c], m_captions[c]), limit));
        total += widths[c];
    }
    total = holdToRoom(widths, design, room, limit);
    // Room left over goes to the columns of cells (not the row captions) in
    // proportion to their design widths, the last one taking what rounding
    // leaves.
    const int spare = room - total;
    if (spare <= 0) {
        noteHeldShort(widths);
        return widths;
    }
    int shared = 0;
    int last = -1;
    for (int pass = 0; pass < 2 && last < 0; ++pass) {
        for (int c = pass == 0 ? fixedCols : 0; c < cols; ++c) {
            if (design[c] > 0) {
                shared += design[c];
                last = c;
            }
        }
    }
    if (last < 0 || shared <= 0)
        return widths;
    int given = 0;
    for (int c = last < fixedCols ? 0 : fixedCols; c < last; ++c) {
        if (design[c] <= 0)
            continue;
        const int share = int(qint64(spare) * design[c] / shared);
        widths[c] += share;
        given += share;
    }
    widths[last] += spare - given;
    noteHeldShort(widths);
    return widths;
}

int ColumnFit::holdToRoom(QVector<int> &widths, const QVector<int> &design, int room, int limit) const
{
    // Each column's floor: the width the form set and its caption (a caption
    // longer than the cap stops there, as in lay()). What a column took
    // beyond it was taken for its cells' texts.
    const int cols = int(widths.size());
    QVector<int> floor(cols, 0);
    int floors = 0;
    for (int c = 0; c < cols; ++c) {
        if (design[c] <= 0)
            continue;
        floor[c] = qMax(design[c], qMin(m_captions[c], limit));
        floors += floor[c];
    }
    // A column whose text is longer than the cap (a doctor's name typed in
    // full) is cut however the grid scrolls: it takes no more than the room
    // the other columns leave it at their own widths, rather than push them
    // out of the window and bring a scroll bar over the rows for nothing.
    // Texts within the cap stay whole, even where together they ask for more
    // room than the grid has and the grid scrolls sideways to show them.
    int total = 0;
    for (int c = 0; c < cols; ++c) {
        if (design[c] <= 0)
            continue;
        if (qMax(m_cells[c], m_captions[c]) > limit)
            widths[c] = qMax(floor[c], qMin(widths[c], room - (floors - floor[c])));
        total += widths[c];
    }
    return total;
}

void ColumnFit::noteHeldShort(const QVector<int> &widths)
{
    m_heldShort.resize(widths.size());
    for (int c = 0; c < widths.size(); ++c)
        m_heldShort[c] = widths[c] > 0 && qMax(m_cells.value(c), m_captions.value(c)) > widths[c];
}

int ColumnFit::cellMargin() const
{
    // The view draws a cell's text inside the focus frame's margin on
    // either side, and the grid lines take a pixel each.
    if (m_cellMargin < 0)
        m_cellMargin = 2 * (m_view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_view) + 1) + 2;
    return m_cellMargin;
}

int ColumnFit::captionMargin() const
{
    const QHeaderView *header = m_view->horizontalHeader();
    return 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 2;
}

int ColumnFit::cellPixels(const QString &text) const
{
    return cellPixels(text, m_view->font());
}

int ColumnFit::cellPixels(const QString &text, const QFont &font) const
{
    return text.isEmpty() ? 0 : measure(font, text) + cellMargin();
}

int ColumnFit::captionPixels(const QString &text) const
{
    return captionPixels(text, m_view->horizontalHeader()->font());
}

int ColumnFit::captionPixels(const QString &text, const QFont &font) const
{
    return text.isEmpty() ? 0 : measure(font, text) + captionMargin();
}

bool ColumnFit::mayBeWider(const QString &text, int pixels, const QFont &font) const
{
    return lettersMayBeWider(measuredOf(font), font, text, pixels);
}

bool ColumnFit::lettersMayBeWider(Measured &measured, const QFont &font, const QString &text, int pixels) const
{
    // A text is as wide as its letters laid side by side, give or take what
    // a font's pairs of letters set closer or (rarely, by a pixel) wider and
    // the rounding to whole pixels: two pixels.
    const qreal room = pixels - cellMargin() - 2;
    qreal letters = 0;
    const auto *code = reinterpret_cast<const char16_t *>(text.constData());
    const char16_t *const end = code + text.size();
    for (; code != end; ++code) {
        if (*code >= measured.letters.size())
            return true;
        qreal &width = measured.letters[*code];
        if (width < 0)
            width = QFontMetricsF(font).horizontalAdvance(QChar(*code));
        letters += width;
        if (letters > room)
            return true;
    }
    return false;
}

int ColumnFit::widerCellPixels(const QString &text, int pixels, const QFont &font) const
{
    if (text.isEmpty())
        return 0;
    // A text measured before is looked up, whatever its width; one not yet
    // measured is measured only where its letters may make it wider.
    Measured &measured = measuredOf(font);
    const QString &key = keyOf(measured, text);
    const auto known = measured.widths.constFind(key);
    if (known != measured.widths.cend())
        return *known + cellMargin();
    if (!lettersMayBeWider(measured, font, text, pixels))
        return 0;
    return measureAnew(measured, font, key) + cellMargin();
}

qsizetype ColumnFit::measuredTexts() const
{
    qsizetype count = 0;
    for (const Measured &measured : m_measured)
        count += measured.widths.size();
    return count;
}

namespace {

/// Whether a letter may stand in a number, a date or a time beside its
/// digits.
bool inDigitPattern(char16_t c)
{
    switch (c) {
    case u' ':
    case u'/':
    case u':':
    case u'.':
    case u',':
    case u'-':
    case u'(':
    case u')':
    case u'A':
    case u'P':
    case u'M':
        return true;
    default:
        return false;
    }
}

/// A number, a date or a time with every digit made 0, written into
/// `pattern` (whose memory is kept from one text to the next): texts of one
/// such pattern are as wide as each other in a font whose digits are.
/// Answers false, `pattern` left as it was, for any other text, which is
/// measured as it stands.
bool digitPattern(const QString &text, QString &pattern)
{
    bool digits = false;
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if (code >= u'0' && code <= u'9')
            digits = true;
        else if (!inDigitPattern(code))
            return false;
    }
    if (!digits)
        return false;
    const qsizetype length = text.size();
    pattern.resize(length);
    const QChar *from = text.constData();
    QChar *to = pattern.data();
    for (qsizetype i = 0; i < length; ++i) {
        const char16_t code = from[i].unicode();
        to[i] = code >= u'0' && code <= u'9' ? u'0' : code;
    }
    return true;
}

} // namespace

ColumnFit::Measured &ColumnFit::measuredOf(const QFont &font) const
{
    // A grid asks for the same font cell after cell, most often a copy of
    // the view's own: a copy is known by its shared data, without comparing
    // every attribute of two fonts.
    if (m_lastMeasured < m_measured.size() && m_measured[m_lastMeasured].font.isCopyOf(font))
        return m_measured[m_lastMeasured];
    return otherMeasured(font);
}

ColumnFit::Measured &ColumnFit::otherMeasured(const QFont &font) const
{
    for (std::size_t i = 0; i < m_measured.size(); ++i) {
        if (m_measured[i].font.isCopyOf(font)) {
            m_lastMeasured = i;
            return m_measured[i];
        }
    }
    for (std::size_t i = 0; i < m_measured.size(); ++i) {
        if (m_measured[i].font == font) {
            m_lastMeasured = i;
            return m_measured[i];
        }
    }
    const QFontMetrics metrics(font);
    bool even = true;
    for (char16_t digit = u'1'; digit <= u'9' && even; ++digit)
        even = metrics.horizontalAdvance(QChar(digit)) == metrics.horizontalAdvance(QChar(u'0'));
    Measured &made = m_measured.emplace_back();
    made.font = font;
    made.evenDigits = even;
    made.letters.fill(-1);
    m_lastMeasured = m_measured.size() - 1;
    return made;
}

const QString &ColumnFit::keyOf(const Measured &measured, const QString &text) const
{
    // A list of admissions shows a number and dates on every row, each its
    // own: measured by their pattern, a ward of them takes a few measures.
    return measured.evenDigits && digitPattern(text, m_pattern) ? m_pattern : text;
}

int ColumnFit::measure(const QFont &font, const QString &text) const
{
    Measured &measured = measuredOf(font);
    const QString &key = keyOf(measured, text);
    const auto known = measured.widths.constFind(key);
    if (known != measured.widths.cend())
        return *known;
    return measureAnew(measured, font, key);
}

int ColumnFit::measureAnew(Measured &measured, const QFont &font, const QString &key) const
{
    if (measured.widths.size() >= measuredLimit)
        measured.widths.clear();
    const int pixels = textPixels(font, key);
    // The pattern's memory stays the fit's own, to be written over by the
    // next text: the table keeps a copy.
    measured.widths.insert(&key == &m_pattern ? QString(m_pattern.constData(), m_pattern.size()) : key, pixels);
    return pixels;
}

int ColumnFit::textPixels(const QFont &font, const QString &text)
{
    const QFontMetrics metrics(font);
    if (!text.contains(u'\n') && !text.contains(QChar::LineSeparator))
        return metrics.horizontalAdvance(text);
    int widest = 0;
    QString lines = text;
    lines.replace(QChar::LineSeparator, u'\n');
    for (const QStringView line : QStringView(lines).split(u'\n'))
        widest = qMax(widest, metrics.horizontalAdvance(line.toString()));
    return widest;
}

} // namespace ui
