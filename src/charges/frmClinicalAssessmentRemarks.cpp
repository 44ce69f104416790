/*
 * Asks for the remarks of one exam line and, when the department is "LB", for its specimen, and
 * hands both back as one answer. The static entry sets the exam and department before the modal
 * showing, because the load handler reads them to decide whether the specimen part appears.
 * Loading fills the specimen records once, and later listings reuse them. The answer builds up in
 * one member: loading and clicks in the list set the specimen, and only OK adds the remarks, so
 * leaving any other way returns them empty.
 */
#include "charges/frmClinicalAssessmentRemarks.h"

#include "lookups/modStartExamChecks.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LeaveGuard.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStartDialogs.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

frmClinicalAssessmentRemarks::frmClinicalAssessmentRemarks(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmClinicalAssessmentRemarks"));
    setWindowTitle(QStringLiteral("Remarks and Lab Specimen"));
    fraSpecimen = ui::make<QGroupBox>(this, "fraSpecimen");
    lblSpecimen[0] = ui::make<QLabel>(fraSpecimen, "lblSpecimen_0", QStringLiteral("Specimen"));
    lblSpecimen[1] = ui::make<QLabel>(fraSpecimen, "lblSpecimen_1");
    lblSpecimen[1]->setFrameShape(QFrame::Box);
    lblSpecimen[1]->setMinimumWidth(lblSpecimen[1]->fontMetrics().horizontalAdvance(QString(24, u'W')));
    cmdSpecimen = ui::make<QPushButton>(fraSpecimen, "cmdSpecimen", QStringLiteral("..."));
    Picture1 = ui::make<QFrame>(this, "Picture1");
    Picture1->setFrameShape(QFrame::Box);
    lblHeading = ui::make<QLabel>(Picture1, "lblHeading", QStringLiteral("Click on the list to select a specimen"));
    mshflexSpecimen = ui::make<ui::FlexGrid>(Picture1, "mshflexSpecimen");
    mshflexSpecimen->setRowSelection(true);
    mshflexSpecimen->setMinimumHeight(mshflexSpecimen->fontMetrics().height() * 6);
    Picture1->hide();
    lblSpecimen[2] = ui::make<QLabel>(this, "lblSpecimen_2", QStringLiteral("Remarks"));
    txtRemarks = ui::make<QPlainTextEdit>(this, "txtRemarks");
    txtRemarks->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtRemarks->setTabChangesFocus(true);
    txtRemarks->setFixedHeight(txtRemarks->fontMetrics().height() * 4 + 12);
    cmdOption = ui::make<QPushButton>(this, "cmdOption", QStringLiteral("&Ok"));
    setEscapeCloses(true);

    using namespace ui::layout;
    Row { lblSpecimen[0], grow(lblSpecimen[1]), cmdSpecimen }.attachTo(fraSpecimen);
    Column { lblHeading, grow(mshflexSpecimen) }.attachTo(Picture1);
    Column { fraSpecimen, Picture1, lblSpecimen[2], txtRemarks, Row { st, cmdOption } }.attachTo(this);

    // The remarks column of the line holds a hundred characters.
    connect(txtRemarks, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = txtRemarks->toPlainText();
        if (text.size() <= kRemarksLength)
            return;
        // Setting the text emits textChanged again, so the signal is blocked to keep this handler
        // from re-entering itself. A paste that brings the text to 130 characters keeps the first
        // 100.
        const QSignalBlocker quiet(txtRemarks);
        txtRemarks->setPlainText(text.left(kRemarksLength));
        // Replacing the whole text puts the cursor back at the start; moving it to the end lets
        // typing go on there.
        txtRemarks->moveCursor(QTextCursor::End);
    });
    ui::connect(this, &ui::Form::Load, this, &frmClinicalAssessmentRemarks::Form_Load);
    // Escape, the close box or the window's X leave the line without the
    // remarks typed for it: they go only once the nurse agrees. The
    // specimen chosen stays with the line either way.
    guardUnsavedWork({[this] { return QVariant(ui::typedValues({txtRemarks})); }, ui::unsavedEntryQuestion(),
                      QStringLiteral("Confirmation")});
    ui::connect(this, &ui::Form::Activate, this, &frmClinicalAssessmentRemarks::Form_Activate);
    ui::connect(cmdSpecimen, &QPushButton::clicked, this, &frmClinicalAssessmentRemarks::cmdSpecimen_Click);
    ui::connect(mshflexSpecimen, &ui::FlexGrid::Click, this, &frmClinicalAssessmentRemarks::mshflexSpecimen_Click);
    ui::connect(cmdOption, &QPushButton::clicked, this, &frmClinicalAssessmentRemarks::cmdOption_Click);
}

