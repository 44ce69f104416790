// The request tab's exam lists on the screens the wards have: every exam
// name shows whole, none cut off at the list's right edge.

#include "workspace/WorkspaceFixture.h"
#include "support/Settle.h"

#include "platform/ui/Controls.h"

#include <QFontMetrics>
#include <QListWidgetItem>
#include <QStyle>

namespace {

/// The names a list cuts: those wider than the room its items have beside
/// the check box.
QStringList cutNames(const ui::CheckListBox &list)
{
    QStringList cut;
    const QFontMetrics metrics(list.font());
    // The check box, and the margins the item keeps around it and the text.
    const QStyle *style = list.style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1;
    const int room = list.viewport()->width() - style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &list) - 4 * margin;
    for (int i = 0; i < list.count(); ++i) {
        const QString item = list.item(i)->text();
        const qsizetype gap = item.indexOf(QStringLiteral("     "));
        const QString name = (gap < 0 ? item : item.left(gap)).trimmed();
        if (metrics.horizontalAdvance(name) > room)
            cut << name + QStringLiteral(" (%1 > %2)").arg(metrics.horizontalAdvance(name)).arg(room);
    }
    return cut;
}

class ExamListsLegibilityTest : public WorkspaceTest
{
};

TEST_F(ExamListsLegibilityTest, EveryExamNameShowsWholeOnALaptopAndAWideScreen)
{
    for (const QSize screen : {QSize(1366, 768), QSize(1920, 1080)}) {
        SCOPED_TRACE(screen.width());
        expectWorkspace([&](frmFinal &workspace) {
            workspace.showNormal();
            workspace.resize(screen);
            testsupport::settle();
            for (ui::CheckListBox *list : {workspace.lstListLaboratory, workspace.lstListXray, workspace.lstListUltra,
                                           workspace.lstListOthers}) {
                ASSERT_GT(list->count(), 0) << list->objectName().toStdString();
                EXPECT_EQ(cutNames(*list), QStringList{}) << list->objectName().toStdString() << " is "
                                                          << list->viewport()->width() << " pixels wide";
            }
            // Every other department shows whole, its last one too: a click
            // on one cut by the list's lower edge would only scroll it.
            const ui::CheckListBox &others = *workspace.lstListOthers;
            for (int i = 0; i < others.count(); ++i) {
                const QRect item = others.visualItemRect(others.item(i));
                EXPECT_TRUE(item.top() >= 0 && item.bottom() < others.viewport()->height())
                    << others.item(i)->text().left(30).trimmed().toStdString()
                    << " is cut by the list's " << others.viewport()->height() << " pixels";
            }
        });
        open(QStringLiteral("2610424"), QStringLiteral("00383957"));
        ASSERT_EQ(script.pending(), 0);
    }
}

} // namespace
