#include "workspace/frmFinal.h"

#include "components/clsConfinement.h"
#include "components/clsConfinementResults.h"
#include "components/clsPatientSearch.h"
#include "components/clsRequest.h"
#include "components/clsResults.h"
#include "components/clscurrentuser.h"
#include "lookups/LookupValues.h"
#include "lookups/PatientValue.h"
#include "lookups/modStartAccountChecks.h"
#include "lookups/modStartPatientLookups.h"
#include "lookups/modStartPatientProblems.h"
#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/InBackground.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/LeaveGuard.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/SaveOutcome.h"
#include "workspace/ItemEntries.h"
#include "workspace/PatientLoad.h"
#include "startup/HospitalSettingsRead.h"
#include "startup/frmMessage.h"
#include "startup/modAutoLock.h"
#include "startup/modMouseWheel.h"
#include "startup/modStartComponents.h"
#include "startup/modStartErrors.h"
#include "startup/modStartMain.h"
#include "startup/modStartPatient.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartReports.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"
#include "startup/StationWindows.h"
#include "workspace/ctrMenu.h"
#include "workspace/frmPostDiet.h"
#include "records/frmDoctors.h"
#include "startup/modUserChecks.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractAnimation>
#include <QProgressBar>
#include <QScopeGuard>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QPushButton>
#include <QTimer>

#include <utility>

namespace {

using ui::kNotification;

// The right that guards a tab, with the refusal the nurse reads.
struct TabRight
{
    int tab;
    const char *right;
    const char *refusal;
};
constexpr TabRight kTabRights[] = {
    {frmFinal::TabResults, "10", "Sorry, you don't have access right to View Results."},
    {frmFinal::TabProfile, "11", "Sorry, you don't have access right for Patient Profile."},
    {frmFinal::TabSchedule, "12", "Sorry, you don't have access right to Schedule Operation."},
};

// Refuses a tab the nurse has no right to: the message, then the first tab.
bool refusedTab(frmFinal &form, int tab)
{
    for (const TabRight &gate : kTabRights) {
        if (gate.tab != tab)
            continue;
        if (modUserChecks::HasNurseRight(QLatin1String(gate.right)))
            return false;
        ui::MsgBox(QLatin1String(gate.refusal), ui::vbInformation, kNotification);
        form.tabSSTab1->setTab(frmFinal::TabSendRequests);
        return true;
    }
    return false;
}

/// The loading panel's bar runs (a busy bar) only while the patient loads.
/// Left running, the style animates it at every frame for as long as the
/// workspace is open: where the panel stays after the load (an admission
/// that did not validate), the window would repaint it without end.
void showLoadingBusy(QProgressBar &bar, bool busy)
{
    bar.setRange(0, busy ? 0 : 1);
    bar.setValue(0);
    if (busy)
        return;
    // The style's animation of the bar is the bar's child; the style stops
    // it only when it paints a bar with some progress, which an empty one
    // never has. Stopped, it is deleted, and a bar of no range starts none.
    for (QAbstractAnimation *animation : bar.findChildren<QAbstractAnimation *>(Qt::FindDirectChildrenOnly))
        animation->stop();
}

} // namespace

clsPatientSearch &frmFinal::patientSearch()
{
    if (!modStart::PatientSearch)
        throw db::DbError(QStringLiteral("The patient-search component is not available."), QStringLiteral("frmFinal"));
    return *modStart::PatientSearch;
}

