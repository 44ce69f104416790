#include "support/CutText.h"

#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "support/Settle.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>
#include <QTextDocument>
#include <QToolButton>
#include <QtMath>


namespace testsupport {

namespace {

/// Where a widget is, for the report: its name and its named parents'.
QString pathOf(const QWidget *widget, const QWidget &window)
{
    QStringList names;
    for (const QWidget *w = widget; w && w != &window; w = w->parentWidget()) {
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            names.prepend(w->objectName());
    }
    if (names.isEmpty())
        names << QString::fromLatin1(widget->metaObject()->className());
    return names.join(u'.');
}

/// The widest line of a text as drawn in `font`, the '&' of a mnemonic not
/// counted where it is drawn as an underline.
int linesWidth(const QFont &font, const QString &text, bool mnemonic)
{
    return QFontMetrics(font).size(mnemonic ? Qt::TextShowMnemonic : 0, text).width();
}

struct Report
{
    const QWidget &window;
    QStringList cut;

    void add(const QWidget *widget, const QString &what, const QString &text, int needs, int has)
    {
        cut << QStringLiteral("%1%2: \"%3\" needs %4 px, has %5")
                   .arg(pathOf(widget, window), what, QString(text).replace(u'\n', u' '))
                   .arg(needs)
                   .arg(has);
    }

    void label(const QLabel *label)
    {
        if (label->text().isEmpty() || label->pixmap().isNull() == false)
            return;
        // A label on a window reaching past its edge is cut there: over the
        // top by the title bar, elsewhere by the window's frame.
        if (const QWidget *parent = label->parentWidget(); parent && parent->isWindow()) {
            const QRect shown = label->geometry().intersected(parent->rect());
            if (shown != label->geometry())
                add(label, QStringLiteral(" (outside the window)"), label->text(), label->width() * label->height(),
                    shown.width() * shown.height());
        }
        const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
        if (label->wordWrap()) {
            const int needs = label->heightForWidth(label->width());
            if (needs > label->height())
                add(label, QStringLiteral(" (lines)"), label->text(), needs, label->height());
            return;
        }
        const bool rich = label->textFormat() == Qt::RichText
                          || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
        int width = 0;
        int lines = 1;
        if (rich) {
            QTextDocument document;
            document.setDefaultFont(label->font());
            document.setDocumentMargin(0);
            document.setHtml(label->text());
            width = qCeil(document.idealWidth());
            lines = document.lineCount();
        } else {
            width = linesWidth(label->font(), label->text(), label->buddy() != nullptr);
            lines = int(label->text().count(u'\n')) + 1;
        }
        const int indent = label->indent() > 0 ? label->indent() : 0;
        if (width > room.width() - indent)
            add(label, QString(), label->text(), width, room.width() - indent);
        // A line lower than the box shows only its top (a pixel or two of
        // leading below the letters may go).
        const int height = lines * QFontMetrics(label->font()).height() - 2;
        if (height > room.height())
            add(label, QStringLiteral(" (height)"), label->text(), height, room.height());
    }

    void button(const QAbstractButton *button)
    {
        if (button->text().isEmpty())
            return;
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        QStyle::SubElement contents = QStyle::SE_PushButtonContents;
        if (qobject_cast<const QCheckBox *>(button))
            contents = QStyle::SE_CheckBoxContents;
        else if (qobject_cast<const QRadioButton *>(button))
            contents = QStyle::SE_RadioButtonContents;
        QRect room = button->rect();
        if (auto *push = qobject_cast<const QPushButton *>(button)) {
            if (push->isFlat())
                option.features |= QStyleOptionButton::Flat;
        }
        if (!qobject_cast<const QToolButton *>(button))
            room = button->style()->subElementRect(contents, &option, button);
        else
            room.adjust(3, 0, -3, 0);
        int needs = linesWidth(button->font(), button->text(), true);
        if (!button->icon().isNull())
            needs += button->iconSize().width() + 4;
        if (needs > room.width())
            add(button, QString(), button->text(), needs, room.width());
    }

    void groupBox(const QGroupBox *box)
    {
        if (box->title().isEmpty())
            return;
        QFont font = box->font();
        const int needs = linesWidth(font, box->title(), true) + 8;
        if (needs > box->width())
            add(box, QStringLiteral(" (title)"), box->title(), needs, box->width());
    }

    void header(const QHeaderView *header)
    {
        if (!header->isVisible() || header->orientation() != Qt::Horizontal || !header->model())
            return;
        const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int section = 0; section < header->count(); ++section) {
            if (header->isSectionHidden(section) || header->sectionSize(section) <= 0)
                continue;
            const int left = header->sectionViewportPosition(section);
            if (left >= header->viewport()->width() || left + header->sectionSize(section) <= 0)
                continue; // scrolled out of view
            const QString text = header->model()->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString().trimmed();
            if (text.isEmpty())
                continue;
            const QVariant font = header->model()->headerData(section, Qt::Horizontal, Qt::FontRole);
            const int needs = linesWidth(font.isValid() ? font.value<QFont>() : header->font(), text, false) + margin;
            if (needs > header->sectionSize(section))
                add(header, QStringLiteral(" (column %1 caption)").arg(section), text, needs, header->sectionSize(section));
        }
    }

