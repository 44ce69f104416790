/*
 * Lets the user pick one remark from a database list and adds it to the text of a reason box.
 * PickInto() calls ask(), which shows a fresh picker modally; a choice in the grid lands in
 * m_picked and unloads the form, and ask() returns it. MergedReason() then decides whether the
 * text changes. Closing by the legend image leaves m_picked empty, which PickInto() takes as
 * nothing to add.
 */
#include "startup/frmCMRemarks.h"

#include "platform/db/Connection.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStyle>

namespace {
// The remarks of credit memos and cancellations at the nursing stations.
constexpr int NursingRemarksType = 7;
using ui::keyEnter;
} // namespace

frmCMRemarks::frmCMRemarks(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmCMRemarks"));
    // No caption: the heading names the list, and the legend picture is the
    // way out besides a choice.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint);

    lblHeading = ui::make<QLabel>(this, "lblHeading", "List of CM Remarks");
    QFont headingFont = lblHeading->font();
    headingFont.setBold(true);
    lblHeading->setFont(headingFont);
    imgLegend = ui::make<QLabel>(this, "imgLegend");
    imgLegend->setPixmap(style()->standardIcon(QStyle::SP_DialogCloseButton).pixmap(20, 20));
    imgLegend->setToolTip(QStringLiteral("Close"));
    imgLegend->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so the form watches the image's events and eventFilter()
    // turns a mouse release into the click.
    imgLegend->installEventFilter(this);
    mshFlexCMRemarks = ui::make<ui::FlexGrid>(this, "mshFlexCMRemarks");
    mshFlexCMRemarks->setMinimumSize(420, 260);
    QFont listFont = mshFlexCMRemarks->font();
    listFont.setFamily(QStringLiteral("Tahoma"));
    mshFlexCMRemarks->setFont(listFont);
    fraMessage = ui::make<QGroupBox>(this, "fraMessage", QStringLiteral("Important Message"));
    lblMessage = ui::make<QLabel>(
        fraMessage, "lblMessage",
        QStringLiteral("Double-click the list to select the CM Remark(s) or use the arrow keys Up/Down to choose then "
                       "press Enter Key."));
    lblMessage->setWordWrap(true);

    using namespace ui::layout;
    Column {
        Row { grow(lblHeading), imgLegend },
        grow(mshFlexCMRemarks),
        Group(fraMessage, Column { lblMessage }),
    }.attachTo(this);

    ui::connect(this, &ui::Form::Load, this, &frmCMRemarks::Form_Load);
    ui::connect(mshFlexCMRemarks, &ui::FlexGrid::DblClick, this, &frmCMRemarks::mshFlexCMRemarks_DblClick);
    ui::connect(mshFlexCMRemarks, &ui::FlexGrid::KeyPress, this, &frmCMRemarks::mshFlexCMRemarks_KeyPress);
}

void frmCMRemarks::Form_Load()
{
    // A showing closed without a choice must not hand back an earlier pick.
    m_picked.reset();
    mshFlexCMRemarks->setCols(3);
    mshFlexCMRemarks->setDataSource(
        db::shared().callProcedure(QStringLiteral("STATION..sp_Nurse_Get_CMRemarks"), {NursingRemarksType}));
    // Column 0 gets no width and so stays out of sight; pickCurrentRow() reads the remark from
    // column 2, so the procedure's column order matters here.
    mshFlexCMRemarks->setColWidth(0, 0);
    mshFlexCMRemarks->setColWidth(1, 800);
    mshFlexCMRemarks->setColWidth(2, 5000);
}

QString frmCMRemarks::MergedReason(const QString &reason, const QString &chosen)
{
    // The test is for a substring and minds case: "Wrong dose" with "dose" chosen stays as it is,
    // whereas "Expired" makes it "Wrong dose, Expired".
    if (reason.contains(chosen.trimmed(), Qt::CaseSensitive))
        return reason;
    // A reason of blanks alone counts as empty and gets no comma, though its blanks stay in front
    // of the remark.
    return reason.trimmed().isEmpty() ? reason + chosen : reason + QStringLiteral(", ") + chosen;
}

std::optional<QString> frmCMRemarks::ask()
{
    frmCMRemarks picker;
    ui::showModal(picker);
    return picker.m_picked;
}

void frmCMRemarks::PickInto(QPlainTextEdit &reasonBox)
{
    const auto picked = ask();
    if (!picked)
        return;
    const QString merged = MergedReason(reasonBox.toPlainText(), *picked);
    // setPlainText() drops the undo history and resets the cursor, so a text that did not change
    // is left alone.
    if (merged != reasonBox.toPlainText())
        reasonBox.setPlainText(merged);
}

void frmCMRemarks::pickCurrentRow()
{
    // Stored before the unload, because ask() reads m_picked as soon as the modal showing ends.
    m_picked = mshFlexCMRemarks->TextMatrix(mshFlexCMRemarks->Row(), 2);
    ui::Forms::Unload(this);
}

void frmCMRemarks::mshFlexCMRemarks_DblClick()
{
    pickCurrentRow();
}

void frmCMRemarks::mshFlexCMRemarks_KeyPress(int &keyAscii)
{
    if (keyAscii == keyEnter)
        pickCurrentRow();
}

void frmCMRemarks::imgLegend_Click()
{
    ui::Forms::Unload(this);
}

bool frmCMRemarks::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == imgLegend && event->type() == QEvent::MouseButtonRelease)
        ui::guard(QStringLiteral("frmCMRemarks.imgLegend_Click"), [this] { imgLegend_Click(); });
    return ui::Form::eventFilter(watched, event);
}
