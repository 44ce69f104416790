#include "results/frmDischargeViewing.h"

#include "lookups/PatientValue.h"
#include "platform/db/Connection.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/Layout.h"
#include "records/ClinicalSummaryTab.h"
#include "records/ProfileTab.h"
#include "results/ResultsTab.h"
#include "startup/modStartComponents.h"
#include "startup/modStartErrors.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>

namespace frmDischargeViewing_detail {
// The department results a past admission offers: rehabilitation, nuclear
// medicine, neurology, the women's center and blood glucose stay hidden.
const int kHiddenResultTabs[] = {ResultsTab::SubRehabilitation, ResultsTab::SubNuclear, ResultsTab::SubNeurology,
                                 ResultsTab::SubWomen, ResultsTab::SubCBG};
} // namespace frmDischargeViewing_detail

frmDischargeViewing::frmDischargeViewing(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmDischargeViewing"));
    setWindowTitle(QStringLiteral("Discharged Patients - Result Viewing and History"));
    auto *frame3 = ui::make<QGroupBox>(this, "frame3");
    auto box = [frame3](const char *name) {
        auto *edit = ui::make<QLineEdit>(frame3, name);
        edit->setReadOnly(true);
        return edit;
    };
    txtPatient = box("txtPatient");
    txtId = box("txtId");
    txtDob = box("txtDob");
    txtAge = box("txtAge");
    txtSex = box("txtSex");
    txtPxAccount = box("txtPxAccount");
    txtDoctor2 = box("txtDoctor2");
    txtPno = box("txtPno");
    txtStatus = box("txtStatus");
    txtWt = box("txtWt");
    txtBloodType = box("txtBloodType");
    txtDiagnosis = box("txtDiagnosis");
    txtDateAdmitted = box("txtDateAdmitted");
    txtRoom = box("txtRoom");
    txtAdiet = box("txtAdiet");
    txtHt = box("txtHt");
    txtPxAccount->setStyleSheet(QStringLiteral("color: red;"));
    for (QLineEdit *small : {txtAge, txtSex, txtWt, txtHt, txtBloodType})
        small->setMaximumWidth(60);
    lblPhilhealth[0] = ui::make<QLabel>(frame3, "lblPhilhealth", "PHIC TYPE ");
    lblPhilhealth[1] = ui::make<QLabel>(frame3, "lblPhilhealth", "PENSIONER/RETIREE-DEPENDENT");

    tabSSTab1 = ui::make<ui::TabControl>(this, "tabSSTab1");
    const char *const captions[PageCount] = {"", "", "&View  Results", "", "", "Patient Pro&file", "&Clinical Summary", ""};
    for (int page = 0; page < PageCount; ++page) {
        QWidget *content = nullptr;
        if (page == PageResults)
            content = resultsTab = new ResultsTab(tabSSTab1);
        else if (page == PageProfile) {
            // The profile is far taller than the other pages: it scrolls
            // within its page rather than holding every page, and the lists
            // of the results, at its own height.
            auto *scroller = new QScrollArea(tabSSTab1);
            scroller->setFrameShape(QFrame::NoFrame);
            scroller->setWidgetResizable(true);
            scroller->setWidget(profileTab = new ProfileTab(scroller));
            content = scroller;
        }
        else if (page == PageClinicalSummary)
            content = clinicalSummaryTab = new ClinicalSummaryTab(tabSSTab1);
        else
            content = new QWidget(tabSSTab1);
        tabSSTab1->addTab(content, QString::fromLatin1(captions[page]));
    }
    resultsTab->ReloadOnEachSelection = true;
    resultsTab->KeepOwnReloadFlags();
    // A past admission's results are readable and printable from the report
    // viewer whatever the lock on the workspace's results; its imaging and
    // heart-station results print by the hospital code alone.
    resultsTab->PrintLockFollowsSetting = false;
    resultsTab->CTRefreshAsksPrintRight = true;
    resultsTab->UltrasoundReadingByCatalogue = false;
    resultsTab->PrintWithoutReaderCode = true;
    resultsTab->MRIPrintGivesNumberCaption = true;
    resultsTab->HeartReportRules = ResultsTab::HeartRules::PastAdmission;
    // The laboratory, pulmonary and neurology pages of a past admission: a
    // six-column list tinted by the sections' older names, the table offered
    // once it holds an exam, the view per charge slip only after the table
    // was opened, the viewer shown without the station's print controls, the
    // tabular printout plain, and the pulmonary View by form type alone.
    resultsTab->LabRemarksAndStatus = false;
    resultsTab->LabTintsNewerSectionNames = false;
    resultsTab->TabularOfferedByFirstDay = false;
    resultsTab->LabClickOffersPerChargeSlip = false;
    resultsTab->LabViewerPrintControls = false;
    resultsTab->TabularAsksHistoricalPeriod = false;
    resultsTab->TabularPrintCaption = QStringLiteral("LABORATORY Result");
    resultsTab->TabularClickOffersGraph = false;
    resultsTab->PulmoViewZorvReport = false;
    clinicalSummaryTab->KeepOwnReloadFlag();
    clinicalSummaryTab->AddressOnItsOwnLine = true;
    // The profile is read, never edited, here; its admitting information is
    // read through the viewer's own search.
    profileTab->patientSearch = &m_search;
    profileTab->ShowForReading();
    profileTab->ReadCourseWardTable = false;

    cmdExit = ui::make<QPushButton>(this, "cmdClose", QStringLiteral("Exit"));
    cmdExit->setAutoDefault(false);
    setCancelButton(cmdExit);

    using namespace ui::layout;
    // The boxes only show the admission: the keyboard goes to the pages.
    for (QLineEdit *shown : frame3->findChildren<QLineEdit *>())
        shown->setFocusPolicy(Qt::ClickFocus);
    for (QLineEdit *wide : {txtPatient, txtPxAccount, txtDoctor2, txtDiagnosis})
        wide->setMinimumWidth(280);
    // The admission date and time whole, not its last characters.
    txtDateAdmitted->setMinimumWidth(txtDateAdmitted->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000 00:00:00 PM")) + 16);
    auto *kgLabel = new QLabel(QStringLiteral("kg."), frame3);
    auto *cmLabel = new QLabel(QStringLiteral("cm."), frame3);
    Grid { "Patient Name", txtPatient, "ADM #", txtId, "Birthdate", txtDob, "Age", txtAge, "Sex", txtSex, br,
           "Patient Account", txtPxAccount, "Hospital #", txtPno, "Status", txtStatus, "Wt.", txtWt, kgLabel,
           "B.T.", txtBloodType, br,
           "Attending Dr.", txtDoctor2, "ADM. Date", txtDateAdmitted, "Room #", txtRoom, "Ht.", txtHt, cmLabel,
           "Diet", txtAdiet, br,
           "Admitting Diagnosis", txtDiagnosis, lblPhilhealth[0], span(3, lblPhilhealth[1]) }
        .attachTo(frame3);
    // Header and pages scroll inside the window where the screen is smaller
    // than they are drawn (a 1366 x 768 laptop), rather than running past
    // the screen's edge and hiding "Exit".
    auto *content = ui::make<QWidget>(this, "fraViewing");
    Column { frame3, grow(tabSSTab1) }.attachTo(content);
    auto *scroller = ui::make<QScrollArea>(this, "scrViewing");
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setWidget(content);
    Column { grow(scroller), Row { st, cmdExit } }.attachTo(this);
    QSize wanted = content->sizeHint() + QSize(24, cmdExit->sizeHint().height() + 24);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        wanted = wanted.boundedTo(screen->availableGeometry().size() - QSize(16, 40));
    resize(wanted);

    ui::connect(this, &ui::Form::Load, this, &frmDischargeViewing::Form_Load);
    ui::connect(this, &ui::Form::Activate, this, &frmDischargeViewing::Form_Activate);
    ui::connect(tabSSTab1, &ui::TabControl::Click, this, &frmDischargeViewing::tabSSTab1_Click);
    ui::connect(profileTab, &ProfileTab::viewSummaryRequested, this,
                [this] { clinicalSummaryTab->cmdViewSummary_Click(); },
                QStringLiteral("frmDischargeViewing.cmdViewSummary_Click"));
    connect(profileTab, &ProfileTab::admittingDiagnosisLoaded, txtDiagnosis, &QLineEdit::setText);
    ui::connect(cmdExit, &QPushButton::clicked, this, [this] { ui::Forms::Unload(this); },
                QStringLiteral("frmDischargeViewing.cmdClose_Click"));
}

void frmDischargeViewing::Form_Load()
{
    for (int page = 0; page < PageCount; ++page)
        tabSSTab1->setTabVisible(page, page == PageResults || page == PageProfile || page == PageClinicalSummary);
    tabSSTab1->setTab(PageResults);
    resultsTab->ApplySettings();
    for (int tab : frmDischargeViewing_detail::kHiddenResultTabs)
        resultsTab->tabSSTab2->setTabVisible(tab, false);
    resultsTab->tabSSTab2->setTab(ResultsTab::SubXray);
}

void frmDischargeViewing::setPatient(const PatientInWork &patient)
{
    m_patient = patient;
    txtPno->setText(patient.HospNum);
    txtId->setText(patient.IdNum);
    txtRoom->setText(patient.RoomID);
    txtDateAdmitted->setText(patient.AdmissionDateText());
    txtPxAccount->setText(patient.Account);
    givePages();
}

void frmDischargeViewing::givePages()
{
    resultsTab->setPatient(m_patient);
    profileTab->setPatient(m_patient);
    clinicalSummaryTab->setPatient(m_patient);
}

void frmDischargeViewing::Form_Activate()
{
    LoadPatientHeader();
    resultsTab->LoadXrayResults();
    resultsTab->ApplyPulmoPrint();
}

void frmDischargeViewing::LoadPatientHeader()
{
    // A header that cannot be read is reported; the form stays open with
    // what the opener wrote, and the lists still read by the admission number.
    try {
        if (!m_searchConnected) {
            m_search.InitConnection(db::shared(), modStart::PatientSearch ? modStart::PatientSearch->mtsServerName()
                                                                          : QString());
            m_searchConnected = true;
        }
        m_search.Admission().Refresh();
        if (!m_search.ValidateAdmission(m_patient.IdNum))
            return;
        const clsAdmission &admission = m_search.Admission();
        PatientInWork seen = lookups::patientValue(admission, nullptr);
        seen.Account = m_patient.Account;
        txtPatient->setText(seen.DisplayName());
        txtSex->setText(seen.Sex);
        txtStatus->setText(admission.Patient().CivilStatus.Description);
        txtDob->setText(seen.BirthDateText());

        const clsHistoryRecord &history = admission.History();
        txtDiagnosis->setText(history.admittingdiagnosis);
        profileTab->txtADMDiagnosis->setText(history.admittingdiagnosis);
        profileTab->txtChiefComplaints->setText(history.chiefcomplaint);
        profileTab->txtImpression->setText(history.AdmittingImpression);
        txtHt->setText(history.Height);
        txtWt->setText(history.Weight);

        txtAge->setText(admission.Age());
        txtPno->setText(admission.HospitalNumber());
        txtRoom->setText(admission.Room().RoomID);
        txtDateAdmitted->setText(seen.AdmissionDateText());
        profileTab->txtMannerOfAdmission->setText(admission.HowAdmitted().Description);
        const clsDoctorName &doctor = admission.AttendingDoctor1();
        txtDoctor2->setText(doctor.Code.trimmed().isEmpty() ? QString() : doctor.CompleteName);

        if (m_search.PatientMaster().LoadPatient(admission.HospitalNumber())) {
            txtBloodType->setText(m_search.PatientMaster().BloodType());
            // The printouts of the admission carry the patient's own
            // address, never that of the patient open in the workspace.
            seen.Address = m_search.PatientMaster().Address().CompleteAddress;
        }
        seen.BloodType = txtBloodType->text();
        m_patient = seen;
        givePages();
    } catch (const std::exception &error) {
        // The header stays empty; the lists still load.
        modStart::ShowError(error);
    }
}

void frmDischargeViewing::tabSSTab1_Click(int previousTab)
{
    Q_UNUSED(previousTab);
    if (tabSSTab1->Tab() == PageProfile)
        profileTab->LoadPatientProfile();
    else if (tabSSTab1->Tab() == PageClinicalSummary)
        clinicalSummaryTab->LoadConfinements();
}