// The order of the replacements matters. The pair "\r\n" goes first, so "a\r\nb" becomes "a", two
// blanks, "b"; taken singly, the "\r" would give one blank and the "\n" two more, three in all.
// Trimming comes before them, so line breaks at either end vanish and leave no blanks.
QString frmClinicalAssessmentRemarks::CleanRemarks(const QString &typed)
{
    QString text = typed.trimmed();
    text.replace(u'\'', u'`');
    // A line break is a carriage return and a line feed on the slip and in
    // the stored lines, each read as a blank: two blanks per break.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("  "));
    text.replace(u'\r', u' ');
    text.replace(QStringLiteral("\n"), QStringLiteral("  "));
    return text;
}

// The dialog lives on the stack for one question. The answer is copied out after the modal showing
// ends and before the dialog is destroyed, so it doesn't depend on the exam and department that OK
// clears.
frmClinicalAssessmentRemarks::Answer frmClinicalAssessmentRemarks::ask(const QString &examID, const QString &deptID)
{
    frmClinicalAssessmentRemarks dialog;
    dialog.ExamID = examID;
    dialog.DeptID = deptID;
    ui::showModal(dialog);
    return dialog.m_answer;
}

void frmClinicalAssessmentRemarks::Form_Load()
{
    using namespace modStart;
    mvarSpecimentID.clear();
    m_answer = {};
    lblSpecimen[1]->setEnabled(true);
    cmdSpecimen->setEnabled(true);
    // Emptied before the first listing, so a line outside the laboratory leaves the list without
    // specimens from an earlier load.
    m_specimens = db::Recordset();
    ListLabExamSpecimens(*mshflexSpecimen, m_specimens);
    if (DeptID != QLatin1String("LB")) {
        fraSpecimen->setEnabled(false);
        fraSpecimen->hide();
        Picture1->hide();
    } else {
        fraSpecimen->setEnabled(true);
        fraSpecimen->show();
        m_specimens = LabExamSpecimens(ExamID.trimmed());
        lblSpecimen[1]->setText(LabExamSpecimenFrom(m_specimens, mvarSpecimentID));
        // The specimen found counts as the answer straight away: OK can take it without a click in
        // the list, and the close box returns it too.
        m_answer.specimen = mvarSpecimentID;
        cmdSpecimen_Click();
    }
    adjustSize();
    txtRemarks->setFocus();
}

void frmClinicalAssessmentRemarks::Form_Activate()
{
    // Activation can come more than once per showing, for instance on return from another window,
    // so the list may open again after a click had hidden it. The specimen already chosen is kept.
    if (DeptID == QLatin1String("LB"))
        cmdSpecimen_Click();
}

void frmClinicalAssessmentRemarks::cmdSpecimen_Click()
{
    // The specimens read as the dialog loaded: the exam's catalogue does not
    // change while the nurse answers, so listing them again asks the server
    // nothing.
    Picture1->setVisible(modStart::ListLabExamSpecimens(*mshflexSpecimen, m_specimens));
}

void frmClinicalAssessmentRemarks::mshflexSpecimen_Click()
{
    const int row = mshflexSpecimen->Row();
    // Row 0 is the heading, and a row without a code in column 1 offers nothing to choose. Such a
    // click keeps the earlier specimen and still hides the list.
    if (row >= 1 && !mshflexSpecimen->TextMatrix(row, 1).isEmpty()) {
        m_answer.specimen = mshflexSpecimen->TextMatrix(row, 1);
        lblSpecimen[1]->setText(mshflexSpecimen->TextMatrix(row, 2));
    }
    Picture1->hide();
}

void frmClinicalAssessmentRemarks::Form_Click()
{
    Picture1->hide();
}

void frmClinicalAssessmentRemarks::mousePressEvent(QMouseEvent *event)
{
    // Qt calls this override directly, not through a guarded connection, so the handler gets its
    // own error boundary here. Presses that a child widget doesn't accept travel up to the form
    // and hide the list as well.
    ui::guard(QStringLiteral("frmClinicalAssessmentRemarks.Form_Click"), [this] { Form_Click(); });
    ui::Form::mousePressEvent(event);
}

void frmClinicalAssessmentRemarks::cmdOption_Click()
{
    // Code and description must both be present for "LB"; the code "0" counts as a specimen
    // because only empty text is refused. Other departments pass without one.
    const bool mayClose = DeptID != QLatin1String("LB")
                          || (!m_answer.specimen.isEmpty() && !lblSpecimen[1]->text().isEmpty());
    if (!mayClose) {
        ui::tell(QStringLiteral("Please select specimen."), ui::vbExclamation);
        cmdSpecimen_Click();
        return;
    }
    // Remarks enter the answer only here, after the specimen check, so a refused OK leaves them in
    // the box unchanged.
    m_answer.remarks = CleanRemarks(txtRemarks->toPlainText());
    // Taken with the line: nothing typed is lost as the dialog closes.
    markClean();
    ExamID.clear();
    DeptID.clear();
    ui::Forms::Unload(this);
}