frmFinal::frmFinal(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmFinal"));
    setWindowTitle(QStringLiteral("Nursing Services"));
    // Built once for the station and handed each patient in turn: leaving
    // the workspace parks it, leaving the station destroys it.
    ui::Forms::keep(this);
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);

    pctMeter = ui::make<QFrame>(this, "pctMeter");
    pctMeter->setFrameShape(QFrame::Panel);
    lblLabel8[35] = ui::make<QLabel>(this, "lblLabel8(35)", "Loading Patient Records");
    prgMeter = ui::make<QProgressBar>(this, "prgMeter");
    // A bar of no measure: it runs, or it rests empty.
    prgMeter->setTextVisible(false);
    showLoadingBusy(*prgMeter, false);

    makeTabs();

    // The label is placed by hand: the banner puts it right under the tabs
    // when the outstanding balance is shown, and leaves it hidden otherwise.
    lblOutstanding = ui::make<QLabel>(this, "lblOutstanding", "Outstanding Balance: ");
    lblOutstanding->hide();

    ctrMenu1 = ui::make<ctrMenu>(this, "ctrMenu1");
    Timer2 = ctrMenu1->tmrDiagnosis;
    StatusBar1 = ui::make<ui::StatusBar>(this, "StatusBar1");
    StatusBar1->setPanelCount(8);
    StatusBar1->setSizeGripEnabled(false);

    Timer1 = ui::make<QTimer>(this, "Timer1");
    Timer1->setInterval(1);
    tmrRefresh = ui::make<QTimer>(this, "tmrRefresh");
    tmrRefresh->setInterval(60000);
    // The vital signs' clock, set from the server's each minute, read on
    // the background thread: a minute the database does not answer keeps
    // the time shown.
    ui::connect(tmrRefresh, &QTimer::timeout, vitalSignsTab, [this] { vitalSignsTab->tmrRefresh_Timer(); },
                QStringLiteral("frmFinal.tmrRefresh"));
    // The minute's tick reads the banner too, while the nurse works in the
    // workspace itself (not behind a form of hers, which the news would
    // cover): a discharge or room transfer made at another station is told
    // within the minute.
    ui::connect(tmrRefresh, &QTimer::timeout, this, [this] {
        if (PatientLoaded && isActiveWindow())
            LoadBanner();
    }, QStringLiteral("frmFinal.tmrRefresh.banner"));

    using namespace ui::layout;
    // The header, the tabs and the side menu scroll inside the window where
    // the screen is smaller than they are drawn (a 1366 x 768 laptop), rather
    // than running past the screen's edge.
    auto *content = ui::make<QWidget>(this, "fraWorkspace");
    // The balance sits in the space kept for it under the tabs, inside the
    // scrolled contents: a child of the window itself lay behind them.
    lblOutstanding->setParent(content);
    lblOutstanding->hide();
    Row {
        grow(Column {
            fraPatientInfo,
            Group(pctMeter, Row { lblLabel8[35], grow(prgMeter) }),
            grow(tabSSTab1),
            Space{lblOutstanding->sizeHint().height()},
        }),
        // The two precaution buttons one above the other: side by side, the
        // menu's width cut a precaution's name ("Droplet Precaution").
        Column { cmdPrecautions, cmdNewPrecautions, ctrMenu1, st },
    }.attachTo(content);
    auto *scroller = ui::make<QScrollArea>(this, "scrWorkspace");
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setWidget(content);
    Column { grow(scroller), StatusBar1 }.attachTo(this);
    layout()->setContentsMargins(0, 0, 0, 0);
    // The window opens at the size its contents are drawn at, within the
    // screen it opens on.
    QSize wanted = content->sizeHint() + QSize(0, StatusBar1->sizeHint().height());
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        wanted = wanted.boundedTo(screen->availableGeometry().size() - QSize(16, 40));
    resize(wanted);
    fraPatientInfo->setTitle(QString());
    ApplyResolutionSetting();

    // A typed apostrophe never reaches a box of the workspace.
    ui::KeyHook::preview(this)->setSwallowApostrophe(true);
    ui::connect(ui::KeyHook::on(txtPatient), &ui::KeyHook::KeyPress, this, &frmFinal::txtPatient_KeyPress);

    ui::connect(this, &ui::Form::Load, this, &frmFinal::Form_Load);
    ui::connect(this, &ui::Form::Activate, this, &frmFinal::Form_Activate);
    ui::connect(this, &ui::Form::Deactivate, this, &frmFinal::Form_Deactivate);
    ui::connect(Timer1, &QTimer::timeout, this, &frmFinal::Timer1_Timer);
    ui::connect(tabSSTab1, &ui::TabControl::Click, this, &frmFinal::tabSSTab1_Click);
    ui::connect(cmdShowdoctor, &QPushButton::clicked, this, &frmFinal::cmdShowdoctor_Click);
    ui::connect(ui::KeyHook::preview(this), &ui::KeyHook::KeyDown, this, &frmFinal::Form_KeyDown);
}

frmFinal::~frmFinal() = default;

void frmFinal::makeTabs()
{
    requestTab->RequestsChanged = [this] { Get_CanPenProc(); };
    requestTab->ReloadExamLists = [this](const std::optional<QList<db::Recordset>> &settings) { loadExams(false, settings); };
    requestTab->PrintPendingEnabled = [this] { return activityTab->PrintPendingEnabled; };
    activityTab->EnableWorkspace = [this](bool enabled) {
        fraPatientInfo->setEnabled(enabled);
        if (enabled)
            tabSSTab1->setEnabled(true);
    };

    // A tab taller than the window scrolls rather than holding the
    // workspace's tabs at its own height.
    auto *vitalSigns = new QScrollArea(this);
    vitalSigns->setFrameShape(QFrame::NoFrame);
    vitalSigns->setWidgetResizable(true);
    vitalSigns->setWidget(vitalSignsTab);
    tabSSTab1->addTab(requestTab, QStringLiteral("&Send Requests"));
    tabSSTab1->addTab(activityTab, QStringLiteral("Nurses Activity Request"));
    tabSSTab1->addTab(resultsTab.page(), QStringLiteral("&View  Results"));
    tabSSTab1->addTab(vitalSigns, QStringLiteral("Vita&l Signs"));
    tabSSTab1->addTab(notesTab.page(), QStringLiteral("&Nurses Notes"));
    tabSSTab1->addTab(profileTab.page(), QStringLiteral("Patient Pro&file"));
    tabSSTab1->addTab(clinicalSummaryTab.page(), QStringLiteral("&Clinical Summary"));
    tabSSTab1->addTab(scheduleTab.page(), QStringLiteral("Schedule Operation"));

    // The label arrays the tabs share with the shell, by their indexes.
    lblInfo = requestTab->lblInfo;
    lblLabel8.insert(requestTab->lblLabel8);
    lblLabel8[29] = vitalSignsTab->lblRemarksCaption;
    lblBp[2] = vitalSignsTab->lblRemarks;
    lblPendingRequest = activityTab->lblPendingRequest;
    mshflexProcessed[3] = vitalSignsTab->mshflexProcessed;
}

