/*
 * Asks for one laboratory exam or all of them and shows a patient's tabular results over a period.
 * The caller fills the public patient and date fields first; View reads them as they stand. The
 * check box and the exam code work as one choice: ticking the box empties and locks the code, and
 * an empty code makes the report cover every exam. The search button fills code and name together,
 * and View leaves the dialog open for another run.
 */
#include "results/frmSelectLabExam.h"

#include "components/clsCodeSearch.h"
#include "platform/sys/Settings.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/Layout.h"
#include "startup/modStart.h"
#include "startup/modStartComponents.h"
#include "startup/modStartErrors.h"
#include "startup/modStartReports.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

frmSelectLabExam::frmSelectLabExam(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmSelectLabExam"));
    setWindowTitle(QStringLiteral("Select Laboratory Exam"));
    txtCode = ui::make<QLineEdit>(this, "txtCode");
    txtExam = ui::make<QLineEdit>(this, "txtExam");
    cmdSearchExam = ui::make<QPushButton>(this, "cmdSearchExam", "...");
    chkAllExams = ui::make<QCheckBox>(this, "chkAllExams", "View All Exams");
    cmdView = ui::make<QPushButton>(this, "cmdView", "&View");
    cmdCancel = ui::make<QPushButton>(this, "cmdCancel", "&Cancel");
    using namespace ui::layout;
    Column { Fields { "Exam Code: ", Row { txtCode, cmdSearchExam }, br, "Exam Name: ", txtExam },
             chkAllExams,
             Row { st, cmdView, cmdCancel } }
        .attachTo(this);
    setDefaultButton(cmdView);
    setCancelButton(cmdCancel);

    ui::connect(this, &ui::Form::Load, this, &frmSelectLabExam::Form_Load);
    ui::connect(chkAllExams, &QCheckBox::clicked, this, &frmSelectLabExam::chkAllExams_Click);
    ui::connect(cmdSearchExam, &QPushButton::clicked, this, &frmSelectLabExam::cmdSearchExam_Click);
    ui::connect(cmdView, &QPushButton::clicked, this, &frmSelectLabExam::cmdView_Click);
    ui::connect(cmdCancel, &QPushButton::clicked, this, &frmSelectLabExam::cmdCancel_Click);
}

void frmSelectLabExam::Form_Load()
{
    // setChecked does not emit clicked, so the handler is called directly; without that call the
    // exam fields would stay enabled under a ticked box.
    chkAllExams->setChecked(true);
    chkAllExams_Click();
}

void frmSelectLabExam::chkAllExams_Click()
{
    const bool all = chkAllExams->isChecked();
    if (all)
        txtCode->clear();
    txtCode->setEnabled(!all);
    cmdSearchExam->setEnabled(!all);
    txtExam->setEnabled(!all);
}

void frmSelectLabExam::cmdSearchExam_Click()
{
    PickedExam picked;
    // A SearchLabExam that is set replaces the code search entirely. Either way, a search without
    // a pick returns before the fields are touched, so the earlier code and name remain.
    if (SearchLabExam) {
        if (!SearchLabExam(txtCode->text().trimmed(), picked))
            return;
    } else {
        // The code search's laboratory catalogue, as the entry grid uses it.
        clsCodeSearch *search = modStart::CodeSearch.get();
        if (!search || !search->SearchListing(txtCode->text().trimmed(), clsCodeSearch::ListLabExams))
            return;
        picked.code = search->LabExamRecord().ResultCode;
        picked.name = search->LabExamRecord().LabExam;
    }
    txtCode->setText(picked.code);
    txtExam->setText(picked.name);
}

void frmSelectLabExam::cmdView_Click()
{
    const QString none;
    // Values go by position: the three empty strings hold the sixth to eighth places so that
    // BloodType stays ninth.
    modStart::OpenReport(sys::programFolder() + QStringLiteral("\\Reports\\LabResultPrinting-Tabular.RPT"),
                         {HospNo, PName, Sex, Age, Doctor, none, none, none, BloodType});
    // The code as typed or picked; empty asks for every exam.
    const QVariantList period{HospNo, StartDate, EndDate, txtCode->text()};
    // Both subreports get the same four values, and they are opened after the main report and
    // before ShowReport displays it.
    modStart::OpenSubreport(QStringLiteral("Historical1.rpt"), period);
    modStart::OpenSubreport(QStringLiteral("Historical2.rpt"), period);
    // Printed and exported as every result is: unless the hospital locks
    // result printing.
    modStart::ShowReport(false, QStringLiteral("LABORATORY Tabular Result"), false,
                         modStart::Parameters().DisablePrintAllResults());
}

void frmSelectLabExam::cmdCancel_Click()
{
    ui::Forms::Unload(this);
}