    /// What a cell needs: its text in its font inside the margins the view
    /// draws it within, and the picture before it.
    static int cellNeeds(const QAbstractItemView *view, const QModelIndex &index, const QString &text)
    {
        const QVariant font = index.data(Qt::FontRole);
        int needs = linesWidth(font.isValid() ? font.value<QFont>() : view->font(), text, false)
                    + 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
        const QVariant decoration = index.data(Qt::DecorationRole);
        if (decoration.canConvert<QPixmap>() && !decoration.value<QPixmap>().isNull())
            needs += qCeil(decoration.value<QPixmap>().deviceIndependentSize().width()) + 4;
        return needs;
    }

    void table(const QTableView *view)
    {
        const QAbstractItemModel *model = view->model();
        if (!model)
            return;
        // A grid's column held as narrow as a column grows for its texts (its
        // cap, or the room the other columns leave it) may cut a long text,
        // which its cell then tips whole: that one is not counted.
        const auto *grid = qobject_cast<const ui::FlexGrid *>(view->parentWidget());
        const QRect shown = view->viewport()->rect();
        const int firstRow = qMax(0, view->rowAt(shown.top()));
        int lastRow = view->rowAt(shown.bottom());
        if (lastRow < 0)
            lastRow = model->rowCount() - 1;
        for (int col = 0; col < model->columnCount(); ++col) {
            if (view->isColumnHidden(col) || view->columnWidth(col) <= 0 || (grid && grid->columnHeldShort(col)))
                continue;
            const int left = view->columnViewportPosition(col);
            if (left >= shown.width() || left + view->columnWidth(col) <= 0)
                continue;
            for (int row = firstRow; row <= lastRow; ++row) {
                if (view->isRowHidden(row) || view->rowHeight(row) <= 0)
                    continue;
                const QModelIndex index = model->index(row, col);
                const QString text = index.data(Qt::DisplayRole).toString();
                if (text.isEmpty())
                    continue;
                const int needs = cellNeeds(view, index, text);
                if (needs > view->columnWidth(col))
                    add(grid ? static_cast<const QWidget *>(grid) : view, QStringLiteral(" (row %1, column %2)").arg(row + 1).arg(col),
                        text, needs, view->columnWidth(col));
            }
        }
    }

    void list(const QListView *view)
    {
        const QAbstractItemModel *model = view->model();
        if (!model || view->viewMode() != QListView::ListMode)
            return;
        const QRect shown = view->viewport()->rect();
        for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
            const QModelIndex index = model->index(row, view->modelColumn(), view->rootIndex());
            const QRect rect = view->visualRect(index);
            if (view->isRowHidden(row) || !rect.intersects(shown))
                continue;
            const QString text = index.data(Qt::DisplayRole).toString();
            if (text.isEmpty())
                continue;
            // A check box before the text takes its indicator's room.
            int needs = cellNeeds(view, index, text);
            if (index.flags() & Qt::ItemIsUserCheckable)
                needs += view->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, view) + 4;
            const int has = qMin(rect.right(), shown.right()) - rect.left() + 1;
            if (needs > has)
                add(view, QStringLiteral(" (item %1)").arg(row), text, needs, has);
        }
    }
};

} // namespace

QStringList cutTexts(const QWidget &window)
{
    Report report{window, {}};
    // The title bar the window manager draws over a window.
    if (window.isWindow() && !window.windowTitle().isEmpty() && ui::widthForTitle(window.windowTitle()) > window.width())
        report.add(&window, QStringLiteral(" (title)"), window.windowTitle(), ui::widthForTitle(window.windowTitle()),
                   window.width());
    QList<const QWidget *> widgets{&window};
    for (const QWidget *child : window.findChildren<const QWidget *>())
        widgets << child;
    for (const QWidget *widget : std::as_const(widgets)) {
        if (!widget->isVisible() || widget->width() <= 0 || widget->height() <= 0)
            continue;
        if (auto *label = qobject_cast<const QLabel *>(widget))
            report.label(label);
        else if (auto *button = qobject_cast<const QAbstractButton *>(widget))
            report.button(button);
        else if (auto *box = qobject_cast<const QGroupBox *>(widget))
            report.groupBox(box);
        else if (auto *header = qobject_cast<const QHeaderView *>(widget))
            report.header(header);
        else if (auto *table = qobject_cast<const QTableView *>(widget))
            report.table(table);
        else if (auto *list = qobject_cast<const QListView *>(widget); list && !qobject_cast<const ui::CheckListBox *>(list))
            report.list(list);
    }
    return report.cut;
}

QStringList cutTextsOnALaptop(QWidget &window, bool maximised)
{
    QWidget &top = *window.window();
    if (!top.isVisible())
        top.show();
    settle();
    top.resize(maximised ? laptopScreen : top.size().boundedTo(laptopScreen));
    settle();
    return cutTexts(top);
}

} // namespace testsupport
