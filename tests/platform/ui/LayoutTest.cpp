// The form kit's control maker and layout builder: a form written with them
// has its named controls where the layout says, as the nurse sees them.

#include "ScriptFailures.h"

#include "frmSample.h"

#include "platform/ui/Forms.h"
#include "platform/ui/Layout.h"

#include <QAction>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

/// A form of every kind of layout: a caption, fields with their labels, a
/// group box with a grid, and a row of buttons pushed to the right.
class frmKitSample : public ui::Form
{
public:
    frmKitSample()
    {
        setObjectName(QStringLiteral("frmKitSample"));
        lblTitle = ui::make<QLabel>(this, "lblTitle", "Transfer");
        txtIdNum = ui::make<QLineEdit>(this, "txtIdNum");
        lblRoom = ui::make<QLabel>(this, "lblRoom", "Room");
        txtRoom = ui::make<QLineEdit>(this, "txtRoom");
        fraPeriod = ui::make<QGroupBox>(this, "fraPeriod", "Period");
        lblFrom = ui::make<QLabel>(this, "lblFrom", "FROM");
        dtpFrom = ui::make<QDateEdit>(this, "dtpFrom");
        lblTo = ui::make<QLabel>(this, "lblTo", "TO");
        dtpTo = ui::make<QDateEdit>(this, "dtpTo");
        txtRemarks = ui::make<QLineEdit>(this, "txtRemarks");
        cmdSave = ui::make<QPushButton>(this, "cmdSave", "&Save");
        cmdClose = ui::make<QPushButton>(this, "cmdClose", "&Close");
        tmrPoll = ui::make<QTimer>(this, "tmrPoll");
        mnuSave = ui::make<QAction>(this, "mnuSave", "Save");

        using namespace ui::layout;
        Column {
            Margins{4, 5, 6, 7},
            lblTitle,
            Fields { "Patient ID", txtIdNum, br, lblRoom, txtRoom },
            grow(Group(fraPeriod, Grid { lblFrom, dtpFrom, br, lblTo, dtpTo, br, span(2, txtRemarks) })),
            Row { st, cmdSave, Space{10}, cmdClose },
        }.attachTo(this);
    }

    QLabel *lblTitle;
    QLineEdit *txtIdNum;
    QLabel *lblRoom;
    QLineEdit *txtRoom;
    QGroupBox *fraPeriod;
    QLabel *lblFrom;
    QDateEdit *dtpFrom;
    QLabel *lblTo;
    QDateEdit *dtpTo;
    QLineEdit *txtRemarks;
    QPushButton *cmdSave;
    QPushButton *cmdClose;
    QTimer *tmrPoll;
    QAction *mnuSave;
};

/// Where a control stands in the grid that holds it: row, column, column span.
std::tuple<int, int, int> gridCell(QWidget *control)
{
    auto *grid = qobject_cast<QGridLayout *>(control->parentWidget()->layout());
    if (!grid)
        return {-1, -1, -1};
    int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(grid->indexOf(control), &row, &column, &rowSpan, &columnSpan);
    return {row, column, columnSpan};
}

/// The geometry of a control in the form's own coordinates.
QRect onForm(const QWidget *form, const QWidget *control)
{
    return QRect(control->mapTo(form, QPoint(0, 0)), control->size());
}

} // namespace

TEST(FormKit, ControlsAreMadeOnceWithTheirNames)
{
    frmKitSample form;
    const QList<QObject *> made{form.lblTitle, form.txtIdNum, form.lblRoom,  form.txtRoom,    form.fraPeriod,
                                form.lblFrom,  form.dtpFrom,  form.lblTo,    form.dtpTo,      form.txtRemarks,
                                form.cmdSave,  form.cmdClose, form.tmrPoll,  form.mnuSave};
    for (QObject *control : made) {
        ASSERT_FALSE(control->objectName().isEmpty());
        EXPECT_EQ(form.findChildren<QObject *>(control->objectName()), QList<QObject *>{control})
            << control->objectName().toStdString();
    }
    EXPECT_EQ(form.lblFrom->text(), QStringLiteral("FROM"));
    EXPECT_EQ(form.fraPeriod->title(), QStringLiteral("Period"));
    EXPECT_EQ(form.cmdSave->text(), QStringLiteral("&Save"));
    EXPECT_EQ(form.mnuSave->text(), QStringLiteral("Save"));
}