void frmFinal::readyResultsTab(ResultsTab &tab)
{
    tab.setIdleLockRunning = [](bool running) {
        if (stationWindows().IdleTimer)
            stationWindows().IdleTimer(running);
    };
    tab.hasNurseRight = [](const QString &right) { return modUserChecks::HasNurseRight(right); };
    tab.askReportPeriod = [](const QString &caption) -> std::optional<ReportPeriod> {
        if (!stationWindows().AskReportPeriod)
            return std::nullopt;
        return stationWindows().AskReportPeriod(caption);
    };
    tab.setPatient(Patient);
    tab.ApplySettings();
    tab.ApplyPulmoPrint();
}

void frmFinal::readyNotesTab(NotesTab &tab)
{
    tab.setPatient(Patient);
    tab.SetNotesFormat(modStart::Parameters().NursesNotes_FDARFormat());
}

void frmFinal::readyProfileTab(ProfileTab &tab)
{
    // The profile's admitting diagnosis is the patient's, which the header
    // shows.
    ui::connect(&tab, &ProfileTab::admittingDiagnosisLoaded, this, [this](const QString &diagnosis) {
        PatientInWork changed = Patient;
        changed.AdmittingDiagnosis = diagnosis;
        ShowPatient(changed);
    }, QStringLiteral("frmFinal.admittingDiagnosisLoaded"));
    ui::connect(&tab, &ProfileTab::viewSummaryRequested, this,
                [this] { clinicalSummaryTab->cmdViewSummary_Click(); }, QStringLiteral("frmFinal.cmdViewSummary_Click"));
    tab.setPatient(Patient);
    tab.tabPatientProfile->setTabVisible(2, modStart::ClientName != QLatin1String("PELNO"));
    showAdmissionTexts(tab);
}

void frmFinal::showAdmissionTexts(ProfileTab &tab) const
{
    tab.txtADMDiagnosis->setText(LoadedAdmissionTexts.admittingDiagnosis);
    tab.txtChiefComplaints->setText(LoadedAdmissionTexts.chiefComplaint);
    tab.txtImpression->setText(LoadedAdmissionTexts.impression);
    tab.txtMannerOfAdmission->setText(LoadedAdmissionTexts.mannerOfAdmission);
}

void frmFinal::ShowAdmissionHistory(const QString &admittingDiagnosis, const QString &chiefComplaint)
{
    LoadedAdmissionTexts.admittingDiagnosis = admittingDiagnosis;
    LoadedAdmissionTexts.chiefComplaint = chiefComplaint;
    profileTab.ifBuilt([&](ProfileTab &tab) {
        tab.txtADMDiagnosis->setText(admittingDiagnosis);
        tab.txtChiefComplaints->setText(chiefComplaint);
    });
}

void frmFinal::readyScheduleTab(ScheduleTab &tab)
{
    tab.setPatient(Patient);
    tab.ApplySettings();
}

// ---- The patient in work

void frmFinal::OpenPatient(const QString &idNum, const QString &hospNum)
{
    ForgetPatient();
    PatientInWork opened;
    opened.IdNum = idNum;
    opened.HospNum = hospNum;
    opened.StationID = modStart::StationID;
    ShowPatient(opened);
}

void frmFinal::ForgetPatient()
{
    // Orders never go to another patient than the one they were chosen for.
    requestTab->ForgetPatient();
    activityTab->ForgetPatient();
    vitalSignsTab->ForgetPatient();
    resultsTab.discard();
    notesTab.discard();
    profileTab.discard();
    clinicalSummaryTab.discard();
    scheduleTab.discard();
    LoadedAdmissionTexts = {};
    PatientRowsReadByLoad.reset();
    fraPatientInfo->showLatestProblem(QString());
    lblPhilhealth[1]->setText(QStringLiteral(" "));
    lblOutstanding->hide();
    setWindowTitle(QStringLiteral("Nursing Services"));
    ctrMenu1->ForgetPatient();
}

void frmFinal::ShowPatient(const PatientInWork &patient)
{
    Patient = patient;
    fraPatientInfo->showPatient(Patient);
    requestTab->setPatient(Patient);
    activityTab->setPatient(Patient);
    vitalSignsTab->setPatient(Patient);
    notesTab.ifBuilt([this](NotesTab &tab) { tab.setPatient(Patient); });
    profileTab.ifBuilt([this](ProfileTab &tab) { tab.setPatient(Patient); });
    clinicalSummaryTab.ifBuilt([this](ClinicalSummaryTab &tab) { tab.setPatient(Patient); });
    scheduleTab.ifBuilt([this](ScheduleTab &tab) { tab.setPatient(Patient); });
    resultsTab.ifBuilt([this](ResultsTab &tab) { tab.setPatient(Patient); });
    precautions->setPatient(Patient);
}

