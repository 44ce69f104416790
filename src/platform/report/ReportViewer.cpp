#include "platform/report/ReportViewer.h"

#include "platform/report/ReportDocument.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/MsgBox.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace report {

namespace {

// Pages are laid out once at screen resolution; zoom only scales them.
constexpr int kScreenDpi = 96;

/// A group's caption as the tree draws it: wrapped at the room its level
/// leaves in the pane, so that its row is as high as its lines.
class WrappedCaptions : public QStyledItemDelegate
{
public:
    explicit WrappedCaptions(QTreeView *tree) : QStyledItemDelegate(tree), m_tree(tree) {}

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        int depth = m_tree->rootIsDecorated() ? 1 : 0;
        for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
            ++depth;
        QStyleOptionViewItem wrapped = option;
        // The style wraps only within a valid rectangle: its height is
        // what the lines will make it.
        wrapped.rect.setSize(QSize(std::max(1, m_tree->columnWidth(index.column()) - depth * m_tree->indentation()),
                                   std::max(1, option.rect.height())));
        return QStyledItemDelegate::sizeHint(wrapped, index);
    }

private:
    QTreeView *m_tree;
};

QToolButton *toolButton(QWidget *parent, const QString &name, const QString &text, const QString &tip)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(tip);
    button->setAutoRaise(true);
    return button;
}

} // namespace

ReportViewer::ReportViewer(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *toolbar = new QWidget(this);
    auto *bar = new QHBoxLayout(toolbar);
    bar->setContentsMargins(4, 2, 4, 2);
    btnFirst = toolButton(toolbar, QStringLiteral("btnFirst"), QStringLiteral("|<"), tr("First page"));
    btnPrevious = toolButton(toolbar, QStringLiteral("btnPrevious"), QStringLiteral("<"), tr("Previous page"));
    lblPage = new QLabel(toolbar);
    lblPage->setObjectName(QStringLiteral("lblPage"));
    btnNext = toolButton(toolbar, QStringLiteral("btnNext"), QStringLiteral(">"), tr("Next page"));
    btnLast = toolButton(toolbar, QStringLiteral("btnLast"), QStringLiteral(">|"), tr("Last page"));
    cboZoom = new QComboBox(toolbar);
    cboZoom->setObjectName(QStringLiteral("cboZoom"));
    for (int percent : {50, 75, 100, 125, 150, 200, 300})
        cboZoom->addItem(QStringLiteral("%1%").arg(percent), percent);
    btnGroupTree = toolButton(toolbar, QStringLiteral("btnGroupTree"), tr("Groups"), tr("Show or hide the group tree"));
    btnGroupTree->setCheckable(true);
    btnPrint = toolButton(toolbar, QStringLiteral("btnPrint"), tr("Print"), tr("Print the report"));
    btnExport = toolButton(toolbar, QStringLiteral("btnExport"), tr("Export"), tr("Save the report as a PDF or spreadsheet file"));
    bar->addWidget(btnFirst);
    bar->addWidget(btnPrevious);
    bar->addWidget(lblPage);
    bar->addWidget(btnNext);
    bar->addWidget(btnLast);
    bar->addSpacing(12);
    bar->addWidget(cboZoom);
    bar->addWidget(btnGroupTree);
    bar->addStretch(1);
    bar->addWidget(btnPrint);
    bar->addWidget(btnExport);
    layout->addWidget(toolbar);

    m_splitter = new QSplitter(this);
    groupTree = new QTreeWidget(m_splitter);
    groupTree->setObjectName(QStringLiteral("groupTree"));
    groupTree->setHeaderHidden(true);
    // A group's caption is read whole: one longer than the pane goes on in
    // lines below (its full text is also the item's tip), never behind a
    // sideways scroll.
    groupTree->setTextElideMode(Qt::ElideNone);
    groupTree->setWordWrap(true);
    groupTree->setItemDelegate(new WrappedCaptions(groupTree));
    groupTree->header()->setSectionResizeMode(QHeaderView::Stretch);
    groupTree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A narrower or wider pane wraps its captions anew.
    connect(groupTree->header(), &QHeaderView::sectionResized, groupTree, [tree = groupTree] {
        QTimer::singleShot(0, tree, [tree] { tree->doItemsLayout(); });
    });
    groupTree->hide();
    m_scroll = new QScrollArea(m_splitter);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_page_label = new QLabel(m_scroll);
    m_page_label->setObjectName(QStringLiteral("lblPageImage"));
    m_scroll->setWidget(m_page_label);
    m_splitter->addWidget(groupTree);
    m_splitter->addWidget(m_scroll);
    m_splitter->setStretchFactor(1, 1);
    layout->addWidget(m_splitter, 1);

    setZoom(100);
    updateNavigation();

    connect(btnFirst, &QToolButton::clicked, this, [this] { showPage(1); });
    connect(btnPrevious, &QToolButton::clicked, this, [this] { showPage(m_page); });
    connect(btnNext, &QToolButton::clicked, this, [this] { showPage(m_page + 2); });
    connect(btnLast, &QToolButton::clicked, this, [this] { showPage(pageCount()); });
    connect(cboZoom, &QComboBox::activated, this, [this](int index) { setZoom(cboZoom->itemData(index).toInt()); });
    connect(btnGroupTree, &QToolButton::toggled, this, &ReportViewer::showGroupTreeIfAny);
    connect(groupTree, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem *item) { showPage(item->data(0, Qt::UserRole).toInt() + 1); });
    connect(groupTree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { showPage(item->data(0, Qt::UserRole).toInt() + 1); });
    connect(btnPrint, &QToolButton::clicked, this, &ReportViewer::onPrintClicked);
    connect(btnExport, &QToolButton::clicked, this, &ReportViewer::onExportClicked);
    showGroupTreeIfAny();
}

