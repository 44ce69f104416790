#include "requests/frmRemarks.h"

#include "lookups/modStartExamChecks.h"
#include "platform/db/Connection.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStartErrors.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/Layout.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartSettings.h"
#include "startup/clsParameters.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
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
    Check1 = ui::make<QCheckBox>(this, "Check1", QStringLiteral("Today"));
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
    lblTransplant = ui::make<QLabel>(this, "lblTransplant", QStringLiteral("Transplant"));
    cboTransplant = ui::make<QComboBox>(this, "cboTransplant");
    cboTransplant->setEditable(true);
    cboTransplant->addItems({QStringLiteral("Non-Transplant"), QStringLiteral("Transplant")});
    lblDialysis = ui::make<QLabel>(this, "lblDialysis", QStringLiteral("Dialysis"));
    cboDialysis = ui::make<QComboBox>(this, "cboDialysis");
    cboDialysis->setEditable(true);
    cboDialysis->addItems({QStringLiteral("None"), QStringLiteral("Pre-Dialysis"), QStringLiteral("Post-Dialysis")});
    picSpecimen = ui::make<QFrame>(this, "picSpecimen");
    picSpecimen->setFrameShape(QFrame::Box);
    lblHeading = ui::make<QLabel>(this, "lblHeading", QStringLiteral("Click on the list to select specimen"));
    mshflexSpecimen = ui::make<ui::FlexGrid>(this, "mshflexSpecimen");
    mshflexSpecimen->setRowSelection(true);
    mshflexSpecimen->setMinimumHeight(mshflexSpecimen->fontMetrics().height() * 6);
    picSpecimen->hide();
    cmdEnter = ui::make<QPushButton>(this, "cmdEnter", QStringLiteral("Enter"));
    setDefaultButton(cmdEnter);
    // No cancel button: Escape leaves the dialog, which drops the exam.
    setEscapeCloses(true);

    using namespace ui::layout;
    Column { lblHeading, grow(mshflexSpecimen) }.attachTo(picSpecimen);
    Column {
        Row { lblExam, optStat[0], optStat[1], Check1, st, chkAMPickUp },
        Row { lblSpecimen[0], lblSpecimen[1], cmdSpecimen, st, chkPortable },
        picSpecimen,
        Row { lblTransplant, cboTransplant, lblDialysis, cboDialysis, st },
        lblRemarks[0], txtRemarks,
        lblRemarks[1], txtReason,
        Row { chkToInclude, st, cmdEnter },
    }.attachTo(this);

    ui::connect(this, &ui::Form::Load, this, &frmRemarks::Form_Load);
    ui::connect(cmdEnter, &QPushButton::clicked, this, &frmRemarks::cmdEnter_Click);
    ui::connect(cmdSpecimen, &QPushButton::clicked, this, &frmRemarks::cmdSpecimen_Click);
    ui::connect(mshflexSpecimen, &ui::FlexGrid::Click, this, &frmRemarks::mshflexSpecimen_Click);
    for (int index : {0, 1}) {
        ui::connect(optStat[std::size_t(index)], &QRadioButton::toggled, this,
                    [this, index](bool on) {
                        if (on)
                            optStat_Click(index);
                    },
                    QStringLiteral("frmRemarks.optStat_Click"));
    }
    ui::connect(Check1, &QCheckBox::clicked, this, &frmRemarks::Check1_Click);
    ui::connect(chkAMPickUp, &QCheckBox::clicked, this, &frmRemarks::chkAMPickUp_Click);
    ui::connect(chkToInclude, &QCheckBox::clicked, this, &frmRemarks::chkToInclude_Click);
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
    const bool zorv = ClientName == QLatin1String("ZORV");
    const clsParameters &settings = Parameters();
    cboDialysis->setEditText(LabFormDialysisText);
    cboTransplant->setEditText(LabFormTransplantText);
    Check1->setVisible(settings.ShowTodayOnRemarks());
    chkAMPickUp->setVisible(laboratory || settings.EnableAMPickUPNonLB());
    chkPortable->setVisible((DeptID == QLatin1String("XR") || DeptID == QLatin1String("US"))
                            && settings.StationHidePortableMachine());
    chkToInclude->setVisible(laboratory && zorv);
    for (QWidget *category : {static_cast<QWidget *>(lblTransplant), static_cast<QWidget *>(cboTransplant),
                              static_cast<QWidget *>(lblDialysis), static_cast<QWidget *>(cboDialysis)})
        category->setVisible(laboratory && zorv);
    if (laboratory && !ExamID.trimmed().isEmpty()) {
        QString specimenCode;
        lblSpecimen[1]->setText(GetLabExamSpecimen(ExamID, specimenCode));
        SetLabStatOption(ExamID, optStat[0], optStat[1]);
        cmdSpecimen_Click();
    } else {
        picSpecimen->hide();
    }
    // A request let in by a supervisor for a cash-basis account is a STAT
    // request: that was the ground of the approval, and it stays so.
    if (CashBasisBypassApproved) {
        optStat[1]->setChecked(true);
        optStat[0]->setEnabled(false);
        optStat[1]->setEnabled(false);
    }
}

