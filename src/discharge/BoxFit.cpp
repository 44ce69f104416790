#include "discharge/BoxFit.h"

#include "platform/ui/Convert.h"
#include "platform/ui/FlexGrid.h"

#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <memory>

namespace discharge {

namespace {

/// The room a line box keeps on each side of its text, inside its margins
/// (the box's own constant, which the style does not report).
constexpr int kTextSideRoom = 2;

/// The width of the ward's screens, which a window grown for its texts
/// still fits.
constexpr int kWardScreenWidth = 1366;

/// Sets the list's least width for its texts; the window grows with it.
void fitToTexts(ui::FlexGrid *grid, int laidOut)
{
    const QWidget *window = grid->window();
    // What stands beside the list in its window, and the window manager's
    // frame around it.
    const int beside = window->minimumSizeHint().width() - grid->minimumWidth();
    const int frame = window->isVisible() ? qMax(0, window->frameGeometry().width() - window->width()) : 0;
    const int widest = qMax(laidOut, kWardScreenWidth - beside - frame);
    const int wanted = qBound(laidOut, grid->widthForTexts(), widest);
    if (wanted != grid->minimumWidth())
        grid->setMinimumWidth(wanted);
}

/// Brings a window grown past the screen's right edge back inside it, once
/// it has its new size (the window manager gives it later).
class KeepOnScreen : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = qobject_cast<QWidget *>(watched);
        if (event->type() == QEvent::Resize && window && window->isVisible()) {
            if (const QScreen *screen = window->screen()) {
                const QRect area = screen->availableGeometry();
                const QRect outer = window->frameGeometry();
                if (outer.right() > area.right())
                    window->move(qMax(area.left(), outer.left() - (outer.right() - area.right())), outer.top());
            }
        }
        return false;
    }
};

} // namespace

int boxWidthFor(const QLineEdit &box, const QString &text)
{
    QStyleOptionFrame option;
    option.initFrom(&box);
    option.rect = box.rect();
    option.lineWidth = box.hasFrame() ? box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &box) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    const int caret = box.style()->pixelMetric(QStyle::PM_TextCursorWidth, &option, &box);
    const QMargins textRoom = box.textMargins();
    const QMargins contents = box.contentsMargins();
    // The box scrolls its text once the text, one pixel and the caret are
    // wider than the room between its side rooms.
    const int inner = int(std::ceil(box.fontMetrics().horizontalAdvance(text))) + 1 + caret + 2 * kTextSideRoom +
                      textRoom.left() + textRoom.right() + contents.left() + contents.right();
    return box.style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(inner, box.fontMetrics().height()), &box).width();
}

void widenForText(QLineEdit *box, int widest)
{
    const int laidOut = box->minimumWidth();
    QObject::connect(box, &QLineEdit::textChanged, box, [box, laidOut, widest](const QString &text) {
        box->setMinimumWidth(qBound(laidOut, boxWidthFor(*box, text), qMax(laidOut, widest)));
        // Set from code, the box shows the name from its first letter.
        if (!box->hasFocus())
            box->setCursorPosition(0);
    });
}

void widenForTexts(ui::FlexGrid *grid)
{
    const int laidOut = grid->minimumWidth();
    // Cells change many at a time as a row is entered or the list loaded:
    // the width is settled once they have.
    auto due = std::make_shared<bool>(false);
    const auto changed = [grid, laidOut, due] {
        if (*due)
            return;
        *due = true;
        QTimer::singleShot(0, grid, [grid, laidOut, due] {
            *due = false;
            fitToTexts(grid, laidOut);
        });
    };
    grid->window()->installEventFilter(new KeepOnScreen(grid));
    const QAbstractItemModel *model = grid->view()->model();
    QObject::connect(model, &QAbstractItemModel::dataChanged, grid, changed);
    QObject::connect(model, &QAbstractItemModel::rowsInserted, grid, changed);
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, grid, changed);
    QObject::connect(model, &QAbstractItemModel::modelReset, grid, changed);
    QObject::connect(model, &QAbstractItemModel::layoutChanged, grid, changed);
}

int wholeRowsHeight(const ui::FlexGrid &grid, int rows, bool underScrollBar)
{
    const QTableView &view = *grid.view();
    return view.horizontalHeader()->sizeHint().height() + rows * view.verticalHeader()->defaultSectionSize() +
           2 * view.frameWidth() + (underScrollBar ? view.horizontalScrollBar()->sizeHint().height() : 0);
}

int wholeColumnsWidth(const ui::FlexGrid &grid)
{
    int columns = 0;
    for (int c = 0; c < grid.Cols(); ++c)
        columns += ui::twipsToPixelsX(grid.ColWidth(c));
    const QTableView &view = *grid.view();
    // A column is never narrower than its caption: "Doctor's ID" takes more
    // than its width set, and a list laid to the widths set alone brings
    // the bar under its columns as soon as its side bar shows.
    return std::max(columns + view.verticalScrollBar()->sizeHint().width() + 2 * view.frameWidth(),
                    grid.widthForTexts());
}

} // namespace discharge
