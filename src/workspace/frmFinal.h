#pragma once

// The patient workspace ("Nursing Services"): the header of the patient in
// work, which every per-patient form reads as the current patient, and the
// tabs of the nurse's work for that patient. The patient list writes the
// admission number into txtId and the hospital number into txtPno and shows
// the form modally; the patient loads from a one-shot timer once the window
// is on screen.
//
// The shell (header, patient load, tab switch, leaving) is workspace/
// frmFinal.cpp. Each tab's page and its own members live with the area of
// the nurses' work that owns it: requests/ (the request tab, the activity
// tab and the operation schedule), results/ (the result tabs), records/
// (vital signs, notes, profile and clinical summary).

#include "platform/ui/Forms.h"
#include "requests/OrderBatch.h"
#include "startup/PatientInWork.h"

#include <QMap>
#include <QVariant>

#include <array>
#include <memory>
#include <optional>

class ClinicalSummaryTab;
class CompanionComponent;
class NotesTab;
class ProfileTab;
class VitalSignsTab;
class clsPatientSearch;
struct PatientInWork;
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
class ResultsTab;
struct PatientInWork;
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

// The operation-schedule request's controls.
class QComboBox;
class QPlainTextEdit;
namespace ui {
class DayView;
}

/// The global flags of the workspace.
namespace modWorkspace {
/// The current phase of the diagnosis reminder's blink.
inline bool DiagnosisBlinkOn = false;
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
    /// Reads the admission's banner (title, outstanding balance) and shows it.
    void LoadBanner();

    // Members other forms call, in the form's interface order.
    void Reload_PendingRequests();
    void CSR();
    /// Leaves the workspace and the station (side-menu "Exit Station").
    void cmdExit_Click();
    void PostCharges();
    void cmdSave_Click();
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
    void Get_CanPenProc();
    void Get_VitalSigns();
    void Get_HeartResults();
    void Get_PTResults();
    void Get_NuclearResults();
    void Post_Assessment();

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
    /// The free-text precautions' check: the "Precautions" button blinks
    /// while the patient has some. Runs every minute and after the
    /// precautions were edited.
    void tmrPrecautions_Timer();
    void tmrBlinkPrecautions_Timer();
    void cmdPrecautions_Click();
    void tabSSTab1_Click(int previousTab);

    // Form-level state.
    /// False from the start of the load until the deferred patient load has
    /// finished; the function keys wait for it.
    bool PatientLoaded = false;
    /// NurseEnablePrintRequested was on at the last load: pending requests
    /// print after a save or on a click.
    bool PrintPendingEnabled = false;
    /// The load's exam lists have just read the settings: the deferred
    /// patient load that follows uses them instead of reading them again.
    bool SettingsReadByLoad = false;
    /// The patient list's opening has just asked about an unsettled room
    /// transfer (and had it settled): the patient load does not ask again.
    bool RoomTransferChecked = false;
    /// One request grid of the activity tab is shown maximised.
    bool RequestGridMaximised = false;
    /// Set at the first activation of the workspace in the run; it outlives
    /// the form's unloading, as the hospital's workspace did.
    inline static bool ActivatedOnce = false;
    /// The step of the precautions button's blink (0 to 11); it goes on
    /// from where it stood for the next patient.
    inline static int PrecautionBlinkStep = 0;

