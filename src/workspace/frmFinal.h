#pragma once

// The patient workspace ("Nursing Services"): the header of the patient in
// work, the tabs of the nurse's work for that patient, the function keys and
// the side menu. The patient list opens it with the admission and hospital
// numbers (OpenPatient) and shows the form modally; the patient loads from a
// one-shot timer once the window is on screen.
//
// frmFinal is the shell: patient load, tab switch, keys, leaving. The header
// is a PatientHeader, the patient load's reads are patientLoad's functions.
// Each tab is a class of the area that owns it, given the patient value:
// requests/ (RequestTab, ActivityTab, ScheduleTab), results/ (ResultsTab),
// records/ (vital signs, notes, profile and clinical summary). The tabs the
// patient load fills are made with the shell, which keeps pointers into them
// under the controls' established names; the others are made when the nurse
// first opens them (ui::Deferred), and the shell reaches them only once they
// are made. What a key runs belongs to its area too (the discharge order's
// checks and the statement of account to discharge/), and so do the patient
// load's notices (station/PatientNotices).

#include "lookups/RoomTransfers.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DeferredPage.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Layout.h"
#include "platform/ui/WindowWork.h"
#include "records/ClinicalSummaryTab.h"
#include "records/NotesTab.h"
#include "records/ProfileTab.h"
#include "records/VitalSignsTab.h"
#include "requests/ActivityTab.h"
#include "requests/OrderBatch.h"
#include "requests/RequestTab.h"
#include "requests/ScheduleTab.h"
#include "results/ResultsTab.h"
#include "startup/PatientInWork.h"
#include "station/PatientNotices.h"
#include "workspace/PatientHeader.h"
#include "workspace/PatientLoad.h"

#include <QMap>
#include <QVariant>

#include <array>
#include <functional>
#include <optional>

class clsAdmission;
class clsPatientSearch;
class QCalendarWidget;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class QTreeWidget;
class ctrMenu;
class frmPharmacyRequest;

namespace ui {
class CheckListBox;
class DatePicker;
class FlexGrid;
class ImageList;
class StatusBar;
class TabControl;
} // namespace ui

namespace ui {
class RichTextBox;
}

namespace patientNotices {
struct CashBasis;
}

/// The global flags of the workspace.
namespace modWorkspace {
/// True once a workspace handed its window to the wheel-hook installer;
/// every way of leaving the workspace clears it, so the next one installs
/// it again.
inline bool WheelHookInstalled = false;
/// True when the nurse left the station from inside the workspace (Exit
/// Station); whoever opened the workspace reads it when it returns.
inline bool ExitStationClicked = false;
} // namespace modWorkspace

class frmFinal : public ui::Form
{
    Q_OBJECT

public:
    explicit frmFinal(QWidget *parent = nullptr);
    ~frmFinal() override;

    // Tabs of tabSSTab1, as the tab switch numbers them.
    enum Tab : int {
        TabSendRequests = 0,
        TabActivity = 1,
        TabResults = 2,
        TabVitalSigns = 3,
        TabNotes = 4,
        TabProfile = 5,
        TabClinicalSummary = 6,
        TabSchedule = 7,
    };

    /// The patient in work, as the patient load read it. Forms and tabs
    /// take the patient from here (or are handed it), never from a box of
    /// the header.
    const PatientInWork &patient() const { return Patient; }
    /// The admission the workspace is to open (the patient list's
    /// double-click); the patient load reads the rest of it.
    void OpenPatient(const QString &idNum, const QString &hospNum);
    /// Takes the patient as given and shows it in the header boxes. The
    /// patient load calls it once the admission is read; so does a form that
    /// changed what the header shows (the admitting diagnosis).
    void ShowPatient(const PatientInWork &patient);
    /// The admitting diagnosis and chief complaints as a form changed them:
    /// the profile tab shows them, now or once it is made.
    void ShowAdmissionHistory(const QString &admittingDiagnosis, const QString &chiefComplaint);
    /// Reads the admission's banner (title, outstanding balance) on the
    /// background thread and shows it when the answer comes back.
    void LoadBanner();
    /// The admission as the minute's read found it on file: a discharge
    /// date, another room, diet, height and weight or doctors than the
    /// patient holds go into the patient (and the header), and the nurse is
    /// told once.
    void TakeAdmissionOnFile(const patientLoad::HeaderOnFile &onFile);