void frmFinal::ApplyCashBasis(const patientNotices::CashBasis &open)
{
    ctrMenu1->cmdMenuEnable(10, open.clinicalAssessment);
    requestTab->ApplyCashBasis(open);
    if (open.pharmacy)
        ctrMenu1->cmdMenuEnable(2, true);
    if (open.centralSupplies)
        ctrMenu1->cmdMenuEnable(3, true);
}

namespace {

void showBanner(frmFinal &workspace, const std::optional<modStart::PatientBanner> &banner)
{
    if (!banner)
        return;
    workspace.setWindowTitle(banner->caption);
    if (!banner->outstanding.isNull()) {
        QLabel *outstanding = workspace.lblOutstanding;
        outstanding->move(outstanding->x(), workspace.tabSSTab1->y() + workspace.tabSSTab1->height());
        outstanding->setText(banner->outstanding);
        outstanding->adjustSize();
        outstanding->show();
    }
}

} // namespace

void frmFinal::LoadBanner()
{
    // Read on the background thread, for the admission shown, and painted
    // only while the workspace still shows that admission. It paints the
    // banner and sets nothing of the whole program: the request details'
    // transplant and dialysis codes are those the patient's load read (and
    // the request details' own dialog sets). A database that does not answer
    // leaves the banner as it was.
    const modStart::PatientBannerAsk ask = modStart::PatientBannerAsk::now(Patient.IdNum);
    // The header's values another computer may change come along: the
    // room, the diet, the height and weight and the doctors as they stand
    // on file go into the patient, which the forms opened after take.
    using Read = std::pair<std::optional<modStart::PatientBannerRows>, patientLoad::HeaderOnFile>;
    m_work.readInBackground<Read>(
        QStringLiteral("frmFinal.LoadBanner"), [this] { return QVariant(Patient.IdNum); },
        [ask] { return Read{modStart::ReadPatientBanner(ask), patientLoad::ReadHeaderOnFile(ask.IDNum)}; },
        [this](const Read &read) {
            if (read.first)
                showBanner(*this, read.first->banner);
            TakeAdmissionOnFile(read.second);
        });
}

void frmFinal::TakeAdmissionOnFile(const patientLoad::HeaderOnFile &onFile)
{
    // No box while a save of hers holds the server's locks: the next read
    // finds the same news and tells it.
    if (db::shared().inTransaction())
        return;
    // A workspace left (or loading its patient again) holds no patient the
    // nurse is working on: her own discharge or transfer closes it.
    if (!PatientLoaded || !isVisible())
        return;
    // Told once: the patient takes what was found, and the next read finds
    // nothing new.
    patientLoad::HeaderNews news = patientLoad::NewsOf(Patient, onFile);
    if (news.told.isEmpty())
        return;
    if (news.patient.RoomID != Patient.RoomID) {
        // The room's classes go with the room: what is charged after prices
        // at the class of the room she is in now. Read before anything is
        // taken: a database that does not answer leaves the news for the
        // next tick.
        clsAdmission &admission = patientSearch().Admission();
        admission.Refresh();
        const PatientInWork moved = patientLoad::FromAdmission(Patient, admission);
        news.patient.RoomClassID = moved.RoomClassID;
        news.patient.RequestRoomClassID = moved.RequestRoomClassID;
    }
    if (news.dietId)
        modStart::PatientDietID = *news.dietId;
    if (news.attendingDoctorCode)
        modStart::AttendingDoctorCode = *news.attendingDoctorCode;
    ShowPatient(news.patient);
    ui::MsgBox(news.told.join(QStringLiteral("\r\n")), ui::vbInformation, QStringLiteral("Notification"));
}

// ---- Load and the deferred patient load

