#include "requests/frmRemarks.h"

#include "lookups/modStartExamChecks.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/Layout.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartSettings.h"
#include "startup/clsParameters.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

frmRemarks::frmRemarks(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmRemarks"));
    setWindowTitle(QStringLiteral("Remarks Entry"));
    lblExam = ui::make<QLabel>(this, "lblExam", QStringLiteral("Examination Type"));
    optStat[0] = ui::make<QRadioButton>(this, "optStat_0", QStringLiteral("Routine"));
    optStat[1] = ui::make<QRadioButton>(this, "optStat_1", QStringLiteral("Stat"));
    optStat[0]->setChecked(true);
    chkAMPickUp = ui::make<QCheckBox>(this, "chkAMPickUp", QStringLiteral("In AM Pick UP"));
    lblSpecimen[0] = ui::make<QLabel>(this, "lblSpecimen_0", QStringLiteral("Specimen"));
    lblSpecimen[1] = ui::make<QLabel>(this, "lblSpecimen_1");
    lblSpecimen[1]->setFrameShape(QFrame::Box);
    lblSpecimen[1]->setMinimumWidth(lblSpecimen[1]->fontMetrics().horizontalAdvance(QString(24, u'W')));
    cmdSpecimen = ui::make<QPushButton>(this, "cmdSpecimen", QStringLiteral("..."));
    chkPortable = ui::make<QCheckBox>(this, "chkPortable", QStringLiteral("Use Portable Machine"));
    lblRemarks[0] = ui::make<QLabel>(this, "lblRemarks_0", QStringLiteral("Remarks (PLS. CONFIRM TO NURSE ON DUTY)"));
    txtRemarks = ui::make<QPlainTextEdit>(this, "txtRemarks");
    lblRemarks[1] = ui::make<QLabel>(this, "lblRemarks_1",
                                     QStringLiteral("Reason of Procedure ( Excluding Additional Requests )"));
    txtReason = ui::make<QPlainTextEdit>(this, "txtReason");
    chkToInclude = ui::make<QCheckBox>(this, "chkToInclude", QStringLiteral("To Include (Previous Sample)"));
    chkToInclude->setStyleSheet(QStringLiteral("color: blue;"));
    cmdEnter = ui::make<QPushButton>(this, "cmdEnter", QStringLiteral("Enter"));
    setDefaultButton(cmdEnter);
    // No cancel button: Escape leaves the dialog, which drops the exam.
    setEscapeCloses(true);

    using namespace ui::layout;
    Column {
        Row { lblExam, optStat[0], optStat[1], st, chkAMPickUp },
        Row { lblSpecimen[0], lblSpecimen[1], cmdSpecimen, st, chkPortable },
        lblRemarks[0], txtRemarks,
        lblRemarks[1], txtReason,
        Row { chkToInclude, st, cmdEnter },
    }.attachTo(this);

    ui::connect(this, &ui::Form::Load, this, &frmRemarks::Form_Load);
    ui::connect(cmdEnter, &QPushButton::clicked, this, &frmRemarks::cmdEnter_Click);
}

void frmRemarks::Form_Load()
{
    using namespace modStart;
    m_entered = false;
    RemarksCancelled = false;
    RequestRemarks.clear();
    RequestReason.clear();
    RequestSpecimenID = QStringLiteral("0");
    RequestAMPickUp = false;
    RequestPortable = false;
    RequestToInclude = false;

    const bool laboratory = DeptID == QLatin1String("LB");
    chkAMPickUp->setVisible(laboratory || Parameters().EnableAMPickUPNonLB());
    chkPortable->setVisible(!laboratory && (DeptID == QLatin1String("XR") || DeptID == QLatin1String("US")));
    chkToInclude->setVisible(laboratory);
    if (laboratory && !ExamID.trimmed().isEmpty()) {
        QString specimenCode;
        lblSpecimen[1]->setText(GetLabExamSpecimen(ExamID, specimenCode));
        SetLabStatOption(ExamID, optStat[0], optStat[1]);
    }
    // A request let in by a supervisor for a cash-basis account is a STAT
    // request: that was the ground of the approval.
    if (CashBasisBypassApproved)
        optStat[1]->setChecked(true);
}

void frmRemarks::cmdEnter_Click()
{
    using namespace modStart;
    RequestStat = optStat[1]->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
    RequestRemarks = txtRemarks->toPlainText();
    RequestReason = txtReason->toPlainText();
    RequestAMPickUp = !chkAMPickUp->isHidden() && chkAMPickUp->isChecked();
    RequestPortable = !chkPortable->isHidden() && chkPortable->isChecked();
    RequestToInclude = !chkToInclude->isHidden() && chkToInclude->isChecked();
    RequestDeptCode.clear();
    m_entered = true;
    close();
}

void frmRemarks::closeEvent(QCloseEvent *event)
{
    if (!m_entered)
        modStart::RemarksCancelled = true;
    ui::Form::closeEvent(event);
}
