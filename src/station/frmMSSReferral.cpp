/*
 * Shows a patient's details with five referral reasons, either to record a new referral or to read
 * a stored one. The caller fills the public properties, then Form_Load copies them into the
 * labels, clears the reasons and, in view mode, locks the group and calls LoadReferral. Saving
 * checks the input, asks for a signature, sends everything to a stored procedure and closes the
 * form.
 */
#include "station/frmMSSReferral.h"

#include "platform/db/Connection.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LeaveGuard.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartErrors.h"
#include "startup/modStartUser.h"
#include "startup/modUserChecks.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <exception>

namespace frmMSSReferral_detail {

// Makes the smaller, indented line that explains the reason above it: a 10 point font becomes 9
// point. The parent owns the label, so the caller need not delete it.
QLabel *note(QWidget *parent, const QString &text)
{
    auto *label = new QLabel(text, parent);
    QFont small = label->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    label->setFont(small);
    label->setIndent(24);
    return label;
}

} // namespace frmMSSReferral_detail

frmMSSReferral::frmMSSReferral(QWidget *parent) : ui::Form(parent)
{
    using frmMSSReferral_detail::note;
    setObjectName(QStringLiteral("frmMSSReferral"));
    setWindowTitle(QStringLiteral("Referral to ZORV-Medical Social Service"));
    fraPatInfo = ui::make<QGroupBox>(this, "fraPatInfo", "Patient Information");
    // Only these four entries are created; the others stay null, so code that walks the whole
    // array would have to test each pointer.
    for (const int i : {0, 2, 3, 9}) {
        lblPatInfo[i] = ui::make<QLabel>(fraPatInfo, QStringLiteral("lblPatInfo(%1)").arg(i));
        lblPatInfo[i]->setFrameShape(QFrame::StyledPanel);
        lblPatInfo[i]->setMinimumWidth(160);
    }
    lblPatInfo[2]->setMinimumWidth(280);
    lblPatInfo[3]->setWordWrap(true);
    const char *const reasons[] = {"1.   Emotional/Adjustment Problem", "2.  After Care Treatment",
                                   "3. Dialysis and Transplant Orientation", "4. Financial Problem",
                                   "5. Others: Please Specify"};
    // Holds the addresses of the members, so the loop can fill them in. It must run in step with
    // reasons: i = 3 creates chk4 with the financial reason.
    QCheckBox **boxes[] = {&chk1, &chk2, &chk3, &chk4, &chk5};
    for (int i = 0; i < 5; ++i)
        *boxes[i] = ui::make<QCheckBox>(fraPatInfo, QStringLiteral("chk%1").arg(i + 1), QString::fromLatin1(reasons[i]));
    txtOthers = ui::make<QLineEdit>(fraPatInfo, "txtOthers");
    txtOthers->setMinimumWidth(300);
    cmdSave = ui::make<QPushButton>(this, "cmdSave", "&Save");
    cmdClose = ui::make<QPushButton>(this, "cmdClose", "&Close");

    using namespace ui::layout;
    Column {
        Group(fraPatInfo,
              Column { Grid { "Name", lblPatInfo[2], "Admission No.", lblPatInfo[9], br,
                              "Diagnosis", lblPatInfo[3], "Hospital No.", lblPatInfo[0] },
                       "Reason for Referral:",
                       chk1,
                       note(fraPatInfo, QStringLiteral("a. Inability to follow diet/restriction/medical advises")),
                       note(fraPatInfo, QStringLiteral("b. Aggresiveness/Stubborness/Demanding traits")),
                       chk2,
                       note(fraPatInfo, QStringLiteral("a. Irregular Check-up")),
                       chk3,
                       chk4,
                       note(fraPatInfo, QStringLiteral("a. Socio-Economic Evaluation for Assistance on Discount and the Like")),
                       Row { chk5, grow(txtOthers) } }),
        Row { st, cmdSave, cmdClose },
    }.attachTo(this);
    setCancelButton(cmdClose);

    ui::connect(this, &ui::Form::Load, this, &frmMSSReferral::Form_Load);
    ui::connect(cmdSave, &QPushButton::clicked, this, &frmMSSReferral::cmdSave_Click);
    ui::connect(cmdClose, &QPushButton::clicked, this, [this] { leave(); }, QStringLiteral("frmMSSReferral.cmdClose"));
    // Reasons ticked or typed and not saved: every way out asks.
    guardUnsavedWork(ui::unsavedTyping(this));
}

void frmMSSReferral::Form_Load()
{
    lblPatInfo[2]->setText(PName);
    lblPatInfo[3]->setText(Diagnosis);
    lblPatInfo[9]->setText(IDNo);
    lblPatInfo[0]->setText(HospNo);
    // Cleared before LoadReferral runs, because that returns early when it finds no row and would
    // otherwise leave the ticks of an earlier showing in place.
    for (QCheckBox *box : reasonBoxes())
        box->setChecked(false);
    txtOthers->clear();
    // A stored referral is only read.
    cmdSave->setVisible(!ViewMode);
    // Disabling the group disables the check boxes and the text field inside it. Close belongs to
    // the form itself and stays usable.
    fraPatInfo->setEnabled(!ViewMode);
    if (ViewMode)
        LoadReferral();
}

// Needs both the admission number and the referral number to match; with no such row the reasons
// stay blank.
void frmMSSReferral::LoadReferral()
{
    const db::Recordset referral = db::shared().query(
        QStringLiteral("SELECT Diagnosis, Tick1, Tick2, Tick3, Tick4, Tick5, Others FROM Station..tbNurseMSSReferral "
                       "WHERE Idnum = ?  and ReferralNo = ?"),
        {IDNo, ReferralNo});
    if (referral.eof())
        return;
    txtOthers->setText(referral.text(QStringLiteral("Others")));
    const std::array<QCheckBox *, 5> boxes = reasonBoxes();
    // Box i takes column Tick(i+1), so boxes[0] shows Tick1. Only an exact "Y" ticks a box; a null
    // or other value leaves it clear.
    for (int i = 0; i < int(boxes.size()); ++i)
        boxes[i]->setChecked(referral.text(QStringLiteral("Tick%1").arg(i + 1)) == QLatin1String("Y"));
}

void frmMSSReferral::cmdSave_Click()
{
    // Checked before the signature, so nobody signs for a form that is then turned back.
    if (chk5->isChecked() && txtOthers->text().trimmed().isEmpty()) {
        ui::tell(QStringLiteral("Please specify other reasons."));
        return;
    }
    const auto signer = modUserChecks::sign();
    if (!signer)
        return;
    // The procedure takes its values by position, eleven in all: admission number, hospital
    // number, diagnosis, five ticks, others text, signer and station. With only chk2 and chk4
    // ticked, the ticks go as N, Y, N, Y, N.
    QVariantList values{lblPatInfo[9]->text(), lblPatInfo[0]->text(), lblPatInfo[3]->text()};
    for (const QCheckBox *box : reasonBoxes())
        values << (box->isChecked() ? QStringLiteral("Y") : QStringLiteral("N"));
    values << txtOthers->text() << signer->code << modStart::StationID;
    m_saveReferral.callProcedure(values);
    ui::tell(QStringLiteral("You have successfully saved referral request to MSS."));
    // Must come before close(), or the guard on unsaved work would ask about entries that have
    // just been saved. If the call above throws, neither line runs and the entries stay on screen.
    markClean();
    close();
}