void frmFinal::Form_Load()
{
    try {
        pctMeter->setEnabled(true);
        pctMeter->setVisible(true);
        showLoadingBusy(*prgMeter, true);
        PatientLoaded = false;
        tabSSTab1->setEnabled(false);
        tabSSTab1->setTab(TabSendRequests);
        profileTab.ifBuilt([](ProfileTab &tab) { tab.tabPatientProfile->setTab(0); });
        ApplyResolutionSetting();

        loadExams(true);
        SettingsReadByLoad = true;

        modStart::AllowReportPrint = true;
        if (!modWorkspace::WheelHookInstalled) {
            MouseWheelSetup();
            modWorkspace::WheelHookInstalled = true;
        }

        clsParameters &settings = modStart::Parameters();
        const QString serverName = modStart::CurrentUser ? modStart::CurrentUser->servername() : QString();
        if (!settings.HideServerIP())
            StatusBar1->setPanel(8, QStringLiteral("Server Name : ") + serverName);
        else if (serverName == settings.LiveServer())
            StatusBar1->setPanel(8, QStringLiteral("LIVE SERVER"));
        else if (serverName == settings.TestServer())
            StatusBar1->setPanel(8, QStringLiteral("TEST SERVER"));
        else
            StatusBar1->setPanel(8, QStringLiteral("UNKNOWN SERVER"));

        tabSSTab1->setTab(TabSendRequests);

        resultsTab.ifBuilt(&ResultsTab::ApplySettings);
        scheduleTab.ifBuilt(&ScheduleTab::ApplySettings);

        Timer1->start();

        ctrMenu1->ApplySettings();
        // Both ways: the workspace is kept for the station's patients, and
        // a setting may have changed since the last opening.
        tabSSTab1->setTabCaption(TabVitalSigns, settings.ShowInOutFluid() ? QStringLiteral("Vita&l Signs / Fluid (In & Out)")
                                                                          : QStringLiteral("Vita&l Signs"));
        Label2->setVisible(settings.ShowCovidPatients());
        Shape2->setVisible(settings.ShowCovidPatients() && !Label2->text().trimmed().isEmpty());
        notesTab.ifBuilt([&settings](NotesTab &tab) { tab.SetNotesFormat(settings.NursesNotes_FDARFormat()); });
        modStart::RequestSchedule.clear();
        activityTab->ApplySettings();
        vitalSignsTab->ApplySettings();
    } catch (const std::exception &error) {
        // The patient still loads: the nurse sees the header and can leave.
        modStart::ShowError(error, QStringLiteral("frmFinal.Form_Load"), QString());
        if (!Timer1->isActive())
            Timer1->start();
    }
}

void frmFinal::Timer1_Timer()
{
    // However the load ends, the bar stops with it.
    const auto loaded = qScopeGuard([this] { showLoadingBusy(*prgMeter, false); });
    try {
        // Setting changes apply to each newly opened patient: read once per
        // opening, by the exam lists of the load when they ran.
        if (!std::exchange(SettingsReadByLoad, false))
            modStart::LoadHospitalSettings();
        Timer1->stop();
        tmrRefresh->start();
        LoadPatientInfo();
        vitalSignsTab->Get_VitalSigns();
        const bool transferChecked = std::exchange(RoomTransferChecked, false);
        if (!transferChecked && modStart::ClientName != QLatin1String("ZORV") &&
            !modStart::Parameters().DisableRoomTransferNotice()) {
            // The notice waits on the nurse: what follows reads afresh.
            LoadedAdmission = nullptr;
            QString roomEntered;
            if (!patientNotices::ConfirmRoomTransfer(m_settleRoomTransfer, Patient, &roomEntered)) {
                ctrMenu1->cmdMenu_Click(12);
                return;
            }
            // The transfer she confirmed moved the patient: the header shows
            // the room he is in now.
            if (!roomEntered.isEmpty()) {
                PatientInWork moved = Patient;
                moved.RoomID = roomEntered;
                ShowPatient(moved);
            }
        }
        precautions->Show(modStart::ShowPrecautions, modStart::Parameters().EnableNewPrecaution(), LoadedAdmission);
        LoadedAdmission = nullptr;
        PatientLoaded = true;
    } catch (const std::exception &error) {
        // The workspace stays, with its way out open (below).
        LoadedAdmission = nullptr;
        Timer1->stop();
        modStart::ShowError(error, QStringLiteral("frmFinal.Timer1"), QString());
        // A workspace whose patient did not load can still be left.
        ctrMenu1->cmdMenuEnable(12, true);
        ctrMenu1->cmdMenuEnable(13, true);
    }
}

