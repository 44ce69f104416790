// The workspace's nursing-record tabs: vital signs, nurses' notes, the
// patient profile and the clinical summary, with the members the workspace
// shell calls. The records themselves are kept here as that work is added.

#include "workspace/frmFinal.h"

#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Layout.h"

#include <QLabel>
#include <QLineEdit>

// The controls are kept in members at fixed array places, so code that uses dtpVitalSigns[0] or
// mshflexProcessed[3] must run after this page is built; a second call would point the members at
// a new set.
QWidget *frmFinal::makeVitalSignsPage()
{
    auto *page = new QWidget(this);
    dtpVitalSigns[0] = ui::make<ui::DatePicker>(page, "dtpVitalSigns(0)");
    dtpVitalSigns[0]->setCustomFormat(QStringLiteral("MM/dd/yyyy"));
    mshflexProcessed[3] = ui::make<ui::FlexGrid>(page, "mshflexProcessed(3)");
    lblLabel8[29] = ui::make<QLabel>(page, "lblLabel8(29)", "Remarks");
    lblBp[2] = ui::make<QLabel>(page, "lblBp(2)", " Enter Remarks");
    // Hidden explicitly, both labels stay hidden when the page itself is shown, until code shows
    // them by name; meanwhile the layout below gives them no room.
    lblLabel8[29]->hide();
    lblBp[2]->hide();
    using namespace ui::layout;
    Column { Row { dtpVitalSigns[0], st, lblLabel8[29], lblBp[2] }, grow(mshflexProcessed[3]) }.attachTo(page);
    return page;
}

QWidget *frmFinal::makeNotesPage()
{
    return new QWidget(this);
}

// Builds the tabs inside a page of their own; the four boxes belong to the first tab's widget, and
// Qt deletes them with it, so the members must not be used after the page is gone.
QWidget *frmFinal::makeProfilePage()
{
    auto *page = new QWidget(this);
    tabPatientProfile = ui::make<ui::TabControl>(page, "tabPatientProfile");
    auto *admitting = new QWidget(tabPatientProfile);
    txtADMDiagnosis = ui::make<QLineEdit>(admitting, "txtADMDiagnosis");
    txtChiefComplaints = ui::make<QLineEdit>(admitting, "txtChiefComplaints");
    txtImpression = ui::make<QLineEdit>(admitting, "txtImpression");
    txtMannerOfAdmission = ui::make<QLineEdit>(admitting, "txtMannerOfAdmission");
    // Read-only stops typing only: code can still fill the boxes with setText, and their text can
    // be selected and copied.
    for (QLineEdit *box : {txtADMDiagnosis, txtChiefComplaints, txtImpression, txtMannerOfAdmission})
        box->setReadOnly(true);
    using namespace ui::layout;
    Column {
        Fields { "Admitting Diagnosis:", txtADMDiagnosis, br, "Chief Complaints:", txtChiefComplaints, br,
                 "Admitting Impression:", txtImpression, br, "Manner of Admission:", txtMannerOfAdmission },
        st,
    }.attachTo(admitting);
    // Tabs are numbered in the order added, from 0 here to 3 for Review of Systems, so inserting
    // one earlier shifts the index of those after it.
    tabPatientProfile->addTab(admitting, QStringLiteral("Admitting Information"));
    tabPatientProfile->addTab(new QWidget(tabPatientProfile), QStringLiteral("Physical Examination"));
    tabPatientProfile->addTab(new QWidget(tabPatientProfile), QStringLiteral("Course in the Ward"));
    tabPatientProfile->addTab(new QWidget(tabPatientProfile), QStringLiteral("Review of Systems"));
    Column { grow(tabPatientProfile) }.attachTo(page);
    return page;
}

QWidget *frmFinal::makeClinicalSummaryPage()
{
    return new QWidget(this);
}

void frmFinal::Get_VitalSigns() {}

void frmFinal::LoadShifts() {}

void frmFinal::LoadNurseNotes() {}

void frmFinal::LoadPatientProfile() {}

void frmFinal::LoadConfinements() {}

void frmFinal::SetNotesFormat(bool FDAR)
{
    Q_UNUSED(FDAR);
}
