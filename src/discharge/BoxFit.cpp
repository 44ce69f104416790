#include "discharge/BoxFit.h"

#include "platform/ui/Convert.h"
#include "platform/ui/FlexGrid.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QLayout>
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

/// How much wider than its contents the window manager frames a window, as
/// the program's windows already shown tell it (none shown: nothing).
int framedWidthOfOthers()
{
    for (const QWidget *other : QApplication::topLevelWidgets()) {
        if (other->isVisible() && !other->isMinimized())
            return qMax(0, other->frameGeometry().width() - other->width());
    }
    return 0;
}

/// Sets the list's least width to the widest its window may take on the
/// ward's screens: the window opens that wide, so that a long text arriving
/// later widens nothing and moves no button under the nurse's pointer.
void fitToWardWidth(ui::FlexGrid *grid, int laidOut)
{
    const QWidget *window = grid->window();
    // What stands beside the list in its window (as laid out, once shown),
    // and the window manager's frame around it.
    const bool shown = window->isVisible();
    const int beside = shown ? window->width() - grid->width() : window->minimumSizeHint().width() - grid->minimumWidth();
    const int frame = shown ? qMax(0, window->frameGeometry().width() - window->width()) : framedWidthOfOthers();
    const int widest = qMax(laidOut, kWardScreenWidth - beside - frame);
    if (widest == grid->minimumWidth())
        return;
    grid->setMinimumWidth(widest);
    // A window shown wider than that gives the room back.
    if (shown && window->width() + frame > kWardScreenWidth) {
        QWidget *top = grid->window();
        QTimer::singleShot(0, top, [top, frame] {
            // The window's least width follows the list's at the layout's
            // next pass: taken now, so that the window may narrow.
            if (top->layout())
                top->layout()->activate();
            if (top->width() + frame > kWardScreenWidth)
                top->resize(qMax(top->minimumWidth(), kWardScreenWidth - frame), top->height());
        });
    }
}

/// Keeps a window that opens at the ward's width on the screen: once shown,
/// the window manager's frame is known and the list gives up what the frame
/// takes; a window that still passes the screen's right edge comes back
/// inside it once it has its size (the window manager gives it later).
class WardWidth : public QObject
{
public:
    WardWidth(ui::FlexGrid *grid, int laidOut) : QObject(grid), m_grid(grid), m_laidOut(laidOut) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = qobject_cast<QWidget *>(watched);
        if (!window)
            return false;
        if (event->type() == QEvent::Show)
            QTimer::singleShot(0, m_grid, [grid = m_grid, laidOut = m_laidOut] { fitToWardWidth(grid, laidOut); });
        if (event->type() == QEvent::Resize && window->isVisible()) {
            if (const QScreen *screen = window->screen()) {
                const QRect area = screen->availableGeometry();
                const QRect outer = window->frameGeometry();
                if (outer.right() > area.right())
                    window->move(qMax(area.left(), outer.left() - (outer.right() - area.right())), outer.top());
            }
        }
        return false;
    }

private:
    ui::FlexGrid *m_grid;
    int m_laidOut;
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

void openAtWardWidth(ui::FlexGrid *grid)
{
    const int laidOut = grid->minimumWidth();
    fitToWardWidth(grid, laidOut);
    grid->window()->installEventFilter(new WardWidth(grid, laidOut));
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
