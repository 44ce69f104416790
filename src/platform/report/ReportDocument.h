#pragma once

// Lays a report's content out on pages of a given size for one paint device
// (a printer, a PDF file or the viewer's page images) and paints each page
// with its footer: the printed date and "Page n of N".
//
// The layout is the engine's own: every paragraph line and table row is a
// strip of known height, measured once with the device's font metrics, and
// strips are dealt onto pages in order. A table's column headings repeat at
// the top of every page it runs onto. A report of a thousand rows lays out
// in a few milliseconds, where a rich-text document of nested tables took
// over a second.

#include "platform/report/Report.h"

#include <QDateTime>
#include <QPageLayout>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVector>

#include <memory>

class QPainter;
class QPaintDevice;

namespace report {

/// A heading of the group tree and the page it starts on (0-based).
struct GroupEntry
{
    QString caption;
    int level = 0;
    int page = 0;
};

/// Texts measured and shaped for the printouts of one print job: twenty
/// results printed at once repeat their captions, names and dates, and
/// each is shaped once for all of them.
class ShapedTexts;
/// An empty set of shaped texts, for the printouts of one job to share.
std::shared_ptr<ShapedTexts> newShapedTexts();

class ReportDocument
{
public:
    /// Lays `content` out for `device`, whose resolution gives the pixel
    /// sizes, on pages of `pageSize` (the margins come from here). The
    /// printouts of one job hand in the job's `shared` texts.
    ReportDocument(const ReportContent &content, const QDateTime &printDate, QPaintDevice *device,
                   const QPageSize &pageSize, QPageLayout::Orientation orientation,
                   std::shared_ptr<ShapedTexts> shared = {});
    ~ReportDocument();
    ReportDocument(const ReportDocument &) = delete;
    ReportDocument &operator=(const ReportDocument &) = delete;

    int pageCount() const;
    /// The whole page in device pixels.
    QSizeF pageSizePixels() const { return m_pagePixels; }
    /// Paints page `page` (0-based) with its top-left corner at the
    /// painter's origin.
    void paintPage(QPainter &painter, int page) const;
    QVector<GroupEntry> groups() const;
    /// All the text of the document (for searching and tests).
    QString plainText() const;

private:
    void build(const ReportContent &content);

    struct Layout;

    std::unique_ptr<Layout> m_layout;
    QDateTime m_printDate;
    QSizeF m_pagePixels;
    QRectF m_body;     ///< the text area of a page, in device pixels
    qreal m_dpi = 96;
};

/// The page size a report uses when nothing else decides: US Letter where
/// the workstation measures in US units, A4 elsewhere.
QPageSize defaultPageSize();
QPageLayout::Orientation orientationOf(const ReportDefinition &definition);

} // namespace report