    // Members other forms call, in the form's interface order.
    void Reload_PendingRequests();
    void CSR();
    /// Leaves the workspace and the station (side-menu "Exit Station").
    void cmdExit_Click();
    void PostCharges();
    void cmdSave_Click();
    /// Builds the exam lists and the station report list again for a new
    /// batch of requests, with the settings read afresh.
    void LoadExams();
    void MouseWheel(int mouseKeys, int rotation, int xpos, int ypos);
    void MouseWheelSetup();
    void MousewheelUnload();
    /// The form's load; the discharge forms call it again to re-initialise
    /// the workspace for the same admission (a new deferred load).
    void Form_Load();
    void CountRequests();
    /// True when the orders grid holds requests not yet sent.
    bool HasUnsentOrders() const;
    /// When requests are not yet sent, asks (frmMessage) and sends them on
    /// YES from the first tab. Answers whether the workspace may be left:
    /// nothing was unsent, the nurse chose NO (the orders are dropped), or
    /// the save sent them; false while a save that was started left the
    /// orders unsent (abandoned at the doctor or the validation, refused).
    bool OfferToSendOrders();
    /// Back to the patient list (F5): unsent requests are offered for
    /// sending first; the workspace closes unless a started save left them
    /// unsent, and the list reloads itself.
    void BackToPatientList();
    /// Reads the patient's requests into the activity tab, the header held
    /// still meanwhile.
    void Get_CanPenProc();
    void Post_Assessment();
    /// The discharge and room-transfer form for the patient (F8 and the
    /// side menu's room transfer); a discharged or transferred patient
    /// takes the nurse back to the patient list.
    void ShowDischargeMenu();
    /// The patient's doctors (F12 and the header's "..." button); the
    /// patient then holds the doctors on file.
    void ShowDoctors();
    /// The diet order (the side menu's New Diet): the patient takes the
    /// diet posted, then the diet on file as read once the order closed.
    void PostNewDiet();
    /// The pharmacy ("PH") or supplies ("CS") sub-menu of the patient, whose
    /// request entry comes back to the workspace's entries.
    frmPharmacyRequest &SuppliesMenu(const QString &revenue);

    // Event handlers.
    void Timer1_Timer();
    void Timer2_Timer();
    void Form_Activate();
    void Form_Deactivate();
    void Form_Unload();
    void txtPatient_KeyPress(int &keyAscii);
    /// The function keys, previewed for the whole form; a key handled sets
    /// KeyCode to 0. Keys wait until the patient has loaded.
    void Form_KeyDown(int &KeyCode, int Shift);
    void cmdShowdoctor_Click();
    void tabSSTab1_Click(int previousTab);