void frmRemarks::cmdSpecimen_Click()
{
    ui::FlexGrid &list = *mshflexSpecimen;
    list.Clear();
    list.setRows(2);
    list.setCols(3);
    list.setColWidth(0, 0);
    list.setColWidth(1, 0);
    list.setColWidth(2, 3000);
    list.setTextMatrix(0, 2, QStringLiteral("List of Specimens"));
    if (!modStart::MultipleSpecimens) {
        picSpecimen->hide();
        return;
    }
    try {
        const db::Recordset rows = db::shared().callProcedure(QStringLiteral("STATION..sp_Nurse_GetLabExam_Specimen"),
                                                              {ExamID.trimmed()});
        for (int r = 0; r < rows.recordCount(); ++r) {
            int row = list.Rows() - 1;
            if (!list.TextMatrix(row, 1).isEmpty()) {
                list.AddItem(QString());
                row = list.Rows() - 1;
            }
            list.setTextMatrix(row, 1, rows.value(r, QStringLiteral("Code")).toString());
            list.setTextMatrix(row, 2, rows.value(r, QStringLiteral("Description")).toString());
        }
        if (!rows.isEmpty())
            picSpecimen->show();
    } catch (const std::exception &error) {
        modStart::ShowError(error);
    }
}

void frmRemarks::mshflexSpecimen_Click()
{
    const int row = mshflexSpecimen->Row();
    if (row >= 1 && !mshflexSpecimen->TextMatrix(row, 1).isEmpty()) {
        modStart::RequestSpecimenID = mshflexSpecimen->TextMatrix(row, 1);
        lblSpecimen[1]->setText(mshflexSpecimen->TextMatrix(row, 2));
    }
    picSpecimen->hide();
}

void frmRemarks::optStat_Click(int Index)
{
    // The choice writes the remarks: STAT requests say so, routine ones
    // start empty.
    txtRemarks->setPlainText(Index == 1 ? QStringLiteral("STAT") : QString());
}

void frmRemarks::Check1_Click()
{
    if (Check1->isChecked())
        txtRemarks->setPlainText(QStringLiteral("TODAY"));
    else
        txtRemarks->setPlainText(txtRemarks->toPlainText().remove(QStringLiteral("TODAY")));
}

void frmRemarks::chkAMPickUp_Click()
{
    if (chkAMPickUp->isChecked()) {
        txtRemarks->setPlainText(QStringLiteral("In AM PICK UP"));
        optStat[1]->setEnabled(false);
        optStat[0]->setChecked(true);
        modStart::RequestAMPickUp = true;
        chkToInclude->hide();
        return;
    }
    txtRemarks->clear();
    optStat[1]->setEnabled(true);
    optStat[0]->setChecked(true);
    modStart::RequestAMPickUp = false;
    if (DeptID == QLatin1String("LB")) {
        modStart::SetLabStatOption(ExamID.trimmed(), optStat[0], optStat[1]);
        chkToInclude->show();
    }
}

void frmRemarks::chkToInclude_Click()
{
    // The two tags exclude each other.
    chkAMPickUp->setVisible(!chkToInclude->isChecked());
}

void frmRemarks::cmdEnter_Click()
{
    using namespace modStart;
    const QString notification = QStringLiteral("Notification");
    if (ClientName == QLatin1String("ZORV")
        && (txtRemarks->toPlainText().contains(QStringLiteral("TO INCLUDE"), Qt::CaseInsensitive)
            || txtReason->toPlainText().contains(QStringLiteral("TO INCLUDE"), Qt::CaseInsensitive))) {
        ui::MsgBox(QStringLiteral("Please use the checkbox below to tag exam as TO INCLUDE."), ui::vbCritical,
                   notification);
        return;
    }
    if (blnRequireRadioReason
        && (DeptID == QLatin1String("MR") || DeptID == QLatin1String("MI") || DeptID == QLatin1String("CT")
            || DeptID == QLatin1String("US") || DeptID == QLatin1String("XR"))
        && txtReason->toPlainText().trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("Please enter reason of procedure."), ui::vbCritical, notification);
        txtReason->setFocus();
        return;
    }
    if (DeptID == QLatin1String("LB") && (RequestSpecimenID.isEmpty() || lblSpecimen[1]->text().isEmpty())) {
        ui::MsgBox(QStringLiteral("Please select specimen."), ui::vbExclamation, notification);
        cmdSpecimen_Click();
        return;
    }
    RequestPortable = !chkPortable->isHidden() && chkPortable->isChecked();
    RequestStat = optStat[1]->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
    RequestRemarks = txtRemarks->toPlainText();
    RequestReason = txtReason->toPlainText();
    const QString transplant = cboTransplant->currentText().trimmed().toUpper();
    if (transplant == QLatin1String("NON-TRANSPLANT"))
        RequestTransplant = QStringLiteral("0");
    else if (transplant == QLatin1String("TRANSPLANT"))
        RequestTransplant = QStringLiteral("1");
    const QString dialysis = cboDialysis->currentText().trimmed().toUpper();
    if (dialysis == QLatin1String("NONE"))
        RequestDialysis = QStringLiteral("0");
    else if (dialysis == QLatin1String("PRE-DIALYSIS"))
        RequestDialysis = QStringLiteral("1");
    else if (dialysis == QLatin1String("POST-DIALYSIS"))
        RequestDialysis = QStringLiteral("2");
    RequestAMPickUp = !chkAMPickUp->isHidden() && chkAMPickUp->isChecked();
    RequestToInclude = !chkToInclude->isHidden() && chkToInclude->isChecked();
    ExamID.clear();
    DeptID.clear();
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