    // The patient header.
    QGroupBox *fraPatientInfo = nullptr;
    /// The admission number (a number ending in "B" is an out-patient visit).
    QLineEdit *txtId = nullptr;
    QLineEdit *txtPno = nullptr;
    QLineEdit *txtPatient = nullptr;
    QLineEdit *txtSex = nullptr;
    QLineEdit *txtStatus = nullptr;
    QLineEdit *txtDob = nullptr;
    QLineEdit *txtAge = nullptr;
    QLineEdit *txtRoom = nullptr;
    QLineEdit *txtDateAdmitted = nullptr;
    QLineEdit *txtDateDischarged = nullptr;
    QLineEdit *txtDiagnosis = nullptr;
    QLineEdit *txtHt = nullptr;
    QLineEdit *txtWt = nullptr;
    QLineEdit *txtBloodType = nullptr;
    QLineEdit *txtAdiet = nullptr;
    /// Admitting doctor; txtDoctor2 and txtDoctor3 the two attending doctors.
    QLineEdit *txtDoctor1 = nullptr;
    QLineEdit *txtDoctor2 = nullptr;
    QLineEdit *txtDoctor3 = nullptr;
    QLineEdit *txtPxAccount = nullptr;
    /// 0 the caption "PHIC TYPE ", 1 the insurer line.
    std::array<QLabel *, 2> lblPhilhealth{};
    QPushButton *cmdShowdoctor = nullptr;
    /// The marker and the label of the patient's latest patient problem.
    QFrame *Shape2 = nullptr;
    QLabel *Label2 = nullptr;
    QPushButton *cmdPrecautions = nullptr;
    QPushButton *cmdNewPrecautions = nullptr;
    /// Shown just below the tabs when the outstanding balance is to be seen.
    QLabel *lblOutstanding = nullptr;

    /// The loading panel ("Loading Patient Records").
    QFrame *pctMeter = nullptr;
    QProgressBar *prgMeter = nullptr;

    ui::TabControl *tabSSTab1 = nullptr;
    ui::StatusBar *StatusBar1 = nullptr;
    ctrMenu *ctrMenu1 = nullptr;

    QTimer *Timer1 = nullptr;
    QTimer *Timer2 = nullptr;
    QTimer *tmrPrecautions = nullptr;
    QTimer *tmrBlinkPrecautions = nullptr;
    QTimer *tmrRefresh = nullptr;

    // Labels known by their index in the form's label arrays.
    QMap<int, QLabel *> lblLabel8;
    QMap<int, QLabel *> lblInfo;
    QMap<int, QLabel *> lblBp;
    QMap<int, QLabel *> lblPendingRequest;

    // "&Send Requests" tab.
    QGroupBox *fraCommonExams = nullptr;
    /// The common exams of the laboratory, x-ray and ultrasound, which can be
    /// ticked as orders, and the other departments that take requests. The
    /// item layout is modExamLists': the laboratory entries carry the exam
    /// code at characters 56 to 59. An order picked from a list keeps the
    /// entry's text in column 10 and its index in column 11.
    ui::CheckListBox *lstListLaboratory = nullptr;
    ui::CheckListBox *lstListXray = nullptr;
    ui::CheckListBox *lstListUltra = nullptr;
    ui::CheckListBox *lstListOthers = nullptr;
    QPushButton *cmdLabMore = nullptr;
    QPushButton *cmdXrayMore = nullptr;
    QPushButton *cmdUltraMore = nullptr;
    /// The requests waiting to be sent. Every change shows it again in
    /// mshflexOrders.
    OrderBatch Orders;
    /// Shows Orders, one a row from row 1, in the columns of ordersGrid
    /// (the bookkeeping columns from LIST on hidden). It always keeps one
    /// data row: a blank row 1 with no other row means no orders.
    ui::FlexGrid *mshflexOrders = nullptr;
    /// The member exams of the laboratory profiles among the orders:
    /// ExamID, ExamName, ProfileID, ProfileName in columns 1 to 4.
    ui::FlexGrid *mshflexProfileList = nullptr;
    QPushButton *cmdSave = nullptr;
    QPushButton *cmdDelete = nullptr;
    /// The exam code of the list entry a click of a common list is working
    /// on, and that entry's whole text, to give it back.
    QString CurrentExamCode;
    QString CurrentItemText;