TEST(FormKit, BuiltLayoutPutsEachControlWhereTheFormSays)
{
    frmKitSample form;
    form.resize(500, 400);
    form.show();
    form.layout()->activate();

    EXPECT_EQ(form.layout()->contentsMargins(), QMargins(4, 5, 6, 7));

    // Fields: a label text becomes the label of its field, a label control
    // labels the next one.
    auto *fields = qobject_cast<QFormLayout *>(form.layout()->itemAt(1)->layout());
    ASSERT_TRUE(fields);
    auto *idLabel = qobject_cast<QLabel *>(fields->labelForField(form.txtIdNum));
    ASSERT_TRUE(idLabel);
    EXPECT_EQ(idLabel->text(), QStringLiteral("Patient ID"));
    EXPECT_EQ(fields->labelForField(form.txtRoom), form.lblRoom);
    int row = -1;
    QFormLayout::ItemRole role{};
    fields->getWidgetPosition(form.txtRoom, &row, &role);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(role, QFormLayout::FieldRole);

    // The group box holds its own grid; a spanned control takes both columns.
    EXPECT_EQ(form.dtpFrom->parentWidget(), form.fraPeriod);
    EXPECT_EQ(gridCell(form.lblFrom), std::make_tuple(0, 0, 1));
    EXPECT_EQ(gridCell(form.dtpFrom), std::make_tuple(0, 1, 1));
    EXPECT_EQ(gridCell(form.dtpTo), std::make_tuple(1, 1, 1));
    EXPECT_EQ(gridCell(form.txtRemarks), std::make_tuple(2, 0, 2));

    // What the nurse sees: top to bottom, the buttons at the right in order
    // with the space between them, and the group box taking the room left.
    const QRect title = onForm(&form, form.lblTitle);
    const QRect id = onForm(&form, form.txtIdNum);
    const QRect period = onForm(&form, form.fraPeriod);
    const QRect save = onForm(&form, form.cmdSave);
    const QRect close = onForm(&form, form.cmdClose);
    EXPECT_EQ(title.left(), 4);
    EXPECT_EQ(title.top(), 5);
    EXPECT_LT(title.bottom(), id.top());
    EXPECT_LT(id.bottom(), period.top());
    EXPECT_LT(period.bottom(), save.top());
    EXPECT_GE(close.left() - save.right() - 1, 10);
    EXPECT_EQ(close.right(), form.width() - 6 - 1);
    EXPECT_GT(save.left(), form.width() / 2);
    EXPECT_EQ(save.bottom(), form.height() - 7 - 1);
    EXPECT_GT(period.height(), form.height() / 2);
    EXPECT_EQ(onForm(&form, form.txtRemarks).left(), onForm(&form, form.lblFrom).left());
    EXPECT_EQ(onForm(&form, form.txtRemarks).right(), onForm(&form, form.dtpFrom).right());
}

TEST(FormKit, SampleEntryFormIsLaidOutInItsGrid)
{
    frmSample form;
    EXPECT_EQ(gridCell(form.mshflexEntry), std::make_tuple(0, 0, 3));
    EXPECT_EQ(gridCell(form.txtNote), std::make_tuple(1, 0, 3));
    EXPECT_EQ(gridCell(form.cmdDelete), std::make_tuple(2, 0, 1));
    EXPECT_EQ(gridCell(form.cmdRemarks), std::make_tuple(2, 1, 1));
    EXPECT_EQ(gridCell(form.cmdClose), std::make_tuple(2, 2, 1));
    EXPECT_EQ(form.findChild<QMenu *>(QStringLiteral("mnuPopup")), form.mnuPopup);
    EXPECT_EQ(form.mnuPopup->actions(), (QList<QAction *>{form.mnuCopyCode, form.mnuClearRow}));
}