void frmFinal::LoadPatientInfo()
{
    clsParameters &settings = modStart::Parameters();
    // Rows the opening read with the settings serve this load only.
    const std::optional<patientLoad::PatientRows> readByOpening = std::exchange(PatientRowsReadByLoad, std::nullopt);
    if (scheduleTab.isBuilt())
        scheduleTab->ResetScheduleClearances();
    else
        ScheduleTab::ResetSavedClearances();
    ctrMenu1->cmdMenuEnable(9, !modStart::NoRoomTransfer);
    // One read of the admission serves the cash-basis flags and the header.
    clsPatientSearch &search = patientSearch();
    const bool admitted = search.ValidateAdmission(Patient.IdNum);
    LoadedAdmission = admitted ? &search.Admission() : nullptr;
    ApplyCashBasis(patientNotices::ReadCashBasis(Patient, search, admitted));

    modStart::PHICMembership.clear();
    modStart::AdmissionType.clear();
    QString nbbFlag;
    lblPhilhealth[1]->setText(QStringLiteral(" "));

    if (admitted) {
        const clsAdmission &admission = search.Admission();
        ShowPatient(patientLoad::FromAdmission(Patient, admission));
        const clsHistoryRecord &history = admission.History();
        LoadedAdmissionTexts = {history.admittingdiagnosis, history.chiefcomplaint, history.AdmittingImpression,
                                admission.HowAdmitted().Description};
        profileTab.ifBuilt([this](ProfileTab &tab) { showAdmissionTexts(tab); });
        patientLoad::ReadPatientMaster(Patient, search.PatientMaster());

        // The diet order, the no-balance-billing mark and the banner of the
        // admission: one read of its ward row. The banner is shown, and sets
        // what it sets, at its own place further down. The latest patient
        // problem, where the hospital shows it, comes too, and so do the
        // rows of the insurer line: read by the opening with the settings,
        // unless they were asked of another patient or in another shape.
        const bool showProblem = settings.ShowCovidPatients();
        const patientLoad::PatientAsk ask = patientLoad::PatientAsk::now(Patient);
        const patientLoad::PatientRows rows = readByOpening && readByOpening->asked == ask
                                                  ? *readByOpening
                                                  : patientLoad::ReadPatientRows(ask);
        const patientLoad::WardRow ward = patientLoad::WardRowOf(rows);
        Patient.Diet = ward.diet;
        ShowPatient(Patient);
        nbbFlag = ward.nbbFlag;
        if (showProblem)
            fraPatientInfo->showLatestProblem(ward.latestProblem);
        lblPhilhealth[1]->setText(patientLoad::InsurerLineOf(rows));

        Get_CanPenProc();
        pctMeter->setVisible(false);
        RefreshDiagnosis(false);
        showBanner(*this, modStart::PatientBannerFrom(ward.row, Patient.IdNum));
    } else if (settings.ShowCovidPatients()) {
        fraPatientInfo->showLatestProblem(modStart::GetLatestPatientProblem(Patient.IdNum));
    }

    if (nbbFlag.isNull())
        nbbFlag = modStart::GetNBBFlag(Patient.IdNum);
    if (nbbFlag == QLatin1String("Y"))
        lblPhilhealth[1]->setText(lblPhilhealth[1]->text() + QStringLiteral(" (NO BALANCE BILLING PATIENT)"));
    ctrMenu1->cmdMenuEnable(12, true);
    ctrMenu1->cmdMenuEnable(13, true);
}

void frmFinal::RefreshDiagnosis(bool readAgain)
{
    clsAdmission &admission = patientSearch().Admission();
    // The patient load has just read the admission; later callers read it again.
    if (readAgain)
        admission.Refresh();
    ctrMenu1->BlinkDiagnosis(admission.History().admittingdiagnosis.isEmpty() ||
                             admission.History().chiefcomplaint.isEmpty());
}

void frmFinal::Timer2_Timer()
{
    ctrMenu1->tmrDiagnosis_Timer();
}

// ---- Activation, keys, unloading

void frmFinal::Form_Activate()
{
    clsParameters &settings = modStart::Parameters();
    resultsTab.ifBuilt(&ResultsTab::ApplyPulmoPrint);
    if (settings.NurseAutoLock()) {
        if (stationWindows().IdleTimer)
            stationWindows().IdleTimer(true);
        modStart::TouchAutoLock();
    }
    if (ActivatedOnce) {
        // Back in the workspace, the balance is read again unasked, and with
        // it a discharge or room transfer made at another station: a busy
        // database leaves the banner as it was.
        if (settings.ShowOutstandingBalance())
            LoadBanner();
    } else {
        ActivatedOnce = true;
    }
}

void frmFinal::Form_Deactivate()
{
    // The idle lock counts only while the list or the workspace is in front.
    if (modStart::Parameters().NurseAutoLock()) {
        if (stationWindows().IdleTimer)
            stationWindows().IdleTimer(false);
    }
}

void frmFinal::Form_Unload()
{
    activityTab->RequestGridMaximised = false;
}

bool frmFinal::PagesMayLeave()
{
    // Each tab page that guards typed work of its own (a guard whose owner
    // is no window) is asked; the nurse's Yes lets that work go.
    for (ui::LeaveGuard *page : findChildren<ui::LeaveGuard *>()) {
        const auto *owner = qobject_cast<QWidget *>(page->parent());
        if (!owner || owner->isWindow())
            continue;
        if (!page->mayLeave())
            return false;
        page->markClean();
    }
    return true;
}

void frmFinal::closeEvent(QCloseEvent *event)
{
    // The patient goes with the workspace (the list, another patient, the
    // window's X): typing on a tab that was not saved is asked about first.
    bool go = true;
    ui::guard(QStringLiteral("frmFinal.Form_QueryUnload"), [&] { go = PagesMayLeave(); });
    if (!go) {
        event->ignore();
        return;
    }
    ui::Form::closeEvent(event);
    if (event->isAccepted())
        ui::guard(QStringLiteral("frmFinal.Form_Unload"), [this] { Form_Unload(); });
}

void frmFinal::txtPatient_KeyPress(int &keyAscii)
{
    keyAscii = QChar(keyAscii).toUpper().unicode();
}