    // The orders grid's rules, which every way of picking an exam follows.
    /// True when an order of the department has CurrentExamCode.
    bool IsInOrders(const QString &deptCode) const;
    /// Removes the first order of the department with CurrentExamCode (the
    /// only order is blanked instead). The list entry and the profile
    /// members are the caller's.
    void RemoveOrderRow(const QString &deptCode);
    void cmdDelete_Click();
    /// Removes the current order after the nurse confirms, giving its entry
    /// back, unticked, to the list it was ticked in.
    void mshflexOrders_DblClick();
    void mshflexOrders_MouseMove(int button, int shift, int x, int y);
    /// Discards the department pickers and the schedule-request list before
    /// the exam lists are built again or the workspace closes.
    void UnloadRequestForms();

    // "Nurses Activity Request" tab: the request-status grids by kind
    // (0 processed, 1 pending, 2 cancelled; 3 is the vital-signs grid).
    QMap<int, ui::FlexGrid *> mshflexProcessed;
    /// The station's reports: column 1 the report type (hidden), 2 its
    /// picture, 3 its name.
    ui::FlexGrid *mshflexReports = nullptr;
    /// The pictures of the report list, in order: Census, Diet, Home, Run,
    /// Cash, Document, Medicine, Orders, Supplies, Notice, View.
    std::unique_ptr<ui::ImageList> imgListReports;
    QPushButton *cmdViewSOP = nullptr;

    // "&View  Results" tab: a class of its own; the names below reach its
    // controls.
    ResultsTab *resultsTab = nullptr;
    ui::TabControl *tabSSTab2 = nullptr;
    /// The combined results list, used instead of the result sub-tabs when
    /// the hospital keeps all results in one place.
    QGroupBox *fraResults = nullptr;
    ui::FlexGrid *mshResults = nullptr;
    /// The "View" print buttons of the x-ray, ultrasound and CT results.
    QMap<int, QPushButton *> cmdResultX;
    QMap<int, QPushButton *> cmdResultU;
    QMap<int, QPushButton *> cmdCTexit;
    QMap<int, QPushButton *> cmdPulmo;
    QMap<int, QLabel *> imgRequest;
    QLineEdit *txtPulmoInterpretation = nullptr;
    ui::FlexGrid *mshflexPulmo = nullptr;

    // The nursing-record tabs (records/), each owning its controls; the
    // members below point into them under their established names.
    VitalSignsTab *vitalSignsTab = nullptr;
    NotesTab *notesTab = nullptr;
    ProfileTab *profileTab = nullptr;
    ClinicalSummaryTab *clinicalSummaryTab = nullptr;

    // "Vita&l Signs" tab.
    QMap<int, ui::DatePicker *> dtpVitalSigns;

    // "Patient Pro&file" tab.
    ui::TabControl *tabPatientProfile = nullptr;
    QLineEdit *txtADMDiagnosis = nullptr;
    QLineEdit *txtChiefComplaints = nullptr;
    QLineEdit *txtImpression = nullptr;
    QLineEdit *txtMannerOfAdmission = nullptr;

    // "Schedule Operation" tab.
    QGroupBox *fraSchedule = nullptr;
    QCalendarWidget *MonthView1 = nullptr;
    QCheckBox *chkClearance = nullptr;
    QPushButton *cmdProcedure = nullptr;

    // Adding exams from the common lists and the department entry buttons.
    /// A tick or an untick in a common list: the department gate, then the
    /// exam is added to the orders or its order removed; an exam refused is
    /// given back unticked.
    void lstListLaboratory_Click();
    void lstListXray_Click();
    void lstListUltra_Click();
    void lstListLaboratory_MouseMove(int button, int shift, int x, int y);
    void lstListXray_MouseMove(int button, int shift, int x, int y);
    void lstListUltra_MouseMove(int button, int shift, int x, int y);
    /// "Search ... Exams": the department gate (with the supervisor's STAT
    /// approval for a cash-basis account), then the department entry form.
    void cmdLabMore_Click();
    void cmdUltraMore_Click();
    void cmdXrayMore_Click();