    // Form-level state.
    /// False from the start of the load until the deferred patient load has
    /// finished; the function keys wait for it.
    bool PatientLoaded = false;
    /// Whether the last "&Save" sent the orders (the request tab's).
    bool RequestsSent() const;
    /// The load's exam lists have just read the settings: the deferred
    /// patient load that follows uses them instead of reading them again.
    bool SettingsReadByLoad = false;
    /// The patient list's opening has just asked about an unsettled room
    /// transfer (and had it settled): the patient load does not ask again.
    bool RoomTransferChecked = false;
    /// Set at the first activation of the workspace in the run; it outlives
    /// the form's unloading, as the hospital's workspace did.
    inline static bool ActivatedOnce = false;
    /// Sends the orders grid when the nurse leaves with unsent requests;
    /// cmdSave_Click unless a test gives the send's outcome in its place.
    inline static std::function<void(frmFinal &)> SendOrdersOnLeaving;

private:
    // Made before the parts of the window that read through it.
    ui::WindowWork m_work{this};
    /// The patient load's notice of an unsettled room transfer settles it.
    const ui::WindowWork::Save m_settleRoomTransfer = m_work.declareSave(modStart::kSettleRoomTransfer);

public:
    // The patient header: views of the patient value, never read back. The
    // header is made first (before the constructor's body), so its boxes come
    // first in the window's focus order; its boxes keep their established
    // names here.
    PatientHeader *fraPatientInfo = new PatientHeader(this);
    QLineEdit *txtId = fraPatientInfo->txtId;
    QLineEdit *txtPno = fraPatientInfo->txtPno;
    QLineEdit *txtPatient = fraPatientInfo->txtPatient;
    QLineEdit *txtSex = fraPatientInfo->txtSex;
    QLineEdit *txtStatus = fraPatientInfo->txtStatus;
    QLineEdit *txtDob = fraPatientInfo->txtDob;
    QLineEdit *txtAge = fraPatientInfo->txtAge;
    QLineEdit *txtRoom = fraPatientInfo->txtRoom;
    QLineEdit *txtDateAdmitted = fraPatientInfo->txtDateAdmitted;
    QLineEdit *txtDateDischarged = fraPatientInfo->txtDateDischarged;
    QLineEdit *txtDiagnosis = fraPatientInfo->txtDiagnosis;
    QLineEdit *txtHt = fraPatientInfo->txtHt;
    QLineEdit *txtWt = fraPatientInfo->txtWt;
    QLineEdit *txtBloodType = fraPatientInfo->txtBloodType;
    QLineEdit *txtAdiet = fraPatientInfo->txtAdiet;
    QLineEdit *txtDoctor1 = fraPatientInfo->txtDoctor1;
    QLineEdit *txtDoctor2 = fraPatientInfo->txtDoctor2;
    QLineEdit *txtDoctor3 = fraPatientInfo->txtDoctor3;
    QLineEdit *txtPxAccount = fraPatientInfo->txtPxAccount;
    std::array<QLabel *, 2> lblPhilhealth = fraPatientInfo->lblPhilhealth;
    QPushButton *cmdShowdoctor = fraPatientInfo->cmdShowdoctor;
    QFrame *Shape2 = fraPatientInfo->Shape2;
    QLabel *Label2 = fraPatientInfo->Label2;
    /// The precaution buttons beside the side menu, and their timers.
    PrecautionButtons *precautions = new PrecautionButtons(this, m_work);
    QPushButton *cmdPrecautions = precautions->cmdPrecautions;
    QPushButton *cmdNewPrecautions = precautions->cmdNewPrecautions;
    QTimer *tmrPrecautions = precautions->tmrPrecautions;
    QTimer *tmrBlinkPrecautions = precautions->tmrBlinkPrecautions;
    /// Shown just below the tabs when the outstanding balance is to be seen.
    QLabel *lblOutstanding = nullptr;

    /// The loading panel ("Loading Patient Records").
    QFrame *pctMeter = nullptr;
    QProgressBar *prgMeter = nullptr;

    /// The tab strip; it and its tabs are made before the constructor's
    /// body, after the header, as the window's focus order runs.
    ui::TabControl *tabSSTab1 = ui::make<ui::TabControl>(this, "tabSSTab1");
    ui::StatusBar *StatusBar1 = nullptr;
    ctrMenu *ctrMenu1 = nullptr;

    QTimer *Timer1 = nullptr;
    /// The side menu's blink of "Adm. Diagnosis" (ctrMenu::tmrDiagnosis).
    QTimer *Timer2 = nullptr;
    QTimer *tmrRefresh = nullptr;

    /// The labels known by their index in the form's label arrays, the
    /// tabs' among them.
    QMap<int, QLabel *> lblLabel8;
    QMap<int, QLabel *> lblInfo;
    QMap<int, QLabel *> lblBp;
    QMap<int, QLabel *> lblPendingRequest;

    /// The requests waiting to be sent; the request tab adds to it and
    /// sends it, mshflexOrders shows it.
    OrderBatch Orders;

    // The tabs, and their controls by their established names.
    RequestTab *requestTab = new RequestTab(Orders, this);
    ui::CheckListBox *lstListLaboratory = requestTab->lstListLaboratory;
    ui::CheckListBox *lstListXray = requestTab->lstListXray;
    ui::CheckListBox *lstListUltra = requestTab->lstListUltra;
    ui::CheckListBox *lstListOthers = requestTab->lstListOthers;
    QPushButton *cmdLabMore = requestTab->cmdLabMore;
    QPushButton *cmdXrayMore = requestTab->cmdXrayMore;
    QPushButton *cmdUltraMore = requestTab->cmdUltraMore;
    ui::FlexGrid *mshflexOrders = requestTab->mshflexOrders;
    ui::FlexGrid *mshflexProfileList = requestTab->mshflexProfileList;
    QPushButton *cmdSave = requestTab->cmdSave;
    QPushButton *cmdDelete = requestTab->cmdDelete;

    ActivityTab *activityTab = new ActivityTab(this);
    /// The request-status grids by kind (0 processed, 1 pending,
    /// 2 cancelled; 3 is the vital-signs grid).
    QMap<int, ui::FlexGrid *> mshflexProcessed = activityTab->mshflexProcessed;
    ui::FlexGrid *mshflexReports = activityTab->mshflexReports;
    QPushButton *cmdViewSOP = activityTab->cmdViewSOP;