void frmFinal::ShowDoctors()
{
    frmDoctors &doctors = ui::form<frmDoctors>();
    doctors.SMSMode = false;
    doctors.IdNum = Patient.IdNum;
    doctors.PName = Patient.DisplayName();
    ui::showModal(doctors);

    // The doctors as they now stand on file go into the patient, which
    // every redraw of the header shows.
    clsAdmission &admission = patientSearch().Admission();
    admission.Refresh();
    modStart::AttendingDoctorCode = admission.AttendingDoctor1().Code;
    PatientInWork changed = Patient;
    changed.AttendingDoctor = admission.AttendingDoctor1().CompleteName;
    changed.SecondAttendingDoctor = admission.AttendingDoctor2().CompleteName;
    changed.AdmittingDoctor = admission.AdmittingDoctor().CompleteName;
    ShowPatient(changed);
}

void frmFinal::cmdShowdoctor_Click()
{
    if (!modStart::CheckTransactionPrerequisites(Patient))
        return;
    ShowDoctors();
}

void frmFinal::PostNewDiet()
{
    if (const std::optional<frmPostDiet::Posted> posted = frmPostDiet::ask(Patient)) {
        PatientInWork ordered = Patient;
        ordered.Diet = posted->diet;
        modStart::PatientDietID = posted->dietId;
        ShowPatient(ordered);
    }
    // The diet on file once the order closed, another station's order
    // included; both empty for an admission without its ward row.
    const lookups::DietOnFile diet = lookups::dietOnFile(Patient.IdNum);
    PatientInWork onFile = Patient;
    onFile.Diet = diet.diet;
    modStart::PatientDietID = diet.dietId;
    ShowPatient(onFile);
}

// ---- Leaving

bool frmFinal::HasUnsentOrders() const
{
    return !Orders.isEmpty();
}

bool frmFinal::OfferToSendOrders()
{
    if (!HasUnsentOrders())
        return true;
    // Only YES sends; the window closed without an answer sends nothing.
    if (frmMessage::ask() != true)
        return true;
    tabSSTab1->setTab(TabSendRequests);
    if (SendOrdersOnLeaving)
        SendOrdersOnLeaving(*this);
    else
        cmdSave_Click();
    // A completed save empties the orders grid.
    return !HasUnsentOrders();
}

void frmFinal::cmdExit_Click()
{
    // Orders the nurse chose to send and that a save did not send keep the
    // workspace open, as going back to the list does.
    if (!OfferToSendOrders())
        return;
    if (ui::MsgBox(QStringLiteral("Do you want to exit the station?"), ui::vbQuestion | ui::vbYesNo,
                   QStringLiteral("Confirmation")) == ui::vbNo) {
        // She stays: a new start that asked this copy to close while she
        // was asked gives way to her.
        modStart::StayForNurse(QStringLiteral("the nurse answered No to exiting the station"));
        return;
    }
    if (!PagesMayLeave())
        return;
    requestTab->UnloadRequestForms();
    ui::discard<frmFinal>();
    if (modStart::RequestActivity)
        modStart::RequestActivity->Class_Terminate();
    if (modStart::ResultsActivity)
        modStart::ResultsActivity->Class_Terminate();
    if (modStart::ConfinementActivity)
        modStart::ConfinementActivity->Class_Terminate();
    if (modStart::ConfinementResultsActivity)
        modStart::ConfinementResultsActivity->Class_Terminate();
    modWorkspace::ExitStationClicked = true;
    modWorkspace::WheelHookInstalled = false;
}

void frmFinal::ReloadWorkspace()
{
    OfferToSendOrders();
    Timer1->start();
    Form_Load();
    tabSSTab1->setTab(TabSendRequests);
}

// ---- The tabs

void frmFinal::LoadExams()
{
    loadExams(false);
}

void frmFinal::readSettings(bool withPatientRows, const std::optional<QList<db::Recordset>> &settings)
{
    PatientRowsReadByLoad.reset();
    if (!withPatientRows) {
        // A new batch after a send starts on the settings that Save's checks
        // read with them, in their trip; else they are read now.
        if (settings) {
            modStart::ApplyHospitalSettings(settings->at(0), settings->at(1), settings->at(2));
            return;
        }
        modStart::LoadHospitalSettings();
        return;
    }
    // An opening reads the settings afresh, and with them the patient's
    // rows the header shows: one trip to the server. The rows are asked in
    // the shape the settings as last read give them; the load asks them
    // again where the settings read now give another.
    const patientLoad::PatientAsk ask = patientLoad::PatientAsk::now(Patient);
    db::Batch batch(db::shared());
    modStart::AskHospitalSettings(batch);
    patientLoad::AskPatientRows(batch, ask);
    QList<db::Recordset> answers;
    try {
        answers = batch.answerEach({"settings and patient's rows", "questions", QStringLiteral("STATION..tbNursing_Settings")});
    } catch (const std::exception &error) {
        // A table the server refuses costs only its own settings, read one
        // table at a time as at any other reading of them; the patient's
        // rows are then read by the load, which tells a refusal of theirs.
        // A database that does not answer goes on to the caller, as a
        // settings read alone does.
        if (ui::isDatabaseFault(error))
            throw;
        modStart::LoadHospitalSettings();
        return;
    }
    modStart::ApplyHospitalSettings(answers.at(0), answers.at(1), answers.at(2));
    PatientRowsReadByLoad = patientLoad::TakePatientRows(ask, answers, modStart::kHospitalSettingsAnswers);
}

