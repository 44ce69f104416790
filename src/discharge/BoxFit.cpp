#include "discharge/BoxFit.h"

#include "platform/ui/Convert.h"
#include "platform/ui/FlexGrid.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableView>

#include <cmath>

namespace discharge {

namespace {

/// The room a line box keeps on each side of its text, inside its margins
/// (the box's own constant, which the style does not report).
constexpr int kTextSideRoom = 2;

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
    return columns + view.verticalScrollBar()->sizeHint().width() + 2 * view.frameWidth();
}

} // namespace discharge