    // Sending the requests and the laboratory request form.
    /// Sends Orders for the patient (requestSend::SaveRequests). Answers
    /// true when the transaction committed; a failure is rolled back before
    /// it is reported, and the orders stay in the batch.
    bool SaveRequests();
    /// Sets PatientRoomChanged: the patient has left the room the header
    /// shows (the nurse is told where to).
    void CheckPatientRoom();
    bool PatientRoomChanged = false;
    /// Whether the last "&Save" sent the orders: true once its transaction
    /// committed; false after a refusal, an abandoned validation, a moved
    /// patient or a rollback. Callers that leave the patient read it.
    bool RequestsSent = false;

    // Requests to the other departments and the entry points to supplies, pharmacy, charges and assessment.
    /// A click on the other-departments list: the department's checks, then
    /// its request entry (a catalogue picker, the department exam entry or
    /// the rehabilitation entry), or the cash-basis warning and the
    /// supervisor's STAT bypass.
    void lstListOthers_Click();
    /// Loads the station's charging departments into an entry form's list,
    /// in the order the database gives them (text the revenue code, first
    /// sub-item the name). The list is not emptied first: each entry form
    /// starts empty.
    static void LoadChargingDepartments(QTreeWidget &lvwDepartments);
    /// The pharmacy menu's request entry: the keyboard path's checks, with
    /// the hospital's exceptions and the STAT bypass, then the pharmacy entry
    /// that the settings choose.
    void PharmacyMenuRequest(const QString &idNum, const QString &hospNum);
    /// The pharmacy ("PH") or supplies ("CS") sub-menu of the patient, whose
    /// request entry comes back to the two entry points above.
    frmPharmacyRequest &SuppliesMenu(const QString &revenue);

    // The side menu's commands.
    /// The side menu runs the discharge order behind the same checks as
    /// the function key.
    friend class ctrMenu;
    /// Sends the orders grid when the nurse leaves with unsent requests;
    /// cmdSave_Click unless a test gives the send's outcome in its place.
    inline static std::function<void(frmFinal &)> SendOrdersOnLeaving;

    // The operation-schedule request and its clearance details.
    /// The operating rooms' bookings of the day picked in MonthView1.
    ui::DayView *Schedule1 = nullptr;
    /// The booking picked in the day view ("Schedule Details"): (2) room;
    /// txtDuration (5) date, (2) starting time, (3) length, (4) details.
    QGroupBox *pictSchedule = nullptr;
    QMap<int, QLineEdit *> txtScheduleRoom;
    QMap<int, QPlainTextEdit *> txtDuration;
    QMap<int, ui::DatePicker *> dtpSchedule;
    /// The clock hours, then "On Call AM", "On Call PM" and "Emergency!";
    /// the nurse may also type.
    QComboBox *cboStartTime = nullptr;
    /// Each pair: (even) the code a search put there, (odd) the name. The
    /// procedure's code box is hidden. txtSurgeon: (0, 1) surgeon, (2, 3),
    /// (4, 5), (6, 7) co-surgeons 1 to 3.
    std::array<QLineEdit *, 2> txtOperation{};
    std::array<QLineEdit *, 8> txtSurgeon{};
    std::array<QLineEdit *, 2> txtAnesthesiologist{};
    QPushButton *cmdSurgeon = nullptr;
    QPushButton *cmdCoSurgeon1 = nullptr;
    QPushButton *cmdCoSurgeon2 = nullptr;
    QPushButton *cmdCoSurgeon3 = nullptr;
    QPushButton *cmdAnesthesiologist = nullptr;
    QPlainTextEdit *txtScheduleRemarks = nullptr;
    /// (0) "Save", (2) "Close" of the details, (3) "List of OR Schedule Requests".
    QMap<int, QPushButton *> cmdSaveSchedule;