void frmFinal::loadExams(bool withPatientRows, const std::optional<QList<db::Recordset>> &settings)
{
    // The settings and the report list first: a list the database cannot
    // give stops the reload before the exam lists are emptied.
    readSettings(withPatientRows, settings);
    modStart::CashBasisBypass.reset();
    // The header's insurer line is the patient load's: it empties and
    // fills it itself. A reload after a send keeps the header whole.
    activityTab->LoadReportList();
    cmdViewSOP->setVisible(modStart::isshowSOP);
    // Both ways: the workspace is kept for the station.
    const bool pelno = modStart::ClientName == QLatin1String("PELNO");
    tabSSTab1->setTabCaption(TabProfile, pelno ? QStringLiteral("Patient Assessment") : QStringLiteral("Patient Pro&file"));
    profileTab.ifBuilt([pelno](ProfileTab &tab) { tab.tabPatientProfile->setTabVisible(2, !pelno); });
    requestTab->LoadExams();
}

void frmFinal::Get_CanPenProc()
{
    // The activity tab holds the header still while its grids fill (now, or
    // when it is next shown); the tabs open once the reading was asked for.
    activityTab->Get_CanPenProc();
    tabSSTab1->setEnabled(true);
}

void frmFinal::Reload_PendingRequests()
{
    activityTab->Reload_PendingRequests();
}

void frmFinal::CountRequests()
{
    requestTab->CountRequests();
}

void frmFinal::cmdSave_Click()
{
    requestTab->cmdSave_Click();
}

bool frmFinal::RequestsSent() const
{
    return requestTab->RequestsSent;
}

void frmFinal::CSR()
{
    itemEntries::CSR(Patient, [this] { Get_CanPenProc(); });
}

void frmFinal::PharmacyRequest()
{
    itemEntries::PharmacyRequest(Patient, [this] { Get_CanPenProc(); });
}

void frmFinal::PostCharges()
{
    itemEntries::PostCharges(Patient);
}

void frmFinal::Post_Assessment()
{
    itemEntries::Post_Assessment(Patient);
}


void frmFinal::tabSSTab1_Click(int previousTab)
{
    Q_UNUSED(previousTab);
    try {
        const int tab = tabSSTab1->Tab();
        if (tab != TabSendRequests && !modStart::CheckTransactionPrerequisites(Patient)) {
            tabSSTab1->setTab(TabSendRequests);
            return;
        }
        switch (tab) {
        case TabActivity:
            activityTab->ArrangeRequestGrids();
            activityTab->LayoutActivityTab();
            break;
        case TabResults:
            if (refusedTab(*this, tab))
                return;
            // Made with the patient, and kept current by ShowPatient.
            resultsTab->Shown();
            break;
        case TabVitalSigns:
            vitalSignsTab->Shown();
            break;
        default:
            break;
        }
        modStart::NeedLoadVitalSigns = false;
        switch (tab) {
        case TabNotes:
            if (!notesTab->mayReload())
                break;
            notesTab->LoadShifts();
            notesTab->LoadNurseNotes();
            break;
        case TabProfile:
            profileTab->LayoutProfileTab(0);
            if (refusedTab(*this, tab))
                return;
            profileTab->LoadPatientProfile();
            break;
        case TabClinicalSummary:
            clinicalSummaryTab->Shown();
            break;
        case TabSchedule:
            scheduleTab->LayoutScheduleTab();
            if (refusedTab(*this, tab))
                return;
            scheduleTab->Shown();
            break;
        default:
            break;
        }
        resultsTab.ifBuilt([](ResultsTab &tab) { tab.tabSSTab2->setTab(0); });
    } catch (const std::exception &error) {
        // A tab that could not be checked or loaded is not shown.
        modStart::ShowError(error, QStringLiteral("frmFinal.tabSSTab1_Click"), QString());
        tabSSTab1->setTab(TabSendRequests);
    }
}

// ---- The mouse wheel

void frmFinal::MouseWheel(int mouseKeys, int rotation, int xpos, int ypos)
{
    for (ui::FlexGrid *grid : findChildren<ui::FlexGrid *>()) {
        if (modMouseWheel::IsPointInWindow(grid, xpos, ypos))
            modMouseWheel::ScrollGridByWheel(grid, mouseKeys, rotation, xpos, ypos);
    }
}

void frmFinal::MouseWheelSetup()
{
    modMouseWheel::InstallWheelHook(this);
}

void frmFinal::MousewheelUnload()
{
    modMouseWheel::RemoveWheelHook(this);
}