ReportViewer::~ReportViewer() = default;

void ReportViewer::setReportSource(std::shared_ptr<Report> report)
{
    m_report = std::move(report);
    m_document.reset();
    m_page = 0;
    updateNavigation();
}

void ReportViewer::setDisplayGroupTree(bool display)
{
    btnGroupTree->setChecked(display);
    showGroupTreeIfAny();
}

bool ReportViewer::displayGroupTree() const
{
    return btnGroupTree->isChecked();
}

void ReportViewer::setEnableGroupTree(bool enable)
{
    m_groupTreeEnabled = enable;
    groupTree->setEnabled(enable);
    showGroupTreeIfAny();
}

void ReportViewer::showGroupTreeIfAny()
{
    // A report without groups has nothing to list: an empty pane beside the
    // page would only take the page's room, so the pane and its button wait
    // for a report that has groups.
    const bool anyGroup = groupTree->topLevelItemCount() > 0;
    btnGroupTree->setEnabled(m_groupTreeEnabled && anyGroup);
    groupTree->setVisible(btnGroupTree->isChecked() && anyGroup);
}

void ReportViewer::setEnablePrintButton(bool enable)
{
    btnPrint->setEnabled(enable);
}

void ReportViewer::setEnableExportButton(bool enable)
{
    btnExport->setEnabled(enable);
}

bool ReportViewer::ensureDocument()
{
    if (m_document)
        return true;
    if (!m_report)
        return false;
    try {
        if (m_layoutDevice.isNull()) {
            m_layoutDevice = QImage(8, 8, QImage::Format_RGB32);
            const int dotsPerMeter = qRound(kScreenDpi / 0.0254);
            m_layoutDevice.setDotsPerMeterX(dotsPerMeter);
            m_layoutDevice.setDotsPerMeterY(dotsPerMeter);
        }
        m_document = std::make_unique<ReportDocument>(m_report->content(), m_report->printDate(), &m_layoutDevice,
                                                      defaultPageSize(), orientationOf(m_report->definition()));
    } catch (const std::exception &error) {
        // The viewer's owner reports the failure; the viewer stays usable.
        emit failed(QString::fromUtf8(error.what()));
        return false;
    }
    return true;
}

void ReportViewer::viewReport()
{
    m_document.reset();
    m_page = 0;
    if (ensureDocument())
        fillGroupTree();
    renderPage();
    updateNavigation();
}

int ReportViewer::pageCount() const
{
    return m_document ? m_document->pageCount() : 0;
}

void ReportViewer::showPage(int page)
{
    if (!m_document)
        return;
    const int target = std::clamp(page, 1, pageCount()) - 1;
    if (target == m_page && !m_pageImage.isNull())
        return;
    m_page = target;
    renderPage();
    updateNavigation();
}

void ReportViewer::setZoom(int percent)
{
    m_zoom = std::clamp(percent, 10, 400);
    int index = cboZoom->findData(m_zoom);
    if (index < 0) {
        cboZoom->addItem(QStringLiteral("%1%").arg(m_zoom), m_zoom);
        index = cboZoom->count() - 1;
    }
    cboZoom->setCurrentIndex(index);
    if (m_document)
        renderPage();
}

int ReportViewer::zoomFittingWidth(int percent) const
{
    if (!m_document || m_document->pageSizePixels().width() <= 0)
        return percent;
    const int total = viewerRoom();
    // Before the viewer shows, the splitter has not laid the pane out yet:
    // the pane's own width counts then.
    const int paneNow = m_splitter->isVisible() ? m_splitter->sizes().value(0) : groupPaneWidth();
    const int pane = groupTree->isVisibleTo(this) ? paneNow + m_splitter->handleWidth() : 0;
    const int room = total - pane - 2 * m_scroll->frameWidth() - m_scroll->verticalScrollBar()->sizeHint().width();
    const int fitting = int(room * 100.0 / m_document->pageSizePixels().width());
    return std::clamp(fitting, 10, percent);
}