    /// Loads the bookings of MonthView1's day into the day view.
    void LoadORSchedule();
    /// Called by the patient load: no clearance entered for the patient
    /// before goes with this patient's request.
    void ResetScheduleClearances();
    void MonthView1_DateClick(const QDate &dateClicked);
    void Schedule1_ItemClick(int slot, int room, bool booked);
    void Schedule1_MouseMove(int button, int shift, int x, int y);
    void cmdSurgeon_Click();
    void cmdCoSurgeon1_Click();
    void cmdCoSurgeon2_Click();
    void cmdCoSurgeon3_Click();
    void cmdAnesthesiologist_Click();
    void cmdProcedure_Click();
    void txtSurgeon_KeyPress(int index, int &keyAscii);
    void txtAnesthesiologist_KeyPress(int index, int &keyAscii);
    void txtOperation_KeyPress(int index, int &keyAscii);
    void chkClearance_Click();
    void cmdSaveSchedule_Click(int index);

    // The workspace's layout at the screen's size.
    /// With NurseResolutionAutoResize on, the window's contents follow its
    /// size: the tabs fill what the header, the side menu and the status bar
    /// leave, and the orders grid goes beside the exam lists once there is
    /// room for it. With the setting off the tabs keep their designed size.
    void Form_Resize();
    /// The activity tab's two columns of request grids share its width.
    void LayoutActivityTab();
    /// Shows the profile page 0 or 2 laid out to the tab (other pages keep
    /// theirs); nothing with the setting off.
    void LayoutProfileTab(qint16 page);
    /// The operation-schedule request panel as tall as the day view beside
    /// it; nothing with the setting off.
    void LayoutScheduleTab();
    /// True once a resize has laid the window out; from then on a resize
    /// also lays out the tab on show.
    bool blnResizedOnce = false;
    /// Whether the orders grid stands beside the four exam lists (else
    /// under "Other Departments", as designed).
    bool OrdersBesideLists() const;
    /// Lays out the request tab's exam lists, orders grid and buttons.
    void LayoutRequestsPage(QWidget *page);
    /// Puts the resolution setting in force: the designed size or the
    /// window's; the form calls it when it is built and when it loads.
    void ApplyResolutionSetting();

    // The patient's doctors and the discharge-order notice.

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    PatientInWork Patient;

    /// The patient-search component holding the workspace's admission;
    /// raises db::DbError when the start-up has none.
    static clsPatientSearch &patientSearch();
    void LoadPatientInfo();
    void RefreshDiagnosis(bool readAgain = true);
    void ReloadWorkspace();
    void ShowCombinedResults();

    // The pages of the tabs, made by the areas that own them.
    QWidget *makeRequestsPage();
    QWidget *makeActivityPage();
    QWidget *makeResultsPage();
    QWidget *makeSchedulePage();

    // What the tabs' owners do for the shell; each comes with its tab's work.
    void ArrangeRequestGrids();
    void LoadORRooms();
    void ShowORSchedule();
    void LoadXrayResults();

    // The room-transfer notice, the precaution indicators and the cash-basis
    // flags of the patient load.
    /// `admitted`: the patient load has just validated the admission (and
    /// says whether it was found), so it is not read again.
    void LoadCashBasisFlags(std::optional<bool> admitted = std::nullopt);
    /// Answers false when the notice closed the workspace.
    bool CheckRoomTransfer();
    void LoadPrecaution();

    // What the function keys run; each answers whether the key was used.
    void PharmacyRequest();
    bool SendDischargeOrder();
    /// The discharge and room-transfer form for the patient; a discharged
    /// or transferred patient takes the nurse back to the patient list.
    void ShowDischargeMenu();
    void ShowUserRights();
    bool ShowStatementOfAccount();
    /// A companion component by its class identifier; null after telling
    /// the nurse it cannot be created (the workspace is then unloaded).
    std::unique_ptr<CompanionComponent> CreateComObject(const QString &classId);
};
