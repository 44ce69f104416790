#pragma once

// The viewer control that a report window embeds: a toolbar (page
// navigation, zoom, group tree, print and export), the group tree and the
// current page. It shows one Report; its print button can be watched by the
// window (printButtonClicked runs before the control prints).

#include "platform/report/Report.h"

#include <QImage>
#include <QWidget>

#include <memory>

class QComboBox;
class QLabel;
class QScrollArea;
class QSplitter;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace report {

class ReportDocument;

class ReportViewer : public QWidget
{
    Q_OBJECT
public:
    explicit ReportViewer(QWidget *parent = nullptr);
    ~ReportViewer() override;

    void setReportSource(std::shared_ptr<Report> report);
    std::shared_ptr<Report> reportSource() const { return m_report; }

    void setDisplayGroupTree(bool display);
    bool displayGroupTree() const;
    void setEnableGroupTree(bool enable);
    void setEnablePrintButton(bool enable);
    void setEnableExportButton(bool enable);

    /// Lays the report out and shows its first page.
    void viewReport();
    /// The control's own print: the print dialog, then the printer. Emits
    /// printSubmitted() when a job went to the printer. Failures are emitted
    /// as failed().
    void printReport();

    void setZoom(int percent);
    int zoom() const { return m_zoom; }
    /// `percent`, or the largest zoom below it at which the page's whole
    /// width fits beside the group pane (a page cut at its right edge hides
    /// columns the nurse would have to scroll to find).
    int zoomFittingWidth(int percent) const;
    /// 1-based page shown, and the number of pages.
    int currentPage() const { return m_page + 1; }
    int pageCount() const;
    void showPage(int page);
    /// The page as it is shown (for checks and tests).
    QImage pageImage() const { return m_pageImage; }

    // The toolbar, public so that windows and tests reach its state.
    QToolButton *btnFirst = nullptr;
    QToolButton *btnPrevious = nullptr;
    QToolButton *btnNext = nullptr;
    QToolButton *btnLast = nullptr;
    QLabel *lblPage = nullptr;
    QComboBox *cboZoom = nullptr;
    QToolButton *btnGroupTree = nullptr;
    QToolButton *btnPrint = nullptr;
    QToolButton *btnExport = nullptr;
    QTreeWidget *groupTree = nullptr;

signals:
    /// The nurse pressed print. A handler may set `useDefault` to false to
    /// stop the control from printing.
    void printButtonClicked(bool &useDefault);
    /// A print job has been handed to the print system.
    void printSubmitted();
    /// Printing, exporting or laying out failed.
    void failed(const QString &description);

private:
    void onPrintClicked();
    void onExportClicked();
    void renderPage();
    void updateNavigation();
    void fillGroupTree();
    void showGroupTreeIfAny();
    void sizeGroupPane();
    /// The width the viewer lays out in (the screen's before it shows).
    int viewerRoom() const;
    /// The group pane's width: its longest caption, up to a third of the room.
    int groupPaneWidth() const;
    bool ensureDocument();

    std::shared_ptr<Report> m_report;
    std::unique_ptr<ReportDocument> m_document;
    QImage m_layoutDevice;
    QImage m_pageImage;
    QSplitter *m_splitter = nullptr;
    QScrollArea *m_scroll = nullptr;
    QLabel *m_page_label = nullptr;
    int m_page = 0;
    int m_zoom = 100;
    bool m_groupTreeEnabled = true;
};

} // namespace report