void ReportViewer::renderPage()
{
    if (!m_document) {
        m_pageImage = QImage();
        m_page_label->clear();
        return;
    }
    const qreal scale = m_zoom / 100.0 * devicePixelRatioF();
    const QSizeF size = m_document->pageSizePixels() * scale;
    m_pageImage = QImage(size.toSize(), QImage::Format_RGB32);
    m_pageImage.fill(Qt::white);
    {
        QPainter painter(&m_pageImage);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.scale(scale, scale);
        m_document->paintPage(painter, m_page);
    }
    QPixmap pixmap = QPixmap::fromImage(m_pageImage);
    pixmap.setDevicePixelRatio(devicePixelRatioF());
    m_page_label->setPixmap(pixmap);
    m_page_label->resize(pixmap.deviceIndependentSize().toSize());
}

void ReportViewer::updateNavigation()
{
    const int pages = pageCount();
    lblPage->setText(pages > 0 ? tr("%1 of %2").arg(m_page + 1).arg(pages) : QString());
    btnFirst->setEnabled(pages > 0 && m_page > 0);
    btnPrevious->setEnabled(pages > 0 && m_page > 0);
    btnNext->setEnabled(pages > 0 && m_page < pages - 1);
    btnLast->setEnabled(pages > 0 && m_page < pages - 1);
}

void ReportViewer::fillGroupTree()
{
    groupTree->clear();
    if (!m_document) {
        showGroupTreeIfAny();
        return;
    }
    QVector<QTreeWidgetItem *> parents;
    for (const GroupEntry &entry : m_document->groups()) {
        QTreeWidgetItem *item = nullptr;
        parents.resize(entry.level);
        if (entry.level > 0 && !parents.isEmpty() && parents.last())
            item = new QTreeWidgetItem(parents.last());
        else
            item = new QTreeWidgetItem(groupTree);
        item->setText(0, entry.caption);
        item->setToolTip(0, entry.caption);
        item->setData(0, Qt::UserRole, entry.page);
        parents.append(item);
    }
    groupTree->expandAll();
    sizeGroupPane();
    showGroupTreeIfAny();
}

void ReportViewer::sizeGroupPane()
{
    // The pane is as wide as its longest caption (a patient's name and
    // admission number), up to a third of the viewer (of the screen while the
    // viewer is not shown yet), so that a group reads whole beside the page;
    // the nurse can still move the divider.
    if (groupTree->topLevelItemCount() == 0)
        return;
    const int pane = groupPaneWidth();
    m_splitter->setSizes({pane, std::max(1, m_splitter->width() - pane)});
}

int ReportViewer::viewerRoom() const
{
    const QScreen *shownOn = screen();
    return m_splitter->isVisible() ? m_splitter->width() : (shownOn ? shownOn->availableGeometry().width() : 1366);
}

int ReportViewer::groupPaneWidth() const
{
    // Each caption on one line, beside the indent of its level (the tree's
    // own measure answers the wrapped width).
    const int margins = 2 * (groupTree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, groupTree) + 1);
    int widest = 0;
    for (QTreeWidgetItemIterator it(groupTree); *it; ++it) {
        int depth = groupTree->rootIsDecorated() ? 1 : 0;
        for (const QTreeWidgetItem *parent = (*it)->parent(); parent; parent = parent->parent())
            ++depth;
        widest = std::max(widest, depth * groupTree->indentation() + margins
                                      + groupTree->fontMetrics().horizontalAdvance((*it)->text(0)));
    }
    const int captions = widest + 2 * groupTree->frameWidth() + groupTree->verticalScrollBar()->sizeHint().width();
    const int least = groupTree->sizeHint().width();
    return std::clamp(captions, least, std::max(least, viewerRoom() / 3));
}

void ReportViewer::onPrintClicked()
{
    bool useDefault = true;
    emit printButtonClicked(useDefault);
    if (useDefault)
        printReport();
}

void ReportViewer::printReport()
{
    if (!m_report)
        return;
    try {
        if (printWithDialog(*m_report, this))
            emit printSubmitted();
    } catch (const std::exception &error) {
        // The viewer's owner reports the failure; the viewer stays usable.
        emit failed(QString::fromUtf8(error.what()));
    }
}

void ReportViewer::onExportClicked()
{
    if (!m_report)
        return;
    QString path = ui::GetSaveFileName(QStringLiteral("PDF (*.pdf)|*.pdf|Microsoft Excel (*.xlsx)|*.xlsx"),
                                       tr("Export Report"));
    if (path.isEmpty())
        return;
    const QString suffix = QFileInfo(path).suffix().toLower();
    try {
        if (suffix == u"xlsx" || suffix == u"xls") {
            if (suffix == u"xls")
                path += u'x';
            writeSpreadsheet(*m_report, path);
        } else {
            if (suffix != u"pdf")
                path += QStringLiteral(".pdf");
            writePdf(*m_report, path);
        }
    } catch (const std::exception &error) {
        // The viewer's owner reports the failure; the viewer stays usable.
        emit failed(QString::fromUtf8(error.what()));
    }
}

} // namespace report