    VitalSignsTab *vitalSignsTab = new VitalSignsTab(this);
    QMap<int, ui::DatePicker *> dtpVitalSigns = vitalSignsTab->dtpVitalSigns;

    // The tabs a nurse opens for some patients only are made the first time
    // she opens them (or the workspace reaches for them), brought up to date
    // with the patient and the settings as the load left them.
    ui::Deferred<ResultsTab> resultsTab{this, [this](ResultsTab &tab) { readyResultsTab(tab); }};
    ui::Deferred<NotesTab> notesTab{this, [this](NotesTab &tab) { readyNotesTab(tab); }, true};
    ui::Deferred<ProfileTab> profileTab{this, [this](ProfileTab &tab) { readyProfileTab(tab); }, true};
    ui::Deferred<ClinicalSummaryTab> clinicalSummaryTab{
        this, [this](ClinicalSummaryTab &tab) { tab.setPatient(Patient); }, true};
    ui::Deferred<ScheduleTab> scheduleTab{this, [this](ScheduleTab &tab) { readyScheduleTab(tab); }, true};

    // The workspace's layout at the screen's size.
    /// With NurseResolutionAutoResize on, the window's contents follow its
    /// size: the tabs fill what the header, the side menu and the status bar
    /// leave, and the orders grid goes beside the exam lists once there is
    /// room for it. With the setting off the tabs keep their designed size.
    void Form_Resize();
    /// True once a resize has laid the window out; from then on a resize
    /// also lays out the tab on show.
    bool blnResizedOnce = false;
    /// Whether the orders grid stands beside the four exam lists (else
    /// under "Other Departments", as designed).
    bool OrdersBesideLists() const;
    /// Puts the resolution setting in force: the designed size or the
    /// window's; the form calls it when it is built and when it loads.
    void ApplyResolutionSetting();

protected:
    void closeEvent(QCloseEvent *event) override;
    /// Asks every tab page holding typed work it has not saved; true = the
    /// patient may go.
    bool PagesMayLeave();

private:
    PatientInWork Patient;

    /// The patient-search component holding the workspace's admission;
    /// raises db::DbError when the start-up has none.
    static clsPatientSearch &patientSearch();
    void makeTabs();
    void readyResultsTab(ResultsTab &tab);
    void readyNotesTab(NotesTab &tab);
    void readyProfileTab(ProfileTab &tab);
    void readyScheduleTab(ScheduleTab &tab);
    /// What the patient load read of the admission for the profile tab:
    /// shown there at once, or when the tab is made.
    struct AdmissionTexts
    {
        QString admittingDiagnosis, chiefComplaint, impression, mannerOfAdmission;
    };
    AdmissionTexts LoadedAdmissionTexts;
    void showAdmissionTexts(ProfileTab &tab) const;
    void LoadPatientInfo();
    /// The exam lists and the report list, after the settings: read alone,
    /// or (an opening) in one trip with the patient's rows the header shows.
    /// The workspace's lists built again (withPatientRows: an opening, which
    /// reads the patient's header rows with the settings); `settings`, when
    /// given, are the hospital's settings as already read (with Save's checks).
    void loadExams(bool withPatientRows, const std::optional<QList<db::Recordset>> &settings = std::nullopt);
    void readSettings(bool withPatientRows, const std::optional<QList<db::Recordset>> &settings);
    /// The patient's rows the opening read with the settings, for the
    /// deferred patient load that follows.
    std::optional<patientLoad::PatientRows> PatientRowsReadByLoad;
    void RefreshDiagnosis(bool readAgain = true);
    void ReloadWorkspace();
    /// Empties what the patient before left in the workspace (kept for the
    /// station and handed each patient in turn): unsent orders, the request
    /// and vital-sign lists, the header's extra lines and the banner; the
    /// tabs made on a first visit are let go and made afresh for the next.
    void ForgetPatient();

    /// Opens and closes the lists and menu entries that billing's cash
    /// basis governs.
    void ApplyCashBasis(const patientNotices::CashBasis &open);
    /// The admission the patient load validated, for the checks that follow
    /// it in the same load; null when it did not validate.
    const clsAdmission *LoadedAdmission = nullptr;

    // What the function keys run; each answers whether the key was used.
    void PharmacyRequest();
};
